// The probable cause of a failed read, told from avrdude 7.1's own lines. The lines are real
// (but for Windows' own, marked below): avrdude 7.1 (Debian) printed them against the emulated
// programmer's fault modes, a missing or unreadable avrdude.conf, a dump path it could not write, a
// missing port and a port opened by another program or refused to the user (TIOCEXCL, and a
// non-root user on a root-only pty).
#include <QtTest>

#include "session/probable_read_cause.h"

using tavorin::probable_read_cause;

// Feeds lists of avrdude output lines to probable_read_cause and checks the one line of advice it
// returns, or that it returns none. A table of failures drives one check, with each row giving the
// printed lines and the expected advice. Two more tests cover a port refused to the user, where
// part of the advice depends on the system, and the order in which rows are tried, using a small
// table of their own. The declaration here lets an optional string travel as a column of the
// table.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Passed as the chosen port in each call, though several rows print lines about other ports. The
// cause must therefore come from the wording, not from a match between the line's port and this
// one.
const QString PORT = QStringLiteral("/dev/pts/1");

// Builds the whole expected line, prefix included, so a change to either part fails the
// comparison. The texts hold Turkish letters in narrow literals, hence the decoding from UTF-8.
QString cause(const char *text)
{
    return QStringLiteral(">>> Olası neden: ") + QString::fromUtf8(text);
}

// The advice texts are written out in full rather than taken from the code under test, so a change
// of wording there shows up here. Adjacent literals join without a separator, so each piece
// carries its own space at the break.
const char *const NO_POWER = "Kartta güç yok: altimetrenin beslemesini (pil, anahtar) ve "
                             "programlayıcının karta bağlantısını kontrol edin.";
const char *const NOT_ANSWERING =
    "Programlayıcı yanıt vermiyor: doğru portu seçtiğinizi, programlayıcının jtag2updi "
    "yazılımıyla çalıştığını ve kablonun takılı olduğunu kontrol edin.";
const char *const BUSY = "Port meşgul: portu başka bir program (seri monitör, Arduino IDE, başka "
                         "bir konsol) kullanıyor olabilir; onu kapatıp yeniden deneyin.";
const char *const NO_PORT =
    "Port bulunamadı: programlayıcı çıkarılmış ya da başka bir porta takılmış olabilir.";
const char *const SIGNATURE = "Yanlış yonga ya da imza: bağlı kart ATtiny1616 değil ya da UPDI "
                              "bağlantısı hatalı.";
const char *const CONF = "avrdude.conf bulunamadı ya da okunamadı: Ayarlar sayfasındaki "
                         "avrdude.conf yolunu kontrol edin.";
const char *const DUMP = "Döküm dosyası yazılamadı: veri klasörünün yazılabilir olduğunu ve "
                         "diskte yer olduğunu kontrol edin.";

// The retry warnings a silent programmer produces, numbered 1 to 10. They are built separately so
// that one row can use them all and another only the first few.
QStringList attempts()
{
    QStringList lines;
    for (int attempt = 1; attempt <= 10; ++attempt)
        lines << QStringLiteral("avrdude warning: attempt %1 of 10: sign-on command: status -1")
                     .arg(attempt);
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name.
class TestProbableReadCause : public QObject {
    Q_OBJECT

private slots:
    void each_fault_has_its_cause_data()
    {
        // The column names and types must match the QFETCH calls in the test, and the values of
        // each row are streamed in this column order.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<std::optional<QString>>("expected");

        // The later lines complain about the signature too, but only because nothing could be read
        // without power. The answer must be the power advice, not the wrong signature one.
        QTest::newRow("no target power")
            << QStringList{"",
                           "avrdude: AVR device initialized and ready to accept instructions",
                           "avrdude error: bad response to read memory command: "
                           "RSP_NO_TARGET_POWER",
                           "avrdude error: unable to read byte at address 0x0000",
                           "avrdude error: read operation not supported for memory signature",
                           "avrdude error: unable to read signature data for part ATtiny1616, "
                           "rc=-2",
                           "avrdude error: unable to read signature data, rc=-2",
                           "",
                           "avrdude done.  Thank you.",
                           ""}
            << std::optional<QString>(cause(NO_POWER));
        // The ten warnings are followed by the final error, which names /dev/pts/0 while the call
        // passes /dev/pts/1.
        QTest::newRow("programmer not answering")
            << attempts() +
                   QStringList{"avrdude error: timeout/error communicating with programmer "
                               "(status -1)",
                               "avrdude error: unable to open programmer jtag2updi on port "
                               "/dev/pts/0",
                               "", "avrdude done.  Thank you.", ""}
            << std::optional<QString>(cause(NOT_ANSWERING));
        // Only attempts 1 to 3, with no closing error, as when the user stops early. The warnings
        // alone must be enough to name the cause.
        QTest::newRow("a stopped read during the attempts")
            << attempts().mid(0, 3) << std::optional<QString>(cause(NOT_ANSWERING));
        // The second line is the general failure to open the programmer, which the missing port
        // and the silent programmer print too. Only the reason in the first line tells them apart.
        QTest::newRow("port busy")
            << QStringList{"avrdude OS error: cannot open port /dev/pts/1: Device or resource busy",
                           "avrdude error: unable to open programmer jtag2updi on port /dev/pts/1",
                           "", "avrdude done.  Thank you.", ""}
            << std::optional<QString>(cause(BUSY));
        QTest::newRow("port missing")
            << QStringList{"avrdude OS error: cannot open port /dev/ttyUSB9: No such file or "
                           "directory",
                           "avrdude error: unable to open programmer jtag2updi on port "
                           "/dev/ttyUSB9",
                           "", "avrdude done.  Thank you.", ""}
            << std::optional<QString>(cause(NO_PORT));
        // avrdude 7.1 on Windows words these with the system's message for CreateFile's error,
        // in the system's language; not captured here (no Windows port), formed as it prints.
        QTest::newRow("COM port in use, Windows")
            << QStringList{"avrdude error: cannot open port \\\\.\\COM3: Access is denied.", "",
                           "avrdude error: unable to open programmer jtag2updi on port COM3"}
            << std::optional<QString>(cause(BUSY));
        // The reason is in Turkish here, so matching the English text alone would miss it. The
        // escaped literal stands for \\.\COM3.
        QTest::newRow("COM port in use, Turkish Windows")
            << QStringList{"avrdude error: cannot open port \\\\.\\COM3: Erişim engellendi.", ""}
            << std::optional<QString>(cause(BUSY));
        QTest::newRow("COM port missing, Windows")
            << QStringList{"avrdude error: cannot open port \\\\.\\COM9: The system cannot find "
                           "the file specified.",
                           ""}
            << std::optional<QString>(cause(NO_PORT));
        QTest::newRow("COM port missing, Turkish Windows")
            << QStringList{"avrdude error: cannot open port \\\\.\\COM9: Sistem belirtilen "
                           "dosyayı bulamıyor.",
                           ""}
            << std::optional<QString>(cause(NO_PORT));
        // The signature read ends in 22 where 21 is expected: a chip answered, but a different
        // one.
        QTest::newRow("wrong signature")
            << QStringList{"",
                           "avrdude: AVR device initialized and ready to accept instructions",
                           "avrdude: device signature = 0x1e9422 (probably t1614)",
                           "avrdude error: expected signature for ATtiny1616 is 1E 94 21",
                           "double check chip or use -F to override this check",
                           "",
                           "avrdude done.  Thank you.",
                           ""}
            << std::optional<QString>(cause(SIGNATURE));
        // The first line also says "No such file or directory", as a missing port does. The config
        // file must be blamed, so that phrase alone cannot decide for the port.
        QTest::newRow("avrdude.conf missing")
            << QStringList{"avrdude warning: cannot determine realpath() of config file "
                           "/nonexistent/avrdude.conf: No such file or directory",
                           "avrdude OS error: cannot determine realpath() of config file (null): "
                           "Invalid argument",
                           "avrdude error: unable to process system wide configuration file "
                           "(null)"}
            << std::optional<QString>(cause(CONF));
        // "Permission denied" is about the config file here and must not lead to the port advice.
        QTest::newRow("avrdude.conf unreadable")
            << QStringList{"avrdude OS error: cannot open config file /tmp/c/unreadable.conf: "
                           "Permission denied",
                           "avrdude error: unable to process system wide configuration file "
                           "/tmp/c/unreadable.conf"}
            << std::optional<QString>(cause(CONF));
        // A third use of "No such file or directory", this time about the dump's folder.
        QTest::newRow("dump folder missing")
            << QStringList{"avrdude OS error: file /nonexistent/dir/out.bin is not writeable: No "
                           "such file or directory",
                           "", "avrdude done.  Thank you.", ""}
            << std::optional<QString>(cause(DUMP));
        // Permission denied on the dump file is about the file, not the port.
        QTest::newRow("dump file not writable")
            << QStringList{"avrdude OS error: file /tmp/c/ro/out.bin is not writeable: Permission "
                           "denied",
                           "", "avrdude done.  Thank you.", ""}
            << std::optional<QString>(cause(DUMP));
        // The error starts like the one for missing power and differs only in its last word,
        // RSP_FAILED instead of RSP_NO_TARGET_POWER. An unknown reason gives no advice rather than
        // a wrong one.
        QTest::newRow("EEPROM read refused, no known cause")
            << QStringList{"avrdude: device signature = 0x1e9421 (probably t1616)",
                           "avrdude: reading eeprom memory ...",
                           "avrdude error: bad response to read memory command: RSP_FAILED",
                           "avrdude error: unable to read all of eeprom memory, rc=-2",
                           "",
                           "avrdude done.  Thank you.",
                           ""}
            << std::optional<QString>();
        // An empty log must give an empty result too.
        QTest::newRow("nothing printed") << QStringList{} << std::optional<QString>();
    }
    void each_fault_has_its_cause()
    {
        QFETCH(QStringList, lines);
        QFETCH(std::optional<QString>, expected);
        // Comparing the optionals checks presence and text at once, so rows without a cause need
        // no branch of their own.
        QCOMPARE(probable_read_cause(lines, PORT), expected);
    }

    // The port refused to the user: the advice is the port permission hint's, where the system
    // gives one.
    void a_port_refused_to_the_user_gives_the_permission_advice()
    {
        const QStringList lines{
            "avrdude OS error: cannot open port /dev/pts/1: Permission denied",
            "avrdude error: unable to open programmer jtag2updi on port /dev/pts/1", "",
            "avrdude done.  Thank you.", ""};
        const std::optional<QString> found = probable_read_cause(lines, PORT);
        // A failed check returns from the test, so the dereferences below are reached only with a
        // value.
        QVERIFY(found);
        // Only the beginning is compared, because the rest depends on the hint the system gives.
        QVERIFY2(found->startsWith(QStringLiteral(">>> Olası neden: Porta erişim izniniz yok")),
                 qPrintable(*found));
#ifdef Q_OS_LINUX
        QVERIFY2(found->contains(PORT), qPrintable(*found)); // the hint names the device
#endif
        // The log's permission hint opens with this word. The advice has a prefix of its own, so
        // the hint's must be dropped.
        QVERIFY(!found->contains(QStringLiteral("İpucu")));
    }

    // Rows are tried in order: a precise fault wins over the lines every failure ends with.
    void the_first_matching_row_wins()
    {
        // Each row pairs the texts to look for with the advice they lead to. The row for the
        // second fault stands first on purpose.
        const std::vector<tavorin::ReadCauseRow> rows = {
            {{QStringLiteral("second fault")}, QStringLiteral("ikinci")},
            {{QStringLiteral("first fault")}, QStringLiteral("birinci")},
        };
        // Both faults are present and "first fault" is printed first, yet "ikinci" wins: the order
        // of the rows decides, not that of the lines.
        QCOMPARE(probable_read_cause({"first fault", "second fault"}, PORT, rows),
                 std::optional<QString>(">>> Olası neden: ikinci"));
        // With no match for the first row, the search goes on to the next.
        QCOMPARE(probable_read_cause({"first fault"}, PORT, rows),
                 std::optional<QString>(">>> Olası neden: birinci"));
    }
};

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestProbableReadCause)
#include "test_probable_read_cause.moc"
