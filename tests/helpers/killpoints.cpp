// The process's own definitions of the system's file-writing functions: the libraries it uses
// (Qt, SQLite) call these instead of the C library's, which the definitions call in turn. No Qt or
// system headers that declare these functions are included here.
#include "killpoints.h"

#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

bool g_armed = false;
long g_events = 0;
long long g_bytes = 0;
long g_killAt = -1;
long long g_killBytes = -1;

template <typename F> F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool regularFile(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Counts one event and dies where it was asked to.
void event() {
    ++g_events;
    if (g_events == g_killAt)
        raise(SIGKILL);
}

// How much of a write of n bytes may go through before the kill; -1 for all of it.
long long cutAt(size_t n) {
    if (g_killBytes < 0 || g_bytes + static_cast<long long>(n) <= g_killBytes)
        return -1;
    return g_killBytes - g_bytes;
}

} // namespace

void armKillPoints() {
    if (const char* at = getenv("TALLOWBY_KILL_AT"))
        g_killAt = atol(at);
    if (const char* bytes = getenv("TALLOWBY_KILL_BYTES"))
        g_killBytes = atoll(bytes);
    g_armed = true;
}

void disarmKillPoints() {
    // The moment the operation has returned is a kill point of its own.
    if (g_armed && g_events + 1 == g_killAt)
        raise(SIGKILL);
    g_armed = false;
}

long killPointEvents() {
    return g_events;
}

long long killPointBytes() {
    return g_bytes;
}

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (!g_armed || !regularFile(fd))
        return next(fd, buf, n);
    event();
    if (const long long cut = cutAt(n); cut >= 0) {
        if (cut > 0)
            (void)next(fd, buf, static_cast<size_t>(cut));
        raise(SIGKILL);
    }
    const ssize_t done = next(fd, buf, n);
    if (done > 0)
        g_bytes += done;
    return done;
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    static auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (!g_armed || !regularFile(fd))
        return next(fd, buf, n, offset);
    event();
    if (const long long cut = cutAt(n); cut >= 0) {
        if (cut > 0)
            (void)next(fd, buf, static_cast<size_t>(cut), offset);
        raise(SIGKILL);
    }
    const ssize_t done = next(fd, buf, n, offset);
    if (done > 0)
        g_bytes += done;
    return done;
}

int fsync(int fd) {
    static auto next = real<int (*)(int)>("fsync");
    if (g_armed && regularFile(fd))
        event();
    return next(fd);
}

int fdatasync(int fd) {
    static auto next = real<int (*)(int)>("fdatasync");
    if (g_armed && regularFile(fd))
        event();
    return next(fd);
}

int ftruncate64(int fd, off64_t length) noexcept {
    static auto next = real<int (*)(int, off64_t)>("ftruncate64");
    if (g_armed)
        event();
    return next(fd, length);
}

int unlink(const char* path) noexcept {
    static auto next = real<int (*)(const char*)>("unlink");
    if (g_armed)
        event();
    return next(path);
}

int rename(const char* from, const char* to) noexcept {
    static auto next = real<int (*)(const char*, const char*)>("rename");
    if (g_armed)
        event();
    return next(from, to);
}

} // extern "C"
