// A read-only look at a session file: checked first, then queried, then closed.
#pragma once

#include "data/querycatalogue.h"
#include "data/status.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace tallowby::season {

// One row of a result, its values as the file stores them; valid while the reader calls back.
class StoredRow {
public:
    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    // The value as SQLite gives it as text (a number in SQLite's own digits), in UTF-8.
    QByteArrayView utf8(int column) const;
    // The same as a text; a byte that is no UTF-8 reads as the replacement mark.
    QString text(int column) const;
    // A whole number, also one stored as a real without a fraction; none for other values.
    std::optional<qint64> wholeNumber(int column) const;
    // Whether the value is a number other than zero.
    bool isTrue(int column) const;
    // Whether the file holds the value as a text (or bytes), not as a number or NULL.
    bool isText(int column) const;

private:
    friend class SessionReader;
    explicit StoredRow(sqlite3_stmt* statement) : statement_(statement) {}
    sqlite3_stmt* statement_;
};

class SessionReader {
public:
    // Opens read-only after the header and table checks; the status says why it could not.
    // Every read sees the same state of the file, until the reader is gone.
    explicit SessionReader(const QString& path);
    ~SessionReader();
    SessionReader(const SessionReader&) = delete;
    SessionReader& operator=(const SessionReader&) = delete;

    const Status& status() const { return status_; }

    // Runs the query, calling row for each result row.
    Status read(const Query& query, const std::function<void(const StoredRow&)>& row);

private:
    sqlite3* db_ = nullptr;
    Status status_;
};

} // namespace tallowby::season
