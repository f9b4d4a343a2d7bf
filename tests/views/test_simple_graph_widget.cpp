/*
 * Drives a SimpleGraphWidget with synthetic events and checks its stored data, its pixels, its
 * zoom range and the files it exports. Each test builds its own widget, so no state passes from
 * one test to the next; a slot ending in _data supplies the rows for the test of the same name.
 * The usual path is resize, set_data, an event sent through a helper, then a render into an image
 * whose pixels are compared with positions worked out by hand. Those positions depend on the
 * widget's size and the margins, so a layout change invalidates many numbers at once. Exports take
 * their file names from a FakeDialogs object, which must be alive, with its answer queued, before
 * export_png runs.
 */
#include "support/fake_dialogs.h"
#ifdef Q_OS_LINUX
#include "support/fault_folder.h"
#endif
#include "support/graph_widget_test_access.h"
#include "support/proposed_save_folder.h"
#include "views/graph/graph_style.h"
#include "views/simple_graph_widget.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <limits>

using tavorin::SimpleGraphWidget;
using tavorin::UserDialogs;
using tavorin::test::FakeDialogs;
using namespace tavorin::graph;

namespace {

// Stands for a missing measurement. NaN compares unequal to everything, itself included, so the
// tests check such samples through pixels and std::isfinite, not by comparing lists.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// The menu's entries in order, separators left out. Two tests compare the whole list, so adding,
// renaming or moving an entry means changing it here. The zoom reset must also stay the second
// action of the menu, because one test triggers it by index 1.
const QStringList MENU_TEXTS{"Grafiği PNG olarak dışa aktar",
                             "Zoom'u sıfırla",
                             "Olayları göster",
                             "Karşılaştır…",
                             "Karşılaştırmayı kaldır",
                             "CSV olarak dışa aktar",
                             "Excel çalışma kitabı olarak dışa aktar…",
                             "Birim: m / ft"};

// 400 x 300: plot area x 60 .. 330, y 40 .. 260.
constexpr int W = 400;
// Together with W this fixes the scale the tests calculate with: the margins take 60 left, 70
// right and 40 each at top and bottom, which leaves a plot of 270 x 220 pixels. A time range of 30
// s is then 9 pixels per second, and a highest altitude of 30 m is 22 / 3 pixels per metre.
constexpr int H = 300;

// Paints the widget off screen at its current size, so most tests need no visible window. Each
// call runs the widget's painting, which the test that counts static picture renders relies on. A
// widget without area gives a null image, whose pixels must not be read.
QImage rendered(SimpleGraphWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined memory. Clearing it first makes two renders of the same state
    // comparable as whole images.
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// The event goes straight to the widget and is handled before the call returns, so the hover state
// can be read or rendered at once. No button is held, which works because the widget has mouse
// tracking on.
void move_mouse(QWidget &widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(widget.mapToGlobal(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// Sends a wheel event; true when the widget accepted it.
bool turn_wheel(QWidget &widget, QPointF position, QPoint angle_delta)
{
    // The angle is in eighths of a degree, so a y of 120 is one 15-degree notch of a common mouse
    // wheel. The pixel delta is left empty, as with a wheel that reports notches.
    QWheelEvent wheel(position, widget.mapToGlobal(position), QPoint(), angle_delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
    return wheel.isAccepted();
}

// Sends just the double-click event, without the press and release that come with a real one. The
// position is the middle of a W x H widget, inside the plot, and stays the same for every caller.
void double_click(QWidget &widget, Qt::MouseButton button)
{
    const QPointF position(200, 150);
    QMouseEvent click(QEvent::MouseButtonDblClick, position, widget.mapToGlobal(position), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &click);
}

// Compares red, green and blue one by one and ignores alpha. It is meant for blended or
// antialiased pixels, where rounding moves a channel a little; plain colours are compared exactly
// instead.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// The tooltip fill over the background.
QRgb tooltip_over_background()
{
    // fromRgba keeps the alpha of the fill, while the plain QColor constructor for the background
    // drops it. The blend then gives the fill its share a and the background the remaining 1 - a.
    // It holds where the tooltip lies on bare background, so callers probe points away from text,
    // grid and graph lines.
    const QColor fill = QColor::fromRgba(TOOLTIP_FILL_ARGB);
    const QColor background(BACKGROUND_RGB);
    const double a = fill.alphaF();
    return qRgb(int(std::lround(fill.red() * a + background.red() * (1 - a))),
                int(std::lround(fill.green() * a + background.green() * (1 - a))),
                int(std::lround(fill.blue() * a + background.blue() * (1 - a))));
}

// Columns in [from, to] of `row` whose pixel is not the background.
int inked_columns(const QImage &image, int row, int from, int to)
{
    // Both ends count: 62 to 328 checks 267 columns. The caller must keep the row and the columns
    // inside the image.
    int count = 0;
    for (int x = from; x <= to; ++x)
        count += image.pixel(x, row) != BACKGROUND_RGB;
    return count;
}

// An image without pixels also passes, since the loops find nothing to reject. Callers therefore
// render a widget that has an area.
bool all_background(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != BACKGROUND_RGB)
                return false;
        }
    }
    return true;
}

// The four lists in the order set_data takes them. They may differ in length, and the loading
// tests use that on purpose to show how the widget cuts or fills them.
struct Samples {
    QList<double> times;
    QList<double> altitudes;
    QList<double> velocities;
    QList<int> phases;
};

// Samples one second apart, 0 .. 100 s, climbing 1 m per second.
Samples hundred_seconds()
{
    // Gives 101 samples in which time, altitude and index are the same number, so sample 67 is at
    // 67 s and 67 m. On a W x H widget that is 2.7 pixels per second and 2.2 pixels per metre.
    Samples samples;
    for (int i = 0; i <= 100; ++i) {
        samples.times.append(i);
        samples.altitudes.append(i);
        samples.velocities.append(1);
        samples.phases.append(3);
    }
    return samples;
}

// Collects the regions of the paint events a widget receives.
class PaintSpy : public QObject {
public:
    // One region for each paint event, in order of arrival. Its size tells how many paints
    // happened, its contents how much of the widget each one covered.
    QList<QRegion> regions;

protected:
    // Records the region and passes the event on. Returning true here would swallow the paint, and
    // the widget would no longer draw itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Lets QTest carry a Samples value in a data table: addColumn and QFETCH store it in a
// QVariant-like slot that needs the type to be known to the meta-type system.
Q_DECLARE_METATYPE(Samples)

class TestSimpleGraphWidget : public QObject {
    Q_OBJECT

private slots:
    // An unloaded widget reports its range as absent, not as 0 .. 0, so callers must test the
    // optionals before reading them. The minimum size of 0 x 0 means a layout may shrink the
    // widget below what a plot needs, a case tested further down.
    void starts_empty()
    {
        SimpleGraphWidget widget;
        QVERIFY(widget.times().isEmpty());
        QVERIFY(widget.altitudes().isEmpty());
        QVERIFY(widget.velocities().isEmpty());
        QVERIFY(widget.phases().isEmpty());
        QVERIFY(!widget.hover_pos());
        QVERIFY(!widget.full_min_t() && !widget.full_max_t());
        QVERIFY(!widget.view_min_t() && !widget.view_max_t());
        QVERIFY(widget.hasMouseTracking());
        QCOMPARE(widget.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(widget.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(widget.minimumSize(), QSize(0, 0));
    }

    // Times and altitudes are cut to the shorter of the two. Missing velocities become zeros,
    // while a short phase list is stored as given and its gaps are handled when drawing. The range
    // comes from the smallest and largest time, not from the first and last: 4, -2, 9, 3 gives -2
    // .. 9.
    void loading_data_data()
    {
        QTest::addColumn<Samples>("given");
        QTest::addColumn<Samples>("stored");
        QTest::addColumn<bool>("has_range");
        QTest::addColumn<double>("min_t");
        QTest::addColumn<double>("max_t");

        QTest::newRow("all lists")
            << Samples{{0, 1, 2}, {5, 6, 7}, {1, -1, 0}, {1, 2, 3}}
            << Samples{{0, 1, 2}, {5, 6, 7}, {1, -1, 0}, {1, 2, 3}} << true << 0.0 << 2.0;
        QTest::newRow("no velocities: zeros")
            << Samples{{0, 1, 2}, {5, 6, 7}, {}, {1, 2, 3}}
            << Samples{{0, 1, 2}, {5, 6, 7}, {0, 0, 0}, {1, 2, 3}} << true << 0.0 << 2.0;
        QTest::newRow("short phases kept")
            << Samples{{0, 1, 2}, {5, 6, 7}, {1, 1, 1}, {4}}
            << Samples{{0, 1, 2}, {5, 6, 7}, {1, 1, 1}, {4}} << true << 0.0 << 2.0;
        QTest::newRow("range from smallest and largest")
            << Samples{{4, -2, 9, 3}, {1, 1, 1, 1}, {}, {}}
            << Samples{{4, -2, 9, 3}, {1, 1, 1, 1}, {0, 0, 0, 0}, {}} << true << -2.0 << 9.0;
        QTest::newRow("one sample")
            << Samples{{7.5}, {3}, {}, {}} << Samples{{7.5}, {3}, {0}, {}} << true << 7.5 << 7.5;
        // Without samples there is no range; the two zeros merely fill the columns and are not
        // compared.
        QTest::newRow("nothing") << Samples{} << Samples{} << false << 0.0 << 0.0;
        QTest::newRow("longer altitudes cut")
            << Samples{{0, 1}, {5, 6, 7}, {}, {}} << Samples{{0, 1}, {5, 6}, {0, 0}, {}} << true
            << 0.0 << 1.0;
        QTest::newRow("longer times cut")
            << Samples{{0, 1, 2}, {5, 6}, {}, {}} << Samples{{0, 1}, {5, 6}, {0, 0}, {}} << true
            << 0.0 << 1.0;
    }
    void loading_data()
    {
        QFETCH(Samples, given);
        QFETCH(Samples, stored);
        QFETCH(bool, has_range);
        QFETCH(double, min_t);
        QFETCH(double, max_t);
        SimpleGraphWidget widget;
        widget.set_data(given.times, given.altitudes, given.velocities, given.phases);
        QCOMPARE(widget.times(), stored.times);
        QCOMPARE(widget.altitudes(), stored.altitudes);
        QCOMPARE(widget.velocities(), stored.velocities);
        QCOMPARE(widget.phases(), stored.phases);
        QCOMPARE(widget.full_min_t().has_value(), has_range);
        QCOMPARE(widget.view_min_t().has_value(), has_range);
        // Reading an empty optional is undefined, so the values are compared only when a range is
        // expected. The view must equal the full range here, because loading starts unzoomed.
        if (has_range) {
            QCOMPARE(*widget.full_min_t(), min_t);
            QCOMPARE(*widget.full_max_t(), max_t);
            QCOMPARE(*widget.view_min_t(), min_t);
            QCOMPARE(*widget.view_max_t(), max_t);
        }
    }

    // QList shares its data until one side writes. Writing through the caller's list must
    // therefore detach it, and the widget has to hold its own list, not a reference or pointer to
    // the caller's.
    void later_changes_of_the_callers_lists_do_not_reach_the_graph()
    {
        Samples samples{{0, 1, 2}, {5, 6, 7}, {1, 2, 3}, {1, 2, 3}};
        SimpleGraphWidget widget;
        widget.set_data(samples.times, samples.altitudes, samples.velocities, samples.phases);
        samples.times[0] = 99;
        samples.altitudes.append(8);
        samples.velocities[1] = -5;
        samples.phases.clear();
        QCOMPARE(widget.times(), (QList<double>{0, 1, 2}));
        QCOMPARE(widget.altitudes(), (QList<double>{5, 6, 7}));
        QCOMPARE(widget.velocities(), (QList<double>{1, 2, 3}));
        QCOMPARE(widget.phases(), (QList<int>{1, 2, 3}));
    }

    void new_data_resets_the_zoom_and_keeps_the_hover()
    {
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        move_mouse(widget, QPoint(120, 77));
        QVERIFY(turn_wheel(widget, QPointF(195, 150), QPoint(0, 120)));
        // Makes sure the view really is zoomed, to 10 .. 90 s, before new data arrives. Without
        // this step the reset checked below would prove nothing.
        QCOMPARE(*widget.view_min_t(), 10.0);
        widget.set_data({50, 60}, {1, 2});
        QCOMPARE(*widget.view_min_t(), 50.0);
        QCOMPARE(*widget.view_max_t(), 60.0);
        // The hover is kept as a mouse position in pixels, so it still makes sense when the
        // samples under it change.
        QCOMPARE(widget.hover_pos(), std::optional<QPoint>(QPoint(120, 77)));
    }

    void empty_graph_shows_only_the_centred_text()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        const QImage image = rendered(widget);
        // Lays the same text out with the widget's own font to learn where it should be. The two
        // extra pixels on each side leave room for antialiasing and for glyphs that reach past
        // their box.
        const QRect text = QFontMetrics(widget.font())
                               .boundingRect(QRect(0, 0, W, H), Qt::AlignCenter,
                                             QStringLiteral("Görüntülenecek uçuş verisi yok."))
                               .adjusted(-2, -2, 2, 2);
        // Guards the test itself: with a font that has no usable glyphs the rectangle would be
        // tiny and the pixel checks would say little.
        QVERIFY(text.width() > 100);
        int text_pixels = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel == BACKGROUND_RGB)
                    continue;
                QVERIFY2(text.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                // Only the grey text, blended into the background.
                QVERIFY(qRed(pixel) >= qRed(BACKGROUND_RGB) - 1 &&
                        qRed(pixel) <= qRed(EMPTY_TEXT_RGB) + 1);
                // Blue is held between the background and the text colour, with 1 for rounding.
                // Coloured fringes or another drawing element inside the text's rectangle would
                // fall outside this band.
                QVERIFY(qBlue(pixel) >= qBlue(BACKGROUND_RGB) - 1 &&
                        qBlue(pixel) <= qBlue(EMPTY_TEXT_RGB) + 1);
                ++text_pixels;
            }
        }
        // A picture with no text at all would pass the loop above, so a minimum number of text
        // pixels is required as well.
        QVERIFY(text_pixels > 50);
    }

    // The wheel event must stay unaccepted, so that a surrounding scroll area can use it. A
    // double-click asks for a zoom reset, which must not create a range where there is no data.
    void empty_graph_ignores_wheel_and_double_click()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        QVERIFY(!turn_wheel(widget, QPointF(195, 150), QPoint(0, 120)));
        double_click(widget, Qt::LeftButton);
        QVERIFY(!widget.view_min_t() && !widget.full_min_t());
    }

    // The margins take 130 pixels of the width and 80 of the height, so at exactly these sizes the
    // plot is 0 wide or 0 high. One pixel more each way, 131 x 81, leaves a one-pixel plot and is
    // covered by the bad input test.
    void too_small_for_a_plot_shows_only_the_background_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("130 wide") << QSize(130, 300);
        QTest::newRow("80 high") << QSize(400, 80);
        QTest::newRow("both") << QSize(60, 40);
    }
    void too_small_for_a_plot_shows_only_the_background()
    {
        QFETCH(QSize, size);
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(size);
        widget.set_data(samples.times, samples.altitudes);
        // (30, 30) lies inside even the smallest size, 60 x 40, so a hover position is set in all
        // three rows.
        move_mouse(widget, QPoint(30, 30));
        QVERIFY(all_background(rendered(widget)));
    }

    // The size is chosen so that the exact positions are fractions and show how they are turned
    // into whole pixels. For k = 1 the height is 261 - 44.2 = 216.8 and the line is expected at
    // 216; for j = 5 the tick is at 560.83 and is expected at 560. Rounding to the nearest pixel
    // would give 217 and 561.
    void grid_lines_and_ticks_sit_on_whole_pixels_data()
    {
        QTest::addColumn<int>("grid_y");
        QTest::addColumn<int>("tick_x");

        // 731 x 301: plot 601 x 221. Grid heights 261 - 44.2 k, ticks at 60 + 601 j / 6.
        QTest::newRow("k 1, j 1") << 216 << 160;
        QTest::newRow("k 2, j 2") << 172 << 260;
        QTest::newRow("k 3, j 3") << 128 << 360;
        QTest::newRow("k 4, j 4") << 84 << 460;
        QTest::newRow("k 5, j 5") << 40 << 560;
    }
    void grid_lines_and_ticks_sit_on_whole_pixels()
    {
        QFETCH(int, grid_y);
        QFETCH(int, tick_x);
        SimpleGraphWidget widget;
        widget.resize(731, 301);
        widget.set_data({0, 6}, {0, 0}); // along the bottom edge; velocity through the middle
        const QImage image = rendered(widget);
        // A one-pixel line on a whole pixel covers the two rows (columns) beside it.
        const int plot_right = 60 + 601;
        // Up to 602 columns are counted and over 300 must be inked, so a grid line with gaps still
        // passes. The rows on either side may hold up to four other pixels, which rules out a line
        // smeared over a third row.
        QVERIFY(inked_columns(image, grid_y - 1, 60, plot_right) > 300);
        QVERIFY(inked_columns(image, grid_y, 60, plot_right) > 300);
        QVERIFY(inked_columns(image, grid_y + 1, 60, plot_right) < 5);
        QVERIFY(inked_columns(image, grid_y - 2, 60, plot_right) < 5);
        for (int y = 263; y <= 265; ++y) { // below the altitude line, above the labels
            QVERIFY(image.pixel(tick_x - 1, y) != BACKGROUND_RGB);
            QVERIFY(image.pixel(tick_x, y) != BACKGROUND_RGB);
            QCOMPARE(image.pixel(tick_x + 1, y), BACKGROUND_RGB);
            QCOMPARE(image.pixel(tick_x - 2, y), BACKGROUND_RGB);
        }
    }

    // Four pieces join five samples, and piece i takes the phase of sample i + 1. With codes 0, 1,
    // 2, 3, 4 the first piece thus shows code 1. Codes outside the known ones, such as 9 and -1,
    // share the colour of code 2, while a sample past the end of the phase list counts as code 0.
    void pieces_take_the_colour_of_their_end_sample_data()
    {
        QTest::addColumn<QList<int>>("phases");
        QTest::addColumn<QList<QRgb>>("colours");

        QTest::newRow("codes 1 to 4")
            << QList<int>{0, 1, 2, 3, 4}
            << QList<QRgb>{0xff6b7280, 0xff3b82f6, 0xff22c55e, 0xffeab308};
        QTest::newRow("codes 5 to 7 and 9")
            << QList<int>{0, 5, 6, 7, 9}
            << QList<QRgb>{0xfff97316, 0xffef4444, 0xffa855f7, 0xff3b82f6};
        QTest::newRow("short phases count as 0")
            << QList<int>{3, 3} << QList<QRgb>{0xff22c55e, 0xff6b7280, 0xff6b7280, 0xff6b7280};
        QTest::newRow("no phases")
            << QList<int>{} << QList<QRgb>{0xff6b7280, 0xff6b7280, 0xff6b7280, 0xff6b7280};
        // Phase 7 has its own colour, yet it belongs to the first sample, where no piece ends, so
        // it must not appear.
        QTest::newRow("start phase plays no part")
            << QList<int>{7, 2, 2, -1, 0}
            << QList<QRgb>{0xff3b82f6, 0xff3b82f6, 0xff3b82f6, 0xff6b7280};
    }
    void pieces_take_the_colour_of_their_end_sample()
    {
        QFETCH(QList<int>, phases);
        QFETCH(QList<QRgb>, colours);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        // Level at the top edge (y 40); pieces 67.5 pixels long, centred at 93.75 + 67.5 i.
        widget.set_data({0, 1, 2, 3, 4}, {5, 5, 5, 5, 5}, {}, phases);
        const QImage image = rendered(widget);
        for (int piece = 0; piece < 4; ++piece) {
            const int x = int(93.75 + 67.5 * piece);
            // The line is centred on y 40 and covers rows 39 and 40 fully, so the colour is exact
            // and needs no tolerance. The middle of a piece is far from the joints, where two
            // colours meet.
            QCOMPARE(QColor(image.pixel(x, 40)).name(), QColor(colours[piece]).name());
            QCOMPARE(QColor(image.pixel(x, 39)).name(), QColor(colours[piece]).name());
        }
    }

    // Zero velocity maps to the middle of the plot, y 150, which lies between the grid lines at
    // 128 and 172. The altitudes are zero as well and stay at the bottom, so the row holds just
    // the velocity line.
    void missing_velocities_run_dashed_through_the_middle()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10}, {0, 0});
        const QImage image = rendered(widget);
        int orange = 0;
        int gaps = 0;
        // Stops two pixels short of both sides, so the plot's edges do not count as dashes. Of
        // these 267 columns over 180 must be orange and over 20 not, which a solid line or a
        // sparse dotted one would fail.
        for (int x = 62; x <= 328; ++x) {
            const bool dash = near(image.pixel(x, 150), VELOCITY_RGB, 40);
            orange += dash;
            gaps += !dash;
        }
        QVERIFY2(orange > 180 && gaps > 20,
                 qPrintable(QStringLiteral("%1 / %2").arg(orange).arg(gaps)));
        // Row 140 lies off the grid and off both lines. Ink here would mean the velocity line is
        // not level or is drawn in the wrong place.
        QCOMPARE(inked_columns(image, 140, 62, 328), 0);
    }

    // The plot's bottom edge stands for 0 m and does not clip the line. With 220 pixels for 20 m,
    // one metre is 11 pixels, and the lowest point is reached at x 195, halfway through the 2 s
    // range.
    void negative_altitudes_reach_into_the_bottom_margin()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        // A = 20: -2 m maps to 260 + 22 = 282, over the "50.0s"... time labels.
        widget.set_data({0, 1, 2}, {20, -2, 20}, {}, {3, 3, 3});
        const QImage image = rendered(widget);
        QCOMPARE(image.pixel(195, 281), phase_rgb(3));
        QCOMPARE(image.pixel(195, 279), phase_rgb(3));
    }

    // A bad value removes both pieces that touch it, and the line starts again at the next finite
    // sample. INF must also stay out of the scale: the remaining piece is found at y 40, so the
    // top still stands for 5 m.
    void a_sample_with_a_value_that_is_not_finite_breaks_the_line()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 1, 2, 3, 4}, {5, NaN, 5, 5, INF}, {}, {3, 3, 3, 3, 3});
        const QImage image = rendered(widget);
        // Pieces as in the colour test: only the piece from sample 2 to 3 has finite ends. A
        // piece at y 40 also covers row 41 (the grid line at 40 covers rows 39 and 40 only).
        QCOMPARE(image.pixel(int(93.75), 41), BACKGROUND_RGB);
        QCOMPARE(image.pixel(int(161.25), 41), BACKGROUND_RGB);
        QCOMPARE(image.pixel(int(228.75), 40), phase_rgb(3));
        QVERIFY(image.pixel(int(228.75), 41) != BACKGROUND_RGB);
        QCOMPARE(image.pixel(int(296.25), 41), BACKGROUND_RGB);
    }

    // All three rows lead to the same marker and tooltip, because one sample is the nearest from
    // anywhere in the plot. The widened one-second axis is for drawing alone; the stored range
    // stays 5 .. 5.
    void single_sample_spans_one_second_and_shows_no_line_data()
    {
        QTest::addColumn<int>("hover_x");
        QTest::newRow("left edge") << 60;
        QTest::newRow("middle") << 195;
        QTest::newRow("right edge") << 330;
    }
    void single_sample_spans_one_second_and_shows_no_line()
    {
        QFETCH(int, hover_x);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({5}, {3}, {}, {6});
        const QImage plain = rendered(widget);
        // Phase 6 has a colour of its own, so finding it anywhere would mean a line was drawn from
        // a single point.
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x)
                QVERIFY(plain.pixel(x, y) != phase_rgb(6));
        }
        move_mouse(widget, QPoint(hover_x, 200));
        const QImage hovered = rendered(widget);
        QCOMPARE(hovered.pixel(60, 40), MARKER_RGB); // t = 5 on the left edge, A = 3 at the top
        // Tooltip: left 72, top moved from -34 down to 10.
        QVERIFY(near(hovered.pixel(228, 77), tooltip_over_background(), 2));
        // With no span there is nothing to zoom, so the event is left unaccepted and the range
        // stays as it was.
        QVERIFY(!turn_wheel(widget, QPointF(195, 150), QPoint(0, 120)));
        QCOMPARE(*widget.view_min_t(), 5.0);
        QCOMPARE(*widget.view_max_t(), 5.0);
    }

    // A span of zero would divide by zero when times are turned into x, so the samples are placed
    // at x 60. The altitudes 0, 5 and 10 then give a vertical line from y 260 up to y 40, probed
    // near both ends and in the middle.
    void equal_times_stand_on_the_left_edge()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({2, 2, 2}, {0, 5, 10}, {}, {2, 2, 2});
        const QImage image = rendered(widget);
        for (const int y : {60, 150, 240})
            QCOMPARE(image.pixel(60, y), phase_rgb(2));
        QCOMPARE(image.pixel(63, 150), BACKGROUND_RGB);
        QVERIFY(!turn_wheel(widget, QPointF(195, 150), QPoint(0, 120)));
    }

    // The mouse's x is turned back into a time and the nearest sample wins. At 105 that is (105 -
    // 60) / 9 = 5 s, equally far from 0 s and 10 s, so the lower index is taken; at 106 it is 5.1
    // s and the second sample wins. The y of the mouse has no influence.
    void marker_sits_on_the_nearest_sample_data()
    {
        QTest::addColumn<int>("hover_x");
        QTest::addColumn<QPoint>("marker");
        QTest::addColumn<QPoint>("other");

        // Samples (0 s, 0 m), (10, 10), (20, 20), (30, 30): x 60 + 9 t, y 260 - 22 a / 3.
        QTest::newRow("first") << 80 << QPoint(60, 259) << QPoint(150, 186);
        QTest::newRow("halfway goes to the lower index")
            << 105 << QPoint(60, 259) << QPoint(150, 186);
        QTest::newRow("second") << 106 << QPoint(150, 186) << QPoint(60, 259);
        QTest::newRow("third") << 250 << QPoint(240, 113) << QPoint(150, 186);
    }
    void marker_sits_on_the_nearest_sample()
    {
        QFETCH(int, hover_x);
        QFETCH(QPoint, marker);
        QFETCH(QPoint, other);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30}, {}, {1, 2, 3, 4});
        move_mouse(widget, QPoint(hover_x, 250));
        const QImage image = rendered(widget);
        QCOMPARE(image.pixel(marker), MARKER_RGB);
        // Checks a neighbouring sample too, so that a marker drawn on several samples does not
        // pass.
        QVERIFY(image.pixel(other) != MARKER_RGB);
    }

    // Both edges belong to the plot width, and one pixel beyond either of them the hover
    // disappears. The margins hold labels and have no time of their own.
    void hover_shows_only_over_the_plot_width_data()
    {
        QTest::addColumn<int>("hover_x");
        QTest::addColumn<bool>("shown");
        QTest::newRow("left edge") << 60 << true;
        QTest::newRow("right edge") << 330 << true;
        QTest::newRow("left of it") << 59 << false;
        QTest::newRow("right of it") << 331 << false;
    }
    void hover_shows_only_over_the_plot_width()
    {
        QFETCH(int, hover_x);
        QFETCH(bool, shown);
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes, samples.velocities, samples.phases);
        const QImage plain = rendered(widget);
        move_mouse(widget, QPoint(hover_x, 5)); // the mouse's height plays no part
        QCOMPARE(rendered(widget) != plain, shown);
    }

    // From the marker at (330, 40) the usual box would run from x 342 to 502 and from y -34 to 36.
    // Kept ten pixels inside the widget, it runs from 230 to 390 and from 10 to 80. The fill is
    // probed near its edges, and the background two pixels outside them.
    void tooltip_box_stays_ten_pixels_inside()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30});
        // Marker at (330, 40): the box moves left to end at 390 and down to start at 10.
        move_mouse(widget, QPoint(330, 150));
        const QImage image = rendered(widget);
        const QRgb fill = tooltip_over_background();
        QVERIFY(near(image.pixel(385, 60), fill, 2));
        QVERIFY(near(image.pixel(235, 60), fill, 2));
        QVERIFY(near(image.pixel(300, 75), fill, 2));
        QVERIFY(near(image.pixel(385, 12), fill, 2));
        QCOMPARE(image.pixel(392, 60), BACKGROUND_RGB);
        QCOMPARE(image.pixel(300, 8), BACKGROUND_RGB);
        QCOMPARE(image.pixel(228, 60), BACKGROUND_RGB);
        // Its outline.
        QVERIFY(!near(image.pixel(390, 45), fill, 2));
        QVERIFY(image.pixel(390, 45) != BACKGROUND_RGB);
    }

    // The text and the picture are checked separately: the text shows that the hover state is
    // gone, and the equal pictures show that nothing of the marker is left behind in the painting.
    void leaving_the_widget_takes_the_marker_and_tooltip_away()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30});
        const QImage never_hovered = rendered(widget);
        move_mouse(widget, QPoint(150, 150));
        QVERIFY(!tavorin::SimpleGraphWidgetTestAccess::hover_text(widget).isEmpty());
        QVERIFY(rendered(widget) != never_hovered);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
        QVERIFY(tavorin::SimpleGraphWidgetTestAccess::hover_text(widget).isEmpty());
        QCOMPARE(rendered(widget), never_hovered);
    }

    // The box is 160 × 70 where the text fits; a larger font grows it to the text, within the
    // widget.
    void tooltip_box_holds_its_text_data()
    {
        QTest::addColumn<int>("pixel_size");
        QTest::addColumn<bool>("grows");
        QTest::newRow("the widget's font: the usual box") << 0 << false;
        QTest::newRow("26 px: wider and taller than the box") << 26 << true;
    }
    void tooltip_box_holds_its_text()
    {
        QFETCH(int, pixel_size);
        QFETCH(bool, grows);
        SimpleGraphWidget widget;
        widget.resize(800, 500);
        // A size of 0 keeps the widget's own font. The font must be set before the hover, because
        // the box is measured from the text in the current font.
        if (pixel_size > 0) {
            QFont font = widget.font();
            font.setPixelSize(pixel_size);
            widget.setFont(font);
        }
        // Phase 9 has no name: "Bilinmeyen Faz (9)", the longest phase text.
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30}, {-12.5, 3, 4, 5}, {9, 9, 9, 9});
        rendered(widget); // the hover shows over a drawn picture
        // Column 80 is about 0.9 s on this 670-pixel plot, so the first sample is shown, the one
        // with velocity -12.5 and phase 9.
        move_mouse(widget, QPoint(80, 300));
        const QRectF box = tavorin::SimpleGraphWidgetTestAccess::hover_box(widget);
        const QString text = tavorin::SimpleGraphWidgetTestAccess::hover_text(widget);
        QVERIFY2(text.contains(QStringLiteral("Bilinmeyen Faz (9)")), qPrintable(text));
        // Measures the text in a practically unlimited rectangle, so it is not wrapped and its
        // full natural size is compared with the box.
        const QSizeF text_size = QFontMetricsF(widget.font())
                                     .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text)
                                     .size();
        QVERIFY2(box.width() >= text_size.width() && box.height() >= text_size.height(),
                 qPrintable(QString("box %1x%2, text %3x%4")
                                .arg(box.width())
                                .arg(box.height())
                                .arg(text_size.width())
                                .arg(text_size.height())));
        // The box counts as grown when either side exceeds the usual 160 x 70, so the first row
        // also demands that an ordinary font leaves both at or below that size.
        QCOMPARE(box.width() > 160 || box.height() > 70, grows);
        // The ten-pixel inset from the edges applies to the grown box too: 800 x 500 leaves 780 x
        // 480.
        QVERIFY(QRectF(10, 10, 780, 480).contains(box));
    }

    // One event makes one step to 0.8 of the span, whatever the size of its delta: 15, 120 and 240
    // all lead from 100 s to 80 s. The new window is centred on the time under the cursor and then
    // pushed back into the full range, and a cursor in a margin counts as the nearest edge.
    void wheel_zooms_the_time_axis_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("start_t");
        QTest::addColumn<double>("end_t");

        QTest::newRow("in at the middle") << QPoint(0, 120) << 195.0 << true << 10.0 << 90.0;
        QTest::newRow("in at the left margin") << QPoint(0, 120) << 20.0 << true << 0.0 << 80.0;
        QTest::newRow("in at the right margin") << QPoint(0, 240) << 390.0 << true << 20.0 << 100.0;
        // Column 87 is 10 s, so an 80 s window centred there would start at -30 s and is moved to
        // 0 .. 80. Keeping 10 s under the cursor would give 2 .. 82 instead, which this row rules
        // out.
        QTest::newRow("fractional cursor") << QPoint(0, 15) << 87.0 << true << 0.0 << 80.0;
        // Zooming out at the full range changes nothing but is still accepted, so the wheel turn
        // is not passed on to a parent.
        QTest::newRow("out stays in range") << QPoint(0, -120) << 195.0 << true << 0.0 << 100.0;
        QTest::newRow("horizontal ignored") << QPoint(120, 0) << 195.0 << false << 0.0 << 100.0;
    }
    void wheel_zooms_the_time_axis()
    {
        QFETCH(QPoint, angle);
        QFETCH(double, x);
        QFETCH(bool, accepted);
        QFETCH(double, start_t);
        QFETCH(double, end_t);
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        QCOMPARE(turn_wheel(widget, QPointF(x, 100), angle), accepted);
        QCOMPARE(*widget.view_min_t(), start_t);
        QCOMPARE(*widget.view_max_t(), end_t);
        // Zooming moves the view alone. The full range must survive, since the reset and the zoom
        // limits are measured against it.
        QCOMPARE(*widget.full_min_t(), 0.0);
        QCOMPARE(*widget.full_max_t(), 100.0);
    }

    // The smallest view is the full range divided by 200, here 100 / 200 = 0.5 s. Steps of 0.8
    // would fall below it at the 24th (about 0.47 s), so 30 steps are enough to reach the limit
    // and push against it.
    void zoom_in_stops_at_a_two_hundredth()
    {
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        for (int step = 0; step < 30; ++step)
            turn_wheel(widget, QPointF(150, 100), QPoint(0, 120));
        QCOMPARE(*widget.view_max_t() - *widget.view_min_t(), 0.5);
    }

    void double_click_with_any_button_resets_the_zoom_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void double_click_with_any_button_resets_the_zoom()
    {
        QFETCH(Qt::MouseButton, button);
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        turn_wheel(widget, QPointF(195, 100), QPoint(0, 120));
        // Confirms that there is a zoom to undo; otherwise the check after the double-click would
        // pass even if the click were ignored.
        QCOMPARE(*widget.view_min_t(), 10.0);
        double_click(widget, button);
        QCOMPARE(*widget.view_min_t(), 0.0);
        QCOMPARE(*widget.view_max_t(), 100.0);
    }

    // The menu is the same with and without data. Entries are not hidden or removed on an empty
    // graph; they are expected to do nothing instead, as the test after next checks.
    void context_menu_offers_export_then_zoom_reset_data()
    {
        QTest::addColumn<bool>("with_data");
        QTest::newRow("with data") << true;
        QTest::newRow("empty graph") << false;
    }
    void context_menu_offers_export_then_zoom_reset()
    {
        QFETCH(bool, with_data);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        if (with_data)
            widget.set_data({0, 10}, {0, 5});
        const std::unique_ptr<QMenu> menu = widget.build_context_menu();
        QStringList texts;
        for (const QAction *action : menu->actions()) {
            // Separators are actions as well, with no text to compare, so they are skipped here.
            if (!action->isSeparator())
                texts.append(action->text());
        }
        // The first two entries come first; the later ones are additions after them.
        QCOMPARE(texts, MENU_TEXTS);
    }

    void context_menu_reset_returns_to_the_full_range()
    {
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        turn_wheel(widget, QPointF(195, 100), QPoint(0, 120));
        // The returned menu is a temporary that lives until the end of this statement, so the
        // action still exists while it is triggered. Keeping the action pointer for a later line
        // would leave it dangling.
        widget.build_context_menu()->actions().at(1)->trigger();
        QCOMPARE(*widget.view_min_t(), 0.0);
        QCOMPARE(*widget.view_max_t(), 100.0);
    }

    // Triggers every entry, those added later included, so a new entry that opens a file dialog
    // without data fails here.
    void context_menu_entries_do_nothing_on_an_empty_graph()
    {
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        widget.resize(W, H);
        const std::unique_ptr<QMenu> menu = widget.build_context_menu();
        for (QAction *action : menu->actions())
            action->trigger();
        QVERIFY(dialogs.questions.isEmpty());
        QVERIFY(!widget.view_min_t());
    }

    void context_menu_opens_at_the_requested_position()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        const QPoint global(321, 123);
        QPoint opened_at;
        QStringList texts;
        // Runs as soon as an event loop turns, which happens inside the menu's own loop while the
        // sendEvent below has not yet returned. The timer must be set before the event is sent, or
        // nothing would be there to inspect and close the menu.
        QTimer::singleShot(0, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            // QVERIFY returns from the lambda, not from the test, but the test is still marked as
            // failed.
            QVERIFY(popup);
            opened_at = popup->pos();
            for (const QAction *action : popup->actions()) {
                if (!action->isSeparator())
                    texts.append(action->text());
            }
            // Closing the popup ends the menu's event loop and lets sendEvent return, so the
            // values captured here are ready for the comparisons that follow.
            popup->close();
        });
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), global);
        QApplication::sendEvent(&widget, &request);
        QCOMPARE(opened_at, global);
        QCOMPARE(texts, MENU_TEXTS);
    }

    // Follows one export from the dialog to the file: the question asked, the proposed name, the
    // format and the pixels. The odd extension shows that the format is fixed to PNG and not
    // chosen from the name.
    void export_writes_the_picture_as_png()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        const QString path = folder.filePath(QStringLiteral("flight.dat")); // any extension
        dialogs.answer_next(path);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30}, {}, {1, 2, 3, 4});
        widget.export_png();

        QCOMPARE(dialogs.questions.size(), 1);
        const FakeDialogs::Question &question = dialogs.questions.first();
        QCOMPARE(question.parent, &widget);
        QCOMPARE(question.title, QStringLiteral("Grafiği PNG olarak kaydet"));
        // The name is proposed inside the user's documents folder (the home folder without one).
        const QFileInfo proposed(question.start);
        QCOMPARE(proposed.path(), tavorin::test::proposed_save_folder());
        // The time in the name changes with every run, so just its shape is checked: eight digits,
        // an underscore and six digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^ucus_grafik_\\d{8}_\\d{6}\\.png$"))
                     .match(proposed.fileName())
                     .hasMatch(),
                 qPrintable(question.start));
        QCOMPARE(question.filter, QStringLiteral("PNG Images (*.png)"));

        QCOMPARE(QImageReader::imageFormat(path), QByteArray("png"));
        const QImage saved(path, "PNG");
        // Both images are brought to one format first, because a PNG may load in another pixel
        // format, and images of different formats can compare as different.
        QCOMPARE(saved.size(), QSize(W, H));
        // The same painting as on screen: opaque, pixel for pixel.
        QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32),
                 rendered(widget).convertToFormat(QImage::Format_ARGB32));
        // Nothing was hovered, so the second sample at (150, 186) must not carry a marker. The
        // next test checks the same pixel with a hover.
        QVERIFY(saved.pixel(150, 186) != MARKER_RGB);
    }

    void export_shows_the_hover_marker()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        const QString path = folder.filePath(QStringLiteral("hover.png"));
        dialogs.answer_next(path);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30}, {}, {1, 2, 3, 4});
        move_mouse(widget, QPoint(150, 20));
        widget.export_png();
        const QImage saved(path, "PNG");
        QCOMPARE(saved.size(), QSize(W, H));
        QCOMPARE(saved.pixel(150, 186), MARKER_RGB);
        // The marker at (150, 186.7) puts the box at x 162 .. 322 and y 112.7 .. 182.7, so this
        // point is near its lower right corner, clear of the text.
        QVERIFY(near(saved.pixel(310, 175), tooltip_over_background(), 2));
    }

    // The number of questions tells the cases apart: without data the user is not asked at all,
    // while a cancelled or empty answer comes after one question. None of them counts as an error,
    // so no message is expected.
    void export_without_data_or_name_writes_nothing_data()
    {
        QTest::addColumn<bool>("with_data");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("questions");
        QTest::newRow("no data") << false << true << 0;
        QTest::newRow("cancelled") << true << false << 1;
        QTest::newRow("empty answer") << true << true << 1;
    }
    void export_without_data_or_name_writes_nothing()
    {
        QFETCH(bool, with_data);
        QFETCH(bool, answered);
        QFETCH(int, questions);
        QTemporaryDir folder;
        FakeDialogs dialogs;
        // With nothing queued the fake dialog behaves as cancelled. In the row without data a
        // usable name is queued, so a file would appear if the export went ahead.
        if (answered)
            dialogs.answer_next(with_data ? QString() : folder.filePath(QStringLiteral("x.png")));
        SimpleGraphWidget widget;
        widget.resize(W, H);
        if (with_data)
            widget.set_data({0, 1}, {0, 1});
        widget.export_png();
        QCOMPARE(dialogs.questions.size(), questions);
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    // Two ways to fail when opening the file: the parent folder does not exist, or the name
    // belongs to an existing folder.
    void failed_export_shows_the_reason_data()
    {
        QTest::addColumn<QString>("relative_path");
        QTest::newRow("missing folder") << "missing/graph.png";
        QTest::newRow("folder itself") << ".";
    }
    void failed_export_shows_the_reason()
    {
        QFETCH(QString, relative_path);
        QTemporaryDir folder;
        // The path is compared with a line of the message, so it needs its plain form. For the
        // second row this turns the folder's path ending in "/." into the folder itself.
        const QString path = QDir::cleanPath(folder.filePath(relative_path));
        FakeDialogs dialogs;
        dialogs.answer_next(path);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 1}, {0, 1});
        widget.export_png();

        QCOMPARE(dialogs.messages.size(), 1);
        const FakeDialogs::Message &message = dialogs.messages.first();
        QCOMPARE(message.parent, &widget);
        QCOMPARE(message.kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(message.title, QStringLiteral("Hata"));
        const QStringList lines = message.text.split('\n');
        // The message is a headline, the path and the reason, one line each. A reason that
        // contained a line break would fail here.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("Grafik kaydedilirken hata oluştu!"));
        QCOMPARE(lines.at(1), path);
        QVERIFY2(!lines.at(2).trimmed().isEmpty(), "the reason is given");
        QVERIFY(!QFileInfo(path).isFile());
    }

#ifdef Q_OS_LINUX
    // A picture saved over an earlier one onto a disk that is full, for real: the reason is
    // shown and the earlier picture is whole.
    void a_full_disk_keeps_the_earlier_picture()
    {
        // A small file system of 1 MiB that can be filled without touching the real disk. Where it
        // cannot be mounted the test is skipped, not failed.
        tavorin::test::FaultFolder disk(1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.mount_failure()));
        const QString path = disk.file_path(QStringLiteral("grafik.png"));
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 1}, {0, 1});
        dialogs.answer_next(path);
        widget.export_png();
        QVERIFY(dialogs.messages.isEmpty());
        QFile earlier_file(path);
        QVERIFY(earlier_file.open(QIODevice::ReadOnly));
        // The bytes are kept, not just the decoded picture, so even a partial overwrite would be
        // noticed later.
        const QByteArray earlier = earlier_file.readAll();
        earlier_file.close();
        QVERIFY(!QImage::fromData(earlier, "PNG").isNull());

        if (const std::optional<QString> fault = disk.fill_to_enospc())
            QSKIP(qPrintable(*fault));
        // Different data makes the second picture differ from the first. Had the export replaced
        // the file despite the full disk, the bytes could not match.
        widget.set_data({0, 1, 2}, {0, 5, 1});
        dialogs.answer_next(path);
        widget.export_png();
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, UserDialogs::MessageKind::Critical);
        // The expected reason is taken from the system at run time, because its wording depends on
        // the locale.
        QVERIFY2(
            dialogs.messages.first().text.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))),
            qPrintable(dialogs.messages.first().text));
        QVERIFY(earlier_file.open(QIODevice::ReadOnly));
        QCOMPARE(earlier_file.readAll(), earlier);
        // Hidden files are listed too, so a temporary file left over from the failed save would
        // show up. The filler and the earlier picture are all that may remain.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral(".filler"), QStringLiteral("grafik.png")}));
    }
#endif

    // New data arriving while the save dialog is open (a read finishing) does not change the
    // picture saved: it is the one shown when the user asked.
    void export_saves_the_picture_shown_when_asked()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("asked.png"));
        FakeDialogs dialogs;
        dialogs.answer_next(path);
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 10, 20, 30}, {0, 10, 20, 30}, {}, {1, 2, 3, 4});
        const QImage asked = rendered(widget).convertToFormat(QImage::Format_ARGB32);
        // The change runs inside export_png, while the dialog is open, so the order is ask, change
        // the data, answer, write. The picture therefore has to be taken before the dialog opens.
        dialogs.while_next_open([&widget] {
            widget.set_data({0, 1, 2}, {500, 0, 250}, {9, -9, 0}, {6, 6, 6});
        });

        widget.export_png();

        QVERIFY(dialogs.messages.isEmpty());
        const QImage saved(path, "PNG");
        QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32), asked);
        // Proves that the data did change during the dialog. If the callback had not run, the
        // comparison above would pass without testing anything.
        QVERIFY(rendered(widget).convertToFormat(QImage::Format_ARGB32) != asked);
    }

    // One answer is queued for three exports, so the second and third are cancelled. The second
    // proposal shows that the chosen folder is remembered, the third that a cancel does not forget
    // it. The file name is not remembered: a new one is proposed each time.
    void export_proposes_the_folder_last_chosen()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data({0, 1}, {0, 1});
        dialogs.answer_next(folder.filePath(QStringLiteral("one.png")));
        widget.export_png();
        widget.export_png(); // cancelled: the folder stays
        widget.export_png();
        QCOMPARE(dialogs.questions.size(), 3);
        for (int i = 1; i < 3; ++i) {
            const QFileInfo proposed(dialogs.questions.at(i).start);
            QCOMPARE(proposed.path(), folder.path());
            QVERIFY(proposed.fileName().startsWith(QStringLiteral("ucus_grafik_")));
        }
    }

    // There is data and a name is ready, but a 0 x 0 widget has no picture to save. That is
    // treated as nothing to do and not as an error, so no message appears.
    void export_of_a_widget_without_area_writes_nothing()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        dialogs.answer_next(folder.filePath(QStringLiteral("none.png")));
        SimpleGraphWidget widget;
        widget.resize(0, 0);
        widget.set_data({0, 1}, {0, 1});
        widget.export_png();
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // The graph without its hover look is drawn once and kept, so moving the mouse stays cheap.
    // Zoom, size, data and font make the kept picture stale. The new drawing happens at the next
    // paint, so each step renders before it reads the counter.
    void static_picture_is_redrawn_only_when_it_changes()
    {
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        rendered(widget);
        const int first = tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget);
        QCOMPARE(first, 1);
        // These columns all lie inside the plot, so each move shows a different marker and tooltip
        // over the same kept picture.
        for (const int x : {70, 150, 250, 329}) {
            move_mouse(widget, QPoint(x, 100));
            rendered(widget);
        }
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first);
        turn_wheel(widget, QPointF(195, 100), QPoint(0, 120));
        rendered(widget);
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first + 1);
        widget.resize(W + 10, H);
        rendered(widget);
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first + 2);
        double_click(widget, Qt::LeftButton);
        rendered(widget);
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first + 3);
        double_click(widget, Qt::LeftButton); // already at the full range: nothing changed
        rendered(widget);
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first + 3);
        // Loading counts as a change even when the lists are equal to those already shown.
        widget.set_data(samples.times, samples.altitudes);
        rendered(widget);
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first + 4);
        QFont bigger = widget.font();
        bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
        widget.setFont(bigger);
        rendered(widget);
        QCOMPARE(tavorin::SimpleGraphWidgetTestAccess::static_picture_renders(widget), first + 5);
    }

    void mouse_move_repaints_only_around_the_hover_look()
    {
        const Samples samples = hundred_seconds();
        SimpleGraphWidget widget;
        widget.resize(W, H);
        widget.set_data(samples.times, samples.altitudes);
        widget.show();
        // A real window is needed here: hidden widgets get no paint events of their own, and the
        // test is about which region Qt is asked to repaint.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.repaint();
        move_mouse(widget, QPoint(100, 200)); // sample 15: marker (100.5, 227)
        // Updates are collected and posted, so they are delivered by hand. Doing this before the
        // spy is installed keeps the first move's paint out of the record.
        QApplication::sendPostedEvents(&widget, QEvent::UpdateRequest);
        PaintSpy spy;
        widget.installEventFilter(&spy);
        move_mouse(widget, QPoint(240, 200)); // sample 67: marker (240.9, 112.6)
        QApplication::sendPostedEvents(&widget, QEvent::UpdateRequest);
        widget.removeEventFilter(&spy);
        QCOMPARE(spy.regions.size(), 1);
        const QRegion region = spy.regions.first();
        // The repaint must cover the old marker and box, to erase them, as well as the new ones.
        // The box starts 12 pixels right of the marker and ends 4 above it, so (262, 219) is near
        // the lower right corner of the old box.
        for (const QPoint point : {QPoint(100, 227), QPoint(240, 112), QPoint(112 + 150, 227 - 8),
                                   QPoint(253 + 150, 112 - 70)}) {
            // A point outside the widget can never be part of a paint region, so it is not asked
            // for.
            if (widget.rect().contains(point))
                QVERIFY2(region.contains(point),
                         qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        }
        // Two points far from both hover looks. A call to update() without a rectangle would
        // repaint them too and fail here.
        QVERIFY(!region.contains(QPoint(5, 295)));
        QVERIFY(!region.contains(QPoint(330, 260)));
    }

    // Samples are joined as they come and not sorted by time, so the line may run back over
    // itself. At x 250 and 300 there is just the first piece, while x 100 is covered by both.
    void unsorted_times_are_drawn_in_list_order()
    {
        SimpleGraphWidget widget;
        widget.resize(W, H);
        // List order 30 s, 0 s, 20 s: pieces from x 330 to 60 and from 60 to 240, at y 40.
        widget.set_data({30, 0, 20}, {5, 5, 5}, {}, {1, 6, 3});
        const QImage image = rendered(widget);
        QCOMPARE(image.pixel(300, 40), phase_rgb(6));
        QCOMPARE(image.pixel(250, 40), phase_rgb(6));
        QCOMPARE(image.pixel(100, 40), phase_rgb(3)); // the later piece lies on top
        // At 10 s, 0 s and 20 s are equally near: the lower index, 0 s, wins.
        move_mouse(widget, QPoint(150, 40));
        const QImage hovered = rendered(widget);
        QCOMPARE(hovered.pixel(60, 40), MARKER_RGB);
        QVERIFY(hovered.pixel(240, 40) != MARKER_RGB);
    }

    // Each row aims at a calculation that can go wrong: NaN in comparisons, infinite values in the
    // scale, -1e308 .. 1e308 whose span overflows a double, and two times that are neighbouring
    // doubles, so a view cannot be made narrower. The last two rows are a widget without area and
    // the smallest plot there is.
    void bad_input_neither_crashes_nor_hangs_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<QSize>("size");

        QTest::newRow("nan everywhere")
            << Samples{{NaN, 1, NaN}, {NaN, 2, 3}, {NaN, NaN, 1}, {}} << QSize(W, H);
        QTest::newRow("all times nan") << Samples{{NaN, NaN}, {1, 2}, {}, {}} << QSize(W, H);
        QTest::newRow("infinite values")
            << Samples{{0, INF, 2, -INF}, {INF, -INF, 1, 2}, {INF, 1, -INF, 0}, {1}} << QSize(W, H);
        QTest::newRow("huge values")
            << Samples{{-1e308, 0, 1e308}, {1e308, -1e308, 0}, {-1e308, 1e308, 0}, {2, 3, 4}}
            << QSize(W, H);
        QTest::newRow("tiny span")
            << Samples{{1, std::nextafter(1.0, 2.0)}, {1, 2}, {}, {}} << QSize(W, H);
        QTest::newRow("negative altitudes only")
            << Samples{{0, 1, 2}, {-5, -900, -3}, {}, {}} << QSize(W, H);
        QTest::newRow("short velocities")
            << Samples{{0, 1, 2, 3}, {0, 1, 2, 3}, {4}, {}} << QSize(W, H);
        QTest::newRow("no area") << Samples{{0, 1}, {0, 1}, {}, {}} << QSize(0, 0);
        QTest::newRow("one pixel plot") << Samples{{0, 1, 2}, {0, 1, 2}, {}, {}} << QSize(131, 81);
    }
    void bad_input_neither_crashes_nor_hangs()
    {
        QFETCH(Samples, samples);
        QFETCH(QSize, size);
        QTemporaryDir folder;
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        widget.resize(size);
        widget.set_data(samples.times, samples.altitudes, samples.velocities, samples.phases);
        // Bad times may leave no range at all. If there is one, it must be built from finite times
        // and be in order, since zooming and drawing calculate with it.
        if (widget.full_min_t()) {
            QVERIFY(std::isfinite(*widget.full_min_t()) && std::isfinite(*widget.full_max_t()));
            QVERIFY(*widget.full_min_t() <= *widget.full_max_t());
        }
        // The columns cover the left margin, both plot edges and the inside. Of them only 61 is
        // odd and zooms in; the others zoom out, so the view is pushed against its limits from
        // both sides.
        for (const int x : {0, 60, 61, 100, 200, 330}) {
            move_mouse(widget, QPoint(x, 100));
            // A widget without area renders to a null image, which has no pixel to read. In the
            // other rows the corner lies in the margin and must stay plain background.
            if (!size.isEmpty())
                QCOMPARE(rendered(widget).pixel(0, 0), BACKGROUND_RGB);
            turn_wheel(widget, QPointF(x, 100), QPoint(0, x % 2 ? 120 : -120));
            if (widget.view_min_t()) {
                // Whatever the wheel does, the view stays inside the full range. A NaN in the view
                // would fail these comparisons as well.
                QVERIFY(*widget.view_min_t() >= *widget.full_min_t());
                QVERIFY(*widget.view_max_t() <= *widget.full_max_t());
            }
        }
        double_click(widget, Qt::LeftButton);
        dialogs.answer_next(folder.filePath(QStringLiteral("bad.png")));
        widget.export_png();
        // Even samples that cannot be drawn count as data, so a file is written for each row with
        // an area, and none for the 0 x 0 widget.
        QCOMPARE(QFileInfo::exists(folder.filePath(QStringLiteral("bad.png"))), !size.isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the slots in the order they are declared.
// The generated moc file is included after it because a class with Q_OBJECT that is defined in a
// .cpp file needs its meta-object code in the same translation unit.
QTEST_MAIN(TestSimpleGraphWidget)
#include "test_simple_graph_widget.moc"
