/*
 * Translates event names into display labels by exact, case-sensitive comparison.
 */
#include "flight/comparison_event_names.h"

namespace tavorin {

QString comparison_event_label(const QString &name)
{
    if (name == QLatin1String("LIFTOFF"))
        return QStringLiteral("Kalkış");
    if (name == QLatin1String("BURNOUT"))
        return QStringLiteral("Yanma sonu");
    if (name == QLatin1String("APOGEE"))
        return QStringLiteral("Apogee");
    if (name == QLatin1String("DROGUE"))
        return QStringLiteral("Drogue");
    if (name == QLatin1String("MAIN"))
        return QStringLiteral("Ana paraşüt");
    // Both names mark the touchdown, so they share one label.
    if (name == QLatin1String("LANDING") || name == QLatin1String("GROUND_HIT"))
        return QStringLiteral("İniş");
    // Unknown names pass through, as does a known one in lower case.
    return name;
}

} // namespace tavorin
