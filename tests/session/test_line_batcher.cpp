// Tool lines gathered and handed on in one batch at most once per frame.
#include <QtTest>

#include "session/line_batcher.h"

using tavorin::LineBatcher;

class TestLineBatcher : public QObject {
    Q_OBJECT

private slots:
    void lines_wait_for_the_frame_and_go_out_together()
    {
        LineBatcher batcher;
        QList<QStringList> batches;
        connect(&batcher, &LineBatcher::lines_ready, this,
                [&batches](const QStringList &lines) { batches.append(lines); });
        batcher.add("a");
        batcher.add("b");
        batcher.add("c");
        QVERIFY(batches.isEmpty()); // nothing per line
        QTRY_COMPARE_WITH_TIMEOUT(batches.size(), 1, 1000);
        QCOMPARE(batches.first(), QStringList({"a", "b", "c"}));
        QCOMPARE(batcher.pending_count(), 0);
        QTest::qWait(3 * LineBatcher::FRAME_MS);
        QCOMPARE(batches.size(), 1); // an empty frame sends nothing
    }

    void flush_hands_on_at_once_in_order()
    {
        LineBatcher batcher;
        QStringList received;
        int batch_count = 0;
        connect(&batcher, &LineBatcher::lines_ready, this, [&](const QStringList &lines) {
            received += lines;
            ++batch_count;
        });
        batcher.flush();
        QCOMPARE(batch_count, 0);
        for (int i = 0; i < 1000; ++i)
            batcher.add(QString::number(i));
        batcher.flush();
        QCOMPARE(batch_count, 1);
        batcher.add("after");
        batcher.flush();
        QCOMPARE(batch_count, 2);
        QCOMPARE(received.size(), 1001);
        QCOMPARE(received.first(), QStringLiteral("0"));
        QCOMPARE(received.at(999), QStringLiteral("999"));
        QCOMPARE(received.last(), QStringLiteral("after"));
    }

    void discarded_lines_never_arrive()
    {
        LineBatcher batcher;
        int batch_count = 0;
        connect(&batcher, &LineBatcher::lines_ready, this, [&] { ++batch_count; });
        batcher.add("gone");
        batcher.discard();
        QTest::qWait(3 * LineBatcher::FRAME_MS);
        QCOMPARE(batch_count, 0);
    }
};

QTEST_GUILESS_MAIN(TestLineBatcher)
#include "test_line_batcher.moc"
