/*
 * Turns the second a read was pressed into its dump's file name, and such a name back into that
 * time. Both directions share one format string, so they must change together.
 */
#include "flight/read_dump_names.h"

#include <QRegularExpression>

namespace tavorin {
namespace {

const QString PRESS_TIME_FORMAT = QStringLiteral("yyyyMMdd_HHmmss");

} // namespace

const QString READ_DUMP_PREFIX = QStringLiteral("eeprom_dump_");
const QString DUMP_SUFFIX = QStringLiteral(".bin");

QString read_dump_file_name(const QDateTime &pressed_at)
{
    return READ_DUMP_PREFIX + pressed_at.toString(PRESS_TIME_FORMAT) + DUMP_SUFFIX;
}

QString numbered_dump_path(const QString &dump_path, int number)
{
    const QString stem =
        dump_path.endsWith(DUMP_SUFFIX) ? dump_path.chopped(DUMP_SUFFIX.size()) : dump_path;
    return stem + QLatin1Char('_') + QString::number(number) + DUMP_SUFFIX;
}

std::optional<QDateTime> time_in_read_dump_name(const QString &file_name)
{
    // The number group is optional and not captured, so eeprom_dump_20240105_093000_2.bin gives
    // the same time as the name without "_2".
    static const QRegularExpression pattern(
        QLatin1Char('^') + QRegularExpression::escape(READ_DUMP_PREFIX) +
        QStringLiteral("([0-9]{8}_[0-9]{6})(?:_[0-9]+)?") +
        QRegularExpression::escape(DUMP_SUFFIX) + QLatin1Char('$'));
    const QRegularExpressionMatch match = pattern.match(file_name);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks digits only; a month 13 matches it and is turned away by the date parse.
    const QDateTime named = QDateTime::fromString(match.captured(1), PRESS_TIME_FORMAT);
    if (!named.isValid())
        return std::nullopt;
    return named;
}

} // namespace tavorin
