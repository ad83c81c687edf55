#include "matchnight/nightfile.h"

#include "data/engine.h"
#include "data/schema.h"
#include "data/sqlitehandle.h"
#include "data/writefailure.h"

#include <algorithm>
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

// Whole-number weeks in the week column, written with or without leading zeros and blanks.
const char* const kWholeWeek = "trim(Week) <> '' AND trim(Week) NOT GLOB '*[^0-9]*'";

QString textOf(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

QVariant storedValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

Status selectRecords(Database& db, const QString& sql, const QString& week,
                     std::vector<StoredRecord>* out) {
    ResultSet rows;
    // The week 0 loses its only zero to the ltrim of the comparison.
    const QString key = week == QLatin1String("0") ? QString() : week;
    if (Status s = db.select({sql, {key}, {}}, &rows, true); !s)
        return s;
    out->clear();
    for (size_t i = 0; i < rows.rows.size(); ++i)
        out->push_back({rows.rowids[i], rows.rows[i]});
    return {};
}

Status readWeekOn(Database& db, NightId night, const QString& week, WeekOnFile* out) {
    const LeagueNight& n = tallowby::night(night);
    // ltrim of the zeros makes "03" the week 3; the week 0 is then the empty text.
    const QString where =
        QStringLiteral(" WHERE %1 AND ltrim(trim(Week), '0') = ?").arg(QLatin1String(kWholeWeek));
    WeekOnFile read;
    read.week = week;
    std::vector<StoredRecord> weekly;
    if (Status s = selectRecords(
            db,
            QStringLiteral("SELECT Week, Opponent, Score FROM %1").arg(table(n.weeklyTable)) +
                where + QStringLiteral(" ORDER BY rowid"),
            week, &weekly);
        !s)
        return s;
    if (!weekly.empty())
        read.weekly = weekly.front();
    if (Status s = selectRecords(
            db,
            QStringLiteral("SELECT %1 FROM %2")
                    .arg(schema::matchColumns().join(QLatin1Char(',')), table(n.matchTable)) +
                where + QStringLiteral(" ORDER BY Match, rowid"),
            week, &read.matches);
        !s)
        return s;
    *out = std::move(read);
    return {};
}

QVariantList matchValues(const MatchLine& line, const QString& week) {
    QVariantList values;
    for (int c = 0; c < ColumnCount; ++c)
        values << storedValue(storedText(c, line.cells[c]));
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

QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

QString assignments(const QStringList& columns) {
    QStringList sets;
    for (const QString& c : columns)
        sets << sqlite::quoteIdentifier(c) + QStringLiteral(" = ?");
    return sets.join(QLatin1Char(','));
}

Status writeWeekly(Database& db, const char* weeklyTable, const NightSheet& sheet,
                   const WeekOnFile& loaded, const QString& week) {
    const QVariantList values{storedValue(week), storedValue(sheet.opponentTeam.trimmed()),
                              storedValue(sheet.teamScore.trimmed())};
    if (!loaded.weekly)
        return db.execute(QStringLiteral("INSERT INTO %1 (Week, Opponent, Score) VALUES (?,?,?)")
                              .arg(table(weeklyTable)),
                          values);
    if (sameTexts(values, loaded.weekly->values))
        return {};
    return db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                          .arg(table(weeklyTable), assignments(schema::weeklyColumns())),
                      values + QVariantList{loaded.weekly->rowid});
}

Status writeMatches(Database& db, const char* matchTable, const NightSheet& sheet,
                    const WeekOnFile& loaded, const QString& week) {
    const QStringList columns = schema::matchColumns();
    std::vector<qint64> kept;
    for (const MatchLine& line : sheet.lines) {
        if (!line.hasValue())
            continue;
        const QVariantList values = matchValues(line, week);
        if (!line.stored) {
            if (Status s = db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table(matchTable), columns.join(QLatin1Char(',')),
                                               placeholders(values.size())),
                                      values);
                !s)
                return s;
            continue;
        }
        kept.push_back(line.stored->rowid);
        if (sameTexts(values, line.stored->values))
            continue;
        if (Status s = db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                      .arg(table(matchTable), assignments(columns)),
                                  values + QVariantList{line.stored->rowid});
            !s)
            return s;
    }
    // A line removed, or emptied, takes its record with it.
    for (const StoredRecord& record : loaded.matches) {
        if (std::find(kept.begin(), kept.end(), record.rowid) != kept.end())
            continue;
        if (Status s =
                db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table(matchTable)),
                           {record.rowid});
            !s)
            return s;
    }
    return {};
}

} // namespace

Status readNightOpening(const QString& path, NightId night, NightOpening* out) {
    Connection c(path);
    if (!c.status())
        return c.status();
    const LeagueNight& n = tallowby::night(night);
    NightOpening opening;
    ResultSet rows;
    if (Status s = c.db().select(
            {QStringLiteral("SELECT Players FROM Players ORDER BY rowid"), {}, {}}, &rows);
        !s)
        return s;
    for (const QVariantList& row : rows.rows) {
        const QString name = textOf(row.value(0)).trimmed();
        if (!name.isEmpty() && !opening.roster.contains(name))
            opening.roster << name;
    }
    // The highest week of the night, weekly results and matches alike; a week that is no
    // whole number is passed over.
    const QString highest =
        QStringLiteral("SELECT max(CAST(trim(Week) AS INTEGER)) FROM (SELECT Week FROM %1 UNION "
                       "ALL SELECT Week FROM %2) WHERE %3 AND length(trim(Week)) <= 9")
            .arg(table(n.weeklyTable), table(n.matchTable), QLatin1String(kWholeWeek));
    if (Status s = c.db().select({highest, {}, {}}, &rows); !s)
        return s;
    const QVariant top = rows.rows.empty() ? QVariant() : rows.rows.front().value(0);
    opening.offeredWeek = QString::number(top.isNull() ? 1 : top.toLongLong() + 1);
    *out = std::move(opening);
    return {};
}

Status readWeek(const QString& path, NightId night, const QString& week, WeekOnFile* out) {
    Connection c(path);
    if (!c.status())
        return c.status();
    return readWeekOn(c.db(), night, week, out);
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

Status latestRating(const QString& path, NightId night, const QString& player, QString* rating) {
    rating->clear();
    Connection c(path);
    if (!c.status())
        return c.status();
    // The highest week first; within a week, or among weeks that are no number, the record
    // entered last.
    const QString sql =
        QStringLiteral("SELECT Rating FROM %1 WHERE Player = ? AND Rating IS NOT NULL AND "
                       "trim(Rating) <> '' ORDER BY CASE WHEN %2 AND length(trim(Week)) <= 9 "
                       "THEN CAST(trim(Week) AS INTEGER) ELSE -1 END DESC, rowid DESC LIMIT 1")
            .arg(table(tallowby::night(night).matchTable), QLatin1String(kWholeWeek));
    ResultSet rows;
    if (Status s = c.db().select({sql, {player}, {}}, &rows); !s)
        return s;
    if (!rows.rows.empty())
        *rating = textOf(rows.rows.front().value(0));
    return {};
}

Status saveNight(const QString& path, NightId night, const NightSheet& sheet,
                 const WeekOnFile& loaded, const QStringList& newRosterNames) {
    const std::optional<QString> week = weekNumber(sheet.week);
    if (!week)
        return Status::failure(QStringLiteral("The week is no whole number."));
    Connection c(path);
    if (!c.status())
        return c.status();
    Database& db = c.db();
    Transaction t(db);
    if (!t.started())
        return t.started();
    // Under the transaction's lock nobody else writes: what was read must still be there.
    WeekOnFile now;
    if (Status s = readWeekOn(db, night, *week, &now); !s)
        return s;
    WeekOnFile expected = loaded;
    expected.week = *week;
    if (now != expected)
        return Status::failure(changedMeanwhileMessage(
            QStringLiteral("The records of week %1 were changed, added or removed in the file "
                           "since the form read them, so nothing was saved.")
                .arg(*week),
            path));
    const LeagueNight& n = tallowby::night(night);
    if (Status s = writeWeekly(db, n.weeklyTable, sheet, loaded, *week); !s)
        return s;
    if (Status s = writeMatches(db, n.matchTable, sheet, loaded, *week); !s)
        return s;
    for (const QString& name : newRosterNames) {
        if (Status s =
                db.execute(QStringLiteral("INSERT INTO Players (Players) VALUES (?)"), {name});
            !s)
            return s;
    }
    return t.commit();
}

} // namespace tallowby::matchnight
