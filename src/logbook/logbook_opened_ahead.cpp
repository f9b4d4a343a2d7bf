/*
 * Opens a logbook on a background thread and later hands it to the thread that calls `take()`. The
 * worker fills `outcome_` and drops its own connection; `take()` joins it before reading the
 * result, then connects anew. Without a worker, `take()` does the whole opening itself.
 */
#include "logbook/logbook_opened_ahead.h"

#include <QThread>

#include <utility>

namespace tavorin {
namespace {

LogbookOpenedAhead::Outcome open_collecting(const QString &data_dir, LogbookOptions options)
{
    LogbookOpenedAhead::Outcome outcome;
    // `options` is a copy, so replacing its callback leaves the caller's untouched.
    options.progress = [&outcome](const QString &line) { outcome.progress.append(line); };
    outcome.opening = FlightLogbook::open(data_dir, options);
    return outcome;
}

} // namespace

LogbookOpenedAhead::LogbookOpenedAhead(QString data_dir, LogbookOptions options)
    : data_dir_(std::move(data_dir)), options_(std::move(options))
{
#ifndef Q_OS_WIN
    thread_.reset(QThread::create([this] {
        outcome_ = open_collecting(data_dir_, options_);
        // The thread's connection goes with the thread.
        if (outcome_.opening.logbook)
            outcome_.opening.logbook->release_connection();
    }));
    thread_->start();
    if (!thread_->isRunning() && !thread_->isFinished())
        thread_.reset(); // no thread to be had: take() opens here
#endif
}

LogbookOpenedAhead::~LogbookOpenedAhead()
{
    // The worker uses members through `this`, so they must not be destroyed before it ends.
    if (thread_)
        thread_->wait();
}

LogbookOpenedAhead::Outcome LogbookOpenedAhead::take()
{
    if (!thread_)
        return open_collecting(data_dir_, options_);
    thread_->wait();
    thread_.reset();
    Outcome outcome = std::move(outcome_);
    if (FlightLogbook *logbook = outcome.opening.logbook.get()) {
        // A Qt SQL connection may be used only by the thread that made it.
        if (std::optional<QString> error = logbook->connect_on_this_thread()) {
            outcome.opening.logbook.reset();
            outcome.opening.error = std::move(error);
        }
    }
    return outcome;
}

} // namespace tavorin
