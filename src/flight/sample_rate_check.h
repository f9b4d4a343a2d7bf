#pragma once

#include "flight/flight.h"

#include <QString>
#include <optional>

namespace tavorin {

// Whether the configured sample rate fits a flight: the header's duration against the span of
// the samples at that rate (sample count / rate). They disagree when one is more than twice the
// other; the rate that would fit is the sample count over the header's duration.
struct SampleRateCheck {
    double header_duration_s = 0.0;
    double samples_span_s = 0.0;
    double configured_rate_hz = 0.0;
    double fitting_rate_hz = 0.0;
    bool mismatch = false;
};

// None where there is nothing to weigh: a synthesised flight (its times do not come from the
// rate), no records, a duration that is not positive, a rate that is not positive and finite.
std::optional<SampleRateCheck> check_sample_rate(const Flight &flight, double frequency_hz);
// The same from the header, whether the records were synthesised and how many there are.
std::optional<SampleRateCheck> check_sample_rate(const FlightHeader &header,
                                                 bool records_synthesized, qsizetype record_count,
                                                 double frequency_hz);

// The Turkish log line for a mismatch, naming the rate that would fit; empty when they agree.
QString sample_rate_warning(const SampleRateCheck &check);

} // namespace tavorin
