/*
 * Checks the hex dump that a viewer widget builds from a byte array: its text line by line, and
 * the label that sums up bytes and lines. Each test loads bytes into a new viewer and reads the
 * public text box and label back, so no window is shown. A dump line has fixed columns: an
 * eight-digit offset, two spaces, 47 characters of hex, two spaces, then the characters between
 * bars. Short last lines are padded to keep the bars aligned. Loading nothing and clearing must
 * both lead back to the state of a fresh viewer.
 */
#include "views/ui_components.h"

#include <QLabel>
#include <QTextEdit>
#include <QtTest>

using tavorin::HexViewer;

class TestHexViewer : public QObject {
    Q_OBJECT

private slots:
    void fresh_viewer()
    {
        HexViewer viewer;
        QCOMPARE(viewer.bytes_per_line, 16);
        QVERIFY(viewer.hex_text->isReadOnly());
        QVERIFY(viewer.hex_text->toPlainText().isEmpty());
        QCOMPARE(viewer.info_label->text(), "Veri yüklenmedi");
        QCOMPARE(viewer.info_label->styleSheet(), "color: #666; font-size: 12px; margin: 5px;");
        // QFont reports the family that was asked for, not the one found on the machine, so this
        // holds even where the font is not installed.
        QCOMPARE(viewer.hex_text->font().family(), "Courier New");
        QCOMPARE(viewer.hex_text->font().pointSize(), 10);
        QCOMPARE(viewer.hex_text->font().styleHint(), QFont::Monospace);
        // Children are listed in the order they were added, so the heading has to be created
        // before the info label, and a third label would break the count.
        const QList<QLabel *> labels = viewer.findChildren<QLabel *>();
        QCOMPARE(labels.size(), 2);
        QCOMPARE(labels.first()->text(), "Ham Veri (Hex Görünümü)");
        QCOMPARE(labels.first()->styleSheet(), "font-weight: bold; font-size: 14px; margin: 5px;");
        QCOMPARE(labels.last(), viewer.info_label);
        QCOMPARE(viewer.hex_text->styleSheet(),
                 "QTextEdit { background-color: #f8f8f8; border: 1px solid #ddd; padding: 10px; }");
    }

    // The blanks fill the hex column to 47 characters, 16 * 3 - 1: one byte takes 2 and leaves 45,
    // two take 5 and leave 42, six take 17 and leave 30.
    void dump_lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("info");

        QTest::newRow("16 bytes")
            << QByteArray("ABCDEFGHIJKLMNOP")
            << QStringList{"00000000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  "
                           "|ABCDEFGHIJKLMNOP|"}
            << "Toplam: 16 byte, 1 satır";
        QTest::newRow("17 bytes")
            << QByteArray("ABCDEFGHIJKLMNOPQ")
            << QStringList{"00000000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  "
                           "|ABCDEFGHIJKLMNOP|",
                           "00000010  51" + QString(45, ' ') + "  |Q|"}
            << "Toplam: 17 byte, 2 satır";
        QTest::newRow("18 bytes")
            << QByteArray("ABCDEFGHIJKLMNOPHi")
            << QStringList{"00000000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  "
                           "|ABCDEFGHIJKLMNOP|",
                           "00000010  48 69" + QString(42, ' ') + "  |Hi|"}
            << "Toplam: 18 byte, 2 satır";
        // The length is given because the first byte is zero and would otherwise end the literal.
        // 0x20 and 0x7E are the first and last values shown as themselves; 0x1F and 0x7F, just
        // outside, become dots.
        QTest::newRow("printable bounds")
            << QByteArray("\x00\x1f\x20\x7e\x7f\xff", 6)
            << QStringList{"00000000  00 1F 20 7E 7F FF" + QString(30, ' ') + "  |.. ~..|"}
            << "Toplam: 6 byte, 1 satır";
        // 0x80 is negative where char is signed, so it must be widened as an unsigned byte to
        // print as two digits.
        QTest::newRow("one byte") << QByteArray("\x80", 1)
                                  << QStringList{"00000000  80" + QString(45, ' ') + "  |.|"}
                                  << "Toplam: 1 byte, 1 satır";
    }
    void dump_lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, info);
        HexViewer viewer;
        viewer.load_data(bytes);
        // Joining with line breaks also demands that no break follows the last line.
        QCOMPARE(viewer.hex_text->toPlainText(), lines.join('\n'));
        QCOMPARE(viewer.info_label->text(), info);
        QCOMPARE(viewer.data(), bytes);
    }

    void line_widths_and_offsets()
    {
        QByteArray bytes;
        // 4101 bytes are 256 full lines and one of 5. The values repeat every 256 bytes, so the
        // line at offset 0xFF0 starts with F0 and the one at 0x1000 with 00 again.
        for (int value = 0; value < 4096 + 5; ++value)
            bytes.append(static_cast<char>(value % 256));
        HexViewer viewer;
        viewer.load_data(bytes);

        const QStringList lines = viewer.hex_text->toPlainText().split('\n');
        QCOMPARE(lines.size(), 257);
        // 10 for the offset and its spaces, 47 for hex, 2 spaces and 18 for sixteen characters
        // with their bars. The last line ends in 5 + 2 = 7 instead.
        QCOMPARE(lines.at(0).size(), 77);
        QCOMPARE(lines.at(256).size(), 10 + 47 + 2 + 7);
        QVERIFY(lines.at(255).startsWith("00000FF0  F0 F1"));
        QVERIFY(lines.at(256).startsWith("00001000  00 01 02 03 04  "));
        QCOMPARE(viewer.info_label->text(), "Toplam: 4101 byte, 257 satır");
    }

    void empty_and_clear()
    {
        HexViewer viewer;
        viewer.load_data(QByteArray());
        QVERIFY(viewer.hex_text->toPlainText().isEmpty());
        QCOMPARE(viewer.info_label->text(), "Veri yüklenmedi");

        viewer.load_data("some bytes");
        viewer.clear();
        QVERIFY(viewer.hex_text->toPlainText().isEmpty());
        QCOMPARE(viewer.info_label->text(), "Veri yüklenmedi");
        QVERIFY(viewer.data().isEmpty());

        // An empty load after a full one has to wipe the old dump, not just skip the update.
        viewer.load_data("again");
        viewer.load_data(QByteArray());
        QVERIFY(viewer.hex_text->toPlainText().isEmpty());
        QCOMPARE(viewer.info_label->text(), "Veri yüklenmedi");
    }

    void reload_replaces_the_dump()
    {
        HexViewer viewer;
        // 40 bytes make three lines, so leftovers of the longer dump would show up.
        viewer.load_data(QByteArray(40, 'Z'));
        viewer.load_data("ab");
        QCOMPARE(viewer.hex_text->toPlainText(), "00000000  61 62" + QString(42, ' ') + "  |ab|");
        QCOMPARE(viewer.info_label->text(), "Toplam: 2 byte, 1 satır");
    }

    void holds_its_own_copy()
    {
        QByteArray bytes("ABC");
        HexViewer viewer;
        viewer.load_data(bytes);
        // The caller's array changes after loading, and update_display rebuilds the text from what
        // the viewer holds. A viewer that only pointed at the caller's array would now print XBC.
        bytes[0] = 'X';
        viewer.update_display();
        QVERIFY(viewer.hex_text->toPlainText().endsWith("|ABC|"));
    }
};

QTEST_MAIN(TestHexViewer)
#include "test_hex_viewer.moc"
