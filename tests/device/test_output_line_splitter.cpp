/*
 * Checks the splitter that turns a tool's raw output bytes into text lines while they arrive in
 * chunks. feed() returns the lines that a chunk completes, and finish() returns text left without
 * an end and makes the splitter ready for a new stream. The table test sends every row through
 * both calls three times, with different chunk borders, because these must not affect the result.
 * The other tests watch what is kept between calls: unfinished text, and a CR whose LF may still
 * follow.
 */
#include "device/output_line_splitter.h"

#include <QtTest>

using tavorin::OutputLineSplitter;

namespace {

// Runs one whole stream through a fresh splitter. finish() returns an optional, so "nothing left"
// can be told from a line.
QStringList split_all(const QList<QByteArray> &chunks)
{
    OutputLineSplitter splitter;
    QStringList lines;
    for (const QByteArray &chunk : chunks)
        lines += splitter.feed(chunk);
    if (const auto last = splitter.finish())
        lines.append(*last);
    return lines;
}

// The hardest chunking: every CRLF pair and every multi-byte character is torn apart. Empty chunks
// vanish.
QList<QByteArray> byte_by_byte(const QList<QByteArray> &chunks)
{
    QList<QByteArray> bytes;
    for (const QByteArray &chunk : chunks) {
        for (const char byte : chunk)
            bytes.append(QByteArray(1, byte));
    }
    return bytes;
}

} // namespace

class TestOutputLineSplitter : public QObject {
    Q_OBJECT

private slots:
    void splits_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QStringList>("expected");
        using Chunks = QList<QByteArray>;

        QTest::newRow("nothing") << Chunks{} << QStringList{};
        QTest::newRow("empty chunk") << Chunks{""} << QStringList{};
        QTest::newRow("one lf line") << Chunks{"abc\n"} << QStringList{"abc"};
        QTest::newRow("crlf with empty line")
            << Chunks{"abc\r\n\r\ndef\r\n"} << QStringList{"abc", "", "def"};
        QTest::newRow("cr progress") << Chunks{"50%\r100%\n"} << QStringList{"50%", "100%"};
        QTest::newRow("crlf across chunks")
            << Chunks{"abc\r", "\ndef\n"} << QStringList{"abc", "def"};
        // Three end bytes make two ends: the first CR closes abc, and the CRLF in the next chunk
        // closes one empty line.
        QTest::newRow("cr, then crlf across chunks")
            << Chunks{"abc\r", "\r\n"} << QStringList{"abc", ""};
        QTest::newRow("cr cr lf") << Chunks{"a\r\r\nb"} << QStringList{"a", "", "b"};
        // Only CR followed by LF forms a pair; in the reverse order each byte ends a line.
        QTest::newRow("lf cr is two ends") << Chunks{"a\n\rb"} << QStringList{"a", "", "b"};
        QTest::newRow("all three ends")
            << Chunks{"a\nb\rc\r\nd"} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("only line ends") << Chunks{"\n\n\r\r"} << QStringList{"", "", "", ""};
        QTest::newRow("last line without end")
            << Chunks{"first\nlast"} << QStringList{"first", "last"};
        QTest::newRow("trailing cr adds no line") << Chunks{"abc\r"} << QStringList{"abc"};
        QTest::newRow("line across chunks")
            << Chunks{"ab", "c", "d\nef"} << QStringList{"abcd", "ef"};
        QTest::newRow("blanks and tab trimmed")
            << Chunks{"   padded line\t\n"} << QStringList{"padded line"};
        // The vertical tab is white space too. The line becomes empty but is not dropped.
        QTest::newRow("white space only") << Chunks{" \t \x0b\n"} << QStringList{""};
        QTest::newRow("inner blanks kept")
            << Chunks{"Reading |  ## | 50%\n"} << QStringList{"Reading |  ## | 50%"};
        QTest::newRow("invalid byte")
            << Chunks{"bad \xff byte\n"} << QStringList{QStringLiteral("bad \uFFFD byte")};
        // The bytes e2 82 begin a three-byte character that never completes. They become a single
        // replacement character, and the LF after them still ends the line.
        QTest::newRow("truncated sequence before lf")
            << Chunks{"ab\xe2\x82\ncd"} << QStringList{QStringLiteral("ab\uFFFD"), "cd"};
        // Ç, ı and ş are each two bytes here, and all three are divided between chunks; decoding
        // chunk by chunk would damage them.
        QTest::newRow("sequence across chunks")
            << Chunks{"\xc3", "\x87\xc4\xb1k\xc4", "\xb1\xc5\x9f\r\n"}
            << QStringList{QStringLiteral("Çıkış")};
        QTest::newRow("invalid last line")
            << Chunks{"ok\n\xfe"} << QStringList{"ok", QStringLiteral("\uFFFD")};

        // A line longer than the limit is cut into a line of its own, wherever its chunks end.
        const qsizetype limit = OutputLineSplitter::MAX_LINE_BYTES;
        const QByteArray full(limit, 'a');
        // The limit counts the bytes of the line without its end, so limit + 1 bytes including the
        // LF are still one line.
        QTest::newRow("a line of the limit stays whole")
            << Chunks{full + "\n"} << QStringList{QString::fromLatin1(full)};
        QTest::newRow("one byte more is cut")
            << Chunks{full + "b\n"} << QStringList{QString::fromLatin1(full), "b"};
        QTest::newRow("cut without any end")
            << Chunks{full + full + "tail"}
            << QStringList{QString::fromLatin1(full), QString::fromLatin1(full), "tail"};
        // Ç takes two bytes and only one is free before the limit, so the cut moves ahead of it
        // and the first line is one byte short.
        QTest::newRow("cut never splits a sequence")
            << Chunks{QByteArray(limit - 1, 'a') + "\xc3\x87z\n"}
            << QStringList{QString::fromLatin1(QByteArray(limit - 1, 'a')), QStringLiteral("Çz")};
        QTest::newRow("cut before a four-byte sequence")
            << Chunks{QByteArray(limit - 2, 'a') + "\xf0\x9f\x9a\x80\r"}
            << QStringList{QString::fromLatin1(QByteArray(limit - 2, 'a')),
                           QStringLiteral("\U0001F680")};
    }
    void splits()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, expected);
        QCOMPARE(split_all(chunks), expected);
        // Where the chunks are cut never matters.
        QCOMPARE(split_all(byte_by_byte(chunks)), expected);
        // The braces build a list of one element, so the whole stream arrives as a single chunk.
        QCOMPARE(split_all({chunks.isEmpty() ? QByteArray() : chunks.join()}), expected);
    }

    // A line is handed out as soon as its end arrives, a lone CR included: progress redrawn by
    // CR must not wait for a possible LF.
    void gives_each_line_when_its_end_arrives()
    {
        OutputLineSplitter splitter;
        QCOMPARE(splitter.feed("Reading | 10%"), QStringList{});
        QCOMPARE(splitter.feed("\r"), QStringList{"Reading | 10%"});
        // The leading LF belongs to the CR of the previous call, so it adds no empty line.
        QCOMPARE(splitter.feed("\nReading | 20%\r"), QStringList{"Reading | 20%"});
        QCOMPARE(splitter.feed("done"), QStringList{});
        QCOMPARE(splitter.finish(), std::optional<QString>(QStringLiteral("done")));
    }

    // finish() must also forget a CR it has seen, or the first LF of the next stream would be
    // swallowed.
    void finish_without_pending_text_gives_none_and_resets()
    {
        OutputLineSplitter splitter;
        QCOMPARE(splitter.feed("abc\r"), QStringList{"abc"});
        QCOMPARE(splitter.finish(), std::nullopt);
        // A fresh stream: its first LF ends an empty line, not the old CR's pair.
        QCOMPARE(splitter.feed("\nx\n"), (QStringList{"", "x"}));
        QCOMPARE(splitter.finish(), std::nullopt);
    }

    // A tool that never ends a line: the splitter hands out the flood as it comes, each piece
    // within the limit, instead of gathering it whole.
    void output_without_line_ends_is_handed_out_in_pieces()
    {
        const qsizetype limit = OutputLineSplitter::MAX_LINE_BYTES;
        OutputLineSplitter splitter;
        const QByteArray megabyte(1024 * 1024, 'x');
        qsizetype lines = 0;
        for (int i = 0; i < 16; ++i) {
            const QStringList handed = splitter.feed(megabyte);
            // Every call has to hand something out, which needs a limit no greater than the 1 MiB
            // fed at a time.
            QVERIFY(!handed.isEmpty());
            for (const QString &line : handed)
                QCOMPARE(line.size(), limit);
            lines += handed.size();
        }
        const std::optional<QString> last = splitter.finish();
        // The last full piece may come from feed() or from finish(), so both are counted. The
        // division has to be exact, or a shorter last piece would go uncounted.
        QCOMPARE(lines + (last ? 1 : 0), 16 * 1024 * 1024 / limit);
    }

    void many_lines_in_order()
    {
        QByteArray output;
        QStringList expected;
        for (int i = 0; i < 10000; ++i) {
            const QByteArray line = "line " + QByteArray::number(i);
            output += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
            expected.append(QString::fromLatin1(line));
        }
        QList<QByteArray> chunks;
        // The chunk size does not follow the line lengths, so the borders fall at varying places
        // within lines. mid() shortens the last chunk to what is left.
        for (qsizetype at = 0; at < output.size(); at += 4093)
            chunks.append(output.mid(at, 4093));
        QCOMPARE(split_all(chunks), expected);
    }
};

QTEST_APPLESS_MAIN(TestOutputLineSplitter)
#include "test_output_line_splitter.moc"
