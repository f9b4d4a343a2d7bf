#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <optional>

class QMenu;

namespace tavorin {

namespace graph {
struct GraphWidgetState;
}

// The picture of one flight: altitude over time as a thick line coloured by phase, velocity as a
// dashed line on a symmetric scale at the right; wheel zoom on the time axis, a hover marker with
// tooltip, zoom reset and PNG export.
//
// Everything but the marker and tooltip is kept as a cached picture until the data, the size,
// the zoom or the font change, so mouse moves only draw the marker and tooltip over it. The
// pieces that compute and draw it live in views/graph/.
class SimpleGraphWidget : public QWidget {
    Q_OBJECT

public:
    explicit SimpleGraphWidget(QWidget *parent = nullptr);
    ~SimpleGraphWidget() override;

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

    const QList<double> &times() const;
    const QList<double> &altitudes() const;
    const QList<double> &velocities() const;
    const QList<int> &phases() const;
    const std::optional<QPoint> &hover_pos() const;
    const std::optional<double> &full_min_t() const;
    const std::optional<double> &full_max_t() const;
    const std::optional<double> &view_min_t() const;
    const std::optional<double> &view_max_t() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend struct SimpleGraphWidgetTestAccess; // tests read the picture cache's counters

    void reset_zoom();

    std::unique_ptr<graph::GraphWidgetState> state_;
};

} // namespace tavorin
