/*
 * Plays the chip's end of the UPDI line one byte at a time: receive() waits for a SYNC, takes an
 * opcode, gathers the operands it calls for and returns whatever the target drives back.
 * start_instruction() answers at once when no operands are needed and otherwise arms expect(),
 * after which finish_operands() completes the work. The pointer, the pending repeat count and the
 * key and reset flags outlive a single instruction, so an answer depends on what was sent before.
 * Programming mode is reached in a fixed order: key, reset, release of the reset.
 */
#include "support/updi_target.h"

#include <algorithm>
#include <cstring>

namespace tavorin::test {

namespace {

constexpr std::uint8_t SYNC = 0x55;
constexpr std::uint8_t BREAK = 0x00;
constexpr std::uint8_t ACK = 0x40;

// Instruction classes: the opcode's top three bits.
constexpr std::uint8_t LDS = 0x00;
constexpr std::uint8_t LD = 0x20;
constexpr std::uint8_t STS = 0x40;
constexpr std::uint8_t ST = 0x60;
constexpr std::uint8_t LDCS = 0x80;
constexpr std::uint8_t REPEAT = 0xA0;
constexpr std::uint8_t STCS = 0xC0;
constexpr std::uint8_t KEY = 0xE0;

constexpr std::uint8_t PTR_ADDRESS = 2; // LD/ST pointer field: the pointer register itself
constexpr std::uint8_t PTR_INC = 1;     // *ptr++

// Control/status registers.
constexpr std::uint8_t CS_STATUSA = 0x00;
constexpr std::uint8_t CS_CTRLA = 0x02;
constexpr std::uint8_t CS_CTRLB = 0x03;
constexpr std::uint8_t ASI_KEY_STATUS = 0x07;
constexpr std::uint8_t ASI_RESET_REQ = 0x08;
constexpr std::uint8_t ASI_SYS_STATUS = 0x0B;

constexpr std::uint8_t UPDI_REVISION = 0x10; // STATUSA: revision 1 in the upper nibble
constexpr std::uint8_t CTRLA_RSD = 1U << 3;  // response signature disable: no ACKs on stores
constexpr std::uint8_t CTRLB_UPDIDIS = 1U << 2;
constexpr std::uint8_t KEY_STATUS_NVMPROG = 1U << 4;
constexpr std::uint8_t SYS_STATUS_RSTSYS = 1U << 5;
constexpr std::uint8_t SYS_STATUS_NVMPROG = 1U << 3;
constexpr std::uint8_t RESET_SIGNATURE = 0x59;

// The programming key as it travels: last character first.
constexpr char NVM_KEY_ON_WIRE[] = " gorPMVN";
// 31 characters, so a 32-byte request is answered with these and one zero of padding.
constexpr char SIB[] = "tinyAVR P:0D:1-3M2 (01.59B14.0)";
constexpr std::size_t DATA_SPACE_BYTES = 0x10000;
constexpr std::uint32_t FLASH_ADDRESS = 0x8000;
constexpr std::uint32_t NVM_ROWS_ADDRESS = 0x1000; // the signature row, fuses and user row
constexpr std::uint8_t WRONG_SIGNATURE_LAST = 0x22;

} // namespace

UpdiTarget::UpdiTarget(const std::array<std::uint8_t, EEPROM_BYTES> &eeprom, UpdiFault fault)
    : memory_(DATA_SPACE_BYTES, 0x00), fault_(fault)
{
    // Flash reads as erased; the rest of the data space starts at zero until the signature and the
    // EEPROM image are laid over it.
    std::fill(memory_.begin() + FLASH_ADDRESS, memory_.end(), 0xFF);
    memory_[SIGNATURE_ADDRESS] = 0x1E;
    memory_[SIGNATURE_ADDRESS + 1] = 0x94;
    // Just the last of the three signature bytes changes, so the first two still match the real
    // part.
    memory_[SIGNATURE_ADDRESS + 2] =
        fault == UpdiFault::WrongSignature ? WRONG_SIGNATURE_LAST : 0x21;
    std::copy(eeprom.begin(), eeprom.end(), memory_.begin() + EEPROM_ADDRESS);
    cs_[CS_STATUSA] = UPDI_REVISION;
}

bool UpdiTarget::in_programming_mode() const
{
    return nvm_programming_;
}

// Drops a half-received instruction. A disabled interface stays disabled, because a pause must not
// do the work of a BREAK; the pointer and a pending repeat count are kept.
void UpdiTarget::line_idle()
{
    if (phase_ != Phase::Disabled)
        phase_ = Phase::Idle;
}

std::vector<std::uint8_t> UpdiTarget::receive(std::uint8_t byte)
{
    std::vector<std::uint8_t> reply;
    // Returning before the state machine means these modes never change any state. Both look the
    // same here; the caller makes the difference by echoing or not.
    if (fault_ == UpdiFault::Silent || fault_ == UpdiFault::Mute)
        return reply;
    switch (phase_) {
    case Phase::Disabled:
        // Only a BREAK wakes a disabled interface.
        if (byte == BREAK) {
            phase_ = Phase::Idle;
            cs_[CS_CTRLA] = 0;
            cs_[CS_CTRLB] = 0;
        }
        break;
    case Phase::Idle:
        // A zero byte counts as BREAK only here and in Disabled; while an opcode or operands are
        // awaited it is ordinary data.
        if (byte == SYNC)
            phase_ = Phase::Opcode;
        else if (byte == BREAK)
            repeat_ = 0;
        break;
    case Phase::Opcode: start_instruction(byte, reply); break;
    case Phase::Operands:
        operands_.push_back(byte);
        // The equality test relies on expect() being given at least 1; with 0 the count would
        // already be passed by the first byte.
        if (operands_.size() == operands_needed_)
            finish_operands(reply);
        break;
    }
    return reply;
}

// Clears the operands gathered so far, so a handler that re-arms itself must have used them before
// calling this.
void UpdiTarget::expect(std::size_t count)
{
    operands_.clear();
    operands_needed_ = count;
    phase_ = Phase::Operands;
}

std::size_t UpdiTarget::repeats_and_clear()
{
    // REPEAT carries the number of extra rounds: 255 gives 256 accesses. The count serves one
    // instruction and is then gone.
    const std::size_t count = repeat_ + 1;
    repeat_ = 0;
    return count;
}

void UpdiTarget::start_instruction(std::uint8_t opcode, std::vector<std::uint8_t> &reply)
{
    opcode_ = opcode;
    // Idle is the default outcome; expect() overrides it for instructions that still need bytes.
    phase_ = Phase::Idle;
    const std::uint8_t kind = opcode & 0xE0;
    // The same two bits are an address width for LDS and STS and a pointer mode for LD and ST.
    // Opcode 0x04 is LDS with a 2-byte address and 1 data byte; 0x24 is LD with pointer increment,
    // 1 byte per round.
    const std::size_t address_bytes = ((opcode >> 2) & 0x03) + 1U;
    const std::size_t data_bytes = (opcode & 0x03) + 1U;
    const std::uint8_t pointer_mode = (opcode >> 2) & 0x03;
    switch (kind) {
    case LDS:
    case STS:
        sts_data_phase_ = false;
        expect(address_bytes);
        break;
    case LD: {
        // Reading the pointer itself leaves a pending repeat count untouched.
        if (pointer_mode == PTR_ADDRESS) {
            for (std::size_t i = 0; i < data_bytes; ++i)
                reply.push_back(static_cast<std::uint8_t>(pointer_ >> (8 * i)));
            break;
        }
        const std::size_t count = repeats_and_clear();
        for (std::size_t i = 0; i < count; ++i) {
            load_data(pointer_, data_bytes, reply);
            if (pointer_mode == PTR_INC)
                pointer_ += static_cast<std::uint32_t>(data_bytes);
        }
        // A broken frame: the reply from the EEPROM stops halfway.
        if (fault_ == UpdiFault::BrokenFrame && count > 1)
            reply.resize(reply.size() / 2);
        break;
    }
    case ST:
        stores_left_ = pointer_mode == PTR_ADDRESS ? 1 : repeats_and_clear();
        expect(data_bytes);
        break;
    case LDCS: {
        const std::uint8_t address = opcode & 0x0F;
        std::uint8_t value = cs_[address];
        // These two registers are worked out from the flags on each read; their slots in cs_ are
        // not used.
        if (address == ASI_KEY_STATUS)
            value = nvm_key_ ? KEY_STATUS_NVMPROG : 0;
        if (address == ASI_SYS_STATUS)
            value = static_cast<std::uint8_t>((in_reset_ ? SYS_STATUS_RSTSYS : 0) |
                                              (nvm_programming_ ? SYS_STATUS_NVMPROG : 0));
        reply.push_back(value);
        break;
    }
    case REPEAT: expect(data_bytes); break;
    case STCS: expect(1); break;
    case KEY: {
        // The size field doubles from 8: values 0 to 3 give 8, 16, 32 and 64 bytes. Bit 2 of the
        // opcode turns the instruction from sending a key into reading the SIB.
        const std::size_t size = std::size_t{8} << (opcode & 0x03);
        if ((opcode & 0x04) != 0) {
            for (std::size_t i = 0; i < size; ++i)
                reply.push_back(i < sizeof SIB - 1 ? static_cast<std::uint8_t>(SIB[i]) : 0);
            break;
        }
        expect(size);
        break;
    }
    default: break;
    }
}

void UpdiTarget::finish_operands(std::vector<std::uint8_t> &reply)
{
    phase_ = Phase::Idle;
    // Addresses, data and counts are at most four bytes, little-endian; a key is only compared.
    std::uint32_t value = 0;
    // The bound on sizeof value matters for keys: an eighth byte would shift a 32-bit value by 56,
    // which is undefined.
    for (std::size_t i = 0; i < operands_.size() && i < sizeof value; ++i)
        value |= static_cast<std::uint32_t>(operands_[i]) << (8 * i);
    const std::uint8_t kind = opcode_ & 0xE0;
    const std::size_t data_bytes = (opcode_ & 0x03) + 1U;
    switch (kind) {
    case LDS:
        repeat_ = 0;
        load_data(value, data_bytes, reply);
        if (fault_ == UpdiFault::BrokenFrame && value >= EEPROM_ADDRESS &&
            value < EEPROM_ADDRESS + EEPROM_BYTES)
            reply.clear();
        break;
    case STS:
        // STS passes through here twice: first the operands are the address, then, after an ACK
        // and a new expect(), the data for it.
        if (!sts_data_phase_) {
            sts_address_ = value;
            sts_data_phase_ = true;
            reply.push_back(ACK);
            expect(data_bytes);
            break;
        }
        sts_data_phase_ = false;
        store_data(sts_address_, operands_);
        reply.push_back(ACK);
        break;
    case ST: {
        const std::uint8_t pointer_mode = (opcode_ >> 2) & 0x03;
        if (pointer_mode == PTR_ADDRESS) {
            pointer_ = value;
        } else {
            store_data(pointer_, operands_);
            if (pointer_mode == PTR_INC)
                pointer_ += static_cast<std::uint32_t>(data_bytes);
        }
        if ((cs_[CS_CTRLA] & CTRLA_RSD) == 0 || pointer_mode == PTR_ADDRESS)
            reply.push_back(ACK);
        // start_instruction() sets at least 1, so the unsigned counter cannot wrap. After REPEAT
        // 3, four items arrive in a row without another SYNC or opcode.
        if (--stores_left_ > 0)
            expect(data_bytes);
        break;
    }
    case REPEAT: repeat_ = value; break;
    case STCS: store_cs(opcode_ & 0x0F, operands_[0]); break;
    case KEY:
        // The length is tested first, so memcmp never reads past a shorter operand list; a wrong
        // key leaves an earlier accepted one standing.
        if (operands_.size() == 8 && std::memcmp(operands_.data(), NVM_KEY_ON_WIRE, 8) == 0)
            nvm_key_ = true;
        break;
    default: break;
    }
}

void UpdiTarget::store_cs(std::uint8_t address, std::uint8_t value)
{
    if (address == ASI_RESET_REQ) {
        // Must be worked out before in_reset_ is overwritten: writing 0x59 holds the reset, and
        // the next different value releases it.
        const bool releasing = in_reset_ && value != RESET_SIGNATURE;
        in_reset_ = value == RESET_SIGNATURE;
        // A key accepted before the reset takes effect when the reset is released.
        if (releasing && nvm_key_)
            nvm_programming_ = true;
        return;
    }
    if (address == CS_CTRLB && (value & CTRLB_UPDIDIS) != 0) {
        // finish_operands() set Idle before calling here, so Disabled is what remains. Key and
        // programming mode are lost and must be earned again.
        phase_ = Phase::Disabled;
        nvm_key_ = false;
        nvm_programming_ = false;
        return;
    }
    if (address == CS_CTRLA || address == CS_CTRLB)
        cs_[address] = value;
}

std::uint8_t UpdiTarget::memory_at(std::uint32_t address) const
{
    return address < memory_.size() ? memory_[address] : 0x00;
}

void UpdiTarget::load_data(std::uint32_t address, std::size_t width,
                           std::vector<std::uint8_t> &reply)
{
    for (std::size_t i = 0; i < width; ++i)
        reply.push_back(memory_at(address + static_cast<std::uint32_t>(i)));
}

void UpdiTarget::store_data(std::uint32_t address, const std::vector<std::uint8_t> &value)
{
    // Registers and SRAM keep what is stored; the NVM (signature row, fuses, user row, EEPROM,
    // flash) changes only through its controller, which reads never use.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::uint32_t at = address + static_cast<std::uint32_t>(i);
        // Writes to 0x1000-0x14FF and from 0x8000 up are dropped without an error: 0x14FF keeps
        // its value, 0x1500 takes the new one.
        const bool nvm =
            (at >= NVM_ROWS_ADDRESS && at < EEPROM_ADDRESS + EEPROM_BYTES) || at >= FLASH_ADDRESS;
        if (!nvm && at < memory_.size())
            memory_[at] = value[i];
    }
}

} // namespace tavorin::test
