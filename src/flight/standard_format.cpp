/*
 * Decodes a dump made of a header followed by fixed-size record slots. The header is checked
 * first; then the slots are scanned from the end to find how far data reaches, and the accepted
 * ones become records. The header's own record count is checked and printed but does not decide
 * how many slots are read. When no slot holds data, a profile made from the header stands in and
 * is flagged as synthesised.
 */
#include "common/console.h"
#include "flight/eeprom_parser.h"
#include "flight/internal/accepted_slot_iterator.h"
#include "flight/internal/decode_failure.h"
#include "flight/internal/dump_bytes.h"
#include "flight/internal/record_decode_result.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>

namespace tavorin {
namespace {

// A header may claim at most this many records; above it the header is taken for garbage.
constexpr int MAX_RECORD_COUNT = 50000;
// Above this many records the decoder says that it checks the rest of the dump.
constexpr int LARGE_RECORD_COUNT = 1000;
// Slots decoded past the last non-erased one; they are erased and skipped, so it shows only
// in the printed counts and in whether the large-dump path runs.
constexpr qsizetype SCAN_MARGIN_SLOTS = 50;
} // namespace

DecodeResult EEPROMParser::_parse_standard_format(QByteArrayView data, double frequency_hz)
{
    if (data.size() < HEADER_SIZE)
        return {std::nullopt, {}};

    std::optional<FlightHeader> decoded_header = _parse_header(data.first(HEADER_SIZE));
    if (!decoded_header)
        return {std::nullopt, {}};
    console_print(fmt::format("Header parse edildi: record_count={}, max_alt={:.1f}m",
                              decoded_header->record_count, decoded_header->max_altitude_m()));

    const QByteArrayView records_data = data.sliced(HEADER_SIZE);
    QList<FlightRecord> decoded_records;
    bool synthesized = false;
    if (records_data.size() >= RECORD_SIZE) {
        console_print("Gerçek record'lar taranıyor...");
        // Zero means that all whole slots are erased, which leads to the synthesised profile
        // below.
        const int count = _find_actual_record_count(records_data, RECORD_SIZE);
        console_print(fmt::format("Gerçek kayıt sayısı bulundu: {}", count));
        if (count > 0) {
            console_print(
                fmt::format("Gerçek record'lar parse ediliyor (header'da {}, gerçekte {})",
                            decoded_header->record_count, count));
            RecordDecodeResult parsed = _parse_records(records_data, count, frequency_hz);
            if (parsed.error) {
                print_decode_failure(parsed.error->toStdString());
                return {std::nullopt, {}};
            }
            decoded_records = std::move(parsed.records);
        } else {
            console_print("Hiç gerçek record bulunamadı, minimal data üretiliyor");
            decoded_records = _create_minimal_flight_data(*decoded_header);
            synthesized = true;
        }
    } else {
        console_print("Yetersiz veri, minimal data üretiliyor");
        decoded_records = _create_minimal_flight_data(*decoded_header);
        synthesized = true;
    }

    // The members are set only here, so a failed decode leaves the earlier flight in place. They
    // are copied before the return moves the locals away.
    header = decoded_header;
    records = decoded_records;
    records_synthesized = synthesized;
    return {std::move(decoded_header), std::move(decoded_records)};
}

std::optional<FlightHeader> EEPROMParser::_parse_header(QByteArrayView header_data) const
{
    if (header_data.size() < HEADER_SIZE)
        return std::nullopt;

    const char *bytes = header_data.data();
    FlightHeader decoded;
    // The fields are packed without padding: the single byte at 6 puts max_alt_cm at the odd
    // offset 7, and the last field ends at byte 16. They are therefore read by offset and not
    // through a struct.
    decoded.magic = dump_bytes::u32(bytes + 0);
    decoded.baseline_x10 = dump_bytes::u16(bytes + 4);
    decoded.phases = dump_bytes::u8(bytes + 6);
    decoded.max_alt_cm = dump_bytes::u16(bytes + 7);
    decoded.duration_s = dump_bytes::u16(bytes + 9);
    decoded.record_count = dump_bytes::u16(bytes + 11);
    decoded.velocity_apogee_cm = dump_bytes::i16(bytes + 13);
    decoded.altitude_apogee_cm = dump_bytes::u16(bytes + 15);

    // Tested before the magic number, which is 0xFFFFFFFF in an erased header too, so that a fully
    // erased header gets its own message.
    if (dump_bytes::erased(bytes, HEADER_SIZE)) {
        console_print("EEPROM tamamen temizlenmiş - veri yok");
        return std::nullopt;
    }
    if (decoded.magic == 0xFFFFFFFFu) {
        console_print("EEPROM temizlenmiş (magic=0xFFFFFFFF)");
        return std::nullopt;
    }
    // The field is read from 16 bits, so this refuses 50001 to 65535.
    if (decoded.record_count > MAX_RECORD_COUNT) {
        console_print(fmt::format("Uyarı: Kayıt sayısı çok yüksek: {}", decoded.record_count));
        return std::nullopt;
    }
    // Only prints; a large count does not change the decoded header.
    if (decoded.record_count > LARGE_RECORD_COUNT) {
        console_print(fmt::format("Büyük kayıt sayısı tespit edildi: {}", decoded.record_count));
        console_print("Dosyanın geri kalanı kontrol ediliyor...");
    }
    return decoded;
}

int EEPROMParser::_find_actual_record_count(QByteArrayView records_data, int record_size) const
{
    if (record_size <= 0)
        return 0;
    const qsizetype whole_slots = records_data.size() / record_size;

    // The last non-erased slot holds the last byte that is not 0xFF.
    const char *bytes = records_data.data();
    // Starts at the end of the last whole slot, leaving out a partial slot at the end of the dump.
    qsizetype position = whole_slots * record_size;
    while (position > 0 && dump_bytes::u8(bytes + position - 1) == 0xFF)
        --position;
    if (position == 0)
        return 0;

    // position is one past the last written byte, hence the -1: with 10-byte slots, position 25 is
    // in slot 2. As last_slot is an index and not a count, the margin must be at least 1 or that
    // slot would be lost. Here the count is 52, or 3 if the dump has just three whole slots.
    const qsizetype last_slot = (position - 1) / record_size;
    const qsizetype count = std::min(last_slot + SCAN_MARGIN_SLOTS, whole_slots);
    return static_cast<int>(std::min<qsizetype>(count, INT_MAX));
}

RecordDecodeResult EEPROMParser::_parse_records(QByteArrayView records_data, int record_count,
                                                double frequency_hz) const
{
    const qsizetype whole_slots = records_data.size() / RECORD_SIZE;
    qsizetype slot_count = std::min<qsizetype>(record_count, whole_slots);
    if (record_count > LARGE_RECORD_COUNT) {
        console_print("Büyük dosya tespit edildi, gerçek veri aranıyor...");
        // Repeats the scan _parse_standard_format made over the same bytes, so for that caller the
        // count stays the same.
        slot_count = _find_actual_record_count(records_data, RECORD_SIZE);
        console_print(fmt::format("Gerçek kayıt sayısı bulundu: {}", slot_count));
    }

    const char *first_slot = records_data.data();
    // A negative count would put the end before the start; it is treated as no slots.
    const char *end_slot = first_slot + std::max<qsizetype>(slot_count, 0) * RECORD_SIZE;
    // The iterators visit only accepted slots, so erased ones within the range yield no record.
    const AcceptedSlotIterator first_accepted(first_slot, end_slot, frequency_hz);
    const AcceptedSlotIterator end_accepted(end_slot, end_slot, frequency_hz);

    RecordDecodeResult result;
    // A zero rate is an error only when there is a record to time; with no accepted slot the
    // result is an empty list.
    if (first_accepted != end_accepted && frequency_hz == 0.0) {
        result.error = QStringLiteral("örnekleme frekansı 0 Hz, kayıt zamanı hesaplanamaz "
                                      "(sıfıra bölme)");
        return result;
    }
    // Counts the accepted slots, allocates exactly that many records and builds each in place.
    result.records = QList<FlightRecord>(first_accepted, end_accepted);

    console_print(fmt::format("Toplam {} geçerli kayıt parse edildi", result.records.size()));
    return result;
}

} // namespace tavorin
