/*
 * Feeds hand-built dumps to EEPROMParser and compares the exact console lines, the returned header
 * and records, and the flight the parser keeps. Small builders make the dumps (header, a few
 * slots, the rest erased), and others make the expected lines from the same numbers, so a table
 * row states only what is special to it. The tables walk through the decoder's choices: which
 * layout a dump has, when it is refused, when records are read and when a profile is synthesised
 * instead. The last tests decode several times with one parser, because a failed decode must not
 * disturb the flight it already holds.
 */
#include "common/text_format.h"
#include "decode_helpers.h"

#include <QtTest>
#include <algorithm>
#include <limits>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Appears only once a slot has been accepted and needs a time. Dumps without an acceptable sample
// decode at rate 0 without it.
const QString ZERO_RATE_FAILURE = QStringLiteral(
    "EEPROM parsing hatası: örnekleme frekansı 0 Hz, kayıt zamanı hesaplanamaz (sıfıra bölme)");

// The defaults are a plausible flight of 45.0 m and 12 s, so rows about the record count print
// "max_alt=45.0".
DumpHeader header_with(std::uint16_t record_count, std::uint16_t max_alt_cm = 4500,
                       std::uint16_t duration_s = 12)
{
    DumpHeader header;
    header.record_count = record_count;
    header.max_alt_cm = max_alt_cm;
    header.duration_s = duration_s;
    return header;
}

// Altitude in cm, velocity in m/s and phase, all in range, so that each slot is accepted.
const QList<DumpSlot> THREE_SAMPLES = {{100, 5, 1}, {200, 10, 2}, {300, 12, 2}};

// 256 bytes leave room for 58 slots, of which the first three are filled. A record_count other
// than 3 makes the header disagree with the slots, and the decoder must go by the slots.
QByteArray three_samples(std::uint32_t magic = PLAIN_MAGIC, std::uint16_t record_count = 3)
{
    DumpHeader header = header_with(record_count);
    header.magic = magic;
    return standard_dump(header, THREE_SAMPLES, 256);
}

// A dump whose only non-erased slot is `index`, in a record area of `slot_count` slots.
QByteArray single_sample_at(int index, int slot_count, std::uint32_t magic = PLAIN_MAGIC)
{
    // The header claims 0 records on purpose: the sample has to be found by looking at the slots,
    // not by trusting the count.
    DumpHeader header = header_with(0);
    header.magic = magic;
    QByteArray dump = standard_dump(header, {}, 21 + 4 * slot_count);
    put_slot(dump, index, {4242, -3, 5});
    return dump;
}

// A header followed by an erased record area. Even with an erased magic the dump is not erased
// throughout, since the other header fields are written, so it gets a different message from 256
// bytes of 0xFF.
QByteArray erased_with_magic(std::uint32_t magic, std::uint16_t record_count = 0)
{
    DumpHeader header = header_with(record_count);
    header.magic = magic;
    return standard_dump(header, {}, 256);
}

// The two lines that open a decode in the standard format. The altitude is passed as text, so each
// row states the rounding it expects instead of repeating the decoder's formatting.
QStringList standard_prefix(const QString &magic_hex, int record_count, const QString &max_alt)
{
    return {QStringLiteral("Standard format algılandı (magic: 0x%1)").arg(magic_hex),
            QStringLiteral("Header parse edildi: record_count=%1, max_alt=%2m")
                .arg(record_count)
                .arg(max_alt)};
}

const QString PLAIN_HEX = QStringLiteral("54415630");
const QString PLAIN_DETECTION = QStringLiteral("Standard format algılandı (magic: 0x54415630)");

// "claimed" is the header's count and "count" the slots the scan settles on. In these dumps the
// scan ends 50 past the index of the last used slot: with three samples the last index is 2, which
// gives 52. So the count can be far above the number of records accepted.
QStringList scan_lines(int claimed, int count)
{
    return {QStringLiteral("Gerçek record'lar taranıyor..."),
            QStringLiteral("Gerçek kayıt sayısı bulundu: %1").arg(count),
            QStringLiteral("Gerçek record'lar parse ediliyor (header'da %1, gerçekte %2)")
                .arg(claimed)
                .arg(count)};
}

QString accepted_line(int accepted)
{
    return QStringLiteral("Toplam %1 geçerli kayıt parse edildi").arg(accepted);
}

} // namespace

// Each test makes a new EEPROMParser, so no row sees a flight left by another.
class TestDumpDecoder : public QObject {
    Q_OBJECT

private slots:
    // Every layout, header check and failure, with the exact console lines. "{peak}" stands
    // for the largest synthesised altitude, which depends on the jitter.
    void console_lines_data()
    {
        // The lines are compared as a whole list, so an extra, missing or misplaced line fails the
        // row. has_header tells success from failure: a success may still have no records.
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("has_header");
        QTest::addColumn<int>("record_count");

        const QByteArray plain_header = header_bytes(header_with(0, 0, 0));
        const QByteArray summary = arduino_summary(0, 1013.25f);

        // Fewer than four bytes cannot hold a magic, so the decode fails before it prints a line.
        // From four bytes on, the detected format is printed even if the dump is then too short.
        QTest::newRow("empty") << QByteArray() << 200.0 << QStringList() << false << 0;
        QTest::newRow("three bytes") << summary.left(3) << 200.0 << QStringList() << false << 0;
        QTest::newRow("four bytes, other magic")
            << plain_header.left(4) << 200.0 << QStringList{PLAIN_DETECTION} << false << 0;
        // One byte short of the 21-byte header.
        QTest::newRow("twenty bytes, other magic")
            << plain_header.left(20) << 200.0 << QStringList{PLAIN_DETECTION} << false << 0;
        const QStringList too_short_summary = {
            "Arduino 10-byte format algılandı",
            "Arduino format için yetersiz veri (minimum 10 byte)"};
        QTest::newRow("four bytes, format magic")
            << summary.left(4) << 200.0 << too_short_summary << false << 0;
        // One byte short of the 10-byte summary; from ten bytes on a summary decodes.
        QTest::newRow("nine bytes, format magic")
            << summary.left(9) << 200.0 << too_short_summary << false << 0;

        QTest::newRow("erased eeprom")
            << QByteArray(256, '\xFF') << 200.0
            << QStringList{"Standard format algılandı (magic: 0xFFFFFFFF)",
                           "EEPROM tamamen temizlenmiş - veri yok"}
            << false << 0;
        const QStringList erased_magic = {"Standard format algılandı (magic: 0xFFFFFFFF)",
                                          "EEPROM temizlenmiş (magic=0xFFFFFFFF)"};
        QTest::newRow("erased magic")
            << erased_with_magic(0xFFFFFFFFu) << 200.0 << erased_magic << false << 0;
        QByteArray erased_but_uninterpreted(256, '\xFF');
        // One byte that is not 0xFF is enough to miss the "entirely erased" check. The decode
        // still fails, but at the later check of the magic and with that check's message.
        erased_but_uninterpreted[17] = 0;
        QTest::newRow("erased but an uninterpreted header byte")
            << erased_but_uninterpreted << 200.0 << erased_magic << false << 0;
        // 60000 is also above the record limit, so this row pins the order of the two checks.
        QTest::newRow("erased magic is checked before the record count")
            << erased_with_magic(0xFFFFFFFFu, 60000) << 200.0 << erased_magic << false << 0;
        // The first refused count; 50000 is still accepted in the rows further down.
        QTest::newRow("too many claimed records")
            << erased_with_magic(PLAIN_MAGIC, 50001) << 200.0
            << QStringList{PLAIN_DETECTION, "Uyarı: Kayıt sayısı çok yüksek: 50001"} << false << 0;

        // With no record area at all the decode succeeds with a synthesised flight. Zero altitude
        // and duration in the header cannot shape one, so the default profile of 50 records is
        // used.
        QTest::newRow("header only, zero values")
            << plain_header << 200.0
            << standard_prefix(PLAIN_HEX, 0, "0.0") +
                   QStringList{"Yetersiz veri, minimal data üretiliyor",
                               "Header'da geçersiz uçuş verileri, varsayılan profil oluşturuluyor",
                               "Minimal uçuş profili oluşturuldu: 50 kayıt"}
            << true << 50;
        // Three bytes cannot hold a 4-byte slot, so this counts as no data. The header's values
        // are usable here, and its 10 s give 20 records, two per second.
        QTest::newRow("record area of three bytes")
            << header_bytes(header_with(0, 5000, 10)) + QByteArray(3, '\0') << 200.0
            << standard_prefix(PLAIN_HEX, 0, "50.0") +
                   QStringList{"Yetersiz veri, minimal data üretiliyor",
                               "Minimal uçuş profili oluşturuldu: 20 kayıt"}
            << true << 20;
        // 1.25 m is a binary tie: it rounds to even.
        const QStringList erased_area_lines =
            standard_prefix(PLAIN_HEX, 0, "1.2") +
            QStringList{"Gerçek record'lar taranıyor...", "Gerçek kayıt sayısı bulundu: 0",
                        "Hiç gerçek record bulunamadı, minimal data üretiliyor",
                        "Minimal uçuş profili oluşturuldu: 16 kayıt"};
        // 8 s in the header give 16 records. The area is large enough to be scanned, so the scan's
        // lines come before the fallback.
        const QByteArray erased_area = standard_dump(header_with(0, 125, 8), {}, 256);
        QTest::newRow("erased record area")
            << erased_area << 200.0 << erased_area_lines << true << 16;
        // A synthesised flight does not depend on the sample rate, so rate 0 changes nothing and
        // does not fail.
        QTest::newRow("erased record area at rate 0")
            << erased_area << 0.0 << erased_area_lines << true << 16;

        const QStringList three_sample_lines = standard_prefix(PLAIN_HEX, 3, "45.0") +
                                               scan_lines(3, 52) + QStringList{accepted_line(3)};
        QTest::newRow("three samples")
            << three_samples() << 200.0 << three_sample_lines << true << 3;
        // The slots hold samples, so the format magic changes only the detection line; mid(1)
        // keeps the rest.
        QTest::newRow("three samples, format magic")
            << three_samples(ARDUINO_MAGIC) << 200.0
            << QStringList{"Arduino 21-byte format algılandı (header + records)"} +
                   three_sample_lines.mid(1)
            << true << 3;
        // Takes the two header lines and the three scan lines. The failure replaces the count of
        // accepted records, which shows that it comes while the slots are being read.
        const QStringList failed_at_rate_0 =
            three_sample_lines.mid(0, 5) + QStringList{ZERO_RATE_FAILURE};
        QTest::newRow("samples at rate 0")
            << three_samples() << 0.0 << failed_at_rate_0 << false << 0;
        // Negative zero equals zero and must give the same text, with "0 Hz" and not "-0 Hz".
        QTest::newRow("samples at rate -0")
            << three_samples() << -0.0 << failed_at_rate_0 << false << 0;
        // One slot has an altitude out of range and the other a phase above 10. Both are dropped,
        // yet the decode succeeds with a header and an empty list. The last used index is 1, so
        // the scan reports 51.
        const QByteArray rejected_only =
            standard_dump(header_with(2), {{65535, 0, 1}, {100, 0, 11}}, 256);
        const QStringList rejected_lines = standard_prefix(PLAIN_HEX, 2, "45.0") +
                                           scan_lines(2, 51) + QStringList{accepted_line(0)};
        QTest::newRow("every slot rejected")
            << rejected_only << 200.0 << rejected_lines << true << 0;
        // No slot is accepted, so no time is computed and rate 0 goes unnoticed.
        QTest::newRow("every slot rejected at rate 0")
            << rejected_only << 0.0 << rejected_lines << true << 0;

        QTest::newRow("1000 claimed records pass silently")
            << three_samples(PLAIN_MAGIC, 1000) << 200.0
            << standard_prefix(PLAIN_HEX, 1000, "45.0") + scan_lines(1000, 52) +
                   QStringList{accepted_line(3)}
            << true << 3;
        // The lowest count that brings the notice and the highest one accepted. In both cases the
        // slots decide, and three records come out.
        for (int claimed : {1001, 50000}) {
            QTest::addRow("%d claimed records are noticed", claimed)
                << three_samples(PLAIN_MAGIC, static_cast<std::uint16_t>(claimed)) << 200.0
                << QStringList{PLAIN_DETECTION,
                               QStringLiteral("Büyük kayıt sayısı tespit edildi: %1").arg(claimed),
                               "Dosyanın geri kalanı kontrol ediliyor...",
                               QStringLiteral("Header parse edildi: record_count=%1, max_alt=45.0m")
                                   .arg(claimed)} +
                       scan_lines(claimed, 52) + QStringList{accepted_line(3)}
                << true << 3;
        }
        // The sample in slot 950 makes the scan report 950 + 50 = 1000, the largest count without
        // a second scan.
        QTest::newRow("scan of 1000 slots")
            << single_sample_at(950, 1100) << 200.0
            << standard_prefix(PLAIN_HEX, 0, "45.0") + scan_lines(0, 1000) +
                   QStringList{accepted_line(1)}
            << true << 1;
        // One slot further the scan reports 1001, which starts the second scan. It prints its own
        // count before the accepted records.
        QTest::newRow("scan of 1001 slots re-scans")
            << single_sample_at(951, 1100) << 200.0
            << standard_prefix(PLAIN_HEX, 0, "45.0") + scan_lines(0, 1001) +
                   QStringList{"Büyük dosya tespit edildi, gerçek veri aranıyor...",
                               "Gerçek kayıt sayısı bulundu: 1001", accepted_line(1)}
            << true << 1;

        // An apogee of 0 m is accepted as it stands. The profile lasts 20 s and has 40 records,
        // and 1013.25 prints as 1013.2 because ties round to even.
        QTest::newRow("summary of apogee 0")
            << summary << 200.0
            << QStringList{"Arduino 10-byte format algılandı",
                           "Arduino veriler: Apogee=0m, Baseline=1013.2hPa",
                           "Arduino profil: 0.0m apogee, 20s duration",
                           "Arduino uçuş profili oluşturuldu: 40 kayıt, max 0.0m"}
            << true << 40;
        QTest::newRow("summary of apogee 0 at rate 0")
            << summary << 0.0
            << QStringList{"Arduino 10-byte format algılandı",
                           "Arduino veriler: Apogee=0m, Baseline=1013.2hPa",
                           "Arduino profil: 0.0m apogee, 20s duration",
                           "Arduino uçuş profili oluşturuldu: 40 kayıt, max 0.0m"}
            << true << 40;
        // Both values are printed as read, then each brings a warning and is replaced, the apogee
        // by 1000 m. The 60 s profile has 100 records, not the 120 that two per second would give.
        QTest::newRow("summary with bad pressure and apogee")
            << arduino_summary(20001, std::numeric_limits<float>::quiet_NaN()) << 200.0
            << QStringList{"Arduino 10-byte format algılandı",
                           "Arduino veriler: Apogee=20001m, Baseline=nanhPa",
                           "Uyarı: Baseline pressure geçersiz (nan hPa)",
                           "Uyarı: Apogee çok yüksek (20001 m)",
                           "Arduino profil: 1000.0m apogee, 60s duration",
                           "Arduino uçuş profili oluşturuldu: 100 kayıt, max {peak}m"}
            << true << 100;
        // 24 bytes are a 21-byte header and three more, too few for a slot, so the dump is read as
        // a summary. Its 45 s give 90 records.
        QTest::newRow("format magic, 24 bytes")
            << arduino_summary(150, 1013.3f) + QByteArray(14, '\0') << 200.0
            << QStringList{"Arduino 10-byte format algılandı",
                           "Arduino veriler: Apogee=150m, Baseline=1013.3hPa",
                           "Arduino profil: 150.0m apogee, 45s duration",
                           "Arduino uçuş profili oluşturuldu: 90 kayıt, max {peak}m"}
            << true << 90;
        QByteArray summary_with_late_sample = arduino_summary(150, 1013.25f);
        put_slot(summary_with_late_sample, 10, {100, 1, 1});
        // Computed from the size after put_slot, so the dump ends up at 256 bytes whatever length
        // that call left.
        summary_with_late_sample.append(256 - summary_with_late_sample.size(), '\xFF');
        QTest::newRow("format magic, only slot 10 holds a sample")
            << summary_with_late_sample << 200.0
            << QStringList{"Arduino 10-byte format algılandı",
                           "Arduino veriler: Apogee=150m, Baseline=1013.2hPa",
                           "Arduino profil: 150.0m apogee, 45s duration",
                           "Arduino uçuş profili oluşturuldu: 90 kayıt, max {peak}m"}
            << true << 90;
    }
    void console_lines()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate);
        QFETCH(QStringList, lines);
        QFETCH(bool, has_header);
        QFETCH(int, record_count);

        EEPROMParser parser(7);
        const CapturedDecode decoded = decode_captured(parser, dump, rate);
        const QList<FlightRecord> &records = decoded.result.second;
        // The peak is taken from the decoded records and put into the expected text. The check is
        // therefore that the printed maximum agrees with the flight returned, whatever the jitter
        // was. Rows without "{peak}" are left as they are.
        double peak_m = 0.0;
        for (const FlightRecord &record : records)
            peak_m = std::max(peak_m, record.altitude_m());
        lines.replaceInStrings("{peak}", format_text("{:.1f}", peak_m));

        QCOMPARE(decoded.lines, lines);
        QCOMPARE(decoded.result.first.has_value(), has_header);
        QCOMPARE(records.size(), qsizetype(record_count));
        if (!has_header)
            QVERIFY(records.isEmpty());
    }

    // Only the first ten slots decide whether a dump with the format magic has records.
    void probe_of_leading_slots_data()
    {
        QTest::addColumn<int>("sample_slot");
        QTest::addColumn<int>("slot_count");
        QTest::addColumn<bool>("read_as_records");

        // Slots 0 to 9 are each tried alone, so a probe that stopped one slot early would fail on
        // "slot 9".
        for (int slot = 0; slot < 10; ++slot)
            QTest::addRow("slot %d of 58", slot) << slot << 58 << true;
        QTest::newRow("slot 10 of 58") << 10 << 58 << false;
        QTest::newRow("slot 57 of 58") << 57 << 58 << false;
        // The record area is shorter than the ten slots of the probe, which must then make do with
        // the slots there are.
        QTest::newRow("last of three slots") << 2 << 3 << true;
        QTest::newRow("only slot") << 0 << 1 << true;
    }
    void probe_of_leading_slots()
    {
        QFETCH(int, sample_slot);
        QFETCH(int, slot_count);
        QFETCH(bool, read_as_records);

        EEPROMParser parser(1);
        // The header claims 0 records in every row, so only the sample's position can lead to a
        // reading as records.
        const CapturedDecode decoded =
            decode_captured(parser, single_sample_at(sample_slot, slot_count, ARDUINO_MAGIC));
        QVERIFY(decoded.result.first);
        const FlightHeader &header = *decoded.result.first;
        QCOMPARE(header.magic, ARDUINO_MAGIC);
        if (read_as_records) {
            QCOMPARE(decoded.lines.value(0),
                     QStringLiteral("Arduino 21-byte format algılandı (header + records)"));
            // The phase count shows which layout was used: the same bytes read as a 21-byte header
            // give the builder's 7, while a summary sets 4 itself.
            QCOMPARE(header.phases, 7); // as written by the builder
            QCOMPARE(decoded.result.second.size(), qsizetype(1));
            QCOMPARE(decoded.result.second[0].alt_cm, 4242);
        } else {
            QCOMPARE(decoded.lines.value(0), QStringLiteral("Arduino 10-byte format algılandı"));
            QCOMPARE(header.phases, 4); // a summary always claims four phases
            QCOMPARE(header.record_count, 0);
        }
    }

    void realistic_flight_decodes_completely()
    {
        EEPROMParser parser(3);
        const QByteArray dump = realistic_flight_eeprom();
        QCOMPARE(dump.size(), qsizetype(256));
        const CapturedDecode decoded = decode_captured(parser, dump, 2);
        QVERIFY(decoded.result.first);
        const QList<FlightRecord> &records = decoded.result.second;
        QCOMPARE(records.size(), qsizetype(58));
        QCOMPARE(decoded.lines.value(0),
                 QStringLiteral("Arduino 21-byte format algılandı (header + records)"));
        QVERIFY(decoded.lines.contains(QStringLiteral("Gerçek kayıt sayısı bulundu: 58")));

        int peak_cm = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            // At 2 Hz the time is the index divided by 2. As all 58 slots are accepted, record
            // index and slot index are the same.
            QCOMPARE(records[i].time_s, i / 2.0);
            if (i > 0)
                QVERIFY(records[i].phase >= records[i - 1].phase);
            peak_cm = std::max(peak_cm, records[i].alt_cm);
        }
        QCOMPARE(records.first().phase, FlightPhases::GROUND);
        QCOMPARE(records.last().phase, FlightPhases::LANDED);
        QCOMPARE(records.last().alt_cm, 0);
        // The highest sample must equal the maximum in the header, which ties the two parts of the
        // dump together.
        QCOMPARE(peak_cm, decoded.result.first->max_alt_cm);
        // Together with the rising order checked above, this shows that the flight passes through
        // each phase from pad to landing. A failure prints the name of the phase that is absent.
        for (int phase = FlightPhases::GROUND; phase <= FlightPhases::LANDED; ++phase) {
            QVERIFY2(std::any_of(records.begin(), records.end(),
                                 [phase](const FlightRecord &r) { return r.phase == phase; }),
                     qPrintable(FlightPhases::get_phase_name(phase)));
        }
    }

    void new_decoder_holds_nothing()
    {
        const EEPROMParser parser;
        QVERIFY(!parser.header);
        QVERIFY(parser.records.isEmpty());
    }

    void success_is_kept_and_returned()
    {
        EEPROMParser parser(5);
        // Decoded at the helper's default of 200 Hz. The returned flight and the one kept in the
        // parser are compared field by field, times bit for bit.
        const CapturedDecode decoded = decode_captured(parser, realistic_flight_eeprom());
        QVERIFY(same_header(parser.header, decoded.result.first));
        QVERIFY(same_records(parser.records, decoded.result.second));
    }

    // A failed decode leaves the previous flight in place; the next success replaces it.
    void failure_keeps_previous_flight_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<double>("rate");

        // The rows fail at different depths, from a missing magic to a rate of 0 that is noticed
        // only after slots have been accepted. The last is the hardest on the parser, since by
        // then a new header has been read.
        QTest::newRow("empty") << QByteArray() << 200.0;
        QTest::newRow("three bytes") << QByteArray(3, '\x16') << 200.0;
        QTest::newRow("short, other magic") << QByteArray(20, '\x01') << 200.0;
        QTest::newRow("short summary") << arduino_summary(100, 1000.0f).left(9) << 200.0;
        QTest::newRow("erased") << QByteArray(256, '\xFF') << 200.0;
        QTest::newRow("erased magic") << erased_with_magic(0xFFFFFFFFu) << 200.0;
        QTest::newRow("too many records") << erased_with_magic(PLAIN_MAGIC, 50001) << 200.0;
        QTest::newRow("rate 0") << three_samples() << 0.0;
    }
    void failure_keeps_previous_flight()
    {
        QFETCH(QByteArray, dump);
        QFETCH(double, rate);

        EEPROMParser parser(11);
        decode_captured(parser, realistic_flight_eeprom());
        // Copies, not references: they must still show the first flight after the parser has been
        // used again.
        const std::optional<FlightHeader> first_header = parser.header;
        const QList<FlightRecord> first_records = parser.records;
        QCOMPARE(first_records.size(), qsizetype(58));

        const CapturedDecode failed = decode_captured(parser, dump, rate);
        QVERIFY(!failed.result.first);
        QVERIFY(failed.result.second.isEmpty());
        QVERIFY(same_header(parser.header, first_header));
        QVERIFY(same_records(parser.records, first_records));

        // After the failure the parser must still work, and a success must replace the flight, not
        // add to it: 3 records, not 58 + 3.
        const CapturedDecode next = decode_captured(parser, three_samples());
        QVERIFY(next.result.first);
        QCOMPARE(parser.header->record_count, 3);
        QVERIFY(same_records(parser.records, next.result.second));
        QCOMPARE(parser.records.size(), qsizetype(3));
    }
};

// Runs without an application object, which these tests do not need.
QTEST_APPLESS_MAIN(TestDumpDecoder)
#include "test_dump_decoder.moc"
