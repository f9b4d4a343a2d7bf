#pragma once

#include "common/length_unit.h"
#include "flight/flight_record.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>

namespace tavorin::tool {

// The flight graph as the window shows it at `size` pixels, unzoomed and without a hover
// marker: the same renderer, scales and colours, its texts in `font` (the pictures' own, see
// picture_font.h), opaque ARGB32 as the window's PNG export saves it. Needs a QGuiApplication
// (any platform, offscreen included). Its texts in `unit`.
QImage render_graph_picture(const QList<FlightRecord> &records, QSize size, const QFont &font,
                            LengthUnit unit = LengthUnit::Metres);

} // namespace tavorin::tool
