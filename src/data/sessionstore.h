// One open session file: one connection, each table's rows read once and held once, every
// change written through one path and told to whoever shows the rows.
#pragma once

#include "data/engine.h"
#include "data/rowtable.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace tallowby {

class SessionStore : public QObject {
    Q_OBJECT
public:
    ~SessionStore() override;

    const QString& path() const { return path_; }
    bool isOpen() const { return db_ && db_->isOpen(); }
    // Whether another file has taken the session file's name since it was opened.
    bool fileReplaced() const { return isOpen() && db_->fileReplaced(); }

    // What a record source selects: the rows of its table in the source's order, and for each
    // of its columns the table's column it shows.
    struct Selection {
        const RowTable* rows = nullptr; // the whole table, held by the store
        QStringList columns;            // as the engine names them
        std::vector<int> tableColumns;
        std::vector<qint64> rowids;
    };
    // Runs the record source on the file as it is now; a table that another connection changed
    // since it was read is read again.
    Status select(const Query& query, Selection* out);

    // The rows a record source selects, copied out of the held table, for a reader that keeps
    // them after the store has moved on (a report being printed).
    Status copy(const Query& query, ResultSet* out);

    // A mark that moves whenever another connection changed the file or the file was opened
    // anew, read without reading any table; the store's own writes are told by its signals.
    // None while the file is closed or cannot tell.
    std::optional<std::pair<int, qint64>> fileMark();

    // Whether the file's table still has a row with that rowid.
    bool holds(const QString& table, qint64 rowid);

    // The values a row showed when it was read, for the check that it is still that record.
    struct ReadRow {
        std::vector<int> columns; // of the table
        QStringList texts;        // an empty text for a missing value
    };
    using Values = std::map<int, QString>; // table column -> text; an empty text stores nothing

    // The one way a change reaches the file. A row is only written or deleted while it still
    // holds every value read from it: SQLite gives a rowid again once a table is emptied, and
    // another program may delete and add records meanwhile. A row that no longer is the record
    // read is left alone: *stale tells so, and the failure says what became of the record.
    Status update(const QString& table, qint64 rowid, const ReadRow& read, const Values& values,
                  bool* stale);
    Status insert(const QString& table, const Values& values, qint64* rowid);
    // A record that is already gone is what was asked for: *removed is false then.
    Status remove(const QString& table, qint64 rowid, const ReadRow& read, bool* removed);

    // A record to remove together with others, as it was read.
    struct Removal {
        QString table;
        qint64 rowid = -1;
        ReadRow read;
    };
    // The records a query selects as they are held now, each read in all its table's columns.
    Status removalsOf(const Query& query, std::vector<Removal>* out);
    // Removes the records in one transaction: every one of them, or none when any is no longer
    // the record read or the file refuses the change. One already gone counts as removed, as
    // remove() takes it; *removed counts those the file still held.
    Status removeTogether(const std::vector<Removal>& removals, int* removed);

    // The checks of the file's whole structure and values, on the store's connection.
    Status checkStructure() {
        return isOpen() ? db_->checkStructure()
                        : Status::failure(QStringLiteral("The session file is closed."));
    }

    // Drops the connection; what was read stays readable until the store goes.
    void close();

signals:
    // A row of a table now holds other values (before: the table's columns as held until now,
    // empty for a new row).
    void rowStored(const QString& table, qint64 rowid, const QStringList& before);
    void rowRemoved(const QString& table, qint64 rowid, const QStringList& before);
    // The table was read anew because the file changed under the program; before: as held.
    void tableRead(const QString& table, const RowTable& before);
    void closed();

private:
    friend class Engine;
    SessionStore(QString path, std::shared_ptr<Database> db);

    struct Held {
        RowTable rows;
        int opening = -1; // the connection's opening and data version the rows were read at
        qint64 version = -1;
    };
    Status current(const QString& table, Held** held);
    bool upToDate(const Held& held);
    Status write(const QString& sql, const QVariantList& values, RowTable* stored, int* changed);
    Status removeEach(const std::vector<Removal>& removals, std::vector<bool>* removed);
    void forget(const QString& table, qint64 rowid);
    void keep(const QString& table, const RowTable& stored);

    QString path_;
    std::shared_ptr<Database> db_;
    std::map<QString, std::unique_ptr<Held>> tables_; // by the table's name in lower case
};

// The rows a query gives, taken from the rows the file's open store already holds (read anew
// where the file changed since); a snapshot when no store is open for the file.
Status readRows(const QString& path, const Query& query, ResultSet* out);

} // namespace tallowby
