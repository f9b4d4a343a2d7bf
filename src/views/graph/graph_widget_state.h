#pragma once

#include "views/graph/comparison_set.h"
#include "views/graph/event_markers.h"
#include "views/graph/graph_hover.h"
#include "views/graph/graph_mapping.h"
#include "views/graph/graph_overlay.h"
#include "views/graph/graph_ruler.h"
#include "views/graph/graph_series.h"
#include "views/graph/series_summary.h"
#include "views/save_location.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <optional>

namespace tavorin::graph {

// Everything SimpleGraphWidget knows about its flight and its cached picture, kept apart from the
// widget so the widget's public header stays free of the graph's pieces.
//
// The static picture (all but the hover look) is redrawn only when the data, the size, the zoom
// or the font change, so mouse moves only draw the marker and tooltip over it.
struct GraphWidgetState {
    QList<double> times;
    QList<double> altitudes;
    QList<double> velocities;
    QList<int> phases;
    std::optional<QPoint> hover_pos;
    std::optional<double> full_min_t;
    std::optional<double> full_max_t;
    std::optional<double> view_min_t;
    std::optional<double> view_max_t;

    // Over all samples of both flights, fixed until the next set_data or comparison.
    double altitude_max_m = 1.0;
    double velocity_magnitude_ms = 1.0;
    bool times_sorted = true;
    SeriesSummary summary; // of the shown flight's samples, made by set_samples

    // Events, the ruler and the second flight; a new flight clears the first two and moves the
    // second to its lift-off.
    QList<EventMarker> event_markers;
    bool events_shown = false;
    Ruler ruler;
    QString flight_name = QStringLiteral("Bu uçuş");
    ComparisonSet comparisons;
    QString legend_difference;            // the first comparison's, as last drawn; read by tests
    QStringList legend_differences;       // every comparison's, as last drawn; read by tests
    double comparison_rate_hz = 200.0;    // a compared dump's sample rate
    LengthUnit unit = LengthUnit::Metres; // of the texts drawn

    // A left-button drag that pans a zoomed view: where it began and the window then.
    std::optional<double> drag_start_x;
    TimeWindow drag_start_window;

    // The static picture and what it was drawn for.
    QImage static_picture;
    bool static_picture_stale = true;
    qsizetype static_visible_samples = 0;
    int static_picture_renders = 0; // drawn afresh, not reused from the cache; read by tests
    QRect painted_hover_bounds;     // where the last paint drew the hover look

    SaveLocation png_location; // where the PNG export's dialog proposes its file

    // Takes the samples as set_data describes and derives the scales.
    void set_samples(const QList<double> &new_times, const QList<double> &new_altitudes,
                     const QList<double> &new_velocities, const QList<int> &new_phases);

    // A compared flight on its own clock, added after the others; its lift-off is met with this
    // flight's. False (nothing changed) when three are shown already.
    bool add_overlay(const ComparisonFlight &flight);
    void remove_overlay(qsizetype index);
    void clear_overlay();
    void set_event_markers(const QList<EventMarker> &markers);
    void set_events_shown(bool shown);

    GraphSeries series() const;
    std::optional<TimeWindow> full_range() const;
    std::optional<TimeWindow> view_window() const;
    // Returns whether the window changed (and so the picture went stale).
    bool set_view_window(const std::optional<TimeWindow> &window);

    // The shown flight's sample nearest to widget x, as a ruler mark; none off the plot.
    std::optional<RulerMark> ruler_mark_at(const GraphFrame &frame, int x) const;

    std::optional<GraphFrame> frame(QSize widget_size) const;
    // The hover's marker and tooltip, the box grown to its text in `font`.
    std::optional<HoverLook> hover_look_in(const GraphFrame &frame, const QFont &font) const;
    bool static_picture_current(const GraphFrame &frame, qreal device_pixel_ratio) const;
    void set_unit(LengthUnit new_unit);
    void refresh_static_picture(const GraphFrame &frame, qreal device_pixel_ratio,
                                const QFont &font);

private:
    void align_overlay();
    void derive_scales();
};

} // namespace tavorin::graph
