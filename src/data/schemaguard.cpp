/*
 * Inspects a session file's schema for anything that makes the engine run code, or compare by
 * rules of its own, when the program reads and writes. checkSessionSchema reads sqlite_master
 * once. A trigger on a session table, a virtual table or a CHECK constraint becomes the reason;
 * every other table is collected. Then table_xinfo finds computed columns in the collected tables,
 * and indexOrCollationProblem looks at the indexes and column collations of session tables only.
 * The first reason found makes every later step skip its work, and an engine failure is reported
 * ahead of any reason.
 */
#include "data/schemaguard.h"

#include "data/schema.h"
#include "data/sqlitehandle.h"

#include <sqlite3.h>

#include <vector>

namespace tallowby {

namespace {

// Whether a table's statement declares a CHECK constraint, outside its quoted names, texts and
// comments.
bool declaresCheck(const QString& sql) {
    // Walks the text one character at a time; a quote, bracket or comment opener jumps i past its
    // closing text, so a "check" inside a name, string or comment is never seen.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Searches from the character after i, so a one-character quote is not taken as its own
        // end. It leaves i on the last character of the end text so the loop's ++i resumes just
        // after it. An unclosed quote or comment sets i to the end, which ends the scan.
        auto skipTo = [&](const QString& end) {
            const qsizetype at = sql.indexOf(end, i + 1);
            i = at < 0 ? sql.size() : at + end.size() - 1;
        };
        // A doubled quote inside a string, as in 'it''s', is read as two strings in a row, so the
        // scan still stays inside the quoted text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            skipTo(QString(c));
        else if (c == QLatin1Char('['))
            skipTo(QStringLiteral("]"));
        else if (sql.mid(i, 2) == QLatin1String("--"))
            skipTo(QStringLiteral("\n"));
        else if (sql.mid(i, 2) == QLatin1String("/*"))
            skipTo(QStringLiteral("*/"));
        else if (c.isLetter() && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() ||
                                              sql.at(i - 1) == QLatin1Char('_')))) {
            qsizetype end = i;
            while (end < sql.size() &&
                   (sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_')))
                ++end;
            // The whole word must be "check" in any case, so "checks" or "checked" do not count.
            if (sql.mid(i, end - i).compare(QLatin1String("check"), Qt::CaseInsensitive) == 0)
                return true;
            // Puts i on the word's last character so the loop continues after the word.
            i = end - 1;
        }
    }
    return false;
}

// The comparison ignores case because the engine matches table names without regard to case. The
// list is rebuilt on every call.
bool isSessionTable(const QString& name) {
    for (const QString& table : schema::tableNames()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Why a table's indexes or columns make the file compute, or compare by rules of its own, on the
// program's reads and writes; empty when they do neither. An index on an expression or with a
// WHERE clause is computed by the file on every write, and a collation other than the binary
// one changes what "=" finds (NOCASE merges "p1-0" with "P1-0") or, unknown to the engine, fails
// every query that compares the column.
QString indexOrCollationProblem(sqlite3* db, const QString& table, Status* failure) {
    struct Index {
        QString name;
        bool partial = false;
        bool constraint = false; // made by the engine for a UNIQUE or PRIMARY KEY constraint
    };
    std::vector<Index> indexes;
    *failure =
        sqlite::run(db, QStringLiteral("PRAGMA index_list(%1)").arg(sqlite::quoteIdentifier(table)),
                    {}, [&](sqlite3_stmt* st) {
                        // In index_list, column 1 is the name, 4 is the partial flag and 3 the
                        // origin; any origin other than "c" (made by CREATE INDEX) comes from a
                        // constraint.
                        indexes.push_back(
                            {sqlite::columnValue(st, 1).toString(), sqlite3_column_int(st, 4) != 0,
                             sqlite::columnValue(st, 3).toString() != QLatin1String("c")});
                    });
    QString reason;
    for (const Index& index : indexes) {
        if (!*failure || !reason.isEmpty())
            break;
        if (index.partial) {
            reason = QStringLiteral("the index %1 of the table %2 covers only the rows a "
                                    "condition picks, which the file would compute on every "
                                    "write.")
                         .arg(index.name, table);
            break;
        }
        // Key columns only (the last column says so); a column number of -2 is an
        // expression.
        *failure = sqlite::run(
            db, QStringLiteral("PRAGMA index_xinfo(%1)").arg(sqlite::quoteIdentifier(index.name)),
            {}, [&](sqlite3_stmt* st) {
                // Rows with key 0 are extra columns the index stores, such as the rowid, and are
                // skipped. Column 4 holds the key's collation and column 1 its table column
                // number.
                if (!reason.isEmpty() || sqlite3_column_int(st, 5) == 0)
                    return;
                const QString collation = sqlite::columnValue(st, 4).toString();
                if (sqlite3_column_int(st, 1) == -2)
                    reason = QStringLiteral("the index %1 of the table %2 is on an expression, "
                                            "which the file would compute on every write.")
                                 .arg(index.name, table);
                else if (collation.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
                    reason = QStringLiteral("%1 of the table %2 compares by the collation %3 "
                                            "instead of exactly.")
                                 .arg(index.constraint
                                          ? QStringLiteral("a UNIQUE or PRIMARY KEY constraint")
                                          : QStringLiteral("the index %1").arg(index.name),
                                      table, collation);
            });
    }
    if (!*failure || !reason.isEmpty())
        return reason;
    QStringList columns;
    *failure = sqlite::run(
        db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(sqlite::quoteIdentifier(table)), {},
        [&](sqlite3_stmt* st) { columns << sqlite::columnValue(st, 1).toString(); });
    const QByteArray tableName = table.toUtf8();
    // The loop also stops as soon as the table_xinfo call above has failed.
    for (qsizetype i = 0; *failure && i < columns.size(); ++i) {
        const char* collation = nullptr;
        const QByteArray column = columns.at(i).toUtf8();
        // Asks for the declared collation of each column of the table in the main schema; a
        // failure here is recorded with the engine's message.
        if (sqlite3_table_column_metadata(db, "main", tableName.constData(), column.constData(),
                                          nullptr, &collation, nullptr, nullptr,
                                          nullptr) != SQLITE_OK) {
            *failure = Status::failure(QString::fromUtf8(sqlite3_errmsg(db)));
            break;
        }
        if (collation && qstricmp(collation, "BINARY") != 0)
            return QStringLiteral("the column %1 of the table %2 compares its values by the "
                                  "collation %3 instead of exactly.")
                .arg(columns.at(i), table, QString::fromUtf8(collation));
    }
    return {};
}

} // namespace

SessionFileCheck checkSessionSchema(sqlite3* db, const QString& path) {
    QString reason;
    QStringList tables;
    // The ESCAPE makes "_" literal. Without it, "_" matches any character, and a table named, for
    // example, "sqliteX1" would be skipped too.
    Status s = sqlite::run(
        db,
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN "
                       "('table', 'trigger') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
        {}, [&](sqlite3_stmt* st) {
            const QString type = sqlite::columnValue(st, 0).toString();
            const QString name = sqlite::columnValue(st, 1).toString();
            const QString on = sqlite::columnValue(st, 2).toString();
            const QString sql = sqlite::columnValue(st, 3).toString();
            // Once a reason is set, the remaining schema rows are still handed over but ignored,
            // so the first reason found is the one reported.
            if (!reason.isEmpty())
                return;
            if (type == QLatin1String("trigger")) {
                // A trigger on any other table is not counted, because the program never writes to
                // those tables.
                if (isSessionTable(on))
                    reason = QStringLiteral("the table %1 has a trigger (%2), which would change "
                                            "records on its own whenever Tallowby writes.")
                                 .arg(on, name);
            } else if (sql.trimmed().startsWith(QLatin1String("create virtual"),
                                                Qt::CaseInsensitive)) {
                reason = QStringLiteral("the table %1 is a virtual table, run by code of its "
                                        "own.")
                             .arg(name);
            } else if (declaresCheck(sql)) {
                reason = QStringLiteral("the table %1 has a CHECK constraint, which the file "
                                        "would have computed for every row.")
                             .arg(name);
            } else {
                tables << name;
            }
        });
    // A computed column is known by the kind the engine gives it: 2 virtual, 3 stored.
    for (qsizetype i = 0; s && reason.isEmpty() && i < tables.size(); ++i) {
        // Any kind of 2 or more, virtual or stored, is reported; the first such column found
        // across the tables wins.
        s = sqlite::run(
            db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(sqlite::quoteIdentifier(tables.at(i))),
            {}, [&](sqlite3_stmt* st) {
                if (reason.isEmpty() && sqlite3_column_int(st, 6) >= 2)
                    reason = QStringLiteral("the column %1 of the table %2 is computed by the "
                                            "file itself.")
                                 .arg(sqlite::columnValue(st, 1).toString(), tables.at(i));
            });
    }
    // Index and collation rules apply only to the session's own tables.
    for (qsizetype i = 0; s && reason.isEmpty() && i < tables.size(); ++i) {
        if (isSessionTable(tables.at(i)))
            reason = indexOrCollationProblem(db, tables.at(i), &s);
    }
    // A failed query is reported as an engine failure even if a reason had been found before it.
    if (!s)
        return engineFailure(db, path, s.error());
    if (!reason.isEmpty())
        return {SessionFileProblem::RunsCode,
                sessionFileMessage(SessionFileProblem::RunsCode, path, reason)};
    return {};
}

} // namespace tallowby
