// The PDF report of a flight compared with others: the figures table carries a column per
// compared flight with the analysis page's cells and fits its A4 page, and the graph's event
// labels stay clear of the legend that names the compared flights.

#include "flight/comparison_figures.h"
#include "pdf_reading.h"
#include "report/report_document.h"
#include "report_fixture.h"
#include "views/flight_analysis_comparison.h"
#include "views/flight_analysis_text.h"
#include "views/graph/graph_style.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavorin;

namespace {

// Names as long as a simulator's exports get, one with Turkish letters and blanks.
const QStringList LONG_NAMES{
    QStringLiteral("openrocket_simulasyonu_uzun_dosya_adi_ruzgar_5ms_rampa_85_derece_v2.csv"),
    QStringLiteral("çok uzun simülasyon dışa aktarımı rüzgârlı gün ikinci deneme ĞÜŞİÖÇ.csv"),
    QStringLiteral("ucus_20250615_143210_karsilastirma_icin_kaydedilen_dokum_ikinci.bin")};

// The fixture's flight compared with `count` flights: 80, 85.5 and 99 m high.
report::FlightReportInput compared_input(int count, bool long_names, LengthUnit unit)
{
    report::FlightReportInput input = test::report_fixture(false);
    const double shares[] = {80.0 / 90.0, 0.95, 1.1};
    for (int i = 0; i < count; ++i) {
        const QString name = long_names ? LONG_NAMES[i] : QStringLiteral("sim%1.csv").arg(i + 1);
        input.comparisons.append(test::scaled_comparison(input.flight, name, shares[i]));
    }
    input.unit = unit;
    return input;
}

QString without_blanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Where the colour `rgb` is drawn on `image` (within a few levels), as one box.
QRect box_of_colour(const QImage &image, QRgb rgb)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(rgb)) <= 4 &&
                std::abs(qGreen(pixel) - qGreen(rgb)) <= 4 &&
                std::abs(qBlue(pixel) - qBlue(rgb)) <= 4)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestReportPdfComparisons : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!test::have_poppler())
            QSKIP("poppler-utils (pdftotext, pdftoppm, pdffonts) is not installed; "
                  "scripts/install-deps.sh installs it");
        QVERIFY(scratch_.isValid());
    }

    void figures_carry_each_comparison_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("long_names");
        QTest::addColumn<LengthUnit>("unit");
        QTest::newRow("one") << 1 << false << LengthUnit::Metres;
        QTest::newRow("one, long name") << 1 << true << LengthUnit::Metres;
        QTest::newRow("three, long names") << 3 << true << LengthUnit::Metres;
        QTest::newRow("three, long names, feet") << 3 << true << LengthUnit::Feet;
    }
    void figures_carry_each_comparison()
    {
        QFETCH(int, count);
        QFETCH(bool, long_names);
        QFETCH(LengthUnit, unit);
        const report::FlightReportInput input = compared_input(count, long_names, unit);
        const QString path = write_pdf(input);
        QVERIFY(!path.isEmpty());

        // In the order drawn: the heading's cells one after another, then row by row each
        // figure's caption, value and a cell per compared flight, as the page gives them.
        const QString text = test::pdf_drawn_text(path);
        QVERIFY(!text.isEmpty());
        QString heading = QStringLiteral("Değer Sonuç");
        for (const ComparisonFlight &flight : input.comparisons)
            heading += flight.name;
        QVERIFY2(without_blanks(text).contains(without_blanks(heading)), qPrintable(heading));
        const QList<TextRow> rows = figure_rows(input.analysis.figures, unit);
        QList<QList<QString>> columns;
        for (const ComparisonFlight &flight : input.comparisons)
            columns.append(
                comparison_figure_cells(input.analysis.figures, comparison_figures(flight), unit));
        for (qsizetype row = 0; row < rows.size(); ++row) {
            QString drawn = rows[row].caption + ' ' + rows[row].value;
            for (const QList<QString> &cells : columns) {
                QCOMPARE(cells.size(), rows.size());
                drawn += ' ' + cells[row];
            }
            QVERIFY2(text.contains(drawn), qPrintable(drawn));
        }
        // The cells differ from comparison to comparison, so each column is its flight's.
        for (qsizetype i = 1; i < columns.size(); ++i)
            QVERIFY(columns[i][0] != columns[0][0]);

        // Every word within the page's margins (15 mm, and 12 mm at the bottom); from the
        // table's title on, none over another.
        const QList<test::PdfPage> pages = test::pdf_words(path);
        QVERIFY(!pages.isEmpty());
        constexpr double MM = 72.0 / 25.4;
        bool in_table = false;
        for (const test::PdfPage &page : pages) {
            const QRectF content(
                QPointF(15 * MM - 1, 15 * MM - 1),
                QPointF(page.size_pt.width() - 15 * MM + 1, page.size_pt.height() - 12 * MM + 1));
            QList<test::PdfWord> table_words;
            for (const test::PdfWord &word : page.words) {
                QVERIFY2(content.contains(word.box_pt), qPrintable(word.text));
                in_table = in_table || word.text == QStringLiteral("Değerler");
                if (in_table)
                    table_words.append(word);
            }
            for (qsizetype i = 0; i < table_words.size(); ++i) {
                for (qsizetype j = i + 1; j < table_words.size(); ++j) {
                    const QRectF overlap = table_words[i].box_pt.intersected(table_words[j].box_pt);
                    QVERIFY2(overlap.width() < 0.5 || overlap.height() < 0.5,
                             qPrintable(table_words[i].text + " / " + table_words[j].text));
                }
            }
        }
        QVERIFY(in_table);
    }

    void event_labels_keep_clear_of_the_legend_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<LengthUnit>("unit");
        QTest::newRow("one") << 1 << LengthUnit::Metres;
        QTest::newRow("three") << 3 << LengthUnit::Metres;
        QTest::newRow("three, feet") << 3 << LengthUnit::Feet;
    }
    void event_labels_keep_clear_of_the_legend()
    {
        QFETCH(int, count);
        QFETCH(LengthUnit, unit);
        const report::FlightReportInput input = compared_input(count, true, unit);
        const QString path = write_pdf(input);
        QVERIFY(!path.isEmpty());
        constexpr int DPI = 100;
        const QImage page =
            test::pdf_page_image(path, 1, DPI, scratch_.filePath(QStringLiteral("sayfa")));
        QVERIFY(!page.isNull());
        // The legend's fill is darker than the plot, and drawn nowhere else.
        const QRect legend_px = box_of_colour(page, 0xff111827);
        const QRect graph_px = box_of_colour(page, graph::BACKGROUND_RGB);
        QVERIFY(legend_px.width() > 50 && legend_px.height() > 20);
        QVERIFY(graph_px.contains(legend_px));
        const QRectF legend(QPointF(legend_px.topLeft()) * 72.0 / DPI,
                            QPointF(legend_px.bottomRight() + QPoint(1, 1)) * 72.0 / DPI);
        const QRectF graph(QPointF(graph_px.topLeft()) * 72.0 / DPI,
                           QPointF(graph_px.bottomRight() + QPoint(1, 1)) * 72.0 / DPI);

        QSet<QString> label_words;
        int words_per_flight = 0;
        for (const FlightEvent &event : input.analysis.events()) {
            const QStringList words = flight_event_label(event.kind).split(' ');
            words_per_flight += int(words.size());
            for (const QString &word : words)
                label_words.insert(word);
        }
        const QList<test::PdfPage> pages = test::pdf_words(path);
        QVERIFY(!pages.isEmpty());
        int in_graph = 0;
        int beside_legend = 0; // in the legend's columns, so moved clear of it
        for (const test::PdfWord &word : pages.first().words) {
            if (!label_words.contains(word.text) || !graph.contains(word.box_pt.center()))
                continue;
            ++in_graph;
            QVERIFY2(!word.box_pt.intersects(legend), qPrintable(word.text));
            beside_legend +=
                word.box_pt.right() > legend.left() && word.box_pt.left() < legend.right();
        }
        // A label at every event of the flight and of each compared one (the same events).
        QCOMPARE(in_graph, words_per_flight * (count + 1));
        QVERIFY(beside_legend > 0);
    }

private:
    QString write_pdf(const report::FlightReportInput &input)
    {
        const report::DocumentBytes bytes = report::flight_report_pdf(input);
        if (const auto *error = std::get_if<QString>(&bytes)) {
            qWarning().noquote() << *error;
            return {};
        }
        const QString path = scratch_.filePath(QStringLiteral("rapor-%1.pdf").arg(++written_));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(std::get<QByteArray>(bytes)) < 0)
            return {};
        return path;
    }

    QTemporaryDir scratch_;
    int written_ = 0;
};

QTEST_MAIN(TestReportPdfComparisons)
#include "test_report_pdf_comparisons.moc"
