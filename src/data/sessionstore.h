// One open session file: one connection, each table's rows read once and held once, every
// change written through one path and told to whoever shows the rows.
#pragma once

#include "data/changestep.h"
#include "data/engine.h"
#include "data/rowtable.h"

#include <QObject>

#include <functional>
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

    // A select of what no record source holds (a week's records by number, a player's latest
    // rating), on the store's connection, whose first column is the rowid, every other cell as
    // text. Nothing read here is held.
    Status read(const QString& sql, const QVariantList& values, RowTable* out);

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

    // Changes of their own that one writer makes in one transaction (the night's form, Clear):
    // every one of them or none. Each change is kept, with every change the store makes for the
    // bound sources, as a step that can be taken back.
    struct Pass;
    class Writer {
    public:
        // A select whose first column is the rowid, every other cell as text.
        Status read(const QString& sql, const QVariantList& values, RowTable* out);
        // The rowids of the rows a record source selects, in its order.
        Status rowidsOf(const Query& query, std::vector<qint64>* rowids);
        Status insert(const QString& table, const QStringList& columns, const QVariantList& values,
                      qint64* rowid = nullptr);
        // A row that is not there is left as it is: *found tells.
        Status update(const QString& table, qint64 rowid, const QStringList& columns,
                      const QVariantList& values, bool* found = nullptr);
        Status remove(const QString& table, qint64 rowid, bool* found = nullptr);

    private:
        friend class SessionStore;
        Writer(Database& db, Pass& pass) : db_(db), pass_(pass) {}
        Status matching(const QString& table, qint64 rowid, const ReadRow& read,
                        const RowTable& held, bool* same);
        Status rewrite(const QString& table, qint64 rowid, const QString& sql,
                       const QVariantList& values, bool* found);
        Status written(const QString& table, qint64 rowid, std::optional<QVariantList> before,
                       QStringList columns, const RowTable& stored, bool added);
        Database& db_;
        Pass& pass_;
    };
    Status change(const QString& stepName, const std::function<Status(Writer&)>& body);

    // Takes a step back, or makes it again, in one transaction through the same checks: when
    // another program changed any of its records since, nothing is written and the failure says
    // so. The step itself is not told again as written.
    Status undo(const ChangeStep& step) { return replay(step, true); }
    Status redo(const ChangeStep& step) { return replay(step, false); }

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
    // A change was written to the file: a record saved, added or deleted, a night's form saved.
    void stepWritten(const ChangeStep& step);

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
    Status runStep(const std::function<Status(Pass&)>& body, Pass* done);
    void settle(const Pass& pass);
    void finish(Pass& pass, const QString& verb);
    Status replay(const ChangeStep& step, bool back);
    QString replayRefusal(const ChangeStep& step, bool back) const;
    void forget(const QString& table, qint64 rowid);

    QString path_;
    std::shared_ptr<Database> db_;
    std::map<QString, std::unique_ptr<Held>> tables_; // by the table's name in lower case
};

// What one step wrote, gathered while its transaction runs.
struct SessionStore::Pass {
    ChangeStep step;
    struct Kept {
        QString table;
        RowTable stored; // the row as the file stored it
        bool added = false;
    };
    std::vector<Kept> kept;
    std::vector<std::pair<QString, qint64>> removed;
};

} // namespace tallowby
