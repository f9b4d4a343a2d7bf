/*
 * Maps the list's editable columns to the own fields of a flight and builds the text that searches
 * run on. The column helpers share one rule: is_own_column decides whether a column is an own
 * field, and the others take that as already checked. A column added to the own fields needs a
 * change in each of them, in the comparison and in the folded text.
 */
#pragma once

// The list's own-field columns and their folded search text, shared by the list's files.

#include "logbook/flight_entry.h"
#include "logbook/logbook_model.h"
#include "logbook/search_fold.h"

#include <QString>

namespace tavorin::logbook_model_detail {

inline QString fold(const QString &text)
{
    return fold_for_search(text);
}

// Any column not named here falls to Notes, even DateColumn, so callers check is_own_column first.
inline OwnField own_field_of(int column)
{
    switch (column) {
    case LogbookModel::RocketColumn: return OwnField::Rocket;
    case LogbookModel::MotorColumn: return OwnField::Motor;
    case LogbookModel::PlaceColumn: return OwnField::Place;
    default: return OwnField::Notes;
    }
}

inline void set_own_field_text(OwnFields &own, int column, const QString &text)
{
    switch (column) {
    case LogbookModel::RocketColumn: own.rocket = text; break;
    case LogbookModel::MotorColumn: own.motor = text; break;
    case LogbookModel::PlaceColumn: own.place = text; break;
    default: own.notes = text; break;
    }
}

inline bool same_own_fields(const OwnFields &a, const OwnFields &b)
{
    return a.rocket == b.rocket && a.motor == b.motor && a.place == b.place && a.notes == b.notes;
}

// Differs from the separator between fields, so the end of an entry stays distinct from the end of
// a field.
inline const QChar ENTRY_SEPARATOR(0x1E);

inline QString folded_own_fields(const OwnFields &own)
{
    // The separator keeps a search from matching across two fields.
    const QChar separator(0x1F);
    return fold(own.rocket + separator + own.motor + separator + own.place + separator + own.notes);
}

inline bool is_own_column(int column)
{
    return column == LogbookModel::RocketColumn || column == LogbookModel::MotorColumn ||
           column == LogbookModel::PlaceColumn || column == LogbookModel::NotesColumn;
}

} // namespace tavorin::logbook_model_detail
