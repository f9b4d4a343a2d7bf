// The PDF report and its printed pages, read back with poppler-utils: every figure as the
// analysis page shows it, Turkish letters intact, a drawn first page, fonts embedded.

#include "common/text_format.h"
#include "pdf_reading.h"
#include "report/report_document.h"
#include "report/report_texts.h"
#include "report_fixture.h"
#include "views/flight_analysis_text.h"
#include "views/graph/graph_style.h"

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavorin;

namespace {

// QVERIFY returns from a void function and cannot be used here, so a failure is logged and turned
// into an empty array; the tests notice it by checking the bytes or the text read back from them.
QByteArray pdf_of(const report::FlightReportInput &input)
{
    const report::DocumentBytes bytes = report::flight_report_pdf(input);
    // get_if gives null when the result holds the PDF's bytes, so the branch runs only for an
    // error text, and the std::get below cannot throw.
    if (const auto *error = std::get_if<QString>(&bytes)) {
        qWarning().noquote() << *error;
        return {};
    }
    return std::get<QByteArray>(bytes);
}

// Every text the report must carry, as the pages it repeats show them in the input's unit.
QStringList expected_texts(const report::FlightReportInput &input)
{
    // The lists come from the row functions themselves, so a reworded caption changes both sides
    // at once. The tests prove that each text reaches the paper, not that the figure in it is
    // right.
    QStringList texts;
    for (const TextRow &row : figure_rows(input.analysis.figures, input.unit))
        texts << row.caption << row.value;
    for (const EventRow &row : event_rows(input.analysis))
        texts << row.label << row.time_s << row.altitude_m;
    for (const report::ReportRow &row : report::title_rows(input))
        texts << row.caption << row.value;
    for (const report::ReportRow &row : report::header_value_rows(input.flight))
        texts << row.caption << row.value;
    // These texts belong to no row list. The two formatted ones take their symbol from the input's
    // unit, so a report in feet must also name feet in them.
    texts << report::apogee_verdict(input.flight) << report::program_version_text()
          << QStringLiteral("Zaman (s)") << QStringLiteral("Motorlu Uçuş")
          << format_text("Yükseklik ({})", length_symbol(input.unit))
          << format_text("Hız ({})", speed_symbol(input.unit));
    return texts;
}

} // namespace

// The tests share one scratch directory and each writes under its own file name. The rows of a
// data-driven test reuse theirs, since opening with WriteOnly empties the file first.
class TestReportPdf : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the test functions, and a QSKIP here skips them all instead of
    // letting each fail for want of the tools.
    void initTestCase()
    {
        if (!test::have_poppler())
            QSKIP("poppler-utils (pdftotext, pdftoppm, pdffonts) is not installed; "
                  "scripts/install-deps.sh installs it");
        QVERIFY(scratch_.isValid());
    }

    void text_holds_every_figure_data()
    {
        QTest::addColumn<bool>("with_comparison");
        QTest::addColumn<bool>("synthesized");
        QTest::addColumn<LengthUnit>("unit");
        // 90 m against 80 m: 10 m (32.8 ft) and 12.5 % higher.
        QTest::addColumn<QString>("difference");
        // The rows without a comparison carry this text too, because the test then checks that it
        // is absent.
        const QString metres = QStringLiteral("simülasyon.csv — Δ apogee: +10.0 m (+12.5 %)");
        const QString feet = QStringLiteral("simülasyon.csv — Δ apogee: +32.8 ft (+12.5 %)");
        QTest::newRow("alone") << false << false << LengthUnit::Metres << metres;
        QTest::newRow("compared") << true << false << LengthUnit::Metres << metres;
        // Only the flag differs from "alone"; the records are the same.
        QTest::newRow("made up from a summary") << false << true << LengthUnit::Metres << metres;
        QTest::newRow("alone in feet") << false << false << LengthUnit::Feet << feet;
        QTest::newRow("compared in feet") << true << false << LengthUnit::Feet << feet;
    }
    void text_holds_every_figure()
    {
        QFETCH(bool, with_comparison);
        QFETCH(bool, synthesized);
        QFETCH(LengthUnit, unit);
        QFETCH(QString, difference);
        report::FlightReportInput input = test::report_fixture(with_comparison);
        // Set on a finished input, so the two notes checked below have to follow this flag rather
        // than anything in the records.
        input.flight.records_synthesized = synthesized;
        // The analysis is not made again for the unit: its figures stay as they are and are
        // converted when they are turned into text.
        input.unit = unit;
        const QString path = scratch_.filePath(QStringLiteral("rapor.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray pdf = pdf_of(input);
        // Also catches the empty array that pdf_of gives on an error.
        QVERIFY(pdf.startsWith("%PDF-"));
        file.write(pdf);
        // Closing flushes QFile's buffer; pdftotext is another process and sees only what has
        // reached the file.
        file.close();

        const QString text = test::pdf_text(path);
        QVERIFY(!text.isEmpty());
        for (const QString &expected : expected_texts(input)) {
            // The whole text is logged before the check fails, since the missing string alone does
            // not show how the page came out.
            if (!text.contains(expected))
                qWarning().noquote() << text;
            QVERIFY2(text.contains(expected), qPrintable(expected));
        }
        QVERIFY(text.contains(QStringLiteral("Şimşek-2 ĞÜŞİÖÇ")));
        QVERIFY(text.contains(QStringLiteral("Rüzgâr hafifti; İniş düzgün.")));
        QVERIFY(text.contains(QStringLiteral("15.06.2025 14:32:10"))); // from the dump's name
        // Comparing with the flag tests both ways: the note must be there for made-up records and
        // must be missing for measured ones.
        QCOMPARE(text.contains(QString::fromUtf8(SYNTHESIZED_RECORDS_NOTE)), synthesized);
        QCOMPARE(text.contains(QStringLiteral("Özetten üretildi, ölçülmedi")), synthesized);
        QCOMPARE(text.contains(difference), with_comparison);
        // The altitude axis's ticks are whole numbers of the unit ("325 ft"); the header's
        // values keep their metres with decimals.
        const QRegularExpression tick(QStringLiteral("(?<![\\d.])\\d+ (m|ft)\\b"));
        // The look-behind keeps the decimals of a number from passing for a whole one: in "12.34
        // m" the "34" follows a point and the "4" follows a digit, so nothing matches.
        QSet<QString> tick_units;
        for (QRegularExpressionMatchIterator it = tick.globalMatch(text); it.hasNext();)
            tick_units.insert(it.next().captured(1));
        // A set of exactly one unit fails on a tick left in the other unit and also when no tick
        // was found at all.
        QCOMPARE(tick_units, QSet<QString>{QString::fromLatin1(length_symbol(unit))});

        // Every page numbered out of the whole.
        const qsizetype pages = text.count(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so the count is the number of pages. With
        // none, the loop below would check nothing and pass.
        QVERIFY(pages >= 1);
        for (int page = 1; page <= pages; ++page)
            QVERIFY(text.contains(report::page_number_text(page, static_cast<int>(pages))));
    }

    void first_page_shows_the_graph()
    {
        const QString path = scratch_.filePath(QStringLiteral("resim.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf_of(test::report_fixture()));
        file.close();
        // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly the
        // prefix and ".png".
        const QString prefix = scratch_.filePath(QStringLiteral("sayfa"));
        const std::optional<test::ToolRun> run =
            test::run_tool(QStringLiteral("pdftoppm"),
                           {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                            QStringLiteral("-singlefile"), QStringLiteral("-png"), path, prefix});
        QVERIFY(run && run->exit_code == 0);
        const QImage page(prefix + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // Counts of pixels near the plot's background and near the colour of phase 2. At 60 dpi an
        // A4 page has about 496 by 702 pixels, so the eighth asked for below is some 43,500.
        qsizetype background = 0;
        qsizetype powered = 0;
        // Smoothing blends a thin line with what lies behind it, so a pixel counts when each
        // channel is less than 24 levels off.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
                   std::abs(qBlue(a) - qBlue(b)) < 24;
        };
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb pixel = page.pixel(x, y);
                // A bool adds 0 or 1, so this counts the matching pixels.
                background += near(pixel, graph::BACKGROUND_RGB);
                powered += near(pixel, graph::phase_rgb(2));
            }
        }
        // The graph's dark plot takes a good share of the page; the boost line is drawn.
        QVERIFY2(background > page.width() * page.height() / 8,
                 qPrintable(QString::number(background)));
        // The bar is low because a line one or two pixels wide covers very little at this
        // resolution.
        QVERIFY(powered > 20);
    }

    void fonts_are_embedded()
    {
        const QString path = scratch_.filePath(QStringLiteral("yazi.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf_of(test::report_fixture()));
        file.close();
        const std::optional<test::ToolRun> run = test::run_tool(QStringLiteral("pdffonts"), {path});
        QVERIFY(run && run->exit_code == 0);
        // name type encoding emb sub uni object ID; two heading lines.
        const QStringList lines = QString::fromUtf8(run->output).split('\n', Qt::SkipEmptyParts);
        // Without a font line after the headings the loop would pass without checking anything.
        QVERIFY(lines.size() > 2);
        for (const QString &line : lines.mid(2)) {
            // Columns are counted from the end because a type such as "CID TrueType" holds a
            // blank. In "Name CID TrueType Identity-H yes yes yes 12 0" there are nine, and 9 - 5
            // = 4 is the first "yes", the emb column; the object ID takes the last two.
            const QStringList columns = line.simplified().split(' ');
            QVERIFY(columns.size() >= 7);
            QVERIFY2(columns[columns.size() - 5] == QLatin1String("yes"), qPrintable(line));
        }
    }

    // The print dialog's printer prints the same pages: through its PDF output.
    void printer_prints_the_same_pages()
    {
        const report::FlightReportInput input = test::report_fixture();
        const QString path = scratch_.filePath(QStringLiteral("yazici.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // With a file name set the printer writes there, so the test needs no real printer.
        printer.setOutputFileName(path);
        // Letter is wider and shorter than A4, so the texts must survive another page shape as
        // well.
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // An empty optional means the painting reported no error.
        QCOMPARE(report::paint_flight_report(printer, input), std::nullopt);
        const QString text = test::pdf_text(path);
        for (const QString &expected : expected_texts(input))
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // A large flight still gives every page; the graph is thinned, the text is the same.
    void long_flight_keeps_its_figures()
    {
        QList<test::Stretch> stretches = test::whole_flight_stretches();
        for (test::Stretch &stretch : stretches)
            stretch.samples *= 2000;
        report::FlightReportInput input = test::report_fixture(false);
        input.flight = test::stretched_flight(stretches, 10.0);
        // The fixture's analysis belongs to its short flight; it is made again from the new
        // records at the same 10 Hz, or the expected figures would be the old ones.
        input.analysis = analyse_flight(input.flight, 10.0);
        const QByteArray pdf = pdf_of(input);
        QVERIFY(!pdf.isEmpty());
        // The limit of 2 MiB stands for the thinning: a graph that grew with every record would
        // push the file up.
        QVERIFY2(pdf.size() < 2 * 1024 * 1024, qPrintable(QString::number(pdf.size())));
        const QString path = scratch_.filePath(QStringLiteral("uzun.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        const QString text = test::pdf_text(path);
        for (const TextRow &row : figure_rows(input.analysis.figures))
            QVERIFY2(text.contains(row.value), qPrintable(row.value));
    }

    // Notes longer than a page go on over the next pages, every word above the footer, none
    // lost; the pages before them are filled first.
    void long_notes_go_on_over_pages()
    {
        report::FlightReportInput input = test::report_fixture(false);
        QStringList words;
        // Numbered words make a lost, doubled or misplaced one visible in the comparison at the
        // end.
        for (int i = 0; i < 1200; ++i)
            words << QStringLiteral("not%1").arg(i);
        input.own->notes = words.join(' ');
        const QString path = scratch_.filePath(QStringLiteral("notlar.pdf"));
        {
            // The inner block ends the QFile's life, which flushes and closes it before pdftotext
            // opens the path.
            const QByteArray pdf = pdf_of(input);
            QVERIFY(!pdf.isEmpty());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf);
        }

        const QList<test::PdfPage> pages = test::pdf_words(path);
        // Three pages mean that the notes crossed more than one page break.
        QVERIFY(pages.size() >= 3);
        QStringList shown;
        for (const test::PdfPage &page : pages) {
            // The page's height serves as "no footer found": a page without the word "Sayfa" keeps
            // it and fails the check after the loop. The footer is looked for in a pass of its
            // own, as it may come after the notes in the word list.
            double footer_top = page.size_pt.height();
            for (const test::PdfWord &word : page.words) {
                if (word.text == QStringLiteral("Sayfa"))
                    footer_top = word.box_pt.top();
            }
            QVERIFY(footer_top < page.size_pt.height());
            for (const test::PdfWord &word : page.words) {
                if (!word.text.startsWith(QStringLiteral("not")))
                    continue;
                shown << word.text;
                // Boxes are measured from the top left, so a smaller y is higher up and the word's
                // bottom must stay above the footer's top.
                QVERIFY2(word.box_pt.bottom() < footer_top, qPrintable(word.text));
            }
        }
        // Comparing whole lists checks number and order together, across the page breaks.
        QCOMPARE(shown, words);
        // The notes start on the first page, below the title rows.
        QVERIFY(!pages.first().words.isEmpty());
        QVERIFY(std::any_of(pages.first().words.cbegin(), pages.first().words.cend(),
                            [](const test::PdfWord &word) { return word.text == "not0"; }));
    }

private:
    QTemporaryDir scratch_;
};

// Laying out text and painting need a GUI application object, which this main creates. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportPdf)
#include "test_report_pdf.moc"
