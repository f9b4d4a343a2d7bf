#pragma once

// Test-only view into SimpleGraphWidget's picture cache; the widget names this struct its friend.

#include "views/graph/graph_widget_state.h"
#include "views/simple_graph_widget.h"

namespace tavorin {

struct SimpleGraphWidgetTestAccess {
    // How often the static picture has been drawn (not reused from the cache) so far.
    static int static_picture_renders(const SimpleGraphWidget &widget)
    {
        return widget.state_->static_picture_renders;
    }

    // The tooltip's text at the last hover position; empty when there is none.
    static QString hover_text(const SimpleGraphWidget &widget)
    {
        const std::optional<graph::GraphFrame> frame = widget.state_->frame(widget.size());
        const std::optional<graph::HoverLook> look =
            frame ? widget.state_->hover_look_in(*frame, widget.font()) : std::nullopt;
        return look ? look->text : QString();
    }

    // Every comparison's difference line as last drawn, in the legend's order.
    static QStringList legend_differences(const SimpleGraphWidget &widget)
    {
        return widget.state_->legend_differences;
    }

    // The tooltip's box at the last hover position; empty when there is none.
    static QRectF hover_box(const SimpleGraphWidget &widget)
    {
        const std::optional<graph::GraphFrame> frame = widget.state_->frame(widget.size());
        const std::optional<graph::HoverLook> look =
            frame ? widget.state_->hover_look_in(*frame, widget.font()) : std::nullopt;
        return look ? look->box : QRectF();
    }

    // The comparison legend's difference line as last drawn.
    static QString legend_difference(const SimpleGraphWidget &widget)
    {
        return widget.state_->legend_difference;
    }
};

} // namespace tavorin
