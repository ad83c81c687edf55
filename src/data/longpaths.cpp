#include "data/longpaths.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tallowby::sqlite {

#ifdef Q_OS_LINUX

namespace {

sqlite3_vfs g_layer;
sqlite3_vfs* g_system = nullptr;
std::mutex g_foldersMutex;
std::map<std::string, int> g_folders; // open folders, kept for the process's life

int openFolder(const std::string& folder) {
    const std::lock_guard lock(g_foldersMutex);
    if (const auto it = g_folders.find(folder); it != g_folders.end())
        return it->second;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        g_folders.emplace(folder, fd);
    return fd;
}

// The engine keeps a file's full path in a buffer of 512 bytes, while the system takes far
// longer paths. A path too long for that buffer is given as the open folder's entry under
// /proc/self/fd, which the system resolves itself; the journal beside the file is reached the
// same way.
int fullPathname(sqlite3_vfs* layer, const char* name, int outSize, char* out) {
    const int rc = g_system->xFullPathname(layer, name, outSize, out);
    // Success comes in more than one form (a path resolved through links is one).
    if ((rc & 0xff) == SQLITE_OK || !name)
        return rc;
    std::string path = name;
    if (path.empty())
        return rc;
    if (path.front() != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd)
            return rc;
        path = std::string(cwd) + '/' + path;
        std::free(cwd);
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const std::string file = path.substr(slash + 1);
    if (file.empty() || file == "." || file == "..")
        return rc;
    const int fd = openFolder(folder);
    if (fd < 0)
        return rc;
    const int written = std::snprintf(out, static_cast<std::size_t>(outSize), "/proc/self/fd/%d/%s",
                                      fd, file.c_str());
    return written > 0 && written < outSize ? SQLITE_OK : rc;
}

} // namespace

void enableLongPaths() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_system = sqlite3_vfs_find(nullptr);
        if (!g_system)
            return;
        g_layer = *g_system;
        g_layer.zName = "tallowby-long-paths";
        g_layer.pNext = nullptr;
        g_layer.xFullPathname = fullPathname;
        sqlite3_vfs_register(&g_layer, 1);
    });
}

#else

void enableLongPaths() {}

#endif

} // namespace tallowby::sqlite
