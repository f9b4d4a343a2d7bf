/*
 * Moves lines through one locked list to the batcher's own thread: the first add after an idle
 * spell posts a queued wake, wake starts the single-shot timer, and its timeout hands on a batch.
 * The mutex covers only the list and the wake flag, while closing_ and the timer belong to the
 * batcher's thread. Signals go out after the lock is released, so a directly connected slot may
 * add lines without deadlock.
 */
#include "session/line_batcher.h"

#include <QMetaObject>
#include <QMutexLocker>

#include <utility>

namespace tavorin {

LineBatcher::LineBatcher(qsizetype max_batch_lines, qsizetype keep_newest_lines, QObject *parent)
    : QObject(parent), max_batch_lines_(max_batch_lines), keep_newest_lines_(keep_newest_lines)
{
    frame_timer_.setSingleShot(true);
    frame_timer_.setInterval(FRAME_MS);
    connect(&frame_timer_, &QTimer::timeout, this, &LineBatcher::hand_on_batch);
}

void LineBatcher::add(const QString &line)
{
    add_lines(QStringList{line});
}

void LineBatcher::add_lines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    {
        const QMutexLocker lock(&mutex_);
        pending_.append(lines);
        // With a limit of 100 the list may reach 200; a 201st line cuts it to the newest 100.
        if (pending_.size() > 2 * keep_newest_lines_)
            pending_.remove(0, pending_.size() - keep_newest_lines_); // amortised: seldom
        if (std::exchange(wake_posted_, true))
            return;
    }
    QMetaObject::invokeMethod(this, &LineBatcher::wake, Qt::QueuedConnection);
}

void LineBatcher::wake()
{
    if (!frame_timer_.isActive())
        frame_timer_.start();
}

void LineBatcher::hand_on_batch()
{
    QStringList batch;
    bool more = false;
    {
        const QMutexLocker lock(&mutex_);
        if (pending_.size() > keep_newest_lines_)
            pending_.remove(0, pending_.size() - keep_newest_lines_);
        if (pending_.size() <= max_batch_lines_) {
            batch = std::exchange(pending_, QStringList());
        } else {
            batch = pending_.first(max_batch_lines_);
            pending_.remove(0, max_batch_lines_);
            more = true;
        }
        // A line added from now on posts a wake-up of its own, unless a frame is still due.
        wake_posted_ = more;
    }
    if (more)
        frame_timer_.start();
    if (!batch.isEmpty())
        emit lines_ready(batch);
    // Cleared before the signal, so one close gives one drained.
    if (!more && closing_) {
        closing_ = false;
        emit drained();
    }
}

void LineBatcher::close()
{
    closing_ = true;
    bool empty = false;
    {
        const QMutexLocker lock(&mutex_);
        empty = pending_.isEmpty();
    }
    if (empty) {
        frame_timer_.stop();
        closing_ = false;
        emit drained();
    } else if (!frame_timer_.isActive()) {
        frame_timer_.start();
    }
}

void LineBatcher::discard()
{
    // A wake already queued may still start the timer again; the list is then empty and nothing is
    // emitted.
    frame_timer_.stop();
    closing_ = false;
    const QMutexLocker lock(&mutex_);
    pending_.clear();
    wake_posted_ = false;
}

} // namespace tavorin
