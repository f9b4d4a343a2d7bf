#pragma once

#include <QString>

namespace tavorin::test {

// Debian's avrdude and its configuration, installed by the project's set-up script.
inline const QString SYSTEM_AVRDUDE = QStringLiteral("/usr/bin/avrdude");
inline const QString SYSTEM_AVRDUDE_CONF = QStringLiteral("/etc/avrdude.conf");
inline const QString EMULATOR = QStringLiteral(TAVORIN_EMULATOR);

} // namespace tavorin::test
