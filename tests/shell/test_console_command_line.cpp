// The console's command line: one optional dump file, --help and --version without a window.
#include "build_version.h"
#include "shell/console_command_line.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using tavorin::OpenWindow;
using tavorin::PrintAndExit;

namespace {

// Both macros have to expand to plain string literals, because QStringLiteral pastes its prefix
// onto a literal at compile time and takes no run-time value.
const QString CONSOLE = QStringLiteral(TAVORIN_CONSOLE);
const QString EXAMPLES = QStringLiteral(TAVORIN_EXAMPLES_DIR);

} // namespace

// Covers the command line at two levels. parses() calls the parser in this process, and the two
// slots after it start the built console as a child with a prepared environment and judge it by
// its exit code and output. Qt Test runs a slot once per row of its "_data" twin, so a new case is
// usually just a new row.
class TestConsoleCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("after_qt");
        QTest::addColumn<QString>("dump_file"); // "" none; "!" no window
        QTest::addColumn<int>("exit_code");
        QTest::addColumn<QString>("text_start");

        QTest::newRow("nothing") << QStringList{} << true << "" << 0 << "";
        QTest::newRow("one file") << QStringList{"a.bin"} << true << "a.bin" << 0 << "";
        // "--" ends the options, so a name that begins with a dash is still taken as the file.
        QTest::newRow("a file after --")
            << QStringList{"--", "-odd.bin"} << true << "-odd.bin" << 0 << "";
        QTest::newRow("\"-\" is a file name") << QStringList{"-"} << true << "-" << 0 << "";
        // Help wins over a file named beside it, and it is answered even with after_qt false.
        QTest::newRow("--help") << QStringList{"a.bin", "--help"} << false << "!" << 0
                                << "Kullanım: tavorin-flight-console [DOSYA]";
        QTest::newRow("-h") << QStringList{"-h"} << true << "!" << 0 << "Kullanım: ";
        QTest::newRow("--version")
            << QStringList{"--version"} << false << "!" << 0
            << "tavorin-flight-console " TAVORIN_VERSION " (git " TAVORIN_GIT_COMMIT ")\n";
        QTest::newRow("--help after -- is a file")
            << QStringList{"--", "--help"} << true << "--help" << 0 << "";
        // The same kind of input gives two results: with after_qt false an unknown option still
        // means "open a window, no file", while "--fast" below, with after_qt true, is an error
        // with exit code 2.
        QTest::newRow("before Qt: an unknown option waits for Qt")
            << QStringList{"-platform", "offscreen"} << false << "" << 0 << "";
        QTest::newRow("unknown option")
            << QStringList{"--fast"} << true << "!" << 2 << "HATA: Bilinmeyen seçenek: --fast";
        QTest::newRow("two files") << QStringList{"a.bin", "b.bin"} << true << "!" << 2
                                   << "HATA: Yalnızca bir dosya açılabilir";
    }
    void parses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, after_qt);
        QFETCH(QString, dump_file);
        QFETCH(int, exit_code);
        QFETCH(QString, text_start);

        // "console" takes the place of the program name, as argv[0] would, so the row's arguments
        // start at index 1.
        const auto parsed =
            tavorin::parse_console_command_line(QStringList{"console"} + arguments, after_qt);
        // The marker chooses which alternative the result must hold. Rows that open a window leave
        // exit_code and text_start unchecked, so their 0 and "" are fillers.
        if (dump_file == "!") {
            const auto *answer = std::get_if<PrintAndExit>(&parsed);
            QVERIFY(answer);
            QCOMPARE(answer->exit_code, exit_code);
            QVERIFY2(answer->text.startsWith(text_start), qPrintable(answer->text));
            QVERIFY(answer->text.endsWith('\n'));
            return;
        }
        const auto *open = std::get_if<OpenWindow>(&parsed);
        QVERIFY(open);
        // value_or turns "no file" into an empty string, which is how the "nothing" row can expect
        // "".
        QCOMPARE(open->dump_file.value_or(QString()), dump_file);
    }

    // Where no display can be reached, help and version still answer: no window is made.
    void help_and_version_need_no_display_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("--version") << "--version";
    }
    void help_and_version_need_no_display()
    {
        QFETCH(QString, option);
        QProcess console;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Asking for xcb while both display variables are gone leaves Qt no screen to connect to.
        // Starting a GUI application would then abort, so a normal exit shows that the option was
        // answered before that point.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        console.setProcessEnvironment(environment);
        console.start(CONSOLE, {option});
        QVERIFY(console.waitForFinished(10000));
        // Checked before the exit code, which means something only after a normal exit.
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 0);
        QVERIFY(console.readAllStandardOutput().startsWith(
            option == "--help" ? QByteArray("Kullanım: ") : QByteArray("tavorin-flight-console ")));
    }

    // The console given a dump decodes it once its window is up, as the load button does; a
    // Turkish file name reaches it whole (on Windows too, whatever the ANSI code page).
    void opens_the_file_given_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("example") << QString();
        QTest::newRow("Turkish name") << QStringLiteral("uçuş ığdır.bin");
    }
    void opens_the_file_given()
    {
        QFETCH(QString, name);
        // Declared before the process, so it is destroyed after it: the folder is still there for
        // as long as the console runs.
        QTemporaryDir home;
        QString dump = EXAMPLES + "/standard_flight.bin";
        if (!name.isEmpty()) {
            const QString copy = home.filePath(name);
            QVERIFY(QFile::copy(dump, copy));
            dump = copy;
        }
        QProcess console;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // On Linux Qt's standard paths follow these variables, which keeps the run away from the
        // settings and data of whoever starts the test.
        environment.insert("HOME", home.path());
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        console.setProcessEnvironment(environment);
        console.start(CONSOLE, {dump});
        QVERIFY(console.waitForStarted());
        QByteArray output;
        const QByteArray decoded = "Toplam 58 geçerli kayıt parse edildi";
        // Reading drains the process's buffer, and the message may arrive in pieces. Each poll
        // therefore appends to output and searches the whole of it, for up to 15 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += console.readAllStandardOutput(), output.contains(decoded)), 15000);
        // The console stays open after decoding, so it has to be ended here. Waiting afterwards
        // lets it go before its home folder is removed.
        console.kill();
        console.waitForFinished();
    }
};

// A core application is enough, since the windows belong to the child processes; a widget made in
// this class would fail.
QTEST_GUILESS_MAIN(TestConsoleCommandLine)
#include "test_console_command_line.moc"
