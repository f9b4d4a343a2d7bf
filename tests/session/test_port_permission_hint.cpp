// The advice that follows avrdude's "Permission denied" for a serial port on Linux.
#include <QtTest>

#include <QTemporaryFile>

#include <grp.h>
#include <unistd.h>

#include "session/port_permission_hint.h"

using tavorin::owning_group_name;
using tavorin::port_permission_hint;

namespace {

// %1 takes the device path, which avrdude prints in quotes.
const QString DENIED_LINE =
    QStringLiteral("avrdude: ser_open(): can't open device \"%1\": Permission denied");

} // namespace

class TestPortPermissionHint : public QObject {
    Q_OBJECT

private slots:
    // A hint needs both signs in one line: the port in use and the refused permission. The rows
    // each lack at least one. The busy port is named but not refused, and the dump file is refused
    // but is no port.
    void other_lines_get_no_hint_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("progress") << "Reading | ################ | 100% 0.05s";
        QTest::newRow("port named, other failure")
            << "avrdude: ser_open(): can't open device \"/dev/ttyUSB0\": Device or resource busy";
        QTest::newRow("other failure")
            << "avrdude: ser_open(): can't open device \"/dev/ttyUSB0\": No such file or directory";
        QTest::newRow("empty") << "";
        QTest::newRow("dump file not writable")
            << "avrdude: can't open output file eeprom_dump.bin: Permission denied";
    }
    void other_lines_get_no_hint()
    {
        QFETCH(QString, line);
        QVERIFY(!port_permission_hint(line, QStringLiteral("/dev/ttyUSB0")));
    }

    // A temporary file takes the place of the serial device: the lookup asks for the group that
    // owns a path, and that works for any file.
    void the_hint_names_the_group_of_the_device()
    {
        QTemporaryFile device;
        QVERIFY(device.open());
        // As root, a file of root's group would get the generic advice: give it another group.
        if (::getegid() == 0) {
            // Either group will do, as long as it is not root's. The second is tried because not
            // every system has the first.
            const group *other = ::getgrnam("dialout");
            if (!other)
                other = ::getgrnam("nogroup");
            QVERIFY(other);
            // An owner of -1 leaves the user unchanged and sets the group alone.
            QCOMPARE(
                ::chown(QFile::encodeName(device.fileName()).constData(), uid_t(-1), other->gr_gid),
                0);
        }
        // Created after the change of group, so it reports the new one.
        const QFileInfo info(device.fileName());
        const group *owner = ::getgrgid(info.groupId());
        QVERIFY(owner);
        // Copied into a QString at once: the record from getgrgid() lies in static storage that a
        // later group lookup may overwrite, and owning_group_name() is called next.
        const QString group_name = QString::fromLocal8Bit(owner->gr_name);
        QCOMPARE(owning_group_name(device.fileName()), std::optional<QString>(group_name));

        const std::optional<QString> hint =
            port_permission_hint(DENIED_LINE.arg(device.fileName()), device.fileName());
        QCOMPARE(hint, std::optional<QString>(
                           QStringLiteral("İpucu: Porta erişim izniniz yok. %1 aygıtının grubu "
                                          "olan '%2' grubuna üye olun (sudo usermod -aG %2 "
                                          "$USER), sonra oturumu kapatıp yeniden açın.")
                               .arg(device.fileName(), group_name)));
    }

    void a_device_of_the_root_group_gets_the_usual_group()
    {
        const QString root_file = QStringLiteral("/etc/passwd"); // root's group everywhere
        // The group is found and is root, yet the hint below does not name it. Nobody should be
        // told to join root's group, so the general advice with the usual group takes its place.
        QCOMPARE(owning_group_name(root_file), std::optional<QString>(QStringLiteral("root")));
        QCOMPARE(port_permission_hint(DENIED_LINE.arg(root_file), root_file),
                 std::optional<QString>(QStringLiteral(
                     "İpucu: Porta erişim izniniz yok. /etc/passwd aygıtının sahibi olan gruba "
                     "(genellikle 'dialout') üye olun, sonra oturumu kapatıp yeniden açın.")));
    }

    // A path that does not exist has no group to look up. The denied line still deserves a hint,
    // so the text is the same general one as for root's group.
    void an_unknown_device_gets_the_usual_group()
    {
        const QString port = QStringLiteral("/nonexistent/ttyUSB9");
        QVERIFY(!owning_group_name(port));
        QCOMPARE(port_permission_hint(DENIED_LINE.arg(port), port),
                 std::optional<QString>(QStringLiteral(
                     "İpucu: Porta erişim izniniz yok. /nonexistent/ttyUSB9 aygıtının sahibi "
                     "olan gruba (genellikle 'dialout') üye olun, sonra oturumu kapatıp yeniden "
                     "açın.")));
    }
};

QTEST_GUILESS_MAIN(TestPortPermissionHint)
#include "test_port_permission_hint.moc"
