/*
 * Decides which dumps stay where they lie and copies the others into the flights folder.
 * holds_in_place is the shared rule: keep asks it before copying, and stored_dumps filters its
 * listing by it. The object holds only the data folder's path, so each answer comes from the disk
 * as it is at the call.
 */
#include "logbook/dump_archive.h"

#include "common/whole_file_writer.h"
#include "flight/read_dump_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavorin {
namespace {

const QString FLIGHTS_FOLDER = QStringLiteral("flights");

// Resolves the folder rather than the file, so links and relative parts in the folder's path don't
// matter and the file itself need not exist. Empty when the folder doesn't exist.
QString canonical_dir_of(const QString &path)
{
    return QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
}

bool file_holds(const QString &path, const QByteArray &dump)
{
    // The size is compared first, so a file of another length is never read. A file that can't be
    // opened counts as different.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == dump.size() && file.readAll() == dump;
}

} // namespace

DumpArchive::DumpArchive(QString data_dir) : data_dir_(std::move(data_dir)) {}

QString DumpArchive::flights_dir() const
{
    return QDir(data_dir_).filePath(FLIGHTS_FOLDER);
}

bool DumpArchive::holds_in_place(const QString &dump_path) const
{
    // An empty result must stop here: a missing flights folder also resolves to an empty path, and
    // the two would compare equal.
    const QString folder = canonical_dir_of(dump_path);
    if (folder.isEmpty())
        return false;
    const QString name = QFileInfo(dump_path).fileName();
    if (!name.endsWith(DUMP_SUFFIX))
        return false;
    if (folder == QFileInfo(flights_dir()).canonicalFilePath())
        return true;
    // In the data folder the suffix alone is not enough; the name needs the read's prefix too.
    return folder == QFileInfo(data_dir_).canonicalFilePath() && name.startsWith(READ_DUMP_PREFIX);
}

DumpArchive::Kept DumpArchive::keep(const QString &dump_path, const QByteArray &dump,
                                    const QString &sha256, const QDateTime &when) const
{
    if (holds_in_place(dump_path))
        return {QFileInfo(dump_path).absoluteFilePath(), QString()};
    return keep_copy(dump, sha256, when);
}

DumpArchive::Kept DumpArchive::keep_copy(const QByteArray &dump, const QString &sha256,
                                         const QDateTime &when) const
{
    if (!QDir().mkpath(flights_dir()))
        return {std::nullopt, QStringLiteral("%1 klasörü oluşturulamadı").arg(flights_dir())};
    const QString first_name =
        when.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + sha256.left(8) + DUMP_SUFFIX;
    // Another dump of the same day and hash prefix gets a numbered name of its own.
    for (int number = 1;; ++number) {
        // A taken 20240105_ab12cd34.bin leads to 20240105_ab12cd34_2.bin, then _3, each built from
        // the first name so that numbers don't pile up.
        const QString name = number == 1 ? first_name : numbered_dump_path(first_name, number);
        const QString target = QDir(flights_dir()).filePath(name);
        if (QFileInfo::exists(target)) {
            // The same bytes under this name mean the dump is already stored, so keeping it again
            // makes no second file.
            if (file_holds(target, dump))
                return {target, QString()};
            continue;
        }
        if (const std::optional<WholeFileFailure> failure =
                write_whole_file(target, dump, SpecialFileAtPath::Replaced))
            return {std::nullopt, failure->reason};
        return {target, QString()};
    }
}

bool DumpArchive::in_flights_dir(const QString &dump_path) const
{
    const QString folder = canonical_dir_of(dump_path);
    return !folder.isEmpty() && folder == QFileInfo(flights_dir()).canonicalFilePath();
}

QStringList DumpArchive::stored_dumps() const
{
    QStringList paths;
    const QDir data(data_dir_);
    for (const QString &name : data.entryList({READ_DUMP_PREFIX + QLatin1Char('*') + DUMP_SUFFIX},
                                              QDir::Files, QDir::Name))
        paths.append(data.filePath(name));
    const QDir flights(flights_dir());
    for (const QString &name :
         flights.entryList({QLatin1Char('*') + DUMP_SUFFIX}, QDir::Files, QDir::Name))
        paths.append(flights.filePath(name));
    // Listing by pattern and the rule must agree (a case-insensitive file system may differ).
    paths.removeIf([this](const QString &path) { return !holds_in_place(path); });
    return paths;
}

QDateTime DumpArchive::dump_time(const QString &dump_path)
{
    const QFileInfo info(dump_path);
    return time_in_read_dump_name(info.fileName()).value_or(info.lastModified());
}

} // namespace tavorin
