#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tavorin {

// Gathers lines that arrive one by one and hands them on in one batch at most once per frame,
// so a flood of tool output costs the window one log insertion per frame instead of one per
// line. Lines keep their order; nothing is dropped unless discarded.
class LineBatcher : public QObject {
    Q_OBJECT

public:
    static constexpr int FRAME_MS = 16;

    explicit LineBatcher(QObject *parent = nullptr);

    // Queues `line`; the batch goes out at the latest one frame after the first queued line.
    void add(const QString &line);
    // Hands the queued lines on now, if there are any (before a final line that must follow them).
    void flush();
    // Forgets the queued lines.
    void discard();

    qsizetype pending_count() const { return pending_.size(); }

signals:
    void lines_ready(const QStringList &lines);

private:
    QStringList pending_;
    QTimer frame_timer_;
};

} // namespace tavorin
