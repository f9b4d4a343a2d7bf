// Preloaded into a program to keep from it what other programs run, as a security module or a
// sandbox can while their process ids stay visible: reading the link /proc/<id>/exe fails with
// EACCES. A lock that judges its holder's life by that link then takes a live holder for gone.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern "C" ssize_t readlink(const char *path, char *target, size_t size)
{
    using Readlink = ssize_t (*)(const char *, char *, size_t);
    static const Readlink real = reinterpret_cast<Readlink>(::dlsym(RTLD_NEXT, "readlink"));
    const size_t length = std::strlen(path);
    if (std::strncmp(path, "/proc/", 6) == 0 && length > 10 &&
        std::strcmp(path + length - 4, "/exe") == 0) {
        errno = EACCES;
        return -1;
    }
    return real(path, target, size);
}
