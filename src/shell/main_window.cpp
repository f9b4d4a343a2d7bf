#include "shell/main_window.h"

#include "build_version.h"
#include "common/broken_settings.h"
#include "common/settings_merge.h"
#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "device/avrdude_probe.h"
#include "device/hardware_manager.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "logbook/logbook_opened_ahead.h"
#include "session/dump_file.h"
#include "session/read_session.h"
#include "session/shown_flight.h"
#include "shell/after_first_frame.h"
#include "shell/app_constants.h"
#include "shell/flight_documents.h"
#include "shell/page_scroll.h"
#include "shell/ports_listed_ahead.h"
#include "shell/resource_path.h"
#include "shell/system_serial_ports.h"
#include "shell/tab_pages.h"
#include "shell/theme_style_sheet.h"
#include "shell/window_size_floor.h"
#include "views/flight_data_table.h"
#include "views/graph_samples.h"
#include "views/logbook_page.h"
#include "views/simple_graph_widget.h"
#include "views/user_dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace tavorin {
namespace {

const QString LOGO_FILE_NAME = QStringLiteral("logo.png");

const QString DOT_CONNECTED_STYLE = QStringLiteral("font-size: 32px; color: #10b981;");
const QString CONNECTED_TEXT_STYLE =
    QStringLiteral("font-size: 13px; font-weight: 800; color: #10b981; letter-spacing: 1px;");
const QString READ_BUTTON_DISABLED_STYLE =
    QStringLiteral("background-color: #374151; color: #9ca3af; border: 1px solid #4b5563;");

// The logo resolves against the resource folder, which needs the application object.
QString logo_path()
{
    return resource_path(LOGO_FILE_NAME);
}

SettingsMap make_default_config(const QString &data_dir)
{
    SettingsMap defaults;
    defaults["com_port"] = "";
    defaults["flight_frequency"] = 200;
    defaults["last_dump_file"] =
        QDir::toNativeSeparators(QDir(data_dir).filePath(QStringLiteral("eeprom_dump.bin")))
            .toStdString();
    defaults["avrdude_path"] = "";
    defaults["avrdude_conf"] = "";
    return defaults;
}

} // namespace

MainWindow::MainWindow() : MainWindow(MainWindowSeams{}) {}

MainWindow::MainWindow(MainWindowSeams seams)
    // The first listing, which the refresh at the end of construction shows, runs meanwhile.
    : serial_ports_(std::make_unique<PortsListedAhead>(
          seams.serial_ports ? std::move(seams.serial_ports)
                             : std::make_unique<SystemSerialPorts>())),
      dialogs_(seams.dialogs ? seams.dialogs : &user_dialogs()),
      port_watcher_(std::make_unique<PortWatcher>(*serial_ports_))
{
    // The system's font list is read meanwhile; setup_ui waits for it.
    resolve_theme_style_sheet_ahead();
    app_data_dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(APP_NAME);
    data_dir_created_ = QDir().mkpath(app_data_dir);
    config_file = QDir(app_data_dir).filePath(QStringLiteral("config.json"));
    default_config = make_default_config(app_data_dir);
    load_config();
    // Opened on a thread while the widgets are made; its lines follow the window's own in the log.
    LogbookOpenedAhead logbook_opening(app_data_dir, logbook_options());
    hw_manager = std::make_unique<HardwareManager>(
        config, QCoreApplication::applicationDirPath(), resource_base_dir(),
        HardwareManager::default_system_conf_paths(), app_data_dir);
    read_session = new ReadSession(app_data_dir,
                                   {[this](const QString &dump_path) {
                                        config["last_dump_file"] = dump_path.toStdString();
                                        save_config();
                                    },
                                    [this](const QString &port, const QString &dump_path) {
                                        return hw_manager->get_dump_command(port, dump_path);
                                    }},
                                   this);
    connect(read_session, &ReadSession::started, this, &MainWindow::enter_busy_state);
    connect(read_session, &ReadSession::log_cleared, this, [this] { log_text->clear(); });
    connect(read_session, &ReadSession::log_lines, this, &MainWindow::append_log_lines);
    connect(read_session, &ReadSession::succeeded, this, &MainWindow::on_dump_success);
    connect(read_session, &ReadSession::failed, this, &MainWindow::on_dump_error);
    last_known_ports.clear();
    shown_flight = new ShownFlight(this);
    setup_ui();
    const QStringList logbook_lines = take_logbook(logbook_opening);
    if (!data_dir_created_)
        append_log(format_text(">>> HATA: Veri klasörü oluşturulamadı: {} (ayarlar ve okunan "
                               "veriler kaydedilemez)",
                               QDir::toNativeSeparators(app_data_dir)));
    if (!settings_notice.isEmpty())
        append_log(settings_notice);
    for (const QString &line : logbook_lines)
        append_log(line);
    setup_logbook_page();
    setup_settings_page();
    follow_shown_flight();
    setup_timers();
    refresh_ports_smart();
    after_first_frame(this, [this] { complete_pages(); });
}

MainWindow::~MainWindow()
{
    // A window destroyed without a close event still never leaves a running read behind.
    stop_worker();
    // The list and its page go before the logbook they show.
    delete logbook_page.as_is();
    delete logbook_model;
}

void MainWindow::load_config()
{
    SettingsLoad loaded = load_settings_keeping_broken(config_file, default_config);
    config = std::move(loaded.settings);
    config_baseline = config;
    settings_notice = loaded.notice;
}

void MainWindow::save_config()
{
    // With no port of the system current (none plugged in, or the user's gone) the saved port
    // stays, so that it is reselected when it comes back.
    if (com_combo->currentIndex() >= 0)
        config["com_port"] = com_combo->currentText().toStdString();
    write_config();
}

bool MainWindow::write_config()
{
    // Keys edited in the file by hand since the window read it keep the file's values.
    // A failed save leaves the map as it was, its changes still to be written.
    MergedSettingsSave merged =
        save_settings_merged(config_file, default_config, config_baseline, config);
    if (!merged.saved)
        return false;
    config = merged.settings;
    config_baseline = std::move(merged.settings);
    return true;
}

void MainWindow::setup_ui()
{
    setWindowTitle(QStringLiteral("Tavorin Flight Console"));
    // Resolved and read once; a missing file leaves both icon and banner picture out. Read while
    // the theme's fonts are still being looked up, which nothing below can do without.
    const QString logo_file = logo_path();
    const QPixmap logo = QFile::exists(logo_file) ? QPixmap(logo_file) : QPixmap();
    setStyleSheet(theme_style_sheet());
    if (!logo.isNull())
        setWindowIcon(QIcon(logo));

    auto *central = new QWidget(this);
    auto *main_layout = new QHBoxLayout(central);
    main_layout->setContentsMargins(30, 30, 30, 30);
    main_layout->setSpacing(30);

    auto *left_column = new QVBoxLayout();
    left_column->setSpacing(25);
    left_column->addWidget(build_banner(logo));

    // Each scroll area takes its content while that is still empty: a widget moving into the
    // area (which has a style sheet of its own) has its style worked out again, with all it holds.
    tab_widget = new QTabWidget(central);
    PageScroll *pages = scrolling_when_short(tab_widget);
    flight_table = new FlightDataTable(tab_page_parent(tab_widget));
    graph_widget = new SimpleGraphWidget(tab_page_parent(tab_widget));
    tab_widget->addTab(flight_table, QStringLiteral("Uçuş Verileri"));
    tab_widget->addTab(graph_widget, QStringLiteral("Uçuş Grafiği"));
    add_analysis_page();
    tab_widget->setCurrentIndex(0);
    left_column->addWidget(pages, 1);

    auto *right_column = new QVBoxLayout();
    right_column->setSpacing(25);
    auto *container = new QWidget(central);
    auto *container_layout = new QVBoxLayout(container);
    container_layout->setContentsMargins(0, 0, 0, 0);
    container_layout->setSpacing(25);
    // The cards are 380 wide; on a screen too short for them they scroll upwards.
    PageScroll *cards = scrolling_when_short(container);
    container_layout->addWidget(build_connection_card());
    container_layout->addWidget(build_actions_card());
    container_layout->addWidget(build_log_card(), 1);
    cards->setFixedWidth(380);
    cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    right_column->addWidget(cards);
    right_column->addStretch();
    main_layout->addLayout(left_column, 65);
    main_layout->addLayout(right_column, 35);
    setCentralWidget(central);

    status_bar = new QStatusBar(this);
    setStatusBar(status_bar);
    status_bar->showMessage(
        format_text("Güncellemeler ve yeni sürümler için: {}", UPDATE_SITE_HOST));

    set_disconnected_state();
    update_tool_status();
    setup_shortcuts();
    // Minimum and first size: 1200 × 750, or more where the layout needs it, but never more
    // than the screen holds (below the layout's need the pages scroll).
    new WindowSizeFloor(this, QSize(1200, 750), [this, pages, cards, left_column, right_column] {
        // The window's need with both scroll areas showing all they hold: each column grows by
        // the height its content needs beyond its scroll area's own minimum, and the left one
        // is as wide as the pages.
        const auto whole_height = [](const QLayout *column, const QScrollArea *area) {
            return column->minimumSize().height() +
                   std::max(0, area->widget()->minimumSizeHint().height() -
                                   area->minimumSizeHint().height());
        };
        const QSize left = left_column->minimumSize();
        const QSize right = right_column->minimumSize();
        const int extra_height =
            std::max(whole_height(left_column, pages), whole_height(right_column, cards)) -
            std::max(left.height(), right.height());
        // Every page's tab shows without the tab bar's scroll arrows, also beside the pages'
        // own scroll bar on a short screen.
        const int pages_width =
            std::max(tab_widget->minimumSizeHint().width(),
                     tab_widget->tabBar()->sizeHint().width() +
                         pages->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pages));
        const int extra_width = std::max(0, pages_width - left.width());
        return minimumSizeHint() + QSize(extra_width, extra_height);
    });
}

void MainWindow::set_connected_state()
{
    conn_dot->setStyleSheet(DOT_CONNECTED_STYLE);
    conn_text->setText(QStringLiteral("CİHAZ BAĞLI"));
    conn_text->setStyleSheet(CONNECTED_TEXT_STYLE);
    conn_text->show();
    // A running read keeps its button disabled: no second read while one runs.
    btn_read->setEnabled(!is_reading());
    btn_read->setStyleSheet(QString());
}

void MainWindow::set_disconnected_state()
{
    conn_dot->setStyleSheet(DOT_DISCONNECTED_STYLE);
    conn_text->hide();
    btn_read->setEnabled(false);
    btn_read->setStyleSheet(READ_BUTTON_DISABLED_STYLE);
}

void MainWindow::append_log(const QString &text)
{
    // Plain text, one paragraph per line, like QTextEdit::append without rich-text guessing:
    // avrdude lines may hold '<' and '&'.
    QTextCursor cursor(log_text->document());
    cursor.movePosition(QTextCursor::End);
    if (!log_text->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    log_text->verticalScrollBar()->setValue(log_text->verticalScrollBar()->maximum());
}

void MainWindow::append_log_lines(const QStringList &lines)
{
    // One insertion and one scroll per batch.
    if (!lines.isEmpty())
        append_log(lines.join(QLatin1Char('\n')));
}

void MainWindow::show_message(const UserMessage &message)
{
    const UserDialogs::MessageKind kind = message.kind == UserMessage::Kind::Warning
                                              ? UserDialogs::MessageKind::Warning
                                              : UserDialogs::MessageKind::Critical;
    dialogs_->show_message(this, kind, message.title, message.text);
}

void MainWindow::load_from_file()
{
    const QString path = dialogs_->open_file_name(this, QStringLiteral("Dosya Seç"), app_data_dir,
                                                  QStringLiteral("Binary (*.bin);;All (*)"));
    if (!path.isEmpty())
        process_file(path);
}

void MainWindow::process_file(const QString &path)
{
    // The edge of one user operation: whatever fails here ends in one log line.
    try {
        const DumpFileRead dump = read_dump_file(path);
        if (!dump.bytes) {
            append_log(dump.error_line);
            return;
        }
        if (!show_dump(*dump.bytes, path))
            return;
        tab_widget->setCurrentIndex(1);
        // Recorded once shown: the logbook never stands between the user and the flight.
        if (may_record_in_logbook(path, *shown_flight->flight()))
            record_shown_flight();
    } catch (const std::exception &error) {
        append_log(format_text(">>> HATA: {}", error.what()));
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    save_config();
    stop_worker();
    avrdude_probe->stop(); // no avrdude of the settings page outlives the window either
    event->accept();
}

} // namespace tavorin
