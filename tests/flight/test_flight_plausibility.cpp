// Which decoded flights look like an altimeter's: other files the decoder reads as flights (a
// text report, a CSV, zeros) are told apart from real and synthesised flights.
#include "flight/eeprom_parser.h"
#include "flight/flight_csv.h"
#include "flight/flight_plausibility.h"
#include "support/console_capture.h"
#include "support/dump_builder.h"
#include "support/sample_flight.h"

#include <QFile>
#include <QtTest>

using tavorin::Flight;
using tavorin::FlightPlausibility;
using tavorin::FlightRecord;
using tavorin::test::HeaderBuilder;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a wrong path shows
// up only in the caller's checks.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The flight the window would show for `bytes`, at 200 Hz.
std::optional<Flight> decoded(const QByteArray &bytes)
{
    // The capture is a named object so that it lives until the function returns and spans the
    // whole parse; an unnamed temporary would end on this line.
    const tavorin::test::ConsoleCapture quiet;
    tavorin::EEPROMParser parser;
    parser.parse_eeprom_data(bytes, 200);
    return parser.flight();
}

// Builds a flight without the decoder, so a test can set exact header values and sample times that
// would be awkward to encode as bytes.
Flight flight_with(const tavorin::FlightHeader &header, QList<FlightRecord> records)
{
    return {header, std::move(records), false};
}

} // namespace

// The first two slot pairs send bytes through the decoder and then judge the flight that comes
// out. The last two tests build the flight by hand, which lets them pin the limits and the exact
// list of reasons.
class TestFlightPlausibility : public QObject {
    Q_OBJECT

private slots:
    // Files that are no dump decode all the same; each is found out, with its reasons.
    void other_files_are_not_flights_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // one of the reasons begins so

        QTest::newRow("text report")
            << read_file(QStringLiteral(TAVORIN_FLIGHT_DATA_DIR "/small_flight_report.txt"))
            << "Taban basınç ";
        const Flight flight{HeaderBuilder(), tavorin::test::profile_flight(300, 60000), false};
        QTest::newRow("flight csv")
            << tavorin::flight_csv_bytes(flight, QStringLiteral("ucus.bin"), 200)
            << "Taban basınç ";
        // The bytes 0x20 and 0x28, read low byte first, make 0x2820 = 10272, or 1027.2 hPa. That
        // lies inside the pressure range, so this row has to be caught by the record count
        // instead.
        QTest::newRow("simulation csv")
            << QByteArray("Time (s),Altitude (m),Vertical velocity (m/s)\n0,0,0\n0.5,12.3,40.1\n"
                          "1,45.6,71.2\n1.5,98.2,80.4\n2,160.9,62.0\n")
            << "Kayıt sayısı uyumsuzluğu: "; // " (" reads as 1027.2 hPa: the validation finds it
        QTest::newRow("zeros") << QByteArray(64 * 1024, '\0') << "Geçersiz uçuş süresi";
    }
    void other_files_are_not_flights()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(!bytes.isEmpty());
        const std::optional<Flight> flight = decoded(bytes);
        // QVERIFY2 leaves the method when it fails, so the flight is dereferenced below only when
        // there is one.
        QVERIFY2(flight, "the decoder is to show what it decodes");
        const FlightPlausibility plausibility = tavorin::flight_plausibility(*flight);
        QVERIFY(!plausibility.plausible);
        // Garbage bytes can break several rules at once, so one matching reason is enough,
        // wherever it stands in the list. The prefix leaves out the figures that depend on the
        // file's content.
        QVERIFY2(std::any_of(plausibility.reasons.cbegin(), plausibility.reasons.cend(),
                             [&](const QString &text) { return text.startsWith(reason); }),
                 qPrintable(plausibility.reasons.join(" | ")));
        QVERIFY(tavorin::implausible_flight_text(plausibility)
                    .startsWith("Bu dosya bir altimetre dökümüne benzemiyor: "));
    }

    void altimeter_flights_are_flights_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("whole eeprom") << tavorin::test::realistic_flight_eeprom();
        QTest::newRow("sample dump")
            << read_file(QStringLiteral(TAVORIN_EXAMPLES_DIR "/standard_flight.bin"));
        // Synthesised from a summary: its samples never match the header's count of 0.
        QTest::newRow("arduino summary") << tavorin::test::arduino_summary(850, 1009.5f);
        // A memory far larger than today's EEPROM.
        QByteArray large = tavorin::test::realistic_flight_eeprom();
        // Adds 1 MiB of 0xFF, the value of erased cells, behind a real flight; the unused tail
        // must not change the verdict.
        large.append(QByteArray(1024 * 1024, '\xFF'));
        QTest::newRow("large erased memory") << large;
    }
    void altimeter_flights_are_flights()
    {
        QFETCH(QByteArray, bytes);
        const std::optional<Flight> flight = decoded(bytes);
        QVERIFY(flight);
        const FlightPlausibility plausibility = tavorin::flight_plausibility(*flight);
        QVERIFY2(plausibility.plausible, qPrintable(plausibility.reasons.join(" | ")));
        QVERIFY(plausibility.reasons.isEmpty());
    }

    void header_bounds_data()
    {
        QTest::addColumn<int>("baseline_x10");
        QTest::addColumn<double>("last_time_s");
        QTest::addColumn<QString>("reason"); // empty: plausible

        // Both pressure limits are inclusive: 3000 (300.0 hPa) and 11000 (1100.0 hPa) pass, while
        // one step of 0.1 hPa further out, 2999 or 11001, fails. The time limit works alike: 86400
        // s is exactly 24 hours and passes, 86401 s does not.
        QTest::newRow("sea level") << 10132 << 20.0 << "";
        QTest::newRow("lowest baseline") << 3000 << 20.0 << "";
        QTest::newRow("highest baseline") << 11000 << 20.0 << "";
        QTest::newRow("below the lowest")
            << 2999 << 20.0 << "Taban basınç 299.9 hPa, 300-1100 hPa aralığının dışında";
        QTest::newRow("above the highest")
            << 11001 << 20.0 << "Taban basınç 1100.1 hPa, 300-1100 hPa aralığının dışında";
        QTest::newRow("a day of samples") << 10132 << 86400.0 << "";
        QTest::newRow("longer than a day")
            << 10132 << 86401.0 << "Örnekler 86401 s sürüyor, bir günden uzun";
    }
    void header_bounds()
    {
        QFETCH(int, baseline_x10);
        QFETCH(double, last_time_s);
        QFETCH(QString, reason);
        // The header's count matches the two records and both phases are valid, so no other
        // finding joins the one under test. Only the last sample's time varies, not the header's
        // duration, so the day limit is measured on the samples.
        const Flight flight =
            flight_with(HeaderBuilder().baseline_x10(baseline_x10).record_count(2),
                        {{0.0, 0, 0, 1}, {last_time_s, 100, 0, 7}});
        const FlightPlausibility plausibility = tavorin::flight_plausibility(flight);
        QCOMPARE(plausibility.plausible, reason.isEmpty());
        QCOMPARE(plausibility.reasons, reason.isEmpty() ? QStringList() : QStringList{reason});
    }

    // The validation's findings are reasons of their own, in its order, before the header's.
    void validation_findings_are_reasons()
    {
        // The count of 3 matches the records and adds no reason. Phases 8 and 9 are the two
        // invalid ones, a duration of 0 is the second finding, and 100 tenths give the 10.0 hPa of
        // the last.
        const Flight flight =
            flight_with(HeaderBuilder().record_count(3).duration_s(0).baseline_x10(100),
                        {{0.0, 0, 0, 2}, {0.5, 10, 0, 8}, {1.0, 20, 0, 9}});
        const FlightPlausibility plausibility = tavorin::flight_plausibility(flight);
        QCOMPARE(plausibility.reasons,
                 QStringList({"2 adet geçersiz faz değeri bulundu", "Geçersiz uçuş süresi",
                              "Taban basınç 10.0 hPa, 300-1100 hPa aralığının dışında"}));
    }
};

QTEST_GUILESS_MAIN(TestFlightPlausibility)
#include "test_flight_plausibility.moc"
