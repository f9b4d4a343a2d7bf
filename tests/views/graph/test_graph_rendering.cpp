/*
 * Draws flights into off-screen images and compares the pictures pixel by pixel. One test paints
 * the same flight with every line piece and with automatic thinning, then checks piece counts,
 * pixel differences and the columns in which the phase colours appear. The other compares dashes
 * cut by dash_polylines() and drawn with a solid pen against Qt's own dashed pen. The limits are
 * shares of pixels or columns, not exact equality, because thinning may change single pixels.
 * Checks on the amount of ink keep two blank pictures from passing as equal.
 */
#include "support/graph_flight_builder.h"
#include "views/graph/dashed_polyline.h"
#include "views/graph/graph_renderer.h"
#include "views/graph/graph_style.h"
#include "views/graph/sample_search.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <map>

using namespace tavorin::graph;
using tavorin::test::GraphFlight;

namespace {

// Also the size of the column bitsets, so it must be a compile-time constant, and no picture
// scanned for phase colours may be wider: bitset::set() throws past the end.
constexpr int WIDTH = 1600;
constexpr int HEIGHT = 900;

struct Rendering {
    QImage image;
    StaticPaintStats stats;
};

// Builds series and frame from the flight alone, so two calls differ just in the detail asked for.
// The value() calls throw when no time range or frame can be made, so the flight needs a usable
// time range.
Rendering render(const GraphFlight &flight, LineDetail detail)
{
    const GraphSeries series{flight.times, flight.altitudes, flight.velocities, flight.phases,
                             times_are_sorted(flight.times)};
    const GraphFrame frame =
        make_frame(QSize(WIDTH, HEIGHT), full_time_range(flight.times).value(),
                   altitude_maximum(flight.altitudes), velocity_magnitude(flight.velocities))
            .value();
    // The pixels start uninitialised and are not filled here; the comparison relies on
    // paint_static_graph() covering the whole picture.
    Rendering rendering{QImage(WIDTH, HEIGHT, QImage::Format_RGB32), {}};
    QPainter painter(&rendering.image);
    rendering.stats = paint_static_graph(painter, frame, series, detail);
    return rendering;
}

// Every `stride`-th altitude and every other such velocity not a number.
GraphFlight with_gaps(GraphFlight flight, qsizetype stride)
{
    // With a stride of 1500 the altitude gaps fall at 750, 2250, 3750 and so on, and the velocity
    // gaps at 750, 3750, 6750. Some gaps thus hit both lines and others the altitude alone.
    for (qsizetype i = stride / 2; i < flight.times.size(); i += stride) {
        flight.altitudes[i] = std::numeric_limits<double>::quiet_NaN();
        if ((i / stride) % 2 == 0)
            flight.velocities[i] = std::numeric_limits<double>::quiet_NaN();
    }
    return flight;
}

// The four lists are reversed together so that a sample keeps its own values. render() works out
// the sorted flag afresh and so sees the falling times.
GraphFlight reversed(GraphFlight flight)
{
    std::reverse(flight.times.begin(), flight.times.end());
    std::reverse(flight.altitudes.begin(), flight.altitudes.end());
    std::reverse(flight.velocities.begin(), flight.velocities.end());
    std::reverse(flight.phases.begin(), flight.phases.end());
    return flight;
}

struct PixelComparison {
    qsizetype differing = 0; // any channel differs
    qsizetype glaring = 0;   // a channel differs by more than a quarter of its range
    qsizetype ink = 0;       // not background in either picture
};

// Both images must have the same size, since the loops run over the first. Ink is counted before
// equal pixels are skipped, so it covers matching pixels too.
PixelComparison compare(const QImage &a, const QImage &b)
{
    PixelComparison result;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pb = b.pixel(x, y);
            if (pa != BACKGROUND_RGB || pb != BACKGROUND_RGB)
                ++result.ink;
            if (pa == pb)
                continue;
            ++result.differing;
            // The largest channel difference counts, not the sum: (200, 100, 50) against (200,
            // 170, 60) gives 70, which is glaring.
            const int most =
                std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                          std::abs(qBlue(pa) - qBlue(pb))});
            if (most > 64)
                ++result.glaring;
        }
    }
    return result;
}

// For each phase colour, the pixel columns holding at least one pixel of exactly that colour.
using ColourColumns = std::map<QRgb, std::bitset<WIDTH>>;

ColourColumns phase_colour_columns(const QImage &image)
{
    ColourColumns columns;
    // Enters the colours before the scan, so a colour that is not drawn still has an empty set and
    // the later at() calls find their key.
    for (int phase = 0; phase <= 7; ++phase)
        columns[phase_rgb(phase)];
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only an exact match counts, which leaves out edge pixels blended with the background
            // by antialiasing.
            const auto found = columns.find(image.pixel(x, y));
            if (found != columns.end())
                found->second.set(size_t(x));
        }
    }
    return columns;
}

// The columns and their neighbours.
std::bitset<WIDTH> widened(const std::bitset<WIDTH> &columns)
{
    // Column 5 becomes 4, 5 and 6; bits shifted past either end are dropped.
    return columns | (columns << 1) | (columns >> 1);
}

} // namespace

Q_DECLARE_METATYPE(GraphFlight)

class TestGraphRendering : public QObject {
    Q_OBJECT

private slots:
    void thinned_flight_looks_like_every_piece_data()
    {
        QTest::addColumn<GraphFlight>("flight");

        QTest::newRow("smooth") << tavorin::test::make_graph_flight(20'000);
        QTest::newRow("barometric noise") << tavorin::test::make_graph_flight(30'000, 120, 0.5);
        QTest::newRow("heavy noise") << tavorin::test::make_graph_flight(60'000, 120, 5.0);
        QTest::newRow("short and dense") << tavorin::test::make_graph_flight(20'000, 3, 0.2);
        QTest::newRow("values missing here and there")
            << with_gaps(tavorin::test::make_graph_flight(30'000, 120, 0.5), 1'500);
        QTest::newRow("times running backwards")
            << reversed(tavorin::test::make_graph_flight(20'000, 120, 0.5));
    }
    void thinned_flight_looks_like_every_piece()
    {
        QFETCH(GraphFlight, flight);
        const Rendering every_piece = render(flight, LineDetail::EveryPiece);
        const Rendering thinned = render(flight, LineDetail::Automatic);

        // The thinning took place: far fewer pieces than samples.
        QCOMPARE(thinned.stats.visible_samples, flight.times.size());
        // Altitudes 1, NaN, 3, 4 hold one whole piece, from 3 to 4: a lone gap costs the two
        // pieces that touch it.
        qsizetype whole_pieces = 0; // both ends finite
        for (qsizetype i = 1; i < flight.altitudes.size(); ++i)
            whole_pieces +=
                std::isfinite(flight.altitudes[i - 1]) && std::isfinite(flight.altitudes[i]);
        // Confirms that the reference picture really is unthinned, as the comparisons below depend
        // on it.
        QCOMPARE(every_piece.stats.altitude_pieces, whole_pieces);
        // Multiplying avoids the rounding of an integer division: out of 19,999 pieces at most
        // 3,999 may remain.
        QVERIFY2(thinned.stats.altitude_pieces * 5 < every_piece.stats.altitude_pieces,
                 qPrintable(QString::number(thinned.stats.altitude_pieces)));

        const PixelComparison pixels = compare(every_piece.image, thinned.image);
        // The share is of the whole picture of 1,440,000 pixels, so fewer than 14,400 may differ.
        const double all_share = double(pixels.differing) / (WIDTH * HEIGHT);
        QVERIFY(pixels.ink > 20'000); // lines, grid and labels were drawn
        QVERIFY2(all_share < 0.01,
                 qPrintable(QStringLiteral("%1 of %2 pixels differ (%3 of the drawn ones)")
                                .arg(pixels.differing)
                                .arg(WIDTH * HEIGHT)
                                .arg(pixels.ink)));
        // Clearly visible differences are rarer still.
        QVERIFY2(pixels.glaring * 400 < WIDTH * HEIGHT,
                 qPrintable(QString::number(pixels.glaring)));

        const ColourColumns expected = phase_colour_columns(every_piece.image);
        const ColourColumns actual = phase_colour_columns(thinned.image);
        for (const auto &[rgb, columns] : expected) {
            const std::bitset<WIDTH> &other = actual.at(rgb);
            // Columns with the colour in at least one picture. For 300 of them, 3 may disagree. A
            // colour absent from both passes as 0 <= 0, which is why the presence of the phases is
            // checked separately at the end.
            const size_t both = (columns | other).count();
            // Where a phase ends, a cap may reach one column further in either picture.
            const size_t either_only =
                (columns & ~widened(other)).count() + (other & ~widened(columns)).count();
            QVERIFY2(either_only * 100 <= both,
                     qPrintable(QStringLiteral("%1: %2 of %3 columns disagree")
                                    .arg(QColor(rgb).name())
                                    .arg(either_only)
                                    .arg(both)));
        }
        // Every phase of the flight shows in both, in the same pixel columns.
        for (const int phase : {1, 2, 3, 4, 5, 6, 7})
            QVERIFY(expected.at(phase_rgb(phase)).any());
    }

    void dash_by_dash_matches_a_dashed_path()
    {
        QList<QPointF> points;
        // A slow wave with a faster one on top, so that dashes bend across many vertices and meet
        // both steep and flat parts.
        for (int i = 0; i <= 1400; ++i)
            points.append({60.0 + i, 450 + 300 * std::sin(i / 90.0) + 40 * std::sin(i / 7.0)});
        QPen dashed(QColor(VELOCITY_RGB), 2, Qt::DashLine);
        dashed.setCosmetic(true);
        // Copied from the dashed pen so that colour, width and cap are the same and the style is
        // the sole difference.
        QPen solid = dashed;
        solid.setStyle(Qt::SolidLine);

        QImage path_image(WIDTH, HEIGHT, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. Filling before the copy gives both pictures the
        // same background.
        path_image.fill(BACKGROUND_RGB);
        QImage dash_image = path_image;
        {
            // The enclosing block ends the painter before the image is read.
            QPainter painter(&path_image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(dashed);
            // One path for the whole line lets Qt carry the dash pattern across the vertices;
            // separate lines would restart it at each point.
            QPainterPath path(points.first());
            for (const QPointF &point : points)
                path.lineTo(point);
            painter.drawPath(path);
        }
        {
            QPainter painter(&dash_image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(solid);
            // The 2.0 must equal the pen width, because Qt measures dash lengths in pen widths.
            for (const QPolygonF &dash : dash_polylines(points, 2.0))
                painter.drawPolyline(dash);
        }
        const PixelComparison pixels = compare(path_image, dash_image);
        QVERIFY(pixels.ink > 5000);
        // Measured against the ink here, not the whole picture: fewer than one drawn pixel in a
        // thousand may differ.
        QVERIFY2(pixels.differing * 1000 < pixels.ink,
                 qPrintable(QStringLiteral("%1 of %2").arg(pixels.differing).arg(pixels.ink)));
    }
};

// Drawing text needs a GUI application object, so the guiless main of the other graph tests would
// not do here.
QTEST_MAIN(TestGraphRendering)
#include "test_graph_rendering.moc"
