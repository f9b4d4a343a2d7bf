/*
 * Converts a dump, a recorded flight CSV or a simulation CSV into the same ComparisonFlight.
 * load_comparison_flight reads the file under a size limit, has comparison_source_of pick the
 * format and hands the bytes to comparison_flight_from_bytes, whose reader feeds one of the two
 * comparison_flight_of overloads. Both overloads take the lift-off time from an event if there is
 * one, else from the altitude. File refusals, reader errors and standard exceptions come back as
 * an error text naming the file.
 */
#include "flight/comparison_flight.h"

#include "common/bounded_file_read.h"
#include "common/text_format.h"
#include "flight/eeprom_parser.h"
#include "flight/flight_analysis.h"
#include "flight/flight_csv.h"
#include "flight/simulation_csv.h"

#include <QFileInfo>
#include <cmath>

namespace tavorin {
namespace {

constexpr double LIFT_OFF_HEIGHT_M = 1.0;

// Returns the time of the first qualifying sample itself, without interpolating: heights 0, 0.4,
// 1.0 and 3.2 at 0, 0.1, 0.2 and 0.3 s give 0.3, since exactly 1.0 does not pass. A NaN altitude
// fails the comparison and is skipped. time_s must be at least as long as altitude_m.
std::optional<double> first_above_ground(const QList<double> &time_s,
                                         const QList<double> &altitude_m)
{
    for (qsizetype i = 0; i < altitude_m.size(); ++i) {
        if (altitude_m[i] > LIFT_OFF_HEIGHT_M)
            return time_s[i];
    }
    return std::nullopt;
}

// The spellings follow the simulator's style of event name, so both kinds of flight can be
// searched by name; LIFTOFF is the literal the simulation overload looks for. With no default
// case, a compiler can warn when a new kind lacks a name.
const char *event_name(FlightEventKind kind)
{
    switch (kind) {
    case FlightEventKind::LiftOff: return "LIFTOFF";
    case FlightEventKind::Burnout: return "BURNOUT";
    case FlightEventKind::Apogee: return "APOGEE";
    case FlightEventKind::Drogue: return "DROGUE";
    case FlightEventKind::Main: return "MAIN";
    case FlightEventKind::Landing: return "LANDING";
    }
    return "";
}

ComparisonLoadResult failure(const QString &error)
{
    return {std::nullopt, error};
}

ComparisonFlight comparison_flight_of(SimulationData data, const QString &name)
{
    ComparisonFlight flight;
    flight.name = name;
    flight.time_s = std::move(data.time_s);
    flight.altitude_m = std::move(data.altitude_m);
    flight.velocity_ms = std::move(data.velocity_ms);
    for (const SimulationEvent &event : data.events) {
        flight.events.append({event.name, event.time_s});
        // The first LIFTOFF wins; later ones are kept as events but do not move the time.
        if (!flight.lift_off_time_s && event.name == QLatin1String("LIFTOFF"))
            flight.lift_off_time_s = event.time_s;
    }
    // Must read the flight's lists, as those in data have been moved from.
    if (!flight.lift_off_time_s)
        flight.lift_off_time_s = first_above_ground(flight.time_s, flight.altitude_m);
    return flight;
}

} // namespace

ComparisonFlight comparison_flight_of(const Flight &flight, const QString &name)
{
    ComparisonFlight comparison;
    comparison.name = name;
    comparison.time_s.reserve(flight.records.size());
    comparison.altitude_m.reserve(flight.records.size());
    comparison.velocity_ms.reserve(flight.records.size());
    for (const FlightRecord &record : flight.records) {
        // Dropping the whole record keeps the three lists the same length, so one index still
        // means one sample in each.
        if (!std::isfinite(record.time_s))
            continue;
        comparison.time_s.append(record.time_s);
        comparison.altitude_m.append(record.altitude_m());
        comparison.velocity_ms.append(record.velocity_ms_float());
    }
    // The rate does not change the events; any positive one will do.
    const FlightAnalysis analysis = analyse_flight(flight, 1.0);
    for (const FlightEvent &event : analysis.events())
        comparison.events.append({QString::fromLatin1(event_name(event.kind)), event.time_s});
    // A flight with synthesised records gets no events from analyse_flight, so its lift-off comes
    // from the altitude.
    if (analysis.lift_off)
        comparison.lift_off_time_s = analysis.lift_off->time_s;
    else
        comparison.lift_off_time_s = first_above_ground(comparison.time_s, comparison.altitude_m);
    return comparison;
}

ComparisonSource comparison_source_of(const QString &path, const QByteArray &bytes)
{
    // The extension outranks the content: FLIGHT.BIN is a dump even when its bytes read like a
    // CSV.
    if (path.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive))
        return ComparisonSource::Dump;
    return looks_like_flight_csv(bytes) ? ComparisonSource::FlightCsv
                                        : ComparisonSource::SimulationCsv;
}

ComparisonLoadResult comparison_flight_from_bytes(const QByteArray &bytes, const QString &name,
                                                  ComparisonSource source, double frequency_hz)
{
    try {
        switch (source) {
        case ComparisonSource::Dump: {
            EEPROMParser parser;
            // The parser is new for this dump, so a failed decode leaves it without a flight; the
            // returned pair is not needed.
            parser.parse_eeprom_data(bytes, frequency_hz);
            const std::optional<Flight> flight = parser.flight();
            if (!flight || flight->records.isEmpty())
                return failure(format_text("Döküm çözülemedi: {}", name));
            return {comparison_flight_of(*flight, name), QString()};
        }
        case ComparisonSource::FlightCsv: {
            FlightCsvReadResult read = read_flight_csv(bytes);
            if (!read.csv)
                return failure(format_text("{}: {}", name, read.error));
            if (read.csv->backward_time)
                return failure(
                    format_text("{}: {}", name, backward_time_text(*read.csv->backward_time)));
            return {comparison_flight_of(read.csv->flight, name), QString()};
        }
        case ComparisonSource::SimulationCsv: {
            SimulationReadResult read = read_simulation_csv(bytes);
            if (!read.data)
                return failure(format_text("{}: {}", name, read.error));
            return {comparison_flight_of(std::move(*read.data), name), QString()};
        }
        }
    } catch (const std::bad_alloc &) {
        // bad_alloc is itself a std::exception, so its handler has to come first to give its own
        // text.
        return failure(format_text("{}: bellek yetersiz.", name));
    } catch (const std::exception &error) {
        return failure(format_text("{}: {}", name, QString::fromUtf8(error.what())));
    }
    return failure(format_text("{}: bilinmeyen kaynak.", name));
}

ComparisonLoadResult load_comparison_flight(const QString &path, double frequency_hz)
{
    const QString name = QFileInfo(path).fileName();
    const BoundedFileRead read = read_bounded_file(path, MAX_COMPARISON_FILE_BYTES);
    if (!read.bytes) {
        switch (read.refusal) {
        case FileRefusal::Missing: return failure(format_text("Dosya bulunamadı: {}", path));
        case FileRefusal::Folder:
        case FileRefusal::NotRegular:
        case FileRefusal::NotRegularOnOpen:
            return failure(format_text("Normal bir dosya değil: {}", path));
        case FileRefusal::TooLarge:
        case FileRefusal::TooLargeOnOpen:
            return failure(format_text("Dosya çok büyük (64 MiB üstü): {}", name));
        case FileRefusal::OpenFailed:
            return failure(format_text("Dosya açılamadı: {}: {}", name, read.system_reason));
        // Leaves the switch for the shared message below, which also covers a refusal value the
        // switch does not list.
        case FileRefusal::ReadFailed: break;
        }
        return failure(format_text("Dosya okunamadı: {}: {}", name, read.system_reason));
    }
    const QByteArray &bytes = *read.bytes;
    return comparison_flight_from_bytes(bytes, name, comparison_source_of(path, bytes),
                                        frequency_hz);
}

} // namespace tavorin
