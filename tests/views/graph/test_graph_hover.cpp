/*
 * Checks what the graph shows when the mouse hovers over it: which sample is picked, where its
 * marker and box go, and what the text says. The formatting of the text and the fallback for phase
 * names are tested by themselves first, then hover_look, which brings them together from a frame,
 * a series and a mouse position. Expected positions are worked out for a 400 by 300 widget, whose
 * plot spans x 60 to 330 and y 40 to 260.
 */
#include "flight/flight_phases.h"
#include "views/graph/graph_hover.h"

#include <QtTest>
#include <stdexcept>

using namespace tavorin::graph;

namespace {

QString failing_lookup(int /*phase*/)
{
    throw std::runtime_error("no names");
}

QString empty_lookup(int /*phase*/)
{
    return {};
}

GraphFrame frame_over(TimeWindow window, double altitude_max_m, double velocity_magnitude_ms)
{
    return make_frame(QSize(400, 300), window, altitude_max_m, velocity_magnitude_ms).value();
}

} // namespace

class TestGraphHover : public QObject {
    Q_OBJECT

private slots:
    void tooltip_text_data()
    {
        QTest::addColumn<double>("time_s");
        QTest::addColumn<double>("altitude_m");
        QTest::addColumn<double>("velocity_ms");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("text");

        QTest::newRow("apogee") << 12.5 << 1013.25 << 0.0 << "Apogee"
                                << "T: 12.50 s\nH: 1013.25 m\nV: 0.00 m/s\nFaz: Apogee";
        // 0.125 and -3.375 are stored exactly, so they are true ties and go to the even digit,
        // 0.12 and -3.38. 2.675 is stored slightly below its decimal value and so rounds down to
        // 2.67.
        QTest::newRow("ties to even") << 0.125 << 2.675 << -3.375 << "Yerde"
                                      << "T: 0.12 s\nH: 2.67 m\nV: -3.38 m/s\nFaz: Yerde";
        // A value that rounds to zero keeps its sign, and so does -0.0.
        QTest::newRow("negative zero") << 0.0 << -0.001 << -0.0 << "Bilinmeyen"
                                       << "T: 0.00 s\nH: -0.00 m\nV: -0.00 m/s\nFaz: Bilinmeyen";
        QTest::newRow("descent") << 96.0 << 150.0 << -7.0 << "Ana Paraşüt İniş"
                                 << "T: 96.00 s\nH: 150.00 m\nV: -7.00 m/s\nFaz: Ana Paraşüt İniş";
    }
    void tooltip_text()
    {
        QFETCH(double, time_s);
        QFETCH(double, altitude_m);
        QFETCH(double, velocity_ms);
        QFETCH(QString, phase);
        QFETCH(QString, text);
        // The full qualification is needed because this test function has the same name and would
        // hide the one under test.
        QCOMPARE(tavorin::graph::tooltip_text(time_s, altitude_m, velocity_ms, phase), text);
    }

    void phase_text_falls_back_to_the_code()
    {
        QCOMPARE(phase_text(4, &tavorin::FlightPhases::get_phase_name), QStringLiteral("Apogee"));
        // An unknown code is not a failed lookup: the text returned for it is used as it is. The
        // bare number appears when the lookup throws or gives an empty name.
        QCOMPARE(phase_text(9, &tavorin::FlightPhases::get_phase_name),
                 QStringLiteral("Bilinmeyen Faz (9)"));
        QCOMPARE(phase_text(9, &failing_lookup), QStringLiteral("9"));
        QCOMPARE(phase_text(-12, &failing_lookup), QStringLiteral("-12"));
        QCOMPARE(phase_text(3, &empty_lookup), QStringLiteral("3"));
    }

    void look_of_a_hover_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qsizetype>("sample");
        QTest::addColumn<QPointF>("marker");
        QTest::addColumn<QString>("text");

        // Window [0, 30] s over x 60 .. 330 (9 px per second); A = 30 m, M = 20 m/s.
        // Samples: t 0, 10, 20, 30; velocities for the first three; phases for the first two.
        QTest::newRow("left edge") << 60 << true << qsizetype(0) << QPointF(60, 260)
                                   << "T: 0.00 s\nH: 0.00 m\nV: 5.00 m/s\nFaz: Yerde";
        // 104 is 44 pixels in, or 4.89 s, which is nearer to 0 than to 10. At 105 it is exactly 5
        // s, and the tie goes to the earlier sample.
        QTest::newRow("just before halfway") << 104 << true << qsizetype(0) << QPointF(60, 260)
                                             << "T: 0.00 s\nH: 0.00 m\nV: 5.00 m/s\nFaz: Yerde";
        QTest::newRow("halfway: lower index") << 105 << true << qsizetype(0) << QPointF(60, 260)
                                              << "T: 0.00 s\nH: 0.00 m\nV: 5.00 m/s\nFaz: Yerde";
        QTest::newRow("past halfway")
            << 106 << true << qsizetype(1) << QPointF(150, 260 - 220.0 / 3)
            << "T: 10.00 s\nH: 10.00 m\nV: 20.00 m/s\nFaz: Motorlu Uçuş";
        QTest::newRow("beyond the phases")
            << 240 << true << qsizetype(2) << QPointF(240, 260 - 440.0 / 3)
            << "T: 20.00 s\nH: 20.00 m\nV: -20.00 m/s\nFaz: Bilinmeyen";
        // Sample 3 has neither a velocity nor a phase, so they show as 0.00 and Bilinmeyen while
        // the marker is still placed. Both plot edges, 60 and 330, count as inside.
        QTest::newRow("right edge, beyond the velocities")
            << 330 << true << qsizetype(3) << QPointF(330, 40)
            << "T: 30.00 s\nH: 30.00 m\nV: 0.00 m/s\nFaz: Bilinmeyen";
        QTest::newRow("left margin") << 59 << false << qsizetype(0) << QPointF() << "";
        QTest::newRow("right margin") << 331 << false << qsizetype(0) << QPointF() << "";
    }
    void look_of_a_hover()
    {
        QFETCH(int, x);
        QFETCH(bool, shown);
        QFETCH(qsizetype, sample);
        QFETCH(QPointF, marker);
        QFETCH(QString, text);
        const QList<double> times{0, 10, 20, 30};
        const QList<double> altitudes{0, 10, 20, 30};
        const QList<double> velocities{5, 20, -20};
        const QList<int> phases{1, 2};
        const GraphSeries series{times, altitudes, velocities, phases, true};
        // The mouse's height plays no part.
        for (const int y : {0, 150, 299}) {
            // The number passed after the point equals the count of sample times inside the
            // window: 4 here, and 0 and 1 in the tests below.
            const std::optional<HoverLook> look =
                hover_look(frame_over({0, 30}, 30, 20), series, QPoint(x, y), 4,
                           &tavorin::FlightPhases::get_phase_name);
            QCOMPARE(look.has_value(), shown);
            if (!shown)
                continue;
            QCOMPARE(look->sample, sample);
            QCOMPARE(look->marker, marker);
            QCOMPARE(look->text, text);
            QCOMPARE(look->box, tooltip_box(marker, QSize(400, 300)));
        }
    }

    void nothing_visible_shows_no_look()
    {
        const QList<double> times{0, 10};
        const QList<double> altitudes{0, 10};
        const QList<int> phases;
        const GraphSeries series{times, altitudes, altitudes, phases, true};
        // The window from 3 to 4 s lies between the two samples, so although the mouse is over the
        // plot there is nothing to show.
        QVERIFY(!hover_look(frame_over({3, 4}, 10, 10), series, QPoint(200, 100), 0,
                            &tavorin::FlightPhases::get_phase_name));
    }

    void nearest_sample_outside_the_window_puts_the_marker_in_the_margin()
    {
        // Window [9, 10.5]: the hover at its start is nearest to t = 8, left of the plot.
        const QList<double> times{0, 8, 10.5, 30};
        const QList<double> altitudes{0, 5, 5, 10};
        const QList<int> phases;
        const GraphSeries series{times, altitudes, altitudes, phases, true};
        const std::optional<HoverLook> look =
            hover_look(frame_over({9, 10.5}, 10, 10), series, QPoint(60, 100), 1,
                       &tavorin::FlightPhases::get_phase_name);
        QVERIFY(look.has_value());
        QCOMPARE(look->sample, qsizetype(1));
        // 1.5 s over 270 pixels is 180 per second, so 8 s, one second before the window, lands at
        // -120. The height of 5 out of 10 is halfway up, at 150.
        QCOMPARE(look->marker, QPointF(60 - 180, 150));
        QCOMPARE(look->box.left(), 10.0); // the tooltip follows, kept inside the widget
    }
};

// Only values and text are computed here, so no application object is created.
QTEST_APPLESS_MAIN(TestGraphHover)
#include "test_graph_hover.moc"
