// The "Uçuş Analizi" page and the CSV export of the shown flight.

#include "flight/flight_csv.h"
#include "flight/synthetic_flight.h"
#include "support/fake_dialogs.h"
#include "views/flight_analysis_comparison.h"
#include "views/flight_analysis_page.h"
#include "views/flight_analysis_text.h"
#include "views/flight_csv_export.h"
#include "views/flight_data_table.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavorin;
using tavorin::test::FakeDialogs;

namespace {

// Each call builds the flight afresh, so the summary test can change its copy without touching the
// other tests. The tests pass the same 10.0 on to analyse_flight and set_flight, so change them
// together.
Flight whole_flight()
{
    return test::stretched_flight(test::whole_flight_stretches(), 10.0);
}

// Powered from the first sample, never coasting or coming down.
Flight boost_only()
{
    return test::stretched_flight({{2, 4, 100, 10}}, 10.0);
}

// A cell without an item reads as an empty string, so a gap in the table shows up as a failed
// comparison instead of a null dereference.
QStringList row_texts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

} // namespace

class TestFlightAnalysisPage : public QObject {
    Q_OBJECT

private slots:
    // The flight time is landing minus lift-off: 12.7 − 0.5 = 12.20 s. A flight that ends under
    // power has no landing to subtract from, so its cell holds a dash, while an apogee of 4.00 m
    // is still given.
    void the_page_shows_events_and_figures_data()
    {
        QTest::addColumn<Flight>("flight");
        QTest::addColumn<int>("events");
        QTest::addColumn<QStringList>("first_event");
        QTest::addColumn<QStringList>("apogee_row");
        QTest::addColumn<QStringList>("flight_time_row");

        // Lift-off at 0.5 s and 5 m; apogee 90 m; landing at 12.7 s.
        QTest::newRow("whole flight")
            << whole_flight() << 6 << QStringList{"Kalkış", "0.500", "5.00"}
            << QStringList{"Apogee", "90.00 m (295.3 ft)"} << QStringList{"Uçuş süresi", "12.20 s"};
        QTest::newRow("boost only: absent figures show a dash")
            << boost_only() << 2 << QStringList{"Kalkış", "0.000", "1.00"}
            << QStringList{"Apogee", "4.00 m (13.1 ft)"} << QStringList{"Uçuş süresi", "—"};
    }
    void the_page_shows_events_and_figures()
    {
        QFETCH(Flight, flight);
        QFETCH(int, events);
        QFETCH(QStringList, first_event);
        QFETCH(QStringList, apogee_row);
        QFETCH(QStringList, flight_time_row);
        FlightAnalysisPage page;
        page.show_analysis(analyse_flight(flight, 10.0));
        QCOMPARE(page.events_table->rowCount(), events);
        QCOMPARE(row_texts(page.events_table, 0), first_event);
        // The boost-only flight has to give ten rows as well: an absent figure keeps its row and
        // turns into a dash. The fixed row numbers below, 0 for the apogee and 8 for the flight
        // time, depend on that.
        QCOMPARE(page.figures_table->rowCount(), 10);
        QCOMPARE(row_texts(page.figures_table, 0), apogee_row);
        QCOMPARE(row_texts(page.figures_table, 8), flight_time_row);
        QVERIFY(page.copy_button->isEnabled());
    }

    void copy_puts_both_tables_on_the_clipboard_as_plain_text()
    {
        FlightAnalysisPage page;
        const FlightAnalysis analysis = analyse_flight(whole_flight(), 10.0);
        page.show_analysis(analysis);
        // click() does nothing on a disabled button, so this step needs show_analysis to have
        // enabled it.
        page.copy_button->click();
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text, page.plain_text());
        QVERIFY(text.startsWith("Olaylar\nOlay\tZaman (s)\tYükseklik (m)\nKalkış\t0.500\t5.00\n"));
        QVERIFY(text.contains("\n\nDeğerler\nApogee\t90.00 m (295.3 ft)\n"));
        QVERIFY(text.contains("\nDrogue ile ortalama iniş hızı\t20.0 m/s (65.6 ft/s)\n"));
        // The count below comes to 20 line feeds: heading and column names, six events, the empty
        // line between the tables, the second heading and ten figures.
        QVERIFY(text.endsWith("\n"));
        // One line per event and per figure under the two headings and the column names.
        QCOMPARE(text.count('\n'), 2 + 6 + 1 + 1 + 10);
    }

    // Checks the cell texts from bare figures first, then the column in the page. A difference is
    // the shown flight minus the compared one: 100 − 90 gives +10.00 m, and 40 − 45.25 = −5.25 is
    // written −5.2 m/s, the tie going to the even digit. The minus is the typographic sign, not a
    // hyphen, and a zero difference carries no sign.
    void a_comparison_column_gives_its_figures_and_the_differences()
    {
        FlightFigures shown;
        shown.apogee_m = 100.0;
        shown.time_to_apogee_s = 9.5;
        shown.max_ascent_velocity_ms = 40.0;
        ComparisonFigures compared;
        compared.apogee_m = 90.0;
        compared.time_to_apogee_s = 9.5;
        compared.max_ascent_velocity_ms = 45.25;
        compared.main_descent_rate_ms = 6.0; // the shown flight has none
        const QList<QString> cells = comparison_figure_cells(shown, compared);
        // Cells and figure rows share their index, so a new figure row needs a cell here too.
        QCOMPARE(cells.size(), figure_rows(shown).size());
        QCOMPARE(cells[0], QStringLiteral("90.00 m (295.3 ft), Δ +10.00 m"));
        QCOMPARE(cells[1], QStringLiteral("9.50 s, Δ 0.00 s"));
        // Neither flight has this figure, so the cell is a bare dash. For cells[6] the compared
        // flight alone has a value, which is shown without a difference.
        QCOMPARE(cells[2], QStringLiteral("—"));
        QCOMPARE(cells[3], QStringLiteral("45.2 m/s (148.5 ft/s), Δ −5.2 m/s"));
        QCOMPARE(cells[6], QStringLiteral("6.0 m/s (19.7 ft/s)"));

        FlightAnalysisPage page;
        page.show_analysis(analyse_flight(whole_flight(), 10.0));
        ComparisonFlight flight;
        flight.name = QStringLiteral("sim.csv");
        // The page works out a comparison's figures from its samples: the highest altitude, 50 m,
        // comes back in row 0 of the new column. The check uses startsWith because a difference
        // may follow the value.
        flight.time_s = {0, 1, 2};
        flight.altitude_m = {0, 50, 10};
        page.set_comparisons({flight});
        QCOMPARE(page.figures_table->columnCount(), 3);
        QCOMPARE(page.figures_table->horizontalHeaderItem(2)->text(), QStringLiteral("sim.csv"));
        QVERIFY(page.figures_table->item(0, 2)->text().startsWith(QStringLiteral("50.00 m")));
        page.set_comparisons({});
        QCOMPARE(page.figures_table->columnCount(), 2);
    }

    // A flight made from a summary: its apogee, every other figure and the events "—", and a
    // note that says why.
    void a_summary_flight_shows_only_its_apogee_with_a_note()
    {
        Flight flight = whole_flight();
        flight.records_synthesized = true;
        // 85000 cm is 850.00 m, far from the 90 m that the samples reach, so the check below shows
        // that the apogee comes from the header.
        flight.header.max_alt_cm = 85000;
        FlightAnalysisPage page;
        page.show_analysis(analyse_flight(flight, 10.0));
        QCOMPARE(page.events_table->rowCount(), 1);
        for (int column = 0; column < 3; ++column)
            QCOMPARE(page.events_table->item(0, column)->text(), QString("—"));
        QStringList values;
        for (int row = 0; row < page.figures_table->rowCount(); ++row)
            values.append(page.figures_table->item(row, 1)->text());
        QCOMPARE(values.first(), QString("850.00 m (2788.7 ft)"));
        // Rows 1 to 9 are the remaining figures. The note follows them as an eleventh row, which
        // the flights in the first test don't have.
        QCOMPARE(values.mid(1, 9), QStringList(9, "—"));
        QVERIFY2(values.last().contains("özetinden üretildi"), qPrintable(values.last()));
        QVERIFY(page.plain_text().contains("özetinden üretildi"));
    }

    void clearing_empties_the_page()
    {
        FlightAnalysisPage page;
        // The button starts disabled and has to end so, as an empty page has no text to copy.
        QVERIFY(!page.copy_button->isEnabled());
        page.show_analysis(analyse_flight(whole_flight(), 10.0));
        page.clear();
        QCOMPARE(page.events_table->rowCount(), 0);
        QCOMPARE(page.figures_table->rowCount(), 0);
        QVERIFY(page.plain_text().isEmpty());
        QVERIFY(!page.copy_button->isEnabled());
    }

    void csv_export_writes_what_the_reader_reads_back()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        FlightCsvExport exporter;
        exporter.set_flight(whole_flight(), QStringLiteral("flight.bin"), 10.0);
        const QString path = folder.filePath("out.csv");
        // The answer has to be set before the export starts, as a question without one counts as
        // cancelled.
        dialogs.answer_next(path);
        exporter.export_csv(nullptr);
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(dialogs.questions[0].start.endsWith(".csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const FlightCsvReadResult back = read_flight_csv(file.readAll());
        // A failed QVERIFY returns from the test, so the lines below don't dereference an empty
        // result.
        QVERIFY(back.csv);
        QCOMPARE(back.csv->flight.records.size(), whole_flight().records.size());
        QCOMPARE(back.csv->source_file, QStringLiteral("flight.bin"));
    }

    void csv_export_reports_a_failed_write_and_ignores_a_cancel()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        FlightCsvExport exporter;
        exporter.export_csv(nullptr); // no flight: no question
        QVERIFY(dialogs.questions.isEmpty());
        exporter.set_flight(whole_flight(), QStringLiteral("flight.bin"), 10.0);
        exporter.export_csv(nullptr); // cancelled
        QVERIFY(dialogs.messages.isEmpty());
        // The folders in this path don't exist, so the file can't be opened for writing and the
        // user gets one error message.
        dialogs.answer_next(folder.filePath("missing/folder/out.csv"));
        exporter.export_csv(nullptr);
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Hata"));
        QCOMPARE(dialogs.messages[0].kind, UserDialogs::MessageKind::Critical);
    }

    void the_sample_table_menu_asks_for_csv_export_once_samples_are_shown()
    {
        FlightDataTable table;
        QSignalSpy asked(&table, &FlightDataTable::csv_export_requested);
        {
            const std::unique_ptr<QMenu> menu = table.build_records_menu();
            QStringList texts;
            for (const QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    texts.append(action->text());
                // Without samples each entry is disabled. Separators are exempt, as they carry no
                // command.
                QVERIFY(!action->isEnabled() || action->isSeparator());
            }
            // CSV first; the documents of the flight are additions after it.
            QCOMPARE(texts, QStringList({QStringLiteral("CSV olarak dışa aktar"),
                                         QStringLiteral("Excel çalışma kitabı olarak dışa aktar…"),
                                         QStringLiteral("Raporu PDF olarak kaydet…"),
                                         QStringLiteral("Yazdır…")}));
        }
        const Flight flight = whole_flight();
        table.load_flight_data(flight.header, flight.records, QStringLiteral("12:00:00"));
        const std::unique_ptr<QMenu> menu = table.build_records_menu();
        QVERIFY(menu->actions()[0]->isEnabled());
        menu->actions()[0]->trigger();
        QCOMPARE(asked.count(), 1);
    }
};

QTEST_MAIN(TestFlightAnalysisPage)
#include "test_flight_analysis_page.moc"
