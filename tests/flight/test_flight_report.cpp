/*
 * Checks the text report that the parser exports, from its exact bytes to what is left on disk
 * when writing fails. The tests put a header and records straight into a parser, export to a
 * temporary path and read the file back. One test compares a whole report with a stored reference,
 * while a table compares short runs of lines picked by line number. The rest cover refused
 * exports, which stay silent without a flight but print one console line on a write error, and
 * what happens to a file or device already at the path.
 */
#include "flight/eeprom_parser.h"
#include "support/console_capture.h"
#ifdef Q_OS_LINUX
#include "support/fault_folder.h"
#include <sys/sysmacros.h>
#endif
#include "support/sample_flight.h"

#include <QtTest>
#include <limits>

using tavorin::EEPROMParser;
using tavorin::FlightHeader;
using tavorin::FlightRecord;
using tavorin::test::ConsoleCapture;
using tavorin::test::HeaderBuilder;

// These declarations let the types be stored in a QVariant, which is how table columns reach
// QFETCH. They have to stand outside any namespace.
Q_DECLARE_METATYPE(FlightHeader)
Q_DECLARE_METATYPE(QList<FlightRecord>)
Q_DECLARE_METATYPE(std::optional<FlightHeader>)

namespace {

#ifdef Q_OS_WIN
// The report uses the platform's own line end, so the byte comparisons below have to expect a
// different one on Windows.
const QByteArray LINE_END = "\r\n";
#else
const QByteArray LINE_END = "\n";
#endif

// Line numbers of the report, counted from 1.
constexpr int APOGEE_PRESSURE_LINE = 14;
// The 25 lines above this one do not depend on the flight. From here on, positions shift with the
// number of distinct phases, so later lines are computed from this constant.
constexpr int FIRST_DISTRIBUTION_LINE = 26;

// The file is opened without the Text flag, so carriage returns reach the comparisons unchanged. A
// file that cannot be opened reads as empty.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The report's lines; the last line end gives no extra line.
QStringList report_lines(const QByteArray &bytes)
{
    // Text that ends in a line end splits into one empty string too many. Only that one is
    // removed, so a real blank line at the end of the report would still be counted.
    QStringList lines = QString::fromUtf8(bytes).split(QString::fromLatin1(LINE_END));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Sets the parser's fields directly, without decoding any bytes, so a test can also create states
// such as records without a header. An empty optional stands for no header.
EEPROMParser parser_with(const std::optional<FlightHeader> &header,
                         const QList<FlightRecord> &records)
{
    EEPROMParser parser(1);
    parser.header = header;
    parser.records = records;
    return parser;
}

// The small flight of the reference report: every phase name, a fallback name, climb and
// descent.
QList<FlightRecord> small_flight_records()
{
    // The highest sample, 10012 cm, differs from the 10000 cm that the reference test puts in the
    // header, so the report's two maximum heights can be told apart. Phase 5 returns after phase
    // 9, so its records have to be counted together although they are not adjacent.
    return {{0.0, 0, 0, 1},      {0.5, 1234, 35, 2}, {1.0, 5678, 20, 3}, {1.5, 10012, 0, 4},
            {2.0, 9000, -23, 5}, {2.5, 4000, -7, 9}, {3.0, 1500, -6, 5}, {3.5, 0, 0, 7}};
}

} // namespace

class TestFlightReport : public QObject {
    Q_OBJECT

private slots:
    void whole_report_matches_reference()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        const FlightHeader header = HeaderBuilder()
                                        .max_alt_cm(10000)
                                        .record_count(8)
                                        .velocity_apogee_cm(-250)
                                        .altitude_apogee_cm(9950);
        ConsoleCapture console;

        QVERIFY(parser_with(header, small_flight_records()).export_to_text(path));

        QByteArray reference = read_file(QFINDTESTDATA("data/small_flight_report.txt"));
        QVERIFY(!reference.isEmpty());
        // Line ends are first reduced to a bare newline and then turned into the platform's.
        // Replacing newlines directly would double the carriage return if the reference already
        // had Windows line ends.
        reference.replace("\r\n", "\n").replace("\n", LINE_END);
        const QByteArray written = read_file(path);
        QCOMPARE(written, reference);
        // The report is UTF-8 without a byte order mark, and it ends right after the last record's
        // line end. On Windows there must be one carriage return per newline, elsewhere none.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        QVERIFY(written.endsWith("Tamamlandı" + LINE_END));
        QCOMPARE(written.count('\r'), LINE_END == "\n" ? 0 : written.count('\n'));
        QVERIFY(console.lines().isEmpty());
    }

    void rules_lines_have_their_lengths()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        QVERIFY(
            parser_with(HeaderBuilder(), tavorin::test::example_records()).export_to_text(path));
        const QStringList lines = report_lines(read_file(path));
        const int distribution_entries = 6; // phases 2 to 7 in the example flight
        QCOMPARE(lines.at(1), QString(50, '='));
        QCOMPARE(lines.at(FIRST_DISTRIBUTION_LINE - 1 + distribution_entries + 3),
                 QString(60, '-'));
        QCOMPARE(lines.size(), FIRST_DISTRIBUTION_LINE - 1 + distribution_entries + 4 + 58);
    }

    // A row gives a header, records, the line where the check starts and the lines expected from
    // there on, so it fails only for the part of the report it is about.
    void trap_lines_data()
    {
        QTest::addColumn<FlightHeader>("header");
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<int>("line_number");
        QTest::addColumn<QStringList>("expected");

        using tavorin::test::records_with_phases;
        const FlightHeader plain = HeaderBuilder();
        const QList<FlightRecord> climb = records_with_phases({2, 3, 4});
        // The record lines follow the distribution, an empty line and three heading lines.
        const auto first_record_line = [](int distribution_entries) {
            return FIRST_DISTRIBUTION_LINE + distribution_entries + 4;
        };

        QTest::newRow("format magic")
            << plain << climb << 5 << QStringList{"Magic Number: 0xB3901616"};
        QTest::newRow("small magic zero-filled") << HeaderBuilder().magic(0x1616).build() << climb
                                                 << 5 << QStringList{"Magic Number: 0x00001616"};
        QTest::newRow("zero magic") << HeaderBuilder().magic(0).build() << climb << 5
                                    << QStringList{"Magic Number: 0x00000000"};
        // The header claims 999 records while only three exist. These lines have to repeat what
        // the header says, not what the samples would give.
        QTest::newRow("header's own values")
            << HeaderBuilder().phases(5).duration_s(34).record_count(999).build() << climb << 6
            << QStringList{"Taban Basınç: 1013.2 hPa",
                           "Toplam Faz Sayısı: 5",
                           "Maksimum Yükseklik: 152.31 m",
                           "Uçuş Süresi: 34 saniye",
                           "Kayıt Sayısı: 999",
                           "Apogee Hızı: -2.50 m/s",
                           "Apogee Yüksekliği: 152.31 m"};
        // The expected pressures fit a drop of 0.12 hPa per metre from the baseline: 10000 cm is
        // 100 m, so 1013.2 - 12.0 = 1001.2.
        QTest::newRow("apogee pressure from header maximum")
            << HeaderBuilder().max_alt_cm(10000).build() << climb << APOGEE_PRESSURE_LINE
            << QStringList{"Apogee Basınç: 1001.2 hPa"};
        // 6.25 m lowers 1000.0 by 0.75 to 999.25, a tie that goes to the even digit and prints
        // 999.2. The next row gives 997.75, where the even digit lies above, so it prints 997.8.
        QTest::newRow("apogee pressure tie to even down")
            << HeaderBuilder().baseline_x10(10000).max_alt_cm(625).build() << climb
            << APOGEE_PRESSURE_LINE << QStringList{"Apogee Basınç: 999.2 hPa"};
        QTest::newRow("apogee pressure tie to even up")
            << HeaderBuilder().baseline_x10(10000).max_alt_cm(1875).build() << climb
            << APOGEE_PRESSURE_LINE << QStringList{"Apogee Basınç: 997.8 hPa"};
        // 10000 m takes off 1200 hPa, and the negative result is printed as it is. Clamping it at
        // zero would change the report.
        QTest::newRow("apogee pressure without lower limit")
            << HeaderBuilder().max_alt_cm(1000000).build() << climb << APOGEE_PRESSURE_LINE
            << QStringList{"Apogee Basınç: -186.8 hPa"};
        // Apogee is confirmed only by a sample in phase 4, even when the header carries apogee
        // values. Landing is confirmed by a sample in phase 5, 6 or 7, so a descent under the
        // drogue already counts.
        QTest::newRow("no apogee sample despite header apogee")
            << plain << records_with_phases({2, 3, 5}) << 17
            << QStringList{"❌ Apogee Tespit Edilemedi", "✅ İniş Onaylandı"};
        QTest::newRow("landing by drogue descent")
            << plain << records_with_phases({4, 5}) << 17
            << QStringList{"✅ Apogee Onaylandı", "✅ İniş Onaylandı"};
        QTest::newRow("landing by main descent")
            << plain << records_with_phases({6}) << 18 << QStringList{"✅ İniş Onaylandı"};
        QTest::newRow("landing by landed phase")
            << plain << records_with_phases({7}) << 18 << QStringList{"✅ İniş Onaylandı"};
        QTest::newRow("no landing phase") << plain << records_with_phases({1, 2, 3, 4, 8, 0}) << 18
                                          << QStringList{"❌ İniş Tespit Edilemedi"};
        // The statistics take their maximum from the samples, 151.87 m here, while the header of
        // the same flight says 152.31 m.
        QTest::newRow("sample maximum differs from header")
            << plain << tavorin::test::example_records() << 21
            << QStringList{"Max Yükseklik: 151.87 m"};
        // The fastest descent is the most negative velocity, printed without its sign: -23 beats
        // -4 and gives 23.00. The next two rows show that a direction that never occurs gives
        // 0.00, not the slowest speed of the other direction.
        QTest::newRow("descent without sign")
            << plain << QList<FlightRecord>{{0, 100, 12, 2}, {1, 90, -23, 5}, {2, 80, -4, 6}} << 22
            << QStringList{"Max Yükseliş Hızı: 12.00 m/s", "Max İniş Hızı: 23.00 m/s"};
        QTest::newRow("no descent gives zero")
            << plain << QList<FlightRecord>{{0, 100, 0, 2}, {1, 90, 7, 3}} << 22
            << QStringList{"Max Yükseliş Hızı: 7.00 m/s", "Max İniş Hızı: 0.00 m/s"};
        QTest::newRow("no climb gives zero")
            << plain << QList<FlightRecord>{{0, 100, -1, 5}, {1, 90, 0, 6}} << 22
            << QStringList{"Max Yükseliş Hızı: 0.00 m/s", "Max İniş Hızı: 1.00 m/s"};
        // Phases are listed in the order they first appear, not by code or by count. Three of five
        // records make 60.0 percent although they are not adjacent, and the empty string checks
        // the blank line that closes the section.
        QTest::newRow("distribution by first appearance")
            << plain << records_with_phases({2, 2, 3, 2, 9}) << FIRST_DISTRIBUTION_LINE
            << QStringList{"Motorlu Uçuş: 3 kayıt (%60.0)", "Serbest Yükseliş: 1 kayıt (%20.0)",
                           "Bilinmeyen Faz (9): 1 kayıt (%20.0)", ""};
        // One of 16 records is exactly 6.25 percent and 15 are 93.75. Ties go to the even digit,
        // giving 6.2 and 93.8; rounding halves up would print 6.3.
        QTest::newRow("percent ties to even")
            << plain << records_with_phases({3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2})
            << FIRST_DISTRIBUTION_LINE
            << QStringList{"Serbest Yükseliş: 1 kayıt (%6.2)", "Motorlu Uçuş: 15 kayıt (%93.8)"};
        QTest::newRow("percent thirds")
            << plain << records_with_phases({0, 1, 1}) << FIRST_DISTRIBUTION_LINE
            << QStringList{"Bilinmeyen: 1 kayıt (%33.3)", "Yerde: 2 kayıt (%66.7)"};
        // Starts two lines before the first record to include the column titles and the rule.
        // Titles are separated by one tab but values by two, and whole-number velocities still get
        // two decimals.
        QTest::newRow("record line")
            << plain << QList<FlightRecord>{{0.5, 1234, -3, 5}} << first_record_line(1) - 2
            << QStringList{"Zaman(s)\tYükseklik(m)\tHız(m/s)\tFaz", QString(60, '-'),
                           "0.50\t\t12.34\t\t-3.00\t\tDrogue İniş"};
        // 0.125 and 0.375 are exact in binary, so both are true ties at two decimals: one goes
        // down to 0.12, the other up to 0.38.
        QTest::newRow("record time ties to even")
            << plain << QList<FlightRecord>{{0.125, 1, 0, 2}, {0.375, 2, 0, 2}}
            << first_record_line(1)
            << QStringList{"0.12\t\t0.01\t\t0.00\t\tMotorlu Uçuş",
                           "0.38\t\t0.02\t\t0.00\t\tMotorlu Uçuş"};
        constexpr auto int_max = std::numeric_limits<std::int32_t>::max();
        constexpr auto int_min = std::numeric_limits<std::int32_t>::min();
        // The lowest velocity has a magnitude of 2147483648, one more than an int32 can hold, so
        // it must be widened before its sign is dropped. A float would not do either, as it cannot
        // hold 2147483647 exactly.
        QTest::newRow("extreme values and codes")
            << HeaderBuilder()
                   .baseline_x10(int_min)
                   .max_alt_cm(int_max)
                   .duration_s(-1)
                   .velocity_apogee_cm(int_min)
                   .build()
            << QList<FlightRecord>{{0, int_max, int_min, -1}, {1e6, -5, int_max, 1000}}
            << APOGEE_PRESSURE_LINE
            << QStringList{"Apogee Basınç: -217325345.2 hPa",
                           "",
                           "UÇUŞ DURUMU:",
                           "❌ Apogee Tespit Edilemedi",
                           "❌ İniş Tespit Edilemedi",
                           "",
                           "İSTATİSTİKLER:",
                           "Max Yükseklik: 21474836.47 m",
                           "Max Yükseliş Hızı: 2147483647.00 m/s",
                           "Max İniş Hızı: 2147483648.00 m/s",
                           "",
                           "FAZ DAĞILIMI:",
                           "Bilinmeyen Faz (-1): 1 kayıt (%50.0)",
                           "Bilinmeyen Faz (1000): 1 kayıt (%50.0)",
                           "",
                           "DETAYLI KAYITLAR:",
                           "Zaman(s)\tYükseklik(m)\tHız(m/s)\tFaz",
                           QString(60, '-'),
                           "0.00\t\t21474836.47\t\t-2147483648.00\t\tBilinmeyen Faz (-1)",
                           "1000000.00\t\t-0.05\t\t2147483647.00\t\tBilinmeyen Faz (1000)"};
    }
    void trap_lines()
    {
        QFETCH(FlightHeader, header);
        QFETCH(QList<FlightRecord>, records);
        QFETCH(int, line_number);
        QFETCH(QStringList, expected);

        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        QVERIFY(parser_with(header, records).export_to_text(path));
        const QStringList lines = report_lines(read_file(path));
        // The report counts lines from 1 and the list from 0. If the report is too short, mid()
        // returns fewer lines and the comparison fails instead of reading past the end.
        QCOMPARE(lines.mid(line_number - 1, expected.size()), expected);
    }

    void no_flight_writes_nothing_data()
    {
        QTest::addColumn<std::optional<FlightHeader>>("header");
        QTest::addColumn<QList<FlightRecord>>("records");
        // An export needs both a header and at least one record. The rows leave out both, then the
        // header, then the records.
        QTest::newRow("new decoder") << std::optional<FlightHeader>() << QList<FlightRecord>();
        QTest::newRow("records without header")
            << std::optional<FlightHeader>() << tavorin::test::records_with_phases({2, 3});
        QTest::newRow("header without records")
            << std::optional<FlightHeader>(HeaderBuilder().build()) << QList<FlightRecord>();
    }
    void no_flight_writes_nothing()
    {
        QFETCH(std::optional<FlightHeader>, header);
        QFETCH(QList<FlightRecord>, records);
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        ConsoleCapture console;

        // Having no flight is not a write error: the export returns false without creating a file
        // and without a console message.
        QVERIFY(!parser_with(header, records).export_to_text(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(console.lines().isEmpty());
    }

    void unwritable_targets_fail_data()
    {
        QTest::addColumn<QString>("relative_path");
        QTest::newRow("missing folder") << "missing/report.txt";
        QTest::newRow("path is a folder") << "folder";
    }
    void unwritable_targets_fail()
    {
        QFETCH(QString, relative_path);
        QTemporaryDir dir;
        // Gives the second row a folder where the report should go. The first row's parent folder
        // is left out on purpose, and the last check makes sure the export did not create it.
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        const QString path = dir.filePath(relative_path);
        ConsoleCapture console;

        QVERIFY(
            !parser_with(HeaderBuilder(), tavorin::test::example_records()).export_to_text(path));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith("Export hatası: "),
                 qPrintable(console.lines().first()));
        // The message has to carry a cause after its fixed prefix, so a bare prefix fails.
        QVERIFY(console.lines().first().size() > QString("Export hatası: ").size());
        QVERIFY(!QFileInfo(path).isFile());
        QVERIFY(!QFile::exists(dir.filePath("missing")));
    }

    void full_device_fails()
    {
        const QString full_device = "/dev/full";
        if (!QFileInfo::exists(full_device))
            QSKIP("this system has no device that is always full");
        ConsoleCapture console;

        // This device can be opened, but writes to it fail for lack of space. The export therefore
        // has to notice errors while writing or flushing, not only when opening.
        QVERIFY(!parser_with(HeaderBuilder(), tavorin::test::profile_flight(5000, 30000))
                     .export_to_text(full_device));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Export hatası: "));
    }

#ifdef Q_OS_LINUX
    // A failed export never costs the user the report already there: a full disk and a folder
    // made read-only, both for real.
    void a_failed_export_keeps_the_earlier_report_data()
    {
        QTest::addColumn<bool>("fill_disk");
        QTest::newRow("disk full") << true;
        QTest::newRow("folder read-only") << false;
    }
    void a_failed_export_keeps_the_earlier_report()
    {
        QFETCH(bool, fill_disk);
        tavorin::test::FaultFolder folder(256 * 1024);
        if (fill_disk && !folder.mounted())
            QSKIP(qPrintable(folder.mount_failure()));
        const QString path = folder.file_path("rapor.txt");
        // The first export has to come before the fault is set up, while the folder still accepts
        // files. Its bytes are what the failed export must leave untouched.
        QVERIFY(parser_with(HeaderBuilder(), small_flight_records()).export_to_text(path));
        const QByteArray earlier = read_file(path);
        QVERIFY(!earlier.isEmpty());

        const std::optional<QString> fault =
            fill_disk ? folder.fill_to_enospc() : folder.make_read_only();
        // A value here is the reason the fault could not be set up. Without the fault the second
        // export could succeed, so the test is skipped rather than failed.
        if (fault)
            QSKIP(qPrintable(*fault));
        // Created after the first export, so the single line counted below can only come from the
        // failing one.
        ConsoleCapture console;
        // Far larger than the disk: 20000 record lines.
        QVERIFY(!parser_with(HeaderBuilder(), tavorin::test::profile_flight(20000, 30000))
                     .export_to_text(path));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Export hatası: "));
        QCOMPARE(read_file(path), earlier);
        // No temporary is left beside it.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too, so a leftover temporary with a leading dot would be found.
        // The filler is taken out because it is not the export's; if it is absent, this does
        // nothing.
        names.removeAll(".filler");
        QCOMPARE(names, QStringList{"rapor.txt"});
    }

    // A device at the path is written to, never replaced by a regular file.
    void a_device_at_the_path_stays_a_device()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("null");
        // Creates a character device with major 1 and minor 3, which is the null device on Linux.
        // Where this is not permitted, the test is skipped.
        if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        QVERIFY(parser_with(HeaderBuilder(), small_flight_records()).export_to_text(path));
        struct stat info {};
        // lstat looks at the entry itself and follows no link. An export that renamed a finished
        // temporary over the path would leave a regular file here and fail the check below.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));
    }
#endif

    void existing_file_is_replaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        // The longer report is written first, so any of its 500 records left behind by the second
        // export would show up in the line count.
        QVERIFY(parser_with(HeaderBuilder(), tavorin::test::profile_flight(500, 30000))
                    .export_to_text(path));
        const QList<FlightRecord> short_flight = tavorin::test::records_with_phases({2, 4});
        QVERIFY(parser_with(HeaderBuilder(), short_flight).export_to_text(path));

        const QStringList lines = report_lines(read_file(path));
        // 25 fixed lines, two phases, four lines up to the rule and two records make 33.
        QCOMPARE(lines.size(), FIRST_DISTRIBUTION_LINE - 1 + 2 + 4 + 2);
        QCOMPARE(lines.last(), "0.01\t\t1.00\t\t2.00\t\tApogee");
    }
};

// The guiless main creates a QCoreApplication but needs no display, so these tests can run on a
// machine without a desktop.
QTEST_GUILESS_MAIN(TestFlightReport)
#include "test_flight_report.moc"
