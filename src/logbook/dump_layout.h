#pragma once

#include "logbook/flight_entry.h"

#include <QByteArrayView>

namespace tavorin {

// What the decoder makes of a dump's bytes, told from the bytes alone: its layout, and whether
// its samples are synthesised rather than read (a summary, or a header without any sample).
struct DumpShape {
    DumpLayout layout = DumpLayout::Standard;
    bool records_synthesized = false;
};

DumpShape dump_shape(QByteArrayView dump);

} // namespace tavorin
