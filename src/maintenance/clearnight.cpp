#include "maintenance/clearnight.h"

#include "data/engine.h"
#include "data/querycatalogue.h"
#include "data/sqlitehandle.h"

namespace tallowby {

namespace {

Status deleteRows(Database& db, const Query& query) {
    ResultSet rows;
    if (Status s = db.select(query, &rows, true); !s)
        return s;
    const QString statement =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sqlite::quoteIdentifier(query.table));
    for (const qint64 rowid : rows.rowids) {
        if (Status s = db.execute(statement, {rowid}); !s)
            return s;
    }
    return {};
}

Status clearTables(Database& db, NightId night) {
    Transaction transaction(db);
    if (!transaction.started())
        return transaction.started();
    if (Status s = deleteRows(db, buildQuery(QueryId::ClearWeekly, night)); !s)
        return s;
    if (Status s = deleteRows(db, buildQuery(QueryId::ClearMatches, night)); !s)
        return s;
    return transaction.commit();
}

} // namespace

Status clearNight(const QString& sessionFile, NightId night) {
    Status status;
    std::shared_ptr<Database> db = Engine::instance().openDatabase(sessionFile, &status);
    if (!db)
        return status;
    status = clearTables(*db, night);
    db->close();
    return status;
}

} // namespace tallowby
