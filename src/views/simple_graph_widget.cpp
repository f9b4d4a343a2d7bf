#include "views/simple_graph_widget.h"

#include "common/text_format.h"
#include "flight/flight_phases.h"
#include "views/graph_hover.h"
#include "views/graph_renderer.h"
#include "views/graph_style.h"
#include "views/graph_zoom.h"
#include "views/sample_search.h"
#include "views/user_dialogs.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace tavorin {

SimpleGraphWidget::SimpleGraphWidget(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Every paint covers the whole widget with opaque pixels, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SimpleGraphWidget::set_data(const QList<double> &times, const QList<double> &altitudes,
                                 const QList<double> &velocities, const QList<int> &phases)
{
    const qsizetype count = std::min(times.size(), altitudes.size());
    times_ = times;
    altitudes_ = altitudes;
    if (times_.size() != count) // resizing would detach a shared copy even at equal size
        times_.resize(count);
    if (altitudes_.size() != count)
        altitudes_.resize(count);
    velocities_ = velocities.isEmpty() ? QList<double>(count, 0.0) : velocities;
    phases_ = phases;

    const std::optional<graph::TimeWindow> full = graph::full_time_range(times_);
    full_min_t_ = full ? std::optional<double>(full->start_t) : std::nullopt;
    full_max_t_ = full ? std::optional<double>(full->end_t) : std::nullopt;
    view_min_t_ = full_min_t_;
    view_max_t_ = full_max_t_;
    altitude_max_m_ = graph::altitude_maximum(altitudes_);
    velocity_magnitude_ms_ = graph::velocity_magnitude(velocities_);
    times_sorted_ = graph::times_are_sorted(times_);

    static_picture_stale_ = true;
    update();
}

void SimpleGraphWidget::export_png()
{
    if (times_.isEmpty())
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

void SimpleGraphWidget::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painted_hover_bounds_ = QRect();
    if (times_.isEmpty()) {
        graph::paint_empty_graph(painter, size());
        return;
    }
    const std::optional<graph::GraphFrame> frame = current_frame();
    if (!frame) {
        painter.fillRect(rect(), QColor(graph::BACKGROUND_RGB));
        return;
    }
    refresh_static_picture(*frame, painter.device()->devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), static_picture_);
    if (const std::optional<graph::HoverLook> look = current_hover_look(*frame)) {
        painter.setFont(font());
        graph::paint_hover_look(painter, *look, size());
        painted_hover_bounds_ = graph::hover_look_bounds(*look);
    }
}

void SimpleGraphWidget::mouseMoveEvent(QMouseEvent *event)
{
    hover_pos_ = event->position().toPoint();
    // Over a current cached picture only the old and the new hover look need repainting.
    const std::optional<graph::GraphFrame> frame = current_frame();
    if (!frame || !static_picture_current(*frame, devicePixelRatioF())) {
        update();
        return;
    }
    QRect dirty = painted_hover_bounds_;
    if (const std::optional<graph::HoverLook> look = current_hover_look(*frame))
        dirty |= graph::hover_look_bounds(*look);
    update(dirty);
}

void SimpleGraphWidget::mouseDoubleClickEvent(QMouseEvent * /*event*/)
{
    reset_zoom();
}

void SimpleGraphWidget::wheelEvent(QWheelEvent *event)
{
    const std::optional<graph::TimeWindow> full = full_range();
    if (times_.isEmpty() || !full) {
        event->ignore();
        return;
    }
    const graph::TimeWindow current = view_window().value_or(*full);
    const std::optional<graph::TimeWindow> next = graph::zoomed_window(
        current, *full, event->angleDelta().y(), event->position().x(), width());
    if (!next) {
        event->ignore();
        return;
    }
    set_view_window(next);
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
        static_picture_stale_ = true;
    QWidget::changeEvent(event);
}

graph::GraphSeries SimpleGraphWidget::series() const
{
    return {times_, altitudes_, velocities_, phases_, times_sorted_};
}

std::optional<graph::TimeWindow> SimpleGraphWidget::full_range() const
{
    if (!full_min_t_ || !full_max_t_)
        return std::nullopt;
    return graph::TimeWindow{*full_min_t_, *full_max_t_};
}

std::optional<graph::TimeWindow> SimpleGraphWidget::view_window() const
{
    if (!view_min_t_ || !view_max_t_)
        return std::nullopt;
    return graph::TimeWindow{*view_min_t_, *view_max_t_};
}

void SimpleGraphWidget::set_view_window(const std::optional<graph::TimeWindow> &window)
{
    const std::optional<double> start = window ? std::optional(window->start_t) : std::nullopt;
    const std::optional<double> end = window ? std::optional(window->end_t) : std::nullopt;
    if (start != view_min_t_ || end != view_max_t_) {
        view_min_t_ = start;
        view_max_t_ = end;
        static_picture_stale_ = true;
    }
    update();
}

void SimpleGraphWidget::reset_zoom()
{
    if (const std::optional<graph::TimeWindow> full = full_range())
        set_view_window(full);
}

std::optional<graph::GraphFrame> SimpleGraphWidget::current_frame() const
{
    if (times_.isEmpty())
        return std::nullopt;
    return graph::make_frame(size(), graph::drawing_window(view_window(), full_range()),
                             altitude_max_m_, velocity_magnitude_ms_);
}

std::optional<graph::HoverLook>
SimpleGraphWidget::current_hover_look(const graph::GraphFrame &frame) const
{
    if (!hover_pos_)
        return std::nullopt;
    return graph::hover_look(frame, series(), *hover_pos_, static_visible_samples_,
                             &FlightPhases::get_phase_name);
}

bool SimpleGraphWidget::static_picture_current(const graph::GraphFrame &frame,
                                               qreal device_pixel_ratio) const
{
    const QSize pixels = (QSizeF(frame.width, frame.height) * device_pixel_ratio).toSize();
    return !static_picture_stale_ && static_picture_.size() == pixels &&
           static_picture_.devicePixelRatio() == device_pixel_ratio;
}

void SimpleGraphWidget::refresh_static_picture(const graph::GraphFrame &frame,
                                               qreal device_pixel_ratio)
{
    if (static_picture_current(frame, device_pixel_ratio))
        return;
    const QSize pixels = (QSizeF(frame.width, frame.height) * device_pixel_ratio).toSize();
    if (static_picture_.size() != pixels) // opaque: blits without blending
        static_picture_ = QImage(pixels, QImage::Format_RGB32);
    static_picture_.setDevicePixelRatio(device_pixel_ratio);
    QPainter painter(&static_picture_);
    painter.setFont(font());
    const graph::StaticPaintStats stats =
        graph::paint_static_graph(painter, frame, series(), graph::LineDetail::Automatic);
    static_visible_samples_ = stats.visible_samples;
    static_picture_stale_ = false;
    ++static_picture_renders_;
}

} // namespace tavorin
