#include "data/boundsource.h"

#include <algorithm>

namespace tallowby {

BoundSource::BoundSource(const QString& name, QObject* parent)
    : QObject(parent), closings_(Engine::instance().closings()) {
    setObjectName(name);
}

void BoundSource::setDatabaseName(const QString& path) {
    if (path != databaseName_ && store_) {
        disconnect(store_.get(), nullptr, this, nullptr);
        // The rows were the other file's store's: they go with it, until the source is read.
        rows_ = nullptr;
        store_.reset();
    }
    databaseName_ = path;
}

bool BoundSource::isClosed() const {
    return closed_ || closings_ != Engine::instance().closings() || (store_ && !store_->isOpen());
}

Status BoundSource::ensureStore() {
    if (isClosed()) {
        closed_ = true;
        return Status::failure(
            QStringLiteral("The session file was closed; choose the session again to go on."));
    }
    if (store_)
        return {};
    if (databaseName_.isEmpty())
        return Status::failure(QStringLiteral("No session file is chosen."));
    Status s;
    store_ = storeSource_ ? storeSource_(&s) : Engine::instance().openStore(databaseName_, &s);
    if (!store_)
        return s;
    SessionStore* store = store_.get();
    connect(store, &SessionStore::rowStored, this, &BoundSource::onRowStored);
    connect(store, &SessionStore::rowRemoved, this, &BoundSource::onRowRemoved);
    connect(store, &SessionStore::tableRead, this, &BoundSource::onTableRead);
    connect(store, &SessionStore::closed, this, [this] {
        if (pending_) {
            pending_.reset();
            emit editGivenUp();
        }
    });
    return {};
}

Status BoundSource::readRecordSource(SessionStore::Selection* out) {
    if (Status s = ensureStore(); !s)
        return s;
    if (recordSource_.isEmpty())
        return Status::failure(QStringLiteral("The data source has no record source."));
    busy_ = true;
    const Status s = store_->select(recordSource_, out);
    busy_ = false;
    return s;
}

void BoundSource::take(SessionStore::Selection&& selection) {
    rows_ = selection.rows;
    columns_ = std::move(selection.columns);
    tableColumns_ = std::move(selection.tableColumns);
    rowids_ = std::move(selection.rowids);
    table_ = recordSource_.table;
    readSource_ = recordSource_;
    asRead_.clear();
}

Status BoundSource::refresh() {
    if (Status s = writePending(); !s) {
        // The edit stays on the rows it was typed into: a later read of the rows must not swap
        // them for another record source's, nor a new row begin in another table.
        if (!table_.isEmpty())
            recordSource_ = readSource_;
        return s;
    }
    SessionStore::Selection selection;
    if (Status s = readRecordSource(&selection); !s)
        return s;
    take(std::move(selection));
    pos_ = 0; // on the first row, or past the end of an empty result
    emit rowsReset();
    emit currentChanged();
    return {};
}

Status BoundSource::requery() {
    const bool onRow = pos_ >= 0 && pos_ < recordCount();
    const qint64 rowid = onRow ? rowids_[static_cast<size_t>(pos_)] : -1;
    const QStringList shown = rowid >= 0 ? shownRow(pos_) : QStringList();
    SessionStore::Selection result;
    if (Status s = readRecordSource(&result); !s)
        return s;
    const bool sameShape =
        result.columns == columns_ && recordSource_.table.compare(table_, Qt::CaseInsensitive) == 0;
    if (!sameShape && pending_)
        return Status::failure(QStringLiteral("The rows cannot be read again while an edit of "
                                              "them is pending."));
    const int before = pos_;
    int pos = sameShape && !onRow && pos_ < 0 ? -1 : 0;
    if (sameShape && !onRow && pos_ >= 0)
        pos = static_cast<int>(result.rowids.size()); // past the last row
    const auto at = std::find(result.rowids.begin(), result.rowids.end(), rowid);
    const bool onRecord = sameShape && rowid >= 0;
    int found =
        onRecord && at != result.rowids.end() ? static_cast<int>(at - result.rowids.begin()) : -1;
    // The record being edited keeps the values it was read with: its edit is written against
    // them. A record that no longer fits the record source is still the current one.
    const bool keep = onRecord && ((pending_ && !pending_->isNew) ||
                                   (found < 0 && store_->holds(recordSource_.table, rowid)));
    take(std::move(result));
    if (keep) {
        if (found < 0) {
            rowids_.push_back(rowid);
            found = recordCount() - 1;
        }
        if (heldRow(rowid) != shown)
            asRead_[rowid] = shown;
    }
    if (onRecord)
        pos = found >= 0 ? found : std::min(before, recordCount());
    if (pending_ && pending_->isNew) {
        rowids_.push_back(-1);
        pos = recordCount() - 1;
    }
    pos_ = pos;
    emit rowsReset();
    emit currentChanged();
    return {};
}

bool BoundSource::isOpen() const {
    return store_ && !isClosed();
}

bool BoundSource::hasCurrentRecord() const {
    return isOpen() && pos_ >= 0 && pos_ < recordCount();
}

qint64 BoundSource::currentRowid() const {
    return hasCurrentRecord() ? rowids_[static_cast<size_t>(pos_)] : -1;
}

int BoundSource::rowOf(qint64 rowid) const {
    if (rowid < 0)
        return -1;
    const auto it = std::find(rowids_.begin(), rowids_.end(), rowid);
    return it == rowids_.end() ? -1 : static_cast<int>(it - rowids_.begin());
}

Status BoundSource::moveTo(const std::function<std::optional<int>()>& target) {
    if (!isOpen())
        return Status::failure(QStringLiteral("There is no open cursor."));
    if (Status s = writePending(); !s)
        return s;
    // The target is worked out after the write, which can drop a blank new row.
    const std::optional<int> pos = target();
    if (!pos)
        return Status::failure(QStringLiteral("No current record."));
    pos_ = std::clamp(*pos, -1, recordCount());
    emit currentChanged();
    return {};
}

Status BoundSource::moveFirst() {
    return moveTo([this] { return recordCount() == 0 ? std::nullopt : std::optional<int>(0); });
}

Status BoundSource::moveLast() {
    return moveTo([this] {
        return recordCount() == 0 ? std::nullopt : std::optional<int>(recordCount() - 1);
    });
}

Status BoundSource::moveNext() {
    if (isOpen() && eof())
        return Status::failure(QStringLiteral("No current record."));
    return moveTo([this]() -> std::optional<int> { return pos_ + 1; });
}

Status BoundSource::movePrevious() {
    if (isOpen() && pos_ < 0)
        return Status::failure(QStringLiteral("No current record."));
    return moveTo([this]() -> std::optional<int> { return pos_ - 1; });
}

Status BoundSource::moveToRowid(qint64 rowid) {
    return moveTo([this, rowid] {
        const int row = rowOf(rowid);
        return row < 0 ? std::nullopt : std::optional<int>(row);
    });
}

void BoundSource::setPastEnd() {
    pos_ = recordCount();
    emit currentChanged();
}

Status BoundSource::addNew() {
    if (!isOpen())
        return Status::failure(QStringLiteral("There is no open cursor."));
    if (Status s = writePending(); !s)
        return s;
    rowids_.push_back(-1);
    pos_ = recordCount() - 1;
    pending_ = Pending{true, {}, {}};
    emit rowsReset();
    emit currentChanged();
    return {};
}

Status BoundSource::deleteCurrent() {
    return deleteCurrentWith({});
}

Status BoundSource::deleteCurrentWith(const std::vector<SessionStore::Removal>& others) {
    if (!hasCurrentRecord())
        return Status::failure(QStringLiteral("No current record."));
    // A row that never reached the file only has to be forgotten.
    const bool wasNew = pending_ && pending_->isNew;
    std::vector<SessionStore::Removal> removals;
    if (!wasNew)
        removals.push_back({table_, currentRowid(), readRow()});
    removals.insert(removals.end(), others.begin(), others.end());
    if (!removals.empty()) {
        pending_.reset();
        int count = 0;
        busy_ = true;
        // One record alone goes the plain way; with others, all in one transaction.
        bool removedOwn = false;
        const Status s =
            removals.size() == 1 && !wasNew
                ? store_->remove(table_, currentRowid(), removals.front().read, &removedOwn)
                : store_->removeTogether(removals, &count);
        busy_ = false;
        if (!s) {
            emit editGivenUp();
            return s;
        }
        if (removedOwn || count > 0)
            emit written();
    }
    pending_.reset();
    asRead_.erase(rowids_[static_cast<size_t>(pos_)]);
    removeRow(pos_);
    emit rowsReset();
    emit currentChanged();
    return {};
}

Status BoundSource::copyRows(const Query& query, ResultSet* out) {
    if (Status s = ensureStore(); !s)
        return s;
    return store_->copy(query, out);
}

Status BoundSource::removalsOf(const Query& query, std::vector<SessionStore::Removal>* out) {
    if (Status s = ensureStore(); !s)
        return s;
    // Not busy: should the table be read anew, the rows shown here stay as they were read.
    return store_->removalsOf(query, out);
}

int BoundSource::columnIndex(const QString& column) const {
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList BoundSource::columnsOf(const QStringList& tableTexts) const {
    QStringList texts;
    for (int c : tableColumns_)
        texts << tableTexts.value(c);
    return texts;
}

QStringList BoundSource::heldRow(qint64 rowid) const {
    if (auto it = asRead_.find(rowid); it != asRead_.end())
        return it->second;
    const int row = rows_ && rowid >= 0 ? rows_->find(rowid) : -1;
    return row >= 0 ? columnsOf(rows_->texts(row)) : QStringList();
}

QStringList BoundSource::shownRow(int row) const {
    if (pending_ && row == pos_)
        return pending_->read;
    return heldRow(rowids_[static_cast<size_t>(row)]);
}

QString BoundSource::cellText(int row, int column) const {
    if (row < 0 || row >= recordCount() || column < 0 || column >= columns_.size())
        return {};
    if (pending_ && row == pos_) {
        if (auto it = pending_->values.find(column); it != pending_->values.end())
            return it->second;
        return pending_->read.value(column);
    }
    const qint64 rowid = rowids_[static_cast<size_t>(row)];
    if (rowid < 0 || !rows_)
        return {};
    if (auto it = asRead_.find(rowid); it != asRead_.end())
        return it->second.value(column);
    return rows_->cell(rows_->find(rowid), tableColumns_[static_cast<size_t>(column)]);
}

QString BoundSource::fieldText(const QString& column) const {
    if (!hasCurrentRecord())
        return {};
    return cellText(pos_, columnIndex(column));
}

bool BoundSource::setFieldText(const QString& column, const QString& text) {
    const int c = columnIndex(column);
    if (!hasCurrentRecord() || c < 0)
        return false;
    if (!pending_)
        pending_ = Pending{false, {}, shownRow(pos_)};
    pending_->values[c] = text;
    emit currentChanged();
    return true;
}

QString BoundSource::readFieldText(const QString& column) const {
    const int c = columnIndex(column);
    if (!hasCurrentRecord() || c < 0)
        return {};
    return shownRow(pos_).value(c);
}

void BoundSource::revertPending() {
    if (!pending_)
        return;
    if (!pending_->isNew) {
        cancelPending();
        return;
    }
    pending_->values.clear();
    emit currentChanged();
}

void BoundSource::cancelPending() {
    if (!pending_)
        return;
    const bool wasNew = pending_->isNew;
    pending_.reset();
    if (wasNew && pos_ >= 0 && pos_ < recordCount()) {
        removeRow(pos_);
        emit rowsReset();
    }
    emit currentChanged();
}

SessionStore::ReadRow BoundSource::readRow() const {
    return {tableColumns_, shownRow(pos_)};
}

Status BoundSource::checkPending() const {
    if (!pending_ || !valueCheck_)
        return {};
    for (const auto& [column, typed] : pending_->values) {
        QString text = typed;
        if (Status s = valueCheck_(columns_.at(column), &text); !s)
            return s;
    }
    return {};
}

Status BoundSource::writePending() {
    if (!pending_)
        return {};
    if (!isOpen())
        return Status::failure(QStringLiteral("The edit cannot be saved: the session file is "
                                              "closed."));
    SessionStore::Values values;
    for (const auto& [column, typed] : pending_->values) {
        QString text = typed;
        if (valueCheck_) {
            if (Status s = valueCheck_(columns_.at(column), &text); !s)
                return s;
        }
        values[tableColumns_[static_cast<size_t>(column)]] = text;
    }
    const bool isNew = pending_->isNew;
    if (!values.empty()) {
        busy_ = true;
        bool stale = false;
        qint64 rowid = -1;
        const Status s = isNew ? store_->insert(table_, values, &rowid)
                               : store_->update(table_, currentRowid(), readRow(), values, &stale);
        busy_ = false;
        if (stale) {
            // The record went or is no longer the one that was read: there is nothing the edit
            // could be kept in, so nothing is written and it is given up; the fields still show
            // what was typed, and the caller says why.
            pending_.reset();
            emit editGivenUp();
            return s;
        }
        if (!s)
            return s;
        if (isNew)
            rowids_[static_cast<size_t>(pos_)] = rowid;
        asRead_.erase(currentRowid());
        emit written();
    }
    pending_.reset();
    if (isNew && values.empty()) {
        // A new row the user never typed into is not worth a record.
        removeRow(pos_);
        emit rowsReset();
    }
    return {};
}

// Another source of the program wrote a row: the same record read here takes the values now
// stored, so that an edit of it here is not taken for one of a record changed by someone else.
// Only the record as the writer read it; an older or a removed one stays as read here.
void BoundSource::onRowStored(const QString& table, qint64 rowid, const QStringList& before) {
    if (busy_ || before.isEmpty() || table.compare(table_, Qt::CaseInsensitive) != 0)
        return;
    const int row = rowOf(rowid);
    if (row < 0)
        return;
    const QStringList read = columnsOf(before);
    if (auto it = asRead_.find(rowid); it != asRead_.end() && it->second == read)
        asRead_.erase(it);
    if (pending_ && !pending_->isNew && row == pos_ && pending_->read == read)
        pending_->read = heldRow(rowid);
    // Typed text still pending here stays shown over the stored values.
    if (row == pos_)
        emit currentChanged();
}

void BoundSource::onRowRemoved(const QString& table, qint64 rowid, const QStringList& before) {
    if (busy_ || table.compare(table_, Qt::CaseInsensitive) != 0 || rowOf(rowid) < 0)
        return;
    asRead_.try_emplace(rowid, columnsOf(before));
}

// The file was read anew for another source: what this one shows stays as it read it.
void BoundSource::onTableRead(const QString& table, const RowTable& before) {
    if (busy_ || table.compare(table_, Qt::CaseInsensitive) != 0)
        return;
    for (qint64 rowid : rowids_) {
        const int old = before.find(rowid);
        if (rowid < 0 || old < 0 || asRead_.count(rowid))
            continue;
        const QStringList read = columnsOf(before.texts(old));
        if (heldRow(rowid) != read)
            asRead_.emplace(rowid, read);
    }
}

Status BoundSource::reopen() {
    if (!isClosed())
        return {};
    const bool hadRows = store_ != nullptr;
    // The rows read before stay readable until they are read anew.
    const std::shared_ptr<SessionStore> before = store_;
    if (store_)
        disconnect(store_.get(), nullptr, this, nullptr);
    store_.reset();
    closed_ = false;
    closings_ = Engine::instance().closings();
    if (!hadRows)
        return {};
    Status s = ensureStore();
    closed_ = !s;
    if (s)
        s = requery();
    // Rows that were not read anew were the old store's, which goes now.
    if (!s)
        rows_ = nullptr;
    return s;
}

Status BoundSource::followReplacedFile() {
    if (!isOpen() || pending_ || !store_->fileReplaced())
        return {};
    // The rows read before are of a file nobody sees any more: none of them is kept.
    return refresh();
}

void BoundSource::close() {
    pending_.reset();
    closed_ = true;
    // The connection closes with the last of its holders: the window's three sources, or the
    // session change that checked the file for the window that follows.
    if (store_)
        disconnect(store_.get(), nullptr, this, nullptr);
    store_.reset();
}

} // namespace tallowby
