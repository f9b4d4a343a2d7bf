#include "session/line_batcher.h"

#include <utility>

namespace tavorin {

LineBatcher::LineBatcher(QObject *parent) : QObject(parent)
{
    frame_timer_.setSingleShot(true);
    frame_timer_.setInterval(FRAME_MS);
    connect(&frame_timer_, &QTimer::timeout, this, &LineBatcher::flush);
}

void LineBatcher::add(const QString &line)
{
    pending_.append(line);
    if (!frame_timer_.isActive())
        frame_timer_.start();
}

void LineBatcher::flush()
{
    frame_timer_.stop();
    if (pending_.isEmpty())
        return;
    const QStringList batch = std::exchange(pending_, QStringList());
    emit lines_ready(batch);
}

void LineBatcher::discard()
{
    frame_timer_.stop();
    pending_.clear();
}

} // namespace tavorin
