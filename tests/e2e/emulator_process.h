#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tavorin::test {

// The emulated jtag2updi programmer, serving one EEPROM image on a pseudo-terminal reached
// through a link in a temporary folder. Stopped when it goes.
class EmulatorProcess {
public:
    EmulatorProcess(const QByteArray &eeprom, const QString &mode = QStringLiteral("normal"))
    {
        const QString image = dir_.filePath(QStringLiteral("eeprom.bin"));
        QFile file(image);
        file.open(QIODevice::WriteOnly);
        file.write(eeprom);
        file.close();
        port_ = dir_.filePath(QStringLiteral("ttyUPDI"));
        process_.start(QStringLiteral(TAVORIN_EMULATOR),
                       {QStringLiteral("--mode"), mode, QStringLiteral("--link"), port_, image});
        // It prints its pty path once it serves.
        ready_ = process_.waitForStarted(5000) && process_.waitForReadyRead(5000) &&
                 QFile::exists(port_);
    }
    ~EmulatorProcess()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    EmulatorProcess(const EmulatorProcess &) = delete;
    EmulatorProcess &operator=(const EmulatorProcess &) = delete;

    bool ready() const { return ready_; }
    QString port() const { return port_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString port_;
    bool ready_ = false;
};

} // namespace tavorin::test
