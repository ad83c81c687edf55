#include "data/schemaguard.h"

#include "data/schema.h"
#include "data/sqlitehandle.h"

#include <sqlite3.h>

namespace tallowby {

namespace {

// Whether a table's statement declares a CHECK constraint, outside its quoted names, texts and
// comments.
bool declaresCheck(const QString& sql) {
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        auto skipTo = [&](const QString& end) {
            const qsizetype at = sql.indexOf(end, i + 1);
            i = at < 0 ? sql.size() : at + end.size() - 1;
        };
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
            if (sql.mid(i, end - i).compare(QLatin1String("check"), Qt::CaseInsensitive) == 0)
                return true;
            i = end - 1;
        }
    }
    return false;
}

bool isSessionTable(const QString& name) {
    for (const QString& table : schema::tableNames()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

SessionFileCheck checkSessionSchema(sqlite3* db, const QString& path) {
    QString reason;
    QStringList tables;
    Status s = sqlite::run(
        db,
        QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN "
                       "('table', 'trigger') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
        {}, [&](sqlite3_stmt* st) {
            const QString type = sqlite::columnValue(st, 0).toString();
            const QString name = sqlite::columnValue(st, 1).toString();
            const QString on = sqlite::columnValue(st, 2).toString();
            const QString sql = sqlite::columnValue(st, 3).toString();
            if (!reason.isEmpty())
                return;
            if (type == QLatin1String("trigger")) {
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
        s = sqlite::run(
            db, QStringLiteral("PRAGMA table_xinfo(%1)").arg(sqlite::quoteIdentifier(tables.at(i))),
            {}, [&](sqlite3_stmt* st) {
                if (reason.isEmpty() && sqlite3_column_int(st, 6) >= 2)
                    reason = QStringLiteral("the column %1 of the table %2 is computed by the "
                                            "file itself.")
                                 .arg(sqlite::columnValue(st, 1).toString(), tables.at(i));
            });
    }
    if (!s)
        return engineFailure(db, path, s.error());
    if (!reason.isEmpty())
        return {SessionFileProblem::RunsCode,
                sessionFileMessage(SessionFileProblem::RunsCode, path, reason)};
    return {};
}

} // namespace tallowby
