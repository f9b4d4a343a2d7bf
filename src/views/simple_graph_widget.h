#pragma once

#include "common/length_unit.h"
#include "flight/comparison_flight.h"

#include <QList>
#include <QPoint>
#include <QStringList>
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
// Beyond that: the flight's events as dashed lines (while shown), an A/B ruler (Shift+click
// twice; Esc, double-click and zoom reset clear it), panning of a zoomed view by dragging and by
// the keys + − ← → Home, and a second flight laid over the first, aligned on lift-off.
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

    // Saves the picture as it is when called, hover look included, as PNG under a name the save
    // dialog asks for (proposing the folder last chosen, else the user's documents folder). No
    // data or a cancelled dialog end silently; a failed save shows the "Hata" box with the reason.
    void export_png();

    // The menu contextMenuEvent opens: export, zoom reset, "Olayları göster", comparison and
    // CSV export. The caller owns it.
    std::unique_ptr<QMenu> build_context_menu();

    // The shown flight's name in a comparison's legend.
    void set_flight_name(const QString &name);

    // One marker per event, `labels` paired with `times_s`; set_data clears them. They are
    // drawn only while events are shown (off at first).
    void set_event_marks(const QList<double> &times_s, const QStringList &labels);
    void set_events_shown(bool shown);
    bool events_shown() const;

    // A second flight over this one in place of any shown, moved so that its `lift_off_s` meets
    // this flight's lift-off; the scales then cover both. It stays across set_data, moved to
    // the new flight.
    void set_comparison(const QString &name, const QList<double> &times_s,
                        const QList<double> &altitudes_m, const QList<double> &velocities_ms,
                        std::optional<double> lift_off_s);
    // Up to three compared flights at once, each in its own grey and dash, with their events;
    // false (nothing changed) when three are shown already.
    bool add_comparison(const ComparisonFlight &flight);
    void remove_comparison(qsizetype index);
    void clear_comparison();
    bool has_comparison() const;
    qsizetype comparison_count() const;
    // The compared flights as given, on their own clocks, in the order they were added.
    QList<ComparisonFlight> comparison_flights() const;
    // The sample rate a compared dump is decoded at.
    void set_comparison_rate_hz(double frequency_hz);
    // Asks for a dump, a flight CSV or a simulation export and lays its flight over this one;
    // a file that cannot be read gives one "Hata" box and changes nothing.
    void compare_with_file();

    // The unit of the axis, tooltip, ruler and legend texts (metres at first); the samples stay
    // in metres. The menu's "Birim: m / ft" chooses it and says so with units_chosen.
    void set_units(LengthUnit unit);
    LengthUnit units() const;

    // The ruler's marks (time of A, time of B), when set.
    std::optional<double> ruler_a_time_s() const;
    std::optional<double> ruler_b_time_s() const;

    const QList<double> &times() const;
    const QList<double> &altitudes() const;
    const QList<double> &velocities() const;
    const QList<int> &phases() const;
    const std::optional<QPoint> &hover_pos() const;
    const std::optional<double> &full_min_t() const;
    const std::optional<double> &full_max_t() const;
    const std::optional<double> &view_min_t() const;
    const std::optional<double> &view_max_t() const;

signals:
    void events_shown_changed(bool shown);
    // "CSV olarak dışa aktar" was chosen; whoever holds the flight writes it.
    void csv_export_requested();
    // A comparison was added or removed.
    void comparisons_changed();
    // The user chose a unit in the menu.
    void units_chosen(LengthUnit unit);
    // "Excel çalışma kitabı olarak dışa aktar…" was chosen.
    void xlsx_export_requested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend struct SimpleGraphWidgetTestAccess; // tests read the picture cache's counters

    void reset_zoom();
    void reset_view();
    // "Bir karşılaştırmayı kaldır" with an entry per comparison, when two or more are shown.
    void add_remove_one_menu(QMenu &menu);
    void add_units_menu(QMenu &menu);
    // Key steps on a shown flight; false when there is nothing to move.
    bool zoom_about_centre(int angle_delta_y);
    bool pan_by_s(double shift_s);

    std::unique_ptr<graph::GraphWidgetState> state_;
};

} // namespace tavorin
