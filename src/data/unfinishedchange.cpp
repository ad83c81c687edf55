#include "data/unfinishedchange.h"

#include "data/sessionfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tallowby {

namespace {

std::function<void(const QString&)>& noticeHandler() {
    static std::function<void(const QString&)> handler;
    return handler;
}

// The engine's lock bytes in the database file (from the pending byte on) and the byte of the
// shared-memory file that every connection of a write-ahead log holds while it is open.
constexpr qint64 kPendingByte = 0x40000000;
constexpr qint64 kLastLockByte = kPendingByte + 2 + 510;
constexpr qint64 kSharedMemoryLiveByte = 128;

// Whether any process, this one included, holds a lock on a byte of [first, last] of the file.
// The kernel's table is read instead of asking with a descriptor of our own, because closing
// such a descriptor would drop every lock this process holds on the file. Only the inode is
// compared: the device number the table gives differs from stat's on some file systems, and a
// false "in use" merely leaves the engine to do what it always does.
bool lockedByAnyone(const QString& path, qint64 first, qint64 last) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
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
        if (start <= last && end >= first)
            return true;
    }
#else
    Q_UNUSED(path);
    Q_UNUSED(first);
    Q_UNUSED(last);
#endif
    return false;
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

// A name beside the file that no session is looked for by and that the engine never pairs with
// a database: "SummerSession.before-recovery-20260613-201500.mdb" and ".journal" or ".wal".
QString keptName(const QFileInfo& file, const QString& stamp, const QString& suffix) {
    return file.dir().filePath(
        QStringLiteral("%1.before-recovery-%2%3").arg(file.completeBaseName(), stamp, suffix));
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
        !lockedByAnyone(file, kPendingByte, kLastLockByte) &&
        !lockedByAnyone(file + QStringLiteral("-shm"), kSharedMemoryLiveByte,
                        kSharedMemoryLiveByte))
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
    QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Two opens within a second each keep their own copies.
    for (int n = 2; QFileInfo::exists(keptName(file, stamp, suffix)); ++n)
        stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                QLatin1Char('-') + QString::number(n);
    const QString keptFile = keptName(file, stamp, suffix);
    const QString keptChange =
        keptName(file, stamp, isLog ? QStringLiteral(".wal") : QStringLiteral(".journal"));
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (!QFile::copy(file.absoluteFilePath(), keptFile) || !QFile::copy(change, keptChange) ||
        QFileInfo(keptFile).size() != file.size() ||
        QFileInfo(keptChange).size() != QFileInfo(change).size()) {
        QFile::remove(keptFile);
        QFile::remove(keptChange);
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
    *notice =
        QStringLiteral("The session file \"%1\" in the folder \"%2\" was left unfinished: beside "
                       "it lies \"%3\", a change that a program did not finish. Opening the file "
                       "now plays that change into it, which may alter its records; the change may "
                       "even belong to another file.\n\nThe file as it was before, and that "
                       "change, are kept as \"%4\" "
                       "and \"%5\" in the same folder. To go back to the file as it was, restore "
                       "\"%4\".")
            .arg(file.fileName(), folder, QFileInfo(change).fileName(),
                 QFileInfo(keptFile).fileName(), QFileInfo(keptChange).fileName());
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
