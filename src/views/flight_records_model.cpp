/*
 * Serves a flight's samples to Qt views as formatted text. set_records swaps the list and fixes
 * the time precision for the whole flight; after that, data checks the index and role and hands
 * the sample to cell_text, which formats it on request. Time precision belongs to the flight and
 * not to a cell, so the entire column has the same number of decimals.
 */
#include "views/flight_records_model.h"

#include "flight/record_text.h"
#include "views/separating_decimals.h"

#include <fmt/format.h>
#include <iterator>

namespace tavorin {
namespace {

// The texts a fresh table shows above its columns.
const QString COLUMN_TITLES[] = {QStringLiteral("Zaman (s)"), QStringLiteral("Yükseklik (m)"),
                                 QStringLiteral("Hız (m/s)"), QStringLiteral("Faz")};

// The time texts of the report and of a flight whose samples read apart at two decimals.
constexpr int BASE_TIME_DECIMALS = 2;

} // namespace

FlightRecordsModel::FlightRecordsModel(QObject *parent) : QAbstractTableModel(parent) {}

void FlightRecordsModel::set_records(const QList<FlightRecord> &records)
{
    beginResetModel();
    records_ = records;
    // This must follow the assignment above, because the callback reads records_. Both changes
    // stay inside the reset, so views ask again for every text under the new precision.
    time_decimals_ = separating_decimals(
        records_.size(), [this](qsizetype i) { return records_.at(i).time_s; }, BASE_TIME_DECIMALS);
    endResetModel();
}

int FlightRecordsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int FlightRecordsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant FlightRecordsModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects rows and columns out of range, which keeps the at() call below
    // within the list.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return cell_text(records_.at(index.row()), index.column());
}

QVariant FlightRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole || section < 0 || section >= COLUMN_COUNT)
        return {};
    // The titles stand in the order of the Column enum, so changing one order requires changing
    // the other.
    return COLUMN_TITLES[section];
}

Qt::ItemFlags FlightRecordsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QString FlightRecordsModel::cell_text(const FlightRecord &record, int column) const
{
    if (column == PHASE_COLUMN)
        return phase_names_.name(record.phase);
    fmt::memory_buffer text;
    if (column == TIME_COLUMN) {
        // At two decimals the shared record formatter writes the time; a finer flight is formatted
        // here, so with four decimals 1.23456 reads "1.2346".
        if (time_decimals_ == BASE_TIME_DECIMALS)
            append_time_text(text, record);
        else
            fmt::format_to(std::back_inserter(text), "{:.{}f}", record.time_s, time_decimals_);
    } else if (column == ALTITUDE_COLUMN) {
        append_altitude_text(text, record);
    } else {
        append_velocity_text(text, record);
    }
    // The number texts are ASCII, so Latin-1 conversion is exact.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavorin
