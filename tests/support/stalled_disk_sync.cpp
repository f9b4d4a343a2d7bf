// Preloaded into a program to make its disk slow at one chosen moment: the Nth sync of a file
// that is not a lock file (a settings save's) sleeps before it goes to the disk, as a sync to a
// busy disk can. Lock files are left out so that N counts saves alone.
//   TAVORIN_STALLED_SYNC_AT=N  TAVORIN_STALLED_SYNC_MS=milliseconds
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<int> file_syncs{0};

bool is_lock_file(int fd)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    return std::strstr(path, ".lock") != nullptr;
}

void stall_if_chosen(int fd)
{
    const char *at = std::getenv("TAVORIN_STALLED_SYNC_AT");
    const char *stall_ms = std::getenv("TAVORIN_STALLED_SYNC_MS");
    if (at == nullptr || stall_ms == nullptr || is_lock_file(fd))
        return;
    if (++file_syncs == std::atoi(at))
        ::usleep(static_cast<useconds_t>(std::atoi(stall_ms)) * 1000U);
}

template <typename Sync> Sync next_definition(const char *name)
{
    return reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = next_definition<Sync>("fsync");
    stall_if_chosen(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    using Sync = int (*)(int);
    static const Sync real = next_definition<Sync>("fdatasync");
    stall_if_chosen(fd);
    return real(fd);
}
