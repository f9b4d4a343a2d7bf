#pragma once

#include "flight/flight_header.h"
#include "flight/flight_phases.h"
#include "flight/flight_record.h"
#include "flight/flight_statistics.h"
#include "flight/profile_synthesizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <random>
#include <utility>

namespace tavorin {

// A decoded dump: a header (none on failure) and its records.
using DecodeResult = std::pair<std::optional<FlightHeader>, QList<FlightRecord>>;

// Declared in flight/internal/record_decode_result.h: only the decode and its tests need it.
struct RecordDecodeResult;

// Decodes dump files (standard and Arduino layouts) and keeps the last flight decoded. Where
// a dump has a summary but no samples, a ProfileSynthesizer makes the profile; statistics,
// validation and the report are the functions over a flight (flight_statistics,
// validate_flight, export_flight_report) applied to the flight it holds.
// Never throws: failures are results.
class EEPROMParser {
public:
    static constexpr std::uint32_t FORMAT_MAGIC = 0xB3901616u;
    static constexpr int HEADER_SIZE = 21;
    static constexpr int RECORD_SIZE = 4;
    static constexpr int ARDUINO_SUMMARY_SIZE = 10;

    // The jitter of synthesised profiles is seeded from the system; a fixed seed repeats it.
    EEPROMParser() : synthesizer_(std::random_device{}()) {}
    explicit EEPROMParser(std::uint32_t jitter_seed) : synthesizer_(jitter_seed) {}

    // The last successful decode; a failed decode leaves both as they were.
    std::optional<FlightHeader> header;
    QList<FlightRecord> records;

    DecodeResult parse_eeprom_data(const QByteArray &data, double frequency_hz = 200);

    // Decode steps.
    DecodeResult _parse_standard_format(QByteArrayView data, double frequency_hz);
    DecodeResult _parse_arduino_format(QByteArrayView data);
    std::optional<FlightHeader> _parse_header(QByteArrayView header_data) const;
    int _find_actual_record_count(QByteArrayView records_data, int record_size) const;
    RecordDecodeResult _parse_records(QByteArrayView records_data, int record_count,
                                      double frequency_hz) const;
    QList<FlightRecord> _create_minimal_flight_data(const FlightHeader &flight_header)
    {
        return synthesizer_.minimal_flight_data(flight_header);
    }
    QList<FlightRecord> _create_arduino_flight_profile(FlightHeader &flight_header,
                                                       int apogee_meters)
    {
        return synthesizer_.arduino_flight_profile(flight_header, apogee_meters);
    }

    // Summaries of header and records; none without a header or without records.
    std::optional<FlightStatistics> get_flight_statistics() const;
    // Writes the Turkish text report; false (and a console line) on failure.
    bool export_to_text(const QString &filename) const;
    // (valid, messages); valid exactly when there are no messages.
    std::pair<bool, QStringList> validate_data() const;

private:
    ProfileSynthesizer synthesizer_;
};

} // namespace tavorin
