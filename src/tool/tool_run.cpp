/*
 * Carries out one checked request, from loading its input to the exit code. run_request turns away
 * an output that is its own input, gives a device read its own path, and loads the dump once for
 * the rest. Each later branch returns as early as it can: raw bytes for hex, a walk over measured
 * slots for CSV and info, a fully decoded flight for what remains. Producers hand back an Outcome,
 * bytes or an error line, and finish turns that into a written output or a printed error with its
 * exit code.
 */
#include "tool/tool_run.h"

#include "common/hex_dump.h"
#include "common/text_format.h"
#include "device/read_timeout.h"
#include "flight/flight_csv.h"
#include "flight/flight_report.h"
#include "flight/measured_flight.h"
#include "report/flight_workbook.h"
#include "report/logbook_lookup.h"
#include "tool/console_settings.h"
#include "tool/decoded_flight.h"
#include "tool/device_read.h"
#include "tool/dump_input.h"
#include "tool/flight_csv_text.h"
#include "tool/flight_info.h"
#include "tool/flight_rate.h"
#include "tool/output_file.h"
#include "tool/stop_signals.h"
#include "tool/streamed_output.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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
    // The folder and its file are deleted when this goes out of scope, on the error returns too.
    // `file` is declared later and so closes first.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return QStringLiteral("Geçici klasör oluşturulamadı: ") + scratch.errorString();
    const QString path = scratch.filePath(QStringLiteral("rapor.txt"));
    // The flight is dereferenced unchecked: run_request gets here only after decoded() held.
    if (!export_flight_report(*flight.parser.flight(), path))
        return QStringLiteral("Rapor yazılamadı");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Rapor okunamadı: ") + file.errorString();
    return file.readAll();
}

// What the documents show of a flight: the logbook's entry, when the console's logbook holds
// this dump, gives its fields and its date; --units the unit of the PDF's graph and figures.
report::FlightReportInput document_input(const ToolRequest &request, const DecodedFlight &flight,
                                         const QByteArray &dump, const QString &data_dir)
{
    const Flight shown{*flight.parser.header, flight.parser.records, flight.synthesized};
    // Standard input has no file name, so "-" becomes an empty name instead of being passed on as
    // one.
    const QString name = request.dump_path == STANDARD_STREAM ? QString() : request.dump_path;
    // The logbook is searched with the rate the flight was decoded at; request.rate_hz may be
    // none.
    report::FlightReportInput input = report::report_input(
        shown, name, flight.rate_hz, report::logbook_entry_in(data_dir, dump, flight.rate_hz));
    input.unit = request.units;
    return input;
}

// Repacks by type, so an error text stays an error and is never written out as a document.
Outcome document_bytes(const report::DocumentBytes &bytes)
{
    if (const auto *error = std::get_if<QString>(&bytes))
        return *error;
    return std::get<QByteArray>(bytes);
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
        // Calling an empty std::function would throw, so a png request without a drawer falls
        // through to the internal error below.
        if (picture_output)
            return picture_output(flight, request.picture_size, request.units);
        break;
    // run_request returns for these before calling here. Naming them without a default lets the
    // compiler warn when a new subcommand is left out.
    case Subcommand::Hex:
    case Subcommand::Read:
    case Subcommand::Pdf:
    case Subcommand::Xlsx: break;
    }
    return QStringLiteral("İç hata: beklenmeyen komut");
}

int failed(const QString &message)
{
    print_error(message);
    return EXIT_WORK_FAILED;
}

// An error outcome is reported before output_path is touched, so a failed subcommand does not
// replace an earlier output.
int finish(const QString &output_path, const Outcome &outcome)
{
    if (const auto *error = std::get_if<QString>(&outcome))
        return failed(*error);
    if (const std::optional<QString> error =
            write_output(output_path, std::get<QByteArray>(outcome)))
        return failed(*error);
    return EXIT_DONE;
}

// Writing the output would replace the input: `csv d.bin -o d.bin` loses the dump. The same
// file by another name (a link, "./d.bin") counts.
bool output_is_input(const ToolRequest &request)
{
    if (request.output_path.isEmpty() || request.output_path == STANDARD_STREAM ||
        request.dump_path == STANDARD_STREAM || request.subcommand == Subcommand::Read)
        return false;
    // canonicalFilePath resolves symbolic links and dots, and is empty for a path that does not
    // exist. Without the isEmpty test a missing a.bin and a new b.csv would both give "" and count
    // as one file; instead the missing input is left for the dump reader to report.
    const QString input = QFileInfo(request.dump_path).canonicalFilePath();
    return !input.isEmpty() && input == QFileInfo(request.output_path).canonicalFilePath();
}

} // namespace

void print_error(const QString &message)
{
    const QByteArray line = QStringLiteral("HATA: ").toUtf8() + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

int run_request(const ToolRequest &request, const PictureOutput &picture_output,
                const ReportOutput &report_output)
{
    // Tested before anything is opened. The command line itself is at fault, so the code is
    // EXIT_USAGE, not EXIT_WORK_FAILED.
    if (output_is_input(request)) {
        print_error(QStringLiteral("Çıktı dosyası girdinin kendisi: ") + request.output_path +
                    QStringLiteral(" (döküm silinirdi)"));
        return EXIT_USAGE;
    }
    const QString data_dir = console_data_dir();
    SettingsMap settings = console_settings(data_dir);

    if (request.subcommand == Subcommand::Read) {
        // The option outranks the setting for this read only; config.json is not written.
        if (!request.programmer.isEmpty())
            settings["programmer"] = request.programmer.toStdString();
        const QString application_dir = QCoreApplication::applicationDirPath();
        // Built after the programmer override above, so that the setup starts from the changed
        // settings.
        const ReadSetup setup{settings, application_dir, installed_resource_dir(application_dir),
                              data_dir};
        const ReadOutcome outcome =
            read_device(setup, request.port, request.output_path,
                        request.timeout_s.value_or(read_timeout_s(settings)));
        // A stopped read may carry an error as well: the message is printed first, but the signal
        // then decides the exit code.
        if (outcome.error)
            print_error(*outcome.error);
        if (outcome.stop_signal != 0)
            return exit_code_for_signal(outcome.stop_signal);
        return outcome.error ? EXIT_WORK_FAILED : EXIT_DONE;
    }

    DumpInput input = request.dump_path == STANDARD_STREAM ? read_dump_stream(stdin)
                                                           : read_dump_file(request.dump_path);
    if (const auto *error = std::get_if<InputError>(&input))
        return failed(error->message);
    // Refers into `input`, which must stay alive and unchanged for the rest of the function.
    const QByteArray &dump = std::get<QByteArray>(input);

    // Comes before the rate and the decoding, so a dump that cannot be decoded can still be looked
    // at.
    if (request.subcommand == Subcommand::Hex) {
        QByteArray lines = hex_dump_text(dump, 16);
        // The last line gets its newline here; an empty text stays empty rather than printing a
        // blank line.
        if (!lines.isEmpty())
            lines.append('\n');
        return finish(STANDARD_STREAM, lines);
    }

    // One rate serves the measured paths and the full decoding, so they agree on times. Its source
    // is kept along with it, because info is given both.
    const ChosenRate rate = choose_rate(request.rate_hz, data_dir, settings, dump);
    const double rate_hz = rate.rate_hz;
    if (request.subcommand == Subcommand::Csv) {
        // Measured records are written straight from the dump's slots, row by row: a long
        // dump's records would take far more memory than the dump itself.
        if (const std::optional<MeasuredFlight> measured = measured_flight(dump, rate_hz)) {
            // When there is no measured flight this block is passed over, and the CSV comes from
            // flight_csv_text after the full decoding.
            const std::optional<QString> error =
                write_streamed_output(request.output_path, [&](const PieceSink &sink) {
                    return write_measured_flight_csv(*measured, request.dump_path, sink,
                                                     request.units);
                });
            return error ? failed(*error) : EXIT_DONE;
        }
    }
    if (request.subcommand == Subcommand::Info) {
        // A measured flight is summed up in one walk over the dump's slots, its records never
        // stored; the rest (summaries, failures) is decoded below.
        if (const std::optional<InfoFlight> measured =
                measured_info_flight(dump, rate_hz, rate.source)) {
            // The size is taken from the loaded bytes, so it also holds for standard input.
            const InfoSource source{request.dump_path, dump.size()};
            return finish(STANDARD_STREAM, request.json
                                               ? info_json(*measured, source)
                                               : info_text(*measured, source, request.units));
        }
    }
    DecodedFlight flight = decode_flight(dump, rate_hz);
    // decode_flight is given only the number, so where the rate came from is added afterwards.
    flight.rate_source = rate.source;
    // Guards everything below: report_bytes and document_input dereference the parser's flight and
    // header without a test of their own.
    if (!flight.decoded()) {
        // The decoder says nothing of dumps too short to hold a header; the tool says why.
        QString reason = flight.last_diagnostic();
        // With no diagnostic, 0 bytes give "dosya boş (0 bayt)" and 5 bytes give "5 bayt, bir uçuş
        // başlığı için çok kısa".
        if (reason.isEmpty())
            reason = dump.isEmpty()
                         ? QStringLiteral("dosya boş (0 bayt)")
                         : format_text("{} bayt, bir uçuş başlığı için çok kısa", dump.size());
        return failed(QStringLiteral("Döküm çözülemedi: ") + reason);
    }
    if (request.subcommand == Subcommand::Xlsx) {
        return finish(request.output_path, document_bytes(report::flight_workbook(
                                               document_input(request, flight, dump, data_dir))));
    }
    if (request.subcommand == Subcommand::Pdf) {
        // Tested before the call, since an empty std::function would throw instead of giving an
        // error line.
        if (!report_output)
            return failed(QStringLiteral("İç hata: PDF bu programda çizilmez"));
        return finish(request.output_path,
                      report_output(document_input(request, flight, dump, data_dir)));
    }
    // Report and png arrive here, and csv and info when their measured path gave nothing. Info
    // prints to standard output whatever output_path holds.
    const QString output_path =
        request.subcommand == Subcommand::Info ? STANDARD_STREAM : request.output_path;
    return finish(output_path, flight_output(request, flight, dump.size(), picture_output));
}

} // namespace tavorin::tool
