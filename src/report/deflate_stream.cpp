#include "report/deflate_stream.h"

#include <zlib.h>

#include <algorithm>
#include <iterator>

namespace tavorin::report {

struct DeflateStream::State {
    z_stream zlib{};
    bool started = false;
    bool failed = false;
    DeflatedData piece;
};

namespace {

// Output taken from zlib per call, then appended to the piece.
constexpr std::size_t OUTPUT_STEP_BYTES = 64 * 1024;
// Input handed to zlib per call: its lengths are 32-bit.
constexpr std::size_t INPUT_STEP_BYTES = std::size_t{1} << 30;

constexpr std::size_t CHUNK_BYTES = 1024 * 1024;
constexpr std::size_t WINDOW_BYTES = std::size_t{1} << MAX_WBITS;

// Runs deflate until zlib has taken all its input and, for a flush, written all its output.
bool run_deflate(z_stream &zlib, DeflatedData &out, int flush)
{
    Bytef buffer[OUTPUT_STEP_BYTES];
    for (;;) {
        zlib.next_out = buffer;
        zlib.avail_out = sizeof buffer;
        const int result = deflate(&zlib, flush);
        if (result == Z_STREAM_ERROR)
            return false;
        out.append(reinterpret_cast<const char *>(buffer), sizeof buffer - zlib.avail_out);
        // Room left over means zlib had nothing more to write.
        if (zlib.avail_in == 0 && zlib.avail_out != 0)
            return true;
    }
}

} // namespace

std::uint64_t DeflatedData::deflated_size() const
{
    std::uint64_t bytes = 0;
    for (const std::string &chunk : chunks)
        bytes += chunk.size();
    return bytes;
}

void DeflatedData::append(const char *bytes, std::size_t count)
{
    while (count > 0) {
        if (chunks.empty() || chunks.back().size() == CHUNK_BYTES) {
            // A small part's one chunk grows from little; a large one's further chunks whole.
            chunks.emplace_back();
            chunks.back().reserve(chunks.size() == 1 ? OUTPUT_STEP_BYTES : CHUNK_BYTES);
        }
        const std::size_t step = std::min(count, CHUNK_BYTES - chunks.back().size());
        chunks.back().append(bytes, step);
        bytes += step;
        count -= step;
    }
}

DeflateStream::DeflateStream(int level, std::string_view dictionary)
    : state_(std::make_unique<State>())
{
    // Negative window bits: raw deflate, without zlib's header and trailer, as zip holds it.
    state_->started =
        deflateInit2(&state_->zlib, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    state_->failed = !state_->started;
    if (state_->started && !dictionary.empty()) {
        dictionary =
            dictionary.substr(dictionary.size() - std::min(dictionary.size(), WINDOW_BYTES));
        state_->failed =
            deflateSetDictionary(&state_->zlib, reinterpret_cast<const Bytef *>(dictionary.data()),
                                 static_cast<uInt>(dictionary.size())) != Z_OK;
    }
    state_->piece.crc = crc32(0, nullptr, 0);
}

DeflateStream::~DeflateStream()
{
    if (state_->started)
        deflateEnd(&state_->zlib);
}

bool DeflateStream::write(std::string_view bytes)
{
    State &state = *state_;
    while (!bytes.empty() && !state.failed) {
        const std::size_t step = std::min(bytes.size(), INPUT_STEP_BYTES);
        const auto *data = reinterpret_cast<const Bytef *>(bytes.data());
        state.piece.crc = crc32(state.piece.crc, data, static_cast<uInt>(step));
        state.piece.size += step;
        state.zlib.next_in = const_cast<Bytef *>(data); // zlib's input is not const
        state.zlib.avail_in = static_cast<uInt>(step);
        state.failed = !run_deflate(state.zlib, state.piece, Z_NO_FLUSH);
        bytes.remove_prefix(step);
    }
    return !state.failed;
}

std::optional<DeflatedData> DeflateStream::take_piece()
{
    State &state = *state_;
    // A sync flush ends the last block and pads to a byte with an empty stored block.
    if (state.failed || !run_deflate(state.zlib, state.piece, Z_SYNC_FLUSH)) {
        state.failed = true;
        return std::nullopt;
    }
    state.failed = true; // spent
    return std::move(state.piece);
}

DeflatedData join_pieces(std::vector<DeflatedData> pieces)
{
    DeflatedData whole;
    whole.crc = crc32(0, nullptr, 0);
    for (DeflatedData &piece : pieces) {
        std::move(piece.chunks.begin(), piece.chunks.end(), std::back_inserter(whole.chunks));
        whole.crc = crc32_join(whole.crc, piece.crc, piece.size);
        whole.size += piece.size;
    }
    // A final block of fixed codes holding only its end code: bits 1, 01, then seven zeros.
    const char final_block[] = {'\x03', '\x00'};
    whole.append(final_block, sizeof final_block);
    return whole;
}

std::optional<DeflatedData> deflate_piece(std::string_view bytes, int level)
{
    DeflateStream stream(level);
    if (!stream.write(bytes))
        return std::nullopt;
    return stream.take_piece();
}

std::optional<DeflatedData> deflate_bytes(std::string_view bytes, int level)
{
    std::optional<DeflatedData> piece = deflate_piece(bytes, level);
    if (!piece)
        return std::nullopt;
    std::vector<DeflatedData> pieces;
    pieces.push_back(std::move(*piece));
    return join_pieces(std::move(pieces));
}

std::uint32_t crc32_join(std::uint32_t crc_front, std::uint32_t crc_back, std::uint64_t back_size)
{
    // zlib's combine takes a z_off_t, 32 bits on some systems. Combining is linear: the
    // front's CRC moved over B's length, xor B's CRC; the move is made in steps that fit.
    constexpr std::uint64_t step = std::uint64_t{1} << 30;
    uLong moved = crc_front;
    while (back_size > step) {
        moved = crc32_combine(moved, 0, static_cast<z_off_t>(step));
        back_size -= step;
    }
    return static_cast<std::uint32_t>(
        crc32_combine(moved, crc_back, static_cast<z_off_t>(back_size)));
}

} // namespace tavorin::report
