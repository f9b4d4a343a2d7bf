/*
 * Gathers what a report shows of one flight: the flight itself, its analysis, the dump's bare file
 * name, the recording time and the logbook's own fields. Comparisons and unit keep their defaults
 * here.
 */
#include "report/report_input.h"

#include "flight/read_dump_names.h"
#include "logbook/entry_texts.h"

#include <QDateTime>
#include <QFileInfo>

namespace tavorin::report {

QString recorded_at_from_dump_name(const QString &file_name)
{
    const std::optional<QDateTime> moment = time_in_read_dump_name(file_name);
    return moment ? moment->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
}

FlightReportInput report_input(const Flight &flight, const QString &dump_path,
                               double sample_rate_hz,
                               const std::optional<FlightEntry> &logbook_entry)
{
    FlightReportInput input;
    input.flight = flight;
    input.analysis = analyse_flight(flight, sample_rate_hz);
    input.dump_name = QFileInfo(dump_path).fileName();
    input.sample_rate_hz = sample_rate_hz;
    input.recorded_at = recorded_at_from_dump_name(input.dump_name);
    // The time in the file name wins; the entry's time only fills in when that name gave none.
    // Without an entry, `own` stays unset.
    if (logbook_entry) {
        if (input.recorded_at.isEmpty())
            input.recorded_at = recorded_at_text(*logbook_entry);
        input.own = logbook_entry->own;
    }
    return input;
}

} // namespace tavorin::report
