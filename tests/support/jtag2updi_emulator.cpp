// A jtag2updi programmer with an ATtiny1616 behind it, on a pseudo-terminal, for tests that run
// the real avrdude. Prints the pty's path on one line, then serves runs until it is killed.
//
//   jtag2updi_emulator [--mode normal|silent|wrong-signature|no-target-power|read-refused]
//                      [--link <path>] <eeprom-image, 256 bytes>

#include "support/jtag2updi_protocol.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

using tavorin::test::Bytes;
using tavorin::test::EEPROM_SIZE_BYTES;
using tavorin::test::FaultMode;

namespace {

// A partial frame older than this came from a client that went away mid-frame.
constexpr int STALE_FRAME_MS = 200;

// The symlink to remove on exit; set once before signal handlers are installed.
const char *g_link_path = nullptr;

// Serves as the signal handler and also as the way out of the serving loop after a failed read or
// write. It calls nothing but unlink and _exit, which are both allowed inside a signal handler, so
// destructors and stdio flushing are skipped. The exit code is 0 in either case.
void remove_link_and_exit(int)
{
    if (g_link_path != nullptr)
        unlink(g_link_path);
    _exit(0);
}

int usage(const char *message)
{
    std::fprintf(stderr,
                 "jtag2updi_emulator: %s\nusage: jtag2updi_emulator [--mode normal|silent|"
                 "wrong-signature|no-target-power|read-refused] [--link <path>] <eeprom-image>\n",
                 message);
    return 2;
}

// An unknown name gives nullopt rather than FaultMode::None, because None is the valid result for
// "normal" and main must tell the two apart.
std::optional<FaultMode> parse_mode(const std::string &name)
{
    if (name == "normal")
        return FaultMode::None;
    if (name == "silent")
        return FaultMode::Silent;
    if (name == "wrong-signature")
        return FaultMode::WrongSignature;
    if (name == "no-target-power")
        return FaultMode::NoTargetPower;
    if (name == "read-refused")
        return FaultMode::ReadRefused;
    return std::nullopt;
}

std::optional<std::array<std::uint8_t, EEPROM_SIZE_BYTES>> read_image(const char *path)
{
    FILE *file = std::fopen(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    std::array<std::uint8_t, EEPROM_SIZE_BYTES> image{};
    const std::size_t got = std::fread(image.data(), 1, image.size(), file);
    // Tries one byte past the image, so a file of 257 bytes is refused instead of being silently
    // cut to 256. A short file is caught by the count in `got`.
    const bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    if (got != image.size() || longer)
        return std::nullopt;
    return image;
}

// A single write may take only part of the bytes, so the loop goes on from `done`. An interrupted
// call is retried; any other error, or a write of zero bytes, gives false.
bool write_all(int fd, const Bytes &bytes)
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
    FaultMode mode = FaultMode::None;
    const char *link_path = nullptr;
    const char *image_path = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that stands last, without its value, matches neither option branch. The "--"
        // test then keeps it from being taken as the image path, so it ends as an unexpected
        // argument, as does a second image path.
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

    // O_NOCTTY keeps the pty from becoming this process's controlling terminal. The slave side can
    // be opened only after grantpt and unlockpt have succeeded.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return usage(std::strerror(errno));
    const char *slave_name = ptsname(master);
    if (slave_name == nullptr)
        return usage(std::strerror(errno));
    // Copied because ptsname returns a buffer that a later call may overwrite.
    const std::string slave_path = slave_name;

    // Our own slave descriptor keeps the master readable between clients.
    const int slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return usage(std::strerror(errno));
    termios raw{};
    if (tcgetattr(slave, &raw) != 0)
        return usage(std::strerror(errno));
    // Frames are binary. Outside raw mode the terminal layer would echo requests back to the
    // master and translate or act on bytes such as CR or Ctrl-C.
    cfmakeraw(&raw);
    if (tcsetattr(slave, TCSANOW, &raw) != 0)
        return usage(std::strerror(errno));

    if (link_path != nullptr) {
        if (symlink(slave_path.c_str(), link_path) != 0)
            return usage(std::strerror(errno));
        // Set only once symlink has succeeded, so the exit path never removes a path that this
        // process did not create.
        g_link_path = link_path;
    }
    std::signal(SIGTERM, remove_link_and_exit);
    std::signal(SIGINT, remove_link_and_exit);
    std::signal(SIGHUP, remove_link_and_exit);

    // Printed after raw mode and the link are in place, so whoever reads the line can connect at
    // once. The flush is needed because stdout is buffered when it is a pipe and the loop below
    // never returns.
    std::printf("%s\n", slave_path.c_str());
    std::fflush(stdout);

    tavorin::test::FrameReader reader;
    tavorin::test::ProgrammerModel programmer(*image, mode);
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        pollfd watched{master, POLLIN, 0};
        // With nothing buffered the wait has no limit. After part of a frame, say 5 bytes, it
        // lasts at most STALE_FRAME_MS, and the timeout then drops those bytes so they cannot be
        // joined to the next client's first frame.
        const int ready = poll(&watched, 1, reader.empty() ? -1 : STALE_FRAME_MS);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            reader.clear();
            continue;
        }
        const ssize_t got = read(master, chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            std::perror("jtag2updi_emulator: read");
            remove_link_and_exit(0);
        }
        reader.append(chunk.data(), static_cast<std::size_t>(got));
        // One read may complete several frames or none. Each complete frame is handled in order,
        // and a reply carries its request's sequence number. In silent mode frames are still
        // consumed, but nothing is written.
        while (auto frame = reader.next_frame()) {
            const auto reply = programmer.answer(frame->body);
            if (reply && !write_all(master, tavorin::test::encode_frame(frame->seq, *reply))) {
                std::perror("jtag2updi_emulator: write");
                remove_link_and_exit(0);
            }
        }
    }
}
