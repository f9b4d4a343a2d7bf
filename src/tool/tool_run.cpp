#include "tool/tool_run.h"

#include "common/hex_dump.h"
#include "common/text_format.h"
#include "flight/flight_report.h"
#include "tool/console_settings.h"
#include "tool/decoded_flight.h"
#include "tool/device_read.h"
#include "tool/dump_input.h"
#include "tool/flight_csv_text.h"
#include "tool/flight_info.h"
#include "tool/output_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <variant>

namespace tavorin::tool {
namespace {

const QString STANDARD_STREAM = QStringLiteral("-");

// The panel's report, written by the report's own export into a scratch file and read back,
// so the bytes are the export's whatever they hold.
Outcome report_bytes(const DecodedFlight &flight)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("Geçici klasör oluşturulamadı: ") + scratch.errorString();
    const QString path = scratch.filePath(QStringLiteral("rapor.txt"));
    if (!export_flight_report(*flight.parser.flight(), path))
        return QStringLiteral("Rapor yazılamadı");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Rapor okunamadı: ") + file.errorString();
    return file.readAll();
}

Outcome flight_output(const ToolRequest &request, const DecodedFlight &flight, qint64 size_bytes,
                      const PictureOutput &picture_output)
{
    const InfoSource source{request.dump_path, size_bytes};
    switch (request.subcommand) {
    case Subcommand::Info:
        return request.json ? info_json(flight, source) : info_text(flight, source, request.units);
    case Subcommand::Report: return report_bytes(flight);
    case Subcommand::Csv: return flight_csv_text(flight, request.dump_path, request.units);
    case Subcommand::Png:
        if (picture_output)
            return picture_output(flight, request.picture_size, request.units);
        break;
    case Subcommand::Hex:
    case Subcommand::Read: break;
    }
    return QStringLiteral("İç hata: beklenmeyen komut");
}

int failed(const QString &message)
{
    print_error(message);
    return EXIT_WORK_FAILED;
}

int finish(const QString &output_path, const Outcome &outcome)
{
    if (const auto *error = std::get_if<QString>(&outcome))
        return failed(*error);
    if (const std::optional<QString> error =
            write_output(output_path, std::get<QByteArray>(outcome)))
        return failed(*error);
    return EXIT_DONE;
}

} // namespace

void print_error(const QString &message)
{
    const QByteArray line = QStringLiteral("HATA: ").toUtf8() + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

int run_request(const ToolRequest &request, const PictureOutput &picture_output)
{
    const QString data_dir = console_data_dir();
    const SettingsMap settings = console_settings(data_dir);

    if (request.subcommand == Subcommand::Read) {
        const QString application_dir = QCoreApplication::applicationDirPath();
        const ReadSetup setup{settings, application_dir, installed_resource_dir(application_dir),
                              data_dir};
        if (const std::optional<QString> error =
                read_device(setup, request.port, request.output_path))
            return failed(*error);
        return EXIT_DONE;
    }

    DumpInput input = request.dump_path == STANDARD_STREAM ? read_dump_stream(stdin)
                                                           : read_dump_file(request.dump_path);
    if (const auto *error = std::get_if<InputError>(&input))
        return failed(error->message);
    const QByteArray &dump = std::get<QByteArray>(input);

    if (request.subcommand == Subcommand::Hex) {
        QByteArray lines = hex_dump_text(dump, 16);
        if (!lines.isEmpty())
            lines.append('\n');
        return finish(STANDARD_STREAM, lines);
    }

    const double rate_hz = request.rate_hz.value_or(configured_rate_hz(settings));
    const DecodedFlight flight = decode_flight(dump, rate_hz);
    if (!flight.decoded()) {
        // The decoder says nothing of dumps too short to hold a header; the tool says why.
        QString reason = flight.last_diagnostic();
        if (reason.isEmpty())
            reason = dump.isEmpty()
                         ? QStringLiteral("dosya boş (0 bayt)")
                         : format_text("{} bayt, bir uçuş başlığı için çok kısa", dump.size());
        return failed(QStringLiteral("Döküm çözülemedi: ") + reason);
    }
    const QString output_path =
        request.subcommand == Subcommand::Info ? STANDARD_STREAM : request.output_path;
    return finish(output_path, flight_output(request, flight, dump.size(), picture_output));
}

} // namespace tavorin::tool
