#pragma once

#include "flight/flight.h"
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

    // The jitter of a synthesised profile is seeded from the bytes of the dump being decoded,
    // so one file always gives one flight. A fixed seed instead seeds the generator once, and
    // each later profile draws on from where the last one stopped.
    EEPROMParser() = default;
    explicit EEPROMParser(std::uint32_t jitter_seed)
        : synthesizer_(jitter_seed), seeds_from_dump_(false)
    {
    }

    // The last successful decode; a failed decode leaves all three as they were.
    std::optional<FlightHeader> header;
    QList<FlightRecord> records;
    // True when the records were made up from the header's summary, not measured.
    bool records_synthesized = false;

    DecodeResult parse_eeprom_data(const QByteArray &data, double frequency_hz = 200);

    // Decode steps.
    DecodeResult _parse_standard_format(QByteArrayView data, double frequency_hz);
    DecodeResult _parse_arduino_format(QByteArrayView data);
    std::optional<FlightHeader> _parse_header(QByteArrayView header_data) const;
    int _find_actual_record_count(QByteArrayView records_data, int record_size) const;
    RecordDecodeResult _parse_records(QByteArrayView records_data, int record_count,
                                      double frequency_hz) const;
    QList<FlightRecord> _create_minimal_flight_data(const FlightHeader &flight_header);
    QList<FlightRecord> _create_arduino_flight_profile(FlightHeader &flight_header,
                                                       int apogee_meters);

    // The flight held, when there is one.
    std::optional<Flight> flight() const;

    // Summaries of header and records; none without a header or without records.
    std::optional<FlightStatistics> get_flight_statistics() const;
    // Writes the Turkish text report; false (and a console line) on failure.
    bool export_to_text(const QString &filename) const;
    // (valid, messages); valid exactly when there are no messages.
    std::pair<bool, QStringList> validate_data() const;

private:
    DecodeResult decode(QByteArrayView dump, double frequency_hz);
    // Seeds the synthesiser from the dump under decode, once per decode.
    void seed_from_dump();

    ProfileSynthesizer synthesizer_;
    bool seeds_from_dump_ = true;
    std::optional<QByteArrayView> unseeded_dump_; // set while a decode has not yet seeded
};

} // namespace tavorin
