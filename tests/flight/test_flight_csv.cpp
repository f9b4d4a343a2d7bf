// The flight CSV: what it writes, and that it reads back what it writes.

#include "flight/flight_csv.h"
#include "support/fifo_reader.h"
#include "synthetic_flight.h"

#include <QtTest>
#include <cstring>

using namespace tavorin;
using namespace tavorin::test;

// Needed for the Flight column of reads_back_what_it_writes_data(), and has to come before its
// first use.
Q_DECLARE_METATYPE(tavorin::Flight)

namespace {

Flight small_flight()
{
    Flight flight;
    // The values follow the order of the header comments in the CSV, from magic to
    // altitude_apogee_cm. The records hold time, altitude in cm, velocity and phase, chosen for
    // their edges: -7 cm has to keep its sign in front of a zero whole part, and phase 9 has no
    // name.
    flight.header = {0xB3901616u, 10132, 7, 60400, 29, 3, -50, 60400};
    flight.records = {{0.0, 0, 0, 1}, {0.005, 123456, 120, 2}, {0.01, -7, -3, 9}};
    return flight;
}

QStringList lines_of(const QByteArray &bytes)
{
    // Text that ends in a newline splits into one empty piece too many. Only that one is dropped,
    // so a stray blank line at the end would still show up in a comparison.
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool same_flight(const Flight &a, const Flight &b)
{
    // The header is compared as raw bytes, which covers its fields without naming them. The record
    // counts are compared before the loop, which indexes both lists with one counter.
    if (a.records_synthesized != b.records_synthesized ||
        std::memcmp(&a.header, &b.header, sizeof(FlightHeader)) != 0 ||
        a.records.size() != b.records.size())
        return false;
    for (qsizetype i = 0; i < a.records.size(); ++i) {
        const FlightRecord &x = a.records[i];
        const FlightRecord &y = b.records[i];
        // Times must be equal, not just near, so this suits flights whose written decimals give
        // back the same double. Times that lose digits are tested against a tolerance instead.
        if (x.time_s != y.time_s || x.alt_cm != y.alt_cm || x.velocity_ms != y.velocity_ms ||
            x.phase != y.phase)
            return false;
    }
    return true;
}

} // namespace

// The writer is first held to literal text, then writer and reader are run against each other, and
// the reader alone gets foreign and broken input. The export tests come last and take
// flight_csv_bytes() as the truth for what must arrive at the target.
class TestFlightCsv : public QObject {
    Q_OBJECT

private slots:
    void writes_comments_header_row_and_rows()
    {
        const QStringList lines = lines_of(flight_csv_bytes(small_flight(), "uçuş.bin", 200));
        // All rows share one number of decimals, so 0 and 0.01 are padded to the three that 0.005
        // needs. Altitude is written in metres with two decimals, which keeps whole centimetres:
        // 123456 cm becomes 1234.56.
        const QStringList expected = {
            "# Tavorin Flight Console uçuş verisi",
            "# source_file: uçuş.bin",
            "# sample_rate_hz: 200",
            "# records: measured",
            "# magic: 0xB3901616",
            "# baseline_x10: 10132",
            "# phases: 7",
            "# max_alt_cm: 60400",
            "# duration_s: 29",
            "# record_count: 3",
            "# velocity_apogee_cm: -50",
            "# altitude_apogee_cm: 60400",
            "time_s,altitude_m,velocity_ms,phase,phase_name",
            "0.000,0.00,0,1,Yerde",
            "0.005,1234.56,120,2,Motorlu Uçuş",
            "0.010,-0.07,-3,9,Bilinmeyen Faz (9)",
        };
        QCOMPARE(lines, expected);
    }

    void synthesized_flights_say_so()
    {
        Flight flight = small_flight();
        flight.records_synthesized = true;
        QVERIFY(
            lines_of(flight_csv_bytes(flight, "a.bin", 200)).contains("# records: synthesized"));
    }

    void time_has_the_decimals_the_rate_needs_data()
    {
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<QString>("second_time");
        QTest::newRow("2 Hz") << 2.0 << "0.5";
        QTest::newRow("10 Hz") << 10.0 << "0.1";
        QTest::newRow("100 Hz") << 100.0 << "0.01";
        QTest::newRow("200 Hz") << 200.0 << "0.005";
        QTest::newRow("1 kHz") << 1000.0 << "0.001";
        // 1/64 s needs six decimals to be exact. 1/3 s has no exact decimal form, so the next row
        // shows where the writer stops, at nine.
        QTest::newRow("64 Hz") << 64.0 << "0.015625";
        QTest::newRow("3 Hz, never exact") << 3.0 << "0.333333333";
    }
    void time_has_the_decimals_the_rate_needs()
    {
        QFETCH(double, rate_hz);
        QFETCH(QString, second_time);
        const Flight flight = stretched_flight({{2, 5, 100, 1}}, rate_hz);
        const QStringList lines = lines_of(flight_csv_bytes(flight, "x.bin", rate_hz));
        const qsizetype first_row =
            lines.indexOf("time_s,altitude_m,velocity_ms,phase,phase_name") + 1;
        // The first sample is at time 0 and says nothing about decimals. The second is at 1 /
        // rate_hz, the smallest step the column has to show.
        QCOMPARE(lines.at(first_row + 1).section(QLatin1Char(','), 0, 0), second_time);
    }

    void reads_back_what_it_writes_data()
    {
        QTest::addColumn<Flight>("flight");
        QTest::addColumn<double>("rate_hz");
        Flight synthesized = small_flight();
        synthesized.records_synthesized = true;
        QTest::newRow("small") << small_flight() << 200.0;
        QTest::newRow("synthesized") << synthesized << 2.0;
        QTest::newRow("whole flight at 10 Hz")
            << stretched_flight(whole_flight_stretches(), 10) << 10.0;
        QTest::newRow("noisy at 200 Hz")
            << stretched_flight(whole_flight_stretches(), 200, 37) << 200.0;
        QTest::newRow("extreme values")
            << Flight{{0xFFFFFFFFu, -2147483647 - 1, 2147483647, 0, 0, 0, 0, 0},
                      {{1e6, 2147483647, -2147483647 - 1, 0}},
                      false}
            << 1.0;
        // Found by fuzzing: a huge time is written in full (over 200 digits) and read back.
        QTest::newRow("huge time")
            << Flight{{}, {{0.005, 123455, 120, 2}, {5e215, 3550, 120, 2}}, false} << 200.0;
    }
    void reads_back_what_it_writes()
    {
        QFETCH(Flight, flight);
        QFETCH(double, rate_hz);
        // The space in the source name checks that the comment's value is read to the end of the
        // line and not just to the first blank.
        const FlightCsvReadResult read =
            read_flight_csv(flight_csv_bytes(flight, "kaynak dosya.bin", rate_hz));
        QVERIFY2(read.csv.has_value(), qPrintable(read.error));
        QVERIFY(same_flight(read.csv->flight, flight));
        QCOMPARE(read.csv->source_file, QStringLiteral("kaynak dosya.bin"));
        QCOMPARE(read.csv->sample_rate_hz, std::optional<double>(rate_hz));
    }

    // Found by fuzzing: a time far below the last decimal that looked exact was written as 0.
    void tiny_times_keep_their_decimals()
    {
        Flight flight = small_flight();
        flight.records = {{7.6402552e-10, 0, 1, 0}, {0.5, 100, 0, 1}};
        const QByteArray bytes = flight_csv_bytes(flight, "a.bin", 200);
        // 7.6402552e-10 rounds up to 1 in the ninth decimal. That digit is all that survives, so
        // the time reads back as 1e-9 and not as the original value.
        QVERIFY(lines_of(bytes).contains("0.000000001,0.00,1,0,Bilinmeyen"));
        const FlightCsvReadResult read = read_flight_csv(bytes);
        QVERIFY(read.csv.has_value());
        QCOMPARE(read.csv->flight.records[0].time_s, 1e-9);
    }

    // Times whose ninth decimal is below the double's resolution are written so that they
    // read back within the writer's tolerance; ordinary times keep their short text.
    void times_read_back_within_the_tolerance_data()
    {
        QTest::addColumn<QList<double>>("times_s");
        QTest::addColumn<QString>("first_text");
        QTest::newRow("ordinary") << QList<double>{0.005, 0.01} << "0.005";
        QTest::newRow("thirds") << QList<double>{1.0 / 3, 2.0 / 3} << "0.333333333";
        // Found by fuzzing: the text of five, four or three decimals missed by a little more
        // than the tolerance, so the shortest exact text is written instead.
        QTest::newRow("five decimals miss")
            << QList<double>{199342853.980178} << "199342853.980178";
        QTest::newRow("four decimals miss")
            << QList<double>{2813280888.291328} << "2813280888.291328";
        QTest::newRow("three decimals miss")
            << QList<double>{19538201366.496197} << "19538201366.496197";
    }
    void times_read_back_within_the_tolerance()
    {
        QFETCH(QList<double>, times_s);
        QFETCH(QString, first_text);
        Flight flight = small_flight();
        flight.records.clear();
        for (const double time_s : times_s)
            flight.records.append({time_s, 100, 1, 2});
        const QByteArray bytes = flight_csv_bytes(flight, "a.bin", 200);
        const QStringList lines = lines_of(bytes);
        const qsizetype first_row =
            lines.indexOf("time_s,altitude_m,velocity_ms,phase,phase_name") + 1;
        QCOMPARE(lines.at(first_row).section(QLatin1Char(','), 0, 0), first_text);
        const FlightCsvReadResult read = read_flight_csv(bytes);
        QVERIFY(read.csv.has_value());
        QCOMPARE(read.csv->flight.records.size(), times_s.size());
        for (qsizetype i = 0; i < times_s.size(); ++i) {
            const double back = read.csv->flight.records[i].time_s;
            // The bound comes from flight_csv_time_tolerance_s() and depends on the time, so the
            // test follows the writer's own promise and not a second constant that could drift
            // from it.
            QVERIFY2(std::fabs(back - times_s[i]) <= flight_csv_time_tolerance_s(times_s[i]),
                     qPrintable(QString::number(back - times_s[i])));
        }
    }

    void reader_takes_quoted_cells_and_notes_backward_times()
    {
        const FlightCsvReadResult read = read_flight_csv(
            "time_s,\"altitude_m\",phase_name\n\"0.5\",\"1.25\",\"a,\"\"b\nc\"\n0.25,2,x\n1,3,y\n");
        QVERIFY2(read.csv.has_value(), qPrintable(read.error));
        QCOMPARE(read.csv->flight.records.size(), qsizetype(3));
        QCOMPARE(read.csv->flight.records[0].time_s, 0.5);
        QCOMPARE(read.csv->flight.records[0].alt_cm, 125);
        QCOMPARE(read.csv->flight.records[1].alt_cm, 200);
        QVERIFY(read.csv->backward_time.has_value());
        QCOMPARE(read.csv->backward_time->line, qsizetype(4));
        QCOMPARE(read.csv->backward_time->time_s, 0.25);
        QCOMPARE(read.csv->backward_time->previous_line, qsizetype(2));
        QCOMPARE(read.csv->backward_time->previous_time_s, 0.5);
        QVERIFY(!read_flight_csv(flight_csv_bytes(small_flight(), "a.bin", 200))
                     .csv->backward_time.has_value());
    }

    // In feet the header row names the unit; the flight reads back as it was.
    void feet_are_named_in_the_header_and_read_back()
    {
        const Flight flight = stretched_flight(whole_flight_stretches(), 200, 37);
        const QByteArray bytes = flight_csv_bytes(flight, "a.bin", 200, LengthUnit::Feet);
        const QStringList lines = lines_of(bytes);
        QVERIFY(lines.contains("time_s,altitude_ft,velocity_fts,phase,phase_name"));
        QVERIFY(!bytes.contains("altitude_m"));
        const QStringList small =
            lines_of(flight_csv_bytes(small_flight(), "a.bin", 200, LengthUnit::Feet));
        // 1234.56 / 0.3048 = 4050.39 and 120 / 0.3048 = 393.7. Rounding to 0.01 ft is off by at
        // most 0.15 cm and rounding to 0.1 ft/s by about 0.015 m/s, both under half a unit of the
        // stored integers, so the exact comparison below can hold.
        QVERIFY(small.contains("0.005,4050.39,393.7,2,Motorlu Uçuş"));
        const FlightCsvReadResult read = read_flight_csv(bytes);
        QVERIFY2(read.csv.has_value(), qPrintable(read.error));
        QVERIFY(same_flight(read.csv->flight, flight));
        // Pins metres as the unit used when the caller names none.
        QCOMPARE(flight_csv_bytes(flight, "a.bin", 200, LengthUnit::Metres),
                 flight_csv_bytes(flight, "a.bin", 200));
    }

    void reader_faults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("not UTF-8") << QByteArray("time_s,altitude_m\n0,\xFF\n")
                                   << "Dosya okunabilir bir metin değil (UTF-8 değil ya da ikili "
                                      "veri içeriyor).";
        // The explicit length keeps the two zero bytes at the end; built from the pointer alone,
        // the array would stop before them and be a valid file.
        QTest::newRow("binary") << QByteArray("time_s,altitude_m\n0,1\n\0\0", 24)
                                << "Dosya okunabilir bir metin değil (UTF-8 değil ya da ikili "
                                   "veri içeriyor).";
        QTest::newRow("no time column") << QByteArray("# a\naltitude_m,phase\n1,2\n")
                                        << "Dosyada zaman sütunu yok (örn. \"Time (s)\").";
        QTest::newRow("no altitude column")
            << QByteArray("time_s,phase\n1,2\n")
            << "Dosyada yükseklik sütunu yok (örn. \"Altitude (m)\").";
        // With no header row both columns are missing, and the time column is the one reported.
        QTest::newRow("only comments")
            << QByteArray("# x: 1\n") << "Dosyada zaman sütunu yok (örn. \"Time (s)\").";
        QTest::newRow("no data row")
            << QByteArray("time_s,altitude_m\n") << "Dosyada okunabilir veri satırı yok.";
        // Three ways for a row to be unusable: a time that is not finite, one that is not a
        // number, and a row with no altitude cell. When no row is left, the file fails as if it
        // had none.
        QTest::newRow("only unreadable rows") << QByteArray("time_s,altitude_m\nNaN,1\nabc,2\n1\n")
                                              << "Dosyada okunabilir veri satırı yok.";
    }
    void reader_faults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const FlightCsvReadResult read = read_flight_csv(bytes);
        QVERIFY(!read.csv);
        QCOMPARE(read.error, error);
    }

    void reader_skips_rows_without_finite_time()
    {
        const FlightCsvReadResult read =
            read_flight_csv("time_s,altitude_m\r\nnan,1\r\n1e999,2\r\n0.5,3.25\r\n");
        QVERIFY(read.csv.has_value());
        QCOMPARE(read.csv->flight.records.size(), qsizetype(1));
        QCOMPARE(read.csv->flight.records[0].time_s, 0.5);
        QCOMPARE(read.csv->flight.records[0].alt_cm, 325);
    }

    void export_writes_the_file_and_reports_failure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("flight.csv");
        // The return value is an optional error text, so an empty one means success.
        QVERIFY(!export_flight_csv(small_flight(), "a.bin", 200, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), flight_csv_bytes(small_flight(), "a.bin", 200));
        // The parent directory does not exist, so the file cannot be created there.
        const std::optional<QString> error =
            export_flight_csv(small_flight(), "a.bin", 200, dir.filePath("missing/flight.csv"));
        QVERIFY(error.has_value());
        QVERIFY(error->startsWith("Dosya"));
    }

    // A pipe or device the user chose is written into, never replaced by a regular file.
    void export_writes_into_a_fifo_or_device_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("character device") << "device";
    }
    void export_writes_into_a_fifo_or_device()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("flight.csv");
        if (kind == "device") {
            // A null device of its own, so that a fault replaces nothing the system uses.
            if (!make_null_device(path))
                QSKIP("making a device node needs root and CAP_MKNOD");
            QCOMPARE(export_flight_csv(small_flight(), "a.bin", 200, path), std::nullopt);
            QVERIFY(FifoReader::is_char_device(path));
            return;
        }
        // The reader has to be in place before the export, because opening a FIFO for writing
        // normally waits until someone has it open for reading.
        FifoReader fifo(path);
        QVERIFY(fifo.ok());
        QCOMPARE(export_flight_csv(small_flight(), "a.bin", 200, path), std::nullopt);
        QVERIFY(fifo.still_fifo());
        QCOMPARE(fifo.take(), flight_csv_bytes(small_flight(), "a.bin", 200));
        // QDir::System is needed for the FIFO to be listed at all. It must be the only entry,
        // which shows that no temporary file was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 QStringList{"flight.csv"});
#else
        QSKIP("FIFOs and /dev/null are POSIX only");
#endif
    }
};

// Defines main(), so this file becomes a test program of its own, without a GUI application. The
// .moc include after it is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestFlightCsv)
#include "test_flight_csv.moc"
