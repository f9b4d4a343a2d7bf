// Up to three compared flights: their looks, their alignment and events, and what is drawn.

#include "views/graph/comparison_events.h"
#include "views/graph/comparison_set.h"
#include "views/graph/graph_style.h"
#include "views/graph/overlay_legend.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace tavorin;
using namespace tavorin::graph;

namespace {

// Builds a flight with 101 samples, one per second from 0 to 100 s, all at the same height, so its
// altitude line is level and a shift in time shows directly in the sample times. No velocities are
// filled in; a test that wants them appends them itself.
ComparisonFlight flight(const QString &name, double altitude_m, double lift_off_s,
                        QList<ComparisonEvent> events = {})
{
    ComparisonFlight compared;
    compared.name = name;
    for (int i = 0; i <= 100; ++i) {
        compared.time_s.append(i);
        compared.altitude_m.append(altitude_m);
    }
    compared.lift_off_time_s = lift_off_s;
    compared.events = std::move(events);
    return compared;
}

GraphFrame frame_100_s()
{
    // The optional is dereferenced unchecked because this size leaves a plot: the margins take 130
    // by 80 pixels, so it is 670 by 320. That gives 6.7 pixels per second and 3.2 per metre, the
    // scale behind the pixel positions in the tests.
    return *make_frame(QSize(800, 400), TimeWindow{0, 100}, 100, 10);
}

QImage blank()
{
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(BACKGROUND_RGB);
    return image;
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

int count_near(const QImage &image, const QRect &rect, QRgb rgb, int tolerance = 8)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixel(x, y), rgb, tolerance);
    }
    return count;
}

// Pixels of `rgb` along a row band, as runs: a dashed line has gaps, a solid one none.
int gaps_along(const QImage &image, int y_top, int y_bottom, QRgb rgb)
{
    int gaps = 0;
    bool inside = false;
    for (int x = LEFT_MARGIN + 5; x < LEFT_MARGIN + frame_100_s().plot_w() - 5; ++x) {
        bool lit = false;
        for (int y = y_top; y <= y_bottom && !lit; ++y)
            lit = near(image.pixel(x, y), rgb, 40);
        // A gap is counted where a lit column is followed by an unlit one. Unlit columns before
        // the first lit one add nothing, and a line that is never lit also gives 0, so 0 means
        // solid only together with a check that the line was drawn.
        if (inside && !lit)
            ++gaps;
        inside = lit;
    }
    return gaps;
}

} // namespace

class TestComparisonOverlay : public QObject {
    Q_OBJECT

private slots:
    void three_at_most_each_in_its_own_look()
    {
        ComparisonSet set;
        QVERIFY(set.add(flight("a", 10, 0), 0.0));
        QVERIFY(set.add(flight("b", 20, 0), 0.0));
        QVERIFY(set.add(flight("c", 30, 0), 0.0));
        QVERIFY(set.full());
        QVERIFY(!set.add(flight("d", 40, 0), 0.0));
        QCOMPARE(set.size(), qsizetype(3));
        const QList<ShownComparison> &shown = set.shown();
        QCOMPARE(shown[0].look.rgb, OVERLAY_RGB);
        QCOMPARE(shown[0].look.altitude_style, Qt::SolidLine);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(qRed(shown[i].look.rgb), qGreen(shown[i].look.rgb)); // a grey
            for (int j = i + 1; j < 3; ++j) {
                QVERIFY(shown[i].look.rgb != shown[j].look.rgb);
                QVERIFY(shown[i].look.altitude_style != shown[j].look.altitude_style);
            }
        }

        set.remove(0); // the later ones move up and take the earlier looks
        QCOMPARE(set.size(), qsizetype(2));
        QCOMPARE(set.shown()[0].series.name, QStringLiteral("b"));
        // A look belongs to the position, not to the flight: b was added second but now carries
        // look 0.
        QCOMPARE(set.shown()[0].look.rgb, comparison_look(0).rgb);
        QCOMPARE(set.shown()[1].look.altitude_style, comparison_look(1).altitude_style);
        set.remove(5); // out of range: nothing
        QCOMPARE(set.size(), qsizetype(2));
    }

    void events_move_with_the_alignment_under_turkish_names()
    {
        ComparisonSet set;
        // The flight lifts off at 2 s on its own clock and the shown one at 12 s, so everything
        // moves by 12 - 2 = 10 s.
        QVERIFY(set.add(flight("sim", 50, 2.0,
                               {{"LIFTOFF", 2.0},
                                {"BURNOUT", 3.5},
                                {"APOGEE", 20.0},
                                {"MAIN", 40},
                                {"GROUND_HIT", 90},
                                {"STAGE_SEPARATION", 5}}),
                        12.0));
        const QList<ShownComparisonEvent> &events = set.shown()[0].events;
        QCOMPARE(events.size(), qsizetype(6));
        // A known code gets its display label, while STAGE_SEPARATION, which has none, keeps the
        // code. The events stay in the order given, so that one remains last although its time of
        // 15 s falls between burnout and apogee.
        const QStringList labels{"Kalkış",      "Yanma sonu", "Apogee",
                                 "Ana paraşüt", "İniş",       "STAGE_SEPARATION"};
        const QList<double> times{12, 13.5, 30, 50, 100, 15};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(events[i].label, labels[i]);
            QCOMPARE(events[i].time_s, times[i]);
        }
        QCOMPARE(set.shown()[0].series.times.first(), 10.0);

        set.align(22.0); // a new shown flight lifting off at 22 s
        // The shift is taken from the flight's own times, not added to the last one: 22 - 2 = 20 s
        // puts the apogee at 20 + 20 = 40 s, where adding up would give 50 s.
        QCOMPARE(set.shown()[0].events[2].time_s, 40.0);
        QCOMPARE(set.shown()[0].series.times.first(), 20.0);
        set.align(std::nullopt); // unknown: unmoved
        QCOMPARE(set.shown()[0].events[2].time_s, 20.0);
    }

    // Each comparison's altitude line in its own grey; the first solid, the others dashed.
    void each_line_is_drawn_in_its_grey_and_dash()
    {
        ComparisonSet set;
        // Heights whose lines run along pixel centres (y 104.5, 200.5, 296.5), so their pixels
        // carry the whole colour.
        const QList<double> altitudes{79.84375, 49.84375, 19.84375};
        set.add(flight("a", altitudes[0], 0), 0.0);
        set.add(flight("b", altitudes[1], 0), 0.0);
        set.add(flight("c", altitudes[2], 0), 0.0);
        const GraphFrame frame = frame_100_s();
        QImage image = blank();
        {
            QPainter painter(&image);
            for (const ShownComparison &shown : set.shown())
                paint_overlay(painter, frame, shown.series, shown.look.rgb,
                              shown.look.altitude_style);
        }
        for (int i = 0; i < 3; ++i) {
            // Truncating turns the pixel centre into its row: 360 - 79.84375 * 3.2 = 104.5 becomes
            // row 104.
            const int y = int(frame.alt_to_y(altitudes[i]));
            const QRgb rgb = set.shown()[i].look.rgb;
            const QRect row(LEFT_MARGIN, y, frame.plot_w(), 1);
            const int own = count_near(image, row, rgb);
            // Of the row's 670 pixels more than 300 must carry the line's own grey, which leaves
            // room for the gaps of a dashed line. It also makes sure that a gap count of 0 below
            // cannot come from an undrawn line.
            QVERIFY2(own > 300, qPrintable(QString::number(i)));
            for (int j = 0; j < 3; ++j) { // blended dash ends may come near another grey
                if (j != i)
                    QVERIFY(count_near(image, row, set.shown()[j].look.rgb) * 5 < own);
            }
            const int gaps = gaps_along(image, y, y, rgb);
            QVERIFY2(i == 0 ? gaps == 0 : gaps > 20, qPrintable(QString::number(gaps)));
        }
    }

    // The kept lines serve only the frame they were made for.
    void cached_lines_are_redone_in_a_new_frame()
    {
        ComparisonFlight rising = flight("a", 0, 0);
        for (qsizetype i = 0; i < rising.time_s.size(); ++i) {
            rising.altitude_m[i] = double(i);
            rising.velocity_ms.append(i % 7);
        }
        ComparisonSet set;
        set.add(rising, 0.0);
        const ShownComparison &shown = set.shown()[0];
        // Each call paints onto a fresh blank image, so two results can be compared as whole
        // pictures. The call with a null cache serves as the reference.
        const auto paint = [&](const GraphFrame &frame, OverlayLineCache *cache) {
            QImage image = blank();
            QPainter painter(&image);
            paint_overlay(painter, frame, shown.series, shown.look.rgb, shown.look.altitude_style,
                          cache);
            // Locals are destroyed only after the return value has been made, so without this the
            // painter would still be active on the image while it is returned.
            painter.end();
            return image;
        };
        const GraphFrame whole = frame_100_s();
        const GraphFrame zoomed = *make_frame(QSize(800, 400), TimeWindow{20, 40}, 100, 10);
        OverlayLineCache cache;
        QCOMPARE(paint(whole, &cache), paint(whole, nullptr));
        QCOMPARE(paint(whole, &cache), paint(whole, nullptr)); // from the cache
        // The cache was last used for the whole window, so this fails if those lines are reused
        // for the narrower one.
        QCOMPARE(paint(zoomed, &cache), paint(zoomed, nullptr));
        // Backs up the check above: if both frames gave the same picture, stale lines would go
        // unnoticed.
        QVERIFY(paint(zoomed, nullptr) != paint(whole, nullptr));
    }

    void event_marks_are_drawn_in_the_comparisons_colour_where_aligned()
    {
        ComparisonSet set;
        set.add(flight("a", 0.5, 0, {{"APOGEE", 25}}), 10.0); // drawn at 35 s
        ComparisonFlight unaligned = flight("b", 0.5, 0, {{"APOGEE", 60}});
        unaligned.lift_off_time_s.reset(); // its lift-off unknown: left where it is
        set.add(unaligned, 10.0);
        const GraphFrame frame = frame_100_s();
        QImage image = blank();
        {
            QPainter painter(&image);
            paint_comparison_events(painter, frame, set.shown());
        }
        // Flooring gives the pixel column the mark is drawn in: 60 + 35 * 6.7 = 294.5 is column
        // 294.
        const int x_a = int(std::floor(frame.time_to_x(35)));
        const int x_b = int(std::floor(frame.time_to_x(60)));
        // 25 s is the first flight's apogee on its own clock, before the 10 s shift. Its colour
        // showing up there would mean it was drawn unaligned.
        const int x_unaligned = int(std::floor(frame.time_to_x(25)));
        // Starts 20 pixels below the plot's top and stops 40 above its bottom, so the labels in
        // the lowest rows are not counted as part of the mark.
        const QRect column_a(x_a, TOP_MARGIN + 20, 1, frame.plot_h() - 60);
        const QRect column_b(x_b, TOP_MARGIN + 20, 1, frame.plot_h() - 60);
        const QRgb a = set.shown()[0].look.rgb;
        const QRgb b = set.shown()[1].look.rgb;
        QVERIFY(count_near(image, column_a, a, 4) > 30);
        QVERIFY(count_near(image, column_a, a, 4) < column_a.height() - 20); // dashed
        QVERIFY(count_near(image, column_b, b, 4) > 30);
        QCOMPARE(count_near(image, column_b, a, 4), 0);
        QCOMPARE(count_near(image, QRect(x_unaligned, TOP_MARGIN, 1, frame.plot_h()), a, 60), 0);

        // The labels sit in the plot's lowest rows, in the comparison's colour.
        const QFontMetricsF metrics{QFont()};
        const QList<std::optional<QRectF>> boxes =
            comparison_event_label_boxes(frame, set.shown(), 16, {}, metrics);
        QCOMPARE(boxes.size(), qsizetype(2));
        QVERIFY(boxes[0] && boxes[1]);
        QVERIFY(boxes[0]->bottom() >= TOP_MARGIN + frame.plot_h() - 20);
        QVERIFY(count_near(image, boxes[0]->toAlignedRect(), a, 60) > 5);
    }

    // A font too large for the usual box grows it: rows as tall as the font's line, and wide
    // enough for the longest difference line; the usual font keeps the usual box.
    void the_legend_box_holds_its_text_in_a_large_font()
    {
        const GraphFrame frame = frame_100_s();
        const QList<LegendEntry> entries{{"çok uzun bir simülasyon dosyasının adı.csv",
                                          "Δ apogee: −123.4 m (−16.7 %)", comparison_look(0).rgb}};
        QFont small;
        small.setPixelSize(10);
        QCOMPARE(overlay_legend_box(frame, small, entries), overlay_legend_box(frame, 1));
        QFont large;
        large.setPixelSize(24);
        const QRectF box = overlay_legend_box(frame, large, entries);
        const QFontMetricsF metrics(large);
        QVERIFY(box.width() >= metrics.horizontalAdvance(entries[0].difference) + 12);
        // One entry takes three rows, the heading, its name and its difference, plus 12 pixels of
        // padding.
        QVERIFY(box.height() >= 3 * metrics.height() + 12);
        QVERIFY(box.width() <= frame.plot_w());
        // The right edge stays put, so a wider box grows to the left.
        QCOMPARE(box.right(), overlay_legend_box(frame, 1).right());
    }

    void the_legend_lists_each_comparison_with_its_difference()
    {
        const GraphFrame frame = frame_100_s();
        // A further entry adds two rows of 18 pixels, and leaving out the count means one entry.
        QCOMPARE(overlay_legend_box(frame).height() + 2 * 18,
                 overlay_legend_box(frame, 2).height());
        QImage image = blank();
        // The first entry gives no line style and relies on the default, which the check on its
        // stroke expects to be solid.
        const QList<LegendEntry> entries{
            {"a", "Δ apogee: +1.0 m", comparison_look(0).rgb},
            {"b", "Δ apogee: −2.0 m", comparison_look(1).rgb, comparison_look(1).altitude_style},
            {"c", "Δ apogee: —", comparison_look(2).rgb, comparison_look(2).altitude_style}};
        {
            QPainter painter(&image);
            paint_overlay_legend(painter, frame, "uçuş", entries);
        }
        const QRectF box = overlay_legend_box(frame, 3);
        // Each entry's stroke, rows 1, 3 and 5 of the box: the first solid, the others dashed,
        // the lighter grey brighter than the darker.
        QList<int> lit_columns;
        QList<int> brightest;
        for (int i = 0; i < 3; ++i) {
            // Skips the 6 pixel padding and the heading row, then takes the middle of every second
            // row: 33, 69 and 105 pixels below the box's top.
            const int y = int(box.top() + 6 + (1 + 2 * i + 0.5) * 18);
            int lit = 0;
            int bright = 0;
            for (int x = int(box.left()) + 6; x <= int(box.left()) + 24; ++x) {
                int column = 0;
                // Takes the brightest of three rows, so the stroke is found even if rounding puts
                // it a pixel above or below. One channel is enough because the strokes are grey.
                for (int dy = -1; dy <= 1; ++dy)
                    column = std::max(column, qRed(image.pixel(x, y + dy)));
                lit += column > qRed(TOOLTIP_FILL_ARGB) + 30;
                bright = std::max(bright, column);
            }
            lit_columns.append(lit);
            brightest.append(bright);
        }
        // The scan covers 19 columns, so a solid stroke may miss one of them, while a dashed one
        // must leave at least 4 unlit.
        QVERIFY2(lit_columns[0] >= 18, qPrintable(QString::number(lit_columns[0])));
        QVERIFY(lit_columns[1] >= 6 && lit_columns[1] < 16);
        QVERIFY(lit_columns[2] >= 6 && lit_columns[2] < 16);
        QVERIFY(brightest[1] > brightest[0] && brightest[0] > brightest[2]);
    }
};

// This macro creates the application object that font metrics and text painting need.
QTEST_MAIN(TestComparisonOverlay)
#include "test_comparison_overlay.moc"
