#pragma once

#include <QString>

namespace tavorin {

// The short Turkish help that F1 shows: the quick start and the graph's keys.
QString console_help_text();

} // namespace tavorin
