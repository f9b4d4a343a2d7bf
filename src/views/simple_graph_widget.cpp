#include "views/simple_graph_widget.h"

#include "common/text_format.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/graph_widget_state.h"
#include "views/graph/graph_zoom.h"
#include "views/user_dialogs.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tavorin {

SimpleGraphWidget::SimpleGraphWidget(QWidget *parent)
    : QWidget(parent), state_(std::make_unique<graph::GraphWidgetState>())
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every paint covers the whole widget with opaque pixels, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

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
        const QString proposed_name =
            format_text("ucus_grafik_{}.png",
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
        const QString path =
            user_dialogs().save_file_name(this, QStringLiteral("Grafiği PNG olarak kaydet"),
                                          proposed_name, QStringLiteral("PNG Images (*.png)"));
        if (path.isEmpty())
            return;
        QImage image(size(), QImage::Format_ARGB32);
        if (image.isNull()) // a widget without area has no picture to save
            return;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        render(&painter);
        painter.end();
        image.save(path, "PNG");
    } catch (...) {
        // The export reports nothing, a failure included.
    }
}

std::unique_ptr<QMenu> SimpleGraphWidget::build_context_menu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction *export_action = menu->addAction(QStringLiteral("Grafiği PNG olarak dışa aktar"));
    connect(export_action, &QAction::triggered, this, &SimpleGraphWidget::export_png);
    QAction *reset_action = menu->addAction(QStringLiteral("Zoom'u sıfırla"));
    connect(reset_action, &QAction::triggered, this, &SimpleGraphWidget::reset_zoom);
    return menu;
}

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
    state.painted_hover_bounds = QRect();
    if (state.times.isEmpty()) {
        graph::paint_empty_graph(painter, size());
        return;
    }
    const std::optional<graph::GraphFrame> frame = state.frame(size());
    if (!frame) {
        painter.fillRect(rect(), QColor(graph::BACKGROUND_RGB));
        return;
    }
    state.refresh_static_picture(*frame, painter.device()->devicePixelRatioF(), font());
    painter.drawImage(QPointF(0, 0), state.static_picture);
    if (const std::optional<graph::HoverLook> look = state.hover_look_in(*frame)) {
        painter.setFont(font());
        graph::paint_hover_look(painter, *look, size());
        state.painted_hover_bounds = graph::hover_look_bounds(*look);
    }
}

void SimpleGraphWidget::mouseMoveEvent(QMouseEvent *event)
{
    state_->hover_pos = event->position().toPoint();
    // Over a current cached picture only the old and the new hover look need repainting.
    const std::optional<graph::GraphFrame> frame = state_->frame(size());
    if (!frame || !state_->static_picture_current(*frame, devicePixelRatioF())) {
        update();
        return;
    }
    QRect dirty = state_->painted_hover_bounds;
    if (const std::optional<graph::HoverLook> look = state_->hover_look_in(*frame))
        dirty |= graph::hover_look_bounds(*look);
    update(dirty);
}

void SimpleGraphWidget::mouseDoubleClickEvent(QMouseEvent * /*event*/)
{
    reset_zoom();
}

void SimpleGraphWidget::wheelEvent(QWheelEvent *event)
{
    const std::optional<graph::TimeWindow> full = state_->full_range();
    if (state_->times.isEmpty() || !full) {
        event->ignore();
        return;
    }
    const graph::TimeWindow current = state_->view_window().value_or(*full);
    const std::optional<graph::TimeWindow> next = graph::zoomed_window(
        current, *full, event->angleDelta().y(), event->position().x(), width());
    if (!next) {
        event->ignore();
        return;
    }
    state_->set_view_window(next);
    update();
    event->accept();
}

void SimpleGraphWidget::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu = build_context_menu();
    menu->exec(event->globalPos());
}

void SimpleGraphWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        state_->static_picture_stale = true;
    QWidget::changeEvent(event);
}

void SimpleGraphWidget::reset_zoom()
{
    if (const std::optional<graph::TimeWindow> full = state_->full_range()) {
        state_->set_view_window(full);
        update();
    }
}

} // namespace tavorin
