// Records numbered flights into the logbook of a data folder, printing each flight's hash once
// its recording has returned, until killed or `count` flights are done. The opening's lines
// come first, each after "notice: ".
//   logbook_recording_child <data folder> <outside folder> <first number> <count, 0: forever>
#include "logbook/flight_logbook.h"
#include "logbook/flight_summary.h"
#include "logbook_fixture.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tavorin;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: %s DATA OUTSIDE FIRST COUNT\n", argv[0]);
        return 2;
    }
    const QString data_dir = arguments.at(1);
    const QString outside_dir = arguments.at(2);
    const int first = arguments.at(3).toInt();
    const int count = arguments.at(4).toInt();

    LogbookOpening opening = FlightLogbook::open(data_dir);
    if (!opening.logbook) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opening.error.value_or("")));
        return 1;
    }
    // What the window would log, for the tests that start two consoles at once.
    for (const std::optional<QString> &line : {opening.other_console, opening.notice}) {
        if (line)
            std::printf("notice: %s\n", qPrintable(*line));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (int done = 0; count == 0 || done < count; ++done) {
        const int number = first + done;
        const QByteArray dump = test::numbered_dump(number);
        // Reads stay in the data folder; every other flight comes from outside and is copied.
        const QString path =
            number % 2 ? QDir(outside_dir).filePath(QStringLiteral("outside_%1.bin").arg(number))
                       : QDir(data_dir).filePath(QStringLiteral("eeprom_dump_%1.bin").arg(number));
        const RecordOutcome outcome = test::record_dump_file(*opening.logbook, path, dump);
        if (!outcome.id) {
            std::fprintf(stderr, "record failed: %s\n", qPrintable(outcome.error));
            return 1;
        }
        std::printf("%s\n", qPrintable(dump_sha256(dump)));
        std::fflush(stdout);
    }
    return 0;
}
