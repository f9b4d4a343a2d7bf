// The logbook page and the recording of every flight the window shows.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_csv.h"
#include "logbook/logbook_model.h"
#include "report/logbook_workbook.h"
#include "shell/flight_documents.h"
#include "views/logbook_page.h"
#include "views/user_dialogs.h"

#include <QTabWidget>
#include <QTimer>

namespace tavorin {
namespace {

// Gives the logbook's warnings one common prefix in the log.
QString warning_line(const QString &text)
{
    return format_text(">>> UYARI: {}", text);
}

// A recording that met another console's write is tried again this often, after the window has
// gone back to its events, before it is reported.
constexpr int RECORD_RETRY_MS = 400;
// Counts the first try too: five tries have four waits between them, so a recording is given up
// after about 1.6 seconds plus the time of the tries themselves.
constexpr int RECORD_ATTEMPTS = 5;

} // namespace

// Opens the logbook, then builds the model and the page on top of it. If it cannot be opened,
// logbook stays null and no tab is added, which is why the recording methods test logbook first.
void MainWindow::setup_logbook()
{
    LogbookOptions options;
    options.frequency_hz = setting_number(config, "flight_frequency", 200.0);
    // The window's thread never waits long for another console's lock.
    options.busy_timeout_ms = LogbookConnection::WINDOW_BUSY_TIMEOUT_MS;
    // A long rebuild's lines are in the log when the window first shows.
    options.progress = [this](const QString &line) { append_log(format_text(">>> {}", line)); };
    // An opening can bring messages along with a logbook or without one, so both are logged before
    // the result is looked at.
    LogbookOpening opening = FlightLogbook::open(app_data_dir, options);
    if (opening.other_console)
        append_log(warning_line(*opening.other_console));
    if (opening.notice)
        append_log(warning_line(*opening.notice));
    if (!opening.logbook) {
        // Without a data folder its own line has said so already.
        if (data_dir_created_)
            append_log(warning_line(
                format_text("Uçuş defteri açılamadı: {}", opening.error.value_or(QString()))));
        return;
    }
    // Takes over ownership. The model below keeps a reference to the logbook, so the logbook must
    // not be replaced while the model is in use.
    logbook = std::move(opening.logbook);
    logbook_model = new LogbookModel(*logbook, this);
    connect(logbook_model, &LogbookModel::failure, this,
            [this](const QString &text) { append_log(warning_line(text)); });
    // Comes after the failure connection, so that a first load that fails is still reported in the
    // log.
    logbook_model->reload();

    // The list names the four columns handed to the page: rocket, motor, place and notes.
    logbook_page = new LogbookPage(logbook_model,
                                   {LogbookModel::RocketColumn, LogbookModel::MotorColumn,
                                    LogbookModel::PlaceColumn, LogbookModel::NotesColumn},
                                   dialogs_, tab_widget);
    connect(logbook_page, &LogbookPage::search_text_changed, logbook_model,
            &LogbookModel::set_filter_text);
    connect(logbook_page, &LogbookPage::open_requested, this, [this](int row) {
        // The row number comes in through a signal, so it is checked against the model before
        // entry() is asked for it.
        if (row < 0 || row >= logbook_model->rowCount())
            return;
        const FlightEntry &entry = logbook_model->entry(row);
        // A dump replaced or gone is said so, never opened as this flight.
        if (const auto problem = logbook->dump_problem(entry.id)) {
            append_log(warning_line(*problem));
            return;
        }
        process_file(entry.dump_path);
    });
    connect(logbook_page, &LogbookPage::export_requested, this, &MainWindow::export_logbook);
    connect(logbook_page, &LogbookPage::workbook_export_requested, this,
            &MainWindow::export_logbook_workbook);
    // documents is null until add_document_actions has run; if that runs later than this method,
    // the documents do not get the logbook from here.
    if (documents)
        documents->set_logbook(logbook.get());
    tab_widget->addTab(logbook_page, QStringLiteral("Uçuş Defteri"));
}

// Starts the count at 1; later tries come from the timer in record_in_logbook_attempt.
void MainWindow::record_in_logbook(const QString &dump_path, const QByteArray &dump,
                                   const Flight &flight)
{
    record_in_logbook_attempt(dump_path, dump, flight, 1);
}

// Makes one try and ends in one of three ways: a new try is scheduled, a failure is logged, or the
// flight has an id and the table is refreshed if needed.
void MainWindow::record_in_logbook_attempt(const QString &dump_path, const QByteArray &dump,
                                           const Flight &flight, int attempt)
{
    if (!logbook)
        return;
    const RecordOutcome outcome = logbook->record_flight(dump_path, dump, flight);
    // Only a busy logbook is worth another try; any other failure is reported at once. On attempt
    // 5 the test fails even when busy, and the error is logged below.
    if (!outcome.id && outcome.busy && attempt < RECORD_ATTEMPTS) {
        // The path, dump and flight are captured by value, because the caller's references may be
        // gone when the timer fires. With this as context, the try is dropped if the window is
        // destroyed first.
        QTimer::singleShot(RECORD_RETRY_MS, this, [this, dump_path, dump, flight, attempt] {
            record_in_logbook_attempt(dump_path, dump, flight, attempt + 1);
        });
        return;
    }
    if (!outcome.id) {
        append_log(warning_line(format_text("Uçuş deftere kaydedilemedi: {}", outcome.error)));
        return;
    }
    if (outcome.warning)
        append_log(warning_line(*outcome.warning));
    // Without an added row the table is left as it is, which saves a reload.
    if (outcome.added)
        logbook_model->reload();
}

// Writes the model's visible entries. A returned error means failure and is shown in a dialog;
// success gets just a line in the log.
void MainWindow::export_logbook(const QString &path)
{
    if (const auto error = write_logbook_csv(path, logbook_model->visible_entries())) {
        dialogs_->show_message(this, UserDialogs::MessageKind::Critical, QStringLiteral("Hata"),
                               format_text("Uçuş defteri kaydedilemedi:\n{}", *error));
        return;
    }
    append_log(format_text(">>> Uçuş defteri kaydedildi: {}", path));
}

// Works as export_logbook does, but builds the workbook in memory first and hands it to
// save_document to write.
void MainWindow::export_logbook_workbook(const QString &path)
{
    if (const auto error = report::save_document(
            path, report::logbook_workbook(logbook_model->visible_entries()))) {
        dialogs_->show_message(this, UserDialogs::MessageKind::Critical, QStringLiteral("Hata"),
                               format_text("Uçuş defteri kaydedilemedi:\n{}", *error));
        return;
    }
    append_log(format_text(">>> Uçuş defteri kaydedildi: {}", path));
}

} // namespace tavorin
