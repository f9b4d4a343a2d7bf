/*
 * Compares the flight time in the header with the time the samples would cover at the configured
 * rate. The overload taking a Flight passes its fields to the other one, whose result
 * sample_rate_warning puts into words.
 */
#include "flight/sample_rate_check.h"

#include "common/text_format.h"

#include <cmath>

namespace tavorin {
namespace {

constexpr double MISMATCH_FACTOR = 2.0;

} // namespace

std::optional<SampleRateCheck> check_sample_rate(const Flight &flight, double frequency_hz)
{
    return check_sample_rate(flight.header, flight.records_synthesized, flight.records.size(),
                             frequency_hz);
}

std::optional<SampleRateCheck> check_sample_rate(const FlightHeader &header,
                                                 bool records_synthesized, qsizetype record_count,
                                                 double frequency_hz)
{
    // Past this test both durations are above zero, so the division below is defined. NaN needs
    // isfinite, since it would pass the <= 0 test.
    if (records_synthesized || record_count == 0 || header.duration_s <= 0 ||
        !std::isfinite(frequency_hz) || frequency_hz <= 0)
        return std::nullopt;

    SampleRateCheck check;
    const double sample_count = static_cast<double>(record_count);
    check.header_duration_s = header.duration_s;
    check.samples_span_s = sample_count / frequency_hz;
    check.configured_rate_hz = frequency_hz;
    check.fitting_rate_hz = sample_count / check.header_duration_s;
    // Either side may be the longer one, and exactly twice still fits. 600 samples at 10 Hz span
    // 60 s: a header of 20 s is a mismatch with a fitting rate of 30 Hz, one of 30 s is not.
    check.mismatch = check.samples_span_s > MISMATCH_FACTOR * check.header_duration_s ||
                     check.header_duration_s > MISMATCH_FACTOR * check.samples_span_s;
    return check;
}

QString sample_rate_warning(const SampleRateCheck &check)
{
    if (!check.mismatch)
        return {};
    return format_text(">>> UYARI: Başlıktaki uçuş süresi ({:.0f} sn) ile {:g} Hz'te örneklerin "
                       "süresi ({:.2f} sn) uyuşmuyor; bu kayıtlara uyan örnekleme hızı yaklaşık "
                       "{:.1f} Hz.",
                       check.header_duration_s, check.configured_rate_hz, check.samples_span_s,
                       check.fitting_rate_hz);
}

} // namespace tavorin
