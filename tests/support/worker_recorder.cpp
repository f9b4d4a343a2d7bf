/*
 * Turns a worker's signals into lists a test can question after the run. Progress lines and final
 * signals share one ordered list, while batches are kept apart, each arrival noting how many final
 * signals came before it. The queries are worked out from those lists on demand.
 */
#include "support/worker_recorder.h"

namespace tavorin::test {

WorkerRecorder::WorkerRecorder(AvrdudeDumpThread &worker)
{
    // context_ is the receiver, so the lambdas run in the thread that owns it, and the unlocked
    // lists are touched by that thread alone when the tests read them there too.
    QObject::connect(&worker, &AvrdudeDumpThread::progress_update, &context_,
                     [this](const QString &line) {
                         events_.append({Kind::Progress, line});
                     });
    QObject::connect(&worker, &AvrdudeDumpThread::progress_lines, &context_,
                     [this](const QStringList &lines) {
                         batches_.append(lines);
                         // Overwritten by each batch, so only the last one counts: 0 means no
                         // final signal preceded it.
                         finals_before_last_batch_ = final_signal_count();
                     });
    QObject::connect(&worker, &AvrdudeDumpThread::finished_success, &context_,
                     [this](const QString &path) {
                         events_.append({Kind::Success, path});
                     });
    QObject::connect(&worker, &AvrdudeDumpThread::finished_error, &context_,
                     [this](const QString &error) {
                         events_.append({Kind::Error, error});
                     });
}

QStringList WorkerRecorder::lines() const
{
    QStringList lines;
    for (const Event &event : events_) {
        if (event.kind == Kind::Progress)
            lines.append(event.text);
    }
    return lines;
}

QStringList WorkerRecorder::batched_lines() const
{
    QStringList lines;
    for (const QStringList &batch : batches_)
        lines.append(batch);
    return lines;
}

int WorkerRecorder::batch_count() const
{
    return int(batches_.size());
}

bool WorkerRecorder::outcome_after_every_batch() const
{
    // The first test is needed because the counter is also 0 when nothing has arrived at all.
    return final_signal_count() > 0 && finals_before_last_batch_ == 0;
}

namespace {

bool is_final(WorkerRecorder::Kind kind)
{
    return kind != WorkerRecorder::Kind::Progress;
}

} // namespace

int WorkerRecorder::final_signal_count() const
{
    int count = 0;
    for (const Event &event : events_)
        count += is_final(event.kind) ? 1 : 0;
    return count;
}

bool WorkerRecorder::ended_cleanly() const
{
    // The count is tested first, so last() is never called on an empty list.
    return final_signal_count() == 1 && is_final(events_.last().kind);
}

// Points into events_, so the result is valid only until another event is appended; null when no
// final signal came.
const WorkerRecorder::Event *WorkerRecorder::final_event() const
{
    for (const Event &event : events_) {
        if (is_final(event.kind))
            return &event;
    }
    return nullptr;
}

} // namespace tavorin::test
