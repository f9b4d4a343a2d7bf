#include "logbook/dump_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavorin {
namespace {

const QString FLIGHTS_FOLDER = QStringLiteral("flights");
const QString READ_PREFIX = QStringLiteral("eeprom_dump_");

QString canonical_dir_of(const QString &path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
}

bool file_holds(const QString &path, const QByteArray &dump)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == dump.size() && file.readAll() == dump;
}

} // namespace

DumpArchive::DumpArchive(QString data_dir) : data_dir_(std::move(data_dir)) {}

QString DumpArchive::flights_dir() const
{
    return QDir(data_dir_).filePath(FLIGHTS_FOLDER);
}

bool DumpArchive::inside_archive(const QString &dump_path) const
{
    const QString folder = canonical_dir_of(dump_path);
    if (folder.isEmpty())
        return false;
    return folder == QFileInfo(data_dir_).canonicalFilePath() ||
           folder == QFileInfo(flights_dir()).canonicalFilePath();
}

DumpArchive::Kept DumpArchive::keep(const QString &dump_path, const QByteArray &dump,
                                    const QString &sha256, const QDateTime &when) const
{
    if (inside_archive(dump_path))
        return {QFileInfo(dump_path).absoluteFilePath(), QString()};

    if (!QDir().mkpath(flights_dir()))
        return {std::nullopt, QStringLiteral("%1 klasörü oluşturulamadı").arg(flights_dir())};
    const QString stem =
        when.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + sha256.left(8);
    // Another dump of the same day and hash prefix gets a numbered name of its own.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? stem + QStringLiteral(".bin")
                                         : QStringLiteral("%1_%2.bin").arg(stem).arg(number);
        const QString target = QDir(flights_dir()).filePath(name);
        if (QFileInfo::exists(target)) {
            if (file_holds(target, dump))
                return {target, QString()};
            continue;
        }
        QSaveFile copy(target);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(dump) != dump.size() || !copy.commit())
            return {std::nullopt, copy.errorString()};
        return {target, QString()};
    }
}

QStringList DumpArchive::stored_dumps() const
{
    QStringList paths;
    const QDir data(data_dir_);
    for (const QString &name :
         data.entryList({READ_PREFIX + QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        paths.append(data.filePath(name));
    const QDir flights(flights_dir());
    for (const QString &name :
         flights.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
        paths.append(flights.filePath(name));
    return paths;
}

QDateTime DumpArchive::dump_time(const QString &dump_path)
{
    const QFileInfo info(dump_path);
    const QString base = info.completeBaseName();
    if (base.startsWith(READ_PREFIX)) {
        const QDateTime named =
            QDateTime::fromString(base.mid(READ_PREFIX.size()), QStringLiteral("yyyyMMdd_HHmmss"));
        if (named.isValid())
            return named;
    }
    return info.lastModified();
}

} // namespace tavorin
