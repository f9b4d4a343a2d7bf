/*
 * Turns a raw byte stream into checked frames and answers their bodies as a small model of a
 * programmer with a chip behind it. Received bytes are collected by FrameReader::append, and
 * next_frame hands out whole frames; ProgrammerModel::answer maps a request body to a reply body,
 * which encode_frame wraps for sending. Both directions share one frame layout and one checksum,
 * so a change to either must be made on both sides. The model's changing state is whether
 * programming mode is on: memory reads are refused until it has been entered. No command handled
 * here alters the EEPROM image.
 */
#include "support/jtag2updi_protocol.h"

#include <algorithm>
#include <string_view>

namespace tavorin::test {
namespace {

constexpr std::uint8_t MESSAGE_START = 0x1B;
constexpr std::uint8_t TOKEN = 0x0E;
// Start byte (1), sequence number (2), body size (4) and token (1). The offsets 1, 3 and 7 used in
// next_frame follow from this layout.
constexpr std::size_t HEADER_SIZE = 8;
constexpr std::size_t CRC_SIZE = 2;
// Longest request avrdude sends is the device descriptor (1 + 298 bytes); page writes are less.
constexpr std::uint32_t MAX_BODY_SIZE = 1024;

// Commands.
constexpr std::uint8_t CMND_SIGN_OFF = 0x00;
constexpr std::uint8_t CMND_GET_SIGN_ON = 0x01;
constexpr std::uint8_t CMND_SET_PARAMETER = 0x02;
constexpr std::uint8_t CMND_GET_PARAMETER = 0x03;
constexpr std::uint8_t CMND_READ_MEMORY = 0x05;
constexpr std::uint8_t CMND_GO = 0x08;
constexpr std::uint8_t CMND_RESET = 0x0B;
constexpr std::uint8_t CMND_SET_DEVICE_DESCRIPTOR = 0x0C;
constexpr std::uint8_t CMND_GET_SYNC = 0x0F;
constexpr std::uint8_t CMND_ENTER_PROGMODE = 0x14;
constexpr std::uint8_t CMND_LEAVE_PROGMODE = 0x15;

// Replies.
constexpr std::uint8_t RSP_OK = 0x80;
constexpr std::uint8_t RSP_PARAMETER = 0x81;
constexpr std::uint8_t RSP_MEMORY = 0x82;
constexpr std::uint8_t RSP_SIGN_ON = 0x86;
constexpr std::uint8_t RSP_FAILED = 0xA0;
constexpr std::uint8_t RSP_ILLEGAL_MEMORY_RANGE = 0xA4;
constexpr std::uint8_t RSP_ILLEGAL_MCU_STATE = 0xA5;
constexpr std::uint8_t RSP_NO_TARGET_POWER = 0xAB;

// Memory types and the ATtiny1616's address map as avrdude.conf gives it.
constexpr std::uint8_t MTYPE_SIGNATURE = 0xB4;
constexpr std::uint8_t MTYPE_EEPROM = 0x22;
constexpr std::uint32_t SIGNATURE_ADDRESS = 0x1100;
constexpr std::uint32_t EEPROM_ADDRESS = 0x1400;

// The caller must make sure that bytes at+0 to at+3 exist. The bytes 00 14 00 00 give 0x1400. Each
// byte is widened to unsigned before its shift, so a high top byte cannot run into the sign bit of
// an int.
std::uint32_t read_u32_le(const Bytes &bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

Bytes sign_on_reply()
{
    // Firmware 6.00 on both MCUs, hardware 1, serial number zero, then the device id text.
    Bytes reply = {RSP_SIGN_ON, 0x01, 0x01, 0x00, 0x06, 0x01, 0x01, 0x00,
                   0x06,        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    constexpr std::string_view device_id("JTAGICE mkII");
    reply.insert(reply.end(), device_id.begin(), device_id.end());
    // The string_view's length leaves out the terminating zero, so it is added by hand.
    reply.push_back(0x00);
    return reply;
}

} // namespace

// Works bit by bit, lowest bit first, with no final inversion; an empty input gives 0xFFFF.
std::uint16_t crc16_mcrf4xx(const std::uint8_t *data, std::size_t size)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408U)
                             : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// Multi-byte fields go out low byte first. Sequence number 5 with the one-byte body 80 becomes 1B
// 05 00 01 00 00 00 0E 80 followed by two checksum bytes, 11 bytes in all.
Bytes encode_frame(std::uint16_t seq, const Bytes &body)
{
    const auto size = static_cast<std::uint32_t>(body.size());
    Bytes frame;
    frame.reserve(HEADER_SIZE + body.size() + CRC_SIZE);
    frame.push_back(MESSAGE_START);
    frame.push_back(static_cast<std::uint8_t>(seq & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(seq >> 8));
    for (int shift = 0; shift < 32; shift += 8)
        frame.push_back(static_cast<std::uint8_t>((size >> shift) & 0xFF));
    frame.push_back(TOKEN);
    for (const std::uint8_t byte : body)
        frame.push_back(byte);
    // Taken before the checksum itself is appended, so it covers everything from the start byte to
    // the end of the body.
    const std::uint16_t crc = crc16_mcrf4xx(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

void FrameReader::append(const std::uint8_t *data, std::size_t size)
{
    buffer_.insert(buffer_.end(), data, data + size);
}

// Gives at most one frame per call, so callers repeat it until it returns nullopt, which means
// that more bytes are needed. An incomplete frame stays buffered for the next append.
std::optional<Frame> FrameReader::next_frame()
{
    for (;;) {
        const auto start = std::find(buffer_.begin(), buffer_.end(), MESSAGE_START);
        buffer_.erase(buffer_.begin(), start);
        if (buffer_.size() < HEADER_SIZE)
            return std::nullopt;
        const std::uint32_t body_size = read_u32_le(buffer_, 3);
        // Checked before waiting for the body: a stray start byte followed by a huge size would
        // otherwise hold up the reader for bytes that never come. Only one byte is dropped, since
        // the real start may be among those that follow.
        if (buffer_[7] != TOKEN || body_size > MAX_BODY_SIZE) {
            buffer_.erase(buffer_.begin());
            continue;
        }
        const std::size_t frame_size = HEADER_SIZE + body_size + CRC_SIZE;
        if (buffer_.size() < frame_size)
            return std::nullopt;
        const std::uint16_t crc = crc16_mcrf4xx(buffer_.data(), HEADER_SIZE + body_size);
        const auto sent_crc =
            static_cast<std::uint16_t>(buffer_[frame_size - 2] | buffer_[frame_size - 1] << 8);
        // The size field may itself be damaged, so the claimed length is not skipped. The search
        // resumes one byte further on, and an intact frame behind the bad one is still found.
        if (crc != sent_crc) {
            buffer_.erase(buffer_.begin());
            continue;
        }
        Frame frame;
        frame.seq = static_cast<std::uint16_t>(buffer_[1] | buffer_[2] << 8);
        frame.body.assign(buffer_.begin() + HEADER_SIZE, buffer_.begin() + HEADER_SIZE + body_size);
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(frame_size));
        return frame;
    }
}

ProgrammerModel::ProgrammerModel(const std::array<std::uint8_t, EEPROM_SIZE_BYTES> &eeprom,
                                 FaultMode mode)
    : eeprom_(eeprom), mode_(mode)
{
}

// Gives nullopt in silent mode only; empty and unknown requests still get a failure reply.
std::optional<Bytes> ProgrammerModel::answer(const Bytes &request)
{
    if (mode_ == FaultMode::Silent)
        return std::nullopt;
    if (request.empty())
        return Bytes{RSP_FAILED};
    switch (request[0]) {
    // Signing on drops programming mode, so a client that went away without leaving it does not
    // affect the next one.
    case CMND_GET_SIGN_ON: in_progmode_ = false; return sign_on_reply();
    case CMND_GET_PARAMETER: return get_parameter(request);
    case CMND_ENTER_PROGMODE: in_progmode_ = true; return Bytes{RSP_OK};
    case CMND_LEAVE_PROGMODE: in_progmode_ = false; return Bytes{RSP_OK};
    case CMND_READ_MEMORY: return read_memory(request);
    // These are acknowledged without any effect. A parameter that is set is not stored, and
    // signing off leaves programming mode as it was.
    case CMND_SIGN_OFF:
    case CMND_SET_PARAMETER:
    case CMND_GO:
    case CMND_RESET:
    case CMND_SET_DEVICE_DESCRIPTOR:
    case CMND_GET_SYNC: return Bytes{RSP_OK};
    default: return Bytes{RSP_FAILED};
    }
}

Bytes ProgrammerModel::get_parameter(const Bytes &request) const
{
    if (request.size() < 2)
        return {RSP_FAILED};
    switch (request[1]) {
    case 0x01: // hardware version
        return {RSP_PARAMETER, 0x01, 0x01};
    case 0x02: // firmware versions of both MCUs
        return {RSP_PARAMETER, 0x00, 0x06, 0x00, 0x06};
    case 0x06: // target voltage, 5000 mV
        // Low byte first: 0x1388 is 5000.
        return {RSP_PARAMETER, 0x88, 0x13};
    default: return {RSP_FAILED};
    }
}

// A request holds the command (1), memory type (1), length (4) and address (4), hence the minimum
// of 10 bytes. Missing target power shows up only here, so entering programming mode still
// succeeds in that fault mode.
Bytes ProgrammerModel::read_memory(const Bytes &request) const
{
    if (request.size() < 10)
        return {RSP_FAILED};
    if (!in_progmode_)
        return {RSP_ILLEGAL_MCU_STATE, 0x01};
    if (mode_ == FaultMode::NoTargetPower)
        return {RSP_NO_TARGET_POWER};

    const std::uint8_t memory_type = request[1];
    const std::uint32_t length = read_u32_le(request, 2);
    const std::uint32_t address = read_u32_le(request, 6);

    if (memory_type == MTYPE_SIGNATURE) {
        const std::uint8_t last = mode_ == FaultMode::WrongSignature ? 0x22 : 0x21;
        const std::array<std::uint8_t, 3> signature = {0x1E, 0x94, last};
        // The lower bound is tested first because the unsigned subtraction would wrap below it.
        // The sum is made in 64 bits so that a huge length cannot wrap to a small one. From
        // 0x1101, 2 bytes are allowed (1 + 2 = 3) and 3 are refused.
        if (address < SIGNATURE_ADDRESS || length == 0 ||
            std::uint64_t{address - SIGNATURE_ADDRESS} + length > signature.size())
            return {RSP_ILLEGAL_MEMORY_RANGE};
        Bytes reply = {RSP_MEMORY};
        const std::size_t from = address - SIGNATURE_ADDRESS;
        reply.insert(reply.end(), signature.begin() + static_cast<std::ptrdiff_t>(from),
                     signature.begin() + static_cast<std::ptrdiff_t>(from + length));
        return reply;
    }
    if (memory_type == MTYPE_EEPROM) {
        // Only EEPROM reads fail in this mode; the signature can still be read, so a client gets
        // past identifying the chip.
        if (mode_ == FaultMode::ReadRefused)
            return {RSP_FAILED};
        // The same bounds rule as for the signature: 16 bytes from 0x14F0 just fit (240 + 16 =
        // 256), and 17 are refused whole rather than shortened.
        if (address < EEPROM_ADDRESS || length == 0 ||
            std::uint64_t{address - EEPROM_ADDRESS} + length > EEPROM_SIZE_BYTES)
            return {RSP_ILLEGAL_MEMORY_RANGE};
        Bytes reply = {RSP_MEMORY};
        const std::size_t from = address - EEPROM_ADDRESS;
        reply.insert(reply.end(), eeprom_.begin() + static_cast<std::ptrdiff_t>(from),
                     eeprom_.begin() + static_cast<std::ptrdiff_t>(from + length));
        return reply;
    }
    return {RSP_ILLEGAL_MEMORY_RANGE};
}

} // namespace tavorin::test
