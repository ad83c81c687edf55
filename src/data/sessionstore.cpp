#include "data/sessionstore.h"

#include "data/sqlitehandle.h"
#include "data/writefailure.h"

#include <sqlite3.h>

namespace tallowby {

namespace {

// An emptied field stores no value, as a blank field always has.
QVariant storedValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The texts of the columns a reader shows are compared as the fields showed them: a missing
// value as an empty text.
QString sameRecordCondition(const RowTable& rows, qint64 rowid, const SessionStore::ReadRow& read,
                            QVariantList* values) {
    QStringList conditions{QStringLiteral("rowid = ?")};
    *values << rowid;
    for (size_t i = 0; i < read.columns.size(); ++i) {
        conditions << QStringLiteral("coalesce(CAST(%1 AS TEXT), '') = ? COLLATE BINARY")
                          .arg(sqlite::quoteIdentifier(rows.columns.value(read.columns[i])));
        *values << read.texts.value(static_cast<qsizetype>(i));
    }
    return conditions.join(QStringLiteral(" AND "));
}

const QString kReturning = QStringLiteral(" RETURNING rowid, *");

} // namespace

SessionStore::SessionStore(QString path, std::shared_ptr<Database> db)
    : path_(std::move(path)), db_(std::move(db)) {}

SessionStore::~SessionStore() = default;

void SessionStore::close() {
    if (!isOpen())
        return;
    db_->close();
    emit closed();
}

bool SessionStore::upToDate(const Held& held) {
    return held.opening == db_->openings() && held.version == db_->dataVersion();
}

Status SessionStore::current(const QString& table, Held** held) {
    std::unique_ptr<Held>& slot = tables_[table.toLower()];
    if (!slot)
        slot = std::make_unique<Held>();
    *held = slot.get();
    if (upToDate(*slot))
        return {};
    const int opening = db_->openings();
    const qint64 version = db_->dataVersion();
    RowTable fresh;
    if (Status s = db_->readTable(table, &fresh); !s)
        return s;
    const bool wasRead = slot->opening >= 0;
    RowTable before = std::move(slot->rows);
    slot->rows = std::move(fresh);
    // A file followed to its new self meanwhile is read again at the next look.
    slot->opening = opening == db_->openings() ? opening : -1;
    slot->version = version;
    if (wasRead)
        emit tableRead(table, before);
    return {};
}

Status SessionStore::select(const Query& query, Selection* out) {
    if (!isOpen())
        return Status::failure(QStringLiteral("The session file is closed."));
    // The rowids come from the file as it is at the second read: when another connection wrote
    // between the two, the table is read once more.
    for (int attempt = 0;; ++attempt) {
        Held* held = nullptr;
        if (Status s = current(query.table, &held); !s)
            return s;
        Selection selection;
        if (Status s = db_->selectRowids(query, &selection.rowids, &selection.columns); !s)
            return s;
        if (attempt == 0 && !upToDate(*held))
            continue;
        selection.rows = &held->rows;
        for (const QString& column : selection.columns) {
            const int c = held->rows.columnIndex(column);
            if (c < 0)
                return Status::failure(
                    QStringLiteral("The record source reads \"%1\", which is no column of the "
                                   "table %2.")
                        .arg(column, query.table));
            selection.tableColumns.push_back(c);
        }
        *out = std::move(selection);
        return {};
    }
}

Status SessionStore::copy(const Query& query, ResultSet* out) {
    Selection selection;
    if (Status s = select(query, &selection); !s)
        return s;
    ResultSet copied;
    copied.columns = selection.columns;
    RowTable& cells = copied.rows.table();
    cells.columns = selection.columns;
    cells.reserve(static_cast<qint64>(selection.rowids.size()));
    for (const qint64 rowid : selection.rowids) {
        const int row = selection.rows->find(rowid);
        if (row >= 0)
            cells.appendRow(*selection.rows, row, selection.tableColumns);
    }
    cells.finish();
    *out = std::move(copied);
    return {};
}

std::optional<std::pair<int, qint64>> SessionStore::fileMark() {
    if (!isOpen())
        return std::nullopt;
    const qint64 version = db_->dataVersion();
    if (version < 0)
        return std::nullopt;
    return std::pair{db_->openings(), version};
}

bool SessionStore::holds(const QString& table, qint64 rowid) {
    std::vector<qint64> found;
    QStringList columns;
    const Query q{QStringLiteral("Select rowid From %1 Where rowid = CAST(? AS INTEGER)")
                      .arg(sqlite::quoteIdentifier(table)),
                  {QString::number(rowid)},
                  table};
    return isOpen() && db_->selectRowids(q, &found, &columns).ok() && !found.empty();
}

Status SessionStore::write(const QString& sql, const QVariantList& values, RowTable* stored,
                           int* changed) {
    Status s = db_->executeReturning(sql, values, stored, changed);
    // A connection made while the file could not be written stays read-only: when the file
    // takes writes again, open it anew and try once more.
    if (!s && (db_->lastErrorCode() & 0xff) == SQLITE_READONLY && db_->reopen().ok())
        s = db_->executeReturning(sql, values, stored, changed);
    return s;
}

// The store takes back what the file stored (a number typed as "5.0" is stored as 5), so that
// the next edit of the row is checked against the record as it now is.
void SessionStore::keep(const QString& table, const RowTable& stored) {
    const auto it = tables_.find(table.toLower());
    if (it == tables_.end() || stored.rowCount() != 1)
        return;
    RowTable& rows = it->second->rows;
    const qint64 rowid = stored.rowid(0);
    const int row = rows.find(rowid);
    const QStringList before = row >= 0 ? rows.texts(row) : QStringList();
    rows.store(rowid, stored.texts(0));
    emit rowStored(table, rowid, before);
}

Status SessionStore::update(const QString& table, qint64 rowid, const ReadRow& read,
                            const Values& values, bool* stale) {
    *stale = false;
    const auto it = tables_.find(table.toLower());
    if (!isOpen() || it == tables_.end())
        return Status::failure(QStringLiteral("The session file is closed."));
    const RowTable& rows = it->second->rows;
    QStringList sets;
    QVariantList binds;
    for (const auto& [column, text] : values) {
        sets << sqlite::quoteIdentifier(rows.columns.value(column)) + QStringLiteral(" = ?");
        binds << storedValue(text);
    }
    const QString condition = sameRecordCondition(rows, rowid, read, &binds);
    RowTable stored;
    int changed = 0;
    if (Status s = write(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(sqlite::quoteIdentifier(table), sets.join(QLatin1Char(',')), condition) +
                kReturning,
            binds, &stored, &changed);
        !s)
        return s;
    if (stored.rowCount() == 0) {
        *stale = true;
        return Status::failure(changedMeanwhileMessage(
            holds(table, rowid) ? QStringLiteral("The record was changed or replaced meanwhile, "
                                                 "so the change to it could not be kept.")
                                : QStringLiteral("The record was removed meanwhile, so the change "
                                                 "to it could not be kept."),
            path_));
    }
    keep(table, stored);
    return {};
}

Status SessionStore::insert(const QString& table, const Values& values, qint64* rowid) {
    const auto it = tables_.find(table.toLower());
    if (!isOpen() || it == tables_.end())
        return Status::failure(QStringLiteral("The session file is closed."));
    RowTable& rows = it->second->rows;
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (const auto& [column, text] : values) {
        names << sqlite::quoteIdentifier(rows.columns.value(column));
        marks << QStringLiteral("?");
        binds << storedValue(text);
    }
    RowTable stored;
    int changed = 0;
    if (Status s = write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(sqlite::quoteIdentifier(table), names.join(QLatin1Char(',')),
                                      marks.join(QLatin1Char(','))) +
                             kReturning,
                         binds, &stored, &changed);
        !s)
        return s;
    if (stored.rowCount() != 1)
        return Status::failure(QStringLiteral("The record was not added."));
    *rowid = stored.rowid(0);
    // A row still held with the new rowid is a record removed by someone else: whoever shows it
    // keeps it as it was, and nobody takes it for the new one.
    if (const int row = rows.find(*rowid); row >= 0) {
        const QStringList gone = rows.texts(row);
        rows.remove(*rowid);
        emit rowRemoved(table, *rowid, gone);
    }
    rows.store(*rowid, stored.texts(0));
    emit rowStored(table, *rowid, {});
    return {};
}

Status SessionStore::remove(const QString& table, qint64 rowid, const ReadRow& read,
                            bool* removed) {
    *removed = false;
    const auto it = tables_.find(table.toLower());
    if (!isOpen() || it == tables_.end())
        return Status::failure(QStringLiteral("The session file is closed."));
    RowTable& rows = it->second->rows;
    QVariantList binds;
    const QString condition = sameRecordCondition(rows, rowid, read, &binds);
    RowTable deleted;
    int changed = 0;
    if (Status s = write(QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING rowid")
                             .arg(sqlite::quoteIdentifier(table), condition),
                         binds, &deleted, &changed);
        !s)
        return s;
    // A record that is already gone is what the user asked for; one that another record has
    // taken the place of is left alone.
    if (changed == 0 && holds(table, rowid))
        return Status::failure(changedMeanwhileMessage(
            QStringLiteral("The record was changed or replaced meanwhile, so it was not deleted."),
            path_));
    *removed = changed > 0;
    forget(table, rowid);
    return {};
}

void SessionStore::forget(const QString& table, qint64 rowid) {
    const auto it = tables_.find(table.toLower());
    if (it == tables_.end())
        return;
    RowTable& rows = it->second->rows;
    if (const int row = rows.find(rowid); row >= 0) {
        const QStringList before = rows.texts(row);
        rows.remove(rowid);
        emit rowRemoved(table, rowid, before);
    }
}

Status SessionStore::removalsOf(const Query& query, std::vector<Removal>* out) {
    Selection selection;
    if (Status s = select(query, &selection); !s)
        return s;
    std::vector<int> all(static_cast<size_t>(selection.rows->columns.size()));
    for (size_t c = 0; c < all.size(); ++c)
        all[c] = static_cast<int>(c);
    out->clear();
    for (const qint64 rowid : selection.rowids) {
        const int row = selection.rows->find(rowid);
        if (row >= 0)
            out->push_back({query.table, rowid, {all, selection.rows->texts(row)}});
    }
    return {};
}

// The deletes of removeTogether(), inside its transaction; the held rows are left as they are
// until the transaction has been committed.
Status SessionStore::removeEach(const std::vector<Removal>& removals, std::vector<bool>* removed) {
    removed->assign(removals.size(), false);
    for (size_t i = 0; i < removals.size(); ++i) {
        const Removal& r = removals[i];
        const auto it = tables_.find(r.table.toLower());
        if (it == tables_.end())
            return Status::failure(QStringLiteral("The session file is closed."));
        QVariantList binds;
        const QString condition = sameRecordCondition(it->second->rows, r.rowid, r.read, &binds);
        RowTable deleted;
        int changed = 0;
        if (Status s =
                db_->executeReturning(QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING rowid")
                                          .arg(sqlite::quoteIdentifier(r.table), condition),
                                      binds, &deleted, &changed);
            !s)
            return s;
        if (changed == 0 && holds(r.table, r.rowid))
            return Status::failure(changedMeanwhileMessage(
                QStringLiteral("A record was changed or replaced meanwhile, so none of them was "
                               "deleted."),
                path_));
        (*removed)[i] = changed > 0;
    }
    return {};
}

Status SessionStore::removeTogether(const std::vector<Removal>& removals, int* removed) {
    *removed = 0;
    if (!isOpen())
        return Status::failure(QStringLiteral("The session file is closed."));
    std::vector<bool> done;
    Status s;
    // A connection made while the file could not be written is made anew once, as write() does.
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            Transaction t(*db_);
            s = t.started();
            if (s)
                s = removeEach(removals, &done);
            if (s)
                s = t.commit();
        } // rolled back here unless committed
        if (s || attempt > 0 || (db_->lastErrorCode() & 0xff) != SQLITE_READONLY ||
            !db_->reopen().ok())
            break;
    }
    if (!s)
        return s;
    for (size_t i = 0; i < removals.size(); ++i) {
        *removed += done[i] ? 1 : 0;
        forget(removals[i].table, removals[i].rowid);
    }
    return {};
}

Status readRows(const QString& path, const Query& query, ResultSet* out) {
    if (std::shared_ptr<SessionStore> store = Engine::instance().openedStore(path))
        return store->copy(query, out);
    return readSnapshot(path, query, out);
}

} // namespace tallowby
