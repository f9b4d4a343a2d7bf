#pragma once

#include "report/deflate_stream.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavorin::report {

// Sizes and offsets of plain zip are 32-bit and its entry count 16-bit; the all-ones values
// mean zip64, which is not written.
inline constexpr std::uint64_t PLAIN_ZIP_LIMIT_BYTES = 0xFFFFFFFFu;
inline constexpr std::size_t PLAIN_ZIP_ENTRY_LIMIT = 0xFFFF;

// A zip archive in memory: deflated entries in the order added, each with its sizes in its
// local header (no data descriptors), then the central directory. What plain zip cannot hold
// is refused with a reason rather than written wrong.
class ZipArchive {
public:
    // `limit_bytes`: the largest entry size and archive offset allowed.
    explicit ZipArchive(std::uint64_t limit_bytes = PLAIN_ZIP_LIMIT_BYTES);

    // Room for an archive of about `bytes`, so that adding entries copies it seldom.
    void reserve(std::uint64_t bytes);
    // Appends an entry with an ASCII `name`, freeing `data`'s chunks as they are copied; false,
    // with the reason kept, when it does not fit.
    bool add(const std::string &name, DeflatedData &&data);
    // The whole archive, or the Turkish reason it cannot be made.
    std::optional<QByteArray> finish();
    const std::optional<QString> &error() const { return error_; }

private:
    struct CentralEntry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint32_t compressed_bytes = 0;
        std::uint32_t bytes = 0;
        std::uint32_t offset = 0;
    };

    bool fits(std::uint64_t offset_or_size);

    std::uint64_t limit_bytes_;
    QByteArray archive_;
    std::vector<CentralEntry> entries_;
    std::optional<QString> error_;
};

} // namespace tavorin::report
