#pragma once

#include "device/avrdude_dump_thread.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tavorin::test {

// Records a dump worker's signals, in the order they reach the thread that made the recorder
// (queued delivery, as the window gets them).
class WorkerRecorder {
public:
    enum class Kind { Progress, Success, Error };
    struct Event {
        Kind kind;
        QString text;
    };

    explicit WorkerRecorder(AvrdudeDumpThread &worker);

    const QList<Event> &events() const { return events_; }
    QStringList lines() const;
    // The lines progress_lines carried, in order, and how many signals carried them.
    QStringList batched_lines() const;
    int batch_count() const;
    // True when a final signal arrived and no batch after it.
    bool outcome_after_every_batch() const;
    int final_signal_count() const;
    // True when exactly one final signal arrived and nothing came after it.
    bool ended_cleanly() const;
    // The final signal, when one arrived.
    const Event *final_event() const;

private:
    QObject context_;
    QList<Event> events_;
    QList<QStringList> batches_;
    qsizetype finals_before_last_batch_ = 0;
};

} // namespace tavorin::test
