// The programmer's avrdude arguments from the settings: jtag2updi unless serialupdi is chosen,
// a serialupdi baud only when one is set, and refusals of what avrdude could not take; in the
// dump command only the programmer's items change.
#include <QtTest>

#include "device/hardware_manager.h"
#include "device/programmer_choice.h"
#include "support/console_capture.h"

using tavorin::SettingsMap;

// Each table-driven test here pairs a slot ending in _data, which fills a table, with the slot of
// the same name, which Qt Test runs once for each row. A row holds settings as JSON text, which is
// parsed into a SettingsMap and handed to programmer_arguments. That call gives back two
// optionals, the avrdude arguments and an error, and the rows expect one or the other. The last
// pair takes the longer way through HardwareManager::get_dump_command and compares the complete
// command line, so that a change of programmer cannot disturb the other items unnoticed.
class TestProgrammerChoice : public QObject {
    Q_OBJECT

private slots:
    void arguments_data()
    {
        // QFETCH looks a column up by this name and type, so a rename here must be repeated in
        // arguments().
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("absent: jtag2updi") << "{}" << QStringList{"-c", "jtag2updi"};
        QTest::newRow("jtag2updi chosen")
            << R"({"programmer": "jtag2updi"})" << QStringList{"-c", "jtag2updi"};
        QTest::newRow("empty text: jtag2updi")
            << R"({"programmer": ""})" << QStringList{"-c", "jtag2updi"};
        // A baud left over in the settings from serialupdi must not add a -b item once jtag2updi
        // is chosen.
        QTest::newRow("baud ignored for jtag2updi")
            << R"({"programmer": "jtag2updi", "serialupdi_baud": 57600})"
            << QStringList{"-c", "jtag2updi"};
        QTest::newRow("serialupdi, no baud")
            << R"({"programmer": "serialupdi"})" << QStringList{"-c", "serialupdi"};
        QTest::newRow("serialupdi, baud null")
            << R"({"programmer": "serialupdi", "serialupdi_baud": null})"
            << QStringList{"-c", "serialupdi"};
        // The text is one space rather than nothing: a blank baud counts as not set, and is no
        // error.
        QTest::newRow("serialupdi, baud empty text")
            << R"({"programmer": "serialupdi", "serialupdi_baud": " "})"
            << QStringList{"-c", "serialupdi"};
        QTest::newRow("serialupdi, baud number")
            << R"({"programmer": "serialupdi", "serialupdi_baud": 57600})"
            << QStringList{"-c", "serialupdi", "-b", "57600"};
        // JSON makes this a floating-point value, yet the item has to read 230400, without a
        // decimal part.
        QTest::newRow("serialupdi, baud whole float")
            << R"({"programmer": "serialupdi", "serialupdi_baud": 230400.0})"
            << QStringList{"-c", "serialupdi", "-b", "230400"};
        // Blanks around the programmer's name are dropped before it is compared, and a baud given
        // as text is taken like a number.
        QTest::newRow("serialupdi, baud text")
            << R"({"programmer": " serialupdi ", "serialupdi_baud": "115200"})"
            << QStringList{"-c", "serialupdi", "-b", "115200"};
    }
    void arguments()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, expected);
        const auto [arguments, error] =
            tavorin::programmer_arguments(SettingsMap::parse(settings.toStdString()));
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        // QVERIFY leaves the slot when it fails, so the optional is never dereferenced while
        // empty.
        QVERIFY(arguments);
        QCOMPARE(*arguments, expected);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("expected_error");

        // One message serves every refused baud, whatever made it unusable: sign, fraction, size
        // or type.
        const QString bad_baud =
            QStringLiteral("Geçersiz serialupdi_baud ayarı: pozitif bir tam sayı olmalı");
        QTest::newRow("unknown programmer")
            << R"({"programmer": "usbasp"})"
            << "Bilinmeyen programlayıcı ayarı: 'usbasp' (jtag2updi veya serialupdi olmalı)";
        QTest::newRow("baud zero")
            << R"({"programmer": "serialupdi", "serialupdi_baud": 0})" << bad_baud;
        QTest::newRow("baud negative")
            << R"({"programmer": "serialupdi", "serialupdi_baud": -9600})" << bad_baud;
        QTest::newRow("baud fraction")
            << R"({"programmer": "serialupdi", "serialupdi_baud": 9600.5})" << bad_baud;
        QTest::newRow("baud words")
            << R"({"programmer": "serialupdi", "serialupdi_baud": "hızlı"})" << bad_baud;
        // 1e12 is positive and whole, so it is its size that is refused; a 32-bit int ends at
        // 2147483647.
        QTest::newRow("baud huge")
            << R"({"programmer": "serialupdi", "serialupdi_baud": 1e12})" << bad_baud;
        QTest::newRow("baud list")
            << R"({"programmer": "serialupdi", "serialupdi_baud": [9600]})" << bad_baud;
    }
    void refusals()
    {
        QFETCH(QString, settings);
        QFETCH(QString, expected_error);
        const auto [arguments, error] =
            tavorin::programmer_arguments(SettingsMap::parse(settings.toStdString()));
        QVERIFY(!arguments);
        // With value_or, a missing error turns into empty text and fails the comparison instead of
        // reading an empty optional.
        QCOMPARE(error.value_or(QString()), expected_error);
    }

    void the_dump_command_changes_only_its_programmer_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("expected_programmer");
        QTest::addColumn<QString>("expected_error");
        QTest::newRow("jtag2updi") << "" << QStringList{"-c", "jtag2updi"} << "";
        // The text starts with a comma because it is spliced into a JSON object right after its
        // avrdude_conf entry.
        QTest::newRow("serialupdi with a baud")
            << R"(, "programmer": "serialupdi", "serialupdi_baud": 57600)"
            << QStringList{"-c", "serialupdi", "-b", "57600"} << "";
        QTest::newRow("unknown programmer")
            << R"(, "programmer": "usbasp")" << QStringList{}
            << "Bilinmeyen programlayıcı ayarı: 'usbasp' (jtag2updi veya serialupdi olmalı)";
    }
    void the_dump_command_changes_only_its_programmer()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, expected_programmer);
        QFETCH(QString, expected_error);
        QTemporaryDir folder;
        const QString program = folder.filePath("avrdude");
        const QString conf = folder.filePath("avrdude.conf");
        // Creates both files empty, so that the configured paths exist on disk; nothing is run
        // here.
        for (const QString &path : {program, conf}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The three-argument form of arg() replaces the markers in one pass, so a percent sign in
        // a folder name is not taken for a marker. An empty extra leaves an object with just the
        // two paths.
        SettingsMap config =
            SettingsMap::parse(QStringLiteral(R"({"avrdude_path": "%1", "avrdude_conf": "%2"%3})")
                                   .arg(program, conf, extra)
                                   .toStdString());
        // Declared before the manager so that it is already in place while the manager is built.
        tavorin::test::ConsoleCapture console;
        const tavorin::HardwareManager manager(config, folder.filePath("app"),
                                               folder.filePath("res"), {});
        const QString dump = folder.filePath("dump.bin");

        // The port is passed with its description, as a port list shows it; the expected command
        // holds just the part before " - ".
        const auto [command, error] = manager.get_dump_command("/dev/ttyUSB0 - CH340", dump);
        // Rows with an expected error end here, since there is no command to compare.
        if (!expected_error.isEmpty()) {
            QVERIFY(!command);
            QCOMPARE(error.value_or(QString()), expected_error);
            return;
        }
        QVERIFY(command);
        // For the jtag2updi row this makes 11 items; serialupdi with a baud makes 13, the two
        // extra being -b and 57600 between the programmer and -P. In the last item the first r
        // means read and the final r means raw binary.
        QStringList expected = {program, "-C", conf, "-p", "t1616"};
        expected << expected_programmer << "-P"
                 << "/dev/ttyUSB0"
                 << "-U"
                 << "eeprom:r:" + dump + ":r";
        QCOMPARE(*command, expected);
    }
};

QTEST_GUILESS_MAIN(TestProgrammerChoice)
#include "test_programmer_choice.moc"
