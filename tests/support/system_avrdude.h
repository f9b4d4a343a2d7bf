#pragma once

// Debian's avrdude and its configuration, installed by the project's set-up script, and a
// config.json that names both.

#include <QByteArray>
#include <QString>

namespace tavorin::test {

inline const QString SYSTEM_AVRDUDE = QStringLiteral("/usr/bin/avrdude");
inline const QString SYSTEM_AVRDUDE_CONF = QStringLiteral("/etc/avrdude.conf");

// `more_members` follow the two paths as written, e.g. `, "programmer": "serialupdi"`.
inline QByteArray config_naming_system_avrdude(const QString &more_members = QString())
{
    return QStringLiteral("{\n  \"avrdude_path\": \"%1\",\n  \"avrdude_conf\": \"%2\"%3\n}")
        .arg(SYSTEM_AVRDUDE, SYSTEM_AVRDUDE_CONF, more_members)
        .toUtf8();
}

} // namespace tavorin::test
