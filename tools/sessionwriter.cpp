#include "sessionwriter.h"

#include "data/schema.h"
#include "data/sessionfile.h"
#include "data/sqlitehandle.h"

namespace tallowby::tool {

namespace {

// The whole file in one transaction: a failure part-way leaves nothing behind that counts.
Status writeTables(sqlite3* db, const OldFileContents& contents) {
    for (const char* step : {"PRAGMA journal_mode=DELETE", "BEGIN"}) {
        if (Status st = sqlite::run(db, QLatin1String(step), {}); !st)
            return st;
    }
    for (const QString& statement : schema::createStatements()) {
        if (Status st = sqlite::run(db, statement, {}); !st)
            return st;
    }
    for (const TableRows& table : contents.tables) {
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table.name, table.columns.join(QLatin1Char(',')),
                     QStringList(table.columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QVariantList& row : table.rows) {
            if (Status st = sqlite::run(db, insert, row); !st)
                return st;
        }
    }
    return sqlite::run(db, QStringLiteral("COMMIT"), {});
}

} // namespace

Status writeSessionFile(const QString& path, const OldFileContents& contents) {
    sqlite3* db = nullptr;
    Status status = sqlite::open(path, sqlite::OpenMode::Create, 1000, &db);
    if (status)
        status = writeTables(db, contents);
    sqlite::close(db);
    if (!status)
        return status;
    if (const SessionFileCheck check = verifySessionFile(path); !check.ok())
        return Status::failure(check.message);
    return {};
}

} // namespace tallowby::tool
