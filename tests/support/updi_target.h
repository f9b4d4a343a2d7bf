#pragma once

// An ATtiny1616 as its UPDI pin answers a one-wire serial adapter. Pure: bytes in, reply bytes
// out; the adapter's echo and the pty live elsewhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavorin::test {

enum class UpdiFault {
    None,
    Silent,         // no target: the adapter's echo only
    Mute,           // RX not joined: not even the echo
    WrongSignature, // another chip of the family answers
    BrokenFrame,    // data replies from the EEPROM break off halfway
};

class UpdiTarget {
public:
    static constexpr std::size_t EEPROM_BYTES = 256;
    static constexpr std::uint16_t SIGNATURE_ADDRESS = 0x1100;
    static constexpr std::uint16_t EEPROM_ADDRESS = 0x1400;

    UpdiTarget(const std::array<std::uint8_t, EEPROM_BYTES> &eeprom, UpdiFault fault);

    // One byte off the line; returns what the target drives back after it.
    std::vector<std::uint8_t> receive(std::uint8_t byte);
    // The line went quiet mid-instruction: the next byte must be a SYNC again.
    void line_idle();

    bool in_programming_mode() const;

private:
    enum class Phase { Idle, Opcode, Operands, Disabled };

    void start_instruction(std::uint8_t opcode, std::vector<std::uint8_t> &reply);
    void finish_operands(std::vector<std::uint8_t> &reply);
    void store_cs(std::uint8_t address, std::uint8_t value);
    void load_data(std::uint32_t address, std::size_t width, std::vector<std::uint8_t> &reply);
    void store_data(std::uint32_t address, const std::vector<std::uint8_t> &value);
    void expect(std::size_t count);
    std::uint8_t memory_at(std::uint32_t address) const;
    std::size_t repeats_and_clear();

    std::vector<std::uint8_t> memory_;
    std::array<std::uint8_t, 16> cs_{};
    UpdiFault fault_;
    Phase phase_ = Phase::Idle;
    std::uint8_t opcode_ = 0;
    std::vector<std::uint8_t> operands_;
    std::size_t operands_needed_ = 0;
    std::uint32_t pointer_ = 0;
    std::size_t repeat_ = 0;
    // STS: address taken, waiting for the data; ST *ptr: stores still to come.
    std::uint32_t sts_address_ = 0;
    bool sts_data_phase_ = false;
    std::size_t stores_left_ = 0;
    bool nvm_key_ = false;
    bool in_reset_ = false;
    bool nvm_programming_ = false;
};

} // namespace tavorin::test
