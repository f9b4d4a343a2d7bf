#pragma once

// The programmer side of the JTAGICE mkII framing that avrdude's jtag2updi driver speaks, with
// an ATtiny1616 behind it. Pure: bytes in, reply frames out; the pty lives elsewhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavorin::test {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t EEPROM_SIZE_BYTES = 256;

// CRC-16/MCRF4XX: reflected polynomial 0x8408, init 0xFFFF, no final XOR.
std::uint16_t crc16_mcrf4xx(const std::uint8_t *data, std::size_t size);

// 1B | seq (u16 LE) | size (u32 LE) | 0E | body | crc (u16 LE).
Bytes encode_frame(std::uint16_t seq, const Bytes &body);

struct Frame {
    std::uint16_t seq = 0;
    Bytes body;
};

// Collects bytes and cuts whole frames out of them; bytes before a frame start and frames with
// a bad header or CRC are dropped one byte at a time, so the stream resynchronises.
class FrameReader {
public:
    void append(const std::uint8_t *data, std::size_t size);
    std::optional<Frame> next_frame();
    // Forgets a partial frame, e.g. one left by a client that went away mid-frame.
    void clear() { buffer_.clear(); }
    bool empty() const { return buffer_.empty(); }

private:
    Bytes buffer_;
};

enum class FaultMode { None, Silent, WrongSignature, NoTargetPower, ReadRefused };

// Answers one request body; no answer (silent mode) is an empty optional.
class ProgrammerModel {
public:
    ProgrammerModel(const std::array<std::uint8_t, EEPROM_SIZE_BYTES> &eeprom, FaultMode mode);
    std::optional<Bytes> answer(const Bytes &request);

private:
    Bytes read_memory(const Bytes &request) const;
    Bytes get_parameter(const Bytes &request) const;

    std::array<std::uint8_t, EEPROM_SIZE_BYTES> eeprom_;
    FaultMode mode_;
    bool in_progmode_ = false;
};

} // namespace tavorin::test
