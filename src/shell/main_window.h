#pragma once

#include "common/length_unit.h"
#include "common/settings_map.h"
#include "session/port_watcher.h"
#include "shell/page_on_first_use.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class QComboBox;
class QPixmap;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace tavorin {

class AvrdudeDumpThread;
class AvrdudeProbe;
class FlightAnalysisPage;
class FlightCsvExport;
class FlightDataTable;
class FlightDocuments;
class FlightLogbook;
class LogbookModel;
class LogbookOpenedAhead;
struct LogbookOptions;
class LogbookPage;
struct Flight;
class HardwareManager;
class ReadSession;
class SettingsPage;
class ShownFlight;
class SimpleGraphWidget;
class UserDialogs;
struct UserMessage;

// What the window reaches outside itself. Tests hand in scripted ones; left empty, the system's
// serial ports and the dialogs in force (user_dialogs()) are used.
struct MainWindowSeams {
    std::unique_ptr<SerialPortSource> serial_ports;
    UserDialogs *dialogs = nullptr; // not owned; must outlive the window
};

// The console's window: banner, the two flight pages, the connection, action and log cards.
// It owns the settings map, the tool locator, the shown flight, the port timer and the latest
// read.
// The rules live in PortWatcher and ReadSession; the window shows what they decide.
// Its parts are public so that tests can drive and inspect them as a user would.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    explicit MainWindow(MainWindowSeams seams);
    ~MainWindow() override;

    void load_config();
    void save_config();
    void setup_ui();
    void set_connected_state();
    void set_disconnected_state();
    void load_from_file();
    void process_file(const QString &path);

    // Port watcher.
    void setup_timers();
    void refresh_ports_smart();
    void on_port_selected(int index);

    // Device read.
    void update_tool_status();
    void start_dump();
    void on_dump_success(const QString &path);
    void on_dump_error(const QString &error);
    void reset_ui();
    bool is_reading() const;

    QString app_data_dir;
    QString config_file;
    SettingsMap default_config;
    SettingsMap config;
    // The map as last read from or written to config.json: what the window changed since.
    SettingsMap config_baseline;
    std::unique_ptr<HardwareManager> hw_manager;
    // The flight on screen; the pages follow its one change signal.
    ShownFlight *shown_flight = nullptr;
    QStringList last_known_ports;

    QLabel *conn_dot = nullptr;
    QLabel *conn_text = nullptr;
    QTabWidget *tab_widget = nullptr;
    FlightDataTable *flight_table = nullptr;
    SimpleGraphWidget *graph_widget = nullptr;
    // The analysis, logbook and settings pages are whole once the window has first shown, or
    // as soon as one of them is reached or about to show (page_on_first_use.h); until then
    // they are empty, so that the window is on screen sooner.
    PageOnFirstUse<FlightAnalysisPage> analysis_page{[this] { complete_pages(); }};
    FlightCsvExport *csv_export = nullptr;
    FlightDocuments *documents = nullptr; // the shown flight's PDF, print and workbook
    QComboBox *com_combo = nullptr;
    QLabel *backend_lbl = nullptr;
    QPushButton *btn_read = nullptr;
    QPushButton *btn_stop = nullptr; // shown only while a read runs
    QPushButton *btn_load = nullptr;
    QProgressBar *progress = nullptr;
    QTextEdit *log_text = nullptr;
    QStatusBar *status_bar = nullptr;
    QTimer *port_timer = nullptr;
    QPointer<AvrdudeDumpThread> worker;
    ReadSession *read_session = nullptr;
    // The logbook (none when it could not be opened), its list and its page.
    std::unique_ptr<FlightLogbook> logbook;
    LogbookModel *logbook_model = nullptr;
    PageOnFirstUse<LogbookPage> logbook_page{[this] { complete_pages(); }};
    // The page "Ayarlar", and the run of avrdude that tells whether the found one works.
    PageOnFirstUse<SettingsPage> settings_page{[this] { complete_pages(); }};
    AvrdudeProbe *avrdude_probe = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *build_banner(const QPixmap &logo_picture);
    QWidget *build_connection_card();
    QWidget *build_actions_card();
    QWidget *build_log_card();
    void append_log(const QString &text);
    void append_log_lines(const QStringList &lines);
    // Shows a dump at its own rate (the logbook's, else the default); false when it does not
    // decode.
    bool show_dump(const QByteArray &dump, const QString &source_path);
    // The rate a dump is shown at: the one its flight was last shown at, else the default.
    double flight_rate_hz(const QByteArray &dump);
    double default_rate_hz() const;
    void follow_shown_flight();
    void show_shown_flight();
    void change_shown_rate(double rate_hz);
    // How the window's logbook opens: at the configured rate, never waiting long for a lock.
    LogbookOptions logbook_options() const;
    // Takes the logbook opened while the widgets were made: the lines it has for the log.
    QStringList take_logbook(LogbookOpenedAhead &opening);
    // The logbook's list and page, once the log exists; none without a logbook.
    void setup_logbook_page();
    void setup_settings_page();
    // Makes the parts of the pages above and shows the window's state in them; once.
    void complete_pages();
    void fill_settings_page();
    void on_setting_edited(const QString &key, const QString &text);
    // The tool rows' status lines; `run` starts avrdude -? unless it already ran for the found
    // program (`run_again`: even then).
    void refresh_tool_file_rows(bool run_again, bool run = true);
    // Writes config.json over the file's hand edits; false when it could not be written.
    bool write_config();
    // Records the shown flight at its rate; tried again while another console holds the file.
    void record_shown_flight();
    void record_in_logbook_attempt(const QString &dump_path, const QByteArray &dump,
                                   const Flight &flight, double rate_hz, int attempt);
    // A shown flight that does not look like an altimeter's gets one warning line and enters
    // the logbook only when the user says so.
    bool may_record_in_logbook(const QString &dump_path, const Flight &flight);
    void export_logbook(const QString &path);
    void export_logbook_workbook(const QString &path);
    void add_document_actions();
    void add_analysis_page();
    // Shows lengths in `unit` wherever the window follows the unit setting.
    void apply_units(LengthUnit unit);
    void setup_shortcuts();
    void show_message(const UserMessage &message);
    void apply_connection(ConnectionChange change);
    void enter_busy_state();
    void stop_worker();

    std::unique_ptr<SerialPortSource> serial_ports_;
    UserDialogs *dialogs_;
    std::unique_ptr<PortWatcher> port_watcher_;
    bool data_dir_created_ = true;
    bool pages_completed_ = false;
    QString settings_notice; // load_config's line for the log, shown once the log exists
    QString probed_program_; // the avrdude whose run the settings page shows
};

} // namespace tavorin
