#include "data/boundsource.h"

#include "data/sqlitehandle.h"
#include "data/writefailure.h"

#include <sqlite3.h>

#include <algorithm>

namespace tallowby {

namespace {

// An emptied field stores no value, as a blank field always has.
QVariant storedValue(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

BoundSource::BoundSource(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
    Engine::instance().registerSource(this);
}

BoundSource::~BoundSource() {
    Engine::instance().unregisterSource(this);
}

void BoundSource::setDatabaseName(const QString& path) {
    if (path != databaseName_)
        db_.reset();
    databaseName_ = path;
}

Status BoundSource::ensureDatabase() {
    if (closed_ || (db_ && !db_->isOpen())) {
        closed_ = true;
        return Status::failure(
            QStringLiteral("The session file was closed; choose the session again to go on."));
    }
    if (db_)
        return {};
    if (databaseName_.isEmpty())
        return Status::failure(QStringLiteral("No session file is chosen."));
    Status s;
    db_ = Engine::instance().openDatabase(databaseName_, &s);
    return s;
}

Status BoundSource::readRecordSource(TextTable* out) {
    if (Status s = ensureDatabase(); !s)
        return s;
    if (recordSource_.isEmpty())
        return Status::failure(QStringLiteral("The data source has no record source."));
    return db_->selectTexts(recordSource_, out);
}

Status BoundSource::refresh() {
    if (Status s = writePending(); !s)
        return s;
    TextTable result;
    if (Status s = readRecordSource(&result); !s)
        return s;
    rows_ = std::move(result);
    table_ = recordSource_.table;
    pos_ = 0; // on the first row, or past the end of an empty result
    emit rowsReset();
    emit currentChanged();
    return {};
}

int BoundSource::rowOf(const TextTable& table, qint64 rowid) const {
    if (rowid < 0)
        return -1;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.rowid(r) == rowid)
            return r;
    }
    return -1;
}

bool BoundSource::stillInTable(qint64 rowid) const {
    ResultSet found;
    const Query q{QStringLiteral("Select rowid From %1 Where rowid = CAST(? AS INTEGER)")
                      .arg(sqlite::quoteIdentifier(table_)),
                  {QString::number(rowid)},
                  table_};
    return db_->select(q, &found).ok() && !found.rows.empty();
}

Status BoundSource::requery() {
    TextTable result;
    if (Status s = readRecordSource(&result); !s)
        return s;
    const bool sameShape = result.columns == rows_.columns &&
                           recordSource_.table.compare(table_, Qt::CaseInsensitive) == 0;
    if (!sameShape && pending_)
        return Status::failure(QStringLiteral("The rows cannot be read again while an edit of "
                                              "them is pending."));
    const bool onRow = pos_ >= 0 && pos_ < rows_.rowCount();
    const qint64 rowid = onRow ? rows_.rowid(pos_) : -1;
    int pos = 0;
    if (sameShape && !onRow)
        pos = pos_ < 0 ? -1 : result.rowCount(); // before the first row, or past the last
    if (sameShape && onRow && rowid >= 0) {
        int found = rowOf(result, rowid);
        // The record being edited keeps the values it was read with: its edit is written
        // against them. A record that no longer fits the record source is still the current one.
        const bool keep = (pending_ && !pending_->isNew) || (found < 0 && stillInTable(rowid));
        if (keep) {
            if (found < 0) {
                result.appendBlankRow(rowid);
                found = result.rowCount() - 1;
            }
            for (int c = 0; c < result.columnCount(); ++c)
                result.setCell(found, c, rows_.cell(pos_, c));
        }
        if (found >= 0)
            pos = found;
        else
            pos = std::min(pos_, result.rowCount());
    }
    if (pending_ && pending_->isNew) {
        result.appendBlankRow(-1);
        pos = result.rowCount() - 1;
    }
    rows_ = std::move(result);
    table_ = recordSource_.table;
    pos_ = pos;
    emit rowsReset();
    emit currentChanged();
    return {};
}

bool BoundSource::isOpen() const {
    return db_ && db_->isOpen() && !closed_;
}

bool BoundSource::eof() const {
    return pos_ >= rows_.rowCount();
}
bool BoundSource::bof() const {
    return pos_ < 0 || (rows_.rowCount() == 0);
}

bool BoundSource::hasCurrentRecord() const {
    return isOpen() && pos_ >= 0 && pos_ < rows_.rowCount();
}

qint64 BoundSource::currentRowid() const {
    return hasCurrentRecord() ? rows_.rowid(pos_) : -1;
}

qint64 BoundSource::rowidAt(int row) const {
    return row >= 0 && row < rows_.rowCount() ? rows_.rowid(row) : -1;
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
    pos_ = std::clamp(*pos, -1, rows_.rowCount());
    emit currentChanged();
    return {};
}

Status BoundSource::moveFirst() {
    return moveTo([this]() -> std::optional<int> {
        if ((rows_.rowCount() == 0))
            return std::nullopt;
        return 0;
    });
}

Status BoundSource::moveLast() {
    return moveTo([this]() -> std::optional<int> {
        if ((rows_.rowCount() == 0))
            return std::nullopt;
        return rows_.rowCount() - 1;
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
    return moveTo([this, rowid]() -> std::optional<int> {
        const int row = rowOf(rows_, rowid);
        if (row < 0)
            return std::nullopt;
        return row;
    });
}

void BoundSource::setPastEnd() {
    pos_ = rows_.rowCount();
    emit currentChanged();
}

Status BoundSource::addNew() {
    if (!isOpen())
        return Status::failure(QStringLiteral("There is no open cursor."));
    if (Status s = writePending(); !s)
        return s;
    rows_.appendBlankRow(-1);
    pos_ = rows_.rowCount() - 1;
    pending_ = Pending{true, {}};
    emit rowsReset();
    emit currentChanged();
    return {};
}

Status BoundSource::deleteCurrent() {
    if (!hasCurrentRecord())
        return Status::failure(QStringLiteral("No current record."));
    if (pending_ && pending_->isNew) {
        // A row that never reached the file only has to be forgotten.
        pending_.reset();
    } else {
        pending_.reset();
        QVariantList values;
        const QString condition = sameRecordCondition(&values);
        int changed = 0;
        if (Status s = db_->execute(QStringLiteral("DELETE FROM %1 WHERE %2")
                                        .arg(sqlite::quoteIdentifier(table_), condition),
                                    values, nullptr, &changed);
            !s)
            return s;
        // A record that is already gone is what the user asked for; one that another record
        // has taken the place of is left alone.
        if (changed == 0 && stillInTable(rows_.rowid(pos_)))
            return Status::failure(changedMeanwhileMessage(
                QStringLiteral("The record was changed or replaced meanwhile, so it was not "
                               "deleted."),
                databaseName_));
        emit written();
    }
    rows_.removeRow(pos_);
    emit rowsReset();
    emit currentChanged();
    return {};
}

int BoundSource::columnIndex(const QString& column) const {
    for (int i = 0; i < rows_.columnCount(); ++i) {
        if (rows_.columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString BoundSource::cellText(int row, int column) const {
    if (row < 0 || row >= rows_.rowCount() || column < 0 || column >= rows_.columnCount())
        return {};
    if (pending_ && row == pos_) {
        auto it = pending_->values.find(column);
        if (it != pending_->values.end())
            return it->second;
    }
    return rows_.cell(row, column);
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
        pending_ = Pending{};
    pending_->values[c] = text;
    emit currentChanged();
    return true;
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
    if (wasNew && pos_ >= 0 && pos_ < rows_.rowCount()) {
        rows_.removeRow(pos_);
        emit rowsReset();
    }
    emit currentChanged();
}

Status BoundSource::write(const QString& sql, const QVariantList& values, TextTable* stored) {
    int changed = 0;
    Status s = db_->executeReturning(sql, values, stored, &changed);
    // A connection made while the file could not be written stays read-only: when the file
    // takes writes again, open it anew and try once more.
    if (!s && (db_->lastErrorCode() & 0xff) == SQLITE_READONLY && db_->reopen().ok())
        s = db_->executeReturning(sql, values, stored, &changed);
    if (s && changed > 0)
        emit written();
    return s;
}

QString BoundSource::returningColumns() const {
    QStringList names{QStringLiteral("rowid")};
    for (const QString& column : rows_.columns)
        names << sqlite::quoteIdentifier(column);
    return QStringLiteral(" RETURNING ") + names.join(QLatin1Char(','));
}

// SQLite gives a rowid again once a table is emptied, and another program may delete rows and
// add others meanwhile: a rowid alone does not say that the row is still the record that was read.
// So a row is only written or deleted while it still holds every value read from it, compared as
// the text the fields showed (a missing value shows as an empty text).
QString BoundSource::sameRecordCondition(QVariantList* values) const {
    QStringList conditions{QStringLiteral("rowid = ?")};
    *values << rows_.rowid(pos_);
    for (int c = 0; c < rows_.columnCount(); ++c) {
        conditions << QStringLiteral("coalesce(CAST(%1 AS TEXT), '') = ? COLLATE BINARY")
                          .arg(sqlite::quoteIdentifier(rows_.columns.at(c)));
        *values << rows_.cell(pos_, c);
    }
    return conditions.join(QStringLiteral(" AND "));
}

void BoundSource::takeStored(const TextTable& stored, bool wasRead) {
    QStringList before;
    for (int c = 0; c < rows_.columnCount(); ++c)
        before << rows_.cell(pos_, c);
    rows_.setRowid(pos_, stored.rowid(0));
    for (int c = 0; c < rows_.columnCount() && c < stored.columnCount(); ++c)
        rows_.setCell(pos_, c, stored.cell(0, c));
    // No other source has read a row that was only just added: one of theirs with its rowid is
    // a removed record, which must not take the new one's values.
    if (!wasRead)
        return;
    for (BoundSource* other : Engine::instance().sources()) {
        if (other != this)
            other->rowStored(databaseName_, table_, {rows_.columns, before}, stored);
    }
}

void BoundSource::rowStored(const QString& path, const QString& table, const ReadRow& read,
                            const TextTable& stored) {
    if (path != databaseName_ || table.compare(table_, Qt::CaseInsensitive) != 0 ||
        stored.rowCount() != 1)
        return;
    bool current = false;
    for (int row = 0; row < rows_.rowCount(); ++row) {
        if (rows_.rowid(row) != stored.rowid(0))
            continue;
        // Only the record as the writer read it; an older or a removed one stays as read here.
        bool same = true;
        for (qsizetype c = 0; c < read.columns.size() && same; ++c) {
            const int mine = columnIndex(read.columns.at(c));
            same = mine < 0 || rows_.cell(row, mine) == read.texts.value(c);
        }
        if (!same)
            continue;
        for (int c = 0; c < stored.columnCount(); ++c) {
            if (const int mine = columnIndex(stored.columns.at(c)); mine >= 0)
                rows_.setCell(row, mine, stored.cell(0, c));
        }
        current = current || row == pos_;
    }
    // Typed text still pending here stays shown over the stored values.
    if (current)
        emit currentChanged();
}

Status BoundSource::writePending() {
    if (!pending_)
        return {};
    if (!isOpen())
        return Status::failure(QStringLiteral("The edit cannot be saved: the session file is "
                                              "closed."));
    Pending& p = *pending_;
    QStringList names;
    QVariantList values;
    for (const auto& [column, typed] : p.values) {
        QString text = typed;
        if (valueCheck_) {
            if (Status s = valueCheck_(rows_.columns.at(column), &text); !s)
                return s;
        }
        names << sqlite::quoteIdentifier(rows_.columns.at(column));
        values << storedValue(text);
    }
    // The row takes back what the file stored (a number typed as "5.0" is stored as 5), so that
    // the next edit of it is checked against the record as it now is.
    TextTable stored;
    if (p.isNew) {
        if (!names.isEmpty()) {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            if (Status s =
                    write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(sqlite::quoteIdentifier(table_),
                                       names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))) +
                              returningColumns(),
                          values, &stored);
                !s)
                return s;
            if (stored.rowCount() == 1)
                takeStored(stored, false);
        }
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        const QString condition = sameRecordCondition(&values);
        if (Status s = write(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                     .arg(sqlite::quoteIdentifier(table_),
                                          sets.join(QLatin1Char(',')), condition) +
                                 returningColumns(),
                             values, &stored);
            !s)
            return s;
        if (stored.rowCount() == 0) {
            // The record went or is no longer the one that was read: there is nothing the edit
            // could be kept in, so nothing is written and it is given up; the fields still show
            // what was typed, and the caller says why.
            pending_.reset();
            return Status::failure(changedMeanwhileMessage(
                stillInTable(rows_.rowid(pos_))
                    ? QStringLiteral("The record was changed or replaced meanwhile, so the change "
                                     "to it could not be kept.")
                    : QStringLiteral("The record was removed meanwhile, so the change to it could "
                                     "not be kept."),
                databaseName_));
        }
        takeStored(stored, true);
    }
    const bool blankNewRow = p.isNew && p.values.empty();
    pending_.reset();
    if (blankNewRow) {
        // A new row the user never typed into is not worth a record.
        rows_.removeRow(pos_);
        emit rowsReset();
    }
    return {};
}

Status BoundSource::reopen() {
    if (!closed_)
        return {};
    const bool hadRows = db_ != nullptr;
    closed_ = false;
    db_.reset();
    if (!hadRows)
        return {};
    if (Status s = ensureDatabase(); !s) {
        closed_ = true;
        return s;
    }
    return requery();
}

Status BoundSource::followReplacedFile() {
    if (!isOpen() || pending_ || !db_->fileReplaced())
        return {};
    // The rows read before are of a file nobody sees any more: none of them is kept.
    return refresh();
}

void BoundSource::close() {
    pending_.reset();
    closed_ = true;
    if (db_)
        db_->close();
}

} // namespace tallowby
