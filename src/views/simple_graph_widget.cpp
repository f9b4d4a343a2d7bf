/*
 * Draws one flight's graph and offers its context menu, with samples, view, ruler and comparisons
 * held in a single shared state object. The setters change that state and call update();
 * paintEvent later derives a frame from it, refreshes the cached picture and lays the ruler and
 * hover look on top. PNG export goes through the same painting, so the file matches the screen.
 * The menu is built anew at each opening, so its ticks and greyed entries reflect the state at
 * that moment.
 */
#include "views/simple_graph_widget.h"

#include "common/text_format.h"
#include "common/whole_file_writer.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/graph_widget_state.h"
#include "views/graph/graph_zoom.h"
#include "views/user_dialogs.h"

#include <QActionGroup>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QImageWriter>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tavorin {
namespace {

// Encodes the picture, then writes it whole: a full disk keeps the earlier file. Qt's reason
// on failure.
std::optional<QString> save_png(const QImage &image, const QString &path)
{
    // Encoding goes to memory first, so a picture that cannot be encoded returns its error before
    // the file at `path` is touched. The buffer only points at `bytes`, which is therefore
    // declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image))
        return writer.errorString();
    if (const std::optional<WholeFileFailure> failure = write_whole_file(path, bytes))
        return failure->reason;
    return std::nullopt;
}

} // namespace

SimpleGraphWidget::SimpleGraphWidget(QWidget *parent)
    : QWidget(parent), state_(std::make_unique<graph::GraphWidgetState>())
{
    // Without tracking, Qt reports mouse moves only while a button is held, and the hover marker
    // would not follow a free pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every paint covers the whole widget with opaque pixels, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys zoom and pan once the graph has been clicked.
    setFocusPolicy(Qt::ClickFocus);
}

// Defaulted here and not in the header, where GraphWidgetState is only declared: unique_ptr needs
// the complete type to delete it.
SimpleGraphWidget::~SimpleGraphWidget() = default;

void SimpleGraphWidget::set_data(const QList<double> &times, const QList<double> &altitudes,
                                 const QList<double> &velocities, const QList<int> &phases)
{
    state_->set_samples(times, altitudes, velocities, phases);
    update();
}

void SimpleGraphWidget::export_png()
{
    if (state_->times.isEmpty())
        return;
    try {
        // The picture as it is now: new data may arrive while the dialog is open.
        QImage image(size(), QImage::Format_ARGB32);
        if (image.isNull()) // a widget without area has no picture to save
            return;
        // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn on
        // it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // QWidget::render() runs paintEvent into the image, which is how ruler and hover look get
        // into the file. The image takes the widget's logical size: an 800 x 400 widget gives an
        // 800 x 400 pixel PNG.
        render(&painter);
        painter.end();

        UserDialogs &dialogs = user_dialogs();
        // The local time down to the second keeps proposals apart: one made at 14:25:30 ends in
        // "_142530.png".
        const QString proposed_name =
            format_text("ucus_grafik_{}.png",
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
        const QString path =
            dialogs.save_file_name(this, QStringLiteral("Grafiği PNG olarak kaydet"),
                                   state_->png_location.proposed_path(proposed_name),
                                   QStringLiteral("PNG Images (*.png)"));
        if (path.isEmpty())
            return;
        // Remembered before the write, so the next dialog opens in this folder even when saving
        // fails.
        state_->png_location.remember(path);
        if (const std::optional<QString> error = save_png(image, path)) {
            dialogs.show_message(
                this, UserDialogs::MessageKind::Critical, QStringLiteral("Hata"),
                format_text("Grafik kaydedilirken hata oluştu!\n{}\n{}", path, *error));
        }
    } catch (...) {
        // Nothing may leave a slot run by the context menu.
    }
}

std::unique_ptr<QMenu> SimpleGraphWidget::build_context_menu()
{
    // The menu is also a child of this widget. The caller must destroy it before the widget goes,
    // or it would be deleted twice.
    auto menu = std::make_unique<QMenu>(this);
    QAction *export_action = menu->addAction(QStringLiteral("Grafiği PNG olarak dışa aktar"));
    connect(export_action, &QAction::triggered, this, &SimpleGraphWidget::export_png);
    QAction *reset_action = menu->addAction(QStringLiteral("Zoom'u sıfırla"));
    connect(reset_action, &QAction::triggered, this, &SimpleGraphWidget::reset_zoom);
    QAction *events_action = menu->addAction(QStringLiteral("Olayları göster"));
    events_action->setCheckable(true);
    // The tick is set before the signal is connected, so building the menu does not itself run
    // set_events_shown.
    events_action->setChecked(state_->events_shown);
    connect(events_action, &QAction::toggled, this, &SimpleGraphWidget::set_events_shown);
    menu->addSeparator();
    QAction *compare_action = menu->addAction(QStringLiteral("Karşılaştır…"));
    // Comparing needs a shown flight to align with and a free place among the comparisons;
    // otherwise the entry is greyed.
    compare_action->setEnabled(!state_->times.isEmpty() && !state_->comparisons.full());
    connect(compare_action, &QAction::triggered, this, &SimpleGraphWidget::compare_with_file);
    QAction *remove_action = menu->addAction(QStringLiteral("Karşılaştırmayı kaldır"));
    remove_action->setEnabled(!state_->comparisons.empty());
    connect(remove_action, &QAction::triggered, this, &SimpleGraphWidget::clear_comparison);
    add_remove_one_menu(*menu);
    menu->addSeparator();
    QAction *csv_action = menu->addAction(QStringLiteral("CSV olarak dışa aktar"));
    csv_action->setEnabled(!state_->times.isEmpty());
    connect(csv_action, &QAction::triggered, this, &SimpleGraphWidget::csv_export_requested);
    QAction *xlsx_action =
        menu->addAction(QStringLiteral("Excel çalışma kitabı olarak dışa aktar…"));
    xlsx_action->setEnabled(!state_->times.isEmpty());
    connect(xlsx_action, &QAction::triggered, this, &SimpleGraphWidget::xlsx_export_requested);
    add_units_menu(*menu);
    return menu;
}

void SimpleGraphWidget::add_units_menu(QMenu &menu)
{
    QMenu *units = menu.addMenu(QStringLiteral("Birim: m / ft"));
    // An action group is exclusive by default, so ticking one unit unticks the other. As a child
    // of the submenu it is deleted with it.
    auto *choice = new QActionGroup(units);
    for (const LengthUnit unit : {LengthUnit::Metres, LengthUnit::Feet}) {
        QAction *action = units->addAction(QString::fromLatin1(length_symbol(unit)));
        action->setCheckable(true);
        action->setChecked(state_->unit == unit);
        choice->addAction(action);
        // Only the menu emits units_chosen; set_units stays silent, so code that applies a stored
        // unit does not get its own change announced back.
        connect(action, &QAction::triggered, this, [this, unit] {
            set_units(unit);
            emit units_chosen(unit);
        });
    }
}

void SimpleGraphWidget::set_units(LengthUnit unit)
{
    state_->set_unit(unit);
    update();
}

LengthUnit SimpleGraphWidget::units() const
{
    return state_->unit;
}

void SimpleGraphWidget::set_flight_name(const QString &name)
{
    state_->flight_name = name;
    // The name is written straight into the state, so the cached picture must be marked stale by
    // hand; otherwise the repaint would reuse the one with the old name.
    state_->static_picture_stale = true;
    update();
}

void SimpleGraphWidget::set_event_marks(const QList<double> &times_s, const QStringList &labels)
{
    QList<graph::EventMarker> markers;
    // Entries without a partner are dropped: three times with two labels give two markers.
    const qsizetype count = std::min(times_s.size(), labels.size());
    for (qsizetype i = 0; i < count; ++i)
        markers.append({times_s[i], labels[i]});
    state_->set_event_markers(markers);
    update();
}

void SimpleGraphWidget::set_events_shown(bool shown)
{
    // An unchanged value neither repaints nor emits, so a listener that passes the value back
    // cannot start a loop.
    if (state_->events_shown == shown)
        return;
    state_->set_events_shown(shown);
    update();
    emit events_shown_changed(shown);
}

bool SimpleGraphWidget::events_shown() const
{
    return state_->events_shown;
}

void SimpleGraphWidget::clear_comparison()
{
    // Read before clearing, since afterwards the list is empty either way. Listeners hear of a
    // clear only when it removed something.
    const bool had_any = !state_->comparisons.empty();
    state_->clear_overlay();
    update();
    if (had_any)
        emit comparisons_changed();
}

bool SimpleGraphWidget::has_comparison() const
{
    return !state_->comparisons.empty();
}

void SimpleGraphWidget::set_comparison_rate_hz(double frequency_hz)
{
    // No repaint: the rate is used when compare_with_file loads its next file, and comparisons
    // already laid over keep their samples.
    state_->comparison_rate_hz = frequency_hz;
}

std::optional<double> SimpleGraphWidget::ruler_a_time_s() const
{
    return state_->ruler.a ? std::optional(state_->ruler.a->time_s) : std::nullopt;
}

std::optional<double> SimpleGraphWidget::ruler_b_time_s() const
{
    return state_->ruler.b ? std::optional(state_->ruler.b->time_s) : std::nullopt;
}

// This and the following accessors return references into the widget's state: they show later
// changes and end with the widget. Copy the value to keep it.
const QList<double> &SimpleGraphWidget::times() const
{
    return state_->times;
}
const QList<double> &SimpleGraphWidget::altitudes() const
{
    return state_->altitudes;
}
const QList<double> &SimpleGraphWidget::velocities() const
{
    return state_->velocities;
}
const QList<int> &SimpleGraphWidget::phases() const
{
    return state_->phases;
}
const std::optional<QPoint> &SimpleGraphWidget::hover_pos() const
{
    return state_->hover_pos;
}
const std::optional<double> &SimpleGraphWidget::full_min_t() const
{
    return state_->full_min_t;
}
const std::optional<double> &SimpleGraphWidget::full_max_t() const
{
    return state_->full_max_t;
}
const std::optional<double> &SimpleGraphWidget::view_min_t() const
{
    return state_->view_min_t;
}
const std::optional<double> &SimpleGraphWidget::view_max_t() const
{
    return state_->view_max_t;
}

void SimpleGraphWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    graph::GraphWidgetState &state = *state_;
    // Reset before the early returns, so a paint without a hover look leaves no bounds from an
    // earlier one.
    state.painted_hover_bounds = QRect();
    if (state.times.isEmpty()) {
        graph::paint_empty_graph(painter, size());
        return;
    }
    const std::optional<graph::GraphFrame> frame = state.frame(size());
    if (!frame) {
        // The widget is declared opaque, so Qt clears nothing beforehand; even with no frame to
        // draw, every pixel must be filled here.
        painter.fillRect(rect(), QColor(graph::BACKGROUND_RGB));
        return;
    }
    // The screen's pixel ratio and the font go in because the cached picture depends on both.
    // Ruler and hover look are drawn afterwards, over the picture and not into it.
    state.refresh_static_picture(*frame, painter.device()->devicePixelRatioF(), font());
    painter.drawImage(QPointF(0, 0), state.static_picture);
    painter.setFont(font());
    graph::paint_ruler(painter, *frame, state.ruler);
    if (const std::optional<graph::HoverLook> look = state.hover_look_in(*frame, font())) {
        // The look was computed for the widget's font, so that font is set again, whatever the
        // ruler painting left in the painter.
        painter.setFont(font());
        graph::paint_hover_look(painter, *look, size());
        state.painted_hover_bounds = graph::hover_look_bounds(*look);
    }
}

void SimpleGraphWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu = build_context_menu();
    // exec() blocks until the menu closes, and the chosen action's slot runs within it, so the
    // menu is still alive while its action is handled.
    menu->exec(event->globalPos());
}

void SimpleGraphWidget::changeEvent(QEvent *event)
{
    // The cached picture contains text in the old font. The base handler called next schedules the
    // repaint that redraws it.
    if (event->type() == QEvent::FontChange)
        state_->static_picture_stale = true;
    QWidget::changeEvent(event);
}

} // namespace tavorin
