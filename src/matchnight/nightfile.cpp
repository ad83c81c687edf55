#include "matchnight/nightfile.h"

#include "data/engine.h"
#include "data/rowtable.h"
#include "data/schema.h"
#include "data/sessionstore.h"
#include "data/sqlitehandle.h"
#include "data/writefailure.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace tallowby::matchnight {

namespace {

// A connection for one read or write, closed again at once: the session file stays free to be
// copied, and a backup or restore meanwhile cannot leave the form on a file gone.
class Connection {
public:
    explicit Connection(const QString& path)
        : db_(Engine::instance().openDatabase(path, &status_)) {}
    ~Connection() {
        if (db_)
            db_->close();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    const Status& status() const { return status_; }
    Database& db() { return *db_; }

private:
    Status status_;
    std::shared_ptr<Database> db_;
};

QString table(const char* name) {
    return sqlite::quoteIdentifier(QLatin1String(name));
}

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

QVariant storedValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Rows of a select whose first column is the rowid, every cell as text. The values are bound as
// they are: the form looks for what it writes itself, so the extra passes a keyed read makes for
// values some other program stored as BLOBs (a pass over every table for each new connection)
// are not needed here.
using Reader = std::function<Status(const QString& sql, const QVariantList& values, RowTable*)>;

Reader readerOn(Database& db) {
    return [&db](const QString& sql, const QVariantList& values, RowTable* out) {
        return db.executeReturning(sql, values, out);
    };
}

// Runs a read on the store when the form shares the open session's, else on a connection opened
// for it and closed again at once.
Status onFile(const NightFile& file, const std::function<Status(const Reader&)>& body) {
    if (file.store) {
        return body([&file](const QString& sql, const QVariantList& values, RowTable* out) {
            return file.store->read(sql, values, out);
        });
    }
    Connection c(file.path);
    if (!c.status())
        return c.status();
    return body(readerOn(c.db()));
}

Status readRows(const Reader& read, const QString& sql, const QVariantList& values,
                std::vector<StoredRecord>* out) {
    RowTable rows;
    if (Status s = read(sql, values, &rows); !s)
        return s;
    out->clear();
    for (int r = 0; r < rows.rowCount(); ++r) {
        StoredRecord record{rows.rowid(r), {}};
        for (int c = 0; c < rows.columnCount(); ++c)
            record.values << rows.cell(r, c);
        out->push_back(std::move(record));
    }
    return {};
}

// The records of a whole-number week, written "3", "03" or " 3". The cast alone would also take
// "3a" for the week 3: the exact test follows for the few rows the cast lets through, so a scan
// of a large night costs one cast per record.
QString weekCondition() {
    return QStringLiteral(" WHERE CAST(Week AS INTEGER) = ? AND trim(Week) <> '' AND trim(Week) "
                          "NOT GLOB '*[^0-9]*'");
}

Status readWeekOn(const Reader& db, NightId night, const QString& week, WeekOnFile* out) {
    const LeagueNight& n = tallowby::night(night);
    const QVariantList key{week.toLongLong()};
    WeekOnFile read;
    read.week = week;
    std::vector<StoredRecord> weekly;
    if (Status s = readRows(db,
                            QStringLiteral("SELECT rowid, Week, Opponent, Score FROM %1")
                                    .arg(table(n.weeklyTable)) +
                                weekCondition() + QStringLiteral(" ORDER BY rowid"),
                            key, &weekly);
        !s)
        return s;
    if (!weekly.empty())
        read.weekly = weekly.front();
    if (Status s = readRows(
            db,
            QStringLiteral("SELECT rowid, %1 FROM %2")
                    .arg(schema::matchColumns().join(QLatin1Char(',')), table(n.matchTable)) +
                weekCondition() + QStringLiteral(" ORDER BY Match, rowid"),
            key, &read.matches);
        !s)
        return s;
    *out = std::move(read);
    return {};
}

QVariantList matchValues(const MatchLine& line, const QString& week) {
    QVariantList values;
    for (int c = 0; c < ColumnCount; ++c)
        values << valueToWrite(c, line.cells[c], line.stored);
    values << storedValue(week);
    return values;
}

bool sameTexts(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (textOf(a[i]) != textOf(b[i]))
            return false;
    }
    return true;
}

Status writeWeekly(SessionStore::Writer& db, const char* weeklyTable, const NightSheet& sheet,
                   const WeekOnFile& loaded, const QString& week) {
    // The result's Opponent and Score have the places 1 and 2 of its record.
    const QVariantList values{storedValue(week),
                              valueToWrite(Opponent, sheet.opponentTeam, loaded.weekly, 1),
                              valueToWrite(Score, sheet.teamScore, loaded.weekly, 2)};
    const QString table = QLatin1String(weeklyTable);
    if (!loaded.weekly)
        return db.insert(table, schema::weeklyColumns(), values);
    if (sameTexts(values, loaded.weekly->values))
        return {};
    return db.update(table, loaded.weekly->rowid, schema::weeklyColumns(), values);
}

Status writeMatches(SessionStore::Writer& db, const char* matchTable, const NightSheet& sheet,
                    const WeekOnFile& loaded, const QString& week) {
    const QStringList columns = schema::matchColumns();
    const QString table = QLatin1String(matchTable);
    std::vector<qint64> kept;
    for (const MatchLine& line : sheet.lines) {
        if (!line.hasValue())
            continue;
        const QVariantList values = matchValues(line, week);
        if (!line.stored) {
            if (Status s = db.insert(table, columns, values); !s)
                return s;
            continue;
        }
        kept.push_back(line.stored->rowid);
        if (sameTexts(values, line.stored->values))
            continue;
        if (Status s = db.update(table, line.stored->rowid, columns, values); !s)
            return s;
    }
    // A line removed, or emptied, takes its record with it.
    for (const StoredRecord& record : loaded.matches) {
        if (std::find(kept.begin(), kept.end(), record.rowid) != kept.end())
            continue;
        if (Status s = db.remove(table, record.rowid); !s)
            return s;
    }
    return {};
}

} // namespace

Status readNightOpening(const NightFile& file, NightId night, NightOpening* out) {
    return onFile(file, [&](const Reader& read) {
        const LeagueNight& n = tallowby::night(night);
        NightOpening opening;
        std::vector<StoredRecord> rows;
        if (Status s =
                readRows(read, QStringLiteral("SELECT rowid, Players FROM Players ORDER BY rowid"),
                         {}, &rows);
            !s)
            return s;
        for (const StoredRecord& row : rows) {
            const QString name = textOf(row.values.value(0)).trimmed();
            if (!name.isEmpty() && !opening.roster.contains(name))
                opening.roster << name;
        }
        // The highest week of the night, weekly results and matches alike. A week that begins
        // with its number ("3a") counts as that number: one cast per record keeps a large night
        // quick. The rowid column the reader asks for is a stand-in here.
        qint64 top = 0;
        for (const char* name : {n.weeklyTable, n.matchTable}) {
            const QString highest =
                QStringLiteral("SELECT 0, max(CAST(Week AS INTEGER)) FROM %1").arg(table(name));
            if (Status s = readRows(read, highest, {}, &rows); !s)
                return s;
            const QString text = rows.empty() ? QString() : textOf(rows.front().values.value(0));
            if (!text.isEmpty())
                top = std::max(top, text.toLongLong());
        }
        opening.offeredWeek = QString::number(std::clamp<qint64>(top + 1, 1, 999999999));
        *out = std::move(opening);
        return Status();
    });
}

Status readWeek(const NightFile& file, NightId night, const QString& week, WeekOnFile* out) {
    return onFile(file, [&](const Reader& read) { return readWeekOn(read, night, week, out); });
}

NightSheet sheetOf(const WeekOnFile& onFile) {
    NightSheet sheet;
    sheet.week = onFile.week;
    if (onFile.weekly) {
        sheet.opponentTeam = textOf(onFile.weekly->values.value(1));
        sheet.teamScore = textOf(onFile.weekly->values.value(2));
    }
    int highest = 0;
    for (const StoredRecord& record : onFile.matches) {
        MatchLine line;
        for (int c = 0; c < ColumnCount; ++c)
            line.cells[c] = textOf(record.values.value(c));
        line.stored = record;
        highest = std::max(highest, line.cells[Match].toInt());
        sheet.lines.push_back(line);
    }
    while (sheet.lines.size() < static_cast<size_t>(kReadyLines)) {
        MatchLine line;
        line.cells[Match] = QString::number(++highest);
        sheet.lines.push_back(line);
    }
    return sheet;
}

Status latestRating(const NightFile& file, NightId night, const QString& player, QString* rating) {
    rating->clear();
    // The highest week first; within a week the record entered last.
    const QString sql =
        QStringLiteral("SELECT rowid, Rating FROM %1 WHERE Player = ? AND trim(Rating) <> '' "
                       "ORDER BY CAST(Week AS INTEGER) DESC, rowid DESC LIMIT 1")
            .arg(table(tallowby::night(night).matchTable));
    std::vector<StoredRecord> rows;
    if (Status s =
            onFile(file, [&](const Reader& read) { return readRows(read, sql, {player}, &rows); });
        !s)
        return s;
    if (!rows.empty())
        *rating = textOf(rows.front().values.value(0));
    return {};
}

namespace {

// The roster's names as the form offers them: trimmed, each once.
Status readRoster(const Reader& read, QStringList* names) {
    std::vector<StoredRecord> rows;
    if (Status s = readRows(
            read, QStringLiteral("SELECT rowid, Players FROM Players ORDER BY rowid"), {}, &rows);
        !s)
        return s;
    names->clear();
    for (const StoredRecord& row : rows) {
        const QString name = textOf(row.values.value(0)).trimmed();
        if (!name.isEmpty() && !names->contains(name))
            *names << name;
    }
    return {};
}

} // namespace

Status saveNight(SessionStore& store, NightId night, const NightSheet& sheet,
                 const WeekOnFile& loaded, const QStringList& newRosterNames) {
    const std::optional<QString> week = weekNumber(sheet.week);
    if (!week)
        return Status::failure(QStringLiteral("The week is no whole number."));
    return store.change(
        QStringLiteral("Match Night week %1").arg(*week), [&](SessionStore::Writer& db) {
            const Reader read = [&db](const QString& sql, const QVariantList& values,
                                      RowTable* out) { return db.read(sql, values, out); };
            // Under the transaction's lock nobody else writes: what was read
            // must still be there.
            WeekOnFile now;
            if (Status s = readWeekOn(read, night, *week, &now); !s)
                return s;
            WeekOnFile expected = loaded;
            expected.week = *week;
            if (now != expected)
                return Status::failure(changedMeanwhileMessage(
                    QStringLiteral("The records of week %1 were changed, added "
                                   "or removed in the file since the form read "
                                   "them, so nothing was saved.")
                        .arg(*week),
                    store.path()));
            // Another window or program may have put a name on the roster since
            // the form read it.
            QStringList roster;
            if (Status s = readRoster(read, &roster); !s)
                return s;
            const LeagueNight& n = tallowby::night(night);
            if (Status s = writeWeekly(db, n.weeklyTable, sheet, loaded, *week); !s)
                return s;
            if (Status s = writeMatches(db, n.matchTable, sheet, loaded, *week); !s)
                return s;
            for (const QString& name : newRosterNames) {
                if (roster.contains(name.trimmed()))
                    continue;
                roster << name.trimmed();
                if (Status s =
                        db.insert(QStringLiteral("Players"), schema::rosterColumns(), {name});
                    !s)
                    return s;
            }
            return Status();
        });
}

Status saveNight(const QString& path, NightId night, const NightSheet& sheet,
                 const WeekOnFile& loaded, const QStringList& newRosterNames) {
    Status s;
    const std::shared_ptr<SessionStore> store = Engine::instance().openStore(path, &s);
    if (!store)
        return s;
    return saveNight(*store, night, sheet, loaded, newRosterNames);
}

} // namespace tallowby::matchnight
