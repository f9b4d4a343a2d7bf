/*
 * Turns a flight into PNG bytes and report input into PDF bytes, both in memory; the result holds
 * either the bytes or an error text.
 */
#include "tool/picture_output.h"

#include "report/report_document.h"
#include "tool/graph_picture.h"

#include <QBuffer>

namespace tavorin::tool {

Outcome graph_png(const DecodedFlight &flight, QSize size, const QFont &font, LengthUnit unit)
{
    const QImage picture = render_graph_picture(flight.parser.records, size, font, unit);
    // Saving a null image would fail too; testing here first gives the more exact message.
    if (picture.isNull())
        return QStringLiteral("Resim için bellek yetersiz");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QStringLiteral("PNG oluşturulamadı");
    return bytes;
}

Outcome report_pdf(const report::FlightReportInput &input)
{
    const report::DocumentBytes bytes = report::flight_report_pdf(input);
    if (const auto *error = std::get_if<QString>(&bytes))
        return *error;
    return std::get<QByteArray>(bytes);
}

} // namespace tavorin::tool
