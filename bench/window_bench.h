#pragma once

// What the benchmarks that run the main window share: a fixed port list and the main that
// runs them offscreen with a fresh data home.
#include "registered_benchmarks.h"
#include "session/serial_port_source.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <utility>

namespace tavorin::bench {

class FixedPorts final : public SerialPortSource {
public:
    explicit FixedPorts(QStringList port_names = {}) : ports(std::move(port_names)) {}
    std::optional<QStringList> list_ports() override { return ports; }

private:
    QStringList ports;
};

// Runs the registered benchmarks in an offscreen, Fusion-styled application whose data home
// is a fresh folder; `prepare` runs once the application exists, before the first benchmark.
inline int run_window_benchmarks(int argc, char **argv, const std::function<void()> &prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data_home;
    qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (prepare)
        prepare();
    return run_registered_benchmarks(argc, argv);
}

} // namespace tavorin::bench
