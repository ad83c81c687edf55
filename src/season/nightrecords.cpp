#include "season/nightrecords.h"

#include "data/querycatalogue.h"
#include "season/sessionreader.h"

#include <sqlite3.h>

namespace tallowby::season {

namespace {

// The cell's text as the bound sources read it (SQLite's own conversion); NULL is empty.
QString text(sqlite3_stmt* st, int column) {
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(st, column)) : QString();
}

// Where each named column is in a result row; -1 for one the result lacks.
std::vector<int> columnIndexes(sqlite3_stmt* st, std::initializer_list<const char*> names) {
    std::vector<int> indexes;
    for (const char* name : names) {
        int found = -1;
        for (int i = 0; i < sqlite3_column_count(st) && found < 0; ++i) {
            if (sqlite3_stricmp(sqlite3_column_name(st, i), name) == 0)
                found = i;
        }
        indexes.push_back(found);
    }
    return indexes;
}

QString textAt(sqlite3_stmt* st, int column) {
    return column < 0 ? QString() : text(st, column);
}

} // namespace

Status readNightRecords(const QString& path, NightId night, NightRecords* out) {
    SessionReader reader(path);
    if (!reader.status())
        return reader.status();
    NightRecords records;
    std::vector<int> weekly;
    Status s = reader.read(buildQuery(QueryId::WeeklyAll, night), [&](sqlite3_stmt* st) {
        if (weekly.empty())
            weekly = columnIndexes(st, {"Week", "Opponent", "Score"});
        records.weeks.push_back(
            {textAt(st, weekly[0]), textAt(st, weekly[1]), textAt(st, weekly[2])});
    });
    if (!s)
        return s;
    s = reader.read(buildQuery(QueryId::NightPlayerRecords, night), [&](sqlite3_stmt* st) {
        // A record without a player is one no player's pass can find.
        if (sqlite3_column_type(st, 0) == SQLITE_NULL)
            return;
        records.matches.push_back({text(st, 0), text(st, 1), text(st, 2), text(st, 3),
                                   sqlite3_column_int(st, 4) != 0, sqlite3_column_int(st, 5) != 0,
                                   sqlite3_column_int(st, 6) != 0});
    });
    if (!s)
        return s;
    *out = std::move(records);
    return {};
}

} // namespace tallowby::season
