// Running "avrdude -?" to tell whether a found avrdude works, and which version it is.
#include <QtTest>

#include <QSignalSpy>
#include <QStandardPaths>

#include "device/avrdude_probe.h"

using tavorin::AvrdudeProbe;
using tavorin::AvrdudeProbeResult;

// addColumn and QFETCH carry each value through its metatype, so the optional needs this
// declaration before the tables below can use it as a column type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// An upper bound in milliseconds, not a delay: the wait ends as soon as the signal comes. It has
// to stay well above the 300 ms limit given to the hanging program below.
constexpr int END_TIMEOUT_MS = 15000;

// Writes an owner-executable shell script into dir and returns its full path, or an empty string
// when the file cannot be opened.
QString script(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    // Closing comes before the script is run: it flushes the text, and a system may refuse to
    // execute a file still open for writing.
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Turns the asynchronous probe into a plain call by spinning the event loop until finished
// arrives. The spy is connected before start() so that no signal is missed. A time-out, or more
// than one signal, gives a default-constructed result.
AvrdudeProbeResult run(AvrdudeProbe &probe, const QString &program)
{
    QSignalSpy ended(&probe, &AvrdudeProbe::finished);
    probe.start(program);
    if (!ended.wait(END_TIMEOUT_MS) || ended.size() != 1)
        return {};
    return ended.first().first().value<AvrdudeProbeResult>();
}

} // namespace

Q_DECLARE_METATYPE(AvrdudeProbeResult)

class TestAvrdudeProbe : public QObject {
    Q_OBJECT

private slots:
    // Runs before the first test function, so the type is registered by the time a QSignalSpy has
    // to store it as a signal argument.
    void initTestCase() { qRegisterMetaType<AvrdudeProbeResult>(); }

    void the_version_of_the_usage_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::newRow("7.1, Debian")
            << "Usage: avrdude [options]\n  -?  Display this usage\n\navrdude version 7.1, "
               "URL: <https://github.com/avrdudes/avrdude>\n"
            << std::optional<QString>("7.1");
        // The version runs up to the comma, so the part after the hyphen belongs to it.
        QTest::newRow("6.3 with its date")
            << "avrdude version 6.3-20171130, URL: <http://savannah.nongnu.org/projects/avrdude/>"
            << std::optional<QString>("6.3-20171130");
        QTest::newRow("at the end") << "avrdude version 7.2" << std::optional<QString>("7.2");
        // An empty optional is expected here, which is not the same as an optional holding an
        // empty string.
        QTest::newRow("another program") << "merhaba" << std::optional<QString>();
        QTest::newRow("no number") << "avrdude version , URL" << std::optional<QString>();
    }
    void the_version_of_the_usage_text()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, version);
        QCOMPARE(tavorin::avrdude_version_of(text), version);
    }

    void the_installed_avrdude_tells_its_version()
    {
        const QString avrdude = QStandardPaths::findExecutable(QStringLiteral("avrdude"));
        if (avrdude.isEmpty())
            QSKIP("no avrdude on the executable search path");
        AvrdudeProbe probe;
        const AvrdudeProbeResult result = run(probe, avrdude);
        QCOMPARE(result.program, avrdude);
        QVERIFY2(result.version, qPrintable(result.error));
        // Dereferencing is fine here because the QVERIFY2 above leaves the function when there is
        // no version.
        QVERIFY(result.version->front().isDigit());
    }

    void programs_that_do_not_answer_as_avrdude_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("another program")
            << QByteArray("echo merhaba; exit 1") << "avrdude gibi yanıt vermedi";
        // exec puts sleep in the shell's place, so the process the probe started is the sleeper
        // itself and not a shell with a child that could outlive it.
        QTest::newRow("hangs") << QByteArray("exec sleep 60") << "0.3 saniyede yanıt vermedi";
    }
    void programs_that_do_not_answer_as_avrdude()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString program = script(dir, "avrdude", body);
        // The limit of 300 ms is what the expected text shows as 0.3 seconds.
        AvrdudeProbe probe(nullptr, 300);
        const AvrdudeProbeResult result = run(probe, program);
        QCOMPARE(result.program, program);
        QCOMPARE(result.version, std::optional<QString>());
        QCOMPARE(result.error, error);
        QVERIFY(!probe.is_running());
    }

    void a_program_that_cannot_start_says_why()
    {
        QTemporaryDir dir;
        AvrdudeProbe probe;
        // Nothing named "yok" was created in the fresh folder. A failed start must still emit
        // finished, or run() would time out.
        const AvrdudeProbeResult result = run(probe, dir.filePath("yok"));
        QVERIFY(!result.version);
        QVERIFY(!result.error.isEmpty());
    }

    // Only the newest start is announced: an abandoned probe says nothing.
    void a_new_start_abandons_the_previous_one()
    {
        QTemporaryDir dir;
        // Sleeps far longer than END_TIMEOUT_MS, so the script cannot end by itself while the test
        // waits.
        const QString slow = script(dir, "slow", "sleep 60");
        const QString fast = script(dir, "fast", "echo 'avrdude version 7.1, URL: <x>'");
        AvrdudeProbe probe;
        QSignalSpy ended(&probe, &AvrdudeProbe::finished);
        probe.start(slow);
        probe.start(fast);
        QVERIFY(ended.wait(END_TIMEOUT_MS));
        // Leaves time for a late signal from the abandoned probe; without it the count below could
        // be read too early.
        QTest::qWait(100);
        QCOMPARE(ended.size(), 1);
        const auto result = ended.first().first().value<AvrdudeProbeResult>();
        QCOMPARE(result.program, fast);
        QCOMPARE(result.version, std::optional<QString>("7.1"));
    }
};

QTEST_GUILESS_MAIN(TestAvrdudeProbe)
#include "test_avrdude_probe.moc"
