/*
 * Decodes a short summary that holds an apogee and a ground pressure but no samples, and builds a
 * made-up flight profile from it. Implausible values are replaced with a printed warning instead
 * of failing the decode. The parser's own header and records are set only at the end, so data that
 * is too short leaves them as they were.
 */
#include "common/console.h"
#include "flight/eeprom_parser.h"
#include "flight/internal/dump_bytes.h"
#include "flight/truncate_to_int32.h"

#include <fmt/format.h>

namespace tavorin {
namespace {

// Plausible ground pressures lie strictly between these; anything else (NaN too) is replaced.
constexpr double MIN_BASELINE_HPA = 300.0;
constexpr double MAX_BASELINE_HPA = 1200.0;
constexpr double STANDARD_BASELINE_HPA = 1013.25;
// An apogee above this is taken for garbage and replaced by a modest one.
constexpr int MAX_APOGEE_M = 20000;
constexpr int FALLBACK_APOGEE_M = 1000;

} // namespace

DecodeResult EEPROMParser::_parse_arduino_format(QByteArrayView data)
{
    if (data.size() < ARDUINO_SUMMARY_SIZE) {
        console_print("Arduino format için yetersiz veri (minimum 10 byte)");
        return {std::nullopt, {}};
    }

    const char *bytes = data.data();
    // The three fields are packed without padding: bytes 0 to 3, 4 to 5 and 6 to 9.
    const std::uint32_t magic = dump_bytes::u32(bytes + 0);
    const int apogee_as_read_m = dump_bytes::u16(bytes + 4);
    const double baseline_as_read_hpa = static_cast<double>(dump_bytes::f32(bytes + 6));
    console_print(fmt::format("Arduino veriler: Apogee={}m, Baseline={:.1f}hPa", apogee_as_read_m,
                              baseline_as_read_hpa));

    double baseline_hpa = baseline_as_read_hpa;
    // Written as a negated range because NaN fails every comparison; testing for "too low or too
    // high" would let it through.
    if (!(baseline_hpa > MIN_BASELINE_HPA && baseline_hpa < MAX_BASELINE_HPA)) {
        console_print(
            fmt::format("Uyarı: Baseline pressure geçersiz ({:.1f} hPa)", baseline_as_read_hpa));
        baseline_hpa = STANDARD_BASELINE_HPA;
    }
    int apogee_m = apogee_as_read_m;
    // Exactly 20000 is kept, while 25000 becomes 1000.
    if (apogee_m > MAX_APOGEE_M) {
        console_print(fmt::format("Uyarı: Apogee çok yüksek ({} m)", apogee_as_read_m));
        apogee_m = FALLBACK_APOGEE_M;
    }

    FlightHeader decoded_header;
    decoded_header.magic = magic;
    // Tenths of a hectopascal: the standard 1013.25 gives 10132.5 before the conversion to an
    // integer.
    decoded_header.baseline_x10 = truncate_to_int32(baseline_hpa * 10.0);
    decoded_header.phases = 4;
    decoded_header.max_alt_cm = apogee_m * 100;
    decoded_header.duration_s = 60; // the profile sets its own duration
    decoded_header.record_count = 0;
    decoded_header.velocity_apogee_cm = 0;
    decoded_header.altitude_apogee_cm = apogee_m * 100;

    QList<FlightRecord> profile = _create_arduino_flight_profile(decoded_header, apogee_m);

    header = decoded_header;
    // The copy has to be taken before the profile is moved into the result.
    records = profile;
    records_synthesized = true;
    return {decoded_header, std::move(profile)};
}

} // namespace tavorin
