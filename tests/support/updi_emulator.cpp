// An ATtiny1616 behind a plain USB-serial adapter whose TX and RX are joined to the UPDI pin, on
// a pseudo-terminal, for tests that run the real avrdude's serialupdi programmer. Every byte
// sent comes back as the adapter's echo before the target's answer. Prints the pty's path on
// one line, then serves runs until it is killed.
//
//   updi_emulator [--mode normal|silent|mute|wrong-signature|broken-frame] [--link <path>]
//                 <eeprom-image, 256 bytes>

#include "support/updi_target.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using tavorin::test::UpdiFault;
using tavorin::test::UpdiTarget;

namespace {

// A pause this long mid-instruction means the client went away or gave up on the answer.
constexpr int LINE_IDLE_MS = 200;

const char *g_link_path = nullptr;

void remove_link_and_exit(int)
{
    if (g_link_path != nullptr)
        unlink(g_link_path);
    _exit(0);
}

int usage(const char *message)
{
    std::fprintf(stderr,
                 "updi_emulator: %s\nusage: updi_emulator [--mode normal|silent|mute|"
                 "wrong-signature|broken-frame] [--link <path>] <eeprom-image>\n",
                 message);
    return 2;
}

std::optional<UpdiFault> parse_mode(const std::string &name)
{
    if (name == "normal")
        return UpdiFault::None;
    if (name == "silent")
        return UpdiFault::Silent;
    if (name == "mute")
        return UpdiFault::Mute;
    if (name == "wrong-signature")
        return UpdiFault::WrongSignature;
    if (name == "broken-frame")
        return UpdiFault::BrokenFrame;
    return std::nullopt;
}

std::optional<std::array<std::uint8_t, UpdiTarget::EEPROM_BYTES>> read_image(const char *path)
{
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    std::array<std::uint8_t, UpdiTarget::EEPROM_BYTES> image{};
    const std::size_t got = std::fread(image.data(), 1, image.size(), file);
    const bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    if (got != image.size() || longer)
        return std::nullopt;
    return image;
}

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

int main(int argc, char **argv)
{
    UpdiFault mode = UpdiFault::None;
    const char *link_path = nullptr;
    const char *image_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--mode" && i + 1 < argc) {
            const auto parsed = parse_mode(argv[++i]);
            if (!parsed)
                return usage("unknown mode");
            mode = *parsed;
        } else if (argument == "--link" && i + 1 < argc) {
            link_path = argv[++i];
        } else if (image_path == nullptr && argument.rfind("--", 0) != 0) {
            image_path = argv[i];
        } else {
            return usage("unexpected argument");
        }
    }
    if (image_path == nullptr)
        return usage("no EEPROM image given");
    const auto image = read_image(image_path);
    if (!image)
        return usage("the EEPROM image must be a readable file of exactly 256 bytes");

    // Ends with the test that started it, even when that test dies.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return usage(std::strerror(errno));
    const char *slave_name = ptsname(master);
    if (slave_name == nullptr)
        return usage(std::strerror(errno));
    const std::string slave_path = slave_name;

    // Our own slave descriptor keeps the master readable between clients.
    const int slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return usage(std::strerror(errno));
    termios raw{};
    if (tcgetattr(slave, &raw) != 0)
        return usage(std::strerror(errno));
    cfmakeraw(&raw);
    if (tcsetattr(slave, TCSANOW, &raw) != 0)
        return usage(std::strerror(errno));

    if (link_path != nullptr) {
        if (symlink(slave_path.c_str(), link_path) != 0)
            return usage(std::strerror(errno));
        g_link_path = link_path;
    }
    std::signal(SIGTERM, remove_link_and_exit);
    std::signal(SIGINT, remove_link_and_exit);
    std::signal(SIGHUP, remove_link_and_exit);

    std::printf("%s\n", slave_path.c_str());
    std::fflush(stdout);

    UpdiTarget target(*image, mode);
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        pollfd watched{master, POLLIN, 0};
        const int ready = poll(&watched, 1, LINE_IDLE_MS);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            target.line_idle();
            continue;
        }
        const ssize_t got = read(master, chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            std::perror("updi_emulator: read");
            remove_link_and_exit(0);
        }
        // The line is shared: the echo of each byte precedes anything the target drives.
        std::vector<std::uint8_t> line;
        for (ssize_t i = 0; i < got; ++i) {
            if (mode != UpdiFault::Mute)
                line.push_back(chunk[static_cast<std::size_t>(i)]);
            const auto reply = target.receive(chunk[static_cast<std::size_t>(i)]);
            line.insert(line.end(), reply.begin(), reply.end());
        }
        if (!write_all(master, line)) {
            std::perror("updi_emulator: write");
            remove_link_and_exit(0);
        }
    }
}
