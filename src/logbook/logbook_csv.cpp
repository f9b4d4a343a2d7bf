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

QString csv_row(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csv_field(field));
    return quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

} // namespace

QByteArray logbook_csv(const QList<FlightEntry> &flights)
{
    QString text = csv_row(HEADER_ROW);
    for (const FlightEntry &flight : flights) {
        text += csv_row({
            recorded_at_text(flight),
            flight.own.rocket,
            flight.own.motor,
            flight.own.place,
            decimal_comma(flight.max_altitude_m, 1),
            decimal_comma(flight.max_velocity_ms, 1),
            decimal_comma(flight.flight_time_s, 2),
            QString::number(flight.sample_count),
            layout_text(flight),
            flight.own.notes,
            flight.dump_path,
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
