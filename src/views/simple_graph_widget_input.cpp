// SimpleGraphWidget's mouse and keyboard: hover, wheel and key zoom, dragging, the ruler.

#include "views/graph/graph_navigation.h"
#include "views/graph/graph_widget_state.h"
#include "views/graph/graph_zoom.h"
#include "views/simple_graph_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace tavorin {

void SimpleGraphWidget::mousePressEvent(QMouseEvent *event)
{
    const std::optional<graph::GraphFrame> frame = state_->frame(size());
    // Other buttons, and presses while there is no frame to place them in, go to the base class,
    // which lets them travel on to the parent.
    if (event->button() != Qt::LeftButton || !frame) {
        QWidget::mousePressEvent(event);
        return;
    }
    // This branch returns before the drag is set up, so placing a ruler mark never starts a pan.
    // The press is accepted even when no mark results.
    if (event->modifiers() & Qt::ShiftModifier) {
        if (const std::optional<graph::RulerMark> mark =
                state_->ruler_mark_at(*frame, event->position().toPoint().x())) {
            state_->ruler.mark(*mark);
            update();
        }
        event->accept();
        return;
    }
    const std::optional<graph::TimeWindow> full = state_->full_range();
    const std::optional<graph::TimeWindow> view = state_->view_window();
    // Only a zoomed view can be dragged. The window at the press is kept along with the mouse
    // position, because mouseMoveEvent works out each step from these two.
    if (full && view && graph::is_zoomed(*view, *full)) {
        state_->drag_start_x = event->position().x();
        state_->drag_start_window = *view;
    }
    event->accept();
}

void SimpleGraphWidget::mouseMoveEvent(QMouseEvent *event)
{
    state_->hover_pos = event->position().toPoint();
    const std::optional<graph::GraphFrame> frame = state_->frame(size());
    if (state_->drag_start_x && (event->buttons() & Qt::LeftButton) && frame) {
        // The shift is measured from the press and applied to the window of that moment, not to
        // the last one. Pressed at x = 300 and moved to 320 and then 350, the mouse gives 20 and
        // then 50 pixels in total, so rounding and limits met on the way do not add up.
        const double shift_s =
            graph::drag_shift_s(state_->drag_start_window,
                                event->position().x() - *state_->drag_start_x, frame->plot_w());
        const std::optional<graph::TimeWindow> full = state_->full_range();
        if (full) {
            state_->set_view_window(
                graph::panned_window(state_->drag_start_window, *full, shift_s));
        }
        // A moved window changes the whole picture, so the partial repaint further down does not
        // apply.
        update();
        return;
    }
    // Over a current cached picture only the old and the new hover look need repainting.
    if (!frame || !state_->static_picture_current(*frame, devicePixelRatioF())) {
        update();
        return;
    }
    // Starts from the area painted last, so the old marker is wiped even when the new position has
    // no hover look; a new look only widens the area.
    QRect dirty = state_->painted_hover_bounds;
    if (const std::optional<graph::HoverLook> look = state_->hover_look_in(*frame, font()))
        dirty |= graph::hover_look_bounds(*look);
    update(dirty);
}

void SimpleGraphWidget::leaveEvent(QEvent *event)
{
    // The marker and tooltip follow the mouse; with the mouse gone they go too.
    if (state_->hover_pos) {
        state_->hover_pos.reset();
        update(state_->painted_hover_bounds);
    }
    QWidget::leaveEvent(event);
}

void SimpleGraphWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button ends a drag; releasing another one midway leaves it going.
    if (event->button() == Qt::LeftButton)
        state_->drag_start_x.reset();
    QWidget::mouseReleaseEvent(event);
}

void SimpleGraphWidget::mouseDoubleClickEvent(QMouseEvent * /*event*/)
{
    reset_zoom();
}

void SimpleGraphWidget::wheelEvent(QWheelEvent *event)
{
    const std::optional<graph::TimeWindow> full = state_->full_range();
    // Ignoring the event hands the wheel to the parent, such as a scroll area around the graph.
    if (state_->times.isEmpty() || !full) {
        event->ignore();
        return;
    }
    // With no window chosen yet, zooming starts from the full range.
    const graph::TimeWindow current = state_->view_window().value_or(*full);
    const std::optional<graph::TimeWindow> next = graph::zoomed_window(
        current, *full, event->angleDelta().y(), event->position().x(), width());
    // No new window means that this step changes nothing, so the wheel is passed on here as well.
    if (!next) {
        event->ignore();
        return;
    }
    state_->set_view_window(next);
    update();
    event->accept();
}

void SimpleGraphWidget::keyPressEvent(QKeyEvent *event)
{
    constexpr int ZOOM_IN_STEP = 120; // one wheel notch
    const std::optional<graph::TimeWindow> view = state_->view_window();
    bool handled = false;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: handled = zoom_about_centre(ZOOM_IN_STEP); break;
    case Qt::Key_Minus: handled = zoom_about_centre(-ZOOM_IN_STEP); break;
    // The test of view comes first, so the window is only read when there is one.
    case Qt::Key_Left: handled = view && pan_by_s(graph::key_shift_s(*view, false)); break;
    case Qt::Key_Right: handled = view && pan_by_s(graph::key_shift_s(*view, true)); break;
    case Qt::Key_Home:
        // Home resets the window but keeps the ruler, unlike reset_zoom, which clears both.
        handled = !state_->times.isEmpty();
        reset_view();
        break;
    case Qt::Key_Escape:
        // Has to be read before the clear; afterwards the ruler would be empty each time and Esc
        // would always pass to the base class.
        handled = !state_->ruler.empty();
        state_->ruler.clear();
        update();
        break;
    default: break;
    }
    if (!handled)
        QWidget::keyPressEvent(event);
}

bool SimpleGraphWidget::zoom_about_centre(int angle_delta_y)
{
    const std::optional<graph::TimeWindow> full = state_->full_range();
    if (state_->times.isEmpty() || !full)
        return false;
    // The middle of the plot, not of the widget, since the margins may differ. Were they 60 and 40
    // in a widget 800 wide, this would give 60 + 700 / 2 = 410 rather than 400.
    const double centre_x =
        graph::LEFT_MARGIN + (width() - graph::LEFT_MARGIN - graph::RIGHT_MARGIN) / 2.0;
    const std::optional<graph::TimeWindow> next = graph::zoomed_window(
        state_->view_window().value_or(*full), *full, angle_delta_y, centre_x, width());
    if (!next)
        return false;
    state_->set_view_window(next);
    update();
    return true;
}

// Returns true whenever there is a window to move, even if it ends up where it was, so an arrow
// key is still used up at the end of the flight.
bool SimpleGraphWidget::pan_by_s(double shift_s)
{
    const std::optional<graph::TimeWindow> full = state_->full_range();
    const std::optional<graph::TimeWindow> view = state_->view_window();
    if (state_->times.isEmpty() || !full || !view)
        return false;
    state_->set_view_window(graph::panned_window(*view, *full, shift_s));
    update();
    return true;
}

void SimpleGraphWidget::reset_view()
{
    if (const std::optional<graph::TimeWindow> full = state_->full_range()) {
        state_->set_view_window(full);
        update();
    }
}

void SimpleGraphWidget::reset_zoom()
{
    state_->ruler.clear();
    reset_view();
    // reset_view repaints only when there is a full range; this call shows the cleared ruler in
    // the other case too. Qt merges repeated updates into one paint.
    update();
}

} // namespace tavorin
