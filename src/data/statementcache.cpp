/*
 * Keeps prepared statements for reuse, keyed by connection and statement text, in one process-wide
 * list shared by every connection. takeStatement hands out a kept statement, taking it out of the
 * list, or prepares a new one. giveBackStatement resets it and keeps it as the newest.
 * forgetStatements finalizes a connection's statements before that connection closes.
 */
#include "data/statementcache.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace tallowby::sqlite {

namespace {

// Enough for every question one command asks; the least recently used goes first.
constexpr size_t kKept = 24;

struct Kept {
    sqlite3* db;
    QByteArray sql;
    sqlite3_stmt* statement;
};

std::vector<Kept>& kept() {
    static std::vector<Kept> statements;
    return statements;
}

} // namespace

sqlite3_stmt* takeStatement(sqlite3* db, const QByteArray& sql, int* rc) {
    std::vector<Kept>& all = kept();
    // The search runs from the newest end, so of two equal entries the one given back last is
    // taken.
    const auto found = std::find_if(all.rbegin(), all.rend(),
                                    [&](const Kept& k) { return k.db == db && k.sql == sql; });
    *rc = SQLITE_OK;
    if (found != all.rend()) {
        sqlite3_stmt* statement = found->statement;
        // std::next(found).base() is the forward iterator of the element found through the reverse
        // one.
        all.erase(std::next(found).base());
        return statement;
    }
    sqlite3_stmt* statement = nullptr;
    *rc =
        sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement, nullptr);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void giveBackStatement(sqlite3* db, const QByteArray& sql, sqlite3_stmt* statement, bool ok) {
    if (!statement)
        return;
    // A reset statement holds no lock on the file; one that failed is not trusted again.
    if (!ok || sqlite3_reset(statement) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return;
    }
    // Clearing bindings keeps a value bound for one use from reaching a later use that binds
    // fewer.
    sqlite3_clear_bindings(statement);
    std::vector<Kept>& all = kept();
    // At 24 kept, the front entry, the least recently given back, is finalized to make room.
    if (all.size() >= kKept) {
        sqlite3_finalize(all.front().statement);
        all.erase(all.begin());
    }
    all.push_back({db, sql, statement});
}

void forgetStatements(sqlite3* db) {
    std::vector<Kept>& all = kept();
    // sqlite3_close_v2 keeps a connection alive until all its statements are finalized.
    for (const Kept& k : all) {
        if (k.db == db)
            sqlite3_finalize(k.statement);
    }
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Kept& k) { return k.db == db; }),
              all.end());
}

} // namespace tallowby::sqlite
