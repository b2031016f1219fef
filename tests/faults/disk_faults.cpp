// A slow or failing disk for the tests, loaded with LD_PRELOAD: write(), fsync() and
// fdatasync() on files whose path holds a given text, and link() from such a path and open()
// of one, are delayed, or fail, as the environment says. Every other file, socket and terminal is
// left alone. The environment is read at every call, so a test can change it between its cases.
//
//   TRIVIADA_FAULT_PATH      the text a file's path must hold (nothing happens without it)
//   TRIVIADA_FAULT_CALLS     which calls: a list of write, fsync, fdatasync, link, open
//                            (open for open, open64, openat and openat64; write, fsync and
//                            fdatasync if unset)
//   TRIVIADA_FAULT_DELAY_MS  each such call waits this long first
//   TRIVIADA_FAULT_HOLD      each such call waits first for as long as a file of this path is
//                            there: a disk stalled until the test lets it go
//   TRIVIADA_FAULT_AFTER     this many such calls succeed, the ones after fail (0 if unset);
//                            counted afresh whenever TRIVIADA_FAULT_PATH changes
//   TRIVIADA_FAULT_TIMES     only this many of the calls after those fail, the rest succeed
//                            (all of them fail if unset or 0)
//   TRIVIADA_FAULT_ERRNO     ENOSPC, EIO, EDQUOT, EROFS, EINTR (a call interrupted by a
//                            signal) or EPERM (a disk without hard links): how they fail
//                            (they do not fail if unset)
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

std::mutex mutex;
long calls = 0;
std::string countedFor; // the TRIVIADA_FAULT_PATH the count is for

long countCall(const char* path)
{
    const std::lock_guard<std::mutex> lock(mutex);
    if (countedFor != path) {
        countedFor = path;
        calls = 0;
    }
    return ++calls;
}

// The path of an open file, in `path`; nullptr when it has none.
const char* pathOf(int fd, char (&path)[4096])
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return nullptr;
    path[length] = '\0';
    return path;
}

int fault(const char* call, const char* path);

int fault(const char* call, int fd)
{
    if (!std::getenv("TRIVIADA_FAULT_PATH"))
        return 0;
    char path[4096];
    return fault(call, pathOf(fd, path));
}

bool callListed(const char* call)
{
    const char* listed = std::getenv("TRIVIADA_FAULT_CALLS");
    if (!listed || !*listed)
        return std::strcmp(call, "link") != 0 && std::strcmp(call, "open") != 0;
    const std::size_t length = std::strlen(call);
    for (const char* at = std::strstr(listed, call); at; at = std::strstr(at + 1, call)) {
        const bool starts = at == listed || at[-1] == ',';
        const bool ends = at[length] == '\0' || at[length] == ',';
        if (starts && ends)
            return true;
    }
    return false;
}

long numberOf(const char* name)
{
    const char* text = std::getenv(name);
    return text ? std::strtol(text, nullptr, 10) : 0;
}

int errorToGive()
{
    static const struct {
        const char* name;
        int error;
    } kErrors[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EPERM", EPERM},
                   {"EDQUOT", EDQUOT}, {"EROFS", EROFS}, {"EINTR", EINTR}};
    const char* name = std::getenv("TRIVIADA_FAULT_ERRNO");
    for (const auto& known : kErrors)
        if (name && std::strcmp(name, known.name) == 0)
            return known.error;
    return 0;
}

void pause(long ms)
{
    timespec rest{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

// 0 when the call goes ahead (after its delay), else the error it fails with.
int fault(const char* call, const char* path)
{
    const char* wanted = std::getenv("TRIVIADA_FAULT_PATH");
    if (!wanted || !*wanted || !callListed(call) || !path || !std::strstr(path, wanted))
        return 0;
    const long delay = numberOf("TRIVIADA_FAULT_DELAY_MS");
    if (delay > 0)
        pause(delay);
    if (const char* hold = std::getenv("TRIVIADA_FAULT_HOLD"))
        while (access(hold, F_OK) == 0)
            pause(5);
    const long after = numberOf("TRIVIADA_FAULT_AFTER");
    const long times = numberOf("TRIVIADA_FAULT_TIMES");
    const long made = countCall(wanted);
    const bool fails = made > after && (times <= 0 || made <= after + times);
    return fails ? errorToGive() : 0;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const int saved = errno;
    if (const int error = fault("write", fd)) {
        errno = error;
        return -1;
    }
    errno = saved;
    return real(fd, data, size);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (const int error = fault("fsync", fd)) {
        errno = error;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (const int error = fault("fdatasync", fd)) {
        errno = error;
        return -1;
    }
    return real(fd);
}

int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    if (const int error = fault("link", from)) {
        errno = error;
        return -1;
    }
    return real(from, to);
}

} // extern "C"

namespace {

// The mode an open() that creates its file is given, read from its variable arguments.
#define TRIVIADA_OPEN_MODE(flags)                                                                  \
    mode_t mode = 0;                                                                               \
    if ((flags) & (O_CREAT | O_TMPFILE)) {                                                         \
        va_list arguments;                                                                         \
        va_start(arguments, flags);                                                                \
        mode = mode_t(va_arg(arguments, int));                                                     \
        va_end(arguments);                                                                         \
    }

// open() and its kin, delayed or failed by the path they are given.
template <typename Real>
int openFaulty(const char* path, Real real)
{
    if (std::getenv("TRIVIADA_FAULT_PATH"))
        if (const int error = fault("open", path)) {
            errno = error;
            return -1;
        }
    return real();
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    TRIVIADA_OPEN_MODE(flags)
    return openFaulty(path, [&] { return real(path, flags, mode); });
}

int open64(const char* path, int flags, ...)
{
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    TRIVIADA_OPEN_MODE(flags)
    return openFaulty(path, [&] { return real(path, flags, mode); });
}

int openat(int folder, const char* path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    TRIVIADA_OPEN_MODE(flags)
    return openFaulty(path, [&] { return real(folder, path, flags, mode); });
}

int openat64(int folder, const char* path, int flags, ...)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    TRIVIADA_OPEN_MODE(flags)
    return openFaulty(path, [&] { return real(folder, path, flags, mode); });
}

} // extern "C"
