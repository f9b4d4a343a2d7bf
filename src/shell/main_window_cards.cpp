// The banner and the three cards of the right column: connection, actions and log.
#include "shell/main_window.h"

#include "build_version.h"
#include "session/read_session.h"
#include "shell/app_constants.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavorin {
namespace {

// A card of the right column: a frame named "card" with a vertical layout. A negative spacing
// keeps Qt's default.
struct Card {
    // The frame is made without a parent, so it belongs to whoever puts the card in place.
    // Children made with it as parent are deleted together with it.
    QFrame *frame;
    // Owned by the frame through Qt's parent link, so it is never deleted on its own.
    QVBoxLayout *layout;
};

// Gives all four sides the same margin. A spacing of 0 is a real value and is set; only a negative
// one is skipped, as in make_card(20, -1) for the log card.
Card make_card(int margins, int spacing)
{
    auto *frame = new QFrame();
    // The stylesheet's QFrame#card rule finds the frame by this name; under another name it would
    // lose its border, rounded corners and lighter background.
    frame->setObjectName(QStringLiteral("card"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(margins, margins, margins, margins);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    return {frame, layout};
}

// Only makes the label. The caller must still add it to the card's layout, or it would sit
// unplaced in the card's corner.
QLabel *make_card_title(const QString &text, QWidget *card)
{
    auto *title = new QLabel(text, card);
    title->setObjectName(QStringLiteral("cardTitle"));
    return title;
}

} // namespace

// Fills the members com_combo and backend_lbl, so it must run before refresh_ports_smart,
// start_dump or update_tool_status, which use them without a null check.
QWidget *MainWindow::build_connection_card()
{
    // The binding holds copies of the two pointers, so the card outlives the Card struct it came
    // in.
    const auto [card, layout] = make_card(25, 15);

    layout->addWidget(make_card_title(QStringLiteral("Bağlantı Ayarları"), card));
    auto *caption = new QLabel(QStringLiteral("Cihaz Portu (COM)"), card);
    caption->setObjectName(QStringLiteral("controlLabel"));
    layout->addWidget(caption);

    com_combo = new QComboBox(card);
    com_combo->setPlaceholderText(PortWatcher::WAITING_PLACEHOLDER);
    // Runs on each change of the current index, also one made by code, which is why
    // refresh_ports_smart blocks the box's signals while it refills it. qOverload names the int
    // form, since Qt 5 has a QString one as well.
    connect(com_combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainWindow::on_port_selected);
    layout->addWidget(com_combo);

    backend_lbl = new QLabel(QStringLiteral("Sürücü: Kontrol ediliyor..."), card);
    // update_tool_status replaces this whole string, so the size and margin are repeated there;
    // leaving them out would make the line jump when the status arrives.
    backend_lbl->setStyleSheet(QStringLiteral("color: #6b7280; font-size: 13px; margin-top: 8px;"));
    layout->addWidget(backend_lbl);
    return card;
}

// Builds the buttons and the bar that enter_busy_state and reset_ui switch. read_session must
// exist already, because the stop button is connected to it here.
QWidget *MainWindow::build_actions_card()
{
    const auto [card, layout] = make_card(25, 20);

    layout->addWidget(make_card_title(QStringLiteral("Veri Operasyonları"), card));

    btn_read = new QPushButton(QStringLiteral("VERİLERİ OKU"), card);
    btn_read->setObjectName(QStringLiteral("primaryAction"));
    btn_read->setIcon(QIcon::fromTheme(QStringLiteral("download")));
    btn_read->setCursor(Qt::PointingHandCursor);
    connect(btn_read, &QPushButton::clicked, this, &MainWindow::start_dump);

    // Hidden while idle, so the card looks as it always did. It shares the read button's row:
    // showing it during a read never makes the window taller.
    btn_stop = new QPushButton(QStringLiteral("DURDUR"), card);
    btn_stop->setCursor(Qt::PointingHandCursor);
    btn_stop->hide();
    // The click goes straight to the session, not through a method of the window. The buttons are
    // put back by reset_ui when the read's outcome arrives.
    connect(btn_stop, &QPushButton::clicked, read_session, &ReadSession::stop);
    auto *read_row = new QHBoxLayout();
    read_row->setSpacing(12);
    // With a stretch of 1 against the stop button's 0, the read button fills the row while the
    // other is hidden and gives up just the width it needs once it is shown.
    read_row->addWidget(btn_read, 1);
    read_row->addWidget(btn_stop);
    layout->addLayout(read_row);

    btn_load = new QPushButton(QStringLiteral("DOSYADAN YÜKLE"), card);
    btn_load->setCursor(Qt::PointingHandCursor);
    connect(btn_load, &QPushButton::clicked, this, &MainWindow::load_from_file);
    layout->addWidget(btn_load);

    progress = new QProgressBar(card);
    // Its room is kept while hidden, so a read's busy bar does not grow the window either.
    QSizePolicy progress_policy = progress->sizePolicy();
    progress_policy.setRetainSizeWhenHidden(true);
    // sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
    progress->setSizePolicy(progress_policy);
    progress->hide();
    layout->addWidget(progress);
    return card;
}

// Builds the read-only log. The -1 leaves the layout's spacing at Qt's default, unlike the other
// two cards.
QWidget *MainWindow::build_log_card()
{
    const auto [card, layout] = make_card(20, -1);

    auto *caption = new QLabel(QStringLiteral("SİSTEM GÜNLÜĞÜ"), card);
    caption->setStyleSheet(
        QStringLiteral("color: #6b7280; font-weight: 800; font-size: 12px; letter-spacing: 1px;"));
    layout->addWidget(caption);

    log_text = new QTextEdit(card);
    log_text->setReadOnly(true);
    log_text->setFrameShape(QFrame::NoFrame);
    log_text->setPlaceholderText(QStringLiteral("Sistem hazır. Veri bekleniyor..."));
    // Beyond this many blocks the document drops its oldest ones, so a long session cannot grow
    // the log without end.
    log_text->document()->setMaximumBlockCount(LOG_MAX_LINES);
    layout->addWidget(log_text);
    return card;
}

// Lays out logo, texts and connection indicator from left to right. A null picture leaves out the
// logo together with its gap, so the texts then start at the left margin.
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
        // Stretches the picture to the fixed 80 by 80 square without keeping its proportions, so a
        // picture that is not square would look distorted.
        logo->setScaledContents(true);
        layout->addWidget(logo);
        layout->addSpacing(25);
    }

    auto *texts = new QVBoxLayout();
    texts->setSpacing(6);
    auto *link = new QLabel(banner);
    link->setObjectName(QStringLiteral("updateLink"));
    link->setTextFormat(Qt::RichText);
    // Both values go in with a single arg() call, so a percent sign inside the address is not
    // taken for the %2 marker, as it could be with two chained calls.
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color: #60a5fa; text-decoration: none;\">"
                                 "Güncellemeler ve yeni sürümler için: <b>%2</b></a>")
                      .arg(UPDATE_SITE_URL, UPDATE_SITE_HOST));
    // Makes the label open the address in the system's browser itself; without it a click would
    // only emit linkActivated.
    link->setOpenExternalLinks(true);
    link->setStyleSheet(QStringLiteral("color: #60a5fa; font-size: 13px; margin-top: 4px;"));
    texts->addWidget(link);
    auto *title = new QLabel(QStringLiteral("Tavorin Flight Console"), banner);
    title->setObjectName(QStringLiteral("bannerTitle"));
    // The two literals are joined by the compiler, so TAVORIN_VERSION must be a macro that expands
    // to a string literal, not a variable.
    title->setToolTip(QStringLiteral("Sürüm " TAVORIN_VERSION));
    texts->addWidget(title);
    auto *subtitle =
        new QLabel(QStringLiteral("Gelişmiş Görev Kontrol ve Veri Analiz Arayüzü"), banner);
    subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    texts->addWidget(subtitle);
    layout->addLayout(texts);
    // Takes up the spare width, which keeps the indicator at the right edge however wide the
    // window is.
    layout->addStretch();

    auto *indicator = new QWidget(banner);
    indicator->setObjectName(QStringLiteral("connectionIndicator"));
    auto *indicator_layout = new QVBoxLayout(indicator);
    indicator_layout->setSpacing(4);
    conn_dot = new QLabel(QStringLiteral("●"), indicator);
    conn_dot->setAlignment(Qt::AlignRight);
    conn_dot->setStyleSheet(DOT_DISCONNECTED_STYLE);
    // Starts without text, while the dot above it already has its disconnected style.
    conn_text = new QLabel(indicator);
    conn_text->setAlignment(Qt::AlignRight);
    indicator_layout->addWidget(conn_dot);
    indicator_layout->addWidget(conn_text);
    layout->addWidget(indicator);
    return banner;
}

} // namespace tavorin
