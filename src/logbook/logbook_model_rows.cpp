// One recorded flight brought into the list without resetting it, so that the views keep their
// selection and their scroll.
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "logbook/logbook_model_fields.h"

#include <algorithm>

namespace tavorin {

using namespace logbook_model_detail;

bool LogbookModel::show_recorded_flight(std::int64_t id)
{
    QString error;
    std::optional<FlightEntry> stored = logbook_.listed_flight(id, &error);
    if (!stored) {
        if (error.isEmpty())
            return true; // removed meanwhile by another console: nothing to show
        emit failure(QStringLiteral("Uçuş defteri okunamadı: %1").arg(error));
        return false;
    }
    const auto known = std::find_if(entries_.cbegin(), entries_.cend(),
                                    [id](const FlightEntry &entry) { return entry.id == id; });
    const int entry_index = int(known - entries_.cbegin());
    const QList<int> shown_before = visible_;
    if (known == entries_.cend()) {
        entries_.append(std::move(*stored));
        if (!folded_own_.isEmpty())
            folded_own_.append(folded_own_fields(entries_.last().own));
    } else {
        entries_[entry_index] = std::move(*stored);
        if (!folded_own_.isEmpty())
            folded_own_[entry_index] = folded_own_fields(entries_.at(entry_index).own);
    }
    folded_text_.clear();
    order_entries();
    filter_entries();
    const QList<int> shown_after = visible_;
    visible_ = shown_before; // what the views know until the change is announced

    // Ordering is total (ties go by row id), so the other flights keep their order and the one
    // flight's row is the only change; anything else is announced as a new list.
    QList<int> others_before = shown_before;
    others_before.removeOne(entry_index);
    QList<int> others_after = shown_after;
    others_after.removeOne(entry_index);
    // Compared element by element: Qt's own == hands an empty list's null data to memcmp.
    const bool others_kept =
        others_before.size() == others_after.size() &&
        std::equal(others_before.cbegin(), others_before.cend(), others_after.cbegin());
    if (!others_kept) {
        beginResetModel();
        visible_ = shown_after;
        endResetModel();
        return true;
    }
    const int row_before = int(shown_before.indexOf(entry_index));
    const int row_after = int(shown_after.indexOf(entry_index));
    if (row_before < 0 && row_after >= 0) {
        beginInsertRows(QModelIndex(), row_after, row_after);
        visible_ = shown_after;
        endInsertRows();
    } else if (row_before >= 0 && row_after < 0) {
        beginRemoveRows(QModelIndex(), row_before, row_before);
        visible_ = shown_after;
        endRemoveRows();
    } else if (row_before >= 0) {
        if (row_before != row_after) {
            // The destination counts rows before the move: below, it is one further on.
            const int destination = row_after > row_before ? row_after + 1 : row_after;
            beginMoveRows(QModelIndex(), row_before, row_before, QModelIndex(), destination);
            visible_ = shown_after;
            endMoveRows();
        }
        emit dataChanged(index(row_after, 0), index(row_after, COLUMN_COUNT - 1));
    }
    return true;
}

} // namespace tavorin
