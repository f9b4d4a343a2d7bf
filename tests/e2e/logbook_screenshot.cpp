// Shows the console for the README's logbook screenshot, taken from the screen by
// scripts/readme-screenshots.sh: writes a handful of flights as the reads would have left them
// in the data folder (which must hold no logbook yet, so the window builds it from the dumps,
// dated by their file names), fills the screen with it, gives them the flier's own fields, opens
// the "Uçuş Defteri" page with one flight selected, and stays up for the given seconds.
//   logbook_screenshot <seconds>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "shell/app_constants.h"
#include "shell/main_window.h"
#include "support/dump_builder.h"
#include "views/logbook_page.h"

namespace {

using tavorin::test::DumpHeader;
using tavorin::test::DumpSlot;

// A standard-layout flight: a few samples on the pad, a burn and coast to `apogee_cm`, then
// drogue and main descent; `climb` samples up and about three times as many down.
QByteArray standard_flight(std::uint16_t apogee_cm, int climb, std::int8_t burnout_velocity_ms)
{
    QList<DumpSlot> samples;
    const auto add = [&samples](int count, int from_cm, int to_cm, int from_ms, int to_ms,
                                std::uint8_t phase) {
        for (int step = 0; step < count; ++step) {
            const double t = count > 1 ? double(step) / (count - 1) : 0.0;
            samples.append(DumpSlot{static_cast<std::uint16_t>(from_cm + (to_cm - from_cm) * t),
                                    static_cast<std::int8_t>(from_ms + (to_ms - from_ms) * t),
                                    phase});
        }
    };
    const int burn = std::max(2, climb / 4);
    const int burnout_cm = apogee_cm / 5;
    add(3, 0, 2, 0, 0, 1);
    add(burn, 40, burnout_cm, 20, burnout_velocity_ms, 2);
    add(climb - burn, burnout_cm, apogee_cm - 50, burnout_velocity_ms, 4, 3);
    add(2, apogee_cm, apogee_cm - 40, 0, -1, 4);
    add(climb, apogee_cm - 900, apogee_cm / 4, -18, -24, 5);
    add(climb * 2, apogee_cm / 4 - 200, 120, -8, -5, 6);
    add(4, 0, 0, 0, 0, 7);

    DumpHeader header;
    header.max_alt_cm = apogee_cm;
    header.record_count = static_cast<std::uint16_t>(samples.size());
    header.duration_s = static_cast<std::uint16_t>(samples.size() / 2);
    header.altitude_apogee_cm = apogee_cm;
    header.velocity_apogee_cm = -40;
    return tavorin::test::standard_dump(header, samples, 512);
}

struct ShownFlight {
    const char *read_at; // the time a read names its dump by, yyyyMMdd_HHmmss
    QByteArray dump;
    tavorin::OwnFields own;
};

QList<ShownFlight> shown_flights()
{
    using tavorin::OwnFields;
    return {
        {"20260412_103512", standard_flight(21800, 10, 70),
         OwnFields{"Şahin-1", "G80-7T", "Tuz Gölü", "İlk uçuş, kusursuz."}},
        {"20260412_141047", standard_flight(38400, 14, 95),
         OwnFields{"Şahin-2", "H128-M", "Tuz Gölü", "Rüzgâr 4 m/s."}},
        {"20260503_112230", tavorin::test::arduino_summary(412, 1009.6f),
         OwnFields{"Kartal", "H97-J", "Karapınar", "Yalnız özet."}},
        {"20260614_095805", standard_flight(55200, 18, 118),
         OwnFields{"Şahin-2", "I161-W", "Karapınar", "Ana paraşüt geç açıldı."}},
        {"20260719_164401", tavorin::test::realistic_flight_eeprom(),
         OwnFields{"Doğan-3", "I200-W", "Aksaray", "Yarışma uçuşu."}},
    };
}

// Writes every flight's dump into the data folder; false when one cannot be written.
bool write_dumps(const QString &data_dir, const QList<ShownFlight> &flights)
{
    if (!QDir().mkpath(data_dir))
        return false;
    for (const ShownFlight &flight : flights) {
        QFile file(
            QDir(data_dir).filePath(QStringLiteral("eeprom_dump_%1.bin").arg(flight.read_at)));
        if (!file.open(QIODevice::WriteOnly) || file.write(flight.dump) != flight.dump.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program's own settings folder (named after its executable), under XDG_DATA_HOME.
    QCoreApplication::setApplicationName(QStringLiteral("tavorin-flight-console"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: logbook_screenshot <seconds>\n");
        return 2;
    }
    const QString data_dir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                 .filePath(tavorin::APP_NAME);
    const QList<ShownFlight> flights = shown_flights();
    if (!write_dumps(data_dir, flights)) {
        std::fprintf(stderr, "cannot write the dumps into %s\n", qPrintable(data_dir));
        return 1;
    }

    tavorin::MainWindow window;
    window.resize(QGuiApplication::primaryScreen()->size());
    window.show();
    if (!window.logbook || !window.logbook_model) {
        std::fprintf(stderr, "the logbook did not open\n");
        return 1;
    }
    // Rows are matched to their flights by the dump's file name.
    const auto entries = window.logbook->flights();
    if (!entries || entries->size() != flights.size()) {
        std::fprintf(stderr, "the logbook holds %d flights, not %d\n",
                     entries ? int(entries->size()) : -1, int(flights.size()));
        return 1;
    }
    for (const tavorin::FlightEntry &entry : *entries) {
        for (const ShownFlight &flight : flights) {
            if (!entry.dump_path.contains(QLatin1String(flight.read_at)))
                continue;
            if (const auto error = window.logbook->set_own_fields(entry.id, flight.own)) {
                std::fprintf(stderr, "%s\n", qPrintable(*error));
                return 1;
            }
        }
    }
    window.logbook_model->reload();
    window.tab_widget->setCurrentWidget(window.logbook_page);
    QTableView *table = window.logbook_page->table;
    // Every date and heading whole, as a flier would widen them; the notes take the rest.
    table->resizeColumnsToContents();
    table->selectRow(1);
    table->setFocus();

    QTimer::singleShot(std::atoi(argv[1]) * 1000, &app, &QApplication::quit);
    return app.exec();
}
