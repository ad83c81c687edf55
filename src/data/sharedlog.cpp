#include "data/sharedlog.h"

#include "data/sessionfile.h"
#include "data/sqlitehandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tallowby {

namespace {

// The engine's lock bytes in the database file (from the pending byte on), every one of which a
// connection in write-ahead-log mode holds a shared lock in while it is open, and the byte of the
// shared-memory file that every such connection holds.
constexpr qint64 kPendingByte = 0x40000000;
constexpr qint64 kLastLockByte = kPendingByte + 2 + 510;
constexpr qint64 kSharedMemoryLiveByte = 128;

QString absoluteTarget(const QString& path) {
    return QFileInfo(finalTarget(path)).absoluteFilePath();
}

// Whether the process has the file at path open. Its locks on the file are no witness: a process
// that closes any descriptor of a file loses every lock it holds on it, while the engine's
// connections go on as if they held them. Where the system does not tell, it is taken as open.
bool hasFileOpen(qint64 pid, const QString& path) {
#ifdef Q_OS_UNIX
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return true;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!descriptors.exists())
        return true;
    const QStringList names =
        descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        return true;
    for (const QString& name : names) {
        struct stat open {};
        if (::stat(QFile::encodeName(descriptors.filePath(name)).constData(), &open) == 0 &&
            open.st_ino == file.st_ino && open.st_dev == file.st_dev)
            return true;
    }
    return false;
#else
    Q_UNUSED(pid);
    Q_UNUSED(path);
    return true;
#endif
}

QString holdersInWords(const QList<qint64>& pids) {
    QStringList words;
    for (const qint64 pid : pids)
        words << processInWords(pid);
    return words.isEmpty() ? QStringLiteral("another program") : words.join(QStringLiteral(", "));
}

} // namespace

// The kernel's table is read instead of asking with a descriptor of our own, because closing
// such a descriptor would drop every lock this process holds on the file. Only the inode is
// compared: the device number the table gives differs from stat's on some file systems.
QList<qint64> lockHolders(const QString& path, qint64 first, qint64 last) {
    QList<qint64> pids;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return pids;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return pids;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    const QList<QByteArray> lines = table.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // "1: POSIX ADVISORY WRITE pid maj:min:inode start end"; a waiter's line has a "->".
        if (f.size() < 8 || f.contains("->"))
            continue;
        if (!f.at(5).endsWith(inode))
            continue;
        const qint64 start = f.at(6).toLongLong();
        const qint64 end =
            f.at(7) == "EOF" ? std::numeric_limits<qint64>::max() : f.at(7).toLongLong();
        const qint64 pid = f.at(4).toLongLong();
        if (start <= last && end >= first && !pids.contains(pid))
            pids << pid;
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(first);
    Q_UNUSED(last);
#endif
    return pids;
}

QString processInWords(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    QString name;
    if (pid > 0 && comm.open(QIODevice::ReadOnly))
        name = QString::fromLocal8Bit(comm.readAll().trimmed());
    if (pid <= 0)
        return QStringLiteral("another program");
    if (name.isEmpty())
        return QStringLiteral("another program (process %1)").arg(pid);
    return QStringLiteral("the program \"%1\" (process %2)").arg(name).arg(pid);
}

QList<qint64> databaseLockHolders(const QString& path) {
    return lockHolders(absoluteTarget(path), kPendingByte, kLastLockByte);
}

QList<qint64> writeAheadLogHolders(const QString& path) {
    return lockHolders(absoluteTarget(path) + QStringLiteral("-shm"), kSharedMemoryLiveByte,
                       kSharedMemoryLiveByte);
}

Status checkLogBelongsToFile(const QString& path) {
    const QString file = absoluteTarget(path);
    if (!QFileInfo::exists(file + QStringLiteral("-wal")))
        return {};
    const auto strangersNow = [&file] {
        QList<qint64> pids;
        for (const qint64 pid : writeAheadLogHolders(file)) {
            if (!hasFileOpen(pid, file))
                pids << pid;
        }
        return pids;
    };
    // A program that is ending or closing its connection can be caught for a moment holding the
    // log after its file is closed; one that holds a replaced file's log goes on holding it.
    QList<qint64> strangers = strangersNow();
    for (int look = 0; look < 4 && !strangers.isEmpty(); ++look) {
        QThread::msleep(25);
        const QList<qint64> again = strangersNow();
        strangers.removeIf([&again](qint64 pid) { return !again.contains(pid); });
    }
    if (strangers.isEmpty())
        return {};
    return Status::failure(
        QStringLiteral("it was replaced while %1 still had the earlier file open, and the log "
                       "beside it (\"%2\") belongs to that earlier file: opening the new file now "
                       "would play that log into it. Close that program, then try again.")
            .arg(holdersInWords(strangers), QFileInfo(file).fileName() + QStringLiteral("-wal")));
}

Status useRollbackJournal(sqlite3* db) {
    return sqlite::run(db, QStringLiteral("PRAGMA journal_mode=DELETE"), {});
}

void leaveWriteAheadLog(sqlite3* db) {
    QString mode;
    // A file the engine cannot read is told of by the first real read, in its own words.
    if (!sqlite::run(db, QStringLiteral("PRAGMA journal_mode"), {},
                     [&](sqlite3_stmt* st) { mode = sqlite::columnText(st, 0).toLower(); }) ||
        mode != QLatin1String("wal"))
        return;
    (void)useRollbackJournal(db);
}

} // namespace tallowby
