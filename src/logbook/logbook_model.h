#pragma once

#include "logbook/flight_entry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>

namespace tavorin {

class FlightLogbook;

// The logbook's flights as a table: sorted by any column, filtered on the own fields as the
// user types. Own fields are edited through setData (EditRole) and stored at once; removeRows
// takes flights out of the logbook, never their dumps. Failures become `failure` signals.
class LogbookModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        DateColumn,
        RocketColumn,
        MotorColumn,
        PlaceColumn,
        MaxAltitudeColumn,
        FlightTimeColumn,
        SamplesColumn,
        LayoutColumn,
        NotesColumn,
        COLUMN_COUNT
    };

    explicit LogbookModel(FlightLogbook &logbook, QObject *parent = nullptr);

    // Reads every flight again, keeping sort and filter; false (and `failure`) on failure.
    bool reload();
    // Shows only flights whose rocket, motor, place or notes hold `text` (any case).
    void set_filter_text(const QString &text);
    QString filter_text() const { return filter_text_; }

    // The flight shown at `row` (0 <= row < rowCount()).
    const FlightEntry &entry(int row) const;
    // The flights shown, in the order shown.
    QList<FlightEntry> visible_entries() const;
    int total_count() const { return static_cast<int>(entries_.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Own fields are editable unless the logbook is only read. Their EditRole is read from the
    // logbook each time, so an editor never starts from another console's stale values.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // A Turkish sentence on what could not be done.
    void failure(const QString &text);

private:
    OwnFields fresh_own_fields(int row) const;
    void take_own_fields(std::int64_t id, const OwnFields &own);
    void order_entries();
    void filter_entries();
    // Each entry's place in Turkish order of the sorted text column; equal texts, equal ranks.
    QList<int> collation_ranks() const;

    FlightLogbook &logbook_;
    QList<FlightEntry> entries_;
    QList<QString> folded_own_; // each entry's own fields case-folded, made by the first search
    QString folded_text_;       // folded_own_ joined, each entry's text ending in a separator
    QList<qsizetype> folded_starts_; // where each entry's text starts in folded_text_, and the end
    QList<int> sorted_;              // indices into entries_, in sort order
    QList<int> visible_;             // the sorted indices that pass the filter
    int sort_column_ = DateColumn;
    Qt::SortOrder sort_order_ = Qt::DescendingOrder;
    QString filter_text_;
    QString filter_folded_;
};

} // namespace tavorin
