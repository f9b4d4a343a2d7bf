/*
 * Works out a flight's overview directly from the slots of a dump, without building a list of
 * records. One walk reduces the slots to a tally per phase code, the altitude range and two
 * descent fits; the statistics, analysis and validation are then derived from those. Only the
 * landing speed goes back to the slots, to read the samples just before landing. Times come from a
 * record's rank among the accepted slots, so rejected slots take up no time.
 */
#include "flight/measured_overview.h"

#include "flight/flight_phases.h"
#include "flight/flight_validation.h"
#include "flight/internal/accepted_slot_iterator.h"
#include "flight/internal/analysis_steps.h"
#include "flight/internal/dump_bytes.h"
#include "flight/internal/measured_slots.h"

#include <algorithm>
#include <array>
#include <climits>

namespace tavorin {
namespace {

using Slots = AcceptedSlotIterator;
constexpr int SLOT_SIZE = Slots::RECORD_SIZE;
// An accepted slot holds one of these phase codes.
constexpr int SLOT_CODES = Slots::MAX_PHASE_CODE + 1;

// Divides the same integer by the same 100.0 as FlightRecord::altitude_m, so both give the
// identical double: 1234 cm is 12.34 m.
double altitude_m(const char *slot)
{
    return static_cast<std::int32_t>(dump_bytes::u16(slot)) / 100.0;
}

// What the walk keeps of one phase code.
struct PhaseTally {
    // While this is 0 the other fields mean nothing; the velocity limits start inverted so that
    // the first record replaces both.
    qsizetype count = 0;
    qsizetype first_rank = 0;         // of its first record among the accepted slots
    const char *first_slot = nullptr; // that record's slot
    int min_velocity_ms = INT_MAX;
    int max_velocity_ms = INT_MIN;
};

// The altitudes seen so far: the lowest, and the first record of the highest.
struct AltitudeRange {
    // The inverted limits make the first accepted record set both altitudes, so highest_slot is
    // non-null as soon as there is one record.
    int min_alt_cm = INT_MAX;
    int max_alt_cm = INT_MIN;
    qsizetype highest_rank = 0;
    const char *highest_slot = nullptr;
};

// Everything the overview reads of the records, in the decoder's order.
struct SlotWalk {
    std::array<PhaseTally, SLOT_CODES> phases;
    qsizetype record_count = 0;
    AltitudeRange altitudes;
    SlopeFit drogue_fit; // altitude over time of the drogue and main descent records
    SlopeFit main_fit;
};

// Walks one run of records of `phase` from `slot` (an accepted slot of that phase) up to the
// next accepted slot of another code; returns where it stopped. Rejected slots inside the run are
// skipped. The run's figures stay in registers, and a run of a descent phase adds its records
// to `fit` (Fits tells which, so the other runs carry no test for it).
template <bool Fits>
const char *walk_run(const char *slot, const char *end, int phase, double frequency_hz,
                     qsizetype &rank, PhaseTally &tally, AltitudeRange &altitudes, SlopeFit &fit)
{
    int min_velocity_ms = tally.min_velocity_ms;
    int max_velocity_ms = tally.max_velocity_ms;
    AltitudeRange range = altitudes;
    SlopeFit run_fit = fit;
    const qsizetype first_rank = rank;
    qsizetype next_rank = rank;
    for (; slot != end; slot += SLOT_SIZE) {
        // A different code ends the run only when its slot is acceptable. Noise, such as an erased
        // slot in the middle of a descent, is passed over without using a rank.
        if (dump_bytes::u8(slot + 3) != phase) {
            if (Slots::acceptable(slot))
                break;
            continue;
        }
        // The code matches an accepted one here, so the altitude is all that is left to test.
        const int alt_cm = dump_bytes::u16(slot);
        if (alt_cm == Slots::INVALID_ALT_CM)
            continue;
        const int velocity_ms = dump_bytes::i8(slot + 2);
        min_velocity_ms = std::min(min_velocity_ms, velocity_ms);
        max_velocity_ms = std::max(max_velocity_ms, velocity_ms);
        range.min_alt_cm = std::min(range.min_alt_cm, alt_cm);
        // The strict comparison keeps the first of equal peaks: altitudes 500, 800, 800 at ranks 0
        // to 2 give rank 1.
        if (alt_cm > range.max_alt_cm) {
            range.max_alt_cm = alt_cm;
            range.highest_rank = next_rank;
            range.highest_slot = slot;
        }
        if constexpr (Fits)
            run_fit.add(Slots::time_s(next_rank, frequency_hz), alt_cm / 100.0);
        // Advances for accepted slots only, after the rank has been used for this record.
        ++next_rank;
    }
    // Adds to the tally because a phase may come back in a later run.
    tally.count += next_rank - first_rank;
    tally.min_velocity_ms = min_velocity_ms;
    tally.max_velocity_ms = max_velocity_ms;
    altitudes = range;
    // Without Fits the caller's fit is left untouched, so walk_slots can pass any fit for the
    // phases that need none.
    if constexpr (Fits)
        fit = run_fit;
    rank = next_rank;
    return slot;
}

// Splits the slots into runs of one phase and hands each to walk_run. A run starts on an accepted
// slot, so walk_run moves on by at least one slot and the loop ends.
SlotWalk walk_slots(const MeasuredFlight &flight)
{
    SlotWalk walk;
    const double frequency_hz = flight.frequency_hz;
    const char *const end = flight.end_slot;
    qsizetype rank = 0;
    const char *slot = flight.first_slot;
    while (slot != end) {
        if (!Slots::acceptable(slot)) {
            slot += SLOT_SIZE;
            continue;
        }
        // acceptable() has limited the code to MAX_PHASE_CODE, which keeps the index inside the
        // array.
        const int phase = dump_bytes::u8(slot + 3);
        PhaseTally &tally = walk.phases[size_t(phase)];
        // Has to come before walk_run, which raises the count and the rank. A phase that returns
        // later keeps its first record.
        if (tally.count == 0) {
            tally.first_rank = rank;
            tally.first_slot = slot;
        }
        AltitudeRange &altitudes = walk.altitudes;
        if (phase == FlightPhases::DROGUE_DESCENT)
            slot = walk_run<true>(slot, end, phase, frequency_hz, rank, tally, altitudes,
                                  walk.drogue_fit);
        else if (phase == FlightPhases::MAIN_DESCENT)
            slot = walk_run<true>(slot, end, phase, frequency_hz, rank, tally, altitudes,
                                  walk.main_fit);
        else
            slot = walk_run<false>(slot, end, phase, frequency_hz, rank, tally, altitudes,
                                   walk.drogue_fit);
    }
    walk.record_count = rank;
    return walk;
}

// Minus the slope over the last second (or the last few samples) before the first landed
// record, as analyse_flight reads it from the stored records.
std::optional<double> landing_speed(const PhaseTally &landed, double frequency_hz)
{
    // The rank of the first landed record equals the number of accepted slots before it; that
    // record itself stays out of the fit.
    const qsizetype landing = landed.first_rank;
    const double window_start_s = Slots::time_s(landing, frequency_hz) - LANDING_WINDOW_S;
    qsizetype first = landing;
    // At 200 Hz a landing at rank 1000 is at 5 s, so the window starts at 4 s and first stops at
    // 800, giving 200 samples.
    while (first > 0 && Slots::time_s(first - 1, frequency_hz) >= window_start_s)
        --first;
    // At 2 Hz a landing at rank 20 has only ranks 18 and 19 in the window, so first drops to 15.
    // With fewer than five records before landing, all of them are used.
    if (landing - first < LANDING_MIN_SAMPLES)
        first = std::max<qsizetype>(0, landing - LANDING_MIN_SAMPLES);

    // Back over as many accepted slots as the window holds: the walk counted that many before.
    const char *slot = landed.first_slot;
    // Slots and ranks differ wherever slots were rejected, so the way back is counted in accepted
    // slots. It stops on the slot of rank first, and does not move at all when landing is the
    // first record.
    for (qsizetype behind = 0; behind < landing - first;) {
        slot -= SLOT_SIZE;
        if (Slots::acceptable(slot))
            ++behind;
    }
    SlopeFit fit;
    // The rank grows only with an accepted slot, which gives each sample the time it had in the
    // walk.
    for (qsizetype rank = first; slot != landed.first_slot; slot += SLOT_SIZE) {
        if (Slots::acceptable(slot))
            fit.add(Slots::time_s(rank++, frequency_hz), altitude_m(slot));
    }
    return descent_rate(fit);
}

// Turns the tallies into events and figures. The walk must hold at least one record, because
// highest_slot is read without a test.
FlightAnalysis analysis_of(const SlotWalk &walk, const MeasuredFlight &flight)
{
    const double frequency_hz = flight.frequency_hz;
    const auto first_of = [&](int phase, FlightEventKind kind) -> std::optional<FlightEvent> {
        const PhaseTally &tally = walk.phases[size_t(phase)];
        if (tally.count == 0)
            return std::nullopt;
        return FlightEvent{kind, Slots::time_s(tally.first_rank, frequency_hz),
                           altitude_m(tally.first_slot)};
    };
    FlightAnalysis analysis;
    analysis.lift_off = first_of(FlightPhases::POWERED_FLIGHT, FlightEventKind::LiftOff);
    analysis.burnout = first_of(FlightPhases::COASTING, FlightEventKind::Burnout);
    analysis.apogee = first_of(FlightPhases::APOGEE, FlightEventKind::Apogee);
    analysis.drogue = first_of(FlightPhases::DROGUE_DESCENT, FlightEventKind::Drogue);
    analysis.main = first_of(FlightPhases::MAIN_DESCENT, FlightEventKind::Main);
    analysis.landing = first_of(FlightPhases::LANDED, FlightEventKind::Landing);
    // Without a record of the apogee phase, the first highest record stands in. This has to happen
    // before time_to_apogee_s is taken from the event.
    if (!analysis.apogee)
        analysis.apogee = FlightEvent{FlightEventKind::Apogee,
                                      Slots::time_s(walk.altitudes.highest_rank, frequency_hz),
                                      altitude_m(walk.altitudes.highest_slot)};

    FlightFigures &figures = analysis.figures;
    figures.sample_rate = check_sample_rate(flight.header, false, walk.record_count, frequency_hz);
    // Takes the highest altitude of the whole flight, which can be above the altitude of the
    // apogee event when that comes from the phase's first record.
    figures.apogee_m = altitude_m(walk.altitudes.highest_slot);
    figures.apogee_ft = *figures.apogee_m / METRES_PER_FOOT;
    figures.time_to_apogee_s = difference(analysis.apogee, analysis.lift_off);
    figures.boost_time_s = difference(analysis.burnout, analysis.lift_off);
    // Only these two phases count as ascent. Seeding with the phase's own maximum instead of 0
    // lets a negative one survive: maxima of -5 and -3 give -3.
    for (const int phase : {FlightPhases::POWERED_FLIGHT, FlightPhases::COASTING}) {
        const PhaseTally &tally = walk.phases[size_t(phase)];
        if (tally.count > 0)
            figures.max_ascent_velocity_ms =
                std::max(figures.max_ascent_velocity_ms.value_or(tally.max_velocity_ms),
                         double(tally.max_velocity_ms));
    }
    // The largest downward speed is minus the smallest velocity; a zero one stays -0.
    std::optional<int> min_descent_velocity_ms;
    for (int phase = FlightPhases::APOGEE; phase <= FlightPhases::LANDED; ++phase) {
        const PhaseTally &tally = walk.phases[size_t(phase)];
        if (tally.count > 0)
            min_descent_velocity_ms =
                std::min(min_descent_velocity_ms.value_or(INT_MAX), tally.min_velocity_ms);
    }
    // The conversion to double comes before the minus, since an integer 0 has no negative zero. A
    // smallest velocity of -12 gives a speed of 12.
    if (min_descent_velocity_ms)
        figures.max_descent_speed_ms = -static_cast<double>(*min_descent_velocity_ms);
    figures.drogue_descent_rate_ms = descent_rate(walk.drogue_fit);
    figures.main_descent_rate_ms = descent_rate(walk.main_fit);
    // A landing event means the tally has a record, so the first_slot that landing_speed starts
    // from is set.
    if (analysis.landing)
        figures.landing_speed_ms =
            landing_speed(walk.phases[size_t(FlightPhases::LANDED)], frequency_hz);
    figures.flight_time_s = difference(analysis.landing, analysis.lift_off);
    return analysis;
}

// The codes present, in order of their first record.
QList<int> codes_in_order(const SlotWalk &walk)
{
    // Absent codes are left out before sorting, because their first_rank of 0 would tie with the
    // flight's first record.
    QList<int> codes;
    for (int phase = 0; phase < SLOT_CODES; ++phase) {
        if (walk.phases[size_t(phase)].count > 0)
            codes.append(phase);
    }
    // No two present codes share a first record, so the order has no ties. Code 2 from rank 0 and
    // code 1 from rank 40 give 2, 1.
    std::sort(codes.begin(), codes.end(), [&](int a, int b) {
        return walk.phases[size_t(a)].first_rank < walk.phases[size_t(b)].first_rank;
    });
    return codes;
}

// Gives the figures flight_statistics computes from stored records, but from the tallies. codes
// must not be empty, or the velocity limits would keep their starting values.
FlightStatistics statistics_of(const SlotWalk &walk, const QList<int> &codes,
                               const FlightHeader &header)
{
    int min_velocity_ms = INT_MAX;
    int max_velocity_ms = INT_MIN;
    for (const int phase : codes) {
        min_velocity_ms = std::min(min_velocity_ms, walk.phases[size_t(phase)].min_velocity_ms);
        max_velocity_ms = std::max(max_velocity_ms, walk.phases[size_t(phase)].max_velocity_ms);
    }
    FlightStatistics statistics;
    statistics.header = statistics_header_values(header);
    FlightStatistics::RecordValues &over_records = statistics.records;
    over_records.toplam_kayit = static_cast<int>(walk.record_count);
    over_records.min_yukseklik_m = walk.altitudes.min_alt_cm / 100.0;
    over_records.max_yukseklik_m = walk.altitudes.max_alt_cm / 100.0;
    over_records.min_hiz_ms = min_velocity_ms;
    over_records.max_hiz_ms = max_velocity_ms;
    // Zero stands for no ascent or no descent: velocities between -40 and 0 give an ascent of 0
    // and a descent of -40.
    over_records.max_yukselis_hizi = max_velocity_ms > 0 ? max_velocity_ms : 0.0;
    over_records.max_inis_hizi = min_velocity_ms < 0 ? min_velocity_ms : 0.0;
    // Following codes keeps the entries in order of first appearance, as faz_dagilimi requires.
    for (const int phase : codes) {
        statistics.faz_dagilimi.append({FlightPhases::get_phase_name(phase),
                                        static_cast<int>(walk.phases[size_t(phase)].count)});
    }
    return statistics;
}

} // namespace

// Runs the walk first, since every later step reads its result, and gives none when no slot is
// accepted.
std::optional<FlightOverview> measured_flight_overview(QByteArrayView dump, double frequency_hz)
{
    const std::optional<MeasuredFlight> flight = measured_slots(dump, frequency_hz);
    if (!flight)
        return std::nullopt;
    const SlotWalk walk = walk_slots(*flight);
    if (walk.record_count == 0)
        return std::nullopt;

    FlightOverview overview;
    overview.header = flight->header;
    overview.record_count = walk.record_count;
    overview.first_time_s = Slots::time_s(0, frequency_hz);
    // The last rank is one below the count: 401 records at 200 Hz end at 2 s.
    overview.last_time_s = Slots::time_s(walk.record_count - 1, frequency_hz);
    const QList<int> codes = codes_in_order(walk);
    overview.statistics = statistics_of(walk, codes, flight->header);
    qsizetype invalid_phase_count = 0;
    for (const int phase : codes) {
        overview.phase_counts.append({phase, walk.phases[size_t(phase)].count});
        // The slot test admits codes up to 10, so codes above LANDED still count as records and
        // are reported as invalid here.
        if (phase > FlightPhases::LANDED)
            invalid_phase_count += walk.phases[size_t(phase)].count;
    }
    overview.analysis = analysis_of(walk, *flight);
    // Filled from the walk's own counts, so the checks below need no list of records.
    const RecordTally tally{walk.record_count, invalid_phase_count,
                            overview.last_time_s - overview.first_time_s};
    overview.validation = validate_flight(flight->header, tally);
    overview.plausibility = flight_plausibility(flight->header, false, tally);
    return overview;
}

} // namespace tavorin
