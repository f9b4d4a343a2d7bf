#include "shell/main_window.h"

#include "build_version.h"
#include "common/text_format.h"
#include "device/avrdude_dump_thread.h"
#include "device/hardware_manager.h"
#include "shell/app_constants.h"
#include "shell/resource_path.h"
#include "views/flight_data_table.h"
#include "views/simple_graph_widget.h"
#include "views/user_dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTime>
#include <QVBoxLayout>

#include <exception>

namespace tavorin {
namespace {

const QString LOGO_PATH = QStringLiteral("logo.png");

const QString DOT_DISCONNECTED_STYLE = QStringLiteral("font-size: 32px; color: #ef4444;");
const QString DOT_CONNECTED_STYLE = QStringLiteral("font-size: 32px; color: #10b981;");
const QString CONNECTED_TEXT_STYLE =
    QStringLiteral("font-size: 13px; font-weight: 800; color: #10b981; letter-spacing: 1px;");
const QString READ_BUTTON_DISABLED_STYLE =
    QStringLiteral("background-color: #374151; color: #9ca3af; border: 1px solid #4b5563;");

// The logo resolves against the resource folder, which needs the application object.
QString logo_path()
{
    return resource_path(LOGO_PATH);
}

// A card of the right column: a frame named "card" with a vertical layout. A negative spacing
// keeps Qt's default.
QVBoxLayout *make_card(QFrame *&card, int margins, int spacing)
{
    card = new QFrame();
    card->setObjectName(QStringLiteral("card"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(margins, margins, margins, margins);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return layout;
}

QLabel *make_card_title(const QString &text, QWidget *card)
{
    auto *title = new QLabel(text, card);
    title->setObjectName(QStringLiteral("cardTitle"));
    return title;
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

MainWindow::MainWindow()
{
    app_data_dir =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(APP_NAME);
    QDir().mkpath(app_data_dir);
    config_file = QDir(app_data_dir).filePath(QStringLiteral("config.json"));
    default_config = make_default_config(app_data_dir);
    load_config();
    hw_manager = std::make_unique<HardwareManager>(
        config, QCoreApplication::applicationDirPath(), resource_base_dir(),
        HardwareManager::default_system_conf_paths(), app_data_dir);
    last_known_ports.clear();
    setup_ui();
    setup_timers();
    refresh_ports_smart();
}

MainWindow::~MainWindow()
{
    // A window destroyed without a close event still never leaves a running read behind.
    stop_worker();
}

void MainWindow::load_config()
{
    config = load_settings(config_file, default_config);
}

void MainWindow::save_config()
{
    config["com_port"] = com_combo->currentText().toStdString();
    save_settings(config_file, config);
}

void MainWindow::setup_ui()
{
    setWindowTitle(QStringLiteral("Tavorin Flight Console"));
    setMinimumSize(1200, 750);
    setStyleSheet(MODERN_STYLESHEET);
    // Resolved and read once; a missing file leaves both icon and banner picture out.
    const QString logo_file = logo_path();
    const QPixmap logo = QFile::exists(logo_file) ? QPixmap(logo_file) : QPixmap();
    if (!logo.isNull())
        setWindowIcon(QIcon(logo));

    auto *central = new QWidget(this);
    auto *main_layout = new QHBoxLayout(central);
    main_layout->setContentsMargins(30, 30, 30, 30);
    main_layout->setSpacing(30);

    auto *left_column = new QVBoxLayout();
    left_column->setSpacing(25);
    left_column->addWidget(build_banner(logo));

    tab_widget = new QTabWidget(central);
    flight_table = new FlightDataTable(tab_widget);
    graph_widget = new SimpleGraphWidget(tab_widget);
    tab_widget->addTab(flight_table, QStringLiteral("Uçuş Verileri"));
    tab_widget->addTab(graph_widget, QStringLiteral("Uçuş Grafiği"));
    tab_widget->setCurrentIndex(0);
    left_column->addWidget(tab_widget, 1);

    auto *right_column = new QVBoxLayout();
    right_column->setSpacing(25);
    auto *container = new QWidget(central);
    container->setFixedWidth(380);
    auto *container_layout = new QVBoxLayout(container);
    container_layout->setContentsMargins(0, 0, 0, 0);
    container_layout->setSpacing(25);
    container_layout->addWidget(build_connection_card());
    container_layout->addWidget(build_actions_card());
    container_layout->addWidget(build_log_card(), 1);
    right_column->addWidget(container);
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
}

QWidget *MainWindow::build_banner(const QPixmap &logo_picture)
{
    auto *banner = new QFrame();
    banner->setObjectName(QStringLiteral("bannerCard"));
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(35, 30, 35, 30);

    if (!logo_picture.isNull()) {
        auto *logo = new QLabel(banner);
        logo->setObjectName(QStringLiteral("bannerLogo"));
        logo->setFixedSize(80, 80);
        logo->setPixmap(logo_picture);
        logo->setScaledContents(true);
        layout->addWidget(logo);
        layout->addSpacing(25);
    }

    auto *texts = new QVBoxLayout();
    texts->setSpacing(6);
    auto *link = new QLabel(banner);
    link->setObjectName(QStringLiteral("updateLink"));
    link->setTextFormat(Qt::RichText);
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color: #60a5fa; text-decoration: none;\">"
                                 "Güncellemeler ve yeni sürümler için: <b>%2</b></a>")
                      .arg(UPDATE_SITE_URL, UPDATE_SITE_HOST));
    link->setOpenExternalLinks(true);
    link->setStyleSheet(QStringLiteral("color: #60a5fa; font-size: 13px; margin-top: 4px;"));
    texts->addWidget(link);
    auto *title = new QLabel(QStringLiteral("Tavorin Flight Console"), banner);
    title->setObjectName(QStringLiteral("bannerTitle"));
    title->setToolTip(QStringLiteral("Sürüm " TAVORIN_VERSION));
    texts->addWidget(title);
    auto *subtitle =
        new QLabel(QStringLiteral("Gelişmiş Görev Kontrol ve Veri Analiz Arayüzü"), banner);
    subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    texts->addWidget(subtitle);
    layout->addLayout(texts);
    layout->addStretch();

    auto *indicator = new QWidget(banner);
    auto *indicator_layout = new QVBoxLayout(indicator);
    indicator_layout->setSpacing(4);
    conn_dot = new QLabel(QStringLiteral("●"), indicator);
    conn_dot->setAlignment(Qt::AlignRight);
    conn_dot->setStyleSheet(DOT_DISCONNECTED_STYLE);
    conn_text = new QLabel(indicator);
    conn_text->setAlignment(Qt::AlignRight);
    indicator_layout->addWidget(conn_dot);
    indicator_layout->addWidget(conn_text);
    layout->addWidget(indicator);
    return banner;
}

QWidget *MainWindow::build_connection_card()
{
    QFrame *card = nullptr;
    QVBoxLayout *layout = make_card(card, 25, 15);

    layout->addWidget(make_card_title(QStringLiteral("Bağlantı Ayarları"), card));
    auto *caption = new QLabel(QStringLiteral("Cihaz Portu (COM)"), card);
    caption->setObjectName(QStringLiteral("controlLabel"));
    layout->addWidget(caption);

    com_combo = new QComboBox(card);
    com_combo->setPlaceholderText(QStringLiteral("Cihaz bekleniyor..."));
    connect(com_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::on_port_selected);
    layout->addWidget(com_combo);

    backend_lbl = new QLabel(QStringLiteral("Sürücü: Kontrol ediliyor..."), card);
    backend_lbl->setStyleSheet(QStringLiteral("color: #6b7280; font-size: 13px; margin-top: 8px;"));
    layout->addWidget(backend_lbl);
    return card;
}

QWidget *MainWindow::build_actions_card()
{
    QFrame *card = nullptr;
    QVBoxLayout *layout = make_card(card, 25, 20);

    layout->addWidget(make_card_title(QStringLiteral("Veri Operasyonları"), card));

    btn_read = new QPushButton(QStringLiteral("VERİLERİ OKU"), card);
    btn_read->setObjectName(QStringLiteral("primaryAction"));
    btn_read->setIcon(QIcon::fromTheme(QStringLiteral("download")));
    btn_read->setCursor(Qt::PointingHandCursor);
    connect(btn_read, &QPushButton::clicked, this, &MainWindow::start_dump);
    layout->addWidget(btn_read);

    btn_load = new QPushButton(QStringLiteral("DOSYADAN YÜKLE"), card);
    btn_load->setCursor(Qt::PointingHandCursor);
    connect(btn_load, &QPushButton::clicked, this, &MainWindow::load_from_file);
    layout->addWidget(btn_load);

    progress = new QProgressBar(card);
    progress->hide();
    layout->addWidget(progress);
    return card;
}

QWidget *MainWindow::build_log_card()
{
    QFrame *card = nullptr;
    QVBoxLayout *layout = make_card(card, 20, -1);

    auto *caption = new QLabel(QStringLiteral("SİSTEM GÜNLÜĞÜ"), card);
    caption->setStyleSheet(
        QStringLiteral("color: #6b7280; font-weight: 800; font-size: 12px; letter-spacing: 1px;"));
    layout->addWidget(caption);

    log_text = new QTextEdit(card);
    log_text->setReadOnly(true);
    log_text->setFrameShape(QFrame::NoFrame);
    log_text->setPlaceholderText(QStringLiteral("Sistem hazır. Veri bekleniyor..."));
    layout->addWidget(log_text);
    return card;
}

void MainWindow::set_connected_state()
{
    conn_dot->setStyleSheet(DOT_CONNECTED_STYLE);
    conn_text->setText(QStringLiteral("CİHAZ BAĞLI"));
    conn_text->setStyleSheet(CONNECTED_TEXT_STYLE);
    conn_text->show();
    // A running read keeps its button disabled: no second read while one runs.
    btn_read->setEnabled(!reading);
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

void MainWindow::load_from_file()
{
    const QString path = user_dialogs().open_file_name(
        this, QStringLiteral("Dosya Seç"), app_data_dir, QStringLiteral("Binary (*.bin);;All (*)"));
    if (!path.isEmpty())
        process_file(path);
}

void MainWindow::process_file(const QString &path)
{
    // The edge of one user operation: whatever fails here ends in one log line.
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            append_log(format_text(">>> HATA: {}", file.errorString()));
            return;
        }
        const QByteArray dump = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            append_log(format_text(">>> HATA: {}", file.errorString()));
            return;
        }
        file.close();
        show_flight(dump);
    } catch (const std::exception &error) {
        append_log(format_text(">>> HATA: {}", error.what()));
    }
}

void MainWindow::show_flight(const QByteArray &dump)
{
    const double frequency_hz = setting_number(config, "flight_frequency", 200.0);
    const auto [header, records] = eeprom_parser.parse_eeprom_data(dump, frequency_hz);
    if (!header || records.isEmpty()) {
        append_log(QStringLiteral(">>> UYARI: Veri çözülemedi."));
        return;
    }

    flight_table->load_flight_data(*header, records,
                                   QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));

    QList<double> times;
    QList<double> altitudes;
    QList<double> velocities;
    QList<int> phases;
    times.reserve(records.size());
    altitudes.reserve(records.size());
    velocities.reserve(records.size());
    phases.reserve(records.size());
    for (const FlightRecord &record : records) {
        times.append(record.time_s);
        altitudes.append(record.altitude_m());
        velocities.append(record.velocity_ms_float());
        phases.append(record.phase);
    }
    graph_widget->set_data(times, altitudes, velocities, phases);

    status_bar->showMessage(format_text("Yüklendi: {} veri noktası", records.size()));
    tab_widget->setCurrentIndex(1);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    save_config();
    stop_worker();
    event->accept();
}

} // namespace tavorin
