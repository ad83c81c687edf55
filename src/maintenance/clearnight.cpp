#include "maintenance/clearnight.h"

#include "data/engine.h"
#include "data/querycatalogue.h"

namespace tallowby {

namespace {

QString quotedTable(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Status deleteRows(Database& db, const Query& query) {
    ResultSet rows;
    if (Status s = db.select(query, &rows, true); !s)
        return s;
    const QString statement =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable(query.table));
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
