#include "logbook/logbook_csv.h"

#include "common/text_format.h"
#include "logbook/entry_texts.h"

#include <QSaveFile>
#include <QStringList>

namespace tavorin {
namespace {

const QStringList HEADER_ROW = {
    QStringLiteral("Tarih"),
    QStringLiteral("Roket"),
    QStringLiteral("Motor"),
    QStringLiteral("Yer"),
    QStringLiteral("Maks. İrtifa (m)"),
    QStringLiteral("Maks. Hız (m/s)"),
    QStringLiteral("Uçuş Süresi (s)"),
    QStringLiteral("Örnek Sayısı"),
    QStringLiteral("Düzen"),
    QStringLiteral("Notlar"),
    QStringLiteral("Döküm Dosyası"),
};

// A text that a spreadsheet would take for a formula gets a leading apostrophe, which the
// spreadsheet shows as text and does not run.
QString defused(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.at(0);
    const bool formula_start = first == QLatin1Char('=') || first == QLatin1Char('+') ||
                               first == QLatin1Char('-') || first == QLatin1Char('@') ||
                               first == QLatin1Char('\t') || first == QLatin1Char('\r');
    return formula_start ? QLatin1Char('\'') + text : text;
}

// A field in quotes when it holds the separator, a quote or a line break; quotes doubled.
QString csv_field(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString decimal_comma(double value, int decimals)
{
    QString text = decimals == 1 ? format_text("{:.1f}", value) : format_text("{:.2f}", value);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A field of the row: a text from outside the program, or a number the program wrote.
struct CsvField {
    QString text;
    bool number = false;
};

QString csv_row(const QList<CsvField> &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const CsvField &field : fields)
        quoted.append(csv_field(field.number ? field.text : defused(field.text)));
    return quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

QString header_row()
{
    QList<CsvField> fields;
    for (const QString &title : HEADER_ROW)
        fields.append({title});
    return csv_row(fields);
}

} // namespace

QByteArray logbook_csv(const QList<FlightEntry> &flights)
{
    QString text = header_row();
    for (const FlightEntry &flight : flights) {
        const bool measured = !flight.records_synthesized;
        text += csv_row({
            {recorded_at_text(flight)},
            {flight.own.rocket},
            {flight.own.motor},
            {flight.own.place},
            {decimal_comma(flight.max_altitude_m, 1), true},
            // A synthesised flight measured neither speed, time nor samples: left empty.
            {measured ? decimal_comma(flight.max_velocity_ms, 1) : QString(), true},
            {measured ? decimal_comma(flight.flight_time_s, 2) : QString(), true},
            {measured ? QString::number(flight.sample_count) : QString(), true},
            {layout_text(flight)},
            {flight.own.notes},
            {flight.dump_path},
        });
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QString> write_logbook_csv(const QString &path, const QList<FlightEntry> &flights)
{
    QSaveFile file(path);
    const QByteArray bytes = logbook_csv(flights);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace tavorin
