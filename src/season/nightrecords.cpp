#include "season/nightrecords.h"

#include "data/querycatalogue.h"
#include "season/sessionreader.h"

#include <QHash>

namespace tallowby::season {

namespace {

// Where each named column is in a result row; -1 for one the result lacks.
std::vector<int> columnIndexes(const StoredRow& row, std::initializer_list<const char*> names) {
    std::vector<int> indexes;
    for (const char* name : names) {
        int found = -1;
        for (int i = 0; i < row.columnCount() && found < 0; ++i) {
            if (row.columnName(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                found = i;
        }
        indexes.push_back(found);
    }
    return indexes;
}

// The cell's text as the bound sources read it (SQLite's own conversion); NULL is empty.
QString textAt(const StoredRow& row, int column) {
    return column < 0 ? QString() : row.text(column);
}

// A night's records repeat a few names, weeks, results and scores many thousand times: each
// distinct text is made once, and the records name it by its place.
class TextPool {
public:
    explicit TextPool(QStringList* texts) : texts_(texts) {}

    int id(const StoredRow& row, int column) {
        const QByteArrayView utf8 = row.utf8(column);
        const QByteArray key = QByteArray::fromRawData(utf8.data() ? utf8.data() : "", utf8.size());
        // A column often repeats the row before (the week, the result).
        Last& last = last_[column % kColumns];
        if (last.id >= 0 && last.bytes == key)
            return last.id;
        auto found = ids_.constFind(key);
        if (found == ids_.constEnd()) {
            found = ids_.insert(QByteArray(key.constData(), key.size()),
                                static_cast<int>(texts_->size()));
            texts_->append(QString::fromUtf8(key));
        }
        // The pool's own copy of the text, shared rather than copied for every record.
        last.bytes = found.key();
        return last.id = found.value();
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

void NightRecords::clear() {
    weeks.clear();
    matches.clear();
    texts.clear();
}

namespace {

Status readInto(SessionReader& reader, NightId night, NightRecords* records, QueryId query,
                const std::function<void(const StoredRow&)>& eachRecord) {
    std::vector<int> weekly;
    Status s = reader.read(buildQuery(QueryId::WeeklyAll, night), [&](const StoredRow& row) {
        if (weekly.empty())
            weekly = columnIndexes(row, {"Week", "Opponent", "Score"});
        records->weeks.push_back(
            {textAt(row, weekly[0]), textAt(row, weekly[1]), textAt(row, weekly[2])});
    });
    if (!s)
        return s;
    TextPool pool(&records->texts);
    return reader.read(buildQuery(query, night), [&](const StoredRow& row) {
        if (eachRecord)
            eachRecord(row);
        // A record without a player is one no player's pass can find.
        if (row.isNull(0))
            return;
        // The file compares a blank rating as text, above every number.
        const bool unrated = row.isTrue(7);
        records->matches.push_back({pool.id(row, 0), pool.id(row, 1), pool.id(row, 2),
                                    pool.id(row, 3), !unrated && row.isTrue(4),
                                    !unrated && row.isTrue(5), !unrated && row.isTrue(6), unrated});
    });
}

} // namespace

Status readNightRecords(const QString& path, NightId night, NightRecords* out) {
    SessionReader reader(path);
    return readNightRecords(reader, night, out);
}

Status readNightRecords(SessionReader& reader, NightId night, NightRecords* out) {
    return readNightRecords(reader, night, out, QueryId::NightPlayerRecords, {});
}

Status readNightRecords(SessionReader& reader, NightId night, NightRecords* out,
                        const std::function<void(const StoredRow&)>& eachRecord) {
    return readNightRecords(reader, night, out, QueryId::NightPlayerOdds, eachRecord);
}

Status readNightRecords(SessionReader& reader, NightId night, NightRecords* out, QueryId query,
                        const std::function<void(const StoredRow&)>& eachRecord) {
    out->clear();
    Status s = reader.status() ? readInto(reader, night, out, query, eachRecord) : reader.status();
    if (!s)
        out->clear();
    return s;
}

} // namespace tallowby::season
