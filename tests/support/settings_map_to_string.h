#pragma once

#include <QtTest>

#include "common/settings_map.h"

// QCOMPARE on settings maps prints them as JSON. Without this, QTest looks for a QDebug stream
// operator, and on Windows the JSON type's catch-all conversions trip over Qt's operator for
// the incomplete MSG type: tests comparing maps would not compile there.
template <> inline char *QTest::toString(const tavorin::SettingsMap &map)
{
    return qstrdup(map.dump().c_str());
}
