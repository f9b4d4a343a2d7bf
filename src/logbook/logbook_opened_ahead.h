#pragma once

#include "logbook/flight_logbook.h"

#include <QString>
#include <QStringList>

#include <memory>

class QThread;

namespace tavorin {

// A logbook opened on a thread of its own from the moment this is made, while the caller does
// other work (a window makes its widgets meanwhile: an opening takes milliseconds of locks,
// checks and the SQLite driver's loading). take() waits for the opening and hands the logbook
// over with a connection of the calling thread. Where no thread can be started, and on Windows,
// take() opens on the caller's thread.
class LogbookOpenedAhead {
public:
    // What the opening told while it ran (`options.progress` is not called), then how it ended.
    struct Outcome {
        QStringList progress;
        LogbookOpening opening;
    };

    LogbookOpenedAhead(QString data_dir, LogbookOptions options);
    // An opening never taken is waited for; its logbook closes here.
    ~LogbookOpenedAhead();
    LogbookOpenedAhead(const LogbookOpenedAhead &) = delete;
    LogbookOpenedAhead &operator=(const LogbookOpenedAhead &) = delete;

    // Once only. A logbook whose file cannot be opened again on this thread is none, with the
    // reason as the opening's error.
    Outcome take();

private:
    QString data_dir_;
    LogbookOptions options_;
    // A QThread, which releases what Qt keeps per thread (a regular expression's JIT stack) as
    // it ends. On Windows neither kind served: under Wine a bare thread's was released later
    // and crashed, and with a QThread the process did not exit.
    std::unique_ptr<QThread> thread_;
    Outcome outcome_; // the thread's, read once it has ended
};

} // namespace tavorin
