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

bool NightChanges::changedSinceLastAsked(SessionStore* store, const QString& path, NightId night) {
    if (store && store->path() != path)
        store = nullptr;
    if (store != store_.data())
        watch(store);
    if (path != path_ || night != night_)
        changed_ = true;
    path_ = path;
    night_ = night;
    if (!store)
        return true;
    const std::optional<std::pair<int, qint64>> mark = store->fileMark();
    // Another copy of the program may have restored a backup over the file: the store's
    // connection still reads the file it opened, whose mark stands still.
    if (!mark || mark != mark_ || store->fileReplaced())
        changed_ = true;
    mark_ = mark;
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

} // namespace tallowby::season
