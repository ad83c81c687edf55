#include "data/sqlitehandle.h"

#include "data/longpaths.h"
#include "data/sharedlog.h"
#include "data/statementcache.h"
#include "data/storedtext.h"
#include "data/unfinishedchange.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <ctime>

namespace tallowby::sqlite {

namespace {

QString messageOf(sqlite3* db, int code) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return QString::fromUtf8(text ? text : "unknown error");
}

int g_statementLimitMs = kStatementLimitMs;

// The work this thread has done, in nanoseconds: waiting for another program's lock or for the
// disk is no work, so a statement that waited long may still finish.
qint64 workDone() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int pastDeadline(void* deadline) {
    return workDone() > *static_cast<const qint64*>(deadline) ? 1 : 0;
}

// A session file may come from anyone: nothing stored in it runs on the program's writes or
// reads, and no value in it may grow beyond what a name, a week or a score can need.
void defend(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLongestValue);
}

// The tables a statement reads, for a message about one of their values.
QStringList tablesOf(sqlite3_stmt* statement) {
    QStringList tables;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const char* table = sqlite3_column_table_name(statement, i);
        if (table && !tables.contains(QString::fromUtf8(table)))
            tables << QString::fromUtf8(table);
    }
    return tables;
}

// A failure of a step in plain words where the engine's own would puzzle the user.
QString stepFailure(sqlite3* db, sqlite3_stmt* statement, int rc, bool overTime) {
    if ((rc & 0xff) == SQLITE_INTERRUPT && overTime)
        return QStringLiteral("reading it asks for more work than any session file needs, so "
                              "it was stopped after %1 seconds.")
            .arg(g_statementLimitMs / 1000.0);
    if ((rc & 0xff) == SQLITE_TOOBIG) {
        const QStringList tables = tablesOf(statement);
        const QString where = tables.isEmpty() ? QStringLiteral("a value")
                                               : QStringLiteral("the table %1 holds a value")
                                                     .arg(tables.join(QStringLiteral(", ")));
        return QStringLiteral("%1 longer than any name, week or score needs (more than %2 "
                              "bytes).")
            .arg(where)
            .arg(kLongestValue);
    }
    return messageOf(db, rc);
}

} // namespace

void setStatementTimeLimit(int milliseconds) {
    g_statementLimitMs = milliseconds;
}

Status open(const QString& path, OpenMode mode, int busyTimeoutMs, sqlite3** db) {
    int flags = 0;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags = SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadOnly:
        // A reader opens, reads and closes on one thread: the engine's lock around every call,
        // taken a dozen times for each row, is a fifth of reading a night's records.
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        break;
    case OpenMode::Create:
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    *db = nullptr;
    // The engine would play a journal or log left beside the file into it at the first read,
    // whichever file it was written for: copies are kept and the user is told first. A
    // read-only connection cannot finish the change, and reading past it would show records
    // the file does not hold.
    if (mode == OpenMode::ReadOnly) {
        if (const QString change = unfinishedChangeBeside(path); !change.isEmpty())
            return Status::failure(QStringLiteral("it was left unfinished: beside it lies "
                                                  "\"%1\", a change that a program did not "
                                                  "finish.")
                                       .arg(QFileInfo(change).fileName()));
    } else {
        QString notice;
        if (Status kept = keepUnfinishedChange(path, &notice); !kept)
            return kept;
        tellUnfinishedChange(notice);
    }
    // A log another program holds for a file this one replaced is not this file's: the engine
    // would play it in all the same.
    if (Status s = checkLogBelongsToFile(path); !s)
        return s;
    enableLongPaths();
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString reason = messageOf(*db, rc);
        sqlite3_close(*db);
        *db = nullptr;
        return Status::failure(reason);
    }
    defend(*db);
    // Before the wait for locks is set: a program that holds the log holds it for long.
    if (mode != OpenMode::ReadOnly)
        leaveWriteAheadLog(*db);
    sqlite3_busy_timeout(*db, busyTimeoutMs);
    // Every read is taken in full at once and the system keeps the file's pages cached anyway:
    // a small cache per connection keeps the program's memory close to the file's size.
    sqlite3_exec(*db, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
    return {};
}

void close(sqlite3* db) {
    if (!db)
        return;
    forgetStatements(db);
    sqlite3_close_v2(db);
}

Status run(sqlite3* db, const QString& sql, const QVariantList& values,
           const std::function<void(sqlite3_stmt*)>& row) {
    if (!db)
        return Status::failure(QStringLiteral("The session file is closed."));
    // Whatever the file asks of the engine, one statement never holds the window for longer.
    qint64 deadline = workDone() + qint64(g_statementLimitMs) * 1000000;
    sqlite3_progress_handler(db, 10000, pastDeadline, &deadline);
    struct Unbound {
        sqlite3* db;
        ~Unbound() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
    } unbound{db};
    auto overTime = [&] { return workDone() > deadline; };
    const QByteArray text = sql.toUtf8();
    int prepared = SQLITE_OK;
    sqlite3_stmt* statement = takeStatement(db, text, &prepared);
    if (!statement)
        return Status::failure(stepFailure(db, nullptr, prepared, overTime()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::UInt) {
            rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob(statement, i + 1, bytes.constData(),
                                   static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        } else {
            // Text read from the file goes back as the bytes it was read from.
            const QByteArray utf8 = storedFromText(v.toString());
            rc = sqlite3_bind_text(statement, i + 1, utf8.constData(),
                                   static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            const QString reason = messageOf(db, rc);
            giveBackStatement(db, text, statement, false);
            return Status::failure(reason);
        }
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (row)
            row(statement);
    }
    if (rc != SQLITE_DONE) {
        const QString reason = stepFailure(db, statement, rc, overTime());
        giveBackStatement(db, text, statement, false);
        return Status::failure(reason);
    }
    giveBackStatement(db, text, statement, true);
    return {};
}

bool leaveTransaction(sqlite3* db) {
    if (!db || sqlite3_get_autocommit(db))
        return true;
    // The engine may already have rolled back on the failure that brought the caller here.
    return run(db, QStringLiteral("ROLLBACK"), {}).ok() || sqlite3_get_autocommit(db);
}

QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QStringList columnNames(sqlite3* db, const QString& sql, int first) {
    QStringList names;
    const QByteArray text = sql.toUtf8();
    int prepared = SQLITE_OK;
    sqlite3_stmt* statement = takeStatement(db, text, &prepared);
    if (statement) {
        for (int i = first; i < sqlite3_column_count(statement); ++i)
            names << QString::fromUtf8(sqlite3_column_name(statement, i));
    }
    giveBackStatement(db, text, statement, true);
    return names;
}

QString columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return textFromStored(text, sqlite3_column_bytes(statement, column));
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return {};
    return columnText(statement, column);
}

} // namespace tallowby::sqlite
