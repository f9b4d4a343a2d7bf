#pragma once

#include <QString>

namespace tavorin {

// A text as the logbook's search compares it: lower case by Turkish rules, and every letter
// with its marks taken off, so a flier typing on any keyboard finds the flight: "İĞDIR",
// "iğdır" and "igdir" all fold to "igdir", "TUZ GÖLÜ" and "tuz golu" to "tuz golu". Both the
// dotted and the dotless i fold to "i".
QString fold_for_search(const QString &text);

} // namespace tavorin
