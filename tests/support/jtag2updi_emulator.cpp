// A jtag2updi programmer with an ATtiny1616 behind it, on a pseudo-terminal, for tests that run
// the real avrdude. Prints the pty's path on one line, then serves runs until it is killed.
//
//   jtag2updi_emulator [--mode normal|silent|wrong-signature|no-target-power|read-refused]
//                      [--link <path>] <eeprom-image, 256 bytes>

#include "support/jtag2updi_protocol.h"
#include "support/pty_emulator_main.h"

using tavorin::test::EmulatorMode;
using tavorin::test::FaultMode;

namespace {

// A partial frame older than this came from a client that went away mid-frame.
constexpr int STALE_FRAME_MS = 200;

constexpr std::array<EmulatorMode<FaultMode>, 5> MODES{{
    {"normal", FaultMode::None},
    {"silent", FaultMode::Silent},
    {"wrong-signature", FaultMode::WrongSignature},
    {"no-target-power", FaultMode::NoTargetPower},
    {"read-refused", FaultMode::ReadRefused},
}};

static_assert(tavorin::test::EEPROM_SIZE_BYTES == std::tuple_size_v<tavorin::test::EmulatedEeprom>);

// Whole frames in, one reply frame out for each request the programmer answers.
class FramedLine final : public tavorin::test::LineDevice {
public:
    FramedLine(const tavorin::test::EmulatedEeprom &eeprom, FaultMode mode)
        : programmer_(eeprom, mode)
    {
    }
    int idle_timeout_ms() const override { return reader_.empty() ? -1 : STALE_FRAME_MS; }
    void line_idle() override { reader_.clear(); }
    std::vector<std::uint8_t> receive(const std::uint8_t *bytes, std::size_t count) override
    {
        reader_.append(bytes, count);
        tavorin::test::Bytes replies;
        while (auto frame = reader_.next_frame()) {
            const auto reply = programmer_.answer(frame->body);
            if (!reply)
                continue;
            const tavorin::test::Bytes framed = tavorin::test::encode_frame(frame->seq, *reply);
            replies.insert(replies.end(), framed.begin(), framed.end());
        }
        return replies;
    }

private:
    tavorin::test::FrameReader reader_;
    tavorin::test::ProgrammerModel programmer_;
};

} // namespace

int main(int argc, char **argv)
{
    const tavorin::test::PtyEmulatorMain command("jtag2updi_emulator", MODES);
    const auto arguments = command.parse(argc, argv);
    if (!arguments)
        return tavorin::test::PtyEmulatorMain::USAGE_STATUS;
    FramedLine line(arguments->eeprom, MODES[arguments->mode_index].mode);
    return command.serve(arguments->link_path, line);
}
