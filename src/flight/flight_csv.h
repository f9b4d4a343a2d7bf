#pragma once

// The flight as CSV, for spreadsheets and for comparing flights later:
//
//   # Tavorin Flight Console uçuş verisi
//   # source_file: <name of the dump>
//   # sample_rate_hz: <rate the records were decoded at>
//   # records: measured | synthesized
//   # magic: 0x<8 hex digits>, then one line per header field (baseline_x10, phases,
//   #   max_alt_cm, duration_s, record_count, velocity_apogee_cm, altitude_apogee_cm)
//   time_s,altitude_m,velocity_ms,phase,phase_name
//   0.005,12.34,5,2,Motorlu Uçuş
//
// UTF-8 without a byte-order mark, "\n" line ends, comma separator, "." decimal mark.
// Altitude has exactly two decimals (the decoded centimetres), velocity is whole m/s, and time
// has the fewest decimals (1 to 9) that write every sample's time exactly, 9 where none does;
// a time that text would not give back within flight_csv_time_tolerance_s is written in the
// shortest form that reads back to the same double (huge times, in exponent form too).

#include "common/length_unit.h"
#include "flight/flight.h"
#include "flight/measured_flight.h"
#include "flight/time_order.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

namespace tavorin {

// How far a time read back from the CSV may be from the time written: half the last of nine
// decimals plus the relative slack of "exact".
double flight_csv_time_tolerance_s(double time_s);

// The CSV text of a flight. In feet the header row says so ("altitude_ft" with two decimals,
// "velocity_fts" with one); in metres the text is as above.
QByteArray flight_csv_bytes(const Flight &flight, const QString &source_file, double sample_rate_hz,
                            LengthUnit unit = LengthUnit::Metres);

// Receives a text in order, a piece at a time; false stops the writing.
using CsvPieceSink = std::function<bool(std::string_view piece)>;

// The text flight_csv_bytes gives for the flight decoded from the dump of `flight`, handed to
// `sink` in pieces of about a mebibyte, read from the dump's slots without storing the records;
// false when the sink stopped it.
bool write_measured_flight_csv(const MeasuredFlight &flight, const QString &source_file,
                               const CsvPieceSink &sink, LengthUnit unit = LengthUnit::Metres);

// Writes it to `path` in one replacing step; the error text (Turkish) when that fails.
std::optional<QString> export_flight_csv(const Flight &flight, const QString &source_file,
                                         double sample_rate_hz, const QString &path,
                                         LengthUnit unit = LengthUnit::Metres);

// A flight read back from its CSV.
struct FlightCsv {
    Flight flight;
    QString source_file;
    std::optional<double> sample_rate_hz;
    // The first row whose time is below the one before it; none when the times never go back.
    std::optional<BackwardTime> backward_time;
};

// Either a flight or the Turkish reason why the text is none.
struct FlightCsvReadResult {
    std::optional<FlightCsv> csv;
    QString error;
};

// Reads what flight_csv_bytes writes, in either unit. Rows whose time or altitude is not a finite
// number are skipped; no readable row is an error, as are text that is not UTF-8 and a missing
// header row.
FlightCsvReadResult read_flight_csv(QByteArrayView bytes);

// True when the text starts like a flight CSV of this program (its first comment line).
bool looks_like_flight_csv(QByteArrayView bytes);

} // namespace tavorin
