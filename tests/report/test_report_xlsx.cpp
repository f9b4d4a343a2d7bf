// The workbooks, read back with Python's openpyxl: numbers stored as numbers, equal to the
// flight CSV's values; sheets, frozen header and texts as written; an atomic save.

#include "document_tools.h"
#include "flight/flight_csv.h"
#include "report/flight_workbook.h"
#include "report/logbook_workbook.h"
#include "report_fixture.h"
#include "support/fifo_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace tavorin;

namespace {

// Every sheet as {"name", "frozen", "rows": [[{"t": type, "v": value}...]...]}.
const char READ_BACK[] = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=False)
out = []
for sheet in book.worksheets:
    rows = [[{"t": c.data_type, "v": c.value} for c in row] for row in sheet.iter_rows()]
    out.append({"name": sheet.title, "frozen": sheet.freeze_panes, "rows": rows,
                "charts": len(sheet._charts)})
print(json.dumps(out))
)";

// Runs the script with the path as its first argument and parses the JSON it prints. A cell's "t"
// is openpyxl's data type, "n" for a number and "s" for a text, which is how the tests tell a
// stored number from digits written as text.
std::optional<QJsonArray> read_back(const QString &path)
{
    // Static, so the search for a Python with openpyxl, which starts a process for each candidate,
    // is done once for all the calls.
    static const QString python = test::python_with_openpyxl();
    const std::optional<test::ToolRun> run =
        test::run_tool(python, {QStringLiteral("-c"), QString::fromUtf8(READ_BACK), path});
    // An empty result means that the program did not start and has no messages; after a failed
    // script, Python's traceback is logged.
    if (!run || run->exit_code != 0) {
        if (run)
            qWarning().noquote() << run->errors;
        return std::nullopt;
    }
    // Output that is not JSON gives an empty array rather than no value, so callers fail on the
    // sheets they look for.
    return QJsonDocument::fromJson(run->output).array();
}

// An absent sheet gives an empty object. Reading on from it yields empty strings, zeros and empty
// arrays, so the caller's comparisons fail.
QJsonObject sheet_named(const QJsonArray &sheets, const QString &name)
{
    for (const QJsonValue &sheet : sheets) {
        if (sheet[QStringLiteral("name")].toString() == name)
            return sheet.toObject();
    }
    return {};
}

bool have_openpyxl()
{
    return !test::python_with_openpyxl().isEmpty();
}

// Saves into the directory and gives the path, or an empty string when the save failed. The test
// is turned round because save_document returns the error: a value there means failure.
QString saved(const QTemporaryDir &dir, const QString &name, const report::DocumentBytes &bytes)
{
    const QString path = dir.filePath(name);
    return report::save_document(path, bytes) ? QString() : path;
}

} // namespace

class TestReportXlsx : public QObject {
    Q_OBJECT

private slots:
    // A skip here skips every test of the class, also those that never read a workbook back.
    void initTestCase()
    {
        if (!have_openpyxl())
            QSKIP("python3-openpyxl is not installed; scripts/install-deps.sh installs it");
        QVERIFY(scratch_.isValid());
    }

    // The rates differ in how their times look in decimals: steps of 0.1 s and 0.005 s end, while
    // 1/33.3 s = 0.030030... does not and has to be rounded in the CSV.
    void samples_equal_the_csv_data()
    {
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<int>("noise_cm");
        QTest::newRow("10 Hz") << 10.0 << 0;
        QTest::newRow("200 Hz, noisy") << 200.0 << 37;
        QTest::newRow("odd rate") << 33.3 << 5;
    }
    void samples_equal_the_csv()
    {
        QFETCH(double, rate_hz);
        QFETCH(int, noise_cm);
        report::FlightReportInput input = test::report_fixture(false);
        input.flight = test::stretched_flight(test::whole_flight_stretches(), rate_hz, noise_cm);
        // Edits to single records come before the analysis and the workbook are made, so both see
        // the same flight as the CSV.
        input.flight.records[3].alt_cm = -1234; // below the pad
        input.flight.records[4].phase = 42;     // unknown code, named as the table names it
        // The flight was replaced, so the fixture's analysis no longer belongs to it.
        input.analysis = analyse_flight(input.flight, rate_hz);
        const QString path =
            saved(scratch_, QStringLiteral("ucus.xlsx"), report::flight_workbook(input));
        QVERIFY(!path.isEmpty());
        const std::optional<QJsonArray> sheets = read_back(path);
        QVERIFY(sheets);
        QCOMPARE(sheets->size(), 3);
        // The samples come first in the workbook; the other two sheets are looked up by name in
        // the next test.
        QCOMPARE((*sheets)[0][QStringLiteral("name")].toString(), QStringLiteral("Örnekler"));

        const QJsonObject samples = sheet_named(*sheets, QStringLiteral("Örnekler"));
        // Freezing at A2 holds what lies above and left of that cell: the heading row and no
        // column.
        QCOMPARE(samples[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));
        const QJsonArray rows = samples[QStringLiteral("rows")].toArray();
        // The CSV is made from the same flight, name and rate. The filter keeps the lines that
        // start with a digit or a minus sign, which are the samples, and drops headings and other
        // text, so line i here belongs to sheet row i + 1.
        const QStringList csv_lines =
            QString::fromUtf8(flight_csv_bytes(input.flight, input.dump_name, rate_hz))
                .split('\n', Qt::SkipEmptyParts)
                .filter(QRegularExpression(QStringLiteral("^[-0-9]")));
        // One row more than the samples, for the heading.
        QCOMPARE(rows.size(), csv_lines.size() + 1);
        QCOMPARE(rows[0][1][QStringLiteral("v")].toString(), QStringLiteral("Yükseklik (m)"));
        for (qsizetype i = 0; i < csv_lines.size(); ++i) {
            const QStringList csv = csv_lines[i].split(',');
            const QJsonArray row = rows[i + 1].toArray();
            for (int column = 0; column < 4; ++column) {
                QCOMPARE(row[column][QStringLiteral("t")].toString(), QStringLiteral("n"));
                // Equal to the CSV's text to all the decimals it writes (the CSV rounds a time
                // it cannot write exactly to nine).
                const double expected = csv[column].toDouble();
                const double actual = row[column][QStringLiteral("v")].toDouble();
                // Counts the decimals the CSV wrote: "12.34" has five characters with the point at
                // 2, so 5 - 2 - 1 = 2. A number without a point has none.
                const qsizetype point = csv[column].indexOf('.');
                const qsizetype decimals = point < 0 ? 0 : csv[column].size() - point - 1;
                // Rounding to that many decimals moves a value by half of the last place at most:
                // 0.005 for two decimals, 0.5 for none.
                const double half_unit = 0.5 * std::pow(10.0, -double(decimals));
                // The factor leaves room for floating-point error when the difference is just at
                // the half. The message prints 17 digits, enough to tell any two doubles apart.
                QVERIFY2(std::fabs(actual - expected) <= half_unit * (1 + 1e-9),
                         qPrintable(QStringLiteral("row %1 column %2: %3 against %4")
                                        .arg(i)
                                        .arg(column)
                                        .arg(actual, 0, 'g', 17)
                                        .arg(csv[column])));
            }
            // The fifth column is the phase's name, compared as text; for record 4 it is whatever
            // the CSV gives for the unknown code.
            QCOMPARE(row[4][QStringLiteral("v")].toString(), csv[4]);
        }
    }

    void analysis_and_flight_sheets()
    {
        const report::FlightReportInput input = test::report_fixture(false);
        const QString path =
            saved(scratch_, QStringLiteral("analiz.xlsx"), report::flight_workbook(input));
        QVERIFY(!path.isEmpty());
        const std::optional<QJsonArray> sheets = read_back(path);
        QVERIFY(sheets);

        const QJsonObject analysis = sheet_named(*sheets, QStringLiteral("Analiz"));
        // openpyxl loads charts only when the book is not opened read-only, which is why the
        // script says read_only=False.
        QCOMPARE(analysis[QStringLiteral("charts")].toInt(), 1);
        const QJsonArray rows = analysis[QStringLiteral("rows")].toArray();
        const QList<FlightEvent> events = input.analysis.events();
        // Fixes the number first, so that the loop below cannot pass on a flight without events.
        QCOMPARE(events.size(), 6);
        // The events start in the second row, under the headings, in the order the analysis lists
        // them.
        for (qsizetype i = 0; i < events.size(); ++i) {
            const QJsonArray row = rows[i + 1].toArray();
            QCOMPARE(row[0][QStringLiteral("v")].toString(), flight_event_label(events[i].kind));
            QCOMPARE(row[1][QStringLiteral("t")].toString(), QStringLiteral("n"));
            // QCOMPARE allows doubles a tiny relative difference only, so a cell rounded for
            // display would fail.
            QCOMPARE(row[1][QStringLiteral("v")].toDouble(), events[i].time_s);
            QCOMPARE(row[2][QStringLiteral("v")].toDouble(), events[i].altitude_m);
        }
        // The apogee figure as a number in metres, then in feet.
        bool found_apogee = false;
        // The figure is searched for by caption and unit rather than by row number. An event row
        // with the same caption cannot match, since its third cell is a number and toString gives
        // an empty string for it.
        for (const QJsonValue &value : rows) {
            const QJsonArray row = value.toArray();
            if (row[0][QStringLiteral("v")].toString() == QLatin1String("Apogee") &&
                row[2][QStringLiteral("v")].toString() == QLatin1String("m")) {
                QCOMPARE(row[1][QStringLiteral("t")].toString(), QStringLiteral("n"));
                QCOMPARE(row[1][QStringLiteral("v")].toDouble(), *input.analysis.figures.apogee_m);
                found_apogee = true;
            }
        }
        // Without this a missing row would go unnoticed, as the checks inside the loop would never
        // run.
        QVERIFY(found_apogee);

        const QJsonObject flight = sheet_named(*sheets, QStringLiteral("Uçuş"));
        // A map keeps one value per caption and would hide a repeated one, so the captions are
        // also listed and the sampling rate is counted there. A caption that is missing gives a
        // null value, which fails the comparisons.
        QMap<QString, QJsonValue> values;
        QStringList captions;
        for (const QJsonValue &value : flight[QStringLiteral("rows")].toArray()) {
            values.insert(value[0][QStringLiteral("v")].toString(), value[1]);
            captions.append(value[0][QStringLiteral("v")].toString());
        }
        QCOMPARE(captions.count(QStringLiteral("Örnekleme hızı")), 1);
        QCOMPARE(values.value(QStringLiteral("Roket"))[QStringLiteral("v")].toString(),
                 QStringLiteral("Şimşek-2 ĞÜŞİÖÇ"));
        QCOMPARE(values.value(QStringLiteral("Yer"))[QStringLiteral("v")].toString(),
                 QStringLiteral("Tuz Gölü, Aksaray"));
        // The fixture's baseline_x10 is 10132, a tenth of which is expected here.
        QCOMPARE(values.value(QStringLiteral("Taban Basınç"))[QStringLiteral("v")].toDouble(),
                 1013.2);
        QCOMPARE(values.value(QStringLiteral("Kayıt sayısı"))[QStringLiteral("v")].toDouble(),
                 double(input.flight.records.size()));
        QCOMPARE(values.value(QStringLiteral("Apogee durumu"))[QStringLiteral("v")].toString(),
                 QStringLiteral("Apogee Onaylandı"));
        QCOMPARE(values.value(QStringLiteral("Örnekleme hızı"))[QStringLiteral("t")].toString(),
                 QStringLiteral("n"));
        QCOMPARE(values.value(QStringLiteral("Örnekleme hızı"))[QStringLiteral("v")].toDouble(),
                 10.0);
    }

    void logbook_list_as_numbers()
    {
        // One entry filled in and one that has little more than an altitude, so gaps are written
        // as well.
        QList<FlightEntry> entries(2);
        entries[0].own = {QStringLiteral("Kartal"), QStringLiteral("H128"), QStringLiteral("Çorum"),
                          QStringLiteral("İlk uçuş")};
        entries[0].max_altitude_m = 412.37;
        entries[0].max_velocity_ms = 88.5;
        entries[0].flight_time_s = 61.25;
        entries[0].sample_count = 12250;
        entries[0].dump_path = QStringLiteral("/veri/uçuş.bin");
        entries[1].max_altitude_m = 0.5;
        const QString path =
            saved(scratch_, QStringLiteral("defter.xlsx"), report::logbook_workbook(entries));
        QVERIFY(!path.isEmpty());
        const std::optional<QJsonArray> sheets = read_back(path);
        QVERIFY(sheets);
        const QJsonObject sheet = sheet_named(*sheets, QStringLiteral("Uçuş Defteri"));
        QCOMPARE(sheet[QStringLiteral("frozen")].toString(), QStringLiteral("A2"));
        const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
        // The heading and one row per entry; the nearly empty entry is not dropped.
        QCOMPARE(rows.size(), 3);
        const QJsonArray first = rows[1].toArray();
        QCOMPARE(first[1][QStringLiteral("v")].toString(), QStringLiteral("Kartal"));
        QCOMPARE(first[3][QStringLiteral("v")].toString(), QStringLiteral("Çorum"));
        // Altitude, velocity, flight time and sample count, in the order of columns 4 to 7.
        const double numbers[] = {412.37, 88.5, 61.25, 12250};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(first[4 + i][QStringLiteral("t")].toString(), QStringLiteral("n"));
            QCOMPARE(first[4 + i][QStringLiteral("v")].toDouble(), numbers[i]);
        }
        QCOMPARE(first[9][QStringLiteral("v")].toString(), QStringLiteral("İlk uçuş"));
        QCOMPARE(first[10][QStringLiteral("v")].toString(), QStringLiteral("/veri/uçuş.bin"));
        // The second entry stays second, and its altitude stands in the same column although the
        // cells before it were never given a value.
        QCOMPARE(rows[2][4][QStringLiteral("v")].toDouble(), 0.5);
    }

    // Notes longer than a cell may hold (32,767 characters in Excel) are cut to its limit,
    // ending in "…", so that Excel opens the workbook without calling it damaged.
    void notes_longer_than_a_cell_are_cut_to_its_limit()
    {
        QList<FlightEntry> entries(1);
        // This letter is one UTF-16 unit but two bytes in UTF-8, so a limit counted in bytes would
        // cut at another place and fail.
        entries[0].own.notes = QString(40000, QChar(u'ğ'));
        const QString path =
            saved(scratch_, QStringLiteral("uzun.xlsx"), report::logbook_workbook(entries));
        QVERIFY(!path.isEmpty());
        const std::optional<QJsonArray> sheets = read_back(path);
        QVERIFY(sheets);
        const QJsonArray rows =
            sheet_named(*sheets, QStringLiteral("Uçuş Defteri"))[QStringLiteral("rows")].toArray();
        const QString notes = rows[1].toArray()[9][QStringLiteral("v")].toString();
        // The "…" counts towards the limit: 32,766 letters of the notes and the mark make 32,767.
        QCOMPARE(notes.size(), qsizetype(32767));
        QVERIFY(notes.endsWith(QChar(0x2026)));
        QCOMPARE(notes.left(32766), QString(32766, QChar(u'ğ')));
    }

    // A failed write leaves the file that was there whole.
    void failed_save_keeps_the_old_file()
    {
        const QString path = scratch_.filePath(QStringLiteral("eski.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("önceki");
        old.close();
        // The text makes a DocumentBytes that holds an error instead of a document; saving it must
        // report failure and leave the path alone.
        QVERIFY(report::save_document(path, QStringLiteral("olmadı")).has_value());
        // The folder "yok" does not exist, so here the document is good and the writing itself
        // fails.
        QVERIFY(report::save_document(scratch_.filePath(QStringLiteral("yok/x.xlsx")),
                                      report::flight_workbook(test::report_fixture()))
                    .has_value());
        // Reads the first path again through the same QFile, which was closed above and can be
        // opened in another mode.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("önceki"));
    }

    // A pipe the user chose gets the workbook and stays a pipe.
    void save_writes_into_a_fifo()
    {
#ifdef Q_OS_UNIX
        const QString path = scratch_.filePath(QStringLiteral("boru.xlsx"));
        FifoReader fifo(path);
        QVERIFY(fifo.ok());
        const report::DocumentBytes book = report::flight_workbook(test::report_fixture(false));
        QVERIFY(std::holds_alternative<QByteArray>(book));
        // The bytes are taken out only after the save has returned, so they have to wait in the
        // pipe; a larger workbook could block the writer.
        QVERIFY(std::get<QByteArray>(book).size() < 60000); // the pipe's buffer holds it whole
        QCOMPARE(report::save_document(path, book), std::nullopt);
        // A save that wrote a temporary file and renamed it over the path would leave a regular
        // file here.
        QVERIFY(fifo.still_fifo());
        QCOMPARE(fifo.take(), std::get<QByteArray>(book));
#else
        QSKIP("FIFOs are POSIX only");
#endif
    }

    // On a full disk the save fails with a reason and the earlier workbook is still whole.
    void full_disk_keeps_the_old_file()
    {
#ifdef Q_OS_UNIX
        if (geteuid() != 0)
            QSKIP("mounting a small tmpfs needs root");
#else
        QSKIP("a small tmpfs is mounted on Linux only");
#endif
        // Declared before the unmount guard and so destroyed after it: the file system is gone
        // from the directory before the directory is removed.
        QTemporaryDir mount_point;
        QVERIFY(mount_point.isValid());
        const std::optional<test::ToolRun> mounted = test::run_tool(
            QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
             QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mount_point.path()});
        if (!mounted || mounted->exit_code != 0)
            QSKIP("cannot mount a tmpfs here (no mount permission in this container)");
        // The guard runs on every way out, including a failed check, which returns early. It is
        // made only after the mount succeeded, so nothing is unmounted that was not mounted.
        const auto unmount =
            qScopeGuard([&] { test::run_tool(QStringLiteral("umount"), {mount_point.path()}); });

        const QString path = QDir(mount_point.path()).filePath(QStringLiteral("ucus.xlsx"));
        const report::FlightReportInput small = test::report_fixture(false);
        // This workbook must fit the 64 KiB disk, because it is the earlier file that the failed
        // save has to leave alone.
        const report::DocumentBytes first = report::flight_workbook(small);
        QCOMPARE(report::save_document(path, first), std::nullopt);

        QList<test::Stretch> stretches = test::whole_flight_stretches();
        for (test::Stretch &stretch : stretches)
            stretch.samples *= 200;
        // The analysis is still the small flight's; that does not matter, as this workbook only
        // has to be too big for the disk.
        report::FlightReportInput large = small;
        large.flight = test::stretched_flight(stretches, 10.0, 50);
        const std::optional<QString> error =
            report::save_document(path, report::flight_workbook(large));
        QVERIFY(error.has_value());
        // Declared after the guard, so the file is closed before umount runs; an open file would
        // keep the mount busy.
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Byte for byte the first workbook, so the failed save neither emptied nor partly
        // overwrote it.
        QCOMPARE(kept.readAll(), std::get<QByteArray>(first));
        // The only file listed is the workbook: no partly written one under another name remains
        // next to it.
        QCOMPARE(QDir(mount_point.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("ucus.xlsx")});
    }

private:
    QTemporaryDir scratch_;
};

// Creates a QCoreApplication only, so these tests need no display, and the workbook code must work
// without GUI classes that depend on one.
QTEST_GUILESS_MAIN(TestReportXlsx)
#include "test_report_xlsx.moc"
