// Copies a file byte for byte so that the destination is always either its old self or the
// complete new copy, never something in between.
#pragma once

#include "data/status.h"

#include <QFile>
#include <QString>

#include <functional>

namespace tallowby {

// Looks at the finished temporary copy before it takes the destination's place.
using CheckCopy = std::function<Status(const QString& temporary)>;

// Puts the content into the open, empty temporary file (through out, or by another writer at
// out's path) and sets expectedSize to the size it must have, or -1 when that is not known.
using FillCopy = std::function<Status(QFile& out, const QString& target, qint64* expectedSize)>;

// Told the bytes copied so far of the total; false stops the copy, which then leaves nothing.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

// How a copy ended, for a caller that answers a taken name or a stop otherwise than a failure.
enum class CopyEnd { Done, Failed, DestinationTaken, Stopped };

struct CopyWay {
    // A file (or a link) already at the destination is kept and the copy refused, also when it
    // appears there while the copy is written: the copy never takes another file's place.
    bool keepExisting = false;
    CopyProgress progress;
    // Asked once the copy has passed its check, before it gets its name; false stops it.
    std::function<bool()> checked;
    // A copy of a file is read back from the disk and compared byte for byte with the file,
    // read again through the handle it was copied by, before any other check.
    bool readBack = false;
    CopyEnd* end = nullptr; // set to how the copy ended, when given
};

// Writes the copy to a temporary file in the destination's folder, checks every write, forces it
// to the disk, lets check look at it and only then renames it over the destination; an existing
// file there is replaced and keeps its permissions. A destination reached through links is
// followed to the file at the end of the chain; anything there that is not a regular file is
// refused. On failure the temporary file is removed, the destination is left as it was, and the
// reason names the file and what the system said.
Status copyFileReplacing(const QString& source, const QString& destination,
                         const CheckCopy& check = {});

// The same with the content put in place by fill.
Status writeFileReplacing(const QString& destination, const FillCopy& fill,
                          const CheckCopy& check = {});

// The failures of a copy kept from taking a file's place, and of one stopped on request.
Status takenStatus(const QString& destination);
Status stoppedStatus(const QString& destination);

// The same two, in the given way.
Status copyFileTo(const QString& source, const QString& destination, const CopyWay& way,
                  const CheckCopy& check = {});
Status writeFileTo(const QString& destination, const FillCopy& fill, const CopyWay& way,
                   const CheckCopy& check = {});

} // namespace tallowby
