// Tool lines gathered on any thread and handed on in bounded batches at most once per frame.
#include <QtTest>

#include <QThread>

#include <algorithm>
#include <memory>

#include "session/line_batcher.h"

using tavorin::LineBatcher;

namespace {

// Every batch and the drained notice, in order of arrival.
struct Receiver {
    // Both handlers capture this and are tied to context, so they run in the thread that made the
    // Receiver and are disconnected when context is destroyed. Declare a Receiver after its
    // batcher and before the first line is added, or early signals are missed.
    explicit Receiver(LineBatcher &batcher)
    {
        QObject::connect(&batcher, &LineBatcher::lines_ready, &context,
                         [this](const QStringList &lines) {
                             // Kept twice: as separate batches to check their sizes and number,
                             // and joined into one list to check content and order regardless of
                             // where the cuts fell.
                             batches.append(lines);
                             received += lines;
                         });
        QObject::connect(&batcher, &LineBatcher::drained, &context, [this] {
            // Stores how many batches had arrived when the notice came. If it equals the final
            // number, no batch came after the notice; -1 means there was no notice.
            drained_after = batches.size();
            ++drained_count;
        });
    }
    QObject context;
    QList<QStringList> batches;
    QStringList received;
    int drained_count = 0;
    qsizetype drained_after = -1;
};

// The range is half open: numbered(4000, 5000) gives the 1000 lines "4000" to "4999".
QStringList numbered(int from, int to)
{
    QStringList lines;
    for (int i = from; i < to; ++i)
        lines << QString::number(i);
    return lines;
}

} // namespace

// Most tests build a batcher with the bounds 100 and 1000: at most 100 lines go out in a batch,
// and at most 1000 wait to be sent. Batches leave from the event loop, so nothing arrives until a
// test waits.
class TestLineBatcher : public QObject {
    Q_OBJECT

private slots:
    void lines_wait_for_the_frame_and_go_out_together()
    {
        LineBatcher batcher(100, 1000);
        Receiver receiver(batcher);
        batcher.add("a");
        batcher.add("b");
        batcher.add("c");
        QVERIFY(receiver.batches.isEmpty()); // nothing per line
        QTRY_COMPARE_WITH_TIMEOUT(receiver.batches.size(), 1, 1000);
        QCOMPARE(receiver.batches.first(), QStringList({"a", "b", "c"}));
        // Three frames pass without new lines. The batcher has not been closed either, so the
        // drained notice must not come, even though nothing is pending.
        QTest::qWait(3 * LineBatcher::FRAME_MS);
        QCOMPARE(receiver.batches.size(), 1); // an empty frame sends nothing
        QCOMPARE(receiver.drained_count, 0);
    }

    // 250 lines with at most 100 in a batch make 100 + 100 + 50, hence exactly three batches. They
    // are all pending when close() is called, so closing has to let them go out before the notice.
    void a_burst_goes_out_in_bounded_batches_then_drains()
    {
        LineBatcher batcher(100, 1000);
        Receiver receiver(batcher);
        for (const QString &line : numbered(0, 250))
            batcher.add(line);
        batcher.close();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.drained_count, 1, 2000);
        QCOMPARE(receiver.batches.size(), 3);
        for (const QStringList &batch : receiver.batches)
            QVERIFY(batch.size() <= 100);
        QCOMPARE(receiver.received, numbered(0, 250));
        QCOMPARE(receiver.drained_after, 3); // after the last batch
    }

    // Lines handed over many at a time keep their order with single ones, are cut into the
    // same bounded batches, and a flood of them keeps the newest.
    void lines_added_together_are_batched_as_single_ones_data()
    {
        QTest::addColumn<int>("line_count");
        QTest::addColumn<QStringList>("expected");
        // 250 lines stay below the 1000 that may wait, so none is lost. Of 5000 the last 1000
        // stay, which are 4000 to 4999.
        QTest::newRow("burst") << 250 << numbered(0, 250);
        QTest::newRow("flood") << 5000 << numbered(4000, 5000);
    }
    void lines_added_together_are_batched_as_single_ones()
    {
        QFETCH(int, line_count);
        QFETCH(QStringList, expected);
        LineBatcher batcher(100, 1000);
        Receiver receiver(batcher);
        for (int first = 0; first < line_count;) {
            // The group size follows from the start index, giving a fixed mix of sizes: from 0 one
            // line, from 1 two, from 3 four, from 7 eight. min() cuts the last group at
            // line_count. A group of one goes through add(), the others through add_lines(), so
            // both ways in are interleaved.
            const int last = std::min(line_count, first + 1 + first % 37); // groups of 1 to 37
            if (last - first == 1)
                batcher.add(QString::number(first));
            else
                batcher.add_lines(numbered(first, last));
            first = last;
        }
        // An empty list must leave the pending lines as they are and must not produce a batch.
        batcher.add_lines({}); // nothing to add
        batcher.close();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.drained_count, 1, 2000);
        for (const QStringList &batch : receiver.batches)
            QVERIFY(batch.size() <= 100);
        QCOMPARE(receiver.received, expected);
        QCOMPARE(receiver.drained_after, receiver.batches.size()); // after the last batch
    }

    // The notice is checked straight after close() with no waiting in between, so it must be sent
    // from within close() itself when there is nothing left to hand on.
    void closing_with_nothing_pending_drains_at_once()
    {
        LineBatcher batcher(100, 1000);
        Receiver receiver(batcher);
        batcher.close();
        QCOMPARE(receiver.drained_count, 1);
        QVERIFY(receiver.batches.isEmpty());
    }

    void of_a_flood_the_newest_lines_stay()
    {
        LineBatcher batcher(100, 1000);
        Receiver receiver(batcher);
        // No event loop runs during this loop, so no frame can empty the queue and all 5000 lines
        // meet the bound of 1000.
        for (const QString &line : numbered(0, 5000))
            batcher.add(line);
        batcher.close();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.drained_count, 1, 2000);
        // The older lines were pushed out before they were handed on.
        QCOMPARE(receiver.received, numbered(4000, 5000));
    }

    void lines_from_another_thread_keep_their_order()
    {
        constexpr int LINE_COUNT = 50000;
        // Both bounds equal the number of lines, so nothing can be pushed out and a missing line
        // would be a real loss between the threads.
        LineBatcher batcher(LINE_COUNT, LINE_COUNT);
        Receiver receiver(batcher);
        QThread *receiving_thread = QThread::currentThread();
        bool on_own_thread = true;
        connect(&batcher, &LineBatcher::lines_ready, this, [&] {
            // Starts as true and is only ever and-ed, so a single delivery on another thread
            // leaves it false for the final check.
            on_own_thread = on_own_thread && QThread::currentThread() == receiving_thread;
        });
        // The thread uses the batcher by reference, so the test waits for it to finish before
        // going on; the batcher is declared earlier and outlives it.
        std::unique_ptr<QThread> producer(QThread::create([&batcher] {
            for (int i = 0; i < LINE_COUNT; ++i)
                batcher.add(QString::number(i));
        }));
        producer->start();
        // The wait runs the event loop, so batches can already go out while the other thread is
        // still adding.
        QTRY_VERIFY_WITH_TIMEOUT(producer->isFinished(), 10000);
        // Called once the producer has finished, so no line can come in after closing and the
        // notice marks the true end.
        batcher.close();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.drained_count, 1, 2000);
        QVERIFY(on_own_thread);
        QCOMPARE(receiver.received, numbered(0, LINE_COUNT));
        // 50000 / 100 is 500, so the lines must have come in fewer than 500 batches. Delivery per
        // line would need 50000. The actual number is printed when the check fails.
        QVERIFY2(receiver.batches.size() < LINE_COUNT / 100,
                 qPrintable(QString::number(receiver.batches.size())));
    }

    // close() with a line pending leaves that line and the notice still to come; discard() must
    // cancel both. Waiting three frames gives a frame already scheduled the time to fire.
    void discarded_lines_never_arrive()
    {
        LineBatcher batcher(100, 1000);
        Receiver receiver(batcher);
        batcher.add("gone");
        batcher.close();
        batcher.discard();
        QTest::qWait(3 * LineBatcher::FRAME_MS);
        QVERIFY(receiver.batches.isEmpty());
        QCOMPARE(receiver.drained_count, 0);
    }
};

QTEST_GUILESS_MAIN(TestLineBatcher)
#include "test_line_batcher.moc"
