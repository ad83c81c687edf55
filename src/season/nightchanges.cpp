#include "season/nightchanges.h"

#include "data/sessionstore.h"

namespace tallowby::season {

void NightChanges::watch(SessionStore* store) {
    if (store_)
        disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    changed_ = true;
    if (!store)
        return;
    const auto changed = [this] { changed_ = true; };
    connect(store, &SessionStore::rowStored, this, changed);
    connect(store, &SessionStore::rowRemoved, this, changed);
    connect(store, &SessionStore::tableRead, this, changed);
    connect(store, &SessionStore::closed, this, changed);
}

bool NightChanges::changedSinceLastAsked(const QString& path, NightId night) {
    const std::shared_ptr<SessionStore> store = Engine::instance().openedStore(path);
    if (store.get() != store_.data())
        watch(store.get());
    if (path != path_ || night != night_)
        changed_ = true;
    path_ = path;
    night_ = night;
    if (!store)
        return true;
    // Looking at the tables brings them up to date with the file, telling (tableRead) when
    // another connection changed them since the store read them. The query selects no row.
    const LeagueNight& n = tallowby::night(night);
    for (const char* table : {n.weeklyTable, n.matchTable}) {
        const QString name = QString::fromLatin1(table);
        SessionStore::Selection none;
        if (!store->select({QStringLiteral("Select * From \"%1\" Where 0").arg(name), {}, name},
                           &none))
            changed_ = true;
    }
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace tallowby::season
