/*
 * Checks how the hardware manager picks its tools folder, finds avrdude with its configuration
 * file, and builds the command that reads the EEPROM into a file. Each test lays out a temporary
 * tree with Machine, which also narrows PATH to the tree's bin folder, then makes a manager on
 * that tree and compares its answers with root-relative paths, mostly from data tables. Order
 * matters: the tools folder is chosen while the manager is constructed, so files meant to affect
 * that choice must exist before, whereas the lookups read settings and disk at every call.
 */
#include "device/hardware_manager.h"
#include "support/console_capture.h"

#include <QtTest>

using tavorin::HardwareManager;
using tavorin::SettingsMap;

namespace {

// A printable text for an empty optional, so the tables can hold plain QString columns and a
// failed comparison shows something readable. shown() turns an empty optional into it and
// expected() turns it back.
const QString NOT_FOUND = QStringLiteral("<none>");

// A throw-away machine: app/ is the application folder, res/ the resource base, data/ the
// user's data folder, bin/ the whole executable search path, sys1/ and sys2/ the system
// configuration folders. "@/" in texts stands for its root.
class Machine {
public:
    // The old PATH is saved in the initializer list, before the body overwrites the variable.
    Machine() : saved_path_(qgetenv("PATH"))
    {
        QDir(root_.path()).mkpath(QStringLiteral("bin"));
        // PATH is replaced, not extended, so an avrdude installed on the real computer cannot slip
        // into the results. The bin folder exists even when a test puts nothing in it.
        qputenv("PATH", path(QStringLiteral("bin")).toLocal8Bit());
    }
    // PATH belongs to the whole process, so it must be put back before the next test builds its
    // own Machine. The body runs before the members are destroyed, so the saved value is still
    // there.
    ~Machine() { qputenv("PATH", saved_path_); }
    // A copy would restore PATH a second time, perhaps while another Machine still depends on its
    // own value.
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // cleanPath drops a trailing slash, so "data/tools/" and "data/tools" give the same path, and
    // results can be compared as plain text.
    QString path(const QString &relative) const
    {
        return QDir::cleanPath(root_.path() + QLatin1Char('/') + relative);
    }
    // Takes the text by value because replace() works in place. With the root /tmp/m,
    // "@/other/avrdude" becomes "/tmp/m/other/avrdude".
    QString resolved(QString text) const { return text.replace("@/", root_.path() + "/"); }

    // "x/" makes a folder; "plain:x" a file that cannot be run; "x" a file that can.
    void create(const QStringList &entries) const
    {
        // Each entry is copied, not referenced, because the "plain:" prefix is cut off it below.
        for (QString entry : entries) {
            const bool plain = entry.startsWith("plain:");
            if (plain)
                entry.remove(0, 6);
            if (entry.endsWith('/')) {
                // A failing QVERIFY marks the test as failed but returns only from create(); the
                // calling test goes on.
                QVERIFY(QDir().mkpath(path(entry)));
                continue;
            }
            // Parent folders are made on the way, so an entry like "res/tools/avrdude" needs no
            // separate entries for its folders.
            QVERIFY(QDir().mkpath(QFileInfo(path(entry)).absolutePath()));
            QFile file(path(entry));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            // The owner's execute bit is the only difference between the two kinds of file, and it
            // decides whether the search path lookup may accept one.
            QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            if (!plain)
                permissions |= QFileDevice::ExeOwner;
            QVERIFY(file.setPermissions(permissions));
        }
    }

    // Places are resolved before parsing, so "@/" works inside any JSON string. An empty text is
    // not valid JSON and is therefore read as an empty object.
    SettingsMap settings(const QString &json) const
    {
        const std::string text = resolved(json.isEmpty() ? "{}" : json).toStdString();
        return SettingsMap::parse(text);
    }

    // These take the place of the real system files, so a configuration installed on the computer
    // running the tests has no effect on them.
    QStringList system_conf_paths() const
    {
        return {path("sys1/avrdude.conf"), path("sys2/avrdude.conf")};
    }

    // The manager goes on reading the caller's map, so config must outlive it. Entries that should
    // influence the choice of tools folder must have been created before this call.
    std::unique_ptr<HardwareManager> manager(SettingsMap &config) const
    {
        return std::make_unique<HardwareManager>(config, path("app"), path("res"),
                                                 system_conf_paths(), path("data"));
    }

    // NOT_FOUND stands for none; anything else is a root-relative path.
    std::optional<QString> expected(const QString &relative) const
    {
        if (relative == NOT_FOUND)
            return std::nullopt;
        return path(relative);
    }

private:
    QTemporaryDir root_;
    QByteArray saved_path_;
};

QString shown(const std::optional<QString> &value)
{
    return value ? *value : NOT_FOUND;
}

} // namespace

class TestHardwareManager : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the order: tools beside the application, then tools in the user's data folder,
    // then the resource folder. The printed line names the one that was taken.
    void chooses_tools_folder_once_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("expected_dir");
        QTest::addColumn<QString>("expected_line");

        const QString local = QStringLiteral("DEBUG: Yerel tools klasörü kullanılıyor: ");
        const QString embedded = QStringLiteral("DEBUG: Gömülü tools klasörü kullanılıyor: ");
        QTest::newRow("beside the application with avrdude.exe")
            << QStringList{"app/tools/avrdude.exe"} << "app/tools" << local;
        // Only the existence of the name is asked for, not that it is a file.
        QTest::newRow("avrdude.exe being a folder counts")
            << QStringList{"app/tools/avrdude.exe/"} << "app/tools" << local;
        // Beside the application avrdude.exe is the sign that counts, on every platform; avrdude
        // and its configuration alone do not make the folder eligible.
        QTest::newRow("beside the application without avrdude.exe")
            << QStringList{"app/tools/avrdude", "app/tools/avrdude.conf"} << "res/tools"
            << embedded;
        QTest::newRow("tools being a file") << QStringList{"app/tools"} << "res/tools" << embedded;
        // The resource folder is the last resort and is taken without a check: here res/tools does
        // not even exist.
        QTest::newRow("no tools folder at all") << QStringList{} << "res/tools" << embedded;

        const QString user = QStringLiteral("DEBUG: Kullanıcı tools klasörü kullanılıyor: ");
        QTest::newRow("user's data folder with avrdude")
            << QStringList{"data/tools/avrdude", "res/tools/avrdude"} << "data/tools" << user;
        // In the user's data folder either avrdude or avrdude.conf is enough, unlike beside the
        // application.
        QTest::newRow("user's data folder with avrdude.conf only")
            << QStringList{"data/tools/avrdude.conf"} << "data/tools" << user;
        // The folder alone does not count; were it taken, the avrdude under res/tools would be
        // hidden by an empty folder.
        QTest::newRow("user's data folder empty")
            << QStringList{"data/tools/", "res/tools/avrdude"} << "res/tools" << embedded;
        QTest::newRow("user's tools being a file")
            << QStringList{"data/tools"} << "res/tools" << embedded;
        QTest::newRow("beside the application before the user's data folder")
            << QStringList{"app/tools/avrdude.exe", "data/tools/avrdude"} << "app/tools" << local;
    }
    void chooses_tools_folder_once()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, expected_dir);
        QFETCH(QString, expected_line);
        Machine machine;
        machine.create(entries);
        SettingsMap config = SettingsMap::object();

        // The capture has to start before the manager is made, because the line is printed during
        // construction.
        tavorin::test::ConsoleCapture console;
        const auto manager = machine.manager(config);
        QCOMPARE(manager->tools_dir, machine.path(expected_dir));
        // Comparing the whole list also proves that nothing else was printed. The message shows
        // native separators while tools_dir keeps forward slashes.
        QCOMPARE(console.lines(),
                 QStringList{expected_line + QDir::toNativeSeparators(machine.path(expected_dir))});

        // Neither a later change on disk nor a lookup changes the choice or prints again.
        if (!QFileInfo::exists(machine.path("app/tools")))
            machine.create({"app/tools/avrdude.exe"});
        machine.create({"res/tools/avrdude"});
        // The result is dropped on purpose: only a changed folder or a second printed line would
        // matter here.
        manager->find_avrdude();
        QCOMPARE(manager->tools_dir, machine.path(expected_dir));
        QCOMPARE(console.lines().size(), 1);
    }

    // The rows fix two orders. Program: the avrdude_path setting if it exists, the chosen tools
    // folder, the search path. Configuration: the avrdude_conf setting if it exists, the tools
    // folder, the program's own folder, then, outside Windows, the etc folder next to the
    // program's folder and the system files in turn. Each row places rivals of lower rank beside
    // the expected winner or leaves out the higher ones.
    void finds_tool_and_configuration_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected_executable");
        QTest::addColumn<QString>("expected_configuration");

        QTest::newRow("nothing anywhere") << QStringList{} << "" << NOT_FOUND << NOT_FOUND;
        // The tools folder has a program but no configuration, so the search for the latter moves
        // on to the folder of the program named by the setting.
        QTest::newRow("setting names an existing program")
            << QStringList{"other/avrdude", "other/avrdude.conf", "res/tools/avrdude"}
            << R"({"avrdude_path": "@/other/avrdude"})"
            << "other/avrdude"
            << "other/avrdude.conf";
        // A setting that points nowhere is skipped without an error, and the search goes on as if
        // it were not set.
        QTest::newRow("missing program setting falls to the tools folder")
            << QStringList{"res/tools/avrdude", "bin/avrdude"}
            << R"({"avrdude_path": "@/nowhere/avrdude"})"
            << "res/tools/avrdude" << NOT_FOUND;
        QTest::newRow("missing program setting, no tools: search path")
            << QStringList{"bin/avrdude"} << R"({"avrdude_path": "@/nowhere/avrdude"})"
            << "bin/avrdude" << NOT_FOUND;
        QTest::newRow("user's tools folder before the installed one and the search path")
            << QStringList{"data/tools/avrdude", "data/tools/avrdude.conf", "res/tools/avrdude",
                           "res/tools/avrdude.conf", "bin/avrdude"}
            << ""
            << "data/tools/avrdude"
            << "data/tools/avrdude.conf";
        QTest::newRow("tools folder before the search path")
            << QStringList{"res/tools/avrdude", "bin/avrdude"} << ""
            << "res/tools/avrdude" << NOT_FOUND;
        QTest::newRow("empty texts count as not set")
            << QStringList{"bin/avrdude"} << R"({"avrdude_path": "", "avrdude_conf": ""})"
            << "bin/avrdude" << NOT_FOUND;
        // The array holds the path of an existing file, so this would notice a reader that unpacks
        // it instead of ignoring the wrong type.
        QTest::newRow("values of another type count as not set")
            << QStringList{"res/tools/avrdude", "res/tools/avrdude.conf", "other/avrdude",
                           "other/x.conf"}
            << R"({"avrdude_path": 5, "avrdude_conf": ["@/other/x.conf"]})"
            << "res/tools/avrdude"
            << "res/tools/avrdude.conf";
        // The configuration setting is honoured even without a program, unlike the places searched
        // in the next row.
        QTest::newRow("no program, configuration named by the setting")
            << QStringList{"other/avrdude.conf"} << R"({"avrdude_conf": "@/other/avrdude.conf"})"
            << NOT_FOUND << "other/avrdude.conf";
        // Files wait in three places, yet none is reported: without a program only the setting can
        // supply a configuration.
        QTest::newRow("no program: no configuration is looked for")
            << QStringList{"res/tools/avrdude.conf", "etc/avrdude.conf", "sys1/avrdude.conf"} << ""
            << NOT_FOUND << NOT_FOUND;
        QTest::newRow("search path program with configuration beside it")
            << QStringList{"bin/avrdude", "bin/avrdude.conf"} << ""
            << "bin/avrdude"
            << "bin/avrdude.conf";
        QTest::newRow("configuration setting wins over the tools folder")
            << QStringList{"res/tools/avrdude", "res/tools/avrdude.conf", "other/my.conf"}
            << R"({"avrdude_conf": "@/other/my.conf"})"
            << "res/tools/avrdude"
            << "other/my.conf";
        // The two files may come from different folders: the program from the setting, the
        // configuration from the tools folder.
        QTest::newRow("tools configuration before the one beside the program")
            << QStringList{"other/avrdude", "other/avrdude.conf", "res/tools/avrdude.conf"}
            << R"({"avrdude_path": "@/other/avrdude"})"
            << "other/avrdude"
            << "res/tools/avrdude.conf";
        QTest::newRow("missing configuration setting falls through")
            << QStringList{"res/tools/avrdude", "res/tools/avrdude.conf"}
            << R"({"avrdude_conf": "@/nowhere.conf"})"
            << "res/tools/avrdude"
            << "res/tools/avrdude.conf";
        // avrdude.exe only makes the folder eligible; the program expected from it is the one
        // named avrdude.
        QTest::newRow("local tools folder")
            << QStringList{"app/tools/avrdude.exe", "app/tools/avrdude", "app/tools/avrdude.conf",
                           "res/tools/avrdude"}
            << ""
            << "app/tools/avrdude"
            << "app/tools/avrdude.conf";
        QTest::newRow("local tools folder without avrdude.exe is ignored")
            << QStringList{"app/tools/avrdude", "app/tools/avrdude.conf", "res/tools/avrdude"} << ""
            << "res/tools/avrdude" << NOT_FOUND;
        // The folder is chosen because of avrdude.exe but holds no file named avrdude, so the
        // search path supplies the program. The resource folder is not tried as a second tools
        // folder.
        QTest::newRow("local tools folder holding only avrdude.exe")
            << QStringList{"app/tools/avrdude.exe", "bin/avrdude"} << ""
            << "bin/avrdude" << NOT_FOUND;
        // In the tools folder existence is enough, even without the execute bit. The search path
        // is stricter, as a later row shows.
        QTest::newRow("tools program need not be runnable")
            << QStringList{"plain:res/tools/avrdude"} << ""
            << "res/tools/avrdude" << NOT_FOUND;
        QTest::newRow("a folder named avrdude exists") << QStringList{"res/tools/avrdude/"} << ""
                                                       << "res/tools/avrdude" << NOT_FOUND;
        // The configuration lies right beside the rejected file and is still not reported, since
        // no program was found.
        QTest::newRow("search path program must be runnable")
            << QStringList{"plain:bin/avrdude", "bin/avrdude.conf"} << "" << NOT_FOUND << NOT_FOUND;
#ifndef Q_OS_WIN
        // For bin/avrdude this is bin/../etc, the usual layout of an installation prefix. It comes
        // before the system files, hence the rival in sys1.
        QTest::newRow("etc folder beside the program's folder")
            << QStringList{"bin/avrdude", "etc/avrdude.conf", "sys1/avrdude.conf"} << ""
            << "bin/avrdude"
            << "etc/avrdude.conf";
        QTest::newRow("beside the program before the etc folder")
            << QStringList{"bin/avrdude", "bin/avrdude.conf", "etc/avrdude.conf"} << ""
            << "bin/avrdude"
            << "bin/avrdude.conf";
        QTest::newRow("system folders in their order")
            << QStringList{"bin/avrdude", "sys1/avrdude.conf", "sys2/avrdude.conf"} << ""
            << "bin/avrdude"
            << "sys1/avrdude.conf";
        // The system files serve a program from the tools folder as well, not just one from the
        // search path.
        QTest::newRow("second system folder")
            << QStringList{"res/tools/avrdude", "sys2/avrdude.conf"} << ""
            << "res/tools/avrdude"
            << "sys2/avrdude.conf";
        QTest::newRow("configuration setting before the system folders")
            << QStringList{"bin/avrdude", "sys1/avrdude.conf", "other/x.conf"}
            << R"({"avrdude_conf": "@/other/x.conf"})"
            << "bin/avrdude"
            << "other/x.conf";
#endif
    }
    void finds_tool_and_configuration()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, settings);
        QFETCH(QString, expected_executable);
        QFETCH(QString, expected_configuration);
        Machine machine;
        machine.create(entries);
        SettingsMap config = machine.settings(settings);
        // Takes up the line the manager prints while it is constructed.
        tavorin::test::ConsoleCapture console;
        const auto manager = machine.manager(config);

        const auto [executable, configuration] = manager->find_avrdude();
        QCOMPARE(shown(executable), shown(machine.expected(expected_executable)));
        QCOMPARE(shown(configuration), shown(machine.expected(expected_configuration)));
    }

    void system_configuration_folders()
    {
#ifdef Q_OS_WIN
        QCOMPARE(HardwareManager::default_system_conf_paths(), QStringList{});
#else
        // The parentheses around the list are needed: the preprocessor would otherwise split the
        // macro's arguments at the comma inside the braces.
        QCOMPARE(HardwareManager::default_system_conf_paths(),
                 (QStringList{"/etc/avrdude.conf", "/usr/local/etc/avrdude.conf"}));
#endif
    }

    // One manager lives through all three states, so an answer remembered from an earlier call
    // would fail the later comparisons.
    void reads_settings_and_disk_afresh()
    {
        Machine machine;
        SettingsMap config = SettingsMap::object();
        tavorin::test::ConsoleCapture console;
        // No tools folder exists yet, so the choice falls on res/tools; that is why files added
        // there later are found.
        const auto manager = machine.manager(config);
        QCOMPARE(shown(manager->find_avrdude().first), NOT_FOUND);

        // The window's map is shared, not copied.
        machine.create({"other/avrdude", "other/avrdude.conf"});
        config["avrdude_path"] = machine.path("other/avrdude").toStdString();
        QCOMPARE(shown(manager->find_avrdude().first), machine.path("other/avrdude"));
        QCOMPARE(shown(manager->find_avrdude().second), machine.path("other/avrdude.conf"));

        // Files appearing and vanishing are seen at the next call.
        QVERIFY(QFile::remove(machine.path("other/avrdude")));
        machine.create({"res/tools/avrdude", "res/tools/avrdude.conf"});
        QCOMPARE(shown(manager->find_avrdude().first), machine.path("res/tools/avrdude"));
        QCOMPARE(shown(manager->find_avrdude().second), machine.path("res/tools/avrdude.conf"));
    }

    // The program is checked before the configuration: when both are missing, only the missing
    // program is reported.
    void dump_command_errors_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected_error");

        const QString no_tool =
            QStringLiteral("avrdude bulunamadı! 'tools' klasörünü kontrol edin.");
        const QString no_configuration = QStringLiteral("avrdude.conf bulunamadı!");
        QTest::newRow("nothing anywhere") << QStringList{} << "" << no_tool;
        QTest::newRow("configuration but no program")
            << QStringList{"other/avrdude.conf"} << R"({"avrdude_conf": "@/other/avrdude.conf"})"
            << no_tool;
        // This can only fail as expected because Machine keeps the system files inside its own
        // tree, where none was created.
        QTest::newRow("program but no configuration")
            << QStringList{"res/tools/avrdude"} << "" << no_configuration;
        QTest::newRow("program setting missing, configuration present")
            << QStringList{"other/avrdude.conf"}
            << R"({"avrdude_path": "@/gone/avrdude", "avrdude_conf": "@/other/avrdude.conf"})"
            << no_tool;
    }
    void dump_command_errors()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, settings);
        QFETCH(QString, expected_error);
        Machine machine;
        machine.create(entries);
        SettingsMap config = machine.settings(settings);
        tavorin::test::ConsoleCapture console;
        const auto manager = machine.manager(config);

        const auto [command, error] = manager->get_dump_command("COM3", machine.path("dump.bin"));
        // Command and error exclude each other: a failure gives a text and no command, while a
        // success, tested below, gives a command and no error.
        QVERIFY(!command);
        QCOMPARE(shown(error), expected_error);
    }

    // The port may come as a bare name or as a list entry with a description. The text is cut at
    // the first separator, a hyphen between blanks, and blanks at the ends are removed.
    void dump_command_items_data()
    {
        QTest::addColumn<QString>("com_port");
        QTest::addColumn<QString>("expected_port");

        QTest::newRow("bare name") << "COM3"
                                   << "COM3";
        QTest::newRow("name and description") << "COM3 - USB Serial"
                                              << "COM3";
        // Cutting at the last separator would give "COM4 - USB", which is no port name.
        QTest::newRow("cut at the first separator") << "COM4 - USB - Serial"
                                                    << "COM4";
        QTest::newRow("blanks around") << "  COM7  "
                                       << "COM7";
        QTest::newRow("tab before, description after") << "\tCOM5 - CH340"
                                                       << "COM5";
        // Without a blank after the hyphen there is no separator, so the text is passed on whole.
        QTest::newRow("no blank after the hyphen") << "COM3 -USB"
                                                   << "COM3 -USB";
        QTest::newRow("device path") << "/dev/ttyUSB0"
                                     << "/dev/ttyUSB0";
    }
    void dump_command_items()
    {
        QFETCH(QString, com_port);
        QFETCH(QString, expected_port);
        Machine machine;
        machine.create({"res/tools/avrdude", "res/tools/avrdude.conf"});
        SettingsMap config = SettingsMap::object();
        tavorin::test::ConsoleCapture console;
        const auto manager = machine.manager(config);
        // Blanks and non-ASCII letters in the path are deliberate: the command is a list, so the
        // path must arrive as it is, inside one item and without quotes.
        const QString dump = machine.path("Uçuş verileri/eeprom dump 1.bin");

        const auto [command, error] = manager->get_dump_command(com_port, dump);
        // The error is compared first, so a failure shows its text; the check after it guards the
        // dereference of command.
        QCOMPARE(shown(error), NOT_FOUND);
        QVERIFY(command);
        // The order and number of items are both fixed. In the last item avrdude reads memory,
        // operation, file and format: the first r means read, the final r raw binary.
        const QStringList expected = {machine.path("res/tools/avrdude"),
                                      "-C",
                                      machine.path("res/tools/avrdude.conf"),
                                      "-p",
                                      "t1616",
                                      "-c",
                                      "jtag2updi",
                                      "-P",
                                      expected_port,
                                      "-U",
                                      "eeprom:r:" + dump + ":r"};
        QCOMPARE(*command, expected);
    }
};

QTEST_GUILESS_MAIN(TestHardwareManager)
#include "test_hardware_manager.moc"
