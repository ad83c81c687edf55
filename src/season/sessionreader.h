// A read-only look at a session file: checked first, then queried, then closed.
#pragma once

#include "data/querycatalogue.h"
#include "data/status.h"

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace tallowby::season {

class SessionReader {
public:
    // Opens read-only after the header and table checks; the status says why it could not.
    explicit SessionReader(const QString& path);
    ~SessionReader();
    SessionReader(const SessionReader&) = delete;
    SessionReader& operator=(const SessionReader&) = delete;

    const Status& status() const { return status_; }

    // Runs the query, calling row for each result row.
    Status read(const Query& query, const std::function<void(sqlite3_stmt*)>& row);

private:
    sqlite3* db_ = nullptr;
    Status status_;
};

} // namespace tallowby::season
