#include "maintenance/backup.h"

#include "catalogue/catalogue.h"
#include "data/sharedlog.h"
#include "data/sqlitehandle.h"
#include "data/unfinishedchange.h"
#include "maintenance/safecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace tallowby {

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// How long the copy waits for another program's write to end before it gives up.
constexpr int kBusyTimeoutMs = 5000;

// The copy must pass the check a backup must pass before it may take the destination's place.
Status checkCopyOf(const QString& source, const QString& temporary) {
    if (const SessionFileCheck check = verifySessionFile(temporary); !check.ok())
        return Status::failure(
            QStringLiteral("The copy of \"%1\" did not pass its check, so nothing was replaced: %2")
                .arg(native(source), check.message));
    return {};
}

// An open connection that closes itself.
class Connection {
public:
    Connection() = default;
    ~Connection() { sqlite::close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3** out() { return &db_; }
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

Status engineFailureStatus(sqlite3* db, const QString& path, const QString& reason) {
    return Status::failure(engineFailure(db, path, reason).message);
}

// Opens the file for the copy or its lock. A log beside it that another program holds for a
// file it replaced is told as what it is, not as damage of the file.
Status openForCopy(const QString& path, sqlite::OpenMode mode, Connection& db) {
    if (Status s = checkLogBelongsToFile(path); !s)
        return Status::failure(sessionFileMessage(SessionFileProblem::CannotOpen, path, s.error()));
    if (Status s = sqlite::open(path, mode, kBusyTimeoutMs, db.out()); !s)
        return engineFailureStatus(db.get(), path, s.error());
    return {};
}

// Copies one consistent state of the database at source, never a mixture of two commits of a
// program writing it meanwhile. A file kept with a rollback journal is copied byte for byte
// under a read lock, which holds off every writer's commit; one kept with a write-ahead log has
// its newest rows there, so the engine's own backup copies it, log included, and the copy is
// turned into a file complete by itself.
Status snapshotCopy(const QString& source, const QString& destination, const CopyWay& way = {},
                    CopyCheck checked = CopyCheck::AsBackup) {
    Connection src;
    if (Status s = openForCopy(source, sqlite::OpenMode::ReadOnly, src); !s)
        return s;
    QString mode;
    if (Status s = sqlite::run(
            src.get(), QStringLiteral("PRAGMA journal_mode"), {},
            [&](sqlite3_stmt* st) { mode = sqlite::columnValue(st, 0).toString().toLower(); });
        !s)
        return engineFailureStatus(src.get(), source, s.error());
    auto check = [&](const QString& temporary) { return checkCopyOf(source, temporary); };

    if (mode != QLatin1String("wal")) {
        if (Status s = sqlite::run(src.get(), QStringLiteral("BEGIN"), {}); !s)
            return engineFailureStatus(src.get(), source, s.error());
        if (Status s =
                sqlite::run(src.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            !s)
            return engineFailureStatus(src.get(), source, s.error());
        // The read lock holds until the connection closes as this returns.
        if (checked == CopyCheck::SameBytes) {
            CopyWay readBack = way;
            readBack.readBack = true;
            return copyFileTo(source, destination, readBack);
        }
        return copyFileTo(source, destination, way, check);
    }

    auto fill = [&](QFile& out, const QString& target, qint64*) -> Status {
        auto writingFailed = [&](const QString& reason) {
            return Status::failure(
                QStringLiteral("Writing \"%1\" failed: %2").arg(native(target), reason));
        };
        auto failure = [&](sqlite3* db) {
            return writingFailed(QString::fromUtf8(sqlite3_errmsg(db)));
        };
        auto openCopy = [&](Connection& copy) {
            const Status s = sqlite::open(out.fileName(), sqlite::OpenMode::ReadWrite,
                                          kBusyTimeoutMs, copy.out());
            return s ? s : writingFailed(s.error());
        };
        {
            Connection copy;
            if (Status s = openCopy(copy); !s)
                return s;
            // The temporary file needs no journal of its own: a copy cut short is thrown away.
            // It is our own file, so the guard against that setting in files from others is
            // lifted for it.
            sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
            if (!sqlite::run(copy.get(), QStringLiteral("PRAGMA journal_mode=OFF"), {}))
                return failure(copy.get());
            sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", src.get(), "main");
            if (!backup)
                return failure(copy.get());
            // Taken in steps only when someone watches: every step lets a writer in between,
            // which the engine then copies again from the start.
            const int pagesPerStep = way.progress ? 64 : -1;
            // Another program's lock is waited for as long as a busy connection waits, not for
            // ever: then the copy is refused as in use.
            int rc = SQLITE_OK;
            for (int waited = 0; waited < kBusyTimeoutMs;) {
                rc = sqlite3_backup_step(backup, pagesPerStep);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                    sqlite3_sleep(50);
                    waited += 50;
                    continue;
                }
                if (rc != SQLITE_OK && rc != SQLITE_DONE)
                    break;
                const int total = sqlite3_backup_pagecount(backup);
                if (way.progress &&
                    !way.progress(total - sqlite3_backup_remaining(backup), total)) {
                    sqlite3_backup_finish(backup);
                    if (way.end)
                        *way.end = CopyEnd::Stopped;
                    return stoppedStatus(target);
                }
                if (rc == SQLITE_DONE)
                    break;
            }
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                return engineFailureStatus(src.get(), source,
                                           QString::fromUtf8(sqlite3_errstr(rc)));
        }
        // A copy complete by itself, without a log beside it.
        Connection copy;
        if (Status s = openCopy(copy); !s)
            return s;
        if (Status s = useRollbackJournal(copy.get()); !s)
            return failure(copy.get());
        return {};
    };
    return writeFileTo(destination, fill, way, check);
}

// The lock is taken out of write-ahead-log mode, where it holds off no reader, and under it no
// program can have a log of this file open. A log still held beside it is another program's: it
// keeps writing there after the rename, and the engine pairs that log with the restored file by
// its name.
Status refuseWhileLogIsHeld(sqlite3* lock, const QString& path) {
    QString mode;
    (void)sqlite::run(lock, QStringLiteral("PRAGMA journal_mode"), {},
                      [&](sqlite3_stmt* st) { mode = sqlite::columnText(st, 0).toLower(); });
    // In that mode the lock's own connection holds the log too.
    const bool logged = mode == QLatin1String("wal");
    QStringList who;
    for (const qint64 pid : writeAheadLogHolders(path)) {
        if (!logged || pid != QCoreApplication::applicationPid())
            who << processInWords(pid);
    }
    if (who.isEmpty() && logged)
        who << processInWords(0);
    if (who.isEmpty())
        return {};
    const QFileInfo file(finalTarget(path));
    return Status::failure(
        QStringLiteral("The session file \"%1\" in the folder \"%2\" is in use by %3, which keeps "
                       "its changes in a log beside it (\"%4\"): a file restored now would take "
                       "that program's changes for its own. Close that program, then restore "
                       "again. Nothing was replaced.")
            .arg(file.fileName(), native(file.absolutePath()), who.join(QStringLiteral(", ")),
                 file.fileName() + QStringLiteral("-wal")));
}

// Holds every other program's write off the session file while it is replaced, so that no
// half-written change of theirs is left in a journal beside the new file.
class WriteLock {
public:
    Status take(const QString& path) {
        if (Status s = openForCopy(path, sqlite::OpenMode::ReadWrite, db_); !s)
            return s;
        if (Status s = sqlite::run(db_.get(), QStringLiteral("BEGIN EXCLUSIVE"), {}); !s)
            return engineFailureStatus(db_.get(), path, s.error());
        return refuseWhileLogIsHeld(db_.get(), path);
    }

private:
    Connection db_; // closing it ends the lock, the engine rolling back what it held
};

} // namespace

SessionFileCheck checkBackupFile(const QString& path) {
    SessionFileCheck check = verifySessionFile(path);
    if (check.problem == SessionFileProblem::NotFound) {
        // The general message offers to create blank session files, which is no help here.
        const QFileInfo info(path);
        check.message = QStringLiteral("The file \"%1\" was not found in the folder \"%2\".")
                            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
    } else if (check.problem == SessionFileProblem::Unfinished) {
        // The general message sends the user to open the session, which a backup file is not.
        const QFileInfo info(path);
        const QString change = QFileInfo(unfinishedChangeBeside(path)).fileName();
        check.message =
            QStringLiteral("The file \"%1\" in the folder \"%2\" was left unfinished by a "
                           "program that stopped while changing it, or a change of another file "
                           "lies beside it: \"%3\". Which state of the backup is meant cannot be "
                           "told, so nothing was restored. If \"%3\" is no part of this backup, "
                           "move it to another folder and restore again; otherwise restore "
                           "another backup.")
                .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()),
                     change.isEmpty() ? QStringLiteral("its journal") : change);
    }
    return check;
}

QString sameFileMessage(const QString& path, const QString& sessionFile) {
    if (!isSameFile(path, sessionFile))
        return {};
    return QStringLiteral("\"%1\" is the session file itself. Enter the name of another file.")
        .arg(native(QFileInfo(path).absoluteFilePath()));
}

QString leagueFileMessage(const QString& path, const QString& sessionFile) {
    if (const QString same = sameFileMessage(path, sessionFile); !same.isEmpty())
        return same;
    const QFileInfo target(finalTarget(path));
    const QDir leagueFolder = QFileInfo(sessionFile).dir();
    // A name not there yet is compared by its folder: a session file is never made by a backup.
    const QString targetFolder = target.absoluteDir().canonicalPath();
    for (const Session& s : kSessions) {
        const QString leagueFile = leagueFolder.filePath(QString::fromLatin1(s.fileName));
        const bool sameName = !targetFolder.isEmpty() &&
                              targetFolder == leagueFolder.canonicalPath() &&
                              target.fileName() == QLatin1String(s.fileName);
        if (sameName || isSameFile(path, leagueFile))
            return QStringLiteral("\"%1\" is the session file of the %2 in the folder \"%3\": a "
                                  "backup written there would replace that session's records. "
                                  "Nothing was copied. Enter the name of another file.")
                .arg(native(path), QLatin1String(s.displayName),
                     native(leagueFolder.absolutePath()));
    }
    return {};
}

Status backupSessionFile(const QString& sessionFile, const QString& backup) {
    if (const QString league = leagueFileMessage(backup, sessionFile); !league.isEmpty())
        return Status::failure(league);
    if (const SessionFileCheck head = checkSessionFileHeader(sessionFile); !head.ok())
        return Status::failure(head.message);
    return snapshotCopy(sessionFile, backup);
}

Status copySessionFileTo(const QString& sessionFile, const QString& destination, const CopyWay& way,
                         CopyCheck check) {
    if (const QString league = leagueFileMessage(destination, sessionFile); !league.isEmpty())
        return Status::failure(league);
    if (const SessionFileCheck head = checkSessionFileHeader(sessionFile); !head.ok())
        return Status::failure(head.message);
    return snapshotCopy(sessionFile, destination, way, check);
}

Status restoreSessionFile(const QString& backup, const QString& sessionFile) {
    if (const QString same = sameFileMessage(backup, sessionFile); !same.isEmpty())
        return Status::failure(same);
    if (const SessionFileCheck check = checkBackupFile(backup); !check.ok())
        return Status::failure(check.message);
    if (const SessionFileCheck head = checkSessionFileHeader(sessionFile);
        head.problem == SessionFileProblem::NotAFile)
        return Status::failure(head.message);
    WriteLock lock;
    if (QFileInfo::exists(sessionFile)) {
        if (Status s = lock.take(sessionFile); !s)
            return s;
    }
    return snapshotCopy(backup, sessionFile);
}

} // namespace tallowby
