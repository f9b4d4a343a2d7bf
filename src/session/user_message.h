#pragma once

#include <QString>

namespace tavorin {

// A message box the window is to show, as decided by a rule class that knows no widget.
struct UserMessage {
    enum class Kind { Warning, Critical };
    Kind kind = Kind::Warning;
    QString title;
    QString text;
};

} // namespace tavorin
