// Which layout the decoder reads a dump in, told from its bytes alone.
#include <QtTest>

#include "flight/dump_format.h"
#include "support/dump_builder.h"

using tavorin::DumpFormat;
namespace test = tavorin::test;

// Makes the enum storable in a QVariant, which addColumn and QFETCH need; it has to stand before
// their first use with this type.
Q_DECLARE_METATYPE(DumpFormat)

namespace {

// The Arduino magic, a header, erased slots and one sample in slot `sample_slot`.
QByteArray arduino_dump_with_sample_at(int sample_slot)
{
    test::DumpHeader header;
    header.magic = test::ARDUINO_MAGIC;
    QByteArray dump = test::standard_dump(header, {}, 256);
    test::put_slot(dump, sample_slot, {1200, 30, 2});
    return dump;
}

} // namespace

class TestDumpFormat : public QObject {
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<DumpFormat>("format");
        QTest::newRow("plain magic")
            << test::standard_dump(test::DumpHeader{}, {{500, 10, 2}}) << DumpFormat::Standard;
        // Three bytes cannot hold the magic, so the answer must fall back to Standard and not
        // depend on bytes past the end.
        QTest::newRow("too short for the magic")
            << QByteArray("\x16\x16\x90", 3) << DumpFormat::Standard;
        QTest::newRow("whole flight")
            << test::realistic_flight_eeprom() << DumpFormat::HeaderAndRecords;
        QTest::newRow("summary") << test::arduino_summary(604, 1013.2f) << DumpFormat::Summary;
        // This row and the next pin both sides of the probe limit. Slots count from 0, so a sample
        // in slot 9, the tenth, still proves that records exist, while one in slot 10 goes unseen
        // and the dump reads as a bare summary.
        QTest::newRow("sample in the last probed slot")
            << arduino_dump_with_sample_at(9) << DumpFormat::HeaderAndRecords;
        QTest::newRow("sample past the probed slots")
            << arduino_dump_with_sample_at(10) << DumpFormat::Summary;
    }
    void layouts()
    {
        QFETCH(QByteArray, dump);
        QFETCH(DumpFormat, format);
        QCOMPARE(tavorin::dump_format(dump), format);
    }
};

QTEST_GUILESS_MAIN(TestDumpFormat)
#include "test_dump_format.moc"
