// Speed of the flight logbook: opening and sorting a logbook of 10,000 flights, recording one
// flight (with the syncs it asks of the database, counted by a VFS that passes everything on),
// and filtering 10,000 and 100,000 flights on one keystroke of the search field.

#include "common/console.h"
#ifdef TAVORIN_COUNT_SYNCS
#include "counting_vfs.h"
#endif
#include "flight/eeprom_parser.h"
#include "logbook/flight_logbook.h"
#include "logbook/flight_rows.h"
#include "logbook/flight_summary.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_fixture.h"
#include "logbook/logbook_model.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace tavorin;

namespace {

constexpr int LOGBOOK_FLIGHTS = 10000;
constexpr int LARGE_LOGBOOK_FLIGHTS = 100000;

const QStringList ROCKETS = {"Şahin", "Kartal", "Atmaca", "Doğan", "Çaylak", "İbis", "Gök"};
const QStringList MOTORS = {"F32", "G40", "H128", "I211", "E12"};
const QStringList PLACES = {"Tuz Gölü", "Aksaray", "Karapınar", "Eskişehir"};

// A data folder whose logbook holds `flights` flights with their own fields, made once.
QString filled_logbook_dir(QTemporaryDir &folder, int flights)
{
    const bool filled = [&] {
        {
            FlightLogbook::open(folder.path());
        } // creates the schema
        LogbookConnection connection(QDir(folder.path()).filePath(FlightLogbook::FILE_NAME),
                                     ConnectionMode::ReadWrite);
        EEPROMParser parser(1);
        const QByteArray dump = test::numbered_dump(1, 200);
        parser.parse_eeprom_data(dump, 200);
        const Flight flight = *parser.flight();
        WriteTransaction transaction(connection);
        for (int number = 0; number < flights; ++number) {
            FlightEntry entry = summarise_flight(dump, flight);
            entry.dump_sha256 = dump_sha256(dump + QByteArray::number(number));
            entry.dump_path = QStringLiteral("/veri/eeprom_dump_%1.bin").arg(number);
            entry.recorded_at_ms = 1700000000000LL + std::int64_t(number) * 86400000 % 999999937;
            entry.max_altitude_m = (number * 7919) % 3000 / 10.0;
            entry.own = {ROCKETS.at(number % ROCKETS.size()) + QString::number(number % 13),
                         MOTORS.at(number % MOTORS.size()), PLACES.at(number % PLACES.size()),
                         QStringLiteral("rüzgâr %1 m/s, paraşüt açıldı").arg(number % 9)};
            upsert_flight_row(connection, entry);
        }
        return !transaction.commit();
    }();
    if (!filled)
        std::fprintf(stderr, "the benchmark logbook could not be filled\n");
    return folder.path();
}

QString full_logbook_dir()
{
    static QTemporaryDir folder;
    static const QString path = filled_logbook_dir(folder, LOGBOOK_FLIGHTS);
    return path;
}

QString large_logbook_dir()
{
    static QTemporaryDir folder;
    static const QString path = filled_logbook_dir(folder, LARGE_LOGBOOK_FLIGHTS);
    return path;
}

// Opening the logbook (integrity check included), reading every flight into the page's model
// and sorting it, as the page does when it first shows.
void BM_OpenAndSort(benchmark::State &state)
{
    const int column = static_cast<int>(state.range(0));
    const QString folder = full_logbook_dir();
    for (auto _ : state) {
        LogbookOpening opening = FlightLogbook::open(folder);
        LogbookModel model(*opening.logbook);
        model.reload();
        model.sort(column, Qt::AscendingOrder);
        benchmark::DoNotOptimize(model.rowCount());
        if (model.rowCount() != LOGBOOK_FLIGHTS)
            state.SkipWithError("the logbook did not hold its flights");
    }
}
BENCHMARK(BM_OpenAndSort)
    ->Arg(LogbookModel::DateColumn)
    ->Arg(LogbookModel::RocketColumn)
    ->Arg(LogbookModel::MaxAltitudeColumn)
    ->ArgName("column")
    ->Unit(benchmark::kMillisecond);

// The parts of the above: opening alone, and reading every flight into the model.
void BM_OpenOnly(benchmark::State &state)
{
    const QString folder = full_logbook_dir();
    for (auto _ : state)
        benchmark::DoNotOptimize(FlightLogbook::open(folder).logbook);
}
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond);

void BM_ReadAll(benchmark::State &state)
{
    LogbookOpening opening = FlightLogbook::open(full_logbook_dir());
    LogbookModel model(*opening.logbook);
    for (auto _ : state)
        model.reload();
}
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond);

void BM_SelectListed(benchmark::State &state)
{
    LogbookOpening opening = FlightLogbook::open(full_logbook_dir());
    for (auto _ : state)
        benchmark::DoNotOptimize(opening.logbook->listed_flights());
}
BENCHMARK(BM_SelectListed)->Unit(benchmark::kMillisecond);

// Re-sorting the open page by another column.
void BM_Sort(benchmark::State &state)
{
    LogbookOpening opening = FlightLogbook::open(full_logbook_dir());
    LogbookModel model(*opening.logbook);
    model.reload();
    const int column = static_cast<int>(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        model.sort(column, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(BM_Sort)
    ->Arg(LogbookModel::DateColumn)
    ->Arg(LogbookModel::RocketColumn)
    ->Arg(LogbookModel::NotesColumn)
    ->ArgName("column")
    ->Unit(benchmark::kMillisecond);

// One keystroke of the search field: the filter grows or shrinks by one character, over 10,000
// or 100,000 flights. Every keystroke after the first reuses the folded fields.
void BM_FilterKeystroke(benchmark::State &state)
{
    const int flights = static_cast<int>(state.range(0));
    LogbookOpening opening =
        FlightLogbook::open(flights == LOGBOOK_FLIGHTS ? full_logbook_dir() : large_logbook_dir());
    LogbookModel model(*opening.logbook);
    model.reload();
    const QStringList typed = {"ş", "şa", "şah", "şahi", "şahin", "şahin1", "şahin", "şahi"};
    qsizetype keystroke = 0;
    for (auto _ : state) {
        model.set_filter_text(typed.at(keystroke++ % typed.size()));
        benchmark::DoNotOptimize(model.rowCount());
    }
    if (model.total_count() != flights)
        state.SkipWithError("the logbook did not hold its flights");
}
BENCHMARK(BM_FilterKeystroke)
    ->Arg(LOGBOOK_FLIGHTS)
    ->Arg(LARGE_LOGBOOK_FLIGHTS)
    ->ArgName("flights")
    ->Unit(benchmark::kMillisecond);

// The first keystroke after the list was read: every flight's fields are folded, then searched.
void BM_FirstKeystroke(benchmark::State &state)
{
    const int flights = static_cast<int>(state.range(0));
    LogbookOpening opening =
        FlightLogbook::open(flights == LOGBOOK_FLIGHTS ? full_logbook_dir() : large_logbook_dir());
    LogbookModel model(*opening.logbook);
    model.reload();
    for (auto _ : state) {
        state.PauseTiming();
        model.reload(); // drops the folded fields
        model.set_filter_text(QString());
        state.ResumeTiming();
        model.set_filter_text(QStringLiteral("ığdır"));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FirstKeystroke)
    ->Arg(LOGBOOK_FLIGHTS)
    ->Arg(LARGE_LOGBOOK_FLIGHTS)
    ->ArgName("flights")
    ->Unit(benchmark::kMillisecond);

// Recording one new flight: a read's dump in the data folder (arg 0) or a dump opened from
// elsewhere, copied into flights/ (arg 1). Each recording is durable when it returns.
void BM_RecordFlight(benchmark::State &state)
{
    const bool from_elsewhere = state.range(0) != 0;
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    LogbookOpening opening = FlightLogbook::open(folder.path());
    EEPROMParser parser(1);
    parser.parse_eeprom_data(test::numbered_dump(1, 200), 200);
    const Flight flight = *parser.flight();
    int number = 0;
#ifdef TAVORIN_COUNT_SYNCS
    const long syncs_before = bench::sync_counts().total();
    const long database_syncs_before = bench::sync_counts().database.load();
#endif
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray dump = test::numbered_dump(++number, 200);
        const QString path =
            from_elsewhere ? elsewhere.filePath(QStringLiteral("ucus_%1.bin").arg(number))
                           : folder.filePath(QStringLiteral("eeprom_dump_%1.bin").arg(number));
        test::write_file(path, dump);
        state.ResumeTiming();
        const RecordOutcome outcome = opening.logbook->record_flight(path, dump, flight);
        if (!outcome.added)
            state.SkipWithError(qPrintable(outcome.error));
    }
#ifdef TAVORIN_COUNT_SYNCS
    // Syncs of the database and its log per recorded flight (a log sync makes the commit
    // durable; the database itself is synced only when a checkpoint copies the log back).
    const double flights = double(std::max<int>(number, 1));
    state.counters["db_syncs_per_flight"] =
        double(bench::sync_counts().total() - syncs_before) / flights;
    state.counters["main_file_syncs_per_flight"] =
        double(bench::sync_counts().database.load() - database_syncs_before) / flights;
#endif
}
BENCHMARK(BM_RecordFlight)->Arg(0)->Arg(1)->ArgName("copied")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
#ifdef TAVORIN_COUNT_SYNCS
    if (!tavorin::bench::install_counting_vfs())
        std::fprintf(stderr, "the counting SQLite VFS could not be installed\n");
#endif
    benchmark::Initialize(&argc, argv);
    QCoreApplication application(argc, argv);
    tavorin::set_console_sink([](std::string_view) {}); // the decoder's narration is not measured
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
