// SimpleGraphWidget's comparisons: up to three flights from files, laid over the shown one.

#include "flight/comparison_flight.h"
#include "views/graph/graph_widget_state.h"
#include "views/simple_graph_widget.h"
#include "views/user_dialogs.h"

#include <QMenu>

namespace tavorin {

void SimpleGraphWidget::compare_with_file()
{
    // Without a shown flight there is nothing to lay another over, so no file is asked for.
    if (state_->times.isEmpty())
        return;
    const QString path = user_dialogs().open_file_name(
        this, QStringLiteral("Karşılaştırılacak uçuşu aç"), QString(),
        QStringLiteral("Döküm, uçuş CSV'si veya simülasyon (*.bin *.csv *.txt);;Tüm dosyalar (*)"));
    if (path.isEmpty())
        return;
    // The result carries either a flight or the error text shown below.
    const ComparisonLoadResult loaded = load_comparison_flight(path, state_->comparison_rate_hz);
    if (!loaded.flight) { // the shown flight and any earlier comparison stay as they were
        user_dialogs().show_message(this, UserDialogs::MessageKind::Critical,
                                    QStringLiteral("Hata"), loaded.error);
        return;
    }
    add_comparison(*loaded.flight);
}

void SimpleGraphWidget::set_comparison(const QString &name, const QList<double> &times_s,
                                       const QList<double> &altitudes_m,
                                       const QList<double> &velocities_ms,
                                       std::optional<double> lift_off_s)
{
    ComparisonFlight flight;
    flight.name = name;
    flight.time_s = times_s;
    flight.altitude_m = altitudes_m;
    flight.velocity_ms = velocities_ms;
    flight.lift_off_time_s = lift_off_s;
    // Emptying the list first makes this a replacement and guarantees room, even with three
    // flights shown. Clearing it directly, not through clear_comparison, keeps it to one
    // comparisons_changed signal.
    state_->comparisons.clear();
    state_->add_overlay(flight);
    update();
    emit comparisons_changed();
}

bool SimpleGraphWidget::add_comparison(const ComparisonFlight &flight)
{
    // A refused flight returns before the repaint and the signal, so listeners hear only of real
    // additions.
    if (!state_->add_overlay(flight))
        return false;
    update();
    emit comparisons_changed();
    return true;
}

void SimpleGraphWidget::remove_comparison(qsizetype index)
{
    // With two flights shown, 0 and 1 are valid; -1 or 2 is ignored without a signal.
    if (index < 0 || index >= state_->comparisons.size())
        return;
    state_->remove_overlay(index);
    update();
    emit comparisons_changed();
}

qsizetype SimpleGraphWidget::comparison_count() const
{
    return state_->comparisons.size();
}

QList<ComparisonFlight> SimpleGraphWidget::comparison_flights() const
{
    // Returned by value, so the caller's list is unaffected by later additions and removals.
    return state_->comparisons.flights();
}

void SimpleGraphWidget::add_remove_one_menu(QMenu &menu)
{
    const QList<ComparisonFlight> &flights = state_->comparisons.flights();
    if (flights.size() < 2)
        return; // with one, "Karşılaştırmayı kaldır" says it all
    QMenu *one = menu.addMenu(QStringLiteral("Bir karşılaştırmayı kaldır"));
    for (qsizetype i = 0; i < flights.size(); ++i) {
        QAction *action = one->addAction(flights[i].name);
        // The entry holds a position, not a flight. Removing entry 0 moves the old entry 1 to 0,
        // so a menu must not be used again after a removal; contextMenuEvent builds a fresh one
        // each time.
        connect(action, &QAction::triggered, this, [this, i] { remove_comparison(i); });
    }
}

} // namespace tavorin
