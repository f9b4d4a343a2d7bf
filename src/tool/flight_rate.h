#pragma once

#include "common/settings_map.h"
#include "tool/decoded_flight.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavorin::tool {

struct ChosenRate {
    double rate_hz = 0.0;
    RateSource source = RateSource::Config;
};

// The rate a dump is decoded at, as the window would: --rate when given, else the rate the
// console's logbook in `data_dir` keeps for this dump (read only), else the configured default.
ChosenRate choose_rate(std::optional<double> option_rate_hz, const QString &data_dir,
                       const SettingsMap &settings, const QByteArray &dump);

} // namespace tavorin::tool
