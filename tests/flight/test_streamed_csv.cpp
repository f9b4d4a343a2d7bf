// The flight CSV written straight from a dump's slots: the same text as the decoded flight's,
// and the same as the plain {fmt} patterns the format is defined by.

#include "flight/eeprom_parser.h"
#include "flight/flight_csv.h"
#include "flight/flight_phases.h"
#include "flight/measured_flight.h"
#include "support/console_capture.h"
#include "support/dump_builder.h"

#include <QtTest>
#include <cmath>
#include <fmt/format.h>
#include <iterator>
#include <string>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// The rows as the format defines them, one runtime pattern per field.
QByteArray plain_rows(const QList<FlightRecord> &records, int decimals)
{
    // The altitude is held in centimetres and printed in metres, so 120 becomes 1.20. `decimals`
    // applies to the time column alone. These rows are metres only and can't serve as the
    // reference for feet.
    std::string text;
    for (const FlightRecord &record : records) {
        fmt::format_to(std::back_inserter(text), "{:.{}f},{:.2f},{},{},{}\n", record.time_s,
                       decimals, record.alt_cm / 100.0, record.velocity_ms, record.phase,
                       FlightPhases::get_phase_name(record.phase).toStdString());
    }
    return QByteArray::fromStdString(text);
}

// A dump of `slot_count` records through all phases, every `rejected`-th slot one the decoder
// skips.
QByteArray long_dump(int slot_count, int rejected)
{
    DumpHeader header;
    // The header's count is 16 bits wide, and 400000 would wrap to 6784. The cap means that long
    // dumps hold more slots than their header says.
    header.record_count = std::uint16_t(std::min(slot_count, 50000));
    header.max_alt_cm = 60400;
    QList<DumpSlot> dump_slots;
    for (int i = 0; i < slot_count; ++i) {
        // Altitudes stay below 65000, velocities run from -125 to 125 and phases from 0 to 10.
        // Each slot is therefore accepted unless the next step spoils it.
        DumpSlot slot{std::uint16_t((i * 37) % 65000), std::int8_t(i % 251 - 125),
                      std::uint8_t(i % 11)};
        // With `rejected` 7, slots 6, 13, 20 and so on are skipped: 57142 of 400000, which leaves
        // 342858 records. With 0 the first test fails before the modulo, so there is no division
        // by zero.
        if (rejected > 0 && i % rejected == rejected - 1)
            slot.phase = 200; // no phase code: skipped
        dump_slots.append(slot);
    }
    // 21 header bytes, four per slot, and 64 bytes more, so the samples don't end at the last byte
    // of the dump.
    return standard_dump(header, dump_slots, 21 + 4 * qsizetype(slot_count) + 64);
}

// What one run of the writer left behind. `pieces` counts sink calls, and `finished` is the
// writer's own return value.
struct Streamed {
    QByteArray text;
    int pieces = 0;
    bool finished = false;
};

// Collects the pieces into one text for comparison with flight_csv_bytes. The flight reads its
// slots from the dump, so the caller must keep that dump alive during the call.
Streamed stream(const MeasuredFlight &flight, const QString &source,
                LengthUnit unit = LengthUnit::Metres)
{
    Streamed streamed;
    streamed.finished = write_measured_flight_csv(
        flight, source,
        [&](std::string_view piece) {
            // Copied at once, since a string_view owns nothing and may not outlive this call.
            streamed.text.append(piece.data(), qsizetype(piece.size()));
            ++streamed.pieces;
            // True asks for the next piece; false would end the writing.
            return true;
        },
        unit);
    return streamed;
}

} // namespace

class TestStreamedCsv : public QObject {
    Q_OBJECT

private slots:
    void streamed_text_is_the_decoded_flights_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<int>("minimum_pieces");
        // `minimum_pieces` is 1 for short dumps. The long rows ask for more, which proves that the
        // text is handed over in parts and not as one block.
        QTest::newRow("realistic at 200 Hz") << realistic_flight_eeprom() << 200.0 << 1;
        // 1/3 s has no finite decimal form, so the times are written with nine decimals.
        QTest::newRow("realistic at 3 Hz: nine decimals") << realistic_flight_eeprom() << 3.0 << 1;
        QTest::newRow("realistic at 12.5 Hz") << realistic_flight_eeprom() << 12.5 << 1;
        // Record 0 has the time 0 / -200, which is -0.0. Both writers must print the same sign for
        // it.
        QTest::newRow("realistic at -200 Hz: a negative zero")
            << realistic_flight_eeprom() << -200.0 << 1;
        QTest::newRow("one record") << standard_dump({}, {{120, 3, 2}}) << 200.0 << 1;
        QTest::newRow("long, skipped slots, 1000 Hz") << long_dump(400'000, 7) << 1000.0 << 8;
        QTest::newRow("long at 7 Hz") << long_dump(120'000, 0) << 7.0 << 3;
    }
    void streamed_text_is_the_decoded_flights()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate_hz);
        QFETCH(int, minimum_pieces);
        const ConsoleCapture quiet;
        EEPROMParser parser;
        parser.parse_eeprom_data(dump, rate_hz);
        // Guards the comparison: the writer takes measured samples only, so a dump that gave
        // synthesized records would have no streamed text to compare.
        QVERIFY(parser.header && !parser.records.isEmpty() && !parser.records_synthesized);
        const QByteArray decoded =
            flight_csv_bytes(*parser.flight(), QStringLiteral("uçuş.bin"), rate_hz);

        const std::optional<MeasuredFlight> measured = measured_flight(dump, rate_hz);
        QVERIFY(measured);
        // Counts the accepted records, not the slots, so the skipped slots of the long dump must
        // be left out here as well.
        QCOMPARE(measured->record_count, parser.records.size());
        const Streamed streamed = stream(*measured, QStringLiteral("uçuş.bin"));
        QVERIFY(streamed.finished);
        QVERIFY(streamed.pieces >= minimum_pieces);
        QCOMPARE(streamed.text, decoded);

        // The rows are those of the plain patterns, at the decimals the header section names.
        const qsizetype rows_at = decoded.indexOf("phase_name\n") + 11;
        // The rows start 11 characters after the match, the length of "phase_name\n". The first
        // field of the first row runs up to the next comma.
        const QByteArray first_time = decoded.mid(rows_at, decoded.indexOf(',', rows_at) - rows_at);
        const qsizetype point = first_time.indexOf('.');
        // For "0.000" the size is 5 and the point is at 1, so 5 - 1 - 1 = 3 decimals. One count
        // then has to hold for all rows.
        const int decimals = int(first_time.size() - point - 1);
        QCOMPARE(decoded.mid(rows_at), plain_rows(parser.records, decimals));
    }

    // In feet the streamed text is the decoded flight's feet text too, and not the metres one.
    void streamed_text_in_feet_is_the_decoded_flights_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate_hz");
        QTest::newRow("realistic at 200 Hz") << realistic_flight_eeprom() << 200.0;
        QTest::newRow("realistic at 3 Hz: nine decimals") << realistic_flight_eeprom() << 3.0;
        QTest::newRow("long, skipped slots, 1000 Hz") << long_dump(400'000, 7) << 1000.0;
    }
    void streamed_text_in_feet_is_the_decoded_flights()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate_hz);
        const ConsoleCapture quiet;
        EEPROMParser parser;
        parser.parse_eeprom_data(dump, rate_hz);
        QVERIFY(parser.header && !parser.records.isEmpty() && !parser.records_synthesized);
        const QByteArray decoded = flight_csv_bytes(*parser.flight(), QStringLiteral("uçuş.bin"),
                                                    rate_hz, LengthUnit::Feet);
        // The newlines on both sides make this match the whole column line, with the feet units in
        // its names.
        QVERIFY(decoded.contains("\ntime_s,altitude_ft,velocity_fts,phase,phase_name\n"));

        const std::optional<MeasuredFlight> measured = measured_flight(dump, rate_hz);
        QVERIFY(measured);
        const Streamed streamed = stream(*measured, QStringLiteral("uçuş.bin"), LengthUnit::Feet);
        QVERIFY(streamed.finished);
        QCOMPARE(streamed.text, decoded);
        // Fails if the unit argument were ignored while streaming.
        QVERIFY(streamed.text != stream(*measured, QStringLiteral("uçuş.bin")).text);
    }

    void dumps_without_measured_records_are_not_streamed_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate_hz");
        QTest::newRow("empty") << QByteArray() << 200.0;
        QTest::newRow("header only: synthesised") << standard_dump({}, {}) << 200.0;
        QTest::newRow("summary: synthesised") << arduino_summary(604, 1013.25f) << 200.0;
        QTest::newRow("erased") << QByteArray(256, char(0xFF)) << 200.0;
        // One slot fails on its altitude and the other on its phase, so the dump has slots but no
        // records.
        QTest::newRow("every slot skipped")
            << standard_dump({}, {{0xFFFF, 1, 1}, {10, 1, 99}}) << 200.0;
        // The samples are good, but no time can be derived from a rate of 0.
        QTest::newRow("zero rate") << realistic_flight_eeprom() << 0.0;
    }
    void dumps_without_measured_records_are_not_streamed()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate_hz);
        const ConsoleCapture console;
        QVERIFY(!measured_flight(dump, rate_hz));
        // Checked before the parser runs, since the parser's own lines would land in the same
        // capture.
        QVERIFY(console.lines().isEmpty()); // it prints nothing
        EEPROMParser parser;
        parser.parse_eeprom_data(dump, rate_hz);
        // The reverse of the condition the streaming tests require. It ties both paths together: a
        // dump refused for streaming is one the parser finds no measured records in either.
        QVERIFY(!parser.header || parser.records.isEmpty() || parser.records_synthesized);
    }

    void a_sink_that_fails_stops_the_writing()
    {
        const QByteArray dump = long_dump(200'000, 0); // the result reads its slots
        const std::optional<MeasuredFlight> measured = measured_flight(dump, 200);
        QVERIFY(measured);
        int pieces = 0;
        const bool finished =
            write_measured_flight_csv(*measured, QStringLiteral("a.bin"), [&](std::string_view) {
                ++pieces;
                return false;
            });
        QVERIFY(!finished);
        // A dump this long makes several pieces, as the 120000-slot row above needs at least
        // three. A count of 1 therefore shows that the writer stopped at the first false.
        QCOMPARE(pieces, 1);
    }

    // One decimal count serves the whole list: 0.005 and 7.999 need three, so 1.25 is written as
    // 1.250. Thirds stop at nine.
    void decoded_text_is_the_plain_patterns_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("decimals");
        QTest::newRow("whole tenths") << QList<double>{0.0, 0.1, 0.2, 2.5} << 1;
        QTest::newRow("milliseconds") << QList<double>{0.0, 0.005, 1.25, 7.999, 83886.08} << 3;
        QTest::newRow("thirds: nine decimals") << QList<double>{0.0, 1.0 / 3, 2.0 / 3} << 9;
        QTest::newRow("negative zero") << QList<double>{-0.0, -0.005, -0.01} << 3;
        QTest::newRow("large") << QList<double>{1e12, 1e12 + 0.5, 4e13} << 1;
    }
    void decoded_text_is_the_plain_patterns()
    {
        QFETCH(QList<double>, times);
        QFETCH(int, decimals);
        Flight flight;
        // The first altitude is -999 cm, or -9.99 m, and the first velocity is -1. The flight is
        // built by hand, so it can hold altitudes that an unsigned 16-bit slot can't.
        for (qsizetype i = 0; i < times.size(); ++i)
            flight.records.append({times[i], int(i * 1234 - 999), int(i) - 1, int(i % 12)});
        // The rate stays 200 for all rows while the expected decimals vary, so the decimals must
        // come from the records' times and not from this argument.
        const QByteArray text = flight_csv_bytes(flight, QStringLiteral("x"), 200.0);
        const qsizetype rows_at = text.indexOf("phase_name\n") + 11;
        QCOMPARE(text.mid(rows_at), plain_rows(flight.records, decimals));
    }
};

QTEST_MAIN(TestStreamedCsv)
#include "test_streamed_csv.moc"
