#include "support/worker_recorder.h"

namespace tavorin::test {

WorkerRecorder::WorkerRecorder(AvrdudeDumpThread &worker)
{
    QObject::connect(&worker, &AvrdudeDumpThread::progress_update, &context_,
                     [this](const QString &line) {
                         events_.append({Kind::Progress, line});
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

int WorkerRecorder::final_signal_count() const
{
    int count = 0;
    for (const Event &event : events_)
        count += event.kind == Kind::Progress ? 0 : 1;
    return count;
}

bool WorkerRecorder::ended_cleanly() const
{
    return final_signal_count() == 1 && events_.last().kind != Kind::Progress;
}

const WorkerRecorder::Event *WorkerRecorder::final_event() const
{
    for (const Event &event : events_) {
        if (event.kind != Kind::Progress)
            return &event;
    }
    return nullptr;
}

} // namespace tavorin::test
