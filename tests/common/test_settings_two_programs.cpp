// Two programs saving one config.json at once, as two consoles do: neither undoes the other's
// changes.
#include <QtTest>

#include "common/settings_file_lock.h"
#include "common/settings_merge.h"
#include "support/settings_builders.h"
#include "support/settings_map_to_string.h"

#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class TestSettingsTwoPrograms : public QObject {
    Q_OBJECT

    // A child with `library` preloaded and its settings.
    static QProcessEnvironment preloading(const char *library,
                                          const QList<QPair<QString, QString>> &settings = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromUtf8(library));
        for (const auto &[name, value] : settings)
            environment.insert(name, value);
        // A sanitizer's runtime would refuse to start behind a preloaded library.
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + QStringLiteral(":verify_asan_link_order=0"));
        return environment;
    }

private slots:
    // Each child changes a key of its own 200 times; every change of one is still in the file
    // when it next looks, whatever the other saved meanwhile, and both last values are there.
    // A save whose sync to the disk stalls for seconds holds the other's save back that long.
    // Where a program cannot see what another runs, a holder is still known to be alive.
    void saves_at_once_keep_each_others_changes_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("system");
        QTest::newRow("at the disk's speed") << 5 << "plain";
#ifdef TAVORIN_STALLED_DISK_SYNC
        QTest::newRow("one save's sync stalls for 3 s") << 1 << "stalled sync";
#endif
#ifdef TAVORIN_HIDDEN_PROCESS_NAMES
        QTest::newRow("what the other runs is hidden") << 10 << "hidden process names";
#endif
    }
    void saves_at_once_keep_each_others_changes()
    {
        QFETCH(int, rounds);
        QFETCH(QString, system);
        constexpr int CHANGES = 200;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("config.json"));
            QProcess first;
            QProcess second;
#ifdef TAVORIN_STALLED_DISK_SYNC
            // The first child's 20th save's sync sleeps 3 s, while the other goes on saving.
            if (system == "stalled sync")
                first.setProcessEnvironment(preloading(
                    TAVORIN_STALLED_DISK_SYNC,
                    {{QStringLiteral("TAVORIN_STALLED_SYNC_AT"), QStringLiteral("20")},
                     {QStringLiteral("TAVORIN_STALLED_SYNC_MS"), QStringLiteral("3000")}}));
#endif
#ifdef TAVORIN_HIDDEN_PROCESS_NAMES
            if (system == "hidden process names") {
                first.setProcessEnvironment(preloading(TAVORIN_HIDDEN_PROCESS_NAMES));
                second.setProcessEnvironment(preloading(TAVORIN_HIDDEN_PROCESS_NAMES));
            }
#endif
            first.start(QStringLiteral(TAVORIN_SAVING_CHILD),
                        {path, QStringLiteral("first_key"), QString::number(CHANGES)});
            second.start(QStringLiteral(TAVORIN_SAVING_CHILD),
                         {path, QStringLiteral("second_key"), QString::number(CHANGES)});
            // Both have ended before either is judged, and a failure tells what each said.
            for (QProcess *child : {&first, &second})
                QVERIFY(child->waitForFinished(60000));
            bool both_kept_every_change = true;
            QStringList told;
            for (const auto &[name, child] : {std::pair{"first", &first}, {"second", &second}}) {
                const QByteArray errors = child->readAllStandardError();
                const QList<QByteArray> said = child->readAllStandardOutput().trimmed().split(' ');
                const bool well = child->exitCode() == 0 && errors.isEmpty() && said.size() == 2 &&
                                  said.at(0) == "0";
                both_kept_every_change = both_kept_every_change && well;
                told << QStringLiteral("%1: exit %2, %3 of %4 changes undone, slowest save "
                                       "%5 ms, errors \"%6\"")
                            .arg(QString::fromLatin1(name))
                            .arg(child->exitCode())
                            .arg(QString::fromLatin1(said.value(0)))
                            .arg(CHANGES)
                            .arg(QString::fromLatin1(said.value(1)))
                            .arg(QString::fromLocal8Bit(errors.trimmed()));
            }
            QVERIFY2(both_kept_every_change,
                     qPrintable(QStringLiteral("round %1: ").arg(round) + told.join("; ")));
            const tavorin::SettingsMap written =
                tavorin::load_settings(path, tavorin::test::five_key_defaults());
            QCOMPARE(written.value("first_key", 0), CHANGES);
            QCOMPARE(written.value("second_key", 0), CHANGES);
            QVERIFY(!QFileInfo::exists(tavorin::settings_lock_path(path)));
        }
    }

    // A console killed while it held the lock may leave the lock file behind; the next save
    // takes it over at once instead of waiting it out, and leaves none.
    void a_lock_left_by_a_program_that_died_is_taken_over()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.json"));
        QProcess holder;
        holder.start(QStringLiteral(TAVORIN_SAVING_CHILD), {path, QStringLiteral("--hold")});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
        holder.kill();
        QVERIFY(holder.waitForFinished(30000));
#ifndef Q_OS_WIN // where the system removes it with the program's handle
        QVERIFY(QFileInfo::exists(tavorin::settings_lock_path(path)));
#endif

        const tavorin::SettingsMap defaults = tavorin::test::five_key_defaults();
        tavorin::SettingsMap changed = defaults;
        changed["com_port"] = "COM4";
        QVERIFY(tavorin::save_settings_merged(path, defaults, defaults, changed).saved);
        QCOMPARE(tavorin::load_settings(path, defaults), changed);
        QVERIFY(!QFileInfo::exists(tavorin::settings_lock_path(path)));
    }

    // A lock that cannot be had never stops a save: it goes on unguarded, at once or after the
    // wait, and what was in the lock's place stays.
    void a_lock_that_cannot_be_had_leaves_the_save_going_data()
    {
        QTest::addColumn<QString>("in_place");
        QTest::newRow("held by another past the wait") << "held";
        QTest::newRow("a folder") << "folder";
#ifdef Q_OS_UNIX
        QTest::newRow("a FIFO, whose opening could wait") << "fifo";
#endif
    }
    void a_lock_that_cannot_be_had_leaves_the_save_going()
    {
        QFETCH(QString, in_place);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.json"));
        const QString lock_path = tavorin::settings_lock_path(path);
        std::optional<tavorin::SettingsFileLock> held;
        if (in_place == "held")
            QVERIFY(held.emplace(path).held());
        else if (in_place == "folder")
            QVERIFY(QDir().mkdir(lock_path));
#ifdef Q_OS_UNIX
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lock_path).constData(), 0600), 0);
#endif
        const tavorin::SettingsMap defaults = tavorin::test::five_key_defaults();
        tavorin::SettingsMap changed = defaults;
        changed["com_port"] = "COM4";

        QVERIFY(tavorin::save_settings_merged(path, defaults, defaults, changed).saved);
        QCOMPARE(tavorin::load_settings(path, defaults), changed);
        QVERIFY(QFileInfo::exists(lock_path));
    }
};

QTEST_GUILESS_MAIN(TestSettingsTwoPrograms)
#include "test_settings_two_programs.moc"
