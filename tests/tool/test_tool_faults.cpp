// tavorin-flight-tool under faults: an output that would replace its input, an output that
// cannot be written, a device that falls silent, and the tool killed mid-read. avrdude is the
// fake tool behind a script, so every shape of misbehaviour can be made.
#include "support/fault_folder.h"
#include "tool_process.h"

#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

using tavorin::test::read_whole;
using tavorin::test::ToolHome;
using tavorin::test::ToolRun;

namespace {

const QString EXAMPLES = QStringLiteral(TAVORIN_EXAMPLES_DIR);

// Makes the fake tool, running `actions` whatever arguments it is given, the console's avrdude.
bool use_fake_avrdude(const ToolHome &home, const QStringList &actions,
                      const QString &more_config = QString())
{
    QString script = QStringLiteral("#!/bin/sh\nexec '%1'").arg(TAVORIN_FAKE_TOOL);
    for (const QString &action : actions)
        script += QStringLiteral(" '%1'").arg(action);
    const QString tool = home.path(QStringLiteral("avrdude"));
    QFile file(tool);
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8() + "\n") <= 0)
        return false;
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return home.write_config(
        QStringLiteral("{\"avrdude_path\": \"%1\", \"avrdude_conf\": \"%1\"%2}")
            .arg(tool, more_config)
            .toUtf8());
}

// A process that is gone: no such process, or one that has ended and waits to be reaped.
bool process_gone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    const QByteArray stat = read_whole(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype after_name = stat.lastIndexOf(')');
    return after_name > 0 && stat.mid(after_name + 2, 1) == "Z";
}

qint64 pid_in(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("pid "))
            return line.mid(4).toLongLong();
    }
    return 0;
}

QString last_error_line(const ToolRun &run)
{
    const QStringList lines = run.error_lines();
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace

class TestToolFaults : public QObject {
    Q_OBJECT

private slots:
    // Files that are no dump decode all the same; info says it cannot vouch for them and exits
    // as before.
    void info_on_a_file_that_is_no_dump_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text report") << "report";
        QTest::newRow("simulation csv") << "csv";
        QTest::newRow("zeros") << "zeros";
    }
    void info_on_a_file_that_is_no_dump()
    {
        QFETCH(QString, kind);
        ToolHome home;
        const QString file = home.path("dosya");
        if (kind == "report") {
            const ToolRun report =
                home.run({"report", EXAMPLES + "/standard_flight.bin", "-o", file});
            QCOMPARE(report.exit_code, 0);
        } else if (kind == "csv") {
            QVERIFY(QFile::copy(EXAMPLES + "/simulation_openrocket.csv", file));
        } else {
            QFile zeros(file);
            QVERIFY(zeros.open(QIODevice::WriteOnly));
            QVERIFY(zeros.write(QByteArray(4 * 1024 * 1024, '\0')) > 0);
        }

        const ToolRun text = home.run({"info", file});
        QCOMPARE(text.exit_code, 0);
        const QStringList lines = QString::fromUtf8(text.out).split('\n');
        QVERIFY2(lines.contains("Veri: doğrulanamadı"), text.out.constData());
        QVERIFY(!lines.contains("Veri: ölçülmüş"));

        const ToolRun json = home.run({"info", file, "--json"});
        QCOMPARE(json.exit_code, 0);
        const auto info = nlohmann::ordered_json::parse(json.out.toStdString(), nullptr, false);
        QVERIFY(info.is_object());
        QCOMPARE(info["plausible"].get<bool>(), false);
        QVERIFY(info["plausibility_reasons"].is_array());
        QVERIFY(!info["plausibility_reasons"].empty());
    }

    void an_output_that_is_the_input_is_refused_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "{in}" is the dump, "{dir}" its folder
        QTest::newRow("csv over its dump") << QStringList{"csv", "{in}", "-o", "{in}"};
        QTest::newRow("report over its dump") << QStringList{"report", "{in}", "-o", "{in}"};
        QTest::newRow("png over its dump") << QStringList{"png", "{in}", "-o", "{in}"};
        QTest::newRow("another spelling") << QStringList{"csv", "{in}", "-o", "{dir}/./d.bin"};
        QTest::newRow("through a link") << QStringList{"csv", "{in}", "-o", "{dir}/link.bin"};
        QTest::newRow("input through a link") << QStringList{"csv", "{dir}/link.bin", "-o", "{in}"};
    }
    void an_output_that_is_the_input_is_refused()
    {
        QFETCH(QStringList, arguments);
        ToolHome home;
        QDir().mkpath(home.path("dumps"));
        const QString dump = home.path("dumps/d.bin");
        QVERIFY(QFile::copy(EXAMPLES + "/standard_flight.bin", dump));
        QVERIFY(QFile::link(dump, home.path("dumps/link.bin")));
        const QByteArray before = read_whole(dump);
        arguments.replaceInStrings("{in}", dump);
        arguments.replaceInStrings("{dir}", home.path("dumps"));

        const ToolRun run = home.run(arguments);
        QCOMPARE(run.exit_code, 2);
        QVERIFY2(last_error_line(run).startsWith("HATA: Çıktı dosyası girdinin kendisi: "),
                 run.err.constData());
        QCOMPARE(read_whole(dump), before);
        QVERIFY(QFileInfo(home.path("dumps/link.bin")).isSymLink());
    }

    // An output at a device is written to, never replaced by a regular file (as root, a
    // temporary renamed over it would have been).
    void an_output_device_stays_a_device()
    {
        ToolHome home;
        const QString node = home.path("null");
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        const ToolRun run = home.run({"csv", EXAMPLES + "/standard_flight.bin", "-o", node});
        QCOMPARE(run.exit_code, 0);
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(node).constData(), &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));
    }

    // A read that could not be kept is refused before avrdude runs, so the flight stays on
    // the altimeter instead of being read and thrown away.
    void an_unwritable_read_output_fails_before_avrdude_data()
    {
        QTest::addColumn<bool>("read_only_folder"); // else a folder that does not exist
        QTest::newRow("missing folder") << false;
        QTest::newRow("read-only folder") << true;
    }
    void an_unwritable_read_output_fails_before_avrdude()
    {
        QFETCH(bool, read_only_folder);
        ToolHome home;
        const QString started = home.path("avrdude-started");
        QVERIFY(use_fake_avrdude(home, {"write:1:" + started, "out:avrdude done\\n"}));
        tavorin::test::FaultFolder folder;
        QString output = home.path("missing/okunan.bin");
        if (read_only_folder) {
            output = folder.file_path("okunan.bin");
            if (const std::optional<QString> fault = folder.make_read_only())
                QSKIP(qPrintable(*fault));
        }
        const ToolRun run = home.run({"read", "--port", "/dev/ttyFAKE0", "-o", output});
        QCOMPARE(run.exit_code, 1);
        QVERIFY2(last_error_line(run).startsWith("HATA: Dosya yazılamadı: " + output + ": "),
                 run.err.constData());
        QVERIFY(!QFile::exists(started));
        QVERIFY(!QFile::exists(output));
    }

    // A programmer that stops answering: the read ends after the timeout without a new line.
    void a_silent_read_times_out_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("config");
        QTest::addColumn<int>("expected_s");
        QTest::newRow("--timeout") << QStringList{"--timeout", "1"} << "" << 1;
        QTest::newRow("the console's setting") << QStringList{} << ", \"read_timeout_s\": 2" << 2;
        QTest::newRow("--timeout over the setting")
            << QStringList{"--timeout", "1"} << ", \"read_timeout_s\": 600" << 1;
    }
    void a_silent_read_times_out()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, config);
        QFETCH(int, expected_s);
        ToolHome home;
        QVERIFY(use_fake_avrdude(home, {"out:attempt 1 of 10\\n", "pid", "sleep:60000"}, config));
        const QString output = home.path("okunan.bin");
        QElapsedTimer clock;
        clock.start();
        const ToolRun run =
            home.run(QStringList{"read", "--port", "/dev/ttyFAKE0", "-o", output} + options);
        QVERIFY(run.finished);
        QVERIFY(clock.elapsed() < 25000);
        QCOMPARE(run.exit_code, 1);
        QCOMPARE(last_error_line(run),
                 QStringLiteral("HATA: EEPROM okunamadı: Kritik Hata: Cihaz %1 sn yanıt vermedi")
                     .arg(expected_s));
        const qint64 pid = pid_in(run.err);
        QVERIFY(pid > 0);
        QVERIFY(process_gone(pid));
        QVERIFY(!QFile::exists(output));
    }

    // Killed mid-read, the tool takes avrdude with it: on SIGINT and SIGTERM it kills the
    // child, removes its scratch folder and the output's temporary and exits 128 + the signal;
    // even on SIGKILL, which it cannot handle, the child dies with it.
    void killing_the_tool_ends_the_read_data()
    {
        QTest::addColumn<int>("signal_number");
        QTest::addColumn<int>("exit_code"); // -1: no exit of its own
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGKILL") << int(SIGKILL) << -1;
    }
    void killing_the_tool_ends_the_read()
    {
        QFETCH(int, signal_number);
        QFETCH(int, exit_code);
        ToolHome home;
        QVERIFY(use_fake_avrdude(home, {"pid", "sleep:60000"}));
        const QString scratch = home.path("tmp");
        QVERIFY(QDir().mkpath(scratch));
        QVERIFY(QDir().mkpath(home.path("out")));
        const QString output = home.path("out/okunan.bin");

        QProcess tool;
        QProcessEnvironment environment = home.environment;
        environment.insert("TMPDIR", scratch);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(TAVORIN_TOOL), {"read", "--port", "/dev/ttyFAKE0", "-o", output});
        QVERIFY(tool.waitForStarted());
        QByteArray err;
        qint64 child = 0;
        QElapsedTimer clock;
        clock.start();
        while (child == 0 && clock.elapsed() < 20000 && tool.state() == QProcess::Running) {
            tool.waitForReadyRead(100);
            err += tool.readAllStandardError();
            child = pid_in(err);
        }
        QVERIFY2(child > 0, err.constData());
        QVERIFY(!process_gone(child));
        QVERIFY(!QDir(scratch).isEmpty()); // the read's scratch folder

        QCOMPARE(::kill(pid_t(tool.processId()), signal_number), 0);
        QVERIFY(tool.waitForFinished(20000));
        err += tool.readAllStandardError();
        if (exit_code >= 0) {
            QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
            QCOMPARE(tool.exitCode(), exit_code);
            QVERIFY2(err.endsWith("HATA: EEPROM okunamadı: İşlem durduruldu\n"), err.constData());
            QVERIFY(process_gone(child));
            QCOMPARE(
                QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                QStringList{});
            QCOMPARE(QDir(home.path("out"))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList{});
        } else {
            QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
            QTRY_VERIFY_WITH_TIMEOUT(process_gone(child), 5000);
        }
    }
};

QTEST_GUILESS_MAIN(TestToolFaults)
#include "test_tool_faults.moc"
