// Copies of past sessions kept in the league folder's Archive folder, one file per session and
// year ("Fall 2026.mdb"), never one in another's place.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"
#include "maintenance/safecopy.h"

#include <QString>

#include <optional>

namespace tallowby {

// "Archive", and that folder in the league folder.
QString archiveFolderName();
QString archiveFolderOf(const QString& leagueFolder);

// "Summer", "Spring" or "Fall" and the year: "Fall 2026.mdb".
QString archiveFileName(SessionId session, int year);

// The years a copy may be named by: the league's past, and the year to come for a session that
// ends after New Year.
struct YearBounds {
    int minimum;
    int maximum;
};
YearBounds archiveYearBounds(int thisYear);
// The year typed, or nothing when it is no whole number within the bounds.
std::optional<int> parseArchiveYear(const QString& typed, int thisYear);

// The name a user typed for a copy as it is written (".mdb" added where it lacks it); empty, with
// the reason in *problem, when it cannot name a file of the folder.
QString archiveNameFromTyped(const QString& typed, QString* problem);

// The first of "Fall 2026 (2).mdb", "Fall 2026 (3).mdb", ... that no file in the folder has.
QString freeArchiveName(const QString& folder, const QString& fileName);

// How far an archive copy has come, in thousandths: the bytes copied take it to kCopied, the
// check of the copy (read back and compared with the file; a file kept with a write-ahead log
// read whole as a session file) the rest of the way, in one step that cannot be watched.
struct ArchiveProgress {
    static constexpr qint64 kWhole = 1000;
    static constexpr qint64 kCopied = 800;
    // About how long an archive copy of a file of that size takes on an ordinary machine.
    static qint64 expectedMs(qint64 bytes) { return bytes / (64 * 1024); }
};

struct ArchiveResult {
    CopyEnd end = CopyEnd::Failed;
    QString path;    // the copy's path, written or meant
    QString message; // success or failure, naming the file and its folder
};

// Copies one consistent state of the session file into the league folder's Archive folder (made
// when missing) under fileName, read back and compared with the file before it gets its name:
// what the file holds is checked wherever an archived file is read. A file of that name is never
// replaced: end says DestinationTaken. progress is told how much of the way is done, its last
// report once the copy has passed its check, and may stop the copy there as at any report
// (Stopped); a copy that did not end Done leaves nothing in the folder, nor the folder when this
// made it.
ArchiveResult archiveSessionFile(const QString& sessionFile, const QString& leagueFolder,
                                 const QString& fileName, const CopyProgress& progress = {});

} // namespace tallowby
