#include "data/engine.h"

#include "data/schema.h"
#include "data/sessionfile.h"
#include "data/sessionstore.h"
#include "data/sqlitehandle.h"
#include "data/storedtext.h"
#include "data/writefailure.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace tallowby {

namespace {

// Puts the rowid in front of the selected columns of a single-table select.
QString withRowidColumn(const Query& query) {
    static const QString select = QStringLiteral("select ");
    const QString text = query.text.trimmed();
    if (text.startsWith(select, Qt::CaseInsensitive))
        return text.left(select.size()) + QStringLiteral("rowid AS \"__rowid\", ") +
               text.mid(select.size());
    return QStringLiteral("Select rowid AS \"__rowid\", * From \"%1\"").arg(text);
}

// A bare table name reads the whole table.
QString plainText(const Query& query) {
    if (query.text.trimmed().startsWith(QStringLiteral("select "), Qt::CaseInsensitive))
        return query.text;
    return QStringLiteral("Select * From \"%1\"").arg(query.text);
}

QVariantList boundValues(const Query& query) {
    QVariantList values;
    for (const QString& v : query.values)
        values << v;
    return values;
}

// A value the file holds as a BLOB never equals the same bytes bound as text, whatever the
// column's type: a query keyed on values runs once more for each mix of text and BLOB bindings,
// so that a name a file keeps as a BLOB is found like the same name kept as text. Every value is
// compared for equality, so each mix finds rows no other mix finds.
std::vector<QVariantList> bindingMixes(const Query& query) {
    std::vector<QVariantList> mixes{boundValues(query)};
    const qsizetype n = query.values.size();
    if (n > 2) // no query keys on more; the runs double with each value
        return mixes;
    for (int mask = 1; mask < (1 << n); ++mask) {
        QVariantList mix;
        for (qsizetype i = 0; i < n; ++i)
            mix << ((mask >> i) & 1 ? QVariant(storedFromText(query.values.at(i)))
                                    : QVariant(query.values.at(i)));
        mixes.push_back(std::move(mix));
    }
    return mixes;
}

// Rows of an unordered select come in the table's own order, that of their rowids: the rows the
// other mixes found take their places among them. An ordered select's rows follow it.
bool inRowidOrder(const QString& sql) {
    return !sql.contains(QStringLiteral("order by"), Qt::CaseInsensitive);
}

void sortByRowid(ResultSet* result) {
    if (std::is_sorted(result->rowids.begin(), result->rowids.end()))
        return;
    std::vector<size_t> order(result->rowids.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return result->rowids[x] < result->rowids[y]; });
    ResultSet sorted;
    sorted.columns = result->columns;
    RowTable& cells = sorted.rows.table();
    cells.columns = result->columns;
    for (size_t i : order) {
        cells.appendRow(result->rows.table(), static_cast<int>(i));
        sorted.rowids.push_back(result->rowids[i]);
    }
    cells.finish();
    *result = std::move(sorted);
}

} // namespace

Database::Database(QString path) : path_(std::move(path)) {}

Database::~Database() {
    close();
}

void Database::close() {
    sqlite::close(db_);
    db_ = nullptr;
    blobsSeenOn_ = nullptr;
    open_ = false;
}

// The extra runs for BLOB bindings cost a pass over the table each: they are made only for a
// file that keeps any value as a BLOB, which the program itself never writes. Whether it does
// is asked again only after another connection changed the file.
std::vector<QVariantList> Database::bindingsFor(const Query& query) {
    if (query.values.isEmpty() || !holdsBlobs())
        return {boundValues(query)};
    return bindingMixes(query);
}

bool Database::holdsBlobs() {
    const qint64 version = dataVersion();
    if (version == -2)
        return true; // unknown: look for both forms
    if (db_ == blobsSeenOn_ && version == blobsSeenAt_)
        return holdsBlobs_;
    bool found = false;
    for (const QString& table : schema::tableNames()) {
        const QString from = QStringLiteral(" FROM %1").arg(sqlite::quoteIdentifier(table));
        QStringList tests;
        for (const QString& column : sqlite::columnNames(db_, QStringLiteral("SELECT *") + from))
            tests << QStringLiteral("typeof(%1)='blob'").arg(sqlite::quoteIdentifier(column));
        if (tests.isEmpty())
            continue;
        const QString sql = QStringLiteral("SELECT 1%1 WHERE %2 LIMIT 1")
                                .arg(from, tests.join(QStringLiteral(" OR ")));
        if (!sqlite::run(db_, sql, {}, [&](sqlite3_stmt*) { found = true; }))
            return true;
        if (found)
            break;
    }
    blobsSeenOn_ = db_;
    blobsSeenAt_ = version;
    holdsBlobs_ = found;
    return found;
}

Status Database::select(const Query& query, ResultSet* out, bool withRowids) {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    if (Status s = followFile(); !s)
        return s;
    ResultSet result;
    const int first = withRowids ? 1 : 0;
    const QString sql = withRowids ? withRowidColumn(query) : plainText(query);
    result.columns = sqlite::columnNames(db_, sql, first);
    RowTable& cells = result.rows.table();
    cells.columns = result.columns;
    const std::vector<QVariantList> mixes = bindingsFor(query);
    for (const QVariantList& values : mixes) {
        const Status s = sqlite::run(db_, sql, values, [&](sqlite3_stmt* st) {
            const qint64 rowid = withRowids ? sqlite3_column_int64(st, 0) : 0;
            if (withRowids)
                result.rowids.push_back(rowid);
            cells.beginRow(rowid);
            for (int i = first; i < sqlite3_column_count(st); ++i)
                cells.appendCell(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
        });
        if (!s)
            return failedRead(s);
    }
    cells.finish();
    if (withRowids && mixes.size() > 1 && inRowidOrder(sql))
        sortByRowid(&result);
    *out = std::move(result);
    return {};
}

Status Database::selectRowids(const Query& query, std::vector<qint64>* rowids,
                              QStringList* columns) {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    if (Status s = followFile(); !s)
        return s;
    const QString sql = withRowidColumn(query);
    std::vector<qint64> found;
    for (const QVariantList& values : bindingsFor(query)) {
        const auto mixStart = static_cast<std::ptrdiff_t>(found.size());
        if (Status s = sqlite::run(
                db_, sql, values,
                [&](sqlite3_stmt* st) { found.push_back(sqlite3_column_int64(st, 0)); });
            !s)
            return failedRead(s);
        if (mixStart > 0 && inRowidOrder(sql))
            std::inplace_merge(found.begin(), found.begin() + mixStart, found.end());
    }
    *columns = sqlite::columnNames(db_, sql, 1);
    *rowids = std::move(found);
    return {};
}

Status Database::readTable(const QString& table, RowTable* out) {
    const QString from = QStringLiteral(" FROM %1").arg(sqlite::quoteIdentifier(table));
    qint64 rows = 0;
    if (Status s = sqlite::run(db_, QStringLiteral("SELECT count(*)") + from, {},
                               [&](sqlite3_stmt* st) { rows = sqlite3_column_int64(st, 0); });
        !s)
        return failedRead(s);
    const QString sql = QStringLiteral("SELECT rowid, *") + from + " ORDER BY rowid";
    RowTable read;
    read.columns = sqlite::columnNames(db_, sql, 1);
    read.reserve(rows);
    if (Status s = readTexts(sql, {}, &read); !s)
        return failedRead(s);
    *out = std::move(read);
    return {};
}

qint64 Database::dataVersion() {
    // Unknown is never equal to a version seen before: whatever was read is read again.
    qint64 version = -2;
    if (!open_ || !sqlite::run(db_, QStringLiteral("PRAGMA data_version"), {},
                               [&](sqlite3_stmt* st) { version = sqlite3_column_int64(st, 0); }))
        return -2;
    return version;
}

Status Database::executeReturning(const QString& sql, const QVariantList& values, RowTable* out,
                                  int* rowsAffected) {
    if (Status s = readTexts(sql, values, out); !s)
        return failedWrite(s, sql);
    if (rowsAffected)
        *rowsAffected = sqlite3_changes(db_);
    return {};
}

Status Database::readTexts(const QString& sql, const QVariantList& values, RowTable* out) {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    if (Status s = followFile(); !s)
        return s;
    // Filled in place: a table read whole has room made for its rows already.
    RowTable& table = *out;
    table.columns = sqlite::columnNames(db_, sql, 1);
    const Status s = sqlite::run(db_, sql, values, [&](sqlite3_stmt* st) {
        const int n = sqlite3_column_count(st);
        table.beginRow(sqlite3_column_int64(st, 0));
        for (int i = 1; i < n; ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            table.appendCell(text, sqlite3_column_bytes(st, i));
        }
    });
    if (!s)
        return s;
    table.finish();
    return {};
}

Status Database::readRowValues(const QString& table, qint64 rowid, std::optional<QVariantList>* out,
                               QStringList* columns) {
    out->reset();
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    if (Status s = followFile(); !s)
        return s;
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(sqlite::quoteIdentifier(table));
    if (columns)
        *columns = sqlite::columnNames(db_, sql);
    const Status s = sqlite::run(db_, sql, {rowid}, [&](sqlite3_stmt* st) {
        QVariantList values;
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                values << QVariant(qlonglong(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                values << QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_BLOB:
                values << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                              sqlite3_column_bytes(st, i)));
                break;
            case SQLITE_NULL:
                values << QVariant();
                break;
            default:
                values << QVariant(sqlite::columnText(st, i));
            }
        }
        *out = std::move(values);
    });
    return s ? s : failedRead(s);
}

Status Database::execute(const QString& sql, const QVariantList& values, qint64* insertedRowid,
                         int* rowsAffected) {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    if (Status s = followFile(); !s)
        return s;
    if (Status s = sqlite::run(db_, sql, values); !s)
        return failedWrite(s, sql);
    if (insertedRowid)
        *insertedRowid = sqlite3_last_insert_rowid(db_);
    if (rowsAffected)
        *rowsAffected = sqlite3_changes(db_);
    return {};
}

Status Database::reopen() {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    sqlite3* fresh = nullptr;
    if (Status s = sqlite::open(path_, sqlite::OpenMode::ReadWrite, busyTimeoutMs_, &fresh); !s)
        return s;
    adopt(fresh);
    return {};
}

void Database::adopt(sqlite3* fresh) {
    sqlite::close(db_);
    db_ = fresh;
    ++openings_;
    blobsSeenOn_ = nullptr;
    identity_ = fileIdentity(path_);
}

bool Database::fileReplaced() const {
    return open_ && !fileIdentity(path_).sameFileAs(identity_);
}

// A connection keeps reading the file it opened even when another file has taken its name since:
// a restore by another copy of the program renames the backup over the session file. Each
// statement outside a transaction first follows the name to the file there now, so that nothing
// is read from, or written into, a file nobody will see again.
Status Database::followFile() {
    if (!sqlite3_get_autocommit(db_) || !fileReplaced())
        return {};
    if (!fileIdentity(path_).exists)
        return Status::failure(fileGoneMessage(path_));
    sqlite3* fresh = nullptr;
    if (const SessionFileCheck check =
            openSessionFile(path_, sqlite::OpenMode::ReadWrite, busyTimeoutMs_, &fresh);
        !check.ok())
        return Status::failure(check.message);
    adopt(fresh);
    return {};
}

// A file locked by another program, or damaged, is told as at the open; other failures of a read
// are of the query and keep the engine's words.
Status Database::failedRead(const Status& s) {
    // Only a failure the engine itself just reported; the code may be left from an earlier one.
    if (!db_ || s.error() != QString::fromUtf8(sqlite3_errmsg(db_)))
        return s;
    switch (sqlite3_extended_errcode(db_) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Status::failure(engineFailure(db_, path_, s.error()).message);
    default:
        return s;
    }
}

Status Database::failedWrite(const Status& s, const QString& sql) {
    lastErrorCode_ = sqlite3_extended_errcode(db_);
    // A read that failed is told as the engine put it; a change says what it means for the user.
    const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("SELECT") || verb == QLatin1String("PRAGMA"))
        return s;
    return Status::failure(writeFailureMessage(lastErrorCode_, s.error(), path_));
}

Status Database::checkStructure() {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    if (const SessionFileCheck check = checkSessionStructure(db_, path_); !check.ok())
        return Status::failure(check.message);
    if (const SessionFileCheck check = checkSessionValues(db_, path_); !check.ok())
        return Status::failure(check.message);
    return {};
}

Status Database::begin() {
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}
Status Database::commit() {
    return execute(QStringLiteral("COMMIT"));
}
void Database::rollback() {
    // Left open, it would hold other programs off: a connection that cannot end it is replaced.
    if (open_ && !sqlite::leaveTransaction(db_) && !reopen())
        close();
}

Transaction::Transaction(Database& db) : db_(db), started_(db.begin()) {}

Transaction::~Transaction() {
    if (started_.ok() && !done_)
        db_.rollback();
}

Status Transaction::commit() {
    if (!started_.ok())
        return started_;
    Status s = db_.commit();
    if (s.ok())
        done_ = true;
    return s;
}

Engine& Engine::instance() {
    static Engine engine;
    return engine;
}

std::shared_ptr<Database> Engine::openDatabase(const QString& path, Status* status) {
    *status = {};
    std::shared_ptr<Database> database(new Database(path));
    database->busyTimeoutMs_ = busyTimeoutMs_;
    // Opened without the right to create: a file that vanished meanwhile is not made anew.
    if (const SessionFileCheck check =
            openSessionFile(path, sqlite::OpenMode::ReadWrite, busyTimeoutMs_, &database->db_);
        !check.ok()) {
        *status = Status::failure(check.message);
        return nullptr;
    }
    database->open_ = true;
    database->identity_ = fileIdentity(path);

    databases_.erase(std::remove_if(databases_.begin(), databases_.end(),
                                    [](const auto& w) { return w.expired(); }),
                     databases_.end());
    databases_.push_back(database);
    return database;
}

std::shared_ptr<SessionStore> Engine::openStore(const QString& path, Status* status) {
    *status = {};
    std::shared_ptr<Database> db = openDatabase(path, status);
    if (!db)
        return nullptr;
    std::shared_ptr<SessionStore> store(new SessionStore(path, std::move(db)));
    stores_.erase(
        std::remove_if(stores_.begin(), stores_.end(), [](const auto& w) { return w.expired(); }),
        stores_.end());
    stores_.push_back(store);
    return store;
}

void Engine::closeAllEngineObjects() {
    ++closings_;
    for (const auto& weak : stores_) {
        if (auto store = weak.lock())
            store->close();
    }
    for (const auto& weak : databases_) {
        if (auto db = weak.lock())
            db->close();
    }
    databases_.clear();
}

int Engine::openDatabaseCount() const {
    int n = 0;
    for (const auto& weak : databases_) {
        if (auto db = weak.lock(); db && db->isOpen())
            ++n;
    }
    return n;
}

Status readSnapshot(const QString& path, const Query& query, ResultSet* out) {
    Status s;
    std::shared_ptr<Database> db = Engine::instance().openDatabase(path, &s);
    if (!db)
        return s;
    s = db->select(query, out);
    db->close();
    return s;
}

} // namespace tallowby
