// Any bytes at any sample rate: the decoder must end in a result, never in a crash or UB; and
// the overview walked over the dump's slots is, bit for bit, the one of the decoded flight.
#include "common/console.h"
#include "flight/eeprom_parser.h"
#include "flight/flight_overview.h"
#include "flight/measured_overview.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The first byte picks the sample rate, so special rates are reached often.
double pick_frequency(std::uint8_t selector, const std::uint8_t *&data, std::size_t &size)
{
    // The selector wraps modulo 8, so 14 gives case 6 and 15 gives the default. Cases 0 to 5 use
    // up no further input; a negative, zero, NaN, infinite or tiny rate comes from one byte alone.
    switch (selector % 8) {
    case 0: return 0.0;
    case 1: return -0.0;
    case 2: return -200.0;
    case 3: return std::numeric_limits<double>::quiet_NaN();
    case 4: return std::numeric_limits<double>::infinity();
    case 5: return 1e-300;
    case 6:
        // With fewer than eight bytes left nothing is consumed: the rate falls back to 200 and the
        // short remainder stays whole as the dump.
        if (size >= sizeof(double)) {
            double any;
            // Copied rather than cast, since the input pointer need not be aligned for a double.
            // Any bit pattern can result, NaNs and subnormals included.
            std::memcpy(&any, data, sizeof any);
            data += sizeof any;
            size -= sizeof any;
            return any;
        }
        return 200.0;
    default: return 200.0;
    }
}

bool same(double a, double b)
{
    // Compares bits, not values: a NaN matches a NaN with the same payload, which == would deny,
    // and 0.0 differs from -0.0, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const std::optional<double> &a, const std::optional<double> &b)
{
    // Two empty values agree. Once the first test passes, a value in a means one in b, so both
    // dereferences are valid.
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

bool same(const std::optional<tavorin::FlightEvent> &a,
          const std::optional<tavorin::FlightEvent> &b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->kind == b->kind && same(a->time_s, b->time_s) &&
                   same(a->altitude_m, b->altitude_m)));
}

bool same(const tavorin::FlightOverview &a, const tavorin::FlightOverview &b)
{
    const tavorin::FlightStatistics::RecordValues &ra = a.statistics->records;
    const tavorin::FlightStatistics::RecordValues &rb = b.statistics->records;
    const tavorin::FlightAnalysis &x = a.analysis;
    const tavorin::FlightAnalysis &y = b.analysis;
    const tavorin::FlightFigures &f = x.figures;
    const tavorin::FlightFigures &g = y.figures;
    // The rate check is optional: absent on both sides agrees, absent on one side does not, and
    // the inner fields are read only when both are present.
    const bool rate_checks_agree =
        f.sample_rate.has_value() == g.sample_rate.has_value() &&
        (!f.sample_rate || (same(f.sample_rate->samples_span_s, g.sample_rate->samples_span_s) &&
                            same(f.sample_rate->fitting_rate_hz, g.sample_rate->fitting_rate_hz) &&
                            f.sample_rate->mismatch == g.sample_rate->mismatch));
    // Doubles go through same() for bit equality; counts, phase tallies, validation and
    // plausibility reasons use their own ==. One differing field makes the whole comparison false.
    return a.record_count == b.record_count && same(a.first_time_s, b.first_time_s) &&
           same(a.last_time_s, b.last_time_s) && b.statistics &&
           ra.toplam_kayit == rb.toplam_kayit && same(ra.min_yukseklik_m, rb.min_yukseklik_m) &&
           same(ra.max_yukseklik_m, rb.max_yukseklik_m) && same(ra.min_hiz_ms, rb.min_hiz_ms) &&
           same(ra.max_hiz_ms, rb.max_hiz_ms) && same(ra.max_yukselis_hizi, rb.max_yukselis_hizi) &&
           same(ra.max_inis_hizi, rb.max_inis_hizi) &&
           a.statistics->faz_dagilimi == b.statistics->faz_dagilimi &&
           a.phase_counts == b.phase_counts && same(x.lift_off, y.lift_off) &&
           same(x.burnout, y.burnout) && same(x.apogee, y.apogee) && same(x.drogue, y.drogue) &&
           same(x.main, y.main) && same(x.landing, y.landing) && same(f.apogee_m, g.apogee_m) &&
           same(f.apogee_ft, g.apogee_ft) && same(f.time_to_apogee_s, g.time_to_apogee_s) &&
           same(f.boost_time_s, g.boost_time_s) &&
           same(f.max_ascent_velocity_ms, g.max_ascent_velocity_ms) &&
           same(f.max_descent_speed_ms, g.max_descent_speed_ms) &&
           same(f.drogue_descent_rate_ms, g.drogue_descent_rate_ms) &&
           same(f.main_descent_rate_ms, g.main_descent_rate_ms) &&
           same(f.landing_speed_ms, g.landing_speed_ms) && same(f.flight_time_s, g.flight_time_s) &&
           rate_checks_agree && a.validation == b.validation &&
           a.plausibility.reasons == b.plausibility.reasons;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The static initialiser runs on the first input only and the sink stays for the whole
    // process. It has to be a lambda that does nothing, because an empty sink would restore
    // standard output.
    static const bool silenced = [] {
        tavorin::set_console_sink([](std::string_view) {});
        return true;
    }();
    (void)silenced;
    if (size == 0)
        return 0;
    const std::uint8_t selector = data[0];
    ++data;
    --size;
    // Must run before the dump is built, since it may move data and size past the rate. For 20
    // input bytes starting with 6, one is the selector, eight the rate and eleven the dump.
    const double frequency_hz = pick_frequency(selector, data, size);

    tavorin::EEPROMParser parser(12345u);
    const QByteArray dump(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto [header, records] = parser.parse_eeprom_data(dump, frequency_hz);
    if (!header && !records.isEmpty())
        __builtin_trap(); // a failed decode never hands out records
    if (header && (parser.records.size() != records.size()))
        __builtin_trap(); // a successful decode is what the parser keeps

    const std::optional<tavorin::FlightOverview> walked =
        tavorin::measured_flight_overview(dump, frequency_hz);
    // Records the parser synthesized do not count as measured, so for them the walk has to return
    // nothing.
    const bool measured = header && !records.isEmpty() && !parser.records_synthesized;
    if (walked.has_value() != measured)
        __builtin_trap(); // the walk is there exactly for measured records
    // Reached only when walked and measured agree, so a walked overview implies a header and
    // records behind the flight dereferenced here.
    if (walked && !same(*walked, tavorin::flight_overview(*parser.flight(), frequency_hz)))
        __builtin_trap();
    return 0;
}
