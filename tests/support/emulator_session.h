#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavorin::test {

// 256 EEPROM bytes that tell every address apart: a pattern that depends on `seed`, with the
// last page erased (0xFF) as on a real part.
QByteArray patterned_eeprom_image(int seed);

// One running emulator on a pseudo-terminal, serving `image`; killed when it ends. Both
// emulators take the same command line: jtag2updi_emulator and updi_emulator.
class EmulatorSession {
public:
    // `mode`: normal or one of the emulator's faults (jtag2updi: silent, wrong-signature,
    // no-target-power, read-refused; UPDI: silent, mute, wrong-signature, broken-frame).
    EmulatorSession(const QString &emulator_path, const QString &mode, const QByteArray &image);
    ~EmulatorSession();
    EmulatorSession(const EmulatorSession &) = delete;
    EmulatorSession &operator=(const EmulatorSession &) = delete;

    // Empty when the emulator did not come up; error() then says why.
    const QString &pty_path() const { return pty_path_; }
    const QString &error() const { return error_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
    QString pty_path_;
    QString error_;
};

} // namespace tavorin::test
