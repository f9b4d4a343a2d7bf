#pragma once

#include "common/length_unit.h"
#include "flight/flight_record.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QSize>

namespace tavorin::tool {

// The font the window's graph draws its texts in: the console's theme gives every widget
// 'Segoe UI' (else Roboto, else the system's sans-serif) at 15 pixels.
QFont window_graph_font();

// The flight graph as the window shows it at `size` pixels, unzoomed and without a hover
// marker: the same renderer, scales, font and colours, opaque ARGB32 as the window's PNG
// export saves it; texts in `unit`. Needs a QGuiApplication (any platform, offscreen included).
QImage render_graph_picture(const QList<FlightRecord> &records, QSize size,
                            LengthUnit unit = LengthUnit::Metres);

} // namespace tavorin::tool
