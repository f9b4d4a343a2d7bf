/*
 * Takes the decoding rate from the first of three sources that has one and tags it with that
 * source.
 */
#include "tool/flight_rate.h"

#include "logbook/logbook_rate_lookup.h"
#include "tool/console_settings.h"

namespace tavorin::tool {

ChosenRate choose_rate(std::optional<double> option_rate_hz, const QString &data_dir,
                       const SettingsMap &settings, const QByteArray &dump)
{
    // Tests presence, not value: a given 0.0 would still win here.
    if (option_rate_hz)
        return {*option_rate_hz, RateSource::Option};
    if (const std::optional<double> stored_hz = stored_flight_rate_hz(data_dir, dump))
        return {*stored_hz, RateSource::Logbook};
    return {configured_rate_hz(settings), RateSource::Config};
}

} // namespace tavorin::tool
