#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavorin {

// Where the logbook keeps dumps: the data folder (a read's dump stays where the read wrote it)
// and its flights/ folder, which takes copies of dumps opened from elsewhere, so the logbook
// never points at a file the user may move.
class DumpArchive {
public:
    explicit DumpArchive(QString data_dir);

    QString flights_dir() const;

    // The path the logbook keeps for a dump found at `dump_path`: the path itself for a dump
    // inside the data folder or flights/, else a copy in flights/ named by the day and the
    // hash's first 8 hex digits (written atomically). The error text on failure.
    struct Kept {
        std::optional<QString> path;
        QString error;
    };
    Kept keep(const QString &dump_path, const QByteArray &dump, const QString &sha256,
              const QDateTime &when) const;

    // Every dump the data folder holds: eeprom_dump_*.bin beside the settings and flights/*.bin.
    QStringList stored_dumps() const;

    // When a stored dump was made: the time in a read's file name, else the file's time.
    static QDateTime dump_time(const QString &dump_path);

private:
    bool inside_archive(const QString &dump_path) const;

    QString data_dir_;
};

} // namespace tavorin
