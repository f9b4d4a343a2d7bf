/*
 * Holds the table behind the settings page: for each setting, a function that turns the stored
 * value into editor text and one that turns typed text into a value or a refusal. Parsing never
 * touches the map; storing an accepted value is a separate step through store_setting(), which
 * tells whether anything changed. The number editors share typed_number() and add their own range
 * checks. Choices are recognised by the text before the colon, so the offered texts and the checks
 * must keep the same names.
 */
#include "session/setting_rules.h"

#include "common/text_format.h"
#include "device/programmer_choice.h"
#include "device/read_timeout.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace tavorin {
namespace {

// Whole numbers are written as whole numbers: 200, not 200.0.
SettingsMap number_value(double number)
{
    // The bound keeps the cast exact: below 1e15 a double holds every whole number and long long
    // has ample room. So 200.0 is stored as the integer 200, while 12.5 goes on as a double.
    if (std::floor(number) == number && std::fabs(number) < 1e15)
        return SettingsMap(static_cast<long long>(number));
    return SettingsMap(number);
}

QString shown_number(const SettingsMap &settings, const char *key, double fallback)
{
    const auto found = settings.find(key);
    if (found != settings.end() && !found->is_number())
        return QString::fromStdString(found->dump()); // a hand-edited value, shown as it is
    return format_text("{:g}", setting_number(settings, key, fallback));
}

// The closure holds its own copies of both texts, so it stays valid inside the rule table after
// this call returns.
std::function<SettingEdit(const QString &)> positive_number(QString what, QString example)
{
    return [what, example](const QString &text) -> SettingEdit {
        const std::optional<double> number = typed_number(text);
        if (!number)
            return {std::nullopt,
                    format_text("{} bir sayı olmalı (örnek: {}); kaydedilmedi.", what, example)};
        if (*number <= 0)
            return {std::nullopt, format_text("{} 0'dan büyük olmalı; kaydedilmedi.", what)};
        return {number_value(*number), QString()};
    };
}

// A whole number of seconds from 1 to `max_s`, as the read's time-out takes it.
std::function<SettingEdit(const QString &)> whole_seconds(QString what, int max_s)
{
    return [what, max_s](const QString &text) -> SettingEdit {
        const std::optional<double> number = typed_number(text);
        // Text that is no number and a number that is not whole share one refusal: for 30.5 the
        // floor is 30, which differs, so it ends here before the range is looked at.
        if (!number || std::floor(*number) != *number)
            return {std::nullopt,
                    format_text("{} tam sayı saniye olmalı (örnek: 30); kaydedilmedi.", what)};
        if (*number < 1 || *number > max_s)
            return {std::nullopt,
                    format_text("{} 1 ile {} saniye arasında olmalı; kaydedilmedi.", what, max_s)};
        return {number_value(*number), QString()};
    };
}

// Empty text lets the locator search as before; otherwise an existing file.
SettingEdit existing_file(const QString &text)
{
    const QString path = text.trimmed();
    // Empty text must be accepted before the file checks, which would refuse it as not found.
    if (path.isEmpty())
        return {SettingsMap(""), QString()};
    const QFileInfo file(path);
    if (!file.exists())
        return {std::nullopt,
                format_text("Dosya bulunamadı: {}; kaydedilmedi.", QDir::toNativeSeparators(path))};
    // A folder passes exists(), so it needs this test of its own.
    if (!file.isFile())
        return {std::nullopt, format_text("Bu bir dosya değil: {}; kaydedilmedi.",
                                          QDir::toNativeSeparators(path))};
    return {SettingsMap(QDir::toNativeSeparators(path).toStdString()), QString()};
}

// The closure keeps the pointer and not a copy of the key, so `key` must outlive the rule; the
// table passes string literals.
std::function<QString(const SettingsMap &)> shown_text(const char *key)
{
    return [key](const SettingsMap &settings) { return setting_text(settings, key, QString()); };
}

// The programmer's choices: its avrdude name, then what it needs, in one line.
const QString JTAG2UPDI_CHOICE =
    QStringLiteral("jtag2updi: jtag2updi yazılımı yüklenmiş bir Arduino (Nano/Uno) gerekir");
const QString SERIALUPDI_CHOICE =
    QStringLiteral("serialupdi: USB-seri adaptör; TX yaklaşık 4,7 kΩ dirençle, RX doğrudan "
                   "UPDI hattına");

// Gives back the same constants that the rule offers as choices, so the text shown for a known
// name matches an offered entry exactly.
QString shown_programmer(const SettingsMap &settings)
{
    const QString programmer = configured_programmer(settings);
    if (programmer == JTAG2UPDI)
        return JTAG2UPDI_CHOICE;
    if (programmer == SERIALUPDI)
        return SERIALUPDI_CHOICE;
    return programmer; // a hand-edited name: no choice is shown for it
}

SettingEdit chosen_programmer(const QString &text)
{
    // Cuts a choice down to its name: the long serialupdi text gives "serialupdi", and a bare name
    // without a colon comes through whole. A reworded choice must still start with the name and a
    // colon.
    const QString name = text.section(QLatin1Char(':'), 0, 0).trimmed();
    if (name == JTAG2UPDI || name == SERIALUPDI)
        return {SettingsMap(name.toStdString()), QString()};
    return {std::nullopt, QStringLiteral("Programlayıcı jtag2updi ya da serialupdi olmalı; "
                                         "kaydedilmedi.")};
}

// The length unit's choices: the unit's symbol, then what it is.
const QString METRES_CHOICE = QStringLiteral("m: metre");
const QString FEET_CHOICE = QStringLiteral("ft: fit (feet)");

QString shown_units(const SettingsMap &settings)
{
    return setting_text(settings, "units", QStringLiteral("m")) == QLatin1String("ft")
               ? FEET_CHOICE
               : METRES_CHOICE;
}

SettingEdit chosen_units(const QString &text)
{
    const QString symbol = text.section(QLatin1Char(':'), 0, 0).trimmed();
    if (symbol == QLatin1String("m") || symbol == QLatin1String("ft"))
        return {SettingsMap(symbol.toStdString()), QString()};
    return {std::nullopt, QStringLiteral("Birim m ya da ft olmalı; kaydedilmedi.")};
}

// avrdude takes the baud as an int; no serial line runs above this.
constexpr double MAX_BAUD = 10'000'000;

QString shown_baud(const SettingsMap &settings)
{
    const auto found = settings.find(SERIALUPDI_BAUD_KEY);
    if (found == settings.end() || found->is_null())
        return QString();
    // A string is taken by its contents, since dump() would put JSON quotes round it.
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    if (found->is_number())
        return format_text("{:g}", found->get<double>());
    return QString::fromStdString(found->dump());
}

// Empty text leaves the baud to avrdude.
SettingEdit typed_baud(const QString &text)
{
    // Must come before typed_number(), which gives none for blank text and would turn it into a
    // refusal.
    if (text.trimmed().isEmpty())
        return {SettingsMap(""), QString()};
    const std::optional<double> number = typed_number(text);
    if (!number || std::floor(*number) != *number)
        return {std::nullopt, QStringLiteral("Hız tam sayı olmalı (örnek: 115200); kaydedilmedi.")};
    if (*number < 1 || *number > MAX_BAUD)
        return {std::nullopt, QStringLiteral("Hız 1 ile 10000000 arasında olmalı; kaydedilmedi.")};
    return {number_value(*number), QString()};
}

} // namespace

std::optional<double> typed_number(const QString &text)
{
    QString typed = text.trimmed();
    // A comma is a decimal sign here and no thousands separator: "12,5" reads as 12.5 and "1,234"
    // as 1.234, while "1.234,5" becomes "1.234.5" and is refused.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = QLocale::c().toDouble(typed, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool store_setting(SettingsMap &settings, const char *key, const SettingsMap &value)
{
    const auto found = settings.find(key);
    // A missing key counts as a change, so its first value is written and true is returned.
    if (found != settings.end() && *found == value)
        return false;
    settings[key] = value;
    return true;
}

const std::vector<SettingRule> &setting_rules()
{
#ifdef Q_OS_WIN
    const QString program_filter = QStringLiteral("Program (*.exe);;All (*)");
#else
    const QString program_filter = QStringLiteral("All (*)");
#endif
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay good. The entries are filled by position in the order of SettingRule's members: an
    // unused one needs its {}, and a member added in the middle shifts the rest. A trailing
    // names_tool_file left out is false.
    static const std::vector<SettingRule> rules = {
        {"flight_frequency",
         QStringLiteral("Varsayılan örnekleme hızı (Hz)"),
         SettingRule::Input::Text,
         QStringLiteral("200"),
         {},
         {},
         [](const SettingsMap &settings) {
             return shown_number(settings, "flight_frequency", 200);
         },
         positive_number(QStringLiteral("Örnekleme hızı"), QStringLiteral("200"))},
        {"avrdude_path",
         QStringLiteral("avrdude programı"),
         SettingRule::Input::File,
         QStringLiteral("Boş: tools klasöründe ve PATH'te aranır"),
         {},
         program_filter,
         shown_text("avrdude_path"),
         existing_file,
         /*names_tool_file=*/true},
        {"avrdude_conf",
         QStringLiteral("avrdude.conf dosyası"),
         SettingRule::Input::File,
         QStringLiteral("Boş: avrdude'un yanında ve tools klasöründe aranır"),
         {},
         QStringLiteral("avrdude.conf (*.conf);;All (*)"),
         shown_text("avrdude_conf"),
         existing_file,
         /*names_tool_file=*/true},
        {"read_timeout_s",
         QStringLiteral("Okuma zaman aşımı (s)"),
         SettingRule::Input::Text,
         QStringLiteral("30"),
         {},
         {},
         [](const SettingsMap &settings) {
             return shown_number(settings, "read_timeout_s", DEFAULT_READ_TIMEOUT_S);
         },
         whole_seconds(QStringLiteral("Zaman aşımı"), MAX_READ_TIMEOUT_S)},
        {PROGRAMMER_KEY,
         QStringLiteral("Programlayıcı"),
         SettingRule::Input::Choice,
         {},
         {JTAG2UPDI_CHOICE, SERIALUPDI_CHOICE},
         {},
         shown_programmer,
         chosen_programmer},
        {SERIALUPDI_BAUD_KEY,
         QStringLiteral("serialupdi hızı (baud)"),
         SettingRule::Input::Text,
         QStringLiteral("Boş: avrdude'un varsayılanı (115200)"),
         {},
         {},
         shown_baud,
         typed_baud},
        {"units",
         QStringLiteral("Uzunluk birimi (grafik, analiz, belgeler)"),
         SettingRule::Input::Choice,
         {},
         {METRES_CHOICE, FEET_CHOICE},
         {},
         shown_units,
         chosen_units},
    };
    return rules;
}

const SettingRule *find_setting_rule(const QString &key)
{
    for (const SettingRule &rule : setting_rules()) {
        if (key == QLatin1String(rule.key))
            return &rule;
    }
    return nullptr;
}

} // namespace tavorin
