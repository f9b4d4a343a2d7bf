/*
 * Turns the programmer settings into the avrdude options that select the programmer and, for
 * serialupdi, its baud. programmer_arguments takes the name from configured_programmer and asks
 * configured_baud only on the serialupdi path, so a bad baud does not disturb a jtag2updi read.
 */
#include "device/programmer_choice.h"

#include <cmath>

namespace tavorin {
namespace {

// avrdude takes the baud as an int; anything above this is no serial line's rate.
constexpr double MAX_BAUD = 10'000'000.0;

// (set, baud) where an unset value is absent, null or an empty text; (true, none) is a value
// that is no usable baud.
std::pair<bool, std::optional<long>> configured_baud(const SettingsMap &settings)
{
    const auto found = settings.find(SERIALUPDI_BAUD_KEY);
    if (found == settings.end() || found->is_null())
        return {false, std::nullopt};
    double baud = 0.0;
    if (found->is_number()) {
        baud = found->get<double>();
    } else if (found->is_string()) {
        const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
        if (text.isEmpty())
            return {false, std::nullopt};
        bool ok = false;
        baud = text.toDouble(&ok);
        if (!ok)
            return {true, std::nullopt};
    } else {
        return {true, std::nullopt};
    }
    // The range is tested before the cast below, since converting a double that long cannot hold
    // is undefined. The text "115200" passes and gives 115200; 57600.5 fails the floor test.
    if (!std::isfinite(baud) || baud < 1.0 || baud > MAX_BAUD || std::floor(baud) != baud)
        return {true, std::nullopt};
    return {true, static_cast<long>(baud)};
}

} // namespace

QString configured_programmer(const SettingsMap &settings)
{
    // The default given here covers an absent key; the next line covers a value that is present
    // but blank.
    const QString value = setting_text(settings, PROGRAMMER_KEY, JTAG2UPDI).trimmed();
    return value.isEmpty() ? JTAG2UPDI : value;
}

std::pair<std::optional<QStringList>, std::optional<QString>>
programmer_arguments(const SettingsMap &settings)
{
    const QString programmer = configured_programmer(settings);
    if (programmer == JTAG2UPDI)
        return {QStringList{QStringLiteral("-c"), JTAG2UPDI}, std::nullopt};
    // The comparison is case-sensitive, so "SerialUPDI" is refused.
    if (programmer != SERIALUPDI)
        return {std::nullopt, QStringLiteral("Bilinmeyen programlayıcı ayarı: '%1' (jtag2updi "
                                             "veya serialupdi olmalı)")
                                  .arg(programmer)};
    QStringList arguments = {QStringLiteral("-c"), SERIALUPDI};
    const auto [set, baud] = configured_baud(settings);
    // Telling unset from unusable matters here: otherwise a mistyped baud would silently drop the
    // -b option.
    if (set && !baud)
        return {std::nullopt,
                QStringLiteral("Geçersiz serialupdi_baud ayarı: pozitif bir tam sayı olmalı")};
    if (baud)
        arguments << QStringLiteral("-b") << QString::number(*baud);
    return {arguments, std::nullopt};
}

} // namespace tavorin
