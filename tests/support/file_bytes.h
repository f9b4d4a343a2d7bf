#pragma once

// A file's whole contents written or read in one call, for tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace tavorin::test {

inline void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What the file holds; empty when it cannot be read.
inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tavorin::test
