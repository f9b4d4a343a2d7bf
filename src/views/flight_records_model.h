#pragma once

#include "flight/flight_record.h"
#include "flight/phase_name_cache.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace tavorin {

// The samples of one flight as a read-only table of four columns: time, altitude, velocity and
// phase name, display texts only. Holds the flight's list itself (a shared copy of the caller's,
// never a copy per cell) and writes a cell's text only when a view asks for it.
class FlightRecordsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { TIME_COLUMN, ALTITUDE_COLUMN, VELOCITY_COLUMN, PHASE_COLUMN, COLUMN_COUNT };

    explicit FlightRecordsModel(QObject *parent = nullptr);

    // Replaces the flight in one reset.
    void set_records(const QList<FlightRecord> &records);
    const QList<FlightRecord> &records() const { return records_; }

    // Decimals of the time column for this flight: two, or as many more as neighbouring samples
    // need to read differently.
    int time_decimals() const { return time_decimals_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QString cell_text(const FlightRecord &record, int column) const;

    QList<FlightRecord> records_;
    int time_decimals_ = 2;
    mutable PhaseNameCache phase_names_; // one shared text per phase code
};

} // namespace tavorin
