#include "data/unfinishedchange.h"

#include "data/sessionfile.h"
#include "data/sharedlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace tallowby {

namespace {

std::function<void(const QString&)>& noticeHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

// Whether the engine itself takes the journal for one to play back: asked of a read-only
// connection, which holds the file's shared lock while it looks (so no writer finishes or
// starts meanwhile) and cannot play anything back, so it says so instead. A connection of the
// engine's own also keeps this process's locks on the file when it closes.
bool engineFindsHotJournal(const QString& file) {
    sqlite3* probe = nullptr;
    bool hot = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &probe, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        const int rc = sqlite3_exec(probe, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        hot = rc != SQLITE_OK && sqlite3_extended_errcode(probe) == SQLITE_READONLY_ROLLBACK;
    }
    sqlite3_close(probe);
    return hot;
}

// Makes before a copy of the file with the journal played back, as the engine plays it back
// into the file itself at its next read. The journal goes beside the copy under the name the
// engine looks for, and is gone once it was played back.
bool rolledBackCopy(const QString& file, const QString& journal, const QString& before) {
    const QString journalBeside = before + QStringLiteral("-journal");
    if (!QFile::copy(file, before) || !QFile::copy(journal, journalBeside))
        return false;
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(before).constData(), &copy, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        // Nothing the copy holds runs while it is read.
        sqlite3_db_config(copy, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(copy, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        ok = sqlite3_exec(copy, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(copy);
    return ok && !QFileInfo::exists(journalBeside);
}

} // namespace

QString unfinishedChangeBeside(const QString& path) {
    // The engine names the journal after the file a link leads to.
    const QString file = QFileInfo(finalTarget(path)).absoluteFilePath();
    const QFileInfo database(file);
    if (!database.isFile() || database.size() == 0)
        return {};
    const QString journal = file + QStringLiteral("-journal");
    if (QFileInfo(journal).isFile() && QFileInfo(journal).size() > 0 && engineFindsHotJournal(file))
        return journal;
    // A log beside a file is read whatever the file's header says; while any connection has
    // it open, it holds the file and the shared memory beside it.
    const QString wal = file + QStringLiteral("-wal");
    if (QFileInfo(wal).isFile() && QFileInfo(wal).size() > 0 &&
        databaseLockHolders(file).isEmpty() && writeAheadLogHolders(file).isEmpty())
        return wal;
    return {};
}

Status keepUnfinishedChange(const QString& path, QString* notice) {
    notice->clear();
    const QString change = unfinishedChangeBeside(path);
    if (change.isEmpty())
        return {};
    const QFileInfo file(QFileInfo(finalTarget(path)).absoluteFilePath());
    const bool isLog = change.endsWith(QLatin1String("-wal"));
    const QString suffix = QLatin1Char('.') + file.suffix();
    // A journal's file as found holds the change half made: the earlier state is that file with
    // the journal played back, which is made on a copy. A log's file as found is the earlier
    // state itself, the log holding only what came after.
    const QString foundPart =
        isLog ? QStringLiteral(".before-recovery-") : QStringLiteral(".as-found-");
    auto kept = [&](const QString& part, const QString& stamp, const QString& end) {
        return file.dir().filePath(file.completeBaseName() + part + stamp + end);
    };
    const QString changeSuffix = isLog ? QStringLiteral(".wal") : QStringLiteral(".journal");
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Two opens within a second each keep their own copies.
    for (int n = 2; QFileInfo::exists(kept(foundPart, stamp, suffix)) ||
                    QFileInfo::exists(kept(QStringLiteral(".before-recovery-"), stamp, suffix));
         ++n)
        stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                QLatin1Char('-') + QString::number(n);
    const QString keptFile = kept(foundPart, stamp, suffix);
    const QString keptChange = kept(foundPart, stamp, changeSuffix);
    const QString keptBefore =
        isLog ? QString() : kept(QStringLiteral(".before-recovery-"), stamp, suffix);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    auto removeKept = [&] {
        QFile::remove(keptFile);
        QFile::remove(keptChange);
        if (!keptBefore.isEmpty()) {
            QFile::remove(keptBefore);
            QFile::remove(keptBefore + QStringLiteral("-journal"));
        }
    };
    const bool copied = QFile::copy(file.absoluteFilePath(), keptFile) &&
                        QFile::copy(change, keptChange) &&
                        QFileInfo(keptFile).size() == file.size() &&
                        QFileInfo(keptChange).size() == QFileInfo(change).size() &&
                        (isLog || rolledBackCopy(keptFile, keptChange, keptBefore));
    if (!copied) {
        removeKept();
        // Its program finished it while the copies were made: there is nothing to keep.
        if (unfinishedChangeBeside(path).isEmpty())
            return {};
        return Status::failure(
            QStringLiteral(
                "The session file \"%1\" in the folder \"%2\" was left unfinished: "
                "beside it lies \"%3\", a change that another program did not "
                "finish, and the two could not be copied before that change is played into "
                "the file. "
                "The file was not opened; nothing in it was changed.")
                .arg(file.fileName(), folder, QFileInfo(change).fileName()));
    }
    const QString found =
        QStringLiteral("The session file \"%1\" in the folder \"%2\" was left unfinished: "
                       "beside it lies \"%3\", a change that a program did not finish. ")
            .arg(file.fileName(), folder, QFileInfo(change).fileName());
    if (isLog) {
        *notice =
            found + QStringLiteral("Opening the file now plays that change into it, which "
                                   "may alter its records; the change may even belong to "
                                   "another file.\n\nThe file as it was before, and that "
                                   "change, are kept as \"%1\" and \"%2\" in the same "
                                   "folder. To go back to the file as it was, restore "
                                   "\"%1\".")
                        .arg(QFileInfo(keptFile).fileName(), QFileInfo(keptChange).fileName());
        return {};
    }
    *notice =
        found + QStringLiteral("Opening the file now undoes what was written of that change, "
                               "which may alter its records; the change may even belong to "
                               "another file.\n\nThe file as it was before that change is kept as "
                               "\"%1\" in the same folder: to go back to it, restore \"%1\". The "
                               "file exactly as it was found, with the change half written into "
                               "it, is kept as \"%2\", and the journal as \"%3\": should the "
                               "change belong to another file, \"%2\" is this file as it was.")
                    .arg(QFileInfo(keptBefore).fileName(), QFileInfo(keptFile).fileName(),
                         QFileInfo(keptChange).fileName());
    return {};
}

void setUnfinishedChangeNotice(std::function<void(const QString&)> tell) {
    noticeHandler() = std::move(tell);
}

void tellUnfinishedChange(const QString& notice) {
    if (!notice.isEmpty() && noticeHandler())
        noticeHandler()(notice);
}

} // namespace tallowby
