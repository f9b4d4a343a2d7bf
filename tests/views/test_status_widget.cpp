/*
 * Exercises StatusWidget, a progress bar paired with a read-only text log, by calling its methods
 * and reading the state of the two child widgets directly. Every test body builds its own widget,
 * so no state passes from one test to another. Where a slot has a partner with the _data suffix,
 * Qt Test runs the partner first, then the test once per row.
 */
#include "views/ui_components.h"

#include <QProgressBar>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

using tavorin::StatusWidget;

class TestStatusWidget : public QObject {
    Q_OBJECT

private slots:
    void fresh_widget()
    {
        StatusWidget widget;
        // isHidden() reports an explicit hide, whereas isVisible() would be false here because the
        // parent has not been shown.
        QVERIFY(!widget.progress_bar->isHidden());
        QVERIFY(widget.status_text->isReadOnly());
        QCOMPARE(widget.status_text->maximumHeight(), 120);
        QCOMPARE(widget.status_text->font().family(), "Courier New");
        QCOMPARE(widget.status_text->font().pointSize(), 9);
        QVERIFY(widget.status_text->toPlainText().isEmpty());
    }

    void progress_forms_data()
    {
        QTest::addColumn<bool>("use_default");
        QTest::addColumn<bool>("indeterminate");
        QTest::addColumn<int>("maximum");
        QTest::newRow("default is busy") << true << true << 0;
        QTest::newRow("busy") << false << true << 0;
        QTest::newRow("determinate") << false << false << 100;
    }
    void progress_forms()
    {
        QFETCH(bool, use_default);
        QFETCH(bool, indeterminate);
        QFETCH(int, maximum);
        StatusWidget widget;
        // A fresh bar is already unhidden, so hiding it first makes the later check prove that
        // show_progress() brings it back.
        widget.hide_progress();
        QVERIFY(widget.progress_bar->isHidden());

        if (use_default)
            widget.show_progress();
        else
            widget.show_progress(indeterminate);

        QVERIFY(!widget.progress_bar->isHidden());
        // A range of 0 to 0 is how QProgressBar shows a busy indicator; 0 to 100 gives measurable
        // progress.
        QCOMPARE(widget.progress_bar->minimum(), 0);
        QCOMPARE(widget.progress_bar->maximum(), maximum);
        QCOMPARE(widget.progress_bar->value(), QProgressBar().value());
    }

    void busy_then_determinate()
    {
        StatusWidget widget;
        widget.show_progress(true);
        widget.show_progress(false);
        QCOMPARE(widget.progress_bar->maximum(), 100);
        widget.show_progress();
        QCOMPARE(widget.progress_bar->maximum(), 0);
    }

    void messages_in_order_and_newest_in_view()
    {
        StatusWidget widget;
        widget.resize(400, 200);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QScrollBar *scroll = widget.status_text->verticalScrollBar();

        QStringList sent;
        for (int index = 0; index < 40; ++index) {
            sent << QString("avrdude: satır %1").arg(index);
            widget.add_status_message(sent.last());
            // While the text still fits, this holds trivially as 0 == 0; the check after the loop
            // ensures that overflow was reached.
            QCOMPARE(scroll->value(), scroll->maximum());
        }
        QVERIFY(scroll->maximum() > 0);
        QCOMPARE(widget.status_text->toPlainText(), sent.join('\n'));

        // Starting from the top requires the new message to force the jump, not just keep a view
        // already at the end.
        scroll->setValue(0);
        widget.add_status_message("son");
        QCOMPARE(scroll->value(), scroll->maximum());
    }

    void messages_are_plain_text_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("bold") << QStringList{"avrdude: <b>done</b>"};
        QTest::newRow("link") << QStringList{"<a href=\"http://example.org\">site</a>", "next"};
        QTest::newRow("entities and comparisons")
            << QStringList{"a &amp; b", "x < y && z > w", "&lt;tag&gt;"};
        QTest::newRow("markup after plain lines") << QStringList{
            "Reading | ####", "<html><body><h1>big</h1></body></html>", "  two  spaces"};
        QTest::newRow("empty line between") << QStringList{"<i>before</i>", "", "<i>after</i>"};
    }
    void messages_are_plain_text()
    {
        QFETCH(QStringList, lines);
        StatusWidget widget;
        for (const QString &line : lines)
            widget.add_status_message(line);
        QCOMPARE(widget.status_text->toPlainText(), lines.join('\n'));
        // An empty document already has one block, so the first message must fill it: three lines
        // give three blocks, including an empty middle one.
        QCOMPARE(widget.status_text->document()->blockCount(), lines.size());
        // Literal markup is exported escaped, as &lt;a, so a raw tag would mean the message was
        // parsed as a link.
        QVERIFY(!widget.status_text->toHtml().contains("<a href"));
    }

    void clear_status_leaves_the_bar()
    {
        StatusWidget widget;
        widget.show_progress(false);
        // 42 lies inside the 0 to 100 range and differs from both ends, so a reset would show.
        widget.progress_bar->setValue(42);
        widget.add_status_message("bir");
        widget.add_status_message("iki");

        widget.clear_status();

        QVERIFY(widget.status_text->toPlainText().isEmpty());
        QVERIFY(!widget.progress_bar->isHidden());
        QCOMPARE(widget.progress_bar->maximum(), 100);
        QCOMPARE(widget.progress_bar->value(), 42);

        widget.hide_progress();
        widget.clear_status();
        QVERIFY(widget.progress_bar->isHidden());
        // An exact match also rules out a blank line left over from clearing.
        widget.add_status_message("üç");
        QCOMPARE(widget.status_text->toPlainText(), "üç");
    }
};

QTEST_MAIN(TestStatusWidget)
#include "test_status_widget.moc"
