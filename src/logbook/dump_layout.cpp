#include "logbook/dump_layout.h"

#include "flight/dump_format.h"

namespace tavorin {

DumpLayout dump_layout(QByteArrayView dump)
{
    // Only a summary's samples are synthesised; both other layouts hold measured samples.
    return dump_format(dump) == DumpFormat::Summary ? DumpLayout::ArduinoSummary
                                                    : DumpLayout::Standard;
}

} // namespace tavorin
