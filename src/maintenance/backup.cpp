#include "maintenance/backup.h"

#include "maintenance/safecopy.h"

#include <QDir>
#include <QFileInfo>

namespace tallowby {

SessionFileCheck checkBackupFile(const QString& path) {
    SessionFileCheck check = verifySessionFile(path);
    if (check.problem == SessionFileProblem::NotFound) {
        // The general message offers to create blank session files, which is no help here.
        const QFileInfo info(path);
        check.message = QStringLiteral("The file \"%1\" was not found in the folder \"%2\".")
                            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    }
    return check;
}

Status backupSessionFile(const QString& sessionFile, const QString& backup) {
    return copyFileReplacing(sessionFile, backup);
}

Status restoreSessionFile(const QString& backup, const QString& sessionFile) {
    if (const SessionFileCheck check = checkBackupFile(backup); !check.ok())
        return Status::failure(check.message);
    return copyFileReplacing(backup, sessionFile);
}

} // namespace tallowby
