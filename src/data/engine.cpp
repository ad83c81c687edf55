#include "data/engine.h"

#include "data/boundsource.h"
#include "data/schema.h"
#include "data/sessionfile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tallowby {

namespace {

QString reasonOf(const QSqlError& e) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

// Puts the rowid in front of the selected columns of a single-table select.
QString withRowidColumn(const Query& query) {
    static const QString select = QStringLiteral("select ");
    const QString text = query.text.trimmed();
    if (text.startsWith(select, Qt::CaseInsensitive))
        return text.left(select.size()) + QStringLiteral("rowid AS \"__rowid\", ") +
               text.mid(select.size());
    return QStringLiteral("Select rowid AS \"__rowid\", * From \"%1\"").arg(text);
}

QString plainText(const Query& query) {
    if (query.text.trimmed().startsWith(QStringLiteral("select "), Qt::CaseInsensitive))
        return query.text;
    return QStringLiteral("Select * From \"%1\"").arg(query.text);
}

} // namespace

Database::Database(QString path, QString connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::~Database() {
    close();
}

void Database::close() {
    if (connection_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
    open_ = false;
}

Status Database::select(const Query& query, ResultSet* out, bool withRowids) {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    if (!q.prepare(withRowids ? withRowidColumn(query) : plainText(query)))
        return Status::failure(reasonOf(q.lastError()));
    for (const QString& v : query.values)
        q.addBindValue(v);
    if (!q.exec())
        return Status::failure(reasonOf(q.lastError()));

    ResultSet result;
    const QSqlRecord record = q.record();
    const int first = withRowids ? 1 : 0;
    for (int i = first; i < record.count(); ++i)
        result.columns << record.fieldName(i);
    const int n = record.count();
    while (q.next()) {
        if (withRowids)
            result.rowids.push_back(q.value(0).toLongLong());
        QVariantList row;
        row.reserve(n - first);
        for (int i = first; i < n; ++i)
            row << q.value(i);
        result.rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        return Status::failure(reasonOf(q.lastError()));
    *out = std::move(result);
    return {};
}

Status Database::execute(const QString& sql, const QVariantList& values, qint64* insertedRowid,
                         int* rowsAffected) {
    if (!open_)
        return Status::failure(QStringLiteral("The session file is closed."));
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.prepare(sql))
        return Status::failure(reasonOf(q.lastError()));
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return Status::failure(reasonOf(q.lastError()));
    if (insertedRowid)
        *insertedRowid = q.lastInsertId().toLongLong();
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return {};
}

Status Database::begin() {
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}
Status Database::commit() {
    return execute(QStringLiteral("COMMIT"));
}
void Database::rollback() {
    (void)execute(QStringLiteral("ROLLBACK"));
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
    const SessionFileCheck header = checkSessionFileHeader(path);
    if (!header.ok()) {
        *status = Status::failure(header.message);
        return nullptr;
    }

    const QString name = QStringLiteral("tallowby-%1").arg(++nextId_);
    std::shared_ptr<Database> database(new Database(path, name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs_));
        if (!db.open()) {
            *status = Status::failure(
                sessionFileMessage(SessionFileProblem::CannotOpen, path, reasonOf(db.lastError())));
            return nullptr; // the destructor removes the connection
        }
    }
    database->open_ = true;

    ResultSet tables;
    Status s = database->select(
        {QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"), {}, {}}, &tables);
    if (!s.ok()) {
        *status = Status::failure(sessionFileMessage(SessionFileProblem::Damaged, path, s.error()));
        return nullptr;
    }
    QStringList present;
    for (const QVariantList& row : tables.rows)
        present << row.value(0).toString().toLower();
    QStringList missing;
    for (const QString& table : schema::tableNames()) {
        if (!present.contains(table.toLower()))
            missing << table;
    }
    if (!missing.isEmpty()) {
        const auto problem = missing.size() == schema::tableNames().size()
                                 ? SessionFileProblem::NotSessionFile
                                 : SessionFileProblem::MissingTables;
        *status =
            Status::failure(sessionFileMessage(problem, path, missing.join(QStringLiteral(", "))));
        return nullptr;
    }

    databases_.erase(std::remove_if(databases_.begin(), databases_.end(),
                                    [](const auto& w) { return w.expired(); }),
                     databases_.end());
    databases_.push_back(database);
    return database;
}

void Engine::registerSource(BoundSource* source) {
    sources_.push_back(source);
}

void Engine::unregisterSource(BoundSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void Engine::closeAllEngineObjects() {
    for (BoundSource* source : sources_)
        source->close();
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
