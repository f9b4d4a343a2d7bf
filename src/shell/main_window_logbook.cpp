// The logbook page and the recording of every flight the window shows.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_csv.h"
#include "logbook/logbook_model.h"
#include "logbook/logbook_opened_ahead.h"
#include "report/logbook_workbook.h"
#include "session/shown_flight.h"
#include "shell/completed_before_shown.h"
#include "shell/flight_documents.h"
#include "shell/tab_pages.h"
#include "views/logbook_page.h"
#include "views/user_dialogs.h"

#include <QTabWidget>
#include <QTimer>

namespace tavorin {
namespace {

// Ties the logbook to the window, from taking over the opened logbook to exporting its list.
// take_logbook() has to run before setup_logbook_page(), because the model is built on the opened
// logbook and reports its failures through append_log(). A dump gets its rate from
// flight_rate_hz(), and record_shown_flight() stores the flight and brings its row into the list
// through logbook_model. Without a logbook there is no page, recording returns early and the
// default rate applies. Problems become warning lines in the log, except a failed export, which
// gets a dialog.
QString warning_line(const QString &text)
{
    return format_text(">>> UYARI: {}", text);
}

// A recording that met another console's write is tried again this often, after the window has
// gone back to its events, before it is reported.
constexpr int RECORD_RETRY_MS = 400;
// Counts the first try as well: attempts 1 to 4 may each schedule another, so a lock that stays is
// reported after four waits, 4 x 400 = 1600 ms, plus the time the tries take.
constexpr int RECORD_ATTEMPTS = 5;

} // namespace

LogbookOptions MainWindow::logbook_options() const
{
    LogbookOptions options;
    options.frequency_hz = default_rate_hz();
    // The window's thread never waits long for another console's lock.
    options.busy_timeout_ms = LogbookConnection::WINDOW_BUSY_TIMEOUT_MS;
    return options;
}

// Returns the lines instead of logging them, so the caller chooses when they appear. When opening
// failed, the logbook member stays null, and that null is what the other methods here test for.
QStringList MainWindow::take_logbook(LogbookOpenedAhead &opening)
{
    LogbookOpenedAhead::Outcome outcome = opening.take();
    // A long rebuild's lines are in the log when the window first shows.
    QStringList lines;
    for (const QString &line : outcome.progress)
        lines.append(format_text(">>> {}", line));
    if (outcome.opening.other_console)
        lines.append(warning_line(*outcome.opening.other_console));
    if (outcome.opening.notice)
        lines.append(warning_line(*outcome.opening.notice));
    if (!outcome.opening.logbook) {
        // Without a data folder its own line has said so already.
        if (data_dir_created_)
            lines.append(warning_line(format_text("Uçuş defteri açılamadı: {}",
                                                  outcome.opening.error.value_or(QString()))));
        return lines;
    }
    // The window becomes the owner; the model and the documents later get only a reference or a
    // pointer to it.
    logbook = std::move(outcome.opening.logbook);
    return lines;
}

void MainWindow::setup_logbook_page()
{
    // logbook_model and logbook_page stay unset too, so code that uses them has to check for the
    // logbook first.
    if (!logbook)
        return;
    logbook_model = new LogbookModel(*logbook, this);
    connect(logbook_model, &LogbookModel::failure, this,
            [this](const QString &text) { append_log(warning_line(text)); });
    // Loaded only after the failure signal is connected, so that an error in this first load also
    // reaches the log.
    logbook_model->reload();

    auto *page = new CompletedBeforeShown<LogbookPage>(
        [this] { complete_pages(); }, PartsLater{}, logbook_model,
        LogbookPage::OwnFieldColumns{LogbookModel::RocketColumn, LogbookModel::MotorColumn,
                                     LogbookModel::PlaceColumn, LogbookModel::NotesColumn},
        dialogs_, tab_page_parent(tab_widget));
    logbook_page.set(page);
    connect(page, &LogbookPage::search_text_changed, logbook_model, &LogbookModel::set_filter_text);
    connect(page, &LogbookPage::open_requested, this, [this](int row) {
        // Row numbers come from the page, so they are checked against the model before entry() is
        // asked for one.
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
    connect(page, &LogbookPage::export_requested, this, &MainWindow::export_logbook);
    connect(page, &LogbookPage::workbook_export_requested, this,
            &MainWindow::export_logbook_workbook);
    // The documents get the logbook only if add_document_actions() has already run; the pointer is
    // borrowed from the window.
    if (documents)
        documents->set_logbook(logbook.get());
    tab_widget->addTab(page, QStringLiteral("Uçuş Defteri"));
}

// A rate stored for this dump wins. A dump with no stored rate falls back to the default silently,
// while a failed lookup falls back too but leaves a warning line, so the user knows the rate may
// differ from the recorded one.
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
    if (shown_flight->has_flight())
        record_in_logbook_attempt(shown_flight->path(), shown_flight->bytes(),
                                  *shown_flight->flight(), shown_flight->rate_hz(), 1);
}

// Tries once and, when another console holds the file, schedules itself with attempt + 1 instead
// of blocking the window. Needs logbook_model, so setup_logbook_page() must have run whenever a
// logbook exists.
void MainWindow::record_in_logbook_attempt(const QString &dump_path, const QByteArray &dump,
                                           const Flight &flight, double rate_hz, int attempt)
{
    if (!logbook)
        return;
    const RecordOutcome outcome = logbook->record_flight(dump_path, dump, flight, rate_hz);
    if (!outcome.id && outcome.busy && attempt < RECORD_ATTEMPTS) {
        // The lambda holds its own copies of the path, dump and flight, so a retry still records
        // this flight even if another one is on screen by then. With the window as context object,
        // a pending retry is dropped when the window is destroyed.
        QTimer::singleShot(
            RECORD_RETRY_MS, this, [this, dump_path, dump, flight, rate_hz, attempt] {
                record_in_logbook_attempt(dump_path, dump, flight, rate_hz, attempt + 1);
            });
        return;
    }
    // Reached for a failure other than a lock at once, and for a lock only on the fifth attempt.
    if (!outcome.id) {
        append_log(warning_line(format_text("Uçuş deftere kaydedilemedi: {}", outcome.error)));
        return;
    }
    // A warning can come with a successful recording, so it does not end the method.
    if (outcome.warning)
        append_log(warning_line(*outcome.warning));
    // A new flight, one kept again under another path, or one shown at another rate comes in
    // as one row: the list keeps its selection and scroll.
    if (outcome.added || outcome.warning || outcome.rate_changed)
        logbook_model->show_recorded_flight(*outcome.id);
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
