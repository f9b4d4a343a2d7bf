/*
 * Formats single values of a flight entry for display, without reading the database.
 */
#include "logbook/entry_texts.h"

#include "logbook/logbook_model.h"

#include <QDateTime>

namespace tavorin {

QString recorded_at_text(const FlightEntry &entry)
{
    // Minutes are the finest part shown, so two flights recorded within one minute read alike.
    return QDateTime::fromMSecsSinceEpoch(entry.recorded_at_ms)
        .toLocalTime()
        .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString layout_text(const FlightEntry &entry)
{
    QString text = entry.layout == DumpLayout::ArduinoSummary ? QStringLiteral("Arduino özeti")
                                                              : QStringLiteral("Standart");
    // The suffix follows its own flag, not the layout, so either layout name can carry it.
    if (entry.records_synthesized)
        text += QStringLiteral(" (sentetik)");
    return text;
}

QString own_field_text(const OwnFields &own, int column)
{
    switch (column) {
    case LogbookModel::RocketColumn: return own.rocket;
    case LogbookModel::MotorColumn: return own.motor;
    case LogbookModel::PlaceColumn: return own.place;
    case LogbookModel::NotesColumn: return own.notes;
    default: return QString();
    }
}

} // namespace tavorin
