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
};

} // namespace tavorin
