/*
 * Reads a device's EEPROM by running avrdude on a worker thread while a local event loop waits for
 * it. The order matters: signals are watched first, then the output is opened, the scratch folder
 * made, the command built and the worker run. Only a successful dump reaches the output; a step
 * that fails returns its reason at once.
 */
#include "tool/device_read.h"

#include "device/avrdude_dump_thread.h"
#include "device/hardware_manager.h"
#include "tool/dump_input.h"
#include "tool/output_file.h"
#include "tool/stop_signals.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>

namespace tavorin::tool {

QString installed_resource_dir(const QString &application_dir)
{
    const QDir installed(application_dir + QStringLiteral("/../share/tavorin-flight-console"));
    if (installed.exists())
        return QDir::cleanPath(installed.absolutePath());
    return QDir::cleanPath(application_dir);
}

ReadOutcome read_device(const ReadSetup &setup, const QString &port, const QString &output_path,
                        int timeout_s)
{
    // Noted from the start; acted on once the event loop runs (or before avrdude starts).
    AvrdudeDumpThread *running = nullptr;
    const StopSignals stop_signals([&running] {
        if (running)
            running->stop();
    });
    // Carries the signal's number beside the message, so the caller can tell a stopped read from a
    // failed one.
    const auto stopped = [&stop_signals] {
        return ReadOutcome{QStringLiteral("EEPROM okunamadı: İşlem durduruldu"),
                           stop_signals.received()};
    };

    // Before avrdude: a read is never thrown away for want of a place to put it.
    ToolOutput output(output_path);
    if (const std::optional<QString> error = output.open())
        return {error};

    // Removed with its contents by its destructor, on whichever return is taken.
    QTemporaryDir work_dir;
    if (!work_dir.isValid())
        return {QStringLiteral("Geçici klasör oluşturulamadı: ") + work_dir.errorString()};
    const QString dump_path = work_dir.filePath(QStringLiteral("eeprom_dump.bin"));

    SettingsMap settings = setup.settings;
    const HardwareManager manager(settings, setup.application_dir, setup.resource_base_dir,
                                  HardwareManager::default_system_conf_paths(),
                                  setup.user_data_dir);
    const auto [command, command_error] = manager.get_dump_command(port, dump_path);
    if (!command)
        return {command_error.value_or(QStringLiteral("avrdude komutu oluşturulamadı"))};

    std::optional<QString> failure;
    QEventLoop loop;
    AvrdudeDumpThread worker(*command, dump_path);
    worker.set_silence_limit_s(timeout_s);
    // With the loop as context object, the lambda runs in the loop's thread and not in the one
    // that emits the signal.
    QObject::connect(&worker, &AvrdudeDumpThread::progress_update, &loop, [](const QString &line) {
        const QByteArray text = line.toUtf8() + '\n';
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fflush(stderr);
    });
    QObject::connect(&worker, &AvrdudeDumpThread::finished_success, &loop, &QEventLoop::quit);
    QObject::connect(&worker, &AvrdudeDumpThread::finished_error, &loop, [&](const QString &error) {
        failure = QStringLiteral("EEPROM okunamadı: ") + error;
        loop.quit();
    });
    // A signal that came while `running` was still null had nothing to stop, so it is honoured
    // here, before avrdude starts.
    if (stop_signals.received())
        return stopped();
    running = &worker;
    worker.start();
    loop.exec();
    // The loop ends on the worker's signal, when its thread may still be finishing; it must have
    // ended before the dump is read and the worker destroyed.
    worker.wait();
    running = nullptr;
    // Checked before `failure`, since a stopped worker may report an error too.
    if (stop_signals.received())
        return stopped();
    if (failure)
        return {failure};

    DumpInput dump = read_dump_file(dump_path);
    if (const auto *error = std::get_if<InputError>(&dump))
        return {QStringLiteral("avrdude döküm dosyasını bırakmadı: ") + error->message};
    return {output.write_all(std::get<QByteArray>(dump))};
}

} // namespace tavorin::tool
