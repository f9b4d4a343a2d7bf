#pragma once

// A simulator's "export data" CSV (OpenRocket and alike): comment lines start with "#"; the last
// comment line before the first data row names the columns, each with its unit in parentheses
// ("Time (s)", "Altitude (m)", "Vertical velocity (m/s)"; Turkish names as well: "Zaman (s)",
// "Yükseklik (m)", "İrtifa (ft)", "Dikey hız (m/s)"); the separator is a comma, a semicolon or
// a tab (a decimal comma is taken where the separator is not a comma, and in quoted cells);
// cells may be quoted (RFC 4180) and "NaN"; comment lines "# Event APOGEE occurred at
// t=27.782 seconds" are events. A first row of column names without "#" is taken too. Text
// that is not UTF-8 is read in the system's 8-bit encoding (Windows-1254 where that is UTF-8).

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace tavorin {

struct SimulationEvent {
    QString name; // as the simulator writes it: LIFTOFF, BURNOUT, APOGEE, ...
    double time_s = 0.0;
};

// Samples in SI units, in file order. Every time and altitude is finite; a velocity is NaN
// where its cell is, and velocity_ms is empty when the file has no velocity column.
struct SimulationData {
    QList<double> time_s;
    QList<double> altitude_m;
    QList<double> velocity_ms;
    QList<SimulationEvent> events;
};

struct SimulationReadResult {
    std::optional<SimulationData> data;
    QString error; // Turkish, when there is no data
};

// Units: time s, ms or min; altitude m, km or ft; vertical velocity m/s, km/h or ft/s. Rows
// whose time or altitude is not a finite number are skipped. Errors: binary data, no time or
// altitude column, an unknown unit of one of these columns, no data row, a time smaller than
// the row's before it (the line named), a line of over 4096 column names.
SimulationReadResult read_simulation_csv(QByteArrayView bytes);

} // namespace tavorin
