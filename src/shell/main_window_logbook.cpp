// The logbook page and the recording of every flight the window shows.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_csv.h"
#include "logbook/logbook_model.h"
#include "session/shown_flight.h"
#include "views/logbook_page.h"
#include "views/user_dialogs.h"

#include <QTabWidget>

namespace tavorin {
namespace {

QString warning_line(const QString &text)
{
    return format_text(">>> UYARI: {}", text);
}

} // namespace

void MainWindow::setup_logbook()
{
    LogbookOpening opening = FlightLogbook::open(app_data_dir, default_rate_hz());
    if (opening.notice)
        append_log(warning_line(*opening.notice));
    if (!opening.logbook) {
        // Without a data folder its own line has said so already.
        if (data_dir_created_)
            append_log(warning_line(
                format_text("Uçuş defteri açılamadı: {}", opening.error.value_or(QString()))));
        return;
    }
    logbook = std::move(opening.logbook);
    logbook_model = new LogbookModel(*logbook, this);
    connect(logbook_model, &LogbookModel::failure, this,
            [this](const QString &text) { append_log(warning_line(text)); });
    logbook_model->reload();

    logbook_page = new LogbookPage(logbook_model,
                                   {LogbookModel::RocketColumn, LogbookModel::MotorColumn,
                                    LogbookModel::PlaceColumn, LogbookModel::NotesColumn},
                                   dialogs_, tab_widget);
    connect(logbook_page, &LogbookPage::search_text_changed, logbook_model,
            &LogbookModel::set_filter_text);
    connect(logbook_page, &LogbookPage::open_requested, this, [this](int row) {
        if (row >= 0 && row < logbook_model->rowCount())
            process_file(logbook_model->entry(row).dump_path);
    });
    connect(logbook_page, &LogbookPage::export_requested, this, &MainWindow::export_logbook);
    tab_widget->addTab(logbook_page, QStringLiteral("Uçuş Defteri"));
}

double MainWindow::flight_rate_hz(const QByteArray &dump)
{
    if (logbook) {
        QString error;
        if (const std::optional<double> stored_hz = logbook->flight_rate_hz(dump, &error))
            return *stored_hz;
        if (!error.isEmpty())
            append_log(
                warning_line(format_text("Uçuşun örnekleme hızı defterden okunamadı: {}", error)));
    }
    return default_rate_hz();
}

void MainWindow::record_shown_flight()
{
    if (!logbook || !shown_flight->has_flight())
        return;
    const RecordOutcome outcome =
        logbook->record_flight(shown_flight->path(), shown_flight->bytes(), *shown_flight->flight(),
                               shown_flight->rate_hz());
    if (!outcome.id) {
        append_log(warning_line(format_text("Uçuş deftere kaydedilemedi: {}", outcome.error)));
        return;
    }
    if (outcome.added || outcome.rate_changed)
        logbook_model->reload();
}

void MainWindow::export_logbook(const QString &path)
{
    if (const auto error = write_logbook_csv(path, logbook_model->visible_entries())) {
        dialogs_->show_message(this, UserDialogs::MessageKind::Critical, QStringLiteral("Hata"),
                               format_text("Uçuş defteri kaydedilemedi:\n{}", *error));
        return;
    }
    append_log(format_text(">>> Uçuş defteri kaydedildi: {}", path));
}

} // namespace tavorin
