// The shown flight's documents, as the window makes them, of a 1,000,000-sample flight through
// every phase with a comparison laid over it (and the PDF also with three): the PDF report
// (goal: 1 s or less, 200 MB or less above the window's own memory) and the xlsx workbook (goal:
// 1.5 s or less), each from the analysis through the saved file. The workbook's floor is what no
// writer of it avoids: the report's input made and a file of the workbook's size saved.

#include "flight/synthetic_flight.h"
#include "process_memory.h"
#include "report/flight_workbook.h"
#include "report/report_document.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int SAMPLE_COUNT = 1'000'000;
constexpr double RATE_HZ = 1000.0;

const tavorin::Flight &million_sample_flight()
{
    using tavorin::test::Stretch;
    // Built on the first call and shared by both benchmarks. The second number of each stretch is
    // its sample count: 10,000 + 40,000 + 150,000 + 10,000 + 290,000 + 490,000 + 10,000 =
    // 1,000,000, which must stay equal to SAMPLE_COUNT.
    static const tavorin::Flight flight = tavorin::test::stretched_flight({{1, 10'000, 0, 0},
                                                                           {2, 40'000, 5, 50},
                                                                           {3, 150'000, 1, 20},
                                                                           {4, 10'000, 0, 0},
                                                                           {5, 290'000, -1, -20},
                                                                           {6, 490'000, 0, -5},
                                                                           {7, 10'000, 0, 0}},
                                                                          RATE_HZ, 30);
    return flight;
}

// The flight with `comparisons` flights of as many samples laid over it, 95 %, 90 % and 105 %
// as high.
tavorin::report::FlightReportInput input_of(const tavorin::Flight &flight, int comparisons)
{
    tavorin::report::FlightReportInput input = tavorin::report::report_input(
        flight, QStringLiteral("eeprom_dump_20250615_143210.bin"), RATE_HZ);
    const double shares[] = {0.95, 0.9, 1.05};
    for (int i = 0; i < comparisons; ++i) {
        tavorin::ComparisonFlight comparison;
        comparison.name = i == 0 ? QStringLiteral("simulasyon.csv")
                                 : QStringLiteral("simulasyon_%1.csv").arg(i + 1);
        comparison.time_s.reserve(flight.records.size());
        comparison.altitude_m.reserve(flight.records.size());
        for (const tavorin::FlightRecord &record : flight.records) {
            comparison.time_s.append(record.time_s);
            comparison.altitude_m.append(record.altitude_m() * shares[i]);
        }
        input.comparisons.append(comparison);
    }
    return input;
}

template <typename MakeBytes>
void save_documents(benchmark::State &state, MakeBytes make_bytes, int comparisons = 1)
{
    const tavorin::Flight &flight = million_sample_flight();
    if (flight.records.size() != SAMPLE_COUNT) {
        state.SkipWithError("wrong sample count");
        return;
    }
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("belge"));
    double peak_above_mib = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tavorin::bench::reset_peak();
        const qint64 before = tavorin::bench::resident_bytes();
        state.ResumeTiming();
        const tavorin::report::DocumentBytes document = make_bytes(input_of(flight, comparisons));
        if (tavorin::report::save_document(path, document)) {
            state.SkipWithError("the document was not saved");
            return;
        }
        state.PauseTiming();
        bytes = std::get<QByteArray>(document).size();
        peak_above_mib =
            std::max(peak_above_mib,
                     double(tavorin::bench::peak_resident_bytes() - before) / tavorin::bench::MIB);
        state.ResumeTiming();
    }
    state.counters["peak_above_MiB"] = peak_above_mib;
    state.counters["file_MiB"] = double(bytes) / tavorin::bench::MIB;
    state.SetItemsProcessed(state.iterations() * SAMPLE_COUNT);
}

void pdf_report_of_a_million_samples(benchmark::State &state)
{
    save_documents(state, [](const tavorin::report::FlightReportInput &input) {
        return tavorin::report::flight_report_pdf(input);
    });
}
BENCHMARK(pdf_report_of_a_million_samples)->Unit(benchmark::kMillisecond);

// The same with three compared flights of a million samples each: their lines, events, legend
// and figures' columns.
void pdf_report_with_three_comparisons(benchmark::State &state)
{
    save_documents(
        state,
        [](const tavorin::report::FlightReportInput &input) {
            return tavorin::report::flight_report_pdf(input);
        },
        3);
}
BENCHMARK(pdf_report_with_three_comparisons)->Unit(benchmark::kMillisecond);

void workbook_of_a_million_samples(benchmark::State &state)
{
    save_documents(state, [](const tavorin::report::FlightReportInput &input) {
        return tavorin::report::flight_workbook(input);
    });
}
BENCHMARK(workbook_of_a_million_samples)->Unit(benchmark::kMillisecond)->Iterations(2);

void workbook_floor_of_a_million_samples(benchmark::State &state)
{
    const tavorin::report::DocumentBytes workbook =
        tavorin::report::flight_workbook(input_of(million_sample_flight(), 1));
    const auto *bytes = std::get_if<QByteArray>(&workbook);
    if (!bytes) {
        state.SkipWithError("the workbook was not made");
        return;
    }
    const qsizetype size = bytes->size();
    save_documents(state, [size](const tavorin::report::FlightReportInput &) {
        return tavorin::report::DocumentBytes(QByteArray(size, 'x'));
    });
}
BENCHMARK(workbook_floor_of_a_million_samples)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // Fonts and painting, no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable above has to be set
    // first. Qt takes its own options out of argv here and leaves the others to the benchmark
    // library.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
