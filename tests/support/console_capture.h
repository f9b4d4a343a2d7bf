#pragma once

#include <QStringList>

#include "common/console.h"

namespace tavorin::test {

// Collects every diagnostic line printed while it lives, then restores the previous sink.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    const QStringList &lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    QStringList lines_;
    ConsoleSink previous_;
};

} // namespace tavorin::test
