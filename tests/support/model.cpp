/*
 * Keeps an in-memory copy of a session file's tables as text, so a drill can apply the edits it
 * expects and compare the copy with a fresh read of the file. The read step loads every table the
 * schema names over a private SQLite connection, keeping columns in order and rows keyed by rowid.
 * The edit methods change only the copy, differences reports mismatches line by line, and
 * integrityCheck asks SQLite to check the file. Table names are matched in lower case throughout.
 */
#include "support/model.h"

#include "data/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace tallowby::test {

namespace {

// A UUID makes the connection name unique, so it never collides with other connections. The inner
// block ends every QSqlDatabase handle before removeDatabase, which Qt needs to drop the
// connection cleanly.
template <typename F> void withConnection(const QString& path, F&& f) {
    const QString name = QStringLiteral("model-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A SQL NULL becomes a null QString, which compares equal to an empty text.
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Long values are cut in messages; the point is where they differ.
QString shown(const QStringList& row) {
    // A 50-character value shows as its first 37 characters plus "...", 40 in all.
    QStringList cells;
    for (const QString& c : row)
        cells << (c.size() > 40 ? c.left(37) + QStringLiteral("...") : c);
    return QLatin1Char('[') + cells.join(QLatin1Char('|')) + QLatin1Char(']');
}

} // namespace

SessionModel SessionModel::read(const QString& path) {
    SessionModel model;
    withConnection(path, [&](QSqlDatabase& db) {
        for (const QString& table : schema::tableNames()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Selecting rowid first makes column 0 the key, which is why the column and value
            // loops start at 1.
            if (!q.exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table)))
                qFatal("%s: %s", qPrintable(table), qPrintable(q.lastError().text()));
            // operator[] creates the entry before any row is read, so an empty table still appears
            // with its columns.
            TableModel& t = model.tables_[table.toLower()];
            const QSqlRecord record = q.record();
            for (int i = 1; i < record.count(); ++i)
                t.columns << record.fieldName(i);
            while (q.next()) {
                QStringList row;
                for (int i = 1; i < record.count(); ++i)
                    row << textOf(q.value(i));
                t.rows[q.value(0).toLongLong()] = row;
            }
        }
    });
    return model;
}

TableModel& SessionModel::mutableTable(const QString& name) {
    auto it = tables_.find(name.toLower());
    if (it == tables_.end())
        qFatal("the model has no table %s", qPrintable(name));
    return it->second;
}

const TableModel& SessionModel::table(const QString& name) const {
    auto it = tables_.find(name.toLower());
    if (it == tables_.end())
        qFatal("the model has no table %s", qPrintable(name));
    return it->second;
}

bool SessionModel::has(const QString& table, qint64 rowid) const {
    return this->table(table).rows.count(rowid) > 0;
}

bool SessionModel::holds(const QString& table, qint64 rowid,
                         const std::map<QString, QString>& values) const {
    const TableModel& t = this->table(table);
    auto row = t.rows.find(rowid);
    if (row == t.rows.end())
        return false;
    for (const auto& [column, text] : values) {
        // Columns are searched from the last back and matched without regard to case; a column the
        // table lacks means the row does not hold the values.
        qsizetype c = t.columns.size() - 1;
        while (c >= 0 && t.columns.at(c).compare(column, Qt::CaseInsensitive) != 0)
            --c;
        if (c < 0 || row->second.at(c) != text)
            return false;
    }
    return true;
}

void SessionModel::update(const QString& table, qint64 rowid,
                          const std::map<QString, QString>& values) {
    TableModel& t = mutableTable(table);
    auto row = t.rows.find(rowid);
    // A rowid that is not there leaves the model unchanged, as an edit to a deleted row would.
    if (row == t.rows.end())
        return;
    for (const auto& [column, text] : values) {
        qsizetype c = t.columns.size() - 1;
        while (c >= 0 && t.columns.at(c).compare(column, Qt::CaseInsensitive) != 0)
            --c;
        // Unlike holds, an unknown column here stops the run.
        if (c < 0)
            qFatal("table %s has no column %s", qPrintable(table), qPrintable(column));
        row->second[c] = text;
    }
}

qint64 SessionModel::insert(const QString& table, const std::map<QString, QString>& values) {
    TableModel& t = mutableTable(table);
    // With rows 1, 2 and 7 the new row takes 8, and an empty table starts at 1; after removing row
    // 8, the next insert takes 8 again.
    const qint64 rowid = t.rows.empty() ? 1 : t.rows.rbegin()->first + 1;
    // Every column starts as a null text; the row exists before update runs, so update fills the
    // named columns instead of returning early.
    t.rows[rowid] = QStringList(t.columns.size());
    update(table, rowid, values);
    return rowid;
}

void SessionModel::remove(const QString& table, qint64 rowid) {
    mutableTable(table).rows.erase(rowid);
}

void SessionModel::clear(const QString& table) {
    mutableTable(table).rows.clear();
}

std::optional<QStringList> SessionModel::row(const QString& table, qint64 rowid) const {
    const TableModel& t = this->table(table);
    const auto it = t.rows.find(rowid);
    return it == t.rows.end() ? std::nullopt : std::optional(it->second);
}

// Paired with row, this restores a snapshot: a saved row is written back whole, and a saved
// nullopt removes the row.
void SessionModel::put(const QString& table, qint64 rowid, const std::optional<QStringList>& row) {
    TableModel& t = mutableTable(table);
    if (row)
        t.rows[rowid] = *row;
    else
        t.rows.erase(rowid);
}

// Walks only this model's tables, so a table present only in actual is not reported.
QStringList SessionModel::differences(const SessionModel& actual) const {
    QStringList out;
    for (const auto& [name, expected] : tables_) {
        auto it = actual.tables_.find(name);
        if (it == actual.tables_.end()) {
            out << QStringLiteral("%1: missing").arg(name);
            continue;
        }
        const TableModel& got = it->second;
        // A column mismatch is reported, but the rows are still compared cell by cell.
        if (got.columns != expected.columns)
            out << QStringLiteral("%1: columns %2, expected %3")
                       .arg(name, got.columns.join(','), expected.columns.join(','));
        for (const auto& [rowid, row] : expected.rows) {
            auto g = got.rows.find(rowid);
            if (g == got.rows.end())
                out << QStringLiteral("%1 rowid %2: missing, expected %3")
                           .arg(name)
                           .arg(rowid)
                           .arg(shown(row));
            else if (g->second != row)
                out << QStringLiteral("%1 rowid %2: %3, expected %4")
                           .arg(name)
                           .arg(rowid)
                           .arg(shown(g->second), shown(row));
        }
        // A second pass reports rows that exist only in actual.
        for (const auto& [rowid, row] : got.rows) {
            if (!expected.rows.count(rowid))
                out << QStringLiteral("%1 rowid %2: %3 should not be there")
                           .arg(name)
                           .arg(rowid)
                           .arg(shown(row));
        }
    }
    return out;
}

// Runs on its own connection; a failed query yields the error text, otherwise every result line
// joined by newlines.
QString integrityCheck(const QString& path) {
    QStringList answer;
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
            answer << q.lastError().text();
            return;
        }
        while (q.next())
            answer << q.value(0).toString();
    });
    return answer.join(QLatin1Char('\n'));
}

} // namespace tallowby::test
