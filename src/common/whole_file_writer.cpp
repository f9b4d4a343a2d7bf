#include "common/whole_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace tavorin {
namespace {

// Large writes in pieces, so that a full disk is met by one failed piece, not a huge copy.
constexpr qsizetype WRITE_PIECE_BYTES = qsizetype(1) << 20;

bool is_special_file(const QString &path)
{
    const QFileInfo info(path);
    // A directory is left to QSaveFile, whose open refuses it.
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

WholeFileWriter::WholeFileWriter(QString path, SpecialFileAtPath special)
    : path_(std::move(path)), special_(special)
{
}

WholeFileWriter::~WholeFileWriter()
{
    cancel();
}

bool WholeFileWriter::is_open() const
{
    return file_ && file_->isOpen();
}

std::optional<QString> WholeFileWriter::open()
{
    direct_ = special_ == SpecialFileAtPath::WrittenInto && is_special_file(path_);
    if (direct_)
        file_ = std::make_unique<QFile>(path_);
    else
        file_ = std::make_unique<QSaveFile>(path_);
    // Unbuffered: every piece reaches the file system in write(), which sees a full disk with
    // its reason. QSaveFile's commit overlooks a failure to write out its own buffer (the last
    // bytes of any file, all of a small one), and would put a short or empty file in place.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QString reason = file_->errorString();
        file_.reset();
        return reason;
    }
    return std::nullopt;
}

std::optional<QString> WholeFileWriter::write(QByteArrayView bytes)
{
    if (!is_open())
        return QStringLiteral("dosya açık değil");
    while (!bytes.isEmpty()) {
        const qsizetype piece = qMin(bytes.size(), WRITE_PIECE_BYTES);
        const qint64 written = file_->write(bytes.data(), piece);
        // Zero counts as failure too, since the loop would otherwise never advance.
        if (written <= 0)
            return file_->errorString();
        // A partial write continues at the first unwritten byte.
        bytes = bytes.sliced(written);
    }
    return std::nullopt;
}

std::optional<QString> WholeFileWriter::commit()
{
    if (!is_open())
        return QStringLiteral("dosya açık değil");
    std::optional<QString> error;
    if (direct_) {
        if (!file_->flush())
            error = file_->errorString();
        file_->close();
        // Closing can fail by itself; an error from flush is kept in preference.
        if (!error && file_->error() != QFileDevice::NoError)
            error = file_->errorString();
    } else {
        // The cast holds because open creates a QSaveFile whenever direct_ is false.
        auto &save_file = static_cast<QSaveFile &>(*file_);
        if (!save_file.commit())
            error = save_file.errorString();
    }
    // Dropped after a failure as well, so another attempt has to begin with open.
    file_.reset();
    return error;
}

void WholeFileWriter::cancel()
{
    if (!file_)
        return;
    // A QSaveFile is never closed: dropping it uncommitted removes its temporary.
    if (direct_)
        file_->close();
    file_.reset();
}

std::optional<WholeFileFailure> write_whole_file(const QString &path, QByteArrayView bytes,
                                                 SpecialFileAtPath special)
{
    using Step = WholeFileFailure::Step;
    WholeFileWriter file(path, special);
    if (auto error = file.open())
        return WholeFileFailure{Step::Open, std::move(*error)};
    if (auto error = file.write(bytes))
        return WholeFileFailure{Step::Write, std::move(*error)};
    if (auto error = file.commit())
        return WholeFileFailure{Step::Commit, std::move(*error)};
    return std::nullopt;
}

} // namespace tavorin
