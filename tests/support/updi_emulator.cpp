// An ATtiny1616 behind a plain USB-serial adapter whose TX and RX are joined to the UPDI pin, on
// a pseudo-terminal, for tests that run the real avrdude's serialupdi programmer. Every byte
// sent comes back as the adapter's echo before the target's answer. Prints the pty's path on
// one line, then serves runs until it is killed.
//
//   updi_emulator [--mode normal|silent|mute|wrong-signature|broken-frame] [--link <path>]
//                 <eeprom-image, 256 bytes>

#include "support/pty_emulator_main.h"
#include "support/updi_target.h"

using tavorin::test::EmulatorMode;
using tavorin::test::UpdiFault;
using tavorin::test::UpdiTarget;

namespace {

// A pause this long mid-instruction means the client went away or gave up on the answer.
constexpr int LINE_IDLE_MS = 200;

constexpr std::array<EmulatorMode<UpdiFault>, 5> MODES{{
    {"normal", UpdiFault::None},
    {"silent", UpdiFault::Silent},
    {"mute", UpdiFault::Mute},
    {"wrong-signature", UpdiFault::WrongSignature},
    {"broken-frame", UpdiFault::BrokenFrame},
}};

static_assert(UpdiTarget::EEPROM_BYTES == std::tuple_size_v<tavorin::test::EmulatedEeprom>);

// The adapter's one wire: the echo of each byte precedes anything the target drives.
class SharedLine final : public tavorin::test::LineDevice {
public:
    SharedLine(const tavorin::test::EmulatedEeprom &eeprom, UpdiFault fault)
        : target_(eeprom, fault), echoes_(fault != UpdiFault::Mute)
    {
    }
    int idle_timeout_ms() const override { return LINE_IDLE_MS; }
    void line_idle() override { target_.line_idle(); }
    std::vector<std::uint8_t> receive(const std::uint8_t *bytes, std::size_t count) override
    {
        std::vector<std::uint8_t> line;
        for (std::size_t i = 0; i < count; ++i) {
            if (echoes_)
                line.push_back(bytes[i]);
            const auto reply = target_.receive(bytes[i]);
            line.insert(line.end(), reply.begin(), reply.end());
        }
        return line;
    }

private:
    UpdiTarget target_;
    bool echoes_;
};

} // namespace

int main(int argc, char **argv)
{
    const tavorin::test::PtyEmulatorMain command("updi_emulator", MODES);
    const auto arguments = command.parse(argc, argv);
    if (!arguments)
        return tavorin::test::PtyEmulatorMain::USAGE_STATUS;
    SharedLine line(arguments->eeprom, MODES[arguments->mode_index].mode);
    return command.serve(arguments->link_path, line);
}
