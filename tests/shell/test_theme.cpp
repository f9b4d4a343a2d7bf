/*
 * Checks the theme by the pixels the window really paints. Each test opens a window, brings it to
 * a fixed size with show(), grabs it as a picture and looks at chosen places. One test wants
 * labels to let their card show through, one compares two fixed colours exactly, and the last
 * works out the contrast between the apogee verdict's text and what lies behind it. Flights must
 * be loaded before the grab, since the picture does not change afterwards.
 */
#include <QtTest>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "support/dump_builder.h"
#include "support/sample_flight.h"
#include "views/flight_data_table.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

namespace {

const QColor WINDOW_BACKGROUND("#111827");
const QColor CARD_BACKGROUND("#1f2937");

// WCAG 2 relative luminance and contrast ratio.
double relative_luminance(const QColor &colour)
{
    // Undoes the sRGB curve for a channel between 0 and 1; very dark values lie on its straight
    // part and are just divided.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast_ratio(const QColor &first, const QColor &second)
{
    // The lighter colour goes on top whichever comes first, so the order of the arguments does not
    // matter. Black and white give 1.05 / 0.05 = 21, the largest ratio possible.
    const double a = relative_luminance(first);
    const double b = relative_luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

int pixels_near(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Allows a difference of 3 in each channel: for a red of 17, a pixel with 20 counts
            // and one with 21 does not. Window and card colours lie at least 14 apart in each
            // channel, so no pixel counts as both.
            if (std::abs(pixel.red() - colour.red()) <= 3 &&
                std::abs(pixel.green() - colour.green()) <= 3 &&
                std::abs(pixel.blue() - colour.blue()) <= 3)
                ++count;
        }
    }
    return count;
}

// The colour a label's own style sheet gives its text.
QColor style_colour(const QLabel &label)
{
    // The first match in the sheet is used, and "background-color: #..." fits the pattern as well,
    // so the text colour has to come first. Without a match the colour is invalid, which the
    // caller must check.
    const QRegularExpressionMatch match =
        QRegularExpression("color: (#[0-9a-fA-F]{6})").match(label.styleSheet());
    return match.hasMatch() ? QColor(match.captured(1)) : QColor();
}

void show(MainWindow &window)
{
    // A fixed size keeps the layout, and with it the sampled places, the same from run to run.
    window.resize(1400, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    // A label shows its card through it; the theme's window colour behind every widget would
    // otherwise paint each label (and the box holding the connection dot) a dark box.
    void labels_are_transparent_over_their_cards()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show(window);
        // Counts the labels looked at, so that a search that finds no cards cannot pass.
        int checked = 0;
        for (QFrame *card : window.findChildren<QFrame *>()) {
            if (card->objectName() != "card" && card->objectName() != "bannerCard")
                continue;
            for (QLabel *label : card->findChildren<QLabel *>()) {
                if (!label->isVisible())
                    continue;
                // From the window: a transparent label alone shows nothing behind it.
                const QImage picture =
                    window.grab(QRect(label->mapTo(&window, QPoint(0, 0)), label->size()))
                        .toImage();
                QVERIFY2(pixels_near(picture, WINDOW_BACKGROUND) == 0, qPrintable(label->text()));
                // The card's colour must fill more than one row's worth of pixels: a label 100
                // wide needs at least 101. The text covers part of the rest.
                QVERIFY2(pixels_near(picture, CARD_BACKGROUND) > picture.width(),
                         qPrintable(label->text()));
                ++checked;
            }
        }
        // Banner: link, title, subtitle and the connection dot; cards: three titles, two
        // captions and the tool status.
        QCOMPARE(checked, 9);
    }

    void theme_colours_stay()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        show(window);
        const QImage picture = window.grab().toImage();
        QCOMPARE(picture.pixelColor(5, 5), WINDOW_BACKGROUND);
        // The card is reached through a button inside it and sampled halfway across, 8 pixels
        // below its top edge.
        QWidget *card = window.btn_read->parentWidget();
        QCOMPARE(picture.pixelColor(card->mapTo(&window, QPoint(card->width() / 2, 8))),
                 CARD_BACKGROUND);
    }

    void verdicts_reach_readable_contrast_data()
    {
        QTest::addColumn<QString>("flight"); // none, with apogee, without apogee sample
        QTest::newRow("no records") << "none";
        QTest::newRow("apogee confirmed") << "with apogee";
        QTest::newRow("records without apogee") << "without apogee sample";
    }
    void verdicts_reach_readable_contrast()
    {
        QFETCH(QString, flight);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        // The row "none" takes neither branch and so tests the verdict shown before any flight is
        // loaded.
        if (flight == "with apogee")
            window.process_file(
                fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom()));
        if (flight == "without apogee sample")
            window.flight_table->load_flight_data(tavorin::test::HeaderBuilder(),
                                                  tavorin::test::records_with_phases({2, 3, 5}));
        window.tab_widget->setCurrentIndex(0);
        show(window);

        const QLabel &verdict = *window.flight_table->apogee_status_label;
        const QColor text = style_colour(verdict);
        QVERIFY(text.isValid());
        const QImage picture = window.grab().toImage();
        // A point just inside the label's corner serves as background, away from the letters.
        const QColor background = picture.pixelColor(verdict.mapTo(&window, QPoint(2, 2)));
        const double ratio = contrast_ratio(text, background);
        // 4.5 : 1 is the WCAG AA minimum for text of normal size.
        QVERIFY2(ratio >= 4.5, qPrintable(QString("%1 on %2: %3:1")
                                              .arg(text.name(), background.name())
                                              .arg(ratio, 0, 'f', 2)));
        // Still the panel's red, distinct from the orange of a flight without apogee sample.
        if (flight == "none")
            QVERIFY(text.red() > 2 * text.blue() && std::abs(text.green() - text.blue()) < 8);
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
