#include "flight/flight_csv_writer.h"

#include "common/text_format.h"
#include "flight/flight_phases.h"
#include "flight/record_text.h"

#include <QHash>
#include <cstdlib>
#include <iterator>
#include <string>

namespace tavorin {
namespace {

constexpr int MIN_TIME_DECIMALS = 2;
constexpr int MAX_TIME_DECIMALS = 9;
// Below this, no fixed count of decimals keeps every time exactly.
constexpr int SHORTEST_FORM = -1;

bool reads_back(double value, int decimals)
{
    const std::string text = fmt::format("{:.{}f}", value, decimals);
    return std::strtod(text.c_str(), nullptr) == value;
}

int time_decimals(const QList<FlightRecord> &records)
{
    for (int decimals = MIN_TIME_DECIMALS; decimals <= MAX_TIME_DECIMALS; ++decimals) {
        bool all = true;
        for (const FlightRecord &record : records) {
            if (!reads_back(record.time_s, decimals)) {
                all = false;
                break;
            }
        }
        if (all)
            return decimals;
    }
    return SHORTEST_FORM;
}

// A cell as CSV has it: quoted, with doubled quotes, when it holds a separator or a quote.
std::string csv_cell(const QString &text)
{
    std::string cell = text.toStdString();
    if (cell.find_first_of(",\"\n\r") == std::string::npos)
        return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"')
            quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

struct CommentLines {
    fmt::memory_buffer &out;
    template <typename... Args> void operator()(fmt::format_string<Args...> pattern, Args &&...args)
    {
        fmt::format_to(std::back_inserter(out), pattern, std::forward<Args>(args)...);
        out.push_back('\n');
    }
};

} // namespace

QByteArray flight_csv_text(const FlightCsvSource &source, const FlightHeader &header,
                           const QList<FlightRecord> &records)
{
    fmt::memory_buffer out;
    CommentLines line{out};
    line("# Tavorin Flight Console uçuş verisi");
    line("# kaynak: {}", source.source_name);
    line("# örnekleme hızı: {} Hz", source.sample_rate_hz);
    line("# veri: {}", source.records_synthesized ? "üretilmiş (özetten, ölçülmedi)" : "ölçülmüş");
    line("# taban basınç: {:.1f} hPa", header.baseline_pressure());
    line("# toplam faz sayısı: {}", header.phases);
    line("# maksimum yükseklik: {:.2f} m", header.max_altitude_m());
    line("# uçuş süresi: {} s", header.duration_s);
    line("# kayıt sayısı: {}", header.record_count);
    line("# apogee hızı: {:.2f} m/s", header.velocity_apogee_ms());
    line("# apogee yüksekliği: {:.2f} m", header.altitude_apogee_m());
    line("{}", FLIGHT_CSV_COLUMNS);

    const int decimals = time_decimals(records);
    QHash<int, std::string> phase_names;
    for (const FlightRecord &record : records) {
        if (decimals == SHORTEST_FORM)
            fmt::format_to(std::back_inserter(out), "{}", record.time_s);
        else
            fmt::format_to(std::back_inserter(out), "{:.{}f}", record.time_s, decimals);
        out.push_back(',');
        append_altitude_text(out, record);
        out.push_back(',');
        append_velocity_text(out, record);
        auto name = phase_names.find(record.phase);
        if (name == phase_names.end())
            name = phase_names.insert(record.phase,
                                      csv_cell(FlightPhases::get_phase_name(record.phase)));
        fmt::format_to(std::back_inserter(out), ",{},{}\n", record.phase, *name);
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace tavorin
