// Editing and removing the list's flights, beside other consoles that write the same logbook.
#include "logbook/entry_texts.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "logbook/logbook_model_fields.h"

namespace tavorin {

using namespace logbook_model_detail;

Qt::ItemFlags LogbookModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && is_own_column(index.column()) && !logbook_.read_only())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Gives the own fields as the logbook holds them now, not as the list last read them. A difference
// is only noted here: the method is const and may run while a caller is still working with the
// row, so the list itself is changed later by take_own_fields.
OwnFields LogbookModel::fresh_own_fields(int row) const
{
    const int entry_index = visible_.at(row);
    const FlightEntry &flight = entries_.at(entry_index);
    QString error;
    const std::optional<OwnFields> stored = logbook_.own_fields(flight.id, &error);
    if (!stored)
        return flight.own; // gone or unreadable: the next reload says so
    if (!same_own_fields(*stored, flight.own)) {
        // Another console changed the row: the list shows it too, once this call is over.
        const std::int64_t id = flight.id;
        // The queued call carries the id and its own copy of the fields, because rows and
        // references into entries_ may have changed by the time the event loop runs it.
        const OwnFields own = *stored;
        auto *self = const_cast<LogbookModel *>(this);
        QMetaObject::invokeMethod(
            self, [self, id, own] { self->take_own_fields(id, own); }, Qt::QueuedConnection);
    }
    return *stored;
}

// Looks the flight up by id instead of by row, since rows can shift between queueing and running.
// An id that matches no shown row changes nothing, and equal fields end the call without a signal.
void LogbookModel::take_own_fields(std::int64_t id, const OwnFields &own)
{
    for (qsizetype row = 0; row < visible_.size(); ++row) {
        const int entry_index = visible_.at(row);
        FlightEntry &flight = entries_[entry_index];
        if (flight.id != id)
            continue;
        if (same_own_fields(flight.own, own))
            return;
        flight.own = own;
        if (!folded_own_.isEmpty())
            folded_own_[entry_index] = folded_own_fields(own);
        // The joined search text still holds the old words, so it is emptied whenever an entry's
        // own fields change.
        folded_text_.clear();
        emit dataChanged(index(int(row), 0), index(int(row), COLUMN_COUNT - 1),
                         {Qt::DisplayRole, Qt::EditRole});
        return;
    }
}

bool LogbookModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= visible_.size() ||
        !is_own_column(index.column()))
        return false;
    if (logbook_.read_only()) {
        emit failure(QStringLiteral("Uçuş bilgisi kaydedilemedi, çünkü uçuş defteri salt okunur "
                                    "açık."));
        return false;
    }
    const int entry_index = visible_.at(index.row());
    FlightEntry &flight = entries_[entry_index];
    const QString text = value.toString();
    // Compared with the stored text, not the shown one: closing an editor without a change writes
    // nothing and still counts as success.
    if (own_field_text(fresh_own_fields(index.row()), index.column()) == text)
        return true;
    // Only the edited field is written: another console's change to the others stays.
    if (const auto error = logbook_.set_own_field(flight.id, own_field_of(index.column()), text)) {
        emit failure(logbook_.last_failure_busy()
                         ? QStringLiteral("Uçuş bilgisi kaydedilemedi, çünkü uçuş defterine şu an "
                                          "başka bir konsol yazıyor; birazdan yeniden deneyin: %1")
                               .arg(*error)
                         : QStringLiteral("Uçuş bilgisi kaydedilemedi: %1").arg(*error));
        return false;
    }
    // Reading back brings in what another console wrote to the other own fields. If that read
    // fails, the fields already in the list serve instead, and the edited column takes the new
    // text either way.
    OwnFields own = logbook_.own_fields(flight.id).value_or(flight.own);
    set_own_field_text(own, index.column(), text);
    flight.own = own;
    if (!folded_own_.isEmpty())
        folded_own_[entry_index] = folded_own_fields(own);
    folded_text_.clear();
    // The whole row is announced, since the read above may have changed columns other than the
    // edited one.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), COLUMN_COUNT - 1),
                     {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool LogbookModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > visible_.size())
        return false;
    // Goes from the last row up, so taking one out does not shift the rows still to go.
    for (int last = row + count - 1; last >= row; --last) {
        const int entry_index = visible_.at(last);
        // The logbook comes first: a refusal leaves this row in the list, while rows removed
        // before it in the loop stay removed.
        if (const auto error = logbook_.remove_flight(entries_.at(entry_index).id)) {
            emit failure(QStringLiteral("Uçuş defterden çıkarılamadı: %1").arg(*error));
            return false;
        }
        beginRemoveRows(QModelIndex(), last, last);
        entries_.removeAt(entry_index);
        if (!folded_own_.isEmpty())
            folded_own_.removeAt(entry_index);
        folded_text_.clear();
        // Both lists hold positions in entries_, so positions above the removed one move down by
        // one. With entry 3 removed, {5, 3, 0, 4} becomes {4, 0, 3}.
        for (QList<int> *indices : {&sorted_, &visible_}) {
            indices->removeOne(entry_index);
            for (int &index : *indices) {
                if (index > entry_index)
                    --index;
            }
        }
        endRemoveRows();
    }
    return true;
}

} // namespace tavorin
