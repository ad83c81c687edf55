// The database engine: every open session database, so that all of them can be closed at once.
#pragma once

#include "data/fileidentity.h"
#include "data/querycatalogue.h"
#include "data/rowtable.h"
#include "data/status.h"

#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace tallowby {

// Rows read in full, so that no statement stays open between user events.
struct ResultSet {
    QStringList columns;
    TextRows rows;
    std::vector<qint64> rowids; // filled when asked for; identifies each row for write-back
};

// One open connection to a session file.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    bool isOpen() const { return open_; }

    // Runs a select and reads every row. With rowids, each row's rowid is read too.
    Status select(const Query& query, ResultSet* out, bool withRowids = false);

    // The rowids of the rows a select gives, in its order, and the names of its columns.
    Status selectRowids(const Query& query, std::vector<qint64>* rowids, QStringList* columns);

    // Every row of a table, in rowid order, each cell as the text the file stores.
    Status readTable(const QString& table, RowTable* out);

    // The row with that rowid as the file stores it, each value with its own type (a number
    // stays a number, a missing value is null), and the table's columns; none when the table has
    // no such row.
    Status readRowValues(const QString& table, qint64 rowid, std::optional<QVariantList>* out,
                         QStringList* columns = nullptr);

    // Runs one statement that changes rows; values are bound to its placeholders.
    Status execute(const QString& sql, const QVariantList& values = {},
                   qint64* insertedRowid = nullptr, int* rowsAffected = nullptr);

    // The same for a statement with a RETURNING clause whose first column is the rowid: the rows
    // it returns, as stored, every cell as text.
    Status executeReturning(const QString& sql, const QVariantList& values, RowTable* out,
                            int* rowsAffected = nullptr);
    // A structural check of every page and a read of every value, for the moment a session is
    // opened.
    Status checkStructure();

    Status begin();
    Status commit();
    void rollback();

    // Opens the file anew: a connection made while the file could not be written stays
    // read-only, even after the disk takes writes again.
    Status reopen();

    void close();

    // Whether the path now names another file than the one this connection reads (another copy
    // of the program restored a backup over it, say).
    bool fileReplaced() const;

    // The engine's code of the last failure, to tell a read-only file from other failures.
    int lastErrorCode() const { return lastErrorCode_; }

    // How often the connection was made anew, and how often another connection changed the
    // file since this one was made: what was read before either changes may be out of date.
    int openings() const { return openings_; }
    qint64 dataVersion();

private:
    friend class Engine;
    explicit Database(QString path);
    Status readTexts(const QString& sql, const QVariantList& values, RowTable* out);
    std::vector<QVariantList> bindingsFor(const Query& query);
    bool holdsBlobs();
    Status followFile();
    void adopt(sqlite3* fresh); // a new connection to the file in the place of the old
    Status failedRead(const Status& s);
    Status failedWrite(const Status& s, const QString& sql);
    QString path_;
    FileIdentity identity_;
    int lastErrorCode_ = 0;
    int openings_ = 0;
    int busyTimeoutMs_ = 3000;
    sqlite3* db_ = nullptr;
    bool open_ = false;
    // Whether the file keeps any value as a BLOB, as last seen on this connection.
    sqlite3* blobsSeenOn_ = nullptr;
    qint64 blobsSeenAt_ = -1;
    bool holdsBlobs_ = false;
};

// A transaction that rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    const Status& started() const { return started_; }
    Status commit();

private:
    Database& db_;
    Status started_;
    bool done_ = false;
};

class SessionStore;

class Engine {
public:
    static Engine& instance();

    // Opens a session file, shared and writable. The file must exist and be a session file with
    // all eleven tables; otherwise nothing is created and the message says what is wrong.
    std::shared_ptr<Database> openDatabase(const QString& path, Status* status);

    // A store of a session file, on a connection of its own opened and checked as
    // openDatabase() does. The open session's store is its document's: whoever works on the
    // session gets it there, so that its steps can be taken back.
    std::shared_ptr<SessionStore> openStore(const QString& path, Status* status);

    // Closes every database and store the program opened; afterwards none of them can be used
    // (a bound source stays closed until its window is loaded anew).
    void closeAllEngineObjects();
    // How often closeAllEngineObjects() ran: a bound source made before the last time is closed.
    int closings() const { return closings_; }

    int openDatabaseCount() const;

    // How long a write waits for another connection's lock before it fails.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }

private:
    Engine() = default;
    int busyTimeoutMs_ = 3000;
    std::vector<std::weak_ptr<Database>> databases_;
    std::vector<std::weak_ptr<SessionStore>> stores_;
    int closings_ = 0;
};

// The rows a query gives on a connection of its own, closed again at once: a read-only snapshot.
Status readSnapshot(const QString& path, const Query& query, ResultSet* out);

} // namespace tallowby
