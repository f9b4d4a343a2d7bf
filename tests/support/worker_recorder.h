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
    int final_signal_count() const;
    // True when exactly one final signal arrived and nothing came after it.
    bool ended_cleanly() const;
    // The final signal, when one arrived.
    const Event *final_event() const;

private:
    QObject context_;
    QList<Event> events_;
};

} // namespace tavorin::test
