/*
 * Checks how a standard dump becomes a flight: the header fields, the search for the last written
 * slot, the filter on four-byte slots and the time each accepted slot gets. Some tests call the
 * parser's inner steps directly, others run the whole decode on a built dump. A `_data` slot fills
 * a table, and Qt runs the slot of the same name once per row. Captured console lines are part of
 * the expected result in several tests, because the decode reports its counts there.
 */
#include "decode_helpers.h"
#include "flight/internal/record_decode_result.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// A record area of `slot_count` erased slots.
QByteArray erased_area(int slot_count, int extra_bytes = 0)
{
    // `extra_bytes` adds a tail too short to be a slot: erased_area(58, 3) is 235 bytes, 58 whole
    // slots and 3 bytes over.
    return QByteArray(4 * slot_count + extra_bytes, '\xFF');
}

void put_area_slot(QByteArray &area, int index, const DumpSlot &slot)
{
    // Overwrites the four bytes in place, so the area keeps its length and the other slots keep
    // their index. `index` has to be below the area's slot count.
    area.replace(4 * index, 4, slot_bytes(slot));
}

} // namespace

class TestStandardRecords : public QObject {
    Q_OBJECT

private slots:
    void header_fields_as_read()
    {
        // The bytes inside the wide values differ, so a swapped byte order or a shifted offset
        // would change the result. 0xABCD, 0xFEDC and 0x8001 also have the top bit set and would
        // turn negative if read as signed 16-bit values.
        DumpHeader written;
        written.magic = 0x01020304u;
        written.baseline_x10 = 0xABCD;
        written.phases = 0xF2;
        written.max_alt_cm = 0xFEDC;
        written.duration_s = 0x0102;
        written.record_count = 777;
        written.velocity_apogee_cm = -12345;
        written.altitude_apogee_cm = 0x8001;
        // Non-zero reserved bytes must neither leak into the fields beside them nor cause a
        // printed line.
        written.reserved = {0xFF, 0xFF, 0xFF, 0xFF};

        EEPROMParser parser(1);
        ConsoleCapture capture;
        const std::optional<FlightHeader> header = parser._parse_header(header_bytes(written));
        QVERIFY(header);
        QCOMPARE(header->magic, 0x01020304u);
        QCOMPARE(header->baseline_x10, 0xABCD);
        QCOMPARE(header->phases, 0xF2);
        QCOMPARE(header->max_alt_cm, 0xFEDC);
        QCOMPARE(header->duration_s, 0x0102);
        QCOMPARE(header->record_count, 777);
        QCOMPARE(header->velocity_apogee_cm, -12345);
        QCOMPARE(header->altitude_apogee_cm, 0x8001);
        QVERIFY(capture.lines().isEmpty());
    }

    void header_velocity_is_signed_data()
    {
        // The stored pattern is kept as an int because 0x8000 and 0xFFFF don't fit a signed 16-bit
        // column.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("velocity_apogee_cm");
        QTest::newRow("most negative") << 0x8000 << -32768;
        QTest::newRow("minus one") << 0xFFFF << -1;
        QTest::newRow("most positive") << 0x7FFF << 32767;
    }
    void header_velocity_is_signed()
    {
        QFETCH(int, stored);
        DumpHeader written;
        // Going through uint16 first keeps the bit pattern: 0xFFFF becomes 65535 and then -1.
        written.velocity_apogee_cm = static_cast<std::int16_t>(static_cast<std::uint16_t>(stored));
        EEPROMParser parser(1);
        ConsoleCapture capture;
        const std::optional<FlightHeader> header = parser._parse_header(header_bytes(written));
        QVERIFY(header);
        QTEST(header->velocity_apogee_cm, "velocity_apogee_cm");
    }

    void header_keeps_format_magic()
    {
        EEPROMParser parser(1);
        QByteArray dump = standard_dump(DumpHeader{ARDUINO_MAGIC}, {{100, 1, 1}}, 64);
        ConsoleCapture capture;
        const DecodeResult result = parser.parse_eeprom_data(dump);
        QVERIFY(result.first);
        // Compared with the literal and not with ARDUINO_MAGIC, so a changed constant fails here
        // too.
        QCOMPARE(result.first->magic, 0xB3901616u);
    }

    // The expected count is the index of the last non-erased slot plus 50, capped at the number of
    // whole slots, or 0 if no slot is written. With 58 slots, last slot 7 gives 57, slot 8 gives
    // 58, and slot 57 stays at 58.
    void scan_margin_data()
    {
        QTest::addColumn<QByteArray>("area");
        QTest::addColumn<int>("count");

        QTest::newRow("empty area") << QByteArray() << 0;
        // These bytes aren't erased, but three of them don't make a slot, so there is nothing to
        // count.
        QTest::newRow("only a remainder") << QByteArray(3, '\0') << 0;
        QTest::newRow("all erased") << erased_area(58) << 0;
        QByteArray erased_with_remainder = erased_area(58);
        erased_with_remainder.append(QByteArray(3, '\0'));
        QTest::newRow("remainder bytes are ignored") << erased_with_remainder << 0;

        const QList<QPair<int, int>> last_slot_to_count = {
            {0, 50}, {2, 52}, {7, 57}, {8, 58}, {57, 58}};
        for (const auto &[last_slot, count] : last_slot_to_count) {
            QByteArray area = erased_area(58);
            put_area_slot(area, last_slot, {0, 0, 0});
            QTest::addRow("last non-erased slot %d of 58", last_slot) << area << count;
        }
        QByteArray one_byte = erased_area(58);
        // Byte 15 is the last byte of slot 3. One cleared bit is enough to make the slot count as
        // written: 3 + 50 = 53.
        one_byte[4 * 3 + 3] = '\xFE';
        QTest::newRow("one byte off erased") << one_byte << 53;
        // 200 slots leave room above the margin, so 100 + 50 = 150 is seen without the cap.
        QByteArray two = erased_area(200);
        put_area_slot(two, 5, {1, 1, 1});
        put_area_slot(two, 100, {65535, 0, 11}); // rejected later, but not erased
        QTest::newRow("last of several, rejected content counts") << two << 150;
    }
    void scan_margin()
    {
        QFETCH(QByteArray, area);
        EEPROMParser parser(1);
        QTEST(parser._find_actual_record_count(area, 4), "count");
    }

    // Through the whole decode: which slots become records, and their times.
    void record_filter_and_timing_data()
    {
        QTest::addColumn<QList<DumpSlot>>("dump_slots");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QList<DumpSlot>>("accepted");
        QTest::addColumn<QList<double>>("times");

        // Time follows the index among accepted records, not the slot index. The sample in slot 2
        // is record 1, so its time is 1 / 200 = 0.005 s and not 0.01 s.
        QTest::newRow("alt 65535 skipped without a time gap")
            << QList<DumpSlot>{{100, 1, 2}, {65535, 3, 2}, {300, 5, 3}} << 200.0
            << QList<DumpSlot>{{100, 1, 2}, {300, 5, 3}} << QList<double>{0, 0.005};
        QTest::newRow("phase 11 skipped")
            << QList<DumpSlot>{{100, 1, 2}, {200, 3, 11}, {300, 5, 3}} << 200.0
            << QList<DumpSlot>{{100, 1, 2}, {300, 5, 3}} << QList<double>{0, 0.005};
        // With the first slot skipped, the next one becomes record 0 and starts at time 0.
        QTest::newRow("phase 255 skipped") << QList<DumpSlot>{{100, 1, 255}, {1, 1, 1}} << 200.0
                                           << QList<DumpSlot>{{1, 1, 1}} << QList<double>{0};
        // The highest values still accepted, one below the rejected altitude 65535 and phase 11.
        QTest::newRow("phase 10 and alt 65534 accepted")
            << QList<DumpSlot>{{65534, 0, 10}, {7, 0, 8}} << 200.0
            << QList<DumpSlot>{{65534, 0, 10}, {7, 0, 8}} << QList<double>{0, 0.005};
        // Zeros are a valid sample; only FF bytes mark a slot as erased.
        QTest::newRow("all-zero slot") << QList<DumpSlot>{{0, 0, 0}} << 200.0
                                       << QList<DumpSlot>{{0, 0, 0}} << QList<double>{0};
        QTest::newRow("velocity bytes are signed")
            << QList<DumpSlot>{{1000, -5, 5}, {2, -128, 6}, {3, 127, 2}} << 200.0
            << QList<DumpSlot>{{1000, -5, 5}, {2, -128, 6}, {3, 127, 2}}
            << QList<double>{0, 0.005, 0.01};
        // An erased slot doesn't end the decode. It is passed over like a rejected one, so the
        // second sample lands at 1 / 10 = 0.1 s.
        QTest::newRow("erased slot between samples")
            << QList<DumpSlot>{{100, 1, 1}, ERASED_SLOT, {200, 2, 1}} << 10.0
            << QList<DumpSlot>{{100, 1, 1}, {200, 2, 1}} << QList<double>{0, 0.1};
        // Altitude 65535 alone rejects this slot, though its last byte keeps it from being erased.
        QTest::newRow("FF FF FF FE is rejected, not erased")
            << QList<DumpSlot>{{0xFFFF, -1, 0xFE}, {5, 5, 5}} << 4.0 << QList<DumpSlot>{{5, 5, 5}}
            << QList<double>{0};
        // Altitudes are stored low byte first, so FE FF reads as 65534. The next FF is velocity -1
        // and 0A is phase 10, the last one accepted.
        QTest::newRow("FE FF FF 0A is accepted")
            << QList<DumpSlot>{{0xFFFE, -1, 10}} << 4.0 << QList<DumpSlot>{{0xFFFE, -1, 10}}
            << QList<double>{0};
        QTest::newRow("slow rate")
            << QList<DumpSlot>{{1, 0, 1}, {2, 0, 1}, {3, 0, 1}} << 0.5
            << QList<DumpSlot>{{1, 0, 1}, {2, 0, 1}, {3, 0, 1}} << QList<double>{0, 2, 4};
        // A negative rate is not an error: record 1 gets 1 / -10 = -0.1 s.
        QTest::newRow("negative rate gives negative times")
            << QList<DumpSlot>{{1, 0, 1}, {2, 0, 1}} << -10.0
            << QList<DumpSlot>{{1, 0, 1}, {2, 0, 1}} << QList<double>{0, -0.1};
    }
    void record_filter_and_timing()
    {
        QFETCH(QList<DumpSlot>, dump_slots);
        QFETCH(double, rate);
        QFETCH(QList<DumpSlot>, accepted);
        QFETCH(QList<double>, times);

        EEPROMParser parser(1);
        const CapturedDecode decoded =
            decode_captured(parser, standard_dump(DumpHeader{}, dump_slots, 256), rate);
        QVERIFY(decoded.result.first);
        const QList<FlightRecord> &records = decoded.result.second;
        // Must come before the loop, which indexes `accepted` and `times` by record. A failed
        // QCOMPARE leaves the test, so the loop can't run past their ends.
        QCOMPARE(records.size(), accepted.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            QCOMPARE(records[i].alt_cm, int(accepted[i].alt_cm));
            QCOMPARE(records[i].velocity_ms, int(accepted[i].velocity_ms));
            QCOMPARE(records[i].phase, int(accepted[i].phase));
            // QCOMPARE allows a tiny relative difference between doubles, so rounding in the
            // division doesn't fail a row.
            QCOMPARE(records[i].time_s, times[i]);
        }
        // The closing line reports accepted records, not slots read.
        QCOMPARE(decoded.lines.last(),
                 QStringLiteral("Toplam %1 geçerli kayıt parse edildi").arg(accepted.size()));
    }

    void nan_rate_gives_nan_times()
    {
        EEPROMParser parser(1);
        const CapturedDecode decoded =
            decode_captured(parser, standard_dump(DumpHeader{}, {{1, 0, 1}, {2, 0, 1}}, 64),
                            std::numeric_limits<double>::quiet_NaN());
        // A NaN rate still decodes. Even record 0 has no usable time, since 0 / NaN is NaN, and
        // isnan is needed because NaN never equals itself.
        QVERIFY(decoded.result.first);
        QCOMPARE(decoded.result.second.size(), qsizetype(2));
        for (const FlightRecord &record : decoded.result.second)
            QVERIFY(std::isnan(record.time_s));
    }

    // The slot count given to the record decode, and its large-dump re-scan.
    void record_decode_count_data()
    {
        QTest::addColumn<QByteArray>("area");
        QTest::addColumn<int>("given_count");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("accepted");

        // Ten samples, 48 erased slots and a 3-byte tail, so the count passed in decides how many
        // samples are reached.
        QByteArray ten_samples = erased_area(58, 3);
        for (int i = 0; i < 10; ++i)
            put_area_slot(ten_samples, i, {static_cast<std::uint16_t>(i), 0, 1});
        QTest::newRow("fewer than the samples")
            << ten_samples << 5 << QStringList{"Toplam 5 geçerli kayıt parse edildi"} << 5;
        QTest::newRow("none") << ten_samples << 0
                              << QStringList{"Toplam 0 geçerli kayıt parse edildi"} << 0;
        // A negative count acts like 0: no records and no error.
        QTest::newRow("negative") << ten_samples << -3
                                  << QStringList{"Toplam 0 geçerli kayıt parse edildi"} << 0;
        QByteArray full = erased_area(58, 3);
        for (int i = 0; i < 58; ++i)
            put_area_slot(full, i, {1, 1, 1});
        // 80 is cut to the 58 whole slots present, so nothing is read past the area and the 3-byte
        // tail isn't taken for a slot.
        QTest::newRow("more than the whole slots")
            << full << 80 << QStringList{"Toplam 58 geçerli kayıt parse edildi"} << 58;
        QByteArray one_sample = erased_area(100);
        put_area_slot(one_sample, 10, {1, 1, 1});
        // A count above 1000 is replaced by the scan's result: last written slot 10 plus 50 gives
        // 60. Of those 60 slots just one holds a sample.
        QTest::newRow("above 1000 re-scans")
            << one_sample << 2000
            << QStringList{"Büyük dosya tespit edildi, gerçek veri aranıyor...",
                           "Gerçek kayıt sayısı bulundu: 60", "Toplam 1 geçerli kayıt parse edildi"}
            << 1;
        // 1001 is the smallest count that starts the re-scan, which finds 0 here.
        QTest::newRow("above 1000, re-scan of an erased area")
            << erased_area(100) << 1001
            << QStringList{"Büyük dosya tespit edildi, gerçek veri aranıyor...",
                           "Gerçek kayıt sayısı bulundu: 0", "Toplam 0 geçerli kayıt parse edildi"}
            << 0;
    }
    void record_decode_count()
    {
        QFETCH(QByteArray, area);
        QFETCH(int, given_count);
        QFETCH(QStringList, lines);
        QFETCH(int, accepted);

        EEPROMParser parser(1);
        ConsoleCapture capture;
        const RecordDecodeResult result = parser._parse_records(area, given_count, 100);
        QVERIFY(!result.error);
        QCOMPARE(result.records.size(), qsizetype(accepted));
        // The whole output is compared, so the rows with small counts also prove that no re-scan
        // was announced.
        QCOMPARE(capture.lines(), lines);
        for (qsizetype i = 0; i < result.records.size(); ++i)
            QCOMPARE(result.records[i].time_s, i / 100.0);
    }

    void record_decode_at_rate_0_is_an_error()
    {
        // The sample in slot 2 makes sure that there is a record whose time would need a division
        // by the rate.
        QByteArray area = erased_area(4);
        put_area_slot(area, 2, {1, 1, 1});
        EEPROMParser parser(1);
        ConsoleCapture capture;
        const RecordDecodeResult result = parser._parse_records(area, 4, 0.0);
        // Rate 0 comes back as an error text with no records, so a caller must test `error` before
        // it uses `records`.
        QVERIFY(result.error);
        QVERIFY(!result.error->isEmpty());
        QVERIFY(result.records.isEmpty());
        QVERIFY(capture.lines().isEmpty()); // the caller reports it
    }

    void standard_format_needs_a_header()
    {
        EEPROMParser parser(1);
        ConsoleCapture capture;
        // The header takes 21 bytes, so 20 is the longest input that is still too short. The step
        // then returns nothing, prints nothing and leaves the parser's header unset.
        const DecodeResult result = parser._parse_standard_format(QByteArray(20, '\0'), 200);
        QVERIFY(!result.first);
        QVERIFY(result.second.isEmpty());
        QVERIFY(capture.lines().isEmpty());
        QVERIFY(!parser.header);
    }
};

QTEST_APPLESS_MAIN(TestStandardRecords)
#include "test_standard_records.moc"
