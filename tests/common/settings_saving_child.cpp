// Changes one key of a config.json `count` times, saving each change as the console does. Before
// each save it loads the file as the console does at its start and counts its own last change
// missing from it: another program's save had undone it. Prints that count and its slowest save
// in milliseconds. With --hold it takes the file's lock, says "held" and waits to be killed, as
// a console that dies saving.
//   settings_saving_child <config.json> <key> <count>
//   settings_saving_child <config.json> --hold
#include "common/broken_settings.h"
#include "common/settings_file_lock.h"
#include "common/settings_merge.h"
#include "support/settings_builders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

using namespace tavorin;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(2) == QLatin1String("--hold")) {
        const SettingsFileLock lock(arguments.at(1));
        std::printf(lock.held() ? "held\n" : "not held\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: %s CONFIG KEY COUNT\n", argv[0]);
        return 2;
    }
    const QString path = arguments.at(1);
    const std::string key = arguments.at(2).toStdString();
    const int count = arguments.at(3).toInt();
    const SettingsMap defaults = test::five_key_defaults();

    SettingsMap settings = load_settings_keeping_broken(path, defaults).settings;
    SettingsMap baseline = settings;
    int undone = 0;
    qint64 slowest_save_ms = 0;
    for (int change = 1; change <= count; ++change) {
        if (change > 1 &&
            load_settings_keeping_broken(path, defaults).settings.value(key, 0) != change - 1)
            ++undone;
        settings[key] = change;
        QElapsedTimer saving;
        saving.start();
        MergedSettingsSave save = save_settings_merged(path, defaults, baseline, settings);
        slowest_save_ms = qMax(slowest_save_ms, saving.elapsed());
        if (!save.saved) {
            std::fprintf(stderr, "save %d failed\n", change);
            return 1;
        }
        settings = save.settings;
        baseline = std::move(save.settings);
    }
    std::printf("%d %lld\n", undone, static_cast<long long>(slowest_save_ms));
    return 0;
}
