#include "session/shown_flight.h"

#include "session/console_tap.h"

#include <QFileInfo>

#include <cmath>

namespace tavorin {

ShownFlight::ShownFlight(QObject *parent) : QObject(parent) {}

ShownFlight::~ShownFlight() = default;

std::optional<ShowRefusal> ShownFlight::show(const QByteArray &bytes, const QString &path,
                                             double rate_hz)
{
    if (!std::isfinite(rate_hz) || rate_hz <= 0)
        return ShowRefusal{};
    // A decode that fails must not touch the flight on screen, so it runs on a decoder of its
    // own. The decoder says why a dump does not decode on the console only; its last line there
    // is the reason.
    EEPROMParser decoder;
    QStringList decoder_lines;
    DecodeResult decoded;
    {
        const ConsoleTap tap;
        decoded = decoder.parse_eeprom_data(bytes, rate_hz);
        decoder_lines = tap.lines();
    }
    const auto &[header, records] = decoded;
    if (!header || records.isEmpty())
        return ShowRefusal{decoder_lines.isEmpty() ? QString() : decoder_lines.constLast()};

    parser_ = std::move(decoder);
    bytes_ = bytes;
    path_ = path;
    rate_hz_ = rate_hz;
    flight_ = Flight{*header, records, parser_.records_synthesized};
    analysis_ = analyse_flight(*flight_, rate_hz);
    emit changed();
    return std::nullopt;
}

std::optional<ShowRefusal> ShownFlight::set_rate_hz(double rate_hz)
{
    if (!flight_)
        return ShowRefusal{};
    // Copies: show() replaces the members it is handed.
    const QByteArray bytes = bytes_;
    const QString path = path_;
    return show(bytes, path, rate_hz);
}

QString ShownFlight::file_name() const
{
    return QFileInfo(path_).fileName();
}

std::optional<double> ShownFlight::suggested_rate_hz() const
{
    if (!analysis_)
        return std::nullopt;
    const std::optional<SampleRateCheck> &check = analysis_->figures.sample_rate;
    if (!check || !check->mismatch)
        return std::nullopt;
    const double suggested_hz = rounded_rate_hz(check->fitting_rate_hz);
    if (!std::isfinite(suggested_hz) || suggested_hz <= 0 || suggested_hz == rate_hz_)
        return std::nullopt;
    return suggested_hz;
}

double rounded_rate_hz(double rate_hz)
{
    if (!std::isfinite(rate_hz) || rate_hz <= 0)
        return rate_hz;
    if (rate_hz >= 10)
        return std::round(rate_hz);
    // Two significant digits below 10 Hz.
    const double scale = std::pow(10.0, 1 - std::floor(std::log10(rate_hz)));
    return std::round(rate_hz * scale) / scale;
}

} // namespace tavorin
