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

    // The path the logbook keeps for a dump found at `dump_path`: the path itself for a stored
    // dump (see holds_in_place), else a copy in flights/ named by the day and the hash's first
    // 8 hex digits (written atomically). The error text on failure.
    struct Kept {
        std::optional<QString> path;
        QString error;
    };
    Kept keep(const QString &dump_path, const QByteArray &dump, const QString &sha256,
              const QDateTime &when) const;
    // Always a copy in flights/, under a name no other dump holds.
    Kept keep_copy(const QByteArray &dump, const QString &sha256, const QDateTime &when) const;

    // The one rule of what the logbook keeps where it lies, and so what a rebuild finds: a
    // read's eeprom_dump_*.bin beside the settings, and any *.bin in flights/.
    bool holds_in_place(const QString &dump_path) const;

    // Whether `dump_path` lies in flights/, where only dumps recorded on purpose are.
    bool in_flights_dir(const QString &dump_path) const;

    // Every stored dump the data folder holds, by that rule.
    QStringList stored_dumps() const;

    // When a stored dump was made: the time in a read's file name, else the file's time.
    static QDateTime dump_time(const QString &dump_path);

private:
    QString data_dir_;
};

} // namespace tavorin
