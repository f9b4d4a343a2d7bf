#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

class QFileDevice;

namespace tavorin {

// What a device or FIFO at the path gets: an export chosen by the user (/dev/null, a pipe) is
// written into it, since replacing it would put a regular file in its place; a file of the
// program's own (config.json) is replaced, since opening a FIFO without a reader would block.
enum class SpecialFileAtPath { WrittenInto, Replaced };

// Writes one file whole or leaves it as it was. A regular file, or one not there yet, is
// written through QSaveFile into a temporary beside it that replaces it only at commit, so a
// full disk, an unwritable folder or a cancel keeps the earlier file intact. A device or FIFO
// at the path is handled as `special` says. A link is followed to its target. Errors are Qt's
// own descriptions.
class WholeFileWriter {
public:
    explicit WholeFileWriter(QString path,
                             SpecialFileAtPath special = SpecialFileAtPath::WrittenInto);
    ~WholeFileWriter(); // without commit: as cancel()
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    // Creates the temporary (or opens the device): the folder is known writable after it.
    std::optional<QString> open();
    std::optional<QString> write(QByteArrayView bytes);
    // Puts the written bytes in place of the file; afterwards nothing more is written.
    std::optional<QString> commit();
    // Drops what was written; the file stays as it was.
    void cancel();

    const QString &path() const { return path_; }
    bool is_open() const;

private:
    const QString path_;
    const SpecialFileAtPath special_;
    std::unique_ptr<QFileDevice> file_;
    bool direct_ = false; // written in place: a device or FIFO
};

// The step at which writing a file whole failed, with Qt's reason.
struct WholeFileFailure {
    enum class Step { Open, Write, Commit };
    Step step = Step::Open;
    QString reason;
};

// Writes `bytes` as the whole file at `path` by WholeFileWriter's rule; on failure the file
// stays as it was.
std::optional<WholeFileFailure>
write_whole_file(const QString &path, QByteArrayView bytes,
                 SpecialFileAtPath special = SpecialFileAtPath::WrittenInto);

} // namespace tavorin
