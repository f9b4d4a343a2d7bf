/*
 * Opens the logbook through one function, run either on a std::async thread or directly inside
 * take(). The future's validity tells which: it is invalid if no thread could be started.
 */
#include "shell/logbook_opened_ahead.h"

#include <QThread>

#include <system_error>
#include <utility>

namespace tavorin {
namespace {

LogbookOpenedAhead::Opened open_logbook(const QString &data_dir, LogbookOptions options,
                                        QThread *user)
{
    LogbookOpenedAhead::Opened opened;
    options.progress = [&opened](const QString &line) { opened.progress.append(line); };
    opened.opening = FlightLogbook::open(data_dir, options);
    // The opening thread ends soon, so the logbook is passed to its user's thread from here. When
    // take() opens it directly, both threads are the same and nothing moves.
    if (opened.opening.logbook && user != QThread::currentThread())
        opened.opening.logbook->move_to_thread(user);
    return opened;
}

} // namespace

LogbookOpenedAhead::LogbookOpenedAhead(QString data_dir, LogbookOptions options)
    : data_dir_(std::move(data_dir)), options_(std::move(options))
{
    try {
        ahead_ = std::async(std::launch::async, open_logbook, data_dir_, options_,
                            QThread::currentThread());
    } catch (const std::system_error &) {
        // take() opens it.
    }
}

LogbookOpenedAhead::~LogbookOpenedAhead()
{
    // take() leaves the future invalid, and waiting on an invalid one is undefined.
    if (ahead_.valid())
        ahead_.wait();
}

LogbookOpenedAhead::Opened LogbookOpenedAhead::take()
{
    // get() joins the thread: nothing of it outlives this call.
    return ahead_.valid() ? ahead_.get()
                          : open_logbook(data_dir_, options_, QThread::currentThread());
}

} // namespace tavorin
