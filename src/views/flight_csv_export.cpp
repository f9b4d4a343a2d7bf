/*
 * Holds a copy of one flight with its source name and sample rate, and writes it as CSV on
 * request. set_flight must come before export_csv, which otherwise returns without opening a
 * dialog.
 */
#include "views/flight_csv_export.h"

#include "common/text_format.h"
#include "flight/flight_csv.h"
#include "views/user_dialogs.h"

#include <QDateTime>

namespace tavorin {

FlightCsvExport::FlightCsvExport(QObject *parent) : QObject(parent) {}

void FlightCsvExport::set_flight(const Flight &flight, const QString &source_file,
                                 double sample_rate_hz)
{
    flight_ = flight;
    source_file_ = source_file;
    sample_rate_hz_ = sample_rate_hz;
}

void FlightCsvExport::clear()
{
    // Emptying flight_ is what disables the export. The chosen unit is kept and applies to the
    // next flight.
    flight_.reset();
    source_file_.clear();
}

void FlightCsvExport::export_csv(QWidget *dialog_parent)
{
    if (!flight_)
        return;
    const QString proposed_name =
        format_text("ucus_verisi_{}.csv",
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path = user_dialogs().save_file_name(
        dialog_parent, QStringLiteral("Uçuş verisini CSV olarak kaydet"), proposed_name,
        QStringLiteral("CSV dosyaları (*.csv)"));
    if (path.isEmpty())
        return;
    // The returned optional carries the error text, so an empty one means success, which is passed
    // over without a message.
    if (const std::optional<QString> error =
            export_flight_csv(*flight_, source_file_, sample_rate_hz_, path, unit_)) {
        user_dialogs().show_message(dialog_parent, UserDialogs::MessageKind::Critical,
                                    QStringLiteral("Hata"), *error);
    }
}

} // namespace tavorin
