#pragma once

#include "views/graph_hover.h"
#include "views/graph_mapping.h"
#include "views/graph_series.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>
#include <optional>

class QMenu;

namespace tavorin {

// The picture of one flight: altitude over time as a thick line coloured by phase, velocity as a
// dashed line on a symmetric scale at the right; wheel zoom on the time axis, a hover marker with
// tooltip, zoom reset and PNG export.
//
// Everything but the marker and tooltip is kept as a cached picture until the data, the size,
// the zoom or the font change, so mouse moves only draw the marker and tooltip over it.
class SimpleGraphWidget : public QWidget {
    Q_OBJECT

public:
    explicit SimpleGraphWidget(QWidget *parent = nullptr);

    // Copies the samples. `times` and `altitudes` are paired element by element; should they
    // differ in length, the longer is cut to the shorter. Empty `velocities` become 0.0 for
    // every sample; `phases` may be shorter than `times`.
    void set_data(const QList<double> &times, const QList<double> &altitudes,
                  const QList<double> &velocities = {}, const QList<int> &phases = {});

    // Asks for a file name and saves the current picture, hover look included, as PNG. Reports
    // nothing: no data, a cancelled dialog and a failed save all end silently.
    void export_png();

    // The menu contextMenuEvent opens: export, then zoom reset. The caller owns it.
    std::unique_ptr<QMenu> build_context_menu();

    const QList<double> &times() const { return times_; }
    const QList<double> &altitudes() const { return altitudes_; }
    const QList<double> &velocities() const { return velocities_; }
    const QList<int> &phases() const { return phases_; }
    const std::optional<QPoint> &hover_pos() const { return hover_pos_; }
    const std::optional<double> &full_min_t() const { return full_min_t_; }
    const std::optional<double> &full_max_t() const { return full_max_t_; }
    const std::optional<double> &view_min_t() const { return view_min_t_; }
    const std::optional<double> &view_max_t() const { return view_max_t_; }

    // How often the static picture has been drawn (not reused from the cache) so far.
    int static_picture_renders() const { return static_picture_renders_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    graph::GraphSeries series() const;
    std::optional<graph::TimeWindow> full_range() const;
    std::optional<graph::TimeWindow> view_window() const;
    void set_view_window(const std::optional<graph::TimeWindow> &window);
    void reset_zoom();
    std::optional<graph::GraphFrame> current_frame() const;
    std::optional<graph::HoverLook> current_hover_look(const graph::GraphFrame &frame) const;
    bool static_picture_current(const graph::GraphFrame &frame, qreal device_pixel_ratio) const;
    void refresh_static_picture(const graph::GraphFrame &frame, qreal device_pixel_ratio);

    QList<double> times_;
    QList<double> altitudes_;
    QList<double> velocities_;
    QList<int> phases_;
    std::optional<QPoint> hover_pos_;
    std::optional<double> full_min_t_;
    std::optional<double> full_max_t_;
    std::optional<double> view_min_t_;
    std::optional<double> view_max_t_;

    // Over all samples, fixed until the next set_data.
    double altitude_max_m_ = 1.0;
    double velocity_magnitude_ms_ = 1.0;
    bool times_sorted_ = true;

    // The static picture and what it was drawn for.
    QImage static_picture_;
    bool static_picture_stale_ = true;
    qsizetype static_visible_samples_ = 0;
    int static_picture_renders_ = 0;
    QRect painted_hover_bounds_; // where the last paint drew the hover look
};

} // namespace tavorin
