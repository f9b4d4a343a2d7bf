// The graph's texts in metres or feet; the scales stay in metres.

#include "views/graph/graph_hover.h"
#include "views/graph/graph_labels.h"
#include "views/graph/graph_ruler.h"
#include "views/graph/overlay_legend.h"

#include <QtTest>

using namespace tavorin;
using namespace tavorin::graph;

class TestGraphUnits : public QObject {
    Q_OBJECT

private slots:
    void texts_follow_the_unit_data()
    {
        // The feet row holds the same quantities divided by 0.3048: 1000 m gives 3280.84, shown as
        // 3281, and -10 m/s gives -32.81 ft/s. The percentage is a ratio, so it is the same in
        // both rows.
        QTest::addColumn<bool>("feet");
        QTest::addColumn<QString>("top_altitude");
        QTest::addColumn<QString>("top_velocity");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("ruler");
        QTest::addColumn<QString>("difference");
        QTest::newRow("metres") << false << "1000 m"
                                << "50"
                                << "T: 1.00 s\nH: 304.80 m\nV: -10.00 m/s\nFaz: x"
                                << "Δt: 2.00 s\nΔh: 30.48 m\nOrt. dikey hız: 15.24 m/s"
                                << "Δ apogee: −30.5 m (−9.1 %)";
        QTest::newRow("feet") << true << "3281 ft"
                              << "164"
                              << "T: 1.00 s\nH: 1000.00 ft\nV: -32.81 ft/s\nFaz: x"
                              << "Δt: 2.00 s\nΔh: 100.00 ft\nOrt. dikey hız: 50.00 ft/s"
                              << "Δ apogee: −100.0 ft (−9.1 %)";
    }
    void texts_follow_the_unit()
    {
        QFETCH(bool, feet);
        QFETCH(QString, top_altitude);
        QFETCH(QString, top_velocity);
        QFETCH(QString, tooltip);
        QFETCH(QString, ruler);
        QFETCH(QString, difference);
        const LengthUnit unit = feet ? LengthUnit::Feet : LengthUnit::Metres;
        // The frame is built from metre values and gets its unit afterwards, so its scales cannot
        // depend on the unit. Label 5 is the top one, at the scale's maximum of 1000 m or 50 m/s.
        GraphFrame frame = *make_frame(QSize(800, 400), TimeWindow{0, 10}, 1000, 50);
        frame.unit = unit;
        QCOMPARE(altitude_label(frame, 5), top_altitude);
        QCOMPARE(velocity_label(frame, 5), top_velocity);
        QCOMPARE(tooltip_text(1, 304.8, -10, "x", unit), tooltip);
        QCOMPARE(ruler_text({1, 0}, {3, 30.48}, unit), ruler);
        // The second altitude is the reference: 304.8 - 335.28 = -30.48 m, and -30.48 / 335.28 is
        // -9.1 %.
        QCOMPARE(apogee_difference_text(304.8, 335.28, unit), difference);
    }
};

// Only strings are checked, so a QCoreApplication without a GUI is enough.
QTEST_GUILESS_MAIN(TestGraphUnits)
#include "test_graph_units.moc"
