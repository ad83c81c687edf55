/*
 * Empties one league night by running the weekly and then the match clear query inside a single
 * store change. For each query the matching rowids are gathered and then removed one by one. The
 * path overload first gets the store from the engine.
 */
#include "maintenance/clearnight.h"

#include "data/engine.h"
#include "data/querycatalogue.h"
#include "data/sessionstore.h"

namespace tallowby {

namespace {

// Every rowid is collected before any removal, so no rows are deleted while the query is still
// being read. The first failure is returned and the remaining rows are not touched.
Status deleteRows(SessionStore::Writer& db, const Query& query) {
    std::vector<qint64> rowids;
    if (Status s = db.rowidsOf(query, &rowids); !s)
        return s;
    for (const qint64 rowid : rowids) {
        if (Status s = db.remove(query.table, rowid); !s)
            return s;
    }
    return {};
}

} // namespace

Status clearNight(SessionStore& store, NightId night) {
    return store.change(
        QStringLiteral("Clear %1").arg(QLatin1String(tallowby::night(night).dayName)),
        [night](SessionStore::Writer& db) {
            if (Status s = deleteRows(db, buildQuery(QueryId::ClearWeekly, night)); !s)
                return s;
            return deleteRows(db, buildQuery(QueryId::ClearMatches, night));
        });
}

Status clearNight(const QString& sessionFile, NightId night) {
    Status status;
    const std::shared_ptr<SessionStore> store = Engine::instance().openStore(sessionFile, &status);
    if (!store)
        return status;
    return clearNight(*store, night);
}

} // namespace tallowby
