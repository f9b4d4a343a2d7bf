// The graph's analysis additions as a user meets them: event markers, the A/B ruler, keys and
// dragging, and a second flight laid over the first.

#include "support/fake_dialogs.h"
#include "support/graph_widget_test_access.h"
#include "support/hundred_second_graph.h"
#include "views/graph/graph_ruler.h"
#include "views/graph/graph_style.h"
#include "views/simple_graph_widget.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using tavorin::SimpleGraphWidget;
using tavorin::SimpleGraphWidgetTestAccess;
using tavorin::UserDialogs;
using namespace tavorin::graph;
using namespace tavorin::test;

namespace {

// 400 x 300: plot area x 60 .. 330 (2.7 px per second over 0 .. 100 s), y 40 .. 260.
constexpr int W = tavorin::test::HUNDRED_SECOND_GRAPH_SIZE.width();
// W and H size the one widget here that is used without a flight; the others get theirs from
// show_hundred_seconds().
constexpr int H = tavorin::test::HUNDRED_SECOND_GRAPH_SIZE.height();

// Paints the widget off screen at its present size. Besides giving the picture, this is the paint
// that the hover text later relies on, so call it after changing the widget and before sending a
// move.
QImage rendered(SimpleGraphWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    widget.render(&image);
    return image;
}

// Compares channel by channel with the tolerance included, and ignores alpha. With a tolerance of
// 30, a channel of 100 matches 130 but not 131.
bool near(QRgb actual, QRgb expected, int tolerance)
{
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

// Pixels of `rect` near `rgb`.
int count_near(const QImage &image, const QRect &rect, QRgb rgb, int tolerance = 40)
{
    int count = 0;
    // QRect's bottom() and right() are the last pixels inside, hence `<=`. QRect(194, 200, 3, 55)
    // covers x 194 .. 196 and y 200 .. 254, which is 165 pixels. The rectangle must lie inside the
    // image.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixel(x, y), rgb, tolerance);
    }
    return count;
}

// A click without movement: press and release fall on the same point, so it cannot count as a
// drag. The modifiers go with both events.
void press(QWidget &widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(&widget, Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, modifiers, at);
}

// Finds an entry by its exact text, or gives null. The action belongs to the menu, so it may be
// used just as long as the menu lives.
QAction *menu_entry(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Builds a fresh menu each time, so the entry's state is that of the widget now. A disabled entry
// does nothing when triggered. QVERIFY leaves just this helper when the entry is missing: the test
// is marked as failed, but its caller goes on.
void trigger(SimpleGraphWidget &widget, const QString &text)
{
    const std::unique_ptr<QMenu> menu = widget.build_context_menu();
    QAction *action = menu_entry(*menu, text);
    QVERIFY(action);
    action->trigger();
}

// The file is closed when the function returns, so the widget can read the bytes at once. The path
// is returned even if the file could not be written.
QString write_file(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A simulation of 0 .. 50 s climbing 3 m per second, lift-off at 0 s.
QByteArray simulation_csv()
{
    QByteArray text = "# Event LIFTOFF occurred at t=0 seconds\n"
                      "# Time (s),Altitude (m),Vertical velocity (m/s)\n";
    // 51 rows, one per second, from "0,0,3" to "50,150,3"; the top of 150 m is what the apogee
    // difference is later measured against.
    for (int i = 0; i <= 50; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(3 * i) + ",3\n";
    return text;
}

// The plot's lower part, left of the legend and below the ruler box.
const QRect LOWER_PLOT(62, 150, 266, 105);

} // namespace

// The tests act on the widget through clicks, keys, menu entries and the file dialog, then judge
// it by its getters and by pixels. With the 100 s flight in full view, a time t lies at x = 60 +
// 2.7 * t, which is where the click and column positions come from: 20 s is x 114 and 50 s is x
// 195.
class TestGraphWidgetAnalysis : public QObject {
    Q_OBJECT

private slots:
    void markers_are_drawn_only_while_shown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void markers_are_drawn_only_while_shown()
    {
        QFETCH(bool, shown);
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        const QImage before = rendered(widget);
        // The marks are set in both rows, so the "off" row shows that having marks without showing
        // them leaves the picture exactly as it was.
        widget.set_event_marks({50}, {QStringLiteral("Apogee")});
        widget.set_events_shown(shown);
        const QImage image = rendered(widget);
        // x 195 is 50 s; below the altitude line the column is background unless marked.
        const int marked = count_near(image, QRect(194, 200, 3, 55), EVENT_MARKER_RGB, 30);
        // One comparison serves both rows: more than 10 of the column's 165 pixels must have the
        // marker's colour when shown, and at most 10 when not.
        QCOMPARE(marked > 10, shown);
        if (!shown)
            QCOMPARE(image, before);
    }

    void the_menu_entry_toggles_markers_and_says_so()
    {
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        QSignalSpy changed(&widget, &SimpleGraphWidget::events_shown_changed);
        {
            // This menu is gone before the next one is built, so the check mark seen below comes
            // from the widget's state and not from the old action.
            const std::unique_ptr<QMenu> menu = widget.build_context_menu();
            QAction *entry = menu_entry(*menu, QStringLiteral("Olayları göster"));
            QVERIFY(entry && entry->isCheckable() && !entry->isChecked());
            entry->trigger();
        }
        QVERIFY(widget.events_shown());
        QCOMPARE(changed.count(), 1);
        // The first index picks the emission, the second its argument: the new state.
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        const std::unique_ptr<QMenu> menu = widget.build_context_menu();
        QVERIFY(menu_entry(*menu, QStringLiteral("Olayları göster"))->isChecked());
    }

    void shift_clicks_set_a_then_b_and_draw_them_with_the_box()
    {
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        press(widget, QPoint(114, 150), Qt::ShiftModifier); // 20 s
        QCOMPARE(widget.ruler_a_time_s(), std::optional<double>(20));
        QVERIFY(!widget.ruler_b_time_s());
        // Kept as the base for the box check: B's arrival is measured against the picture with A
        // alone.
        const QImage only_a = rendered(widget);
        // The column is three pixels wide to allow for antialiasing, and more than 40 matching
        // pixels over 55 rows mean a line rather than stray colour.
        QVERIFY(count_near(only_a, QRect(113, 200, 3, 55), RULER_RGB, 30) > 40);
        press(widget, QPoint(195, 150), Qt::ShiftModifier); // 50 s
        QCOMPARE(widget.ruler_a_time_s(), std::optional<double>(20));
        QCOMPARE(widget.ruler_b_time_s(), std::optional<double>(50));
        const QImage image = rendered(widget);
        QVERIFY(count_near(image, QRect(194, 200, 3, 55), RULER_RGB, 30) > 40);
        // With B comes the box: most of its area differs from the picture with A alone.
        const QRect box = ruler_box().toAlignedRect();
        int changed = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                changed += image.pixel(x, y) != only_a.pixel(x, y);
        }
        // Asking for half the area leaves room for box pixels that happen to equal the picture
        // beneath, and is far more than B's thin line could change.
        QVERIFY(changed > box.width() * box.height() / 2);
        // A click without Shift sets nothing.
        press(widget, QPoint(250, 150));
        // A stays at 20 s and B at 50 s until a further Shift click; x 250 would be about 70 s.
        QCOMPARE(widget.ruler_b_time_s(), std::optional<double>(50));
    }

    // A font too large for the readout's usual box grows the box to the three lines.
    void the_rulers_box_holds_its_text_in_a_large_font()
    {
        QFont font;
        font.setPixelSize(24);
        // The large negative altitude makes the text wide as well as three lines high, so the box
        // has to grow both ways.
        const QString text = tavorin::graph::ruler_text({20.0, 150.0}, {50.0, -1234.5});
        const QRectF box = ruler_box(font, text);
        // The bounding rectangle is far larger than any readout, so it neither wraps nor limits
        // the measured text.
        const QSizeF needed =
            QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft, text).size();
        // The box must leave 12 px across and 8 px down beyond the bare text for its margins.
        QVERIFY(box.width() - 12 >= needed.width() && box.height() - 8 >= needed.height());
        QVERIFY(box.width() > ruler_box().width() && box.height() > ruler_box().height());
        // Growth goes to the right and downwards; the corner stays where the usual box has it.
        QCOMPARE(box.topLeft(), ruler_box().topLeft());
        QFont small;
        small.setPixelSize(10);
        // The usual size is a minimum: a small font does not shrink the box.
        QCOMPARE(ruler_box(small, text), ruler_box());
    }

    void the_ruler_is_cleared_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("double-click") << "double";
        QTest::newRow("zoom reset") << "menu";
    }
    void the_ruler_is_cleared()
    {
        QFETCH(QString, how);
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        // Taken before the ruler exists, so the comparison at the end covers lines and box alike.
        const QImage before = rendered(widget);
        // A at 20 s and B at 50 s are both set, so each way of clearing has to remove the pair,
        // not just the last point.
        press(widget, QPoint(114, 150), Qt::ShiftModifier);
        press(widget, QPoint(195, 150), Qt::ShiftModifier);
        if (how == "esc")
            QTest::keyClick(&widget, Qt::Key_Escape);
        else if (how == "double")
            QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        else
            trigger(widget, QStringLiteral("Zoom'u sıfırla"));
        QVERIFY(!widget.ruler_a_time_s() && !widget.ruler_b_time_s());
        // An exact match also shows that the clearing left no other trace, such as a changed zoom.
        QCOMPARE(rendered(widget), before);
    }

    void keys_zoom_about_the_centre_and_pan_by_a_tenth_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");

        // One step in keeps 80 % of the span about its centre: 100 s become 80 s around 50 s,
        // which is 10 .. 90. Minus divides by the same factor and returns to 0 .. 100.
        QTest::newRow("+") << QList<int>{Qt::Key_Plus} << 10.0 << 90.0;
        QTest::newRow("+ then −") << QList<int>{Qt::Key_Plus, Qt::Key_Minus} << 0.0 << 100.0;
        // A pan moves by a tenth of the visible span, not of the flight: 8 s of 80 s, so 10 .. 90
        // becomes 2 .. 82.
        QTest::newRow("+ ←") << QList<int>{Qt::Key_Plus, Qt::Key_Left} << 2.0 << 82.0;
        QTest::newRow("+ →") << QList<int>{Qt::Key_Plus, Qt::Key_Right} << 18.0 << 98.0;
        // The second step would reach 26 .. 106; the view stops at the flight's end and keeps its
        // 80 s span, giving 20 .. 100.
        QTest::newRow("+ → → stops at the end")
            << QList<int>{Qt::Key_Plus, Qt::Key_Right, Qt::Key_Right} << 20.0 << 100.0;
        QTest::newRow("+ + Home") << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Home} << 0.0
                                  << 100.0;
        // With the whole flight in view there is nowhere to pan to, so the key changes nothing.
        QTest::newRow("← unzoomed") << QList<int>{Qt::Key_Left} << 0.0 << 100.0;
    }
    void keys_zoom_about_the_centre_and_pan_by_a_tenth()
    {
        QFETCH(QList<int>, keys);
        QFETCH(double, start);
        QFETCH(double, end);
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        for (const int key : keys)
            QTest::keyClick(&widget, Qt::Key(key));
        // The view's limits are optionals and hold a value because a flight is loaded. QCOMPARE's
        // tolerance for doubles is relative, so a row that expects 0.0 needs exactly zero.
        QCOMPARE(*widget.view_min_t(), start);
        QCOMPARE(*widget.view_max_t(), end);
    }

    void dragging_pans_only_a_zoomed_view_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // Zoomed to 10 .. 90 s: 270 px are 80 s, so 27 px to the right are 8 s earlier.
        QTest::newRow("zoomed") << true << 2.0 << 82.0;
        // The same drag on the full view must leave it alone, since both ends are already at the
        // flight's limits.
        QTest::newRow("full view") << false << 0.0 << 100.0;
    }
    void dragging_pans_only_a_zoomed_view()
    {
        QFETCH(bool, zoomed);
        QFETCH(double, start);
        QFETCH(double, end);
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        if (zoomed)
            QTest::keyClick(&widget, Qt::Key_Plus);
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(195, 150));
        // The event is built by hand so that it states the left button as held, which is what
        // makes a move a drag. Its own button is NoButton, as for any move.
        QMouseEvent move(QEvent::MouseMove, QPointF(222, 150),
                         widget.mapToGlobal(QPointF(222, 150)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // sendEvent() delivers at once, so the pan has happened before the release below.
        QApplication::sendEvent(&widget, &move);
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(222, 150));
        QCOMPARE(*widget.view_min_t(), start);
        QCOMPARE(*widget.view_max_t(), end);
    }

    void a_compared_simulation_is_drawn_aligned_and_removed()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        // The overlay colour must be absent at first; otherwise the count after loading would
        // prove nothing.
        QCOMPARE(count_near(rendered(widget), LOWER_PLOT, OVERLAY_RGB), 0);

        // The answer has to be waiting before the menu entry is triggered, because the entry asks
        // for the file straight away.
        dialogs.answer_next(write_file(folder, "sim.csv", simulation_csv()));
        trigger(widget, QStringLiteral("Karşılaştır…"));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(widget.has_comparison());
        // Lift-offs meet at 10 s, so the simulation spans 10 .. 60 s; its 150 m widens the scale.
        QCOMPARE(*widget.full_min_t(), 0.0);
        // The simulation lies inside the flight's own span, so the time axis stays at 0 .. 100 s.
        QCOMPARE(*widget.full_max_t(), 100.0);
        const QImage image = rendered(widget);
        QVERIFY(count_near(image, LOWER_PLOT, OVERLAY_RGB) > 20);
        // 100 m against 150 m.
        QCOMPARE(SimpleGraphWidgetTestAccess::legend_difference(widget),
                 QStringLiteral("Δ apogee: −50.0 m (−33.3 %)"));

        trigger(widget, QStringLiteral("Karşılaştırmayı kaldır"));
        QVERIFY(!widget.has_comparison());
        QCOMPARE(count_near(rendered(widget), LOWER_PLOT, OVERLAY_RGB), 0);
    }

    void the_tooltip_gains_the_second_flights_altitude()
    {
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        // The second flight has three samples, climbing 3 m per second, and its lift-off is at its
        // own 0 s.
        widget.set_comparison(QStringLiteral("sim"), {0, 10, 20}, {0, 30, 60}, {}, 0.0);
        rendered(widget); // the hover reads what the last paint showed
        QMouseEvent move(QEvent::MouseMove, QPointF(195, 150),
                         widget.mapToGlobal(QPointF(195, 150)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        // The simulation spans 10 .. 30 s on the shown clock: at 50 s it has nothing.
        QVERIFY(SimpleGraphWidgetTestAccess::hover_text(widget).endsWith("\nKarşılaştırma: —"));
        // x 100.5 is 60 + 2.7 * 15. Five seconds into the simulation falls between the samples 0 m
        // and 30 m, so the expected 15 m also shows that altitudes are interpolated.
        QMouseEvent early(QEvent::MouseMove, QPointF(100.5, 150),
                          widget.mapToGlobal(QPointF(100.5, 150)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &early); // 15 s: 5 s after lift-off
        const QString text = SimpleGraphWidgetTestAccess::hover_text(widget);
        QVERIFY2(text.endsWith("\nKarşılaştırma: 15.00 m"), qPrintable(text));
    }

    void a_bad_file_gives_one_error_box_and_changes_nothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("with_earlier_comparison");
        QTest::newRow("no columns") << QByteArray("hello\nworld\n") << false;
        // The columns are recognisable here; the hour is what must be refused, rather than being
        // read as seconds.
        QTest::newRow("unknown unit") << QByteArray("# Time (h),Altitude (m)\n1,2\n") << false;
        // The header is valid but there is nothing to draw, and the comparison already shown must
        // survive the failed load.
        QTest::newRow("no data row, earlier comparison kept")
            << QByteArray("# Time (s),Altitude (m)\n") << true;
    }
    void a_bad_file_gives_one_error_box_and_changes_nothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, with_earlier_comparison);
        QTemporaryDir folder;
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        if (with_earlier_comparison)
            widget.set_comparison(QStringLiteral("sim"), {0, 10, 20}, {0, 30, 60}, {}, 0.0);
        // Taken after any earlier comparison is set, so the final picture check covers that
        // comparison as well as the flight.
        const QImage before = rendered(widget);
        dialogs.answer_next(write_file(folder, "bad.csv", bytes));
        trigger(widget, QStringLiteral("Karşılaştır…"));
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages[0].kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(dialogs.messages[0].title, QStringLiteral("Hata"));
        // The wording is left open; the box just has to say something.
        QVERIFY(!dialogs.messages[0].text.isEmpty());
        QCOMPARE(widget.has_comparison(), with_earlier_comparison);
        // The loaded flight has one sample per second from 0 to 100 s, both ends included.
        QCOMPARE(widget.times().size(), 101);
        QCOMPARE(rendered(widget), before);
    }

    void comparison_and_export_wait_for_a_flight()
    {
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        widget.resize(W, H);
        const std::unique_ptr<QMenu> menu = widget.build_context_menu();
        QVERIFY(!menu_entry(*menu, QStringLiteral("Karşılaştır…"))->isEnabled());
        QVERIFY(!menu_entry(*menu, QStringLiteral("Karşılaştırmayı kaldır"))->isEnabled());
        QVERIFY(!menu_entry(*menu, QStringLiteral("CSV olarak dışa aktar"))->isEnabled());
        // Called directly, past the disabled entry: the method itself must refuse without a
        // flight, before it asks for a file.
        widget.compare_with_file();
        QVERIFY(dialogs.questions.isEmpty());
    }

    // The widget writes no file for this entry; it emits a signal, and whoever holds the flight
    // does the export.
    void csv_export_is_asked_of_the_flights_holder()
    {
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        QSignalSpy asked(&widget, &SimpleGraphWidget::csv_export_requested);
        trigger(widget, QStringLiteral("CSV olarak dışa aktar"));
        QCOMPARE(asked.count(), 1);
    }
};

// Widgets and menus need a full QApplication, unlike the tool's tests.
QTEST_MAIN(TestGraphWidgetAnalysis)
#include "test_graph_widget_analysis.moc"
