/*
 * Checks where event labels go in the graph: beside their own line, inside the plot, clear of the
 * legend and of each other. The layout tests turn times into line positions with labels_at, hand
 * them to event_label_boxes with a fixed text width and examine the boxes, so they need no
 * painting. The last test goes through paint_event_markers instead and counts pixels in the
 * finished image. They all start from the same frame, and where the legend matters its area comes
 * from overlay_legend_box.
 */
#include "views/graph/event_label_layout.h"
#include "views/graph/event_markers.h"
#include "views/graph/graph_style.h"
#include "views/graph/overlay_legend.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

using namespace tavorin::graph;

namespace {

constexpr double ROW_H = 16.0;

// The comparison screen's graph: 28.5 s over an 800 px wide plot.
GraphFrame comparison_frame()
{
    // Filled in directly, so it does not go through make_frame's size check. The margins leave 800
    // by 470 pixels, about 28.07 per second.
    return GraphFrame{930, 550, TimeWindow{0.0, 28.5}, 617.0, 121.0};
}

QRectF plot_rect(const GraphFrame &frame)
{
    return QRectF(LEFT_MARGIN, TOP_MARGIN, frame.plot_w(), frame.plot_h());
}

// Labels of `text_w` pixels at the given times.
QList<EventLabelText> labels_at(const GraphFrame &frame, const QList<double> &times_s,
                                double text_w)
{
    QList<EventLabelText> labels;
    // Each line sits at the centre of its pixel column: 12.0 s maps to about 396.84 and becomes
    // 396.5.
    for (const double time_s : times_s)
        labels.append({std::floor(frame.time_to_x(time_s)) + 0.5, text_w});
    return labels;
}

} // namespace

class TestEventLabels : public QObject {
    Q_OBJECT

private slots:
    void labels_stay_clear_of_the_legend_and_of_each_other_data()
    {
        QTest::addColumn<QList<double>>("times_s");
        QTest::addColumn<double>("text_w");
        QTest::addColumn<bool>("legend");

        // Lift-off, burnout, apogee, drogue, main, landing: the last two under the legend.
        const QList<double> flight{1.6, 4.8, 12.0, 12.9, 21.0, 26.7};
        QTest::newRow("flight with legend") << flight << 80.0 << true;
        QTest::newRow("flight without legend") << flight << 80.0 << false;
        // 0.2 s is about 5.6 pixels here, far less than a label's 70, so labels on the same side
        // of their lines need rows of their own.
        QTest::newRow("three events close together")
            << QList<double>{10.0, 10.2, 10.4} << 70.0 << false;
        QTest::newRow("close together under the legend")
            << QList<double>{22.0, 22.1, 22.2, 22.3} << 60.0 << true;
        // The last line is on the plot's right edge, so its label only fits to the left of it.
        QTest::newRow("at the right edge") << QList<double>{28.4, 28.5} << 90.0 << true;
    }
    void labels_stay_clear_of_the_legend_and_of_each_other()
    {
        QFETCH(QList<double>, times_s);
        QFETCH(double, text_w);
        QFETCH(bool, legend);
        const GraphFrame frame = comparison_frame();
        QList<QRectF> kept_clear;
        if (legend)
            kept_clear.append(overlay_legend_box(frame));
        const QList<EventLabelText> labels = labels_at(frame, times_s, text_w);
        const QList<std::optional<QRectF>> boxes =
            event_label_boxes(frame, labels, ROW_H, kept_clear);
        QCOMPARE(boxes.size(), labels.size());
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            QVERIFY2(boxes[i].has_value(), qPrintable(QString::number(i)));
            const QRectF box = *boxes[i];
            QCOMPARE(box.width(), text_w);
            QVERIFY(plot_rect(frame).contains(box));
            // Beside its own line, on either side.
            QVERIFY(std::fabs(box.left() - labels[i].line_x) <= 3.0 ||
                    std::fabs(box.right() - labels[i].line_x) <= 3.0);
            // QRectF::intersects is false for rects that only touch, so a label may border on the
            // legend or on another label.
            for (const QRectF &clear : kept_clear)
                QVERIFY2(!box.intersects(clear), qPrintable(QString::number(i)));
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(!box.intersects(*boxes[j]), qPrintable(QString("%1 %2").arg(i).arg(j)));
        }
    }

    void labels_away_from_the_legend_keep_their_two_alternating_rows()
    {
        const GraphFrame frame = comparison_frame();
        const QList<std::optional<QRectF>> boxes =
            event_label_boxes(frame, labels_at(frame, {1.6, 4.8, 12.0, 12.9}, 80.0), ROW_H,
                              {overlay_legend_box(frame)});
        // The lines at 1.6 and 4.8 s are about 90 pixels apart, so labels of 80 would fit next to
        // each other in one row. They alternate all the same: even indexes at 42, odd ones at 58.
        const double first_row = TOP_MARGIN + 2.0;
        QCOMPARE(boxes[0]->top(), first_row);
        QCOMPARE(boxes[1]->top(), first_row + ROW_H);
        QCOMPARE(boxes[2]->top(), first_row);
        QCOMPARE(boxes[3]->top(), first_row + ROW_H);
    }

    void a_label_under_the_legend_moves_to_the_first_row_below_it()
    {
        const GraphFrame frame = comparison_frame();
        const QRectF legend = overlay_legend_box(frame);
        const QList<std::optional<QRectF>> boxes =
            event_label_boxes(frame, labels_at(frame, {26.7}, 40.0), ROW_H, {legend});
        QVERIFY(boxes[0]->top() >= legend.bottom());
        QVERIFY(boxes[0]->top() < legend.bottom() + ROW_H);
    }

    void a_label_without_a_free_row_is_left_out()
    {
        GraphFrame frame = comparison_frame();
        // The plot is 40 pixels high and the first row starts 2 below its top, so the rows end at
        // 18 and 34; a third would end at 50.
        frame.height = TOP_MARGIN + BOTTOM_MARGIN + 40; // two rows
        const QList<std::optional<QRectF>> boxes =
            event_label_boxes(frame, labels_at(frame, {10.0, 10.1, 10.2}, 50.0), ROW_H, {});
        QVERIFY(boxes[0] && boxes[1]);
        // A label that is left out keeps its slot as an empty optional, so indexes still match the
        // labels.
        QVERIFY(!boxes[2]);
    }

    // The comparison screen in pixels: no label text inside the legend's box.
    void painted_labels_leave_the_legend_box_empty()
    {
        const GraphFrame frame = comparison_frame();
        const QRectF legend = overlay_legend_box(frame);
        const QList<EventMarker> markers{
            {1.6, QStringLiteral("Kalkış")},       {4.8, QStringLiteral("Yanma sonu")},
            {12.0, QStringLiteral("Apogee")},      {12.9, QStringLiteral("Drogue")},
            {21.0, QStringLiteral("Ana paraşüt")}, {26.7, QStringLiteral("İniş")}};
        QImage image(frame.width, frame.height, QImage::Format_RGB32);
        image.fill(QColor(BACKGROUND_RGB));
        {
            QPainter painter(&image);
            // The legend is only passed as an area to avoid and is not drawn, so ink found in its
            // box can only come from the markers.
            paint_event_markers(painter, frame, markers, {legend});
        }
        QList<int> line_columns;
        for (const EventMarker &marker : markers)
            line_columns.append(static_cast<int>(std::floor(frame.time_to_x(marker.time_s))));
        // Counts pixels that differ at all from the background. The columns of the event lines can
        // be skipped, because a line may cross the legend's area and only the text has to stay out
        // of it.
        const auto inked = [&](const QRect &area, bool skip_lines) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (skip_lines && line_columns.contains(x))
                        continue;
                    count += image.pixel(x, y) != QColor(BACKGROUND_RGB).rgb();
                }
            }
            return count;
        };
        QCOMPARE(inked(legend.toAlignedRect(), true), 0);
        // Every label is still drawn: ink beside each line, somewhere in the plot.
        for (const int column : line_columns) {
            const QRect beside(column + 2, TOP_MARGIN, 12, frame.plot_h());
            QVERIFY2(inked(beside, true) > 0, qPrintable(QString::number(column)));
        }
    }
};

QTEST_MAIN(TestEventLabels)
#include "test_event_labels.moc"
