#pragma once

#include "logbook/flight_logbook.h"

#include <QString>
#include <QStringList>

#include <future>

namespace tavorin {

// The logbook opened on a thread of its own while the window is being built: its lock files,
// SQLite's plugin and the checks of the file cost a start several milliseconds, most of them
// spent waiting for the disk. take() waits for the opening and hands the logbook to the
// calling thread, the one that made this. Where no thread can be started, take() opens it.
class LogbookOpenedAhead {
public:
    struct Opened {
        LogbookOpening opening;
        QStringList progress; // the opening's progress lines, in order
    };

    // `options.progress` is not called: take() gives its lines.
    LogbookOpenedAhead(QString data_dir, LogbookOptions options);
    // Waits for an opening not taken (the thread never outlives this).
    ~LogbookOpenedAhead();
    LogbookOpenedAhead(const LogbookOpenedAhead &) = delete;
    LogbookOpenedAhead &operator=(const LogbookOpenedAhead &) = delete;

    // Once.
    Opened take();

private:
    QString data_dir_;
    LogbookOptions options_;
    std::future<Opened> ahead_;
};

} // namespace tavorin
