// SimpleGraphWidget's "Karşılaştır…": a second flight from a file, laid over the first.

#include "flight/comparison_flight.h"
#include "views/graph/graph_widget_state.h"
#include "views/simple_graph_widget.h"
#include "views/user_dialogs.h"

namespace tavorin {

void SimpleGraphWidget::compare_with_file()
{
    if (state_->times.isEmpty())
        return;
    const QString path = user_dialogs().open_file_name(
        this, QStringLiteral("Karşılaştırılacak uçuşu aç"), QString(),
        QStringLiteral("Döküm, uçuş CSV'si veya simülasyon (*.bin *.csv *.txt);;Tüm dosyalar (*)"));
    if (path.isEmpty())
        return;
    const ComparisonLoadResult loaded = load_comparison_flight(path, state_->comparison_rate_hz);
    if (!loaded.flight) { // the shown flight and any earlier comparison stay as they were
        user_dialogs().show_message(this, UserDialogs::MessageKind::Critical,
                                    QStringLiteral("Hata"), loaded.error);
        return;
    }
    const ComparisonFlight &second = *loaded.flight;
    set_comparison(second.name, second.time_s, second.altitude_m, second.velocity_ms,
                   second.lift_off_time_s);
}

QList<SimpleGraphWidget::ShownComparison> SimpleGraphWidget::comparisons() const
{
    if (!state_->overlay)
        return {};
    const graph::OverlaySeries &overlay = *state_->overlay;
    return {{overlay.name, overlay.times, overlay.altitudes, overlay.velocities}};
}

} // namespace tavorin
