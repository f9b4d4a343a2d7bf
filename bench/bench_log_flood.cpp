// A read whose tool floods the log: 200,000 lines through the window, as the fake tool prints
// them. Figures: the worst stall of the GUI thread (the longest gap between two turns of a
// 1 ms timer while the read runs) and the resident memory above the idle window.
#include "bench/process_memory.h"
#include "bench/window_bench.h"
#include "shell/main_window.h"
#include "views/user_dialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Answers nothing and shows nothing: a box would stop the run.
class NoDialogs final : public tavorin::UserDialogs {
public:
    QString open_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString save_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    bool ask_question(QWidget *, const QString &, const QString &) override { return false; }
    void show_message(QWidget *, MessageKind, const QString &, const QString &) override {}
};

// The function-local static keeps the folder until the process ends, so the scripts outlive each
// benchmark that runs them; its destructor then removes them.
QTemporaryDir &tool_dir()
{
    static QTemporaryDir dir;
    return dir;
}

// An avrdude that is the fake tool printing `line_count` lines.
QString flooding_tool(int line_count)
{
    // The count in the name gives each benchmark argument its own script, such as avrdude_20000
    // and avrdude_200000.
    const QString path = tool_dir().filePath(QStringLiteral("avrdude_%1").arg(line_count));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // exec replaces the shell with the fake tool, so no extra shell process stands between the
    // window and the tool. The quotes keep a tool path with spaces in one piece; for 20,000 lines
    // the argument is lines:20000.
    script.write(QStringLiteral("#!/bin/sh\nexec '%1' 'lines:%2'\n")
                     .arg(TAVORIN_FAKE_TOOL)
                     .arg(line_count)
                     .toUtf8());
    // Linux refuses to execute a file that is still open for writing, so the script is closed
    // before it can be used.
    script.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Each iteration builds a fresh window, takes its idle memory, clicks read and turns the event
// loop until the read ends. Stall and memory are the worst over the iterations; read_ms is that of
// the last one.
void BM_LogFlood(benchmark::State &state)
{
    const int line_count = static_cast<int>(state.range(0));
    const QString tool = flooding_tool(line_count);
    double worst_stall_ms = 0;
    double peak_above_idle_mib = 0;
    double read_ms = 0;
    for (auto _ : state) {
        // The window gets a pointer to this object, so it is declared first and destroyed after
        // the window.
        NoDialogs dialogs;
        tavorin::MainWindow window(
            tavorin::MainWindowSeams{std::make_unique<tavorin::bench::FixedPorts>(
                                         QStringList{QStringLiteral("/dev/ttyFAKE0")}),
                                     &dialogs});
        window.config["avrdude_path"] = tool.toStdString();
        window.config["avrdude_conf"] = tool.toStdString();
        window.resize(1400, 900);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the window was not shown");
        window.com_combo->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // Taken once the window is shown and its pending events are handled, so that its own
        // memory is not charged to the read. The peak is reset after that, just before the clocks
        // start.
        const qint64 idle = tavorin::bench::resident_bytes();
        tavorin::bench::reset_peak();

        QElapsedTimer clock;
        clock.start();
        QElapsedTimer since_tick;
        qint64 worst_gap_ns = 0;
        QTimer ticker;
        ticker.setInterval(1);
        // A tick can only run when the GUI thread is back in its event loop, so a handler that
        // holds the thread for 35 ms shows up as a gap of about 35 ms.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // With PROBE set in the environment, gaps above 20 ms are also printed, with their
            // time since the clock started.
            if (qEnvironmentVariableIsSet("PROBE") && since_tick.nsecsElapsed() > 20000000)
                qInfo("gap %.1f ms at %.1f ms", since_tick.nsecsElapsed() / 1e6,
                      clock.nsecsElapsed() / 1e6);
            worst_gap_ns = std::max(worst_gap_ns, since_tick.nsecsElapsed());
            since_tick.restart();
        });
        window.btn_read->click();
        // Started after click() returns, so work done inside the click counts in read_ms but not
        // in the stall. It must run before the ticker, whose first tick already reads it.
        since_tick.start();
        ticker.start();
        // WaitForMoreEvents sleeps until something arrives; the 1 ms ticker wakes it, so
        // is_reading() is checked again even when the tool is silent.
        while (window.is_reading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        read_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        worst_stall_ms = std::max(worst_stall_ms, static_cast<double>(worst_gap_ns) / 1e6);
        peak_above_idle_mib = std::max(
            peak_above_idle_mib, static_cast<double>(tavorin::bench::peak_resident_bytes() - idle) /
                                     tavorin::bench::MIB);
        window.close();
    }
    state.counters["worst_stall_ms"] = worst_stall_ms;
    state.counters["peak_above_idle_MiB"] = peak_above_idle_mib;
    state.counters["read_ms"] = read_ms;
}
// Real time is used because the tool works in another process, whose time the benchmark's own CPU
// clock would miss.
BENCHMARK(BM_LogFlood)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return tavorin::bench::run_window_benchmarks(argc, argv);
}
