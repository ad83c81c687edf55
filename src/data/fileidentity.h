// Which file a path names at this moment, so that a file replaced under an open connection shows.
#pragma once

#include <QString>

namespace tallowby {

struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;

    // The same file on disk (a rename over the path gives another one).
    bool sameFileAs(const FileIdentity& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
};

// The file at path once links are followed; exists is false when nothing is there.
FileIdentity fileIdentity(const QString& path);

} // namespace tallowby
