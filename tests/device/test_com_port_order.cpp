/*
 * Checks that COM port names are sorted by their letters without regard to case and then by the
 * value of their number, with duplicates removed.
 */
#include "device/com_port_order.h"

#include <QtTest>

using tavorin::sorted_com_port_names;

class TestComPortOrder : public QObject {
    Q_OBJECT

private slots:
    void sorts_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("none") << QStringList{} << QStringList{};
        // Plain text order would give COM1, COM10, COM2, since it compares digit by digit.
        QTest::newRow("numbers as numbers")
            << QStringList{"COM10", "COM2", "COM1"} << QStringList{"COM1", "COM2", "COM10"};
        QTest::newRow("registry order kept when already sorted")
            << QStringList{"COM3", "COM4"} << QStringList{"COM3", "COM4"};
        QTest::newRow("letters before numbers")
            << QStringList{"COM3", "CNCA0", "CNCB0"} << QStringList{"CNCA0", "CNCB0", "COM3"};
        QTest::newRow("case of the letters does not matter")
            << QStringList{"com12", "COM9"} << QStringList{"COM9", "com12"};
        // Names differing only in case are duplicates: of COM5, com5 and COM5 the first stays.
        QTest::newRow("duplicates dropped, first spelling kept")
            << QStringList{"COM5", "com5", "COM5", "COM1"} << QStringList{"COM1", "COM5"};
        // COM010 counts as 10 and so follows 9, yet keeps its zeros in the result.
        QTest::newRow("leading zeros")
            << QStringList{"COM010", "COM9"} << QStringList{"COM9", "COM010"};
        QTest::newRow("unnumbered name first")
            << QStringList{"COM2", "COM"} << QStringList{"COM", "COM2"};
        // The number does not fit in 64 bits; an overflow must not make it wrap or turn to 0 and
        // sort before 7.
        QTest::newRow("absurdly long number stays last")
            << QStringList{"COM99999999999999999999999", "COM7"}
            << QStringList{"COM7", "COM99999999999999999999999"};
    }

    void sorts()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QCOMPARE(sorted_com_port_names(names), expected);
    }
};

QTEST_GUILESS_MAIN(TestComPortOrder)
#include "test_com_port_order.moc"
