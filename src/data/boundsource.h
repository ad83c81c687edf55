// A data source that window fields are bound to: record source, cursor and write-back of edits.
#pragma once

#include "data/sessionstore.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>

namespace tallowby {

// Edits made through the bound fields, and a row begun with addNew(), are written back when the
// cursor moves, when the source is refreshed and when its window closes. A write that fails is
// returned to the caller with the engine's reason; the edit stays pending, it is never dropped.
// The rows themselves are the session file's store's: a source only holds which of them its
// record source selected, where its cursor is and what was typed.
class BoundSource : public QObject {
    Q_OBJECT
public:
    explicit BoundSource(const QString& name, QObject* parent = nullptr);
    ~BoundSource() override = default;

    void setDatabaseName(const QString& path);
    // Where the source gets the store of its file: the open session's, whose steps can be taken
    // back. Without one, the store open for the file is shared, or one is opened.
    using StoreSource = std::function<std::shared_ptr<SessionStore>(Status*)>;
    void setStoreSource(StoreSource source) { storeSource_ = std::move(source); }
    const QString& databaseName() const { return databaseName_; }

    void setRecordSource(const Query& query) { recordSource_ = query; }
    void setRecordSource(const QString& tableName) { recordSource_ = tableQuery(tableName); }
    const Query& recordSource() const { return recordSource_; }

    // Writes a pending edit, then runs the record source again; the cursor is on the first row.
    Status refresh();
    // Runs the record source again without writing anything, the cursor staying on its record. A
    // record that is still in the table stays in the rows even when it no longer fits the record
    // source (its week was changed, say); a pending edit stays pending, held against the values
    // read before, and a new row stays last.
    Status requery();

    bool isOpen() const; // there is a cursor that can be used
    bool eof() const { return pos_ >= recordCount(); }
    bool bof() const { return pos_ < 0 || recordCount() == 0; }
    bool hasCurrentRecord() const;
    int recordCount() const { return static_cast<int>(rowids_.size()); }
    int position() const { return pos_; }
    // The rowid of the current row in the table it was read from; -1 for a new row that is not
    // written yet, or when there is no current row.
    qint64 currentRowid() const;
    qint64 rowidAt(int row) const { // -1 when there is no such row
        return row >= 0 && row < recordCount() ? rowids_[static_cast<size_t>(row)] : -1;
    }
    // The table the rows were read from, where their edits are written.
    const QString& table() const { return table_; }

    // Each move writes a pending edit first; when that fails the cursor stays where it is.
    Status moveFirst();
    Status moveNext();
    Status movePrevious();
    Status moveLast();
    // Moves onto the row read with that rowid; fails, the cursor staying, when none was.
    Status moveToRowid(qint64 rowid);
    Status addNew();
    Status deleteCurrent();
    // Deletes the current record and, in the same step, the other records given: all of them or
    // none.
    Status deleteCurrentWith(const std::vector<SessionStore::Removal>& others);
    // The records another record source selects, as the file's store holds them, for a delete
    // together with the current one.
    Status removalsOf(const Query& query, std::vector<SessionStore::Removal>* out);

    // The rows another record source selects, copied out of the store this source reads.
    Status copyRows(const Query& query, ResultSet* out);

    // Leaves the cursor past the last row without writing; for walks that have already written.
    void setPastEnd();

    // The columns of the record source, as the engine names them.
    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& column) const; // without regard to case, -1 if absent

    // A cell of the rows read at the last refresh (pending edits shown), for the grid and walks.
    QString cellText(int row, int column) const;

    // The current row's value of a column as text; empty without a current row or column.
    QString fieldText(const QString& column) const;
    // The same as it was read, without what is typed.
    QString readFieldText(const QString& column) const;

    // An edit through a bound field; false when there is no current row or no such column.
    bool setFieldText(const QString& column, const QString& text);

    bool hasPendingEdit() const { return pending_.has_value(); }
    Status writePending();
    // Looks at each value of an edit before it is written, and may give it its one stored form;
    // a refusal leaves the whole edit pending and unwritten, and is the write's failure.
    using ValueCheck = std::function<Status(const QString& column, QString* text)>;
    void setValueCheck(ValueCheck check) { valueCheck_ = std::move(check); }
    // The value check's verdict on the pending edit, without writing it.
    Status checkPending() const;
    void cancelPending();
    // Forgets what was typed into the current row; a new row stays, blank, to be typed again.
    void revertPending();

    // Drops the cursor and its hold on the connection without writing (the engine was closed,
    // or the window goes).
    void close();
    // After close(): opens the file again and reads the rows anew, the cursor staying on its
    // record; a source that had read nothing before only becomes usable again.
    Status reopen();
    // Whether close() has left it without a connection.
    bool isClosed() const;
    // Reads the rows again when another file has taken the session file's name since they were
    // read, so that a walk over them counts the file as it now is. A pending edit stays.
    Status followReplacedFile();

signals:
    void rowsReset();      // the rows were read anew (or dropped)
    void currentChanged(); // another row is current, or its values changed
    void written();        // a row was written to, added to or deleted from the file
    // An edit was given up unwritten: its record was changed or removed meanwhile, or the file
    // was closed under it.
    void editGivenUp();

private:
    struct Pending {
        bool isNew = false;
        std::map<int, QString> values; // column index -> text
        QStringList read;              // the row's values when the edit began
    };

    Status ensureStore();
    Status readRecordSource(SessionStore::Selection* out);
    void take(SessionStore::Selection&& selection);
    QStringList heldRow(qint64 rowid) const; // as read here, or as the store holds it
    QStringList shownRow(int row) const;     // as read: without what is typed
    QStringList columnsOf(const QStringList& tableTexts) const;
    SessionStore::ReadRow readRow() const; // of the current row, for a write
    Status moveTo(const std::function<std::optional<int>()>& target);
    int rowOf(qint64 rowid) const;
    void removeRow(int row) { rowids_.erase(rowids_.begin() + row); }
    void onRowStored(const QString& table, qint64 rowid, const QStringList& before);
    void onRowRemoved(const QString& table, qint64 rowid, const QStringList& before);
    void onTableRead(const QString& table, const RowTable& before);

    QString databaseName_;
    Query recordSource_;
    std::shared_ptr<SessionStore> store_;
    bool closed_ = false;
    int closings_;      // the engine's count of closings when this source could last be used
    bool busy_ = false; // its own write or read is under way: the store's news of it is known

    QString table_;
    Query readSource_;               // the record source the rows were read from
    const RowTable* rows_ = nullptr; // the table's rows, as the store holds them
    QStringList columns_;
    std::vector<int> tableColumns_;
    std::vector<qint64> rowids_; // -1 for a new row not written yet
    // Records shown here that the file no longer holds as they were read: removed or changed
    // by someone else. They stay as read until the source reads its rows again.
    std::map<qint64, QStringList> asRead_;
    int pos_ = -1; // -1 before the first row (BOF), recordCount() past the last (EOF)
    std::optional<Pending> pending_;
    ValueCheck valueCheck_;
    StoreSource storeSource_;
};

} // namespace tallowby
