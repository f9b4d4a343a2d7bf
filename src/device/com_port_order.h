#pragma once

#include <QStringList>

namespace tavorin {

// Windows port names in the order a user expects: by their letters (case-insensitive), then by
// their number as a number, so COM1 < COM2 < COM10. A name without a trailing number comes
// before the numbered names of its letters; duplicates (compared case-insensitively) are
// dropped, the first spelling kept.
QStringList sorted_com_port_names(QStringList names);

} // namespace tavorin
