/*
 * Assembles a zip archive in memory from data that is already deflated. Each add() appends a local
 * header, the name and the compressed chunks, and remembers what the central directory will need;
 * finish() writes that directory and the end record, then hands the bytes over. Sizes and offsets
 * are checked in 64 bits before they are narrowed to the format's 32-bit fields. The first error
 * is kept and makes all later calls to add() and finish() fail.
 */
#include "report/zip_archive.h"

#include <algorithm>

namespace tavorin::report {
namespace {

constexpr std::uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr std::uint32_t CENTRAL_HEADER_SIGNATURE = 0x02014b50;
constexpr std::uint32_t END_OF_CENTRAL_SIGNATURE = 0x06054b50;
constexpr std::uint16_t VERSION_2_0 = 20; // deflate
constexpr std::uint16_t METHOD_DEFLATE = 8;
constexpr std::uint16_t DOS_TIME = 0;            // 00:00:00
constexpr std::uint16_t DOS_DATE = (1 << 5) | 1; // 1980-01-01, the earliest: files carry no time
constexpr std::uint16_t TEXT_ATTRIBUTE = 1;      // internal attributes: the entry is text
constexpr std::size_t LOCAL_HEADER_BYTES = 30;
constexpr std::size_t CENTRAL_HEADER_BYTES = 46;
constexpr std::size_t END_OF_CENTRAL_BYTES = 22;

// Low byte first, as zip stores its numbers; put32() follows the same order by writing the low
// half first.
void put16(QByteArray &out, std::uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray &out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

// What the local and the central header share, from the version needed to the name's length.
void put_common(QByteArray &out, std::uint32_t crc, std::uint32_t compressed_bytes,
                std::uint32_t bytes, std::size_t name_bytes)
{
    // Field order and widths are fixed by the format, and both header sizes used for the limits
    // count on them: these 26 bytes plus the signature make the local header's 30.
    put16(out, VERSION_2_0);
    put16(out, 0); // flags: sizes known, no encryption
    put16(out, METHOD_DEFLATE);
    put16(out, DOS_TIME);
    put16(out, DOS_DATE);
    put32(out, crc);
    put32(out, compressed_bytes);
    put32(out, bytes);
    put16(out, static_cast<std::uint16_t>(name_bytes));
    put16(out, 0); // extra field
}

// Room for `bytes` in all, growing by doubling so that many entries copy the archive seldom.
void grow_to(QByteArray &out, std::uint64_t bytes)
{
    // With a capacity of 100, a need of 120 reserves 200, while a need of 500 reserves exactly
    // 500.
    if (static_cast<std::uint64_t>(out.capacity()) < bytes)
        out.reserve(static_cast<qsizetype>(std::max<std::uint64_t>(bytes, 2 * out.capacity())));
}

} // namespace

ZipArchive::ZipArchive(std::uint64_t limit_bytes) : limit_bytes_(limit_bytes) {}

// The limit itself no longer fits. A failed check also records the error, so it marks the whole
// archive as failed; an earlier message is not overwritten.
bool ZipArchive::fits(std::uint64_t offset_or_size)
{
    if (offset_or_size < limit_bytes_)
        return true;
    if (!error_)
        error_ = QStringLiteral("Çalışma kitabı yazılamadı: zip biçiminin 4 GiB sınırı aşılıyor");
    return false;
}

// Only a hint: a size at or over the limit is ignored without an error, and add() or finish()
// decides on the real sizes.
void ZipArchive::reserve(std::uint64_t bytes)
{
    if (bytes < limit_bytes_)
        grow_to(archive_, bytes);
}

bool ZipArchive::add(const std::string &name, DeflatedData &&data)
{
    if (error_)
        return false;
    if (entries_.size() >= PLAIN_ZIP_ENTRY_LIMIT) {
        error_ = QStringLiteral("Çalışma kitabı yazılamadı: zip biçimi için çok fazla bölüm");
        return false;
    }
    const auto offset = static_cast<std::uint64_t>(archive_.size());
    const std::uint64_t deflated_bytes = data.deflated_size();
    // The archive's size after this entry. All checks come before the first append, so a refused
    // entry leaves no partial bytes behind.
    const std::uint64_t end = offset + LOCAL_HEADER_BYTES + name.size() + deflated_bytes;
    // The uncompressed size needs its own check, since it can pass the limit while the deflated
    // data is still small.
    if (!fits(offset) || !fits(data.size) || !fits(deflated_bytes) || !fits(end))
        return false;
    // The offset is where this entry's local header begins, taken before anything is appended; the
    // central directory points there.
    CentralEntry entry{name, data.crc, static_cast<std::uint32_t>(deflated_bytes),
                       static_cast<std::uint32_t>(data.size), static_cast<std::uint32_t>(offset)};
    grow_to(archive_, end);
    put32(archive_, LOCAL_HEADER_SIGNATURE);
    put_common(archive_, entry.crc, entry.compressed_bytes, entry.bytes, name.size());
    archive_.append(name.data(), static_cast<qsizetype>(name.size()));
    for (std::string &chunk : data.chunks) {
        archive_.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
        // Frees each chunk once copied, so the entry's data is not held twice in full.
        chunk = std::string();
    }
    data.chunks.clear();
    entries_.push_back(std::move(entry));
    return true;
}

// One entry with a 10-byte name and 100 deflated bytes ends at 140, where the directory starts;
// that takes 46 + 10 = 56 bytes and the end record 22, 218 in all.
std::optional<QByteArray> ZipArchive::finish()
{
    if (error_)
        return std::nullopt;
    const auto central_offset = static_cast<std::uint64_t>(archive_.size());
    std::uint64_t central_bytes = 0;
    for (const CentralEntry &entry : entries_)
        central_bytes += CENTRAL_HEADER_BYTES + entry.name.size();
    // Room for the directory and the end record is checked as well, as entries that fitted may
    // leave too little for them.
    if (!fits(central_offset) || !fits(central_offset + central_bytes + END_OF_CENTRAL_BYTES))
        return std::nullopt;
    grow_to(archive_, central_offset + central_bytes + END_OF_CENTRAL_BYTES);
    for (const CentralEntry &entry : entries_) {
        put32(archive_, CENTRAL_HEADER_SIGNATURE);
        put16(archive_, VERSION_2_0); // made by: MS-DOS attributes, version 2.0
        // Repeats the values of the local header from the stored entry, so the two descriptions
        // agree.
        put_common(archive_, entry.crc, entry.compressed_bytes, entry.bytes, entry.name.size());
        put16(archive_, 0); // comment
        put16(archive_, 0); // disk
        put16(archive_, TEXT_ATTRIBUTE);
        put32(archive_, 0); // external attributes
        put32(archive_, entry.offset);
        archive_.append(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
    }
    put32(archive_, END_OF_CENTRAL_SIGNATURE);
    put16(archive_, 0); // this disk
    put16(archive_, 0); // the central directory's disk
    // The count is written twice, for this disk and for the whole archive, which are the same
    // here. add() has capped it at PLAIN_ZIP_ENTRY_LIMIT before this narrowing.
    put16(archive_, static_cast<std::uint16_t>(entries_.size()));
    put16(archive_, static_cast<std::uint16_t>(entries_.size()));
    put32(archive_, static_cast<std::uint32_t>(central_bytes));
    put32(archive_, static_cast<std::uint32_t>(central_offset));
    put16(archive_, 0); // comment
    entries_.clear();
    // Moves the buffer out instead of copying it, so the archive is handed over once and this call
    // ends its use.
    return std::move(archive_);
}

} // namespace tavorin::report
