#pragma once

// What every emulated device on a pseudo-terminal shares: its command line
//   <program> [--mode <mode>] [--link <path>] <eeprom-image, 256 bytes>
// and its life: the pty opened raw, its path printed on one line (and linked where asked), then
// the line served until the process is killed, when the link is removed. POSIX only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavorin::test {

using EmulatedEeprom = std::array<std::uint8_t, 256>;

// The device behind the line: answers what arrives, and hears of pauses.
class LineDevice {
public:
    virtual ~LineDevice() = default;
    // How long the line may stay quiet before line_idle(), in ms; -1 waits for ever.
    virtual int idle_timeout_ms() const = 0;
    virtual void line_idle() = 0;
    // The bytes that go back on the line for these (none is an empty answer).
    virtual std::vector<std::uint8_t> receive(const std::uint8_t *bytes, std::size_t count) = 0;
};

// A mode of the command line's --mode, by name.
template <typename Mode> struct EmulatorMode {
    const char *name;
    Mode mode;
};

struct EmulatorArguments {
    std::size_t mode_index = 0; // into the mode names; the first is the default
    const char *link_path = nullptr;
    EmulatedEeprom eeprom{};
};

class PtyEmulatorMain {
public:
    static constexpr int USAGE_STATUS = 2;

    // `mode_names` in the order the usage lists them, the default first.
    PtyEmulatorMain(std::string program_name, std::vector<std::string> mode_names);

    template <typename Mode, std::size_t N>
    PtyEmulatorMain(std::string program_name, const std::array<EmulatorMode<Mode>, N> &modes)
        : PtyEmulatorMain(std::move(program_name), names_of(modes))
    {
    }

    // The arguments, or none after the usage was printed.
    std::optional<EmulatorArguments> parse(int argc, char **argv) const;
    // Serves `device` until the process is killed; returns USAGE_STATUS only when the pty
    // cannot be set up, after saying why.
    int serve(const char *link_path, LineDevice &device) const;

private:
    template <typename Mode, std::size_t N>
    static std::vector<std::string> names_of(const std::array<EmulatorMode<Mode>, N> &modes)
    {
        std::vector<std::string> names;
        for (const EmulatorMode<Mode> &mode : modes)
            names.emplace_back(mode.name);
        return names;
    }
    int usage(const char *message) const;

    std::string program_name_;
    std::vector<std::string> mode_names_;
};

} // namespace tavorin::test
