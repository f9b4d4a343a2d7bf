// The flight on screen: a dump shown at its own rate, and every page following the one holder
// whenever the flight or its rate changes.
#include "shell/main_window.h"

#include "common/text_format.h"
#include "flight/flight_analysis.h"
#include "logbook/flight_logbook.h"
#include "session/shown_flight.h"
#include "shell/flight_documents.h"
#include "views/flight_analysis_page.h"
#include "views/flight_csv_export.h"
#include "views/flight_data_table.h"
#include "views/graph_samples.h"
#include "views/simple_graph_widget.h"

#include <QStatusBar>
#include <QTime>

#include <exception>

namespace tavorin {
namespace {

// Turkish for "WARNING: the data could not be decoded". show_dump() and change_shown_rate() both
// log it first, followed by the decoder's own line when there is one.
const QString UNDECODED_LINE = QStringLiteral(">>> UYARI: Veri çözülemedi.");

} // namespace

// To be called once, since a second call would connect both signals again and run each slot twice
// per signal. as_is() is used because reaching the page in the usual way would have its parts made
// here, and connecting needs only the object.
void MainWindow::follow_shown_flight()
{
    connect(shown_flight, &ShownFlight::changed, this, &MainWindow::show_shown_flight);
    connect(analysis_page.as_is(), &FlightAnalysisPage::rate_requested, this,
            &MainWindow::change_shown_rate);
}

double MainWindow::default_rate_hz() const
{
    // 200 Hz stands in when flight_frequency is not set. console_settings.cpp holds the same
    // default in a constant of its own, so a change to one has to be made in the other for window
    // and tool to agree.
    return setting_number(config, "flight_frequency", 200.0);
}

bool MainWindow::show_dump(const QByteArray &dump, const QString &source_path)
{
    // An empty result means the dump was accepted. Nothing is drawn here in that case: the pages
    // are filled by show_shown_flight(), which is connected to the changed signal.
    const std::optional<ShowRefusal> refusal =
        shown_flight->show(dump, source_path, flight_rate_hz(dump));
    if (!refusal)
        return true;
    append_log(UNDECODED_LINE);
    if (!refusal->decoder_line.isEmpty())
        append_log(refusal->decoder_line);
    return false;
}

void MainWindow::change_shown_rate(double rate_hz)
{
    // The edge of one user operation, reached through a signal: nothing is thrown past here.
    try {
        if (const std::optional<ShowRefusal> refusal = shown_flight->set_rate_hz(rate_hz)) {
            append_log(UNDECODED_LINE);
            if (!refusal->decoder_line.isEmpty())
                append_log(refusal->decoder_line);
            // The row shows the rate still in use.
            analysis_page->show_source(shown_flight->file_name(), shown_flight->rate_hz(),
                                       shown_flight->suggested_rate_hz());
            // Leaving here keeps a refused rate from being recorded in the logbook.
            return;
        }
        // The flight's row follows; a flight kept out of the logbook stays out.
        if (logbook && logbook->flight_rate_hz(shown_flight->bytes()))
            record_shown_flight();
    } catch (const std::exception &error) {
        append_log(format_text(">>> HATA: {}", error.what()));
    }
}

void MainWindow::show_shown_flight()
{
    // The dereferences of flight() and analysis() below rely on this check. Without a flight the
    // pages keep what they showed before.
    if (!shown_flight->has_flight())
        return;
    const Flight &flight = *shown_flight->flight();
    const FlightAnalysis &analysis = *shown_flight->analysis();
    const double rate_hz = shown_flight->rate_hz();
    const QString file_name = shown_flight->file_name();

    // The time is that of this call, not of the flight, so a change of rate stamps the table anew.
    flight_table->load_flight_data(flight,
                                   QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    const GraphSamples samples = graph_samples(flight.records);
    graph_widget->set_data(samples.times_s, samples.altitudes_m, samples.velocities_ms,
                           samples.phases);

    // Runs on every change, so a new rate that still mismatches logs the warning again.
    if (const auto &check = analysis.figures.sample_rate; check && check->mismatch)
        append_log(sample_rate_warning(*check));
    analysis_page->show_analysis(analysis);
    analysis_page->show_source(file_name, rate_hz, shown_flight->suggested_rate_hz());
    // Parallel lists: entry i of each describes the same event, so both must grow together in the
    // loop.
    QList<double> times_s;
    QStringList labels;
    for (const FlightEvent &event : analysis.events()) {
        times_s.append(event.time_s);
        labels.append(flight_event_label(event.kind));
    }
    graph_widget->set_event_marks(times_s, labels);
    graph_widget->set_flight_name(file_name);
    graph_widget->set_comparison_rate_hz(rate_hz);
    csv_export->set_flight(flight, file_name, rate_hz);
    // Unlike the pages above, documents may be null, and is then passed over.
    if (documents)
        documents->set_flight(flight, shown_flight->path(), shown_flight->bytes(), rate_hz);

    // A flight whose records were made from the summary says in the status bar that they were not
    // measured.
    const qsizetype count = flight.records.size();
    status_bar->showMessage(
        flight.records_synthesized
            ? format_text("Yüklendi: {} veri noktası (özetten üretildi, ölçülmedi)", count)
            : format_text("Yüklendi: {} veri noktası", count));
}

} // namespace tavorin
