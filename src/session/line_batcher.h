#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tavorin {

// Gathers lines that arrive one by one, on any thread, and hands them on in batches on its own
// thread: one batch per frame at most, of at most `max_batch_lines` lines, so a flood of tool
// output costs the window one bounded log insertion per frame, and the event queue one wake-up
// per batch instead of one event per line (which would starve the timers). Lines keep their
// order. Of lines not yet handed on only the newest `keep_newest_lines` are kept: a log that
// keeps that many would push the older ones out anyway.
class LineBatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int FRAME_MS = 16;

    LineBatcher(qsizetype max_batch_lines, qsizetype keep_newest_lines, QObject *parent = nullptr);

    // Thread-safe. Queues `line`; it goes out about one frame after it came, or later in a flood.
    void add(const QString &line);
    // Thread-safe. Queues `lines` in order, as add() would one by one.
    void add_lines(const QStringList &lines);
    // No more lines will come: drained() follows the last batch (at once when none is pending).
    // On the batcher's thread, like discard.
    void close();
    // Forgets the queued lines; no drained() follows.
    void discard();

signals:
    void lines_ready(const QStringList &lines);
    void drained();

private:
    void wake();
    void hand_on_batch();

    const qsizetype max_batch_lines_;
    const qsizetype keep_newest_lines_;
    QMutex mutex_;
    QStringList pending_;      // guarded by mutex_
    bool wake_posted_ = false; // guarded by mutex_: one wake-up event per batch
    bool closing_ = false;
    QTimer frame_timer_;
};

} // namespace tavorin
