#pragma once

// A second flight to lay over the first: from a dump (decoded at the current sample rate),
// from a flight CSV of this program or from a simulator's CSV export.

#include "flight/flight.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace tavorin {

struct ComparisonEvent {
    QString name; // a simulator's own name (APOGEE), or LIFTOFF, BURNOUT, APOGEE, DROGUE,
                  // MAIN, LANDING for a recorded flight
    double time_s = 0.0;
};

// Samples in file order, SI units, every time and altitude finite. velocity_ms is empty when
// the source has none, else as long as time_s (NaN where a simulator left a cell empty).
struct ComparisonFlight {
    QString name; // the file's name, for the legend
    QList<double> time_s;
    QList<double> altitude_m;
    QList<double> velocity_ms;
    QList<ComparisonEvent> events;
    // A simulation's LIFTOFF event, a recorded flight's first powered sample; else the first
    // sample more than 1 m up; none when no sample is.
    std::optional<double> lift_off_time_s;
};

enum class ComparisonSource { Dump, FlightCsv, SimulationCsv };

struct ComparisonLoadResult {
    std::optional<ComparisonFlight> flight;
    QString error; // Turkish, for the "Hata" box, when there is no flight
};

// Files above this are refused before they are read.
constexpr qint64 MAX_COMPARISON_FILE_BYTES = 64LL * 1024 * 1024;

// A ".bin" file is a dump; other files are a flight CSV when they start like one, else a
// simulation export.
ComparisonSource comparison_source_of(const QString &path, const QByteArray &bytes);

// Reads and converts the file at `path`; `frequency_hz` times the samples of a dump.
ComparisonLoadResult load_comparison_flight(const QString &path, double frequency_hz);

// The same from bytes already read; `name` names the flight.
ComparisonLoadResult comparison_flight_from_bytes(const QByteArray &bytes, const QString &name,
                                                  ComparisonSource source, double frequency_hz);

// A recorded flight as a comparison flight.
ComparisonFlight comparison_flight_of(const Flight &flight, const QString &name);

} // namespace tavorin
