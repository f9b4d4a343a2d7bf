#include "logbook/logbook_opened_ahead.h"

#include <system_error>
#include <utility>

namespace tavorin {
namespace {

LogbookOpenedAhead::Outcome open_collecting(const QString &data_dir, LogbookOptions options)
{
    LogbookOpenedAhead::Outcome outcome;
    options.progress = [&outcome](const QString &line) { outcome.progress.append(line); };
    outcome.opening = FlightLogbook::open(data_dir, options);
    return outcome;
}

} // namespace

LogbookOpenedAhead::LogbookOpenedAhead(QString data_dir, LogbookOptions options)
    : data_dir_(std::move(data_dir)), options_(std::move(options))
{
    try {
        ahead_ = std::async(std::launch::async, [data_dir = data_dir_, options = options_] {
            Outcome outcome = open_collecting(data_dir, options);
            // The thread's connection goes with the thread.
            if (outcome.opening.logbook)
                outcome.opening.logbook->release_connection();
            return outcome;
        });
    } catch (const std::system_error &) {
    }
}

LogbookOpenedAhead::~LogbookOpenedAhead()
{
    if (ahead_.valid())
        ahead_.wait();
}

LogbookOpenedAhead::Outcome LogbookOpenedAhead::take()
{
    if (!ahead_.valid())
        return open_collecting(data_dir_, options_);
    Outcome outcome = ahead_.get();
    if (FlightLogbook *logbook = outcome.opening.logbook.get()) {
        if (std::optional<QString> error = logbook->connect_on_this_thread()) {
            outcome.opening.logbook.reset();
            outcome.opening.error = std::move(error);
        }
    }
    return outcome;
}

} // namespace tavorin
