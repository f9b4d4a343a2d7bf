#pragma once

// The sample files of examples/, for the tests whose target sets TAVORIN_EXAMPLES_DIR.

#include <QByteArray>
#include <QFile>
#include <QString>

#ifndef TAVORIN_EXAMPLES_DIR
#error "the test's target sets TAVORIN_EXAMPLES_DIR to the examples folder"
#endif

namespace tavorin::test {

inline const QString EXAMPLES = QStringLiteral(TAVORIN_EXAMPLES_DIR);

inline QString example(const QString &name)
{
    return EXAMPLES + QLatin1Char('/') + name;
}

// The example's bytes; empty when it cannot be read.
inline QByteArray example_bytes(const QString &name)
{
    QFile file(example(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sample flight's header, its records over and over, then zeros up to `size` bytes: a long
// dump of the benchmarks' kind, smaller.
inline QByteArray repeated_sample(qsizetype size)
{
    const QByteArray sample = example_bytes(QStringLiteral("standard_flight.bin"));
    const QByteArray records = sample.mid(21, 232);
    QByteArray dump = sample.left(21);
    while (dump.size() + records.size() <= size * 15 / 16)
        dump.append(records);
    dump.append(size - dump.size(), '\0');
    return dump;
}

} // namespace tavorin::test
