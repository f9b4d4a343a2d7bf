/*
 * Turns the argument list into either a window to open or a text to print with an exit code. A
 * first pass looks for help and version, before and after Qt starts; only the later call goes on
 * to reject unknown options and surplus files. print_and_exit then picks the stream from the exit
 * code alone.
 */
#include "shell/console_command_line.h"

#include "build_version.h"

#include <cstdio>

namespace tavorin {
namespace {

const QString HELP_TEXT = QStringLiteral(
    "Kullanım: tavorin-flight-console [DOSYA]\n"
    "\n"
    "Tavorin altimetresinin EEPROM kaydını okuyup uçuşu gösterir.\n"
    "DOSYA verilirse pencere açıldığında \"DOSYADAN YÜKLE\" ile seçilmiş gibi yüklenir.\n"
    "\n"
    "Seçenekler:\n"
    "  -h, --help   Bu yardımı gösterir\n"
    "  --version    Sürümü ve derlendiği git işlemesini gösterir\n"
    "\n"
    "Komut satırından çözme, rapor, grafik ve okuma için: tavorin-flight-tool --help\n");

PrintAndExit usage_error(const QString &message)
{
    return {QStringLiteral("HATA: ") + message +
                QStringLiteral(" (bkz. tavorin-flight-console --help)\n"),
            2};
}

} // namespace

ConsoleCommandLine parse_console_command_line(const QStringList &arguments, bool after_qt)
{
    // Drops the program name; an empty list stays empty.
    const QStringList given = arguments.mid(1);
    bool only_files = false; // after "--" every argument is a file name
    // Runs ahead of the checks below, so "--foo --help" prints the help, not a usage error.
    for (const QString &argument : given) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return PrintAndExit{HELP_TEXT, 0};
        if (argument == QLatin1String("--version"))
            return PrintAndExit{QStringLiteral("tavorin-flight-console " TAVORIN_VERSION
                                               " (git " TAVORIN_GIT_COMMIT ")\n"),
                                0};
    }
    // Qt's own options are still in the list here and would be refused as unknown.
    if (!after_qt)
        return OpenWindow{};

    QStringList files;
    for (const QString &argument : given) {
        if (!only_files && argument == QLatin1String("--")) {
            only_files = true;
            continue;
        }
        // A lone "-" counts as a file name, and so does "-x.bin" after "--".
        if (!only_files && argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return usage_error(QStringLiteral("Bilinmeyen seçenek: ") + argument);
        files.append(argument);
    }
    if (files.size() > 1)
        return usage_error(QStringLiteral("Yalnızca bir dosya açılabilir"));
    if (files.isEmpty())
        return OpenWindow{};
    return OpenWindow{files.first()};
}

} // namespace tavorin

namespace tavorin {

int print_and_exit(const PrintAndExit &answer)
{
    // Converted first because fwrite needs the length in UTF-8 bytes, which exceeds the character
    // count for Turkish letters.
    const QByteArray text = answer.text.toUtf8();
    std::FILE *stream = answer.exit_code == 0 ? stdout : stderr;
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stream);
    std::fflush(stream);
    return answer.exit_code;
}

} // namespace tavorin
