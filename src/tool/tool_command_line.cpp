/*
 * Turns the argument list into one CommandLine value: the help text, the version text, a usage
 * error with one Turkish line, or a ToolRequest ready to run. parse_command_line() goes from the
 * general to the particular: option syntax, help and version, the subcommand, its positional
 * arguments, which options suit it, and last the option values. The first problem found ends the
 * parse, so the order of the checks decides which message the user sees. Nothing here prints,
 * exits or opens a file, so the caller can parse before it creates an application object.
 */
#include "tool/tool_command_line.h"

#include "build_version.h"
#include "device/read_timeout.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace tavorin::tool {
namespace {

// Pictures are held whole in memory: 10000 x 10000 pixels are 400 MB.
constexpr int MAX_PICTURE_SIDE = 10000;

// One row of the table that maps a typed word to its subcommand.
struct SubcommandName {
    const char *name;
    Subcommand subcommand;
};
// The names are also spelled out by hand in help_text(), in the "no command" message and in the
// option checks of parse_command_line(), so a new subcommand has to be added there as well.
constexpr SubcommandName SUBCOMMANDS[] = {
    {"info", Subcommand::Info}, {"report", Subcommand::Report}, {"csv", Subcommand::Csv},
    {"png", Subcommand::Png},   {"hex", Subcommand::Hex},       {"read", Subcommand::Read},
    {"pdf", Subcommand::Pdf},   {"xlsx", Subcommand::Xlsx},
};

// Matches the whole name and its case: "png" is found, "PNG" and "pn" are not.
std::optional<Subcommand> subcommand_named(const QString &name)
{
    for (const SubcommandName &entry : SUBCOMMANDS) {
        if (name == QLatin1String(entry.name))
            return entry.subcommand;
    }
    return std::nullopt;
}

std::optional<double> parse_rate(const QString &text)
{
    bool ok = false;
    const double rate_hz = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(rate_hz) || rate_hz <= 0)
        return std::nullopt;
    return rate_hz;
}

// Whole seconds, 1 to a day.
std::optional<int> parse_timeout(const QString &text)
{
    bool ok = false;
    // toInt() refuses fractions such as "1.5" and values too large for an int. The error text in
    // parse_command_line() spells out the range 1-86400 itself, so it has to change together with
    // MAX_READ_TIMEOUT_S.
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok || seconds < 1 || seconds > MAX_READ_TIMEOUT_S)
        return std::nullopt;
    return seconds;
}

// "1600x900" gives QSize(1600, 900); a capital X works too, but spaces around it do not.
std::optional<QSize> parse_size(const QString &text)
{
    // At most five digits a side, so the toInt() calls below cannot overflow. Five digits still
    // allow 0 and 99999, which is why the range is checked afterwards: "0x10" matches the pattern
    // and is then refused.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE)
        return std::nullopt;
    return QSize(width, height);
}

// The one line for what QCommandLineParser refused: an unknown option, or an option without
// its value (or a flag given one).
UsageError parser_error(const QCommandLineParser &parser)
{
    // Just the first unknown name is reported, to keep the error to one line. The parser gives
    // names without their dashes, so they are put back by length: "x" becomes "-x" and "foo"
    // becomes "--foo".
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString &name = unknown.first();
        return {QStringLiteral("Bilinmeyen seçenek: ") +
                (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name};
    }
    // No unknown name is left to blame, so the parse failed over a value, and the message does not
    // say which option it was.
    return {QStringLiteral("Seçenek eksik ya da fazla değerle verildi (bkz. --help)")};
}

} // namespace

// Written by hand in place of the parser's generated help, which is why the options below are
// declared with empty descriptions. A new option must be added both here and there, and the
// defaults and limits quoted in this text do not follow the constants.
QString help_text()
{
    return QStringLiteral(
        "Kullanım: tavorin-flight-tool KOMUT [DÖKÜM] [SEÇENEKLER]\n"
        "\n"
        "Tavorin altimetresinin EEPROM dökümlerini çözer, raporlar, çizer ve cihazdan okur.\n"
        "\n"
        "Komutlar:\n"
        "  info DÖKÜM [--json]             Düzen, başlık değerleri, örnek sayısı, ölçülmüş ya da\n"
        "                                  üretilmiş veri ve uçuş özeti\n"
        "  report DÖKÜM -o DOSYA           Türkçe metin raporu (panelin dışa aktardığının aynısı)\n"
        "  csv DÖKÜM -o DOSYA              Uçuşun CSV tablosu\n"
        "  png DÖKÜM -o DOSYA [--size GxY] Uçuş grafiği PNG olarak (varsayılan 1600x900)\n"
        "  pdf DÖKÜM -o DOSYA              A4 uçuş raporu PDF olarak (grafik, olaylar, değerler)\n"
        "  xlsx DÖKÜM -o DOSYA             Excel çalışma kitabı (örnekler, analiz, uçuş)\n"
        "  hex DÖKÜM                       Baytların onaltılık görünümü\n"
        "  read --port PORT -o DÖKÜM [--timeout SN] [--programmer AD]\n"
        "                                  Cihazın EEPROM'unu avrdude ile okur\n"
        "\n"
        "Seçenekler:\n"
        "  -o, --output DOSYA  Çıktı dosyası; \"-\" standart çıktı. Dosya yalnızca iş\n"
        "                      başarıyla bittiğinde ve bütün olarak yazılır.\n"
        "  --rate HZ           Örnekleme hızı (Hz); verilmezse uçuş defterinin bu döküm\n"
        "                      için sakladığı hız, o da yoksa konsolun config.json\n"
        "                      dosyasındaki flight_frequency değeri\n"
        "  --json              info çıktısı tek bir JSON nesnesi olarak\n"
        "  --size GxY          png resminin genişliği ve yüksekliği (piksel)\n"
        "  --port PORT         read için programlayıcının portu (ör. /dev/ttyUSB0, COM3)\n"
        "  --timeout SN        read, avrdude bu kadar saniye yeni satır yazmazsa durur;\n"
        "                      verilmezse config.json'daki read_timeout_s (varsayılan 30)\n"
        "  --programmer AD     read için programlayıcı: jtag2updi ya da serialupdi;\n"
        "                      verilmezse config.json dosyasındaki programmer değeri\n"
        "  --units m|ft        info metninin, csv tablosunun, png grafiğinin ve pdf\n"
        "                      raporunun uzunluk birimi (varsayılan m)\n"
        "  --verbose           Ayrıntılı tanı satırları (DEBUG: ...) standart hataya\n"
        "  -h, --help          Bu yardımı gösterir\n"
        "  --version           Sürümü ve derlendiği git işlemesini gösterir\n"
        "\n"
        "DÖKÜM yerine \"-\" standart girdiyi okur. 64 MiB'den büyük dosyalar, klasörler ve\n"
        "aygıt dosyaları reddedilir. Çıktı dosyası girdinin kendisi olamaz.\n"
        "\n"
        "Çıkış kodları: 0 başarılı, 1 iş başarısız (çözülemeyen döküm, başarısız okuma,\n"
        "yazılamayan dosya), 2 kullanım hatası, 130 ve 143 okuma SIGINT ya da SIGTERM ile\n"
        "durduruldu.\n");
}

QString version_text()
{
    // Both macros must expand to string literals, since they are joined with their neighbours into
    // one literal at compile time.
    return QStringLiteral("tavorin-flight-tool " TAVORIN_VERSION " (git " TAVORIN_GIT_COMMIT ")");
}

// `arguments` must begin with the program's name, which the parser skips. A value option that is
// repeated counts with its last value: "--rate 50 --rate 100" asks for 100.
CommandLine parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help_option(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version_option(QStringLiteral("version"));
    const QCommandLineOption output_option(
        QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(),
        QStringLiteral("DOSYA"));
    const QCommandLineOption rate_option(QStringLiteral("rate"), QString(), QStringLiteral("HZ"));
    const QCommandLineOption json_option(QStringLiteral("json"));
    const QCommandLineOption size_option(QStringLiteral("size"), QString(), QStringLiteral("GxY"));
    const QCommandLineOption port_option(QStringLiteral("port"), QString(), QStringLiteral("PORT"));
    const QCommandLineOption timeout_option(QStringLiteral("timeout"), QString(),
                                            QStringLiteral("SN"));
    const QCommandLineOption programmer_option(QStringLiteral("programmer"), QString(),
                                               QStringLiteral("AD"));
    const QCommandLineOption verbose_option(QStringLiteral("verbose"));
    const QCommandLineOption units_option(QStringLiteral("units"), QString(),
                                          QStringLiteral("m|ft"));
    parser.addOptions({help_option, version_option, output_option, rate_option, json_option,
                       size_option, port_option, timeout_option, programmer_option, verbose_option,
                       units_option});

    // parse() reports failure to the caller, whereas process() would print a message and end the
    // program itself. As this comes first, an unknown option is an error even next to --help.
    if (!parser.parse(arguments))
        return parser_error(parser);
    // Answered before the command is looked at, so "--help" works alone and also after a command
    // that lacks its dump. Help wins when --version is given too.
    if (parser.isSet(help_option))
        return HelpText{help_text()};
    if (parser.isSet(version_option))
        return VersionText{version_text()};

    // The parser counts a lone "-" as a positional argument and not as an option, so standard
    // input can be named as the dump.
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return UsageError{QStringLiteral(
            "Komut verilmedi (info, report, csv, png, pdf, xlsx, hex, read; bkz. --help)")};
    const QString command = positional.takeFirst();
    const std::optional<Subcommand> subcommand = subcommand_named(command);
    if (!subcommand)
        return UsageError{QStringLiteral("Bilinmeyen komut: ") + command};

    ToolRequest request;
    request.subcommand = *subcommand;
    const bool is_read = *subcommand == Subcommand::Read;
    // `read` takes no dump from the command line because it produces one; any word after the
    // command is then reported as extra below.
    if (!is_read) {
        if (positional.isEmpty())
            return UsageError{
                QStringLiteral("DÖKÜM dosyası verilmedi (standart girdi için \"-\")")};
        request.dump_path = positional.takeFirst();
    }
    if (!positional.isEmpty())
        return UsageError{QStringLiteral("Fazla argüman: ") + positional.first()};

    // Gives an error when an option was typed with a subcommand that has no use for it, and
    // nothing otherwise. The message shows the last of the option's names, the long one: "-o" with
    // `hex` is reported as "--output".
    const auto only_with = [&](const QCommandLineOption &option, bool allowed,
                               const char *subcommands) -> std::optional<UsageError> {
        if (parser.isSet(option) && !allowed)
            return UsageError{QStringLiteral("--%1 yalnızca %2 ile kullanılır")
                                  .arg(option.names().constLast(), QLatin1String(subcommands))};
        return std::nullopt;
    };
    // Of the subcommands in the table, this leaves out info and hex.
    const bool takes_output = *subcommand == Subcommand::Report || *subcommand == Subcommand::Csv ||
                              *subcommand == Subcommand::Png || *subcommand == Subcommand::Pdf ||
                              *subcommand == Subcommand::Xlsx || is_read;
    // The list is built in full and the first error in its order is returned: "csv d.bin --size
    // 5x5 --json" complains about --json. --units is refused for info with --json because that
    // output has fixed units, and --rate for read. --verbose has no entry, so it goes with any
    // subcommand.
    for (const std::optional<UsageError> &error :
         {only_with(json_option, *subcommand == Subcommand::Info, "info"),
          only_with(size_option, *subcommand == Subcommand::Png, "png"),
          only_with(port_option, is_read, "read"), only_with(timeout_option, is_read, "read"),
          only_with(programmer_option, is_read, "read"),
          only_with(units_option,
                    (*subcommand == Subcommand::Info && !parser.isSet(json_option)) ||
                        *subcommand == Subcommand::Csv || *subcommand == Subcommand::Png ||
                        *subcommand == Subcommand::Pdf,
                    "info (metin), csv, png ve pdf"),
          only_with(rate_option, !is_read, "info, report, csv, png, pdf, xlsx ve hex"),
          only_with(output_option, takes_output, "report, csv, png, pdf, xlsx ve read")}) {
        if (error)
            return *error;
    }

    if (takes_output) {
        request.output_path = parser.value(output_option);
        // value() is empty both when -o is missing and when it was given an empty string, so one
        // test covers the two cases.
        if (request.output_path.isEmpty())
            return UsageError{QStringLiteral("Çıktı dosyası verilmedi (-o DOSYA)")};
    }
    if (is_read) {
        request.port = parser.value(port_option).trimmed();
        if (request.port.isEmpty())
            return UsageError{QStringLiteral("Port verilmedi (--port PORT)")};
        // For `read` the dump is the file being written, so both paths name the same place.
        request.dump_path = request.output_path;
        // Without the option, request.programmer keeps its default. The comparison uses the
        // trimmed text and minds the case, while the message quotes what was typed.
        if (parser.isSet(programmer_option)) {
            request.programmer = parser.value(programmer_option).trimmed();
            if (request.programmer != QLatin1String("jtag2updi") &&
                request.programmer != QLatin1String("serialupdi"))
                return UsageError{QStringLiteral("Bilinmeyen programlayıcı: ") +
                                  parser.value(programmer_option) +
                                  QStringLiteral(" (jtag2updi ya da serialupdi)")};
        }
    }
    if (parser.isSet(rate_option)) {
        request.rate_hz = parse_rate(parser.value(rate_option));
        // An empty result here means a bad value, since the option was given. Without the option
        // rate_hz stays as ToolRequest sets it, so a rate that was not asked for remains
        // distinguishable from one that was.
        if (!request.rate_hz)
            return UsageError{QStringLiteral("Geçersiz örnekleme hızı: ") +
                              parser.value(rate_option) +
                              QStringLiteral(" (sıfırdan büyük bir sayı olmalı)")};
    }
    if (parser.isSet(units_option)) {
        const std::optional<LengthUnit> units = length_unit_named(parser.value(units_option));
        if (!units)
            return UsageError{QStringLiteral("Geçersiz birim: ") + parser.value(units_option) +
                              QStringLiteral(" (m ya da ft)")};
        request.units = *units;
    }
    if (parser.isSet(timeout_option)) {
        request.timeout_s = parse_timeout(parser.value(timeout_option));
        if (!request.timeout_s)
            return UsageError{QStringLiteral("Geçersiz zaman aşımı: ") +
                              parser.value(timeout_option) +
                              QStringLiteral(" (1-86400 arası tam saniye olmalı)")};
    }
    if (parser.isSet(size_option)) {
        // Parsed into a local first, so picture_size keeps ToolRequest's default unless a valid
        // size was given.
        const std::optional<QSize> size = parse_size(parser.value(size_option));
        if (!size)
            return UsageError{QStringLiteral("Geçersiz resim boyutu: ") +
                              parser.value(size_option) +
                              QStringLiteral(" (GENİŞLİKxYÜKSEKLİK, her biri 1-10000 piksel)")};
        request.picture_size = *size;
    }
    // Can be true only for info, since the check above has refused --json with any other
    // subcommand.
    request.json = parser.isSet(json_option);
    request.verbose = parser.isSet(verbose_option);
    return request;
}

} // namespace tavorin::tool
