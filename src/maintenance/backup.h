// Backup and restore of a session file: a checked byte-for-byte copy either way.
#pragma once

#include "data/sessionfile.h"
#include "data/status.h"
#include "maintenance/safecopy.h"

#include <QString>

namespace tallowby {

// Whether a file may replace a session file; if not, the message names the file and says why.
SessionFileCheck checkBackupFile(const QString& path);

// The message for a backup or restore path that names the session file itself (typed in
// full, relative to the working folder, or through a link); empty for any other file.
QString sameFileMessage(const QString& path, const QString& sessionFile);

// The message for a backup path that names one of the league's session files, those of the
// open session file's folder (typed in full, by name, through a link or a hard link, or not there
// yet): a backup written there would cost that session its records. Empty for any other file.
QString leagueFileMessage(const QString& path, const QString& sessionFile);

// Copies one consistent state of the session file to the backup path, checked before it takes
// its place; a file already there is replaced, unless it is one of the league's session files.
Status backupSessionFile(const QString& sessionFile, const QString& backup);

// How a copy is checked before it takes its name.
enum class CopyCheck {
    // As a backup is: the copy read as a session file, every row of it.
    AsBackup,
    // The copy read back and compared byte for byte with the file, under the read lock it was
    // copied under: the copy is the file as it was, whatever the file holds, which is checked
    // wherever the copy is read. A file kept with a write-ahead log is copied by the engine,
    // not byte for byte, and is checked as a backup is.
    SameBytes,
};

// The same copy into a new file at destination, in the given way (a file already there kept,
// the progress told, a stop on request).
Status copySessionFileTo(const QString& sessionFile, const QString& destination, const CopyWay& way,
                         CopyCheck check = CopyCheck::AsBackup);

// Copies the backup over the session file, but only a backup that passes checkBackupFile: any
// other file would cost the season's records.
Status restoreSessionFile(const QString& backup, const QString& sessionFile);

} // namespace tallowby
