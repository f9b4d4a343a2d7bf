// Files that decode but are no altimeter's dump: shown, warned about, recorded only on request.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "flight/flight_plausibility.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "views/user_dialogs.h"

namespace tavorin {

bool MainWindow::may_record_in_logbook(const QString &dump_path, const Flight &flight)
{
    const FlightPlausibility plausibility = flight_plausibility(flight);
    if (plausibility.plausible)
        return true;
    append_log(format_text(">>> UYARI: {}", implausible_flight_text(plausibility)));
    if (!logbook)
        return false;
    // Opened from the logbook's page: the user said yes when it was recorded.
    for (int row = 0; row < logbook_model->rowCount(); ++row) {
        if (logbook_model->entry(row).dump_path == dump_path)
            return true;
    }
    return dialogs_->ask_question(this, QStringLiteral("Uçuş Defteri"),
                                  QStringLiteral("Bu dosya bir altimetre dökümüne benzemiyor.\n\n"
                                                 "Yine de deftere ekle?"));
}

} // namespace tavorin
