#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorin::report {

// Raw deflate (a zip entry's method 8) with the CRC-32 and length of the bytes it holds. The
// deflated bytes are kept in chunks of about a mebibyte, so growing never copies what is held.
struct DeflatedData {
    std::vector<std::string> chunks;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;

    std::uint64_t deflated_size() const;
    void append(const char *bytes, std::size_t size);
};

// Compresses bytes given in parts into a piece of raw deflate that ends on a byte boundary and
// holds no final block, so pieces compressed apart (a sheet's rows, then its start once their
// extent is known) join into one entry by join_pieces.
class DeflateStream {
public:
    // `level` as zlib's: 1 (fastest) to 9. `dictionary`: the bytes just before these in the
    // entry (the last 32 KiB count), which the piece may refer back to.
    explicit DeflateStream(int level, std::string_view dictionary = {});
    ~DeflateStream();
    DeflateStream(const DeflateStream &) = delete;
    DeflateStream &operator=(const DeflateStream &) = delete;

    // False when zlib could not start or failed; then nothing more is compressed.
    bool write(std::string_view bytes);
    // Ends the piece and gives it, or none after a failure. The stream is spent afterwards.
    std::optional<DeflatedData> take_piece();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One entry's data from pieces in order: their bytes end to end, then an empty final block.
DeflatedData join_pieces(std::vector<DeflatedData> pieces);

// `bytes` as one piece, or none when zlib failed.
std::optional<DeflatedData> deflate_piece(std::string_view bytes, int level);

// `bytes` whole as one entry's data, or none when zlib failed.
std::optional<DeflatedData> deflate_bytes(std::string_view bytes, int level);

// The CRC-32 of A followed by B, from the CRC-32 of each and B's length (any length).
std::uint32_t crc32_join(std::uint32_t crc_front, std::uint32_t crc_back, std::uint64_t back_size);

} // namespace tavorin::report
