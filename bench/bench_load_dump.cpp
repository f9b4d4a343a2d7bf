// Opening a 16 MiB dump in the shown window through process_file, as "DOSYADAN YÜKLE" does:
// read, decoded, put into the panel and the graph and painted. Figures: the time per load and
// the peak resident memory above the idle window.
#include "bench/process_memory.h"
#include "session/serial_port_source.h"
#include "shell/main_window.h"
#include "support/dump_builder.h"

#include <QApplication>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype DUMP_BYTES = 16 * 1024 * 1024;

class NoPorts final : public tavorin::SerialPortSource {
public:
    std::optional<QStringList> list_ports() override { return QStringList(); }
};

QTemporaryDir &dump_dir()
{
    static QTemporaryDir dir;
    return dir;
}

// The standard layout with every slot of the file holding a sample: the most the decoder and
// the pages can be handed from one file of this size.
QString full_dump()
{
    const QString path = dump_dir().filePath(QStringLiteral("full.bin"));
    tavorin::test::DumpHeader header;
    header.max_alt_cm = 60000;
    header.duration_s = 600;
    header.record_count = 1000;
    QByteArray dump = tavorin::test::header_bytes(header);
    dump.reserve(DUMP_BYTES);
    for (int slot = 0; dump.size() + 4 <= DUMP_BYTES; ++slot) {
        const int climb = slot % 60000;
        dump += tavorin::test::slot_bytes({static_cast<std::uint16_t>(climb),
                                           static_cast<std::int8_t>(slot % 100),
                                           static_cast<std::uint8_t>(1 + slot % 7)});
    }
    dump.resize(DUMP_BYTES, '\xff');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(dump);
    return path;
}

// The realistic 256-byte image followed by erased EEPROM up to 16 MiB.
QString mostly_erased_dump()
{
    const QString path = dump_dir().filePath(QStringLiteral("erased.bin"));
    QByteArray dump = tavorin::test::realistic_flight_eeprom();
    dump.resize(DUMP_BYTES, '\xff');
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(dump);
    return path;
}

void load(benchmark::State &state, const QString &path)
{
    tavorin::MainWindow window(tavorin::MainWindowSeams{std::make_unique<NoPorts>(), nullptr});
    window.resize(1400, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was not shown");
    QCoreApplication::processEvents();
    const qint64 idle = tavorin::bench::resident_bytes();
    double peak_above_idle_mib = 0;
    for (auto _ : state) {
        tavorin::bench::reset_peak();
        window.process_file(path);
        window.repaint(); // painted, not only laid out
        QCoreApplication::processEvents();
        peak_above_idle_mib = std::max(
            peak_above_idle_mib, static_cast<double>(tavorin::bench::peak_resident_bytes() - idle) /
                                     tavorin::bench::MIB);
    }
    state.counters["peak_above_idle_MiB"] = peak_above_idle_mib;
    state.SetLabel(window.status_bar->currentMessage().toStdString());
}

void BM_Load16MiBFullDump(benchmark::State &state)
{
    static const QString path = full_dump();
    load(state, path);
}
void BM_Load16MiBMostlyErasedDump(benchmark::State &state)
{
    static const QString path = mostly_erased_dump();
    load(state, path);
}
BENCHMARK(BM_Load16MiBFullDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Load16MiBMostlyErasedDump)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data_home;
    qputenv("XDG_DATA_HOME", data_home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
