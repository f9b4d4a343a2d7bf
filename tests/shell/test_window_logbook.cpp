// The window records what it shows and opens flights from its logbook page.
#include <QtTest>

#include "flight/flight_csv.h"
#include "flight/flight_report.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_model.h"
#include "logbook/logbook_schema.h"
#include "support/dump_builder.h"
#include "views/logbook_page.h"
#include "window_fixture.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Empty parts are skipped so that an empty log gives an empty list, not a list holding one empty
// string.
QStringList log_lines(const MainWindow &window)
{
    return window.log_text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The log's warnings, less the sample-rate check's line (the fixture flight's header claims a
// longer flight than its samples span at 200 Hz): that line is not the logbook's.
QStringList warnings(const MainWindow &window)
{
    QStringList lines = log_lines(window).filter(QStringLiteral(">>> UYARI: "));
    lines.removeIf([](const QString &line) {
        return line.startsWith(QStringLiteral(">>> UYARI: Başlıktaki uçuş süresi"));
    });
    return lines;
}

} // namespace

// The tests check two things against each other: the rows of logbook_model and the warning lines
// in the log. Each test has its own fixture, so the row and warning counts start afresh.
class TestWindowLogbook : public QObject {
    Q_OBJECT

private slots:
    void an_opened_dump_is_recorded_once_and_copied()
    {
        WindowFixture fixture;
        // The name holds a space and Turkish letters, so the path must survive both on its way
        // through the dialog and into the logbook.
        const QString outside = fixture.write_file("masaüstü uçuş.bin", realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        QVERIFY(window.logbook_model);
        QCOMPARE(window.logbook_model->rowCount(), 0);

        // The second round opens the same file again; the single row expected below shows that a
        // repeat adds nothing.
        for (int time = 0; time < 2; ++time) {
            fixture.dialogs.answer_next(outside);
            window.load_from_file();
        }
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        QCOMPARE(window.logbook_model->rowCount(), 1);
        const FlightEntry flight = window.logbook_model->entry(0);
        // The row points into the data folder's flights directory and not at the file the user
        // picked, which shows that the logbook holds its own copy.
        QVERIFY(flight.dump_path.startsWith(QDir(fixture.data_dir()).filePath("flights/")));
        QVERIFY(QFile::exists(flight.dump_path));
        QCOMPARE(flight.sample_count, 58);
        QVERIFY(warnings(window).isEmpty());
    }

    void a_dump_that_does_not_decode_is_not_recorded()
    {
        WindowFixture fixture;
        // An erased EEPROM reads as 0xFF throughout, so these 256 bytes hold no flight.
        const QString erased = fixture.write_file("bos.bin", QByteArray(256, '\xFF'));
        MainWindow &window = fixture.open();
        window.process_file(erased);
        QCOMPARE(window.logbook_model->rowCount(), 0);
        // Not even the folder for the copies may appear, so a dump that does not decode must be
        // turned away before the logbook touches the disk.
        QVERIFY(!QFileInfo::exists(QDir(fixture.data_dir()).filePath("flights")));
    }

    void a_logbook_failure_is_one_warning_and_the_flight_is_shown()
    {
        WindowFixture fixture;
        {
            // The window has not been opened yet, so the data folder may not exist, and the
            // database file cannot be created without it.
            QDir().mkpath(fixture.data_dir());
            // The connection lives only inside this block, so it is closed before the window opens
            // the same file.
            LogbookConnection newer(QDir(fixture.data_dir()).filePath(FlightLogbook::FILE_NAME),
                                    ConnectionMode::ReadWrite);
            QVERIFY(!migrate_logbook(newer, 0));
            // Marks the file one schema version above the one this build knows; if the build knew
            // version 3, the file would say 4. The window then opens it read-only.
            QVERIFY(!newer.execute(
                QString("PRAGMA user_version = %1").arg(LOGBOOK_SCHEMA_VERSION + 1)));
        }
        const QString dump = fixture.write_file("ucus.bin", realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        QCOMPARE(warnings(window).size(), 1); // opened read-only, said once
        QVERIFY(warnings(window).first().contains("salt okunur"));

        window.process_file(dump);
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        const QStringList after = warnings(window);
        // One warning from the opening and one from the flight that could not be recorded; the
        // flight itself is still shown on page 1.
        QCOMPARE(after.size(), 2);
        QVERIFY2(after.last().startsWith(">>> UYARI: Uçuş deftere kaydedilemedi: "),
                 qPrintable(after.last()));
    }

    // Any file may decode as a flight: one that does not look like an altimeter's is shown
    // with one warning line and enters the logbook only when the user says yes.
    void a_file_that_is_no_dump_is_recorded_only_on_request_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("answer");
        for (const char *kind : {"report", "csv", "zeros"}) {
            QTest::addRow("%s, no", kind) << QString(kind) << false;
            QTest::addRow("%s, yes", kind) << QString(kind) << true;
        }
    }
    void a_file_that_is_no_dump_is_recorded_only_on_request()
    {
        QFETCH(QString, kind);
        QFETCH(bool, answer);
        WindowFixture fixture;
        // The zeros rows use this mebibyte of zero bytes as it is; the other two kinds replace it
        // below.
        QByteArray bytes = QByteArray(1024 * 1024, '\0');
        MainWindow &window = fixture.open();
        if (kind != "zeros") {
            // The window's own exports of a real flight.
            window.process_file(fixture.write_file("ucus.bin", realistic_flight_eeprom()));
            // Both exports need the decoded flight, so the window must have read the real dump
            // first.
            const std::optional<Flight> flight = window.eeprom_parser.flight();
            QVERIFY(flight);
            const QString report = QDir(fixture.root_path()).filePath("rapor.txt");
            QVERIFY(export_flight_report(*flight, report));
            QFile file(report);
            QVERIFY(file.open(QIODevice::ReadOnly));
            bytes = kind == "report" ? file.readAll() : flight_csv_bytes(*flight, "ucus.bin", 200);
        }
        // Taken after the real flight was opened, so the baseline is 1 row for report and csv and
        // 0 for zeros; the checks below count from it.
        const int rows_before = window.logbook_model->rowCount();
        const QStringList warnings_before = warnings(window);
        // The real flight was recorded without a question, so a question found later belongs to
        // the odd file.
        QVERIFY(fixture.dialogs.asked.isEmpty());

        // The answer is queued first because the question is asked inside process_file.
        fixture.dialogs.question_answers.enqueue(answer);
        window.process_file(fixture.write_file("dosya." + kind, bytes));
        // Shown as the decoder read it.
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        QVERIFY(window.status_bar->currentMessage().startsWith("Yüklendi: "));
        // Skips the warnings that were there before, which leaves only those this file caused.
        const QStringList added = warnings(window).mid(warnings_before.size());
        QCOMPARE(added.size(), 1);
        QVERIFY2(
            added.first().startsWith(">>> UYARI: Bu dosya bir altimetre dökümüne benzemiyor: "),
            qPrintable(added.first()));
        QCOMPARE(fixture.dialogs.asked.size(), 1);
        QVERIFY(fixture.dialogs.asked.first().text.endsWith("Yine de deftere ekle?"));
        QCOMPARE(window.logbook_model->rowCount(), rows_before + (answer ? 1 : 0));
        if (!answer)
            return;
        // Opened again from the page, it is shown and warned about but not asked for again.
        int row = 0;
        // Finds the odd file's row by stepping over the real flight, known by its 58 samples,
        // whatever the order of the rows. For zeros there is no such row to step over. If the loop
        // runs off the end, the next check fails.
        while (row < window.logbook_model->rowCount() &&
               window.logbook_model->entry(row).sample_count == 58)
            ++row;
        QVERIFY(row < window.logbook_model->rowCount());
        emit window.logbook_page->open_requested(row);
        // Two more than before: one from the first showing and one from this reopening. The number
        // of questions stays at 1, since the flight is already in the logbook.
        QCOMPARE(warnings(window).size(), warnings_before.size() + 2);
        QCOMPARE(fixture.dialogs.asked.size(), 1);
        QCOMPARE(window.logbook_model->rowCount(), rows_before + 1);
    }

    void a_flight_opens_from_the_page_as_from_a_file()
    {
        WindowFixture fixture;
        const QString first = fixture.write_file("a.bin", realistic_flight_eeprom());
        DumpHeader header;
        header.duration_s = 1;
        header.record_count = 3;
        // Three samples against the other dump's 58, so the status bar message tells which of the
        // two is shown.
        QByteArray other = standard_dump(header, {{100, 5, 2}, {250, 4, 3}, {300, 0, 4}}, 64);
        const QString second = fixture.write_file("b.bin", other);
        MainWindow &window = fixture.open();
        window.process_file(first);
        window.process_file(second);
        QCOMPARE(window.logbook_model->rowCount(), 2);
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 3 veri noktası"));

        window.tab_widget->setCurrentWidget(window.logbook_page);
        // Descending by samples puts the 58-sample flight above the 3-sample one, so row 0 is the
        // flight not shown at the moment. Opening the wrong row would leave the message at 3.
        window.logbook_model->sort(LogbookModel::SamplesColumn, Qt::DescendingOrder);
        emit window.logbook_page->open_requested(0);
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        QCOMPARE(window.logbook_model->rowCount(), 2);
    }

    void a_second_console_on_the_folder_says_so_and_keeps_working()
    {
        WindowFixture fixture;
        const QString dump = fixture.write_file("ucus.bin", realistic_flight_eeprom());
        // Held until the end of the test and opened before the window, so the window is the second
        // console on the folder.
        auto first_console = FlightLogbook::open(fixture.data_dir()).logbook;
        QVERIFY(first_console);
        MainWindow &window = fixture.open();
        const QStringList said = warnings(window);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains("başka bir konsol da açık"), qPrintable(said.first()));
        window.process_file(dump);
        QCOMPARE(window.logbook_model->rowCount(), 1);
        // Read through the first console's own logbook, so the row the window wrote must be
        // visible there too.
        QCOMPARE(first_console->listed_flights()->size(), 1);
    }

    void a_replaced_dump_is_not_opened_as_its_flight()
    {
        WindowFixture fixture;
        const QString first = fixture.write_file("a.bin", realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        window.process_file(first);
        QCOMPARE(window.logbook_model->rowCount(), 1);
        // This is the logbook's copy, not a.bin; the test overwrites the copy behind the logbook's
        // back.
        const QString kept = window.logbook_model->entry(0).dump_path;
        QFile replaced(kept);
        QVERIFY(replaced.open(QIODevice::WriteOnly));
        replaced.write(standard_dump({}, {{100, 5, 2}, {250, 4, 3}, {300, 0, 4}}, 64));
        // Closing flushes the new bytes to disk before the window reads the file.
        replaced.close();

        emit window.logbook_page->open_requested(0);
        // The message is still the one from the first opening: the refused file replaced neither
        // the shown flight nor its row.
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        const QStringList said = warnings(window);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains("değişmiş"), qPrintable(said.first()));
        QCOMPARE(window.logbook_model->rowCount(), 1);
    }
};

QTEST_MAIN(TestWindowLogbook)
#include "test_window_logbook.moc"
