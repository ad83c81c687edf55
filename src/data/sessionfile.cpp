/*
 * Decides whether a path holds a usable session file and turns each problem into a message for the
 * user. The checks come in layers. checkSessionFileHeader looks only at the kind of path and its
 * first 100 bytes. openSessionFile then tests for an unfinished change, opens the engine and runs
 * checkSessionTables, which requires every schema table with its columns and row ids.
 * verifySessionFile goes on to checkSessionStructure, which compares the file's size with its page
 * count and runs the schema guard and a quick check, and to checkSessionValues. Engine errors pass
 * through engineFailure, which maps result codes and leftover files to a SessionFileProblem that
 * sessionFileMessage puts into words.
 */
#include "data/sessionfile.h"

#include "data/schema.h"
#include "data/schemaguard.h"

#include "data/sqlitehandle.h"
#include "data/unfinishedchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tallowby {

namespace {

QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

QString fileOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// Needs 19 bytes, the 4-byte offset plus the 15-byte signature.
bool isJetHeader(const QByteArray& head) {
    // Jet 3/4 and its successor write their signature at offset 4.
    return head.size() >= 19 &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

QStringList lowered(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << n.toLower();
    return out;
}

// Players is matched by name ignoring case, any table whose name starts with Weekly gets the
// weekly columns, and every other table gets the match columns.
QStringList requiredColumns(const QString& table) {
    if (table.compare(QLatin1String("Players"), Qt::CaseInsensitive) == 0)
        return schema::rosterColumns();
    if (table.startsWith(QLatin1String("Weekly"), Qt::CaseInsensitive))
        return schema::weeklyColumns();
    return schema::matchColumns();
}

// What a table lacks for the program's queries, in words; empty when it has everything.
QString tableShortcoming(sqlite3* db, const QString& table, Status* failure) {
    QStringList present;
    *failure = sqlite::run(
        db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(sqlite::quoteIdentifier(table)), {},
        [&](sqlite3_stmt* st) { present << sqlite::columnValue(st, 1).toString().toLower(); });
    if (!*failure)
        return {};
    QStringList missing;
    for (const QString& column : requiredColumns(table)) {
        if (!present.contains(column.toLower()))
            missing << column;
    }
    if (!missing.isEmpty())
        return QStringLiteral("the table %1 lacks the columns %2.")
            .arg(table, missing.join(QStringLiteral(", ")));
    // Rows are written back by their row id: a table without one, or with a column of that
    // name standing in for it, cannot be edited.
    sqlite3_stmt* probe = nullptr;
    const QByteArray sql =
        QStringLiteral("SELECT rowid FROM %1").arg(sqlite::quoteIdentifier(table)).toUtf8();
    // The statement is only prepared, never stepped; preparing fails for a table that has no
    // rowid.
    const bool hasRowid = sqlite3_prepare_v2(db, sql.constData(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    // A declared column named rowid hides the built-in one, so the statement would prepare anyway,
    // which is why that case is tested separately.
    if (!hasRowid || present.contains(QStringLiteral("rowid")))
        return QStringLiteral("the table %1 has no row ids of its own (it was made WITHOUT "
                              "ROWID or with a column named rowid).")
            .arg(table);
    return {};
}

// Whether the file is shorter than the page count its header gives. The count holds while the
// count of changes beside it is current, and not with a write-ahead log, whose pages may be
// newer than the file.
bool headerSaysCutShort(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(100);
    // With no full 100-byte header, or with one marked for a write-ahead log, there is no answer
    // and the result is false.
    if (head.size() < 100 || head[18] == 2)
        return false;
    // Reads a big-endian number of the given width at an offset in the header.
    auto number = [&](int at, int bytes) {
        qint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | static_cast<quint8>(head[at + i]);
        return v;
    };
    const qint64 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    // With a page size of 4096 and 10 pages, a file under 40960 bytes counts as cut short, but
    // only when the two counts at offsets 24 and 92 agree.
    return number(24, 4) == number(92, 4) && file.size() < pageSize * number(28, 4);
}

} // namespace

// An empty result means a regular file or nothing at all at the path. stat follows links, so a
// link to a regular file counts as a file, and a link that leads nowhere is told apart from a
// missing path by lstat. The words fit the "is %1, not a file" message.
QString notAFileKind(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        struct stat link {};
        if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return QStringLiteral("a link that leads to no file");
        return {};
    }
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
#else
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("a link that leads to no file") : QString();
    if (info.isDir())
        return QStringLiteral("a folder");
    return info.isFile() ? QString() : QStringLiteral("no regular file");
#endif
}

// Empty when stat succeeds or reports the path as absent; a denied search gets its own sentence,
// and any other error uses the system's text. Elsewhere than Unix this is always empty.
QString whyNotSeen(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 || errno == ENOENT ||
        errno == ENOTDIR)
        return {};
    if (errno == EACCES)
        return QStringLiteral("the system does not let this account look into the folder that "
                              "holds it, or a folder above that one, so whether it is there "
                              "cannot be told.");
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(path);
    return {};
#endif
}

QString finalTarget(const QString& path) {
    QString current = path;
    // Beyond this many links the system itself refuses to follow a chain.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return current;
        current = next;
    }
    return current;
}

// On Unix, two names for one file match by device and inode, and if either name cannot be stat'ed
// the answer is false. Elsewhere canonical paths are compared ignoring case, and a path that does
// not exist never matches.
bool isSameFile(const QString& a, const QString& b) {
#ifdef Q_OS_UNIX
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

// What reason holds depends on the problem: the kind of path, the missing tables, the engine's or
// the check's text, or the name of the unfinished change's file.
QString sessionFileMessage(SessionFileProblem problem, const QString& path, const QString& reason) {
    const QString file = fileOf(path);
    const QString folder = folderOf(path);
    switch (problem) {
    case SessionFileProblem::None:
        return {};
    case SessionFileProblem::NotFound:
        // The folder is quoted in the command so that it can be copied as it is even when it has
        // spaces.
        return QStringLiteral("The session file \"%1\" was not found in the folder \"%2\".\n\n"
                              "To create blank session files there, run:\n"
                              "tallowby-sessions init \"%2\"")
            .arg(file, folder);
    case SessionFileProblem::Empty:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is empty; it is not a "
                              "session file.")
            .arg(file, folder);
    case SessionFileProblem::AccessFormat:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" is in the older Access "
                              "format of earlier versions of Tallowby.\n\n"
                              "To convert the session files of that folder, run:\n"
                              "tallowby-sessions import \"%2\"")
            .arg(file, folder);
    case SessionFileProblem::NotSessionFile:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is not a Tallowby session "
                              "file.")
            .arg(file, folder);
    case SessionFileProblem::MissingTables:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is not a complete session "
                              "file: it lacks the tables %3.")
            .arg(file, folder, reason);
    case SessionFileProblem::Damaged:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" is damaged: %3")
            .arg(file, folder, reason);
    case SessionFileProblem::CannotOpen:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" cannot be opened: %3")
            .arg(file, folder, reason);
    case SessionFileProblem::NotAFile:
        return QStringLiteral("\"%1\" in the folder \"%2\" is %3, not a file; it cannot be "
                              "used as a session file.")
            .arg(file, folder, reason);
    case SessionFileProblem::MissingColumns:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is not a complete session "
                              "file: %3")
            .arg(file, folder, reason);
    case SessionFileProblem::InUse:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" is in use by another "
                              "program, which keeps it locked. Close that program, then try "
                              "again.")
            .arg(file, folder);
    case SessionFileProblem::Unfinished:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" was left unfinished "
                              "by a program that stopped while changing it: its unfinished change "
                              "is in \"%3\" beside it. Open the session in Tallowby, which keeps "
                              "a copy of both and then makes the file whole.")
            .arg(file, folder, reason);
    case SessionFileProblem::RunsCode:
    case SessionFileProblem::TooLong:
        return QStringLiteral("The file \"%1\" in the folder \"%2\" is not a session file "
                              "Tallowby can use: %3")
            .arg(file, folder, reason);
    case SessionFileProblem::TooCostly:
        return QStringLiteral("The session file \"%1\" in the folder \"%2\" is too costly to "
                              "read: %3")
            .arg(file, folder, reason);
    }
    return {};
}

// The order matters. The kind of path is tested before existence, so a dangling link is not
// reported as not found. The Access signature is tested before the SQLite prefix. A file that
// starts like SQLite but is shorter than 100 bytes is Damaged rather than foreign.
SessionFileCheck checkSessionFileHeader(const QString& path) {
    auto fail = [&](SessionFileProblem p, const QString& reason = {}) {
        return SessionFileCheck{p, sessionFileMessage(p, path, reason)};
    };
    if (const QString kind = notAFileKind(path); !kind.isEmpty())
        return fail(SessionFileProblem::NotAFile, kind);
    const QFileInfo info(path);
    if (!info.exists()) {
        if (const QString why = whyNotSeen(path); !why.isEmpty())
            return fail(SessionFileProblem::CannotOpen, why);
        return fail(SessionFileProblem::NotFound);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(SessionFileProblem::CannotOpen, file.errorString());
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        return fail(SessionFileProblem::Empty);
    if (isJetHeader(head))
        return fail(SessionFileProblem::AccessFormat);
    // The explicit length of 16 keeps the terminating zero in the compared prefix.
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return fail(SessionFileProblem::NotSessionFile);
    if (head.size() < 100)
        return fail(SessionFileProblem::Damaged, QStringLiteral("the file is cut short."));
    return {};
}

SessionFileCheck engineFailure(sqlite3* db, const QString& path, const QString& reason) {
    // Masking with 0xff reduces an extended code to its primary code, so a busy variant still
    // counts as SQLITE_BUSY; without a connection the result falls to Damaged.
    const int code = db ? sqlite3_extended_errcode(db) & 0xff : SQLITE_ERROR;
    SessionFileProblem problem = SessionFileProblem::Damaged;
    // Busy, interrupt and too-big codes come first. Only for any other code does an unfinished
    // change beside the file, or a header that says the file is short, replace the engine's text.
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        problem = SessionFileProblem::InUse;
    else if (code == SQLITE_INTERRUPT)
        problem = SessionFileProblem::TooCostly;
    else if (code == SQLITE_TOOBIG)
        problem = SessionFileProblem::TooLong;
    else if (const QString change = unfinishedChangeBeside(path); !change.isEmpty())
        return {
            SessionFileProblem::Unfinished,
            sessionFileMessage(SessionFileProblem::Unfinished, path, QFileInfo(change).fileName())};
    else if (headerSaysCutShort(path))
        return {problem,
                sessionFileMessage(problem, path, QStringLiteral("the file is cut short."))};
    return {problem, sessionFileMessage(problem, path, reason)};
}

SessionFileCheck checkSessionTables(sqlite3* db, const QString& path) {
    // Table names are compared in lower case, while the stored spelling is kept for the column
    // checks.
    QStringList present;
    if (Status s = sqlite::run(
            db, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), {},
            [&](sqlite3_stmt* st) { present << sqlite::columnValue(st, 0).toString(); });
        !s)
        return engineFailure(db, path, s.error());
    const QStringList presentLower = lowered(present);
    QStringList missing;
    for (const QString& table : schema::tableNames()) {
        if (!presentLower.contains(table.toLower()))
            missing << table;
    }
    if (missing.isEmpty()) {
        // The schema guard runs only once every table is present.
        if (SessionFileCheck schema = checkSessionSchema(db, path); !schema.ok())
            return schema;
        for (const QString& table : schema::tableNames()) {
            // Cannot be -1 here, since no table is missing.
            const QString stored = present.at(presentLower.indexOf(table.toLower()));
            Status failure;
            const QString shortcoming = tableShortcoming(db, stored, &failure);
            if (!failure)
                return engineFailure(db, path, failure.error());
            if (!shortcoming.isEmpty())
                return {SessionFileProblem::MissingColumns,
                        sessionFileMessage(SessionFileProblem::MissingColumns, path, shortcoming)};
        }
        return {};
    }
    // Lacking every table means the file is not a session at all; lacking only some means it is
    // incomplete, and those are listed.
    const auto problem = missing.size() == schema::tableNames().size()
                             ? SessionFileProblem::NotSessionFile
                             : SessionFileProblem::MissingTables;
    return {problem, sessionFileMessage(problem, path, missing.join(QStringLiteral(", ")))};
}

SessionFileCheck checkSessionStructure(sqlite3* db, const QString& path) {
    auto damaged = [&](const QString& reason) {
        return SessionFileCheck{SessionFileProblem::Damaged,
                                sessionFileMessage(SessionFileProblem::Damaged, path, reason)};
    };
    // One read transaction: no other program's commit changes the file while it is looked at.
    if (Status s = sqlite::run(db, QStringLiteral("BEGIN"), {}); !s)
        return engineFailure(db, path, s.error());
    QStringList problems;
    // The first read takes the read lock and fails early on a file the engine cannot read.
    Status s = sqlite::run(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
    bool cutShort = false;
    qint64 beyondPages = 0;
    qint64 pages = 0;
    if (s) {
        // Asked of the engine, which holds the read lock: a file of ours opened and closed here
        // would drop every lock this process holds on the file.
        qint64 pageSize = 0;
        QString mode;
        s = sqlite::run(db, QStringLiteral("PRAGMA page_count"), {},
                        [&](sqlite3_stmt* st) { pages = sqlite3_column_int64(st, 0); });
        if (s)
            s = sqlite::run(db, QStringLiteral("PRAGMA page_size"), {},
                            [&](sqlite3_stmt* st) { pageSize = sqlite3_column_int64(st, 0); });
        if (s)
            s = sqlite::run(db, QStringLiteral("PRAGMA journal_mode"), {}, [&](sqlite3_stmt* st) {
                mode = sqlite::columnValue(st, 0).toString().toLower();
            });
        // With a write-ahead log the newest pages may live in the log alone, and the file may
        // still hold pages the log has since given up: its size says nothing then.
        const bool sizeCounts = s && mode != QLatin1String("wal");
        const qint64 size = QFileInfo(path).size();
        // With 10 pages of 4096 bytes, 40960 bytes are expected: a 40000-byte file is cut short,
        // and a 50000-byte file has 9040 bytes beyond its pages.
        cutShort = sizeCounts && size < pages * pageSize;
        // Bytes past the last page are no part of the session, yet a byte copy would carry them
        // into every restore and backup: a sparse tail of gigabytes costs that much real disk.
        if (sizeCounts && size > pages * pageSize)
            beyondPages = size - pages * pageSize;
    } else {
        // A file the engine cannot even begin to read holds no lock to lose.
        cutShort = headerSaysCutShort(path);
    }
    // The quick check computes what a table declares: nothing of that kind may be there.
    SessionFileCheck schema;
    // When the size is wrong, both the schema guard and the quick check are skipped. A sound file
    // makes the quick check return the single row "ok".
    if (s && !cutShort && beyondPages == 0)
        schema = checkSessionSchema(db, path);
    // The first few findings say enough; the full list of a badly damaged file is endless.
    if (s && !cutShort && beyondPages == 0 && schema.ok())
        s = sqlite::run(db, QStringLiteral("PRAGMA quick_check(3)"), {}, [&](sqlite3_stmt* st) {
            problems << sqlite::columnValue(st, 0).toString();
        });
    // Left in its read transaction, the connection would hold off every writer of the file.
    if (s && !sqlite::leaveTransaction(db))
        s = Status::failure(QStringLiteral("the engine would not end its reading."));
    // Reports come in a fixed order: cut short first, then extra bytes when the engine had no
    // error, then the engine's failure, the schema's, and finally the quick check's findings.
    const SessionFileCheck failure = s ? SessionFileCheck{} : engineFailure(db, path, s.error());
    if (cutShort)
        return damaged(QStringLiteral("the file is cut short."));
    if (failure.ok() && beyondPages > 0)
        return damaged(QStringLiteral("it is %1 bytes longer than the %2 pages its header "
                                      "counts, and those bytes belong to no session.")
                           .arg(beyondPages)
                           .arg(pages));
    if (!failure.ok())
        return failure;
    if (!schema.ok())
        return schema;
    if (problems != QStringList{QStringLiteral("ok")})
        return damaged(problems.join(QLatin1Char(' ')));
    return {};
}

// Runs SELECT * over every schema table in turn, and the first table that fails is reported
// through engineFailure.
SessionFileCheck checkSessionValues(sqlite3* db, const QString& path) {
    for (const QString& table : schema::tableNames()) {
        if (Status s = sqlite::run(
                db, QStringLiteral("SELECT * FROM %1").arg(sqlite::quoteIdentifier(table)), {});
            !s)
            return engineFailure(db, path, s.error());
    }
    return {};
}

// On failure *db stays null. On success the caller owns the connection and must close it.
SessionFileCheck openSessionFile(const QString& path, sqlite::OpenMode mode, int busyTimeoutMs,
                                 sqlite3** db) {
    *db = nullptr;
    if (SessionFileCheck check = checkSessionFileHeader(path); !check.ok())
        return check;
    auto fail = [&](SessionFileProblem p, const QString& reason = {}) {
        return SessionFileCheck{p, sessionFileMessage(p, path, reason)};
    };
    // Only a read-only open refuses a file with an unfinished change beside it; other modes go on
    // to open it.
    if (const QString change = unfinishedChangeBeside(path);
        mode == sqlite::OpenMode::ReadOnly && !change.isEmpty())
        return fail(SessionFileProblem::Unfinished, QFileInfo(change).fileName());
    sqlite3* opened = nullptr;
    if (Status s = sqlite::open(path, mode, busyTimeoutMs, &opened); !s)
        return fail(SessionFileProblem::CannotOpen, s.error());
    if (SessionFileCheck tables = checkSessionTables(opened, path); !tables.ok()) {
        sqlite::close(opened);
        return tables;
    }
    *db = opened;
    return {};
}

// The connection is closed whatever the result, including when the open never produced one.
SessionFileCheck verifySessionFile(const QString& path) {
    sqlite3* db = nullptr;
    // In the order the window's open takes them, so that both say the same of the same file.
    SessionFileCheck result = openSessionFile(path, sqlite::OpenMode::ReadOnly, 1000, &db);
    if (result.ok())
        result = checkSessionStructure(db, path);
    if (result.ok())
        result = checkSessionValues(db, path);
    sqlite::close(db);
    return result;
}

} // namespace tallowby
