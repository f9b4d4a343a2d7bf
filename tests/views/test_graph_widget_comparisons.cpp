// Up to three compared flights on the graph as a user meets them: added by "Karşılaştır…",
// listed in the legend, removed all at once or one by one.

#include "support/fake_dialogs.h"
#include "support/graph_widget_test_access.h"
#include "support/hundred_second_graph.h"
#include "views/graph/comparison_set.h"
#include "views/simple_graph_widget.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>

using tavorin::SimpleGraphWidget;
using tavorin::SimpleGraphWidgetTestAccess;
using namespace tavorin::graph;
using namespace tavorin::test;

namespace {

// Paints the whole widget at its present size, so the picture follows the resize in the first
// test.
QImage rendered(SimpleGraphWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    widget.render(&image);
    return image;
}

// Pixels of the grey `rgb` or within `tolerance` of it on each channel: an antialiased thin line
// keeps its own colour only where it covers a pixel almost whole, and which pixels those are
// differs between rasterisers.
int count_near(const QImage &image, QRgb rgb, int tolerance)
{
    // Unlike a count within a rectangle, this takes in the entire widget, so samples of a colour
    // in the legend count as well as the curve.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Each match adds one; all three channels must be within the tolerance, and alpha
            // plays no part.
            count += std::abs(qRed(pixel) - qRed(rgb)) <= tolerance &&
                     std::abs(qGreen(pixel) - qGreen(rgb)) <= tolerance &&
                     std::abs(qBlue(pixel) - qBlue(rgb)) <= tolerance;
        }
    }
    return count;
}

// Takes a list of actions rather than a menu, and gives null if no text matches exactly.
QAction *menu_entry(const QList<QAction *> &actions, const QString &text)
{
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// A simulation of 0 .. 50 s climbing `rate` m per second, with its apogee event.
QString write_simulation(const QTemporaryDir &folder, const QString &name, int rate)
{
    QByteArray text = "# Event LIFTOFF occurred at t=0 seconds\n"
                      "# Event APOGEE occurred at t=50 seconds\n"
                      "# Time (s),Altitude (m)\n";
    // The apogee is 50 times the rate, so rates 1, 2 and 3 give 50, 100 and 150 m: below, equal to
    // and above the shown flight's 100 m.
    for (int i = 0; i <= 50; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(rate * i) + "\n";
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

// The menu is built anew for each call and lives until the action has run. If the entry is
// missing, QVERIFY ends this helper but not the calling test.
void trigger(SimpleGraphWidget &widget, const QString &text)
{
    const std::unique_ptr<QMenu> menu = widget.build_context_menu();
    QAction *action = menu_entry(menu->actions(), text);
    QVERIFY(action);
    action->trigger();
}

} // namespace

// The tests go through the context menu, as a user would, and check three things after each step:
// the widget's list of compared flights, the signals it sent, and the painted picture with its
// legend.
class TestGraphWidgetComparisons : public QObject {
    Q_OBJECT

private slots:
    void three_comparisons_are_added_listed_and_removed()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        widget.resize(800, 600); // each line long enough beside the legend
        // Attached before the first file is added, so that the counts below take in every change
        // of the list.
        QSignalSpy changed(&widget, &SimpleGraphWidget::comparisons_changed);
        const QStringList names{"a.csv", "b.csv", "c.csv"};
        for (int i = 0; i < 3; ++i) {
            // One answer is queued for each trigger, since each one asks for a file.
            dialogs.answer_next(write_simulation(folder, names[i], i + 1));
            trigger(widget, QStringLiteral("Karşılaştır…"));
        }
        QVERIFY(dialogs.messages.isEmpty());
        QCOMPARE(widget.comparison_count(), qsizetype(3));
        QCOMPARE(changed.size(), 3);
        const QImage image = rendered(widget);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(count_near(image, comparison_look(i).rgb, 3) > 15, qPrintable(names[i]));
        // 100 m against 50, 100 and 150 m.
        QCOMPARE(SimpleGraphWidgetTestAccess::legend_differences(widget),
                 (QStringList{"Δ apogee: +50.0 m (+100.0 %)", "Δ apogee: 0.0 m (0.0 %)",
                              "Δ apogee: −50.0 m (−33.3 %)"}));

        {
            // The scope ends this menu before later ones are built. The submenu's actions belong
            // to it, so they are read and triggered inside.
            const std::unique_ptr<QMenu> menu = widget.build_context_menu();
            QAction *compare = menu_entry(menu->actions(), QStringLiteral("Karşılaştır…"));
            QVERIFY(compare && !compare->isEnabled()); // three at most
            QAction *one =
                menu_entry(menu->actions(), QStringLiteral("Bir karşılaştırmayı kaldır"));
            QVERIFY(one && one->menu());
            const QList<QAction *> entries = one->menu()->actions();
            QCOMPARE(entries.size(), qsizetype(3));
            QCOMPARE(entries[1]->text(), QStringLiteral("b.csv"));
            // Removing the middle one tells removal by position apart from dropping the first or
            // the last: c.csv must move up to index 1 while a.csv stays.
            entries[1]->trigger();
        }
        QCOMPARE(widget.comparison_count(), qsizetype(2));
        QCOMPARE(widget.comparison_flights()[1].name, QStringLiteral("c.csv"));
        // Paints again, so the legend text is read after a paint with the two remaining flights.
        rendered(widget);
        QCOMPARE(SimpleGraphWidgetTestAccess::legend_differences(widget),
                 (QStringList{"Δ apogee: +50.0 m (+100.0 %)", "Δ apogee: −50.0 m (−33.3 %)"}));

        trigger(widget, QStringLiteral("Karşılaştırmayı kaldır"));
        QCOMPARE(widget.comparison_count(), qsizetype(0));
        // Three additions, one single removal and one removal of the remaining two make five:
        // clearing several at once is announced once.
        QCOMPARE(changed.size(), 5);
        const QImage cleared = rendered(widget);
        // Every look is checked, including the one freed earlier, so no curve or legend sample may
        // stay behind.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(count_near(cleared, comparison_look(i).rgb, 3), 0);
    }

    // The unit entry turns the axis, tooltip and legend to feet and says so once chosen.
    void the_unit_entry_turns_the_texts_to_feet()
    {
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        widget.set_comparison(QStringLiteral("sim"), {0, 10, 20}, {0, 30, 60}, {}, 0.0);
        QSignalSpy chosen(&widget, &SimpleGraphWidget::units_chosen);
        // The picture in metres is kept to show later that the choice changes what is painted, not
        // just the stored unit.
        const QImage metres = rendered(widget);
        // The compared flight tops out at 60 m, so 100 m is 40 m more, and 40 / 60 is 66.7 %.
        QCOMPARE(SimpleGraphWidgetTestAccess::legend_difference(widget),
                 QStringLiteral("Δ apogee: +40.0 m (+66.7 %)"));
        {
            const std::unique_ptr<QMenu> menu = widget.build_context_menu();
            QAction *units = menu_entry(menu->actions(), QStringLiteral("Birim: m / ft"));
            QVERIFY(units && units->menu());
            const QList<QAction *> choices = units->menu()->actions();
            QCOMPARE(choices.size(), qsizetype(2));
            QCOMPARE(choices[0]->text(), QStringLiteral("m"));
            QVERIFY(choices[0]->isChecked());
            QCOMPARE(choices[1]->text(), QStringLiteral("ft"));
            // Choosing the entry both switches the widget and sends the signal once, so a listener
            // need not set the unit again.
            choices[1]->trigger();
        }
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(widget.units(), tavorin::LengthUnit::Feet);
        QVERIFY(rendered(widget) != metres);
        // 40 m is 131.2 ft; the percentage does not change.
        QCOMPARE(SimpleGraphWidgetTestAccess::legend_difference(widget),
                 QStringLiteral("Δ apogee: +131.2 ft (+66.7 %)"));
        QMouseEvent move(QEvent::MouseMove, QPointF(100.5, 150),
                         widget.mapToGlobal(QPointF(100.5, 150)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&widget, &move); // 15 s: 15 m shown, 15 m compared
        const QString text = SimpleGraphWidgetTestAccess::hover_text(widget);
        // 15 m divided by 0.3048 is 49.21 ft, and the climb of 1 m/s is 3.28 ft/s, so height and
        // speed must both be converted.
        QVERIFY2(text.contains("\nH: 49.21 ft\nV: 3.28 ft/s\n"), qPrintable(text));
        // The compared flight climbs 3 m per second from 10 s, so at 15 s it is also at 15 m and
        // shows the same 49.21 ft.
        QVERIFY2(text.endsWith("\nKarşılaştırma: 49.21 ft"), qPrintable(text));
    }

    void one_comparison_has_no_submenu_and_its_events_are_marked()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        SimpleGraphWidget widget;
        show_hundred_seconds(widget);
        dialogs.answer_next(write_simulation(folder, "a.csv", 1));
        trigger(widget, QStringLiteral("Karşılaştır…"));
        const std::unique_ptr<QMenu> menu = widget.build_context_menu();
        // With a single comparison, "Karşılaştırmayı kaldır" already does the job, so the submenu
        // must be absent altogether.
        QVERIFY(!menu_entry(menu->actions(), QStringLiteral("Bir karşılaştırmayı kaldır")));
        // The apogee at 50 s is drawn at 60 s (lift-offs meet at 10 s): x = 60 + 2.7 * 60.
        const QImage image = rendered(widget);
        // Counts exact matches of the overlay's colour in one pixel column, with alpha masked off.
        // The curve ends at this x and can colour few of the 180 rows, so more than 20 means an
        // upright marker. Showing the events was not switched on in this test, so the mark comes
        // with the comparison itself.
        int marked = 0;
        for (int y = 60; y < 240; ++y)
            marked += (image.pixel(222, y) & 0xffffff) == (OVERLAY_RGB & 0xffffff);
        QVERIFY2(marked > 20, qPrintable(QString::number(marked)));
    }
};

// The tests paint widgets and open menus, which takes a full QApplication.
QTEST_MAIN(TestGraphWidgetComparisons)
#include "test_graph_widget_comparisons.moc"
