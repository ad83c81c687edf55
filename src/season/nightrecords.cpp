#include "season/nightrecords.h"

#include "data/querycatalogue.h"
#include "season/sessionreader.h"

#include <QHash>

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

// A night's records repeat a few names, weeks, results and scores many thousand times: each
// distinct text is made once, and the records name it by its place.
class TextPool {
public:
    explicit TextPool(QStringList* texts) : texts_(texts) {}

    int id(sqlite3_stmt* st, int column) {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        const int size = utf8 ? sqlite3_column_bytes(st, column) : 0;
        const QByteArray key = QByteArray::fromRawData(utf8 ? utf8 : "", size);
        // A column often repeats the row before (the week, the result).
        Last& last = last_[column % kColumns];
        if (last.id >= 0 && last.bytes == key)
            return last.id;
        last.bytes = QByteArray(key.constData(), size);
        if (const auto it = ids_.constFind(key); it != ids_.constEnd())
            return last.id = *it;
        const int made = static_cast<int>(texts_->size());
        texts_->append(QString::fromUtf8(key));
        ids_.insert(last.bytes, made);
        return last.id = made;
    }

private:
    static constexpr int kColumns = 4;
    struct Last {
        QByteArray bytes;
        int id = -1;
    };
    Last last_[kColumns];
    QStringList* texts_;
    QHash<QByteArray, int> ids_;
};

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
    TextPool pool(&records.texts);
    s = reader.read(buildQuery(QueryId::NightPlayerRecords, night), [&](sqlite3_stmt* st) {
        // A record without a player is one no player's pass can find.
        if (sqlite3_column_type(st, 0) == SQLITE_NULL)
            return;
        records.matches.push_back({pool.id(st, 0), pool.id(st, 1), pool.id(st, 2), pool.id(st, 3),
                                   sqlite3_column_int(st, 4) != 0, sqlite3_column_int(st, 5) != 0,
                                   sqlite3_column_int(st, 6) != 0});
    });
    if (!s)
        return s;
    *out = std::move(records);
    return {};
}

} // namespace tallowby::season
