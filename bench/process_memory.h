#pragma once

// The benchmark process's resident memory, from Linux's /proc/self (0 elsewhere).

#include <QFile>
#include <QtGlobal>

namespace tavorin::bench {

// "VmRSS" (now) or "VmHWM" (the peak since the last reset) in bytes.
inline qint64 status_bytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

inline qint64 resident_bytes()
{
    return status_bytes("VmRSS");
}
inline qint64 peak_resident_bytes()
{
    return status_bytes("VmHWM");
}

// Makes the peak start again from the present resident size.
inline void reset_peak()
{
    QFile clear_refs(QStringLiteral("/proc/self/clear_refs"));
    if (clear_refs.open(QIODevice::WriteOnly))
        clear_refs.write("5");
}

constexpr double MIB = 1024.0 * 1024.0;

} // namespace tavorin::bench
