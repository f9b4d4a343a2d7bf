// Stands in for avrdude where the real tool cannot be made to print a given shape of output.
// Runs its arguments in order as actions:
//   out:<text>       writes <text> to standard output; \r \n \t \\ and \xHH are escapes
//   err:<text>       the same on standard error
//   lines:<n>        writes "line 0" ... "line <n-1>", each ended by LF, to standard output
//   sleep:<ms>       sleeps
//   wait-file:<path> waits until <path> exists
//   write:<n>:<path> writes <n> bytes (0, 1, 2, ... 255, 0, ...) into <path>, as avrdude its dump
//   pid              writes "pid <process id>" and LF to standard output
//   stdin-id         writes "stdin <device>:<inode>" (or "stdin none") and LF
//   crash            ends by SIGKILL
//   exit:<code>      ends with <code>; after the last action the tool ends with 0

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Unbuffered, so that what goes to standard output and standard error keeps its order.
void write_all(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            std::exit(100);
        done += static_cast<std::size_t>(written);
    }
}

std::string unescaped(const std::string &text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        const char code = text[++i];
        if (code == 'r')
            bytes += '\r';
        else if (code == 'n')
            bytes += '\n';
        else if (code == 't')
            bytes += '\t';
        else if (code == 'x' && i + 2 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            bytes += code;
    }
    return bytes;
}

std::string numbered_lines(long count)
{
    std::string bytes;
    for (long i = 0; i < count; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    return bytes;
}

std::string stdin_id()
{
    struct stat info {};
    if (fstat(STDIN_FILENO, &info) != 0)
        return "stdin none\n";
    return "stdin " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + "\n";
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
        const std::size_t colon = action.find(':');
        const std::string name = action.substr(0, colon);
        const std::string value =
            colon == std::string::npos ? std::string() : action.substr(colon + 1);
        if (name == "out") {
            write_all(STDOUT_FILENO, unescaped(value));
        } else if (name == "err") {
            write_all(STDERR_FILENO, unescaped(value));
        } else if (name == "lines") {
            write_all(STDOUT_FILENO, numbered_lines(std::stol(value)));
        } else if (name == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(value)));
        } else if (name == "wait-file") {
            struct stat info {};
            while (stat(value.c_str(), &info) != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (name == "write") {
            const std::size_t split = value.find(':');
            const long count = std::stol(value.substr(0, split));
            std::FILE *file = std::fopen(value.substr(split + 1).c_str(), "wb");
            if (!file)
                return 98;
            for (long n = 0; n < count; ++n)
                std::fputc(static_cast<int>(n % 256), file);
            std::fclose(file);
        } else if (name == "pid") {
            write_all(STDOUT_FILENO, "pid " + std::to_string(getpid()) + "\n");
        } else if (name == "stdin-id") {
            write_all(STDOUT_FILENO, stdin_id());
        } else if (name == "crash") {
            std::raise(SIGKILL);
        } else if (name == "exit") {
            return std::stoi(value);
        } else {
            std::fprintf(stderr, "fake_tool: unknown action %s\n", action.c_str());
            return 99;
        }
    }
    return 0;
}
