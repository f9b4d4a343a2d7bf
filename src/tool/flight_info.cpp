/*
 * Turns one flight into what `info` prints, as Turkish lines or as a JSON object. An InfoFlight
 * comes either from an already decoded flight through info_flight() or straight from the dump's
 * bytes through measured_info_flight(), and both renderers work from that struct; the
 * DecodedFlight overloads just build it and forward. The two renderers share figure_rows(), so a
 * figure added there shows up in both outputs. The text follows the chosen length unit, while the
 * JSON takes no unit and stays in SI apart from the apogee given in feet as well. Both renderers
 * read overview.statistics without asking whether it is set, so an InfoFlight given to them must
 * carry it.
 */
#include "tool/flight_info.h"

#include "common/text_format.h"
#include "flight/dump_format.h"
#include "flight/flight_phases.h"
#include "flight/header_text.h"
#include "flight/measured_overview.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <cmath>
#include <iterator>
#include <optional>

namespace tavorin::tool {
namespace {

using Json = nlohmann::ordered_json;

// Pascal from the header's tenths of a hectopascal: exact.
constexpr double PA_PER_TENTH_HPA = 10.0;

// The JSON library takes a std::string as UTF-8, which is what toStdString() produces, so Turkish
// letters pass through unchanged.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Stable names for programs that read the JSON; the text output takes its captions from
// flight_event_label() instead.
const char *event_key(FlightEventKind kind)
{
    switch (kind) {
    case FlightEventKind::LiftOff: return "lift_off";
    case FlightEventKind::Burnout: return "burnout";
    case FlightEventKind::Apogee: return "apogee";
    case FlightEventKind::Drogue: return "drogue";
    case FlightEventKind::Main: return "main";
    case FlightEventKind::Landing: break;
    }
    // Landing leaves the switch by break so that the function returns on each path without a
    // default label, which lets the compiler warn about a new enumerator that has no case. A value
    // outside the enum would also end here.
    return "landing";
}

// The figures with their JSON keys and Turkish captions, in a fixed order.
struct FigureRow {
    // Used by info_json() as the member name, so changing it breaks scripts that read the output.
    const char *key;
    const char *caption;
    // Also a switch for info_text(): a row whose unit is exactly "m/s" is converted when feet are
    // asked for, and any other row keeps its number.
    const char *unit;
    // Empty when the analysis has no such figure: "-" in the text, null in the JSON.
    std::optional<double> value;
};

// The order is relied on: info_text() swaps rows 0 and 1 by index to put the apogee in feet first,
// so the two apogee rows must stay at the top. The JSON members appear in this order too.
QList<FigureRow> figure_rows(const FlightFigures &figures)
{
    return {
        {"apogee_m", "Apogee", "m", figures.apogee_m},
        {"apogee_ft", "Apogee", "ft", figures.apogee_ft},
        {"time_to_apogee_s", "Kalkıştan apogee'ye", "s", figures.time_to_apogee_s},
        {"boost_time_s", "Motorlu uçuş süresi", "s", figures.boost_time_s},
        {"max_ascent_velocity_m_s", "En büyük yükselme hızı", "m/s",
         figures.max_ascent_velocity_ms},
        {"max_descent_speed_m_s", "En büyük iniş hızı", "m/s", figures.max_descent_speed_ms},
        {"drogue_descent_rate_m_s", "Drogue altında ortalama iniş", "m/s",
         figures.drogue_descent_rate_ms},
        {"main_descent_rate_m_s", "Ana paraşüt altında ortalama iniş", "m/s",
         figures.main_descent_rate_ms},
        {"landing_speed_m_s", "Yere iniş hızı", "m/s", figures.landing_speed_ms},
        {"flight_time_s", "Uçuş süresi (kalkıştan inişe)", "s", figures.flight_time_s},
    };
}

// An absent figure becomes null instead of being left out, so a reader finds the same keys for
// each flight.
Json optional_number(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Collects the text output in one growing buffer. Each add() formats one line and ends it, so
// add("") gives the blank line between sections.
class Lines {
public:
    template <typename... Args> void add(fmt::format_string<Args...> pattern, Args &&...args)
    {
        fmt::format_to(std::back_inserter(text_), pattern, std::forward<Args>(args)...);
        text_.push_back('\n');
    }
    // Copies by length, because the buffer has no terminating zero and dies with this object.
    QByteArray bytes() const { return QByteArray(text_.data(), qsizetype(text_.size())); }

private:
    fmt::memory_buffer text_;
};

} // namespace

// The flight must hold a parsed result, since parser.flight() is dereferenced unasked. The braces
// fill InfoFlight by position, so its fields cannot be reordered without changing this line.
InfoFlight info_flight(const DecodedFlight &flight)
{
    return {flight_overview(*flight.parser.flight(), flight.rate_hz), flight.layout, flight.rate_hz,
            flight.rate_source};
}

std::optional<InfoFlight> measured_info_flight(const QByteArray &dump, double rate_hz,
                                               RateSource rate_source)
{
    // No overview means no measured records; the empty result tells the caller to take the
    // decode_flight() path.
    std::optional<FlightOverview> overview = measured_flight_overview(dump, rate_hz);
    if (!overview)
        return std::nullopt;
    return InfoFlight{std::move(*overview), dump_format(dump), rate_hz, rate_source};
}

QByteArray info_text(const DecodedFlight &flight, const InfoSource &source, LengthUnit unit)
{
    return info_text(info_flight(flight), source, unit);
}

QByteArray info_json(const DecodedFlight &flight, const InfoSource &source)
{
    return info_json(info_flight(flight), source);
}

QByteArray info_text(const InfoFlight &flight, const InfoSource &source, LengthUnit unit)
{
    const char *length = length_symbol(unit);
    const char *speed = speed_symbol(unit);
    const FlightOverview &overview = flight.overview;
    const FlightHeader &header = overview.header;
    const std::optional<FlightStatistics> &statistics = overview.statistics;

    Lines lines;
    lines.add("Dosya: {} ({} bayt)", source.source, source.size_bytes);
    lines.add("Düzen: {}", layout_text(flight.layout));
    lines.add("Örnekleme hızı: {} Hz", flight.rate_hz);
    const FlightPlausibility &plausibility = overview.plausibility;
    // An implausible flight gets the warning in place of the measured or synthesized label, but
    // the sections below are still printed from the same overview.
    if (!plausibility.plausible) {
        lines.add("Veri: doğrulanamadı");
        lines.add("Uyarı: {}", implausible_flight_text(plausibility));
    } else {
        lines.add("Veri: {}", overview.records_synthesized
                                  ? "üretilmiş (dökümde ölçülmüş örnek yok)"
                                  : "ölçülmüş");
    }
    lines.add("Örnek sayısı: {}", overview.record_count);
    lines.add("Zaman aralığı: {:.2f} - {:.2f} s", overview.first_time_s, overview.last_time_s);
    lines.add("");
    lines.add("BAŞLIK:");
    for (const std::string &field_line : header_field_lines(header))
        lines.add("{}", field_line);
    lines.add("");
    lines.add("KAYITLAR:");
    lines.add("Min Yükseklik: {:.2f} {}", in_unit(unit, statistics->records.min_yukseklik_m),
              length);
    lines.add("Max Yükseklik: {:.2f} {}", in_unit(unit, statistics->records.max_yukseklik_m),
              length);
    lines.add("Max Yükseliş Hızı: {:.2f} {}", in_unit(unit, statistics->records.max_yukselis_hizi),
              speed);
    // The sign is dropped because the caption already says descent: a stored -32.5 m/s is shown as
    // 32.50.
    lines.add("Max İniş Hızı: {:.2f} {}",
              in_unit(unit, std::fabs(statistics->records.max_inis_hizi)), speed);
    lines.add("");
    lines.add("FAZ DAĞILIMI:");
    for (const auto &[phase, count] : overview.phase_counts) {
        // An unknown code's name carries the code already.
        const bool named = phase >= FlightPhases::UNKNOWN && phase <= FlightPhases::LANDED;
        if (named)
            lines.add("{} ({}): {} kayıt", FlightPhases::get_phase_name(phase), phase, count);
        else
            lines.add("{}: {} kayıt", FlightPhases::get_phase_name(phase), count);
    }
    lines.add("");
    const FlightAnalysis &analysis = overview.analysis;
    lines.add("ANALİZ:");
    for (const FlightEvent &event : analysis.events())
        lines.add("{}: {:.3f} s, {:.2f} {}", flight_event_label(event.kind), event.time_s,
                  in_unit(unit, event.altitude_m), length);
    QList<FigureRow> rows = figure_rows(analysis.figures);
    if (unit == LengthUnit::Feet)
        rows.swapItemsAt(0, 1); // the apogee in feet first
    for (const FigureRow &row : rows) {
        // Metre rows need no conversion because the apogee is listed in both units, and seconds
        // have none. With feet chosen, 10 m/s is printed as about 32.81 with the feet speed
        // symbol. The string_view makes this a comparison of characters; == on two char pointers
        // would compare addresses.
        const bool converted = unit == LengthUnit::Feet && std::string_view(row.unit) == "m/s";
        if (row.value)
            lines.add("{}: {:.2f} {}", row.caption,
                      converted ? in_unit(unit, *row.value) : *row.value,
                      converted ? speed : row.unit);
        else
            lines.add("{}: -", row.caption);
    }
    // Without a check no line is printed. The {:g} format drops trailing zeros, so 200.0 reads as
    // 200.
    if (const std::optional<SampleRateCheck> &check = analysis.figures.sample_rate) {
        if (check->mismatch)
            lines.add("Örnekleme hızı: başlıktaki süreye uymuyor (uyan hız {:g} Hz)",
                      check->fitting_rate_hz);
        else
            lines.add("Örnekleme hızı: başlıktaki süreye uyuyor");
    }
    lines.add("");
    // Bound by position: the flag first, then the messages. The messages are listed whatever the
    // flag says.
    const auto &[valid, messages] = overview.validation;
    lines.add("DOĞRULAMA: {}", valid ? "geçerli" : "uyarılar var");
    for (const QString &message : messages)
        lines.add("- {}", message);
    return lines.bytes();
}

// Members appear in the order they are assigned, because Json is the ordered variant of the
// library's type.
QByteArray info_json(const InfoFlight &flight, const InfoSource &source)
{
    const FlightOverview &overview = flight.overview;
    const FlightHeader &header = overview.header;
    const std::optional<FlightStatistics> &statistics = overview.statistics;

    Json info;
    info["file"] = utf8(source.source);
    info["size_bytes"] = source.size_bytes;
    info["layout"] = layout_key(flight.layout);
    info["sample_rate_hz"] = flight.rate_hz;
    info["rate_source"] = rate_source_key(flight.rate_source);
    info["synthesized"] = overview.records_synthesized;
    const FlightPlausibility &plausibility = overview.plausibility;
    info["plausible"] = plausibility.plausible;
    // Starts as an explicit array so that an empty list is written as [] and not as null; the
    // other lists below do the same.
    Json reasons = Json::array();
    for (const QString &reason : plausibility.reasons)
        reasons.push_back(utf8(reason));
    info["plausibility_reasons"] = std::move(reasons);
    info["sample_count"] = overview.record_count;
    info["first_time_s"] = overview.first_time_s;
    info["last_time_s"] = overview.last_time_s;

    // ordered_json keeps an object's members in a vector, so adding a key to `info` can move the
    // earlier ones and leave this reference dangling. Each section is therefore filled completely
    // before the next key is added to `info`.
    Json &from_header = info["header"];
    from_header["magic"] = header.magic;
    // A stored 10132 stands for 1013.2 hPa and is written as 101320.0 Pa.
    from_header["baseline_pressure_pa"] = header.baseline_x10 * PA_PER_TENTH_HPA;
    from_header["phase_count"] = header.phases;
    from_header["max_altitude_m"] = header.max_altitude_m();
    from_header["duration_s"] = header.duration_s;
    from_header["record_count"] = header.record_count;
    from_header["apogee_velocity_m_s"] = header.velocity_apogee_ms();
    from_header["apogee_altitude_m"] = header.altitude_apogee_m();

    Json &over_records = info["records"];
    over_records["min_altitude_m"] = statistics->records.min_yukseklik_m;
    over_records["max_altitude_m"] = statistics->records.max_yukseklik_m;
    // Keeps its sign, unlike max_descent_velocity_m_s below, which is written as a magnitude.
    over_records["min_velocity_m_s"] = statistics->records.min_hiz_ms;
    over_records["max_velocity_m_s"] = statistics->records.max_hiz_ms;
    over_records["max_ascent_velocity_m_s"] = statistics->records.max_yukselis_hizi;
    over_records["max_descent_velocity_m_s"] = std::fabs(statistics->records.max_inis_hizi);

    Json phases = Json::array();
    for (const auto &[phase, count] : overview.phase_counts) {
        // Each inner list is a pair that begins with a string, so the library builds an object
        // from them and not a nested array.
        phases.push_back({{"phase", phase},
                          {"name", utf8(FlightPhases::get_phase_name(phase))},
                          {"sample_count", count}});
    }
    info["phases"] = std::move(phases);

    const FlightAnalysis &analysis = overview.analysis;
    Json &analysed = info["analysis"];
    Json events = Json::array();
    for (const FlightEvent &event : analysis.events()) {
        events.push_back({{"event", event_key(event.kind)},
                          {"time_s", event.time_s},
                          {"altitude_m", event.altitude_m}});
    }
    analysed["events"] = std::move(events);
    // Same rule one level down: the figures are complete before sample_rate_check is added to
    // `analysed`, which may move them.
    Json &figures = analysed["figures"];
    for (const FigureRow &row : figure_rows(analysis.figures))
        figures[row.key] = optional_number(row.value);
    Json &rate_check = analysed["sample_rate_check"];
    if (const std::optional<SampleRateCheck> &check = analysis.figures.sample_rate) {
        rate_check = {{"header_duration_s", check->header_duration_s},
                      {"samples_span_s", check->samples_span_s},
                      {"configured_rate_hz", check->configured_rate_hz},
                      {"fitting_rate_hz", check->fitting_rate_hz},
                      {"mismatch", check->mismatch}};
    } else {
        // The key stays, as null, when there was nothing to check.
        rate_check = nullptr;
    }

    const auto &[valid, messages] = overview.validation;
    info["valid"] = valid;
    Json message_list = Json::array();
    for (const QString &message : messages)
        message_list.push_back(utf8(message));
    info["validation_messages"] = std::move(message_list);

    // Indented by two spaces, with ensure_ascii off so that Turkish letters stay readable. The
    // replace handler puts U+FFFD where a string is not valid UTF-8; the default handler would
    // throw. The library writes a number that is not finite as null.
    const std::string text = info.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavorin::tool
