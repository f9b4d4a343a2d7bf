/*
 * Turns a byte-level device model into a program that clients open as a serial port. The command
 * line is parsed first, which yields the mode's index, the optional link and the EEPROM image;
 * serving then opens a pseudo-terminal and loops, passing what clients write to the device and
 * writing its answers back. The link's path sits in a file-wide variable because signal handlers
 * take no context. Set-up failures return the usage status, whereas once the loop runs the process
 * ends only through an exit or a signal.
 */
#include "support/pty_emulator_main.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

namespace tavorin::test {
namespace {

// The symlink to remove on exit; set once before signal handlers are installed.
const char *g_link_path = nullptr;

// Serves both as signal handler and as the loop's own way out, so it keeps to unlink and _exit,
// which are async-signal-safe. The exit status is 0 on either path.
void remove_link_and_exit(int)
{
    if (g_link_path != nullptr)
        unlink(g_link_path);
    _exit(0);
}

std::optional<EmulatedEeprom> read_image(const char *path)
{
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    EmulatedEeprom image{};
    const std::size_t got = std::fread(image.data(), 1, image.size(), file);
    // Reading one byte past the image tells a longer file from an exact one: 257 bytes fill the
    // array and still leave one, so the file is refused.
    const bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    if (got != image.size() || longer)
        return std::nullopt;
    return image;
}

// Repeats after short writes and interruptions; an empty answer succeeds without touching the
// descriptor.
bool write_all(int fd, const std::vector<std::uint8_t> &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

PtyEmulatorMain::PtyEmulatorMain(std::string program_name, std::vector<std::string> mode_names)
    : program_name_(std::move(program_name)), mode_names_(std::move(mode_names))
{
}

int PtyEmulatorMain::usage(const char *message) const
{
    std::string modes;
    for (const std::string &name : mode_names_)
        modes += (modes.empty() ? "" : "|") + name;
    std::fprintf(stderr, "%s: %s\nusage: %s [--mode %s] [--link <path>] <eeprom-image>\n",
                 program_name_.c_str(), message, program_name_.c_str(), modes.c_str());
    return USAGE_STATUS;
}

std::optional<EmulatorArguments> PtyEmulatorMain::parse(int argc, char **argv) const
{
    EmulatorArguments arguments;
    const char *image_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A trailing --mode or --link without a value matches no branch above the last and is
        // reported as unexpected.
        if (argument == "--mode" && i + 1 < argc) {
            const auto found = std::find(mode_names_.begin(), mode_names_.end(), argv[++i]);
            if (found == mode_names_.end()) {
                usage("unknown mode");
                return std::nullopt;
            }
            arguments.mode_index = static_cast<std::size_t>(found - mode_names_.begin());
        } else if (argument == "--link" && i + 1 < argc) {
            // Points into argv rather than copying, so argv must outlive the serving loop and the
            // exit handler.
            arguments.link_path = argv[++i];
        } else if (image_path == nullptr && argument.rfind("--", 0) != 0) {
            image_path = argv[i];
        } else {
            usage("unexpected argument");
            return std::nullopt;
        }
    }
    if (image_path == nullptr) {
        usage("no EEPROM image given");
        return std::nullopt;
    }
    const auto image = read_image(image_path);
    if (!image) {
        usage("the EEPROM image must be a readable file of exactly 256 bytes");
        return std::nullopt;
    }
    arguments.eeprom = *image;
    return arguments;
}

int PtyEmulatorMain::serve(const char *link_path, LineDevice &device) const
{
    // Ends with the test that started it, even when that test dies.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return usage(std::strerror(errno));
    const char *slave_name = ptsname(master);
    if (slave_name == nullptr)
        return usage(std::strerror(errno));
    // Copied because ptsname may reuse its static buffer.
    const std::string slave_path = slave_name;

    // Our own slave descriptor keeps the master readable between clients.
    const int slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return usage(std::strerror(errno));
    termios raw{};
    if (tcgetattr(slave, &raw) != 0)
        return usage(std::strerror(errno));
    // Raw mode stops echo and newline translation, which would corrupt binary frames.
    cfmakeraw(&raw);
    if (tcsetattr(slave, TCSANOW, &raw) != 0)
        return usage(std::strerror(errno));

    if (link_path != nullptr) {
        if (symlink(slave_path.c_str(), link_path) != 0)
            return usage(std::strerror(errno));
        // Recorded only once symlink succeeds, so a path that already existed is never removed on
        // exit.
        g_link_path = link_path;
    }
    std::signal(SIGTERM, remove_link_and_exit);
    std::signal(SIGINT, remove_link_and_exit);
    std::signal(SIGHUP, remove_link_and_exit);

    std::printf("%s\n", slave_path.c_str());
    // Piped stdout is block-buffered; without the flush a waiting test would not see the path.
    std::fflush(stdout);

    const std::string read_failure = program_name_ + ": read";
    const std::string write_failure = program_name_ + ": write";
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        pollfd watched{master, POLLIN, 0};
        // The timeout is asked for each round because it can follow the device's state, such as a
        // half-received frame.
        const int ready = poll(&watched, 1, device.idle_timeout_ms());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            device.line_idle();
            continue;
        }
        const ssize_t got = read(master, chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            std::perror(read_failure.c_str());
            remove_link_and_exit(0);
        }
        if (!write_all(master, device.receive(chunk.data(), static_cast<std::size_t>(got)))) {
            std::perror(write_failure.c_str());
            remove_link_and_exit(0);
        }
    }
}

} // namespace tavorin::test
