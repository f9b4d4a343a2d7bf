/*
 * Makes the emulator path set by the build a shared QString.
 */
#pragma once

#include <QString>

#include "support/system_avrdude.h"

namespace tavorin::test {

inline const QString EMULATOR = QStringLiteral(TAVORIN_EMULATOR);

} // namespace tavorin::test
