// Which file a path names at this moment, so that a file replaced under an open connection shows.
#pragma once

#include <QString>

namespace tallowby {

struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    // The same file on disk (a rename over the path gives another one).
    bool sameFileAs(const FileIdentity& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    // The same file, untouched: not a byte of it was written since.
    bool unchangedSince(const FileIdentity& other) const {
        return sameFileAs(other) && size == other.size && modifiedNs == other.modifiedNs;
    }
};

// The file at path once links are followed; exists is false when nothing is there.
FileIdentity fileIdentity(const QString& path);

} // namespace tallowby
