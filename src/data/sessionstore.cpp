/*
 * Keeps a cache of the session file's tables and makes every change to the file in one transaction
 * per step. Reads go through current(), which reloads a held table whenever the connection was
 * reopened or its data version moved, and select() and copy() map the rowids a query finds onto
 * those held rows. Writes run inside runStep(), where a Writer records each row as it was and as
 * stored into a Pass. Only after a commit does settle() bring the held rows in line with the Pass
 * and emit the row signals, and finish() announces the step by name. Updates and deletes first
 * check that the record still shows what the user saw, and replay() undoes or redoes a step only
 * over rows left exactly as it left them.
 */
#include "data/sessionstore.h"

#include "data/sqlitehandle.h"
#include "data/writefailure.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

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
    // Builds one condition from the rowid plus one test per shown column, and appends the binds in
    // the same order. For columns {0, 2} shown as "Ann" and "", the condition compares column 0
    // cast to text with "Ann" and column 2 with "", with binds {rowid, "Ann", ""}. A NULL
    // therefore matches only an empty text, and COLLATE BINARY keeps "ann" from matching "Ann".
    QStringList conditions{QStringLiteral("rowid = ?")};
    *values << rowid;
    for (size_t i = 0; i < read.columns.size(); ++i) {
        conditions << QStringLiteral("coalesce(CAST(%1 AS TEXT), '') = ? COLLATE BINARY")
                          .arg(sqlite::quoteIdentifier(rows.columns.value(read.columns[i])));
        *values << read.texts.value(static_cast<qsizetype>(i));
    }
    return conditions.join(QStringLiteral(" AND "));
}

// Appended to inserts and updates so each statement hands back the row exactly as the file stored
// it, rowid first.
const QString kReturning = QStringLiteral(" RETURNING rowid, *");

} // namespace

SessionStore::SessionStore(QString path, std::shared_ptr<Database> db)
    : path_(std::move(path)), db_(std::move(db)) {}

SessionStore::~SessionStore() = default;

void SessionStore::close() {
    // Closing twice emits closed() only once.
    if (!isOpen())
        return;
    db_->close();
    emit closed();
}

bool SessionStore::upToDate(const Held& held) {
    // A held table is current only when it was read on the present connection and no connection
    // has written to the file since.
    return held.opening == db_->openings() && held.version == db_->dataVersion();
}

Status SessionStore::current(const QString& table, Held** held) {
    // Tables are keyed by lower-cased name, so "Orders" and "orders" share one slot.
    std::unique_ptr<Held>& slot = tables_[table.toLower()];
    if (!slot)
        slot = std::make_unique<Held>();
    *held = slot.get();
    if (upToDate(*slot))
        return {};
    // The opening count and version are taken before the read, so a write that lands during the
    // read leaves an older version in the slot and forces another read next time.
    const int opening = db_->openings();
    const qint64 version = db_->dataVersion();
    RowTable fresh;
    if (Status s = db_->readTable(table, &fresh); !s)
        return s;
    // A negative opening marks a slot that was never filled or must be read again, so tableRead
    // fires only when rows that stood are replaced, carrying those old rows.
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
        // Points into the slot owned by tables_, so it stays valid only until the next current()
        // on that table replaces the rows.
        selection.rows = &held->rows;
        for (const QString& column : selection.columns) {
            // tableColumns maps each result column to its index in the held table, in query order.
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
    // Rows come out in the order the query gave the rowids. A rowid the held table does not have,
    // such as a row written after it was read, is dropped.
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
    // A negative data version is treated as no usable mark. Otherwise the pair changes whenever
    // the file is reopened or written.
    const qint64 version = db_->dataVersion();
    if (version < 0)
        return std::nullopt;
    return std::pair{db_->openings(), version};
}

bool SessionStore::holds(const QString& table, qint64 rowid) {
    std::vector<qint64> found;
    QStringList columns;
    // The rowid is bound as text and cast back, so the Query keeps its text-only values.
    const Query q{QStringLiteral("Select rowid From %1 Where rowid = CAST(? AS INTEGER)")
                      .arg(sqlite::quoteIdentifier(table)),
                  {QString::number(rowid)},
                  table};
    // A closed store, a failed query and a missing row all give false.
    return isOpen() && db_->selectRowids(q, &found, &columns).ok() && !found.empty();
}

Status SessionStore::read(const QString& sql, const QVariantList& values, RowTable* out) {
    if (!isOpen())
        return Status::failure(QStringLiteral("The session file is closed."));
    return db_->executeReturning(sql, values, out);
}

// Runs a step's statements in one transaction, and once more on a connection made anew when the
// first was made while the file could not be written, or when another file took the session
// file's name while the step waited for the lock. The held rows follow only a committed step.
Status SessionStore::runStep(const std::function<Status(Pass&)>& body, Pass* done) {
    if (!isOpen())
        return Status::failure(QStringLiteral("The session file is closed."));
    // Each attempt gets a fresh Pass, so nothing recorded by a rolled-back attempt reaches
    // settle().
    Status s;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Pass pass;
        bool again = false;
        {
            Transaction t(*db_);
            s = t.started();
            // The replaced-file check runs once the transaction holds the file. Setting again
            // makes this failure earn one retry on a reopened connection.
            if (s && db_->fileReplaced()) {
                again = true;
                const QFileInfo file(path_);
                s = Status::failure(
                    QStringLiteral("Another file took the place of the session file \"%1\" in "
                                   "the folder \"%2\" while the change waited to be saved, so "
                                   "nothing was saved.")
                        .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())));
            }
            if (s)
                s = body(pass);
            if (s)
                s = t.commit();
        } // rolled back here unless committed
        if (s) {
            *done = std::move(pass);
            return s;
        }
        // Extended SQLite result codes keep the primary code in the low eight bits, so any
        // read-only variant counts here.
        again = again || (db_->lastErrorCode() & 0xff) == SQLITE_READONLY;
        // A second failure, a failure of any other kind, or a failed reopen ends the loop with
        // that failure.
        if (attempt > 0 || !again || !db_->reopen().ok())
            break;
    }
    return s;
}

// Each write statement returns the row as stored, so that the store holds what the file holds
// (a number typed as "5.0" is stored as 5) and the step keeps every value with its own type.
Status SessionStore::Writer::written(const QString& table, qint64 rowid,
                                     std::optional<QVariantList> before, QStringList columns,
                                     const RowTable& stored, bool added) {
    // Rows returned from the statement decide the outcome. An insert or update gives one row,
    // whose stored values are read back as the after state. A delete returns none and is recorded
    // as a removal.
    RowChange change{table, rowid, std::move(columns), std::move(before), std::nullopt};
    if (stored.rowCount() == 1) {
        change.rowid = stored.rowid(0);
        // Reading back replaces the columns passed in with the row's full column list, so before
        // and after line up with it.
        if (Status s = db_.readRowValues(table, change.rowid, &change.after, &change.columns); !s)
            return s;
        pass_.kept.push_back({table, stored, added});
    } else {
        pass_.removed.push_back({table, rowid});
    }
    pass_.step.rows.push_back(std::move(change));
    return {};
}

Status SessionStore::Writer::read(const QString& sql, const QVariantList& values, RowTable* out) {
    return db_.executeReturning(sql, values, out);
}

Status SessionStore::Writer::rowidsOf(const Query& query, std::vector<qint64>* rowids) {
    QStringList columns;
    return db_.selectRowids(query, rowids, &columns);
}

Status SessionStore::Writer::insert(const QString& table, const QStringList& columns,
                                    const QVariantList& values, qint64* rowid) {
    // For columns {"Name", "Age"} this builds an insert with two quoted names, the placeholders
    // "?,?" and the RETURNING clause.
    QStringList names;
    QStringList marks;
    for (const QString& c : columns) {
        names << sqlite::quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    RowTable stored;
    if (Status s = db_.executeReturning(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(sqlite::quoteIdentifier(table),
                                                     names.join(QLatin1Char(',')),
                                                     marks.join(QLatin1Char(','))) +
                                            kReturning,
                                        values, &stored);
        !s)
        return s;
    // Any count other than one fails the step, which runStep then rolls back.
    if (stored.rowCount() != 1)
        return Status::failure(QStringLiteral("The record was not added."));
    if (rowid)
        *rowid = stored.rowid(0);
    return written(table, stored.rowid(0), std::nullopt, {}, stored, true);
}

// An update or delete of one row by its rowid, with the row as it was kept for the step.
Status SessionStore::Writer::rewrite(const QString& table, qint64 rowid, const QString& sql,
                                     const QVariantList& values, bool* found) {
    std::optional<QVariantList> before;
    QStringList all;
    // The whole row is read first so the step can restore it. A row that is already gone is not an
    // error: found turns false and nothing is written.
    if (Status s = db_.readRowValues(table, rowid, &before, &all); !s)
        return s;
    if (found)
        *found = before.has_value();
    if (!before)
        return {};
    RowTable stored;
    // The rowid is bound last to fill the trailing "WHERE rowid = ?" that update() and remove()
    // both end with.
    if (Status s = db_.executeReturning(sql, values + QVariantList{rowid}, &stored); !s)
        return s;
    return written(table, rowid, std::move(before), all, stored, false);
}

Status SessionStore::Writer::update(const QString& table, qint64 rowid, const QStringList& columns,
                                    const QVariantList& values, bool* found) {
    QStringList sets;
    // The values must come in the same order as columns, because the rowid bind follows them.
    for (const QString& c : columns)
        sets << sqlite::quoteIdentifier(c) + QStringLiteral(" = ?");
    return rewrite(table, rowid,
                   QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                           .arg(sqlite::quoteIdentifier(table), sets.join(QLatin1Char(','))) +
                       kReturning,
                   values, found);
}

Status SessionStore::Writer::remove(const QString& table, qint64 rowid, bool* found) {
    // Returns nothing: the row is gone.
    return rewrite(
        table, rowid,
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sqlite::quoteIdentifier(table)), {},
        found);
}

Status SessionStore::Writer::matching(const QString& table, qint64 rowid, const ReadRow& read,
                                      const RowTable& held, bool* same) {
    QVariantList binds;
    const QString condition = sameRecordCondition(held, rowid, read, &binds);
    RowTable rows;
    // Runs inside the step's transaction, so nothing can change the row between this test and the
    // write that follows.
    if (Status s = db_.executeReturning(QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                                            .arg(sqlite::quoteIdentifier(table), condition),
                                        binds, &rows);
        !s)
        return s;
    *same = rows.rowCount() == 1;
    return {};
}

// The held rows take what a committed step stored, and whoever shows them is told.
void SessionStore::settle(const Pass& pass) {
    // Only tables already held are updated. Others will be read in full the next time they are
    // looked at.
    for (const Pass::Kept& k : pass.kept) {
        const auto it = tables_.find(k.table.toLower());
        if (it == tables_.end())
            continue;
        RowTable& rows = it->second->rows;
        const qint64 rowid = k.stored.rowid(0);
        const int row = rows.find(rowid);
        // An empty before tells listeners that the row is new to them.
        QStringList before = row >= 0 ? rows.texts(row) : QStringList();
        // A row still held with a new row's rowid is a record removed by someone else: whoever
        // shows it keeps it as it was, and nobody takes it for the new one.
        if (k.added && row >= 0) {
            rows.remove(rowid);
            emit rowRemoved(k.table, rowid, before);
            before.clear();
        }
        rows.store(rowid, k.stored.texts(0));
        emit rowStored(k.table, rowid, before);
    }
    for (const auto& [table, rowid] : pass.removed)
        forget(table, rowid);
}

void SessionStore::finish(Pass& pass, const QString& verb) {
    settle(pass);
    // A step that touched no row is settled but never announced.
    if (pass.step.rows.empty())
        return;
    if (pass.step.name.isEmpty())
        pass.step.name = stepName(verb, pass.step.rows.front());
    emit stepWritten(pass.step);
}

Status SessionStore::change(const QString& name, const std::function<Status(Writer&)>& body) {
    Pass done;
    if (Status s = runStep(
            [&](Pass& pass) {
                Writer writer(*db_, pass);
                return body(writer);
            },
            &done);
        !s)
        return s;
    // The caller's name is set before finish(), so the verb passed there is not used to name this
    // step.
    done.step.name = name;
    finish(done, {});
    return {};
}

Status SessionStore::update(const QString& table, qint64 rowid, const ReadRow& read,
                            const Values& values, bool* stale) {
    *stale = false;
    // A table that has never been read cannot be updated, because its column indices could not be
    // turned into names.
    const auto it = tables_.find(table.toLower());
    if (!isOpen() || it == tables_.end())
        return Status::failure(QStringLiteral("The session file is closed."));
    const RowTable& held = it->second->rows;
    QStringList columns;
    QVariantList binds;
    // Values maps held column indices to texts. Each index becomes a column name, and an empty
    // text becomes NULL.
    for (const auto& [column, text] : values) {
        columns << held.columns.value(column);
        binds << storedValue(text);
    }
    Pass done;
    Status s = runStep(
        [&](Pass& pass) {
            Writer writer(*db_, pass);
            bool same = false;
            // Compares against held, the rows as they were when the user saw the record.
            if (Status m = writer.matching(table, rowid, read, held, &same); !m)
                return m;
            if (!same) {
                *stale = true;
                return Status::failure(changedMeanwhileMessage(
                    holds(table, rowid)
                        ? QStringLiteral("The record was changed or replaced meanwhile, so the "
                                         "change to it could not be kept.")
                        : QStringLiteral("The record was removed meanwhile, so the change to it "
                                         "could not be kept."),
                    path_));
            }
            return writer.update(table, rowid, columns, binds);
        },
        &done);
    if (!s)
        return s;
    finish(done, QStringLiteral("Save"));
    return {};
}

Status SessionStore::insert(const QString& table, const Values& values, qint64* rowid) {
    const auto it = tables_.find(table.toLower());
    if (!isOpen() || it == tables_.end())
        return Status::failure(QStringLiteral("The session file is closed."));
    const RowTable& held = it->second->rows;
    QStringList columns;
    QVariantList binds;
    for (const auto& [column, text] : values) {
        columns << held.columns.value(column);
        binds << storedValue(text);
    }
    Pass done;
    if (Status s = runStep(
            [&](Pass& pass) {
                Writer writer(*db_, pass);
                return writer.insert(table, columns, binds, rowid);
            },
            &done);
        !s)
        return s;
    finish(done, QStringLiteral("Add"));
    return {};
}

Status SessionStore::remove(const QString& table, qint64 rowid, const ReadRow& read,
                            bool* removed) {
    int count = 0;
    // A single removal takes the same path as a group one, and removed is true only when a row was
    // actually deleted.
    const Status s = removeTogether({{table, rowid, read}}, &count);
    *removed = count > 0;
    return s;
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
    // Every held column is listed, so the later match compares the whole record and not just the
    // shown columns.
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

Status SessionStore::removeTogether(const std::vector<Removal>& removals, int* removed) {
    *removed = 0;
    if (!isOpen())
        return Status::failure(QStringLiteral("The session file is closed."));
    const QString changedText =
        removals.size() == 1
            ? QStringLiteral("The record was changed or replaced meanwhile, so it was not "
                             "deleted.")
            : QStringLiteral("A record was changed or replaced meanwhile, so none of them was "
                             "deleted.");
    Pass done;
    int count = 0;
    if (Status s = runStep(
            [&](Pass& pass) {
                // Reset because runStep may run the body a second time after reopening.
                count = 0;
                Writer writer(*db_, pass);
                for (const Removal& r : removals) {
                    const auto it = tables_.find(r.table.toLower());
                    if (it == tables_.end())
                        return Status::failure(QStringLiteral("The session file is closed."));
                    bool same = false;
                    if (Status m =
                            writer.matching(r.table, r.rowid, r.read, it->second->rows, &same);
                        !m)
                        return m;
                    // A record that is already gone is what the user asked for; one that
                    // another record has taken the place of is left alone.
                    if (!same) {
                        // One changed record fails the whole step, and the rollback keeps every
                        // other deletion from happening too.
                        if (holds(r.table, r.rowid))
                            return Status::failure(changedMeanwhileMessage(changedText, path_));
                        // Dropping an already-gone row from the held rows costs nothing in the
                        // file, and it is not counted as deleted.
                        pass.removed.push_back({r.table, r.rowid});
                        continue;
                    }
                    if (Status w = writer.remove(r.table, r.rowid); !w)
                        return w;
                    ++count;
                }
                return Status();
            },
            &done);
        !s)
        return s;
    *removed = count;
    finish(done, QStringLiteral("Delete"));
    return {};
}

// A step is taken back, or made again, only over the rows exactly as it left them (as they were
// before it): a record another program changed since is never overwritten.
Status SessionStore::replay(const ChangeStep& step, bool back) {
    Pass done;
    if (Status s = runStep(
            [&](Pass& pass) {
                Writer writer(*db_, pass);
                const auto n = static_cast<qsizetype>(step.rows.size());
                for (qsizetype k = 0; k < n; ++k) {
                    // Undoing walks the rows last to first, so a row touched twice in the step
                    // returns through its states in reverse.
                    const RowChange& c = step.rows[static_cast<size_t>(back ? n - 1 - k : k)];
                    const std::optional<QVariantList>& from = back ? c.after : c.before;
                    const std::optional<QVariantList>& to = back ? c.before : c.after;
                    std::optional<QVariantList> now;
                    if (Status r = db_->readRowValues(c.table, c.rowid, &now); !r)
                        return r;
                    // If any row differs from what the step left, the whole replay fails and is
                    // rolled back.
                    if (!sameStoredRow(now, from))
                        return Status::failure(replayRefusal(step, back));
                    Status w;
                    // A row on both sides is updated. A row only after is re-inserted with its old
                    // rowid, so later rows of the step still find it. A row only before is
                    // deleted.
                    if (from && to)
                        w = writer.update(c.table, c.rowid, c.columns, *to);
                    else if (to)
                        w = writer.insert(c.table, QStringList{QStringLiteral("rowid")} + c.columns,
                                          QVariantList{c.rowid} + *to);
                    else
                        w = writer.remove(c.table, c.rowid);
                    if (!w)
                        return w;
                }
                return Status();
            },
            &done);
        !s)
        return s;
    // Only settled, with no stepWritten, so an undo or redo is not itself recorded as a new step.
    settle(done);
    return {};
}

QString SessionStore::replayRefusal(const ChangeStep& step, bool back) const {
    // Names the step, which way it failed and the file and folder, and tells the user to show the
    // records again.
    const QFileInfo file(path_);
    return QStringLiteral("\"%1\" was not %2: records it changed were changed since by another "
                          "program, or another window of this one, in the session file \"%3\" "
                          "in the folder \"%4\". Nothing was changed. Show the records again to "
                          "see them as they are now.")
        .arg(step.name, back ? QStringLiteral("undone") : QStringLiteral("done again"),
             file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

} // namespace tallowby
