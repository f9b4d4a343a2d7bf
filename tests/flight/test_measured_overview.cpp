// The overview gathered in one walk over a dump's slots: value for value (bit for bit, so -0 and
// NaN count) what the functions over the decoded flight say, for every kind of dump.
#include "flight/eeprom_parser.h"
#include "flight/flight_overview.h"
#include "flight/measured_overview.h"
#include "support/console_capture.h"
#include "support/dump_builder.h"
#include "support/example_files.h"

#include <QFile>
#include <QtTest>
#include <cstring>
#include <fmt/format.h>
#include <iterator>
#include <limits>
#include <string>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Doubles in hexadecimal: equal texts are equal bits.
std::string number(double value)
{
    // The hexadecimal form is exact, so nothing is lost to decimal rounding: 0.5 gives 0x1p-1. It
    // also keeps the sign of -0, which == would take for 0, and lets NaN match NaN.
    return fmt::format("{:a}", value);
}

std::string number(const std::optional<double> &value)
{
    // A word of its own for the absent value, so that it cannot pass for 0 or NaN.
    return value ? number(*value) : std::string("none");
}

void describe_event(std::string &text, const char *name, const std::optional<FlightEvent> &event)
{
    // An absent event still gets its line, so an event found by one side only shows up under its
    // name.
    if (event)
        fmt::format_to(std::back_inserter(text), "{}: {} {} {}\n", name, int(event->kind),
                       number(event->time_s), number(event->altitude_m));
    else
        fmt::format_to(std::back_inserter(text), "{}: none\n", name);
}

// Every value of an overview, one per line.
QString describe(const FlightOverview &overview)
{
    // Both overviews are compared through this text alone, so a field left out here goes untested;
    // a new field of FlightOverview needs its place below.
    std::string text;
    // The iterator refers to the string and not to a position in it, so writes through it and the
    // appends of describe_event can alternate and still land in order.
    auto out = std::back_inserter(text);
    const FlightHeader &h = overview.header;
    fmt::format_to(out, "header: {} {} {} {} {} {} {} {}\nsynthesized: {}\n", h.magic,
                   h.baseline_x10, h.phases, h.max_alt_cm, h.duration_s, h.record_count,
                   h.velocity_apogee_cm, h.altitude_apogee_cm, overview.records_synthesized);
    fmt::format_to(out, "records: {} from {} to {}\n", overview.record_count,
                   number(overview.first_time_s), number(overview.last_time_s));
    if (const std::optional<FlightStatistics> &s = overview.statistics) {
        const FlightStatistics::HeaderValues &sh = s->header;
        fmt::format_to(out, "statistics header: {} {} {} {} {} {} {}\n",
                       number(sh.taban_basinc_hpa), sh.toplam_faz_sayisi,
                       number(sh.max_yukseklik_m), sh.ucus_suresi_s, sh.kayit_sayisi,
                       number(sh.apogee_hizi_ms), number(sh.apogee_yuksekligi_m));
        const FlightStatistics::RecordValues &r = s->records;
        fmt::format_to(out, "statistics records: {} {} {} {} {} {} {}\n", r.toplam_kayit,
                       number(r.min_yukseklik_m), number(r.max_yukseklik_m), number(r.min_hiz_ms),
                       number(r.max_hiz_ms), number(r.max_yukselis_hizi), number(r.max_inis_hizi));
        // Printed in iteration order, so the two sides must agree on the order of the entries as
        // well as on the counts.
        for (const auto &[name, count] : s->faz_dagilimi)
            fmt::format_to(out, "statistics phase: {} {}\n", name.toStdString(), count);
    } else {
        fmt::format_to(out, "statistics: none\n");
    }
    for (const auto &[phase, count] : overview.phase_counts)
        fmt::format_to(out, "phase count: {} {}\n", phase, count);

    const FlightAnalysis &a = overview.analysis;
    describe_event(text, "lift_off", a.lift_off);
    describe_event(text, "burnout", a.burnout);
    describe_event(text, "apogee", a.apogee);
    describe_event(text, "drogue", a.drogue);
    describe_event(text, "main", a.main);
    describe_event(text, "landing", a.landing);
    const FlightFigures &f = a.figures;
    fmt::format_to(out, "figures: {} {} {} {} {} {} {} {} {} {} summary {}\n", number(f.apogee_m),
                   number(f.apogee_ft), number(f.time_to_apogee_s), number(f.boost_time_s),
                   number(f.max_ascent_velocity_ms), number(f.max_descent_speed_ms),
                   number(f.drogue_descent_rate_ms), number(f.main_descent_rate_ms),
                   number(f.landing_speed_ms), number(f.flight_time_s), f.from_summary);
    if (const std::optional<SampleRateCheck> &c = f.sample_rate)
        fmt::format_to(out, "rate check: {} {} {} {} {}\n", number(c->header_duration_s),
                       number(c->samples_span_s), number(c->configured_rate_hz),
                       number(c->fitting_rate_hz), c->mismatch);
    else
        fmt::format_to(out, "rate check: none\n");

    // The messages are compared word for word and in order, not just the verdict.
    fmt::format_to(out, "valid: {}\n", overview.validation.first);
    for (const QString &message : overview.validation.second)
        fmt::format_to(out, "validation: {}\n", message.toStdString());
    fmt::format_to(out, "plausible: {}\n", overview.plausibility.plausible);
    for (const QString &reason : overview.plausibility.reasons)
        fmt::format_to(out, "plausibility: {}\n", reason.toStdString());
    return QString::fromStdString(text);
}

// A header whose claimed count is independent of the slots that follow, so a row can claim 3
// records and supply none. Fields not set here keep the defaults of DumpHeader.
DumpHeader header_claiming(int record_count)
{
    DumpHeader header;
    // The cast wraps above 65535: 70000 would become 4464. Callers keep their counts below that.
    header.record_count = std::uint16_t(record_count);
    header.max_alt_cm = 60400;
    header.duration_s = 29;
    return header;
}

// Slots through every phase, every `rejected`-th one a slot the decoder skips (0 for none).
QByteArray long_dump(int slot_count, int rejected)
{
    QList<DumpSlot> dump_slots;
    for (int i = 0; i < slot_count; ++i) {
        // The moduli keep each field in range: altitude below 65000 and so clear of 0xFFFF,
        // velocity from -125 to 125, phase from 0 to 10. Slot 2000 gets 9000 cm, 118 m/s and phase
        // 9.
        DumpSlot slot{std::uint16_t((i * 37) % 65000), std::int8_t(i % 251 - 125),
                      std::uint8_t(i % 11)};
        // With rejected = 7 the slots 6, 13, 20 and so on are replaced. Even indices get the
        // altitude 0xFFFF, odd ones the phase 200, so an odd step exercises both reasons for
        // skipping while an even step gives only the second.
        if (rejected > 0 && i % rejected == rejected - 1)
            slot = i % 2 ? DumpSlot{100, 1, 200} : DumpSlot{0xFFFF, 3, 4};
        dump_slots.append(slot);
    }
    // The claim stops at 50000 because a header claiming 50001 is refused, as the last row shows.
    // The size is 21 header bytes, 4 per slot and 64 spare bytes after the last slot.
    return standard_dump(header_claiming(std::min(slot_count, 50000)), dump_slots,
                         21 + 4 * qsizetype(slot_count) + 64);
}

// Records of the given phases, climbing 1 m a record at 5 m/s.
QList<DumpSlot> phased(std::initializer_list<int> phases)
{
    // The climb is added before each record, so the first lies at 100 cm. It goes on through
    // descent and landing phases too, and fits 16 bits for up to 655 records.
    QList<DumpSlot> dump_slots;
    int alt_cm = 0;
    for (const int phase : phases) {
        alt_cm += 100;
        dump_slots.append({std::uint16_t(alt_cm), 5, std::uint8_t(phase)});
    }
    return dump_slots;
}

} // namespace

// One data-driven test: the parser followed by flight_overview() is the reference, and
// measured_flight_overview() on the raw bytes is held against it. The parser's own state is
// checked against the row's expectation first, so a wrong row fails before any overview is
// compared.
class TestMeasuredOverview : public QObject {
    Q_OBJECT

private slots:
    void overview_is_the_functions_over_the_decoded_flight_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate_hz");
        QTest::addColumn<bool>("measured"); // the decoder gives measured records
        const double infinity = std::numeric_limits<double>::infinity();

        for (const char *name : {"standard_flight.bin", "ballistic_flight_10hz.bin",
                                 "arduino_summary.bin", "erased_eeprom.bin"}) {
            // Only the two names containing "flight" hold measured records; for the summary and
            // the erased EEPROM the walk must return nothing at all three rates.
            const bool measured = std::strstr(name, "flight") != nullptr;
            for (const double rate_hz : {200.0, 10.0, 3.0})
                QTest::addRow("%s at %g Hz", name, rate_hz)
                    << example_bytes(name) << rate_hz << measured;
        }
        const QByteArray sample = example_bytes("standard_flight.bin");
        QTest::newRow("sample, times backwards (-200 Hz)") << sample << -200.0 << true;
        QTest::newRow("sample at an infinite rate: every time 0") << sample << infinity << true;
        // One sample every 10,000 s, so nine intervals already make 90,000 s, more than the 86,400
        // s of a day.
        QTest::newRow("sample at 0.0001 Hz: a span over a day") << sample << 0.0001 << true;
        QTest::newRow("sample at 0 Hz: no decode") << sample << 0.0 << false;
        QTest::newRow("sample at 100 kHz: the landing window holds all") << sample << 1e5 << true;
        QTest::newRow("sample at 2 Hz: five samples before landing") << sample << 2.0 << true;
        // Half of a 4-byte slot is missing here; the next row adds half a slot instead. Both leave
        // two odd bytes at the end that must not become a record.
        QTest::newRow("sample, last record cut short")
            << sample.left(sample.size() - 2) << 200.0 << true;
        QTest::newRow("sample, a partial slot after the last")
            << sample + "\x01\x02" << 200.0 << true;
        QTest::newRow("1 MiB of the sample and zeros") << repeated_sample(1 << 20) << 200.0 << true;
        // Of the 300,000 slots 42,857 are rejected ones, and the header claims only 50,000.
        QTest::newRow("long, skipped slots, 1000 Hz") << long_dump(300'000, 7) << 1000.0 << true;
        QTest::newRow("long at 7 Hz") << long_dump(70'000, 0) << 7.0 << true;

        // From here to the header with a partial slot, no dump holds one whole slot: there are
        // fewer than 21 bytes, or 21 plus at most 3.
        QTest::newRow("empty") << QByteArray() << 200.0 << false;
        QTest::newRow("three bytes") << QByteArray("\x01\x02\x03") << 200.0 << false;
        QTest::newRow("header only") << header_bytes(header_claiming(3)) << 200.0 << false;
        QTest::newRow("header and a partial slot")
            << header_bytes(header_claiming(3)) + "\x10\x00\x01" << 200.0 << false;
        QTest::newRow("header and erased slots")
            << standard_dump(header_claiming(3), {}, 21 + 4 * 20) << 200.0 << false;
        // Three ways to be rejected: phase 11, the first above the accepted 10, the altitude
        // 0xFFFF, and phase 255. No record is left although the header claims 3.
        QTest::newRow("every slot rejected")
            << standard_dump(header_claiming(3), {{100, 1, 11}, {0xFFFF, 0, 2}, {5, 2, 255}})
            << 200.0 << false;
        // Phase 11 drops out of the seven slots, which leaves the six that the header claims.
        QTest::newRow("unknown codes 8 to 10, rejected 11")
            << standard_dump(header_claiming(6), {{100, 1, 8},
                                                  {200, 2, 1},
                                                  {300, 3, 10},
                                                  {250, 4, 11},
                                                  {90, 0, 9},
                                                  {80, -1, 8},
                                                  {70, -2, 7}})
            << 200.0 << true;
        // The first landing record has nothing before it, so looking back from it finds an empty
        // range.
        QTest::newRow("landing first")
            << standard_dump(header_claiming(4), phased({7, 2, 3, 7})) << 10.0 << true;
        QTest::newRow("landing after two")
            << standard_dump(header_claiming(5), phased({2, 3, 7, 7, 7})) << 10.0 << true;
        // Eight records precede the landing, with uneven velocities so that the number taken
        // matters: the last five average -6.8 m/s, all eight -6.625.
        QTest::newRow("landing at 1 Hz: the five samples before it")
            << standard_dump(header_claiming(9), {{900, -5, 5},
                                                  {850, -5, 5},
                                                  {700, -9, 6},
                                                  {640, -6, 6},
                                                  {500, -7, 6},
                                                  {420, -8, 6},
                                                  {300, -9, 6},
                                                  {130, -4, 6},
                                                  {0, 0, 7}})
            << 1.0 << true;
        // The altitude rises to the end, so the highest record is the last one, 400 cm in phase 5.
        QTest::newRow("no landing, no apogee phase")
            << standard_dump(header_claiming(4), phased({1, 2, 3, 5})) << 200.0 << true;
        QTest::newRow("only the pad")
            << standard_dump(header_claiming(3), phased({1, 1, 1})) << 200.0 << true;
        // Records 1 and 2 tie at 900 cm, 0.05 s and 0.10 s into the flight at 20 Hz; both sides
        // must settle on the same one.
        QTest::newRow("equal highest altitudes, no apogee phase")
            << standard_dump(header_claiming(5),
                             {{100, 5, 2}, {900, 0, 3}, {900, 0, 5}, {400, -3, 6}, {0, 0, 7}})
            << 20.0 << true;
        // Turning a descent velocity of 0.0 into a speed by negation gives -0.0, a difference that
        // only the hexadecimal text reveals.
        QTest::newRow("descent at zero velocity: -0 speed")
            << standard_dump(header_claiming(4),
                             {{100, 9, 2}, {500, 0, 4}, {400, 0, 5}, {300, 0, 6}})
            << 200.0 << true;
        // The ends of the signed 8-bit velocity, and the highest altitude below 0xFFFF. Negating
        // -128 gives 128, which needs a wider type than the stored one.
        QTest::newRow("velocity extremes")
            << standard_dump(header_claiming(4),
                             {{0, -128, 2}, {65534, 127, 3}, {65534, -128, 4}, {0, 127, 7}})
            << 200.0 << true;
        // Four records remain, as claimed, with three rejected slots between them. Both sides must
        // agree on how a skipped slot affects the times of later records.
        QTest::newRow("rejected slots amid records")
            << standard_dump(header_claiming(4), {{100, 1, 2},
                                                  {0xFFFF, 1, 2},
                                                  {300, 2, 5},
                                                  {350, 2, 42},
                                                  {200, -2, 5},
                                                  ERASED_SLOT,
                                                  {100, -3, 7}})
            << 200.0 << true;
        DumpHeader odd_header = header_claiming(1500); // above 1000: the long-dump path
        // The field is in tenths, so this is 20.0 hPa.
        odd_header.baseline_x10 = 200;
        odd_header.duration_s = 0;
        QTest::newRow("long-dump header, odd baseline, no duration")
            << standard_dump(odd_header, phased({1, 2, 3, 4, 5, 6, 7})) << 200.0 << true;
        // One above the limit: the three good slots behind the header do not save the dump.
        QTest::newRow("header claims too many: refused")
            << standard_dump(header_claiming(50001), phased({1, 2, 3})) << 200.0 << false;
    }
    void overview_is_the_functions_over_the_decoded_flight()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate_hz);
        QFETCH(bool, measured);
        // Must exist before the parser runs, as its line count is the base of the last check.
        const ConsoleCapture quiet;
        EEPROMParser parser;
        parser.parse_eeprom_data(dump, rate_hz);
        // Records the parser synthesized do not count as measured, even though it then holds a
        // header and records.
        QCOMPARE(parser.header && !parser.records.isEmpty() && !parser.records_synthesized,
                 measured);

        const std::optional<FlightOverview> walked = measured_flight_overview(dump, rate_hz);
        // Leaves the test on a mismatch, so the walked overview below is dereferenced only when it
        // has a value.
        QCOMPARE(walked.has_value(), measured);
        if (measured)
            QCOMPARE(describe(*walked), describe(flight_overview(*parser.flight(), rate_hz)));
        // The walk prints nothing of its own.
        const qsizetype decode_lines = quiet.lines().size();
        // A second walk, after the count was taken: lines from the first would be mixed with those
        // of the decode.
        measured_flight_overview(dump, rate_hz);
        QCOMPARE(quiet.lines().size(), decode_lines);
    }
};

QTEST_GUILESS_MAIN(TestMeasuredOverview)
#include "test_measured_overview.moc"
