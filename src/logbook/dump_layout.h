#pragma once

#include "logbook/flight_entry.h"

#include <QByteArrayView>

namespace tavorin {

// The layout the decoder reads a dump's bytes in.
DumpLayout dump_layout(QByteArrayView dump);

} // namespace tavorin
