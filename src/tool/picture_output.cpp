#include "tool/picture_output.h"

#include "tool/graph_picture.h"

#include <QBuffer>

namespace tavorin::tool {

Outcome graph_png(const DecodedFlight &flight, QSize size, LengthUnit unit)
{
    const QImage picture = render_graph_picture(flight.parser.records, size, unit);
    if (picture.isNull())
        return QStringLiteral("Resim için bellek yetersiz");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QStringLiteral("PNG oluşturulamadı");
    return bytes;
}

} // namespace tavorin::tool
