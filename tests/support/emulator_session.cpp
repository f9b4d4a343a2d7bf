/*
 * Writes the image to a temporary folder, starts an emulator on it and takes the first line it
 * prints as the pseudo-terminal path. Any failure on the way leaves the path empty and sets the
 * error text instead. The destructor stops the process if it still runs.
 */
#include "support/emulator_session.h"

#include <QFile>

namespace tavorin::test {

QByteArray patterned_eeprom_image(int seed)
{
    constexpr int SIZE_BYTES = 256;
    constexpr int ERASED_FROM = 224;
    QByteArray image(SIZE_BYTES, '\xFF');
    // As 37 is odd, no value repeats within the 224 addresses. Seed 1 gives 16 at address 0 and 53
    // at address 1.
    for (int address = 0; address < ERASED_FROM; ++address)
        image[address] = static_cast<char>((address * 37 + seed * 11 + 5) & 0xFF);
    return image;
}

EmulatorSession::EmulatorSession(const QString &emulator_path, const QString &mode,
                                 const QByteArray &image)
{
    const QString image_path = folder_.filePath(QStringLiteral("eeprom.bin"));
    QFile image_file(image_path);
    if (!folder_.isValid() || !image_file.open(QIODevice::WriteOnly) ||
        image_file.write(image) != image.size()) {
        error_ = QStringLiteral("cannot write the EEPROM image");
        return;
    }
    image_file.close();

    // Keeps the emulator's error output apart from the path line read below.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(emulator_path, {QStringLiteral("--mode"), mode, image_path});
    if (!process_.waitForStarted()) {
        error_ = process_.errorString();
        return;
    }
    // Output may arrive in pieces, so it waits for a whole line, up to ten seconds for each piece.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(10000)) {
            error_ = QStringLiteral("the emulator printed no pty path");
            return;
        }
    }
    pty_path_ = QString::fromUtf8(process_.readLine()).trimmed();
}

EmulatorSession::~EmulatorSession()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

} // namespace tavorin::test
