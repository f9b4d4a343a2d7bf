#pragma once

#include "common/console.h"

#include <QStringList>

namespace tavorin {

// Records the console lines printed while it lives and passes each on to the sink that was in
// force, which it restores at its end. Lets the window show in its log what a call printed
// (the console of a Windows GUI program is nowhere to be seen).
class ConsoleTap {
public:
    ConsoleTap();
    ~ConsoleTap();
    ConsoleTap(const ConsoleTap &) = delete;
    ConsoleTap &operator=(const ConsoleTap &) = delete;

    const QStringList &lines() const { return lines_; }

private:
    QStringList lines_;
    ConsoleSink previous_;
};

} // namespace tavorin
