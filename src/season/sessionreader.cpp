#include "season/sessionreader.h"

#include "data/sessionfile.h"
#include "data/sqlitehandle.h"
#include "data/unfinishedchange.h"

#include <QFileInfo>

#include <QVariant>

namespace tallowby::season {

SessionReader::SessionReader(const QString& path) {
    if (const SessionFileCheck header = checkSessionFileHeader(path); !header.ok()) {
        status_ = Status::failure(header.message);
        return;
    }
    if (const QString change = unfinishedChangeBeside(path); !change.isEmpty()) {
        status_ = Status::failure(
            sessionFileMessage(SessionFileProblem::Unfinished, path, QFileInfo(change).fileName()));
        return;
    }
    if (Status s = sqlite::open(path, sqlite::OpenMode::ReadOnly, 3000, &db_); !s) {
        status_ =
            Status::failure(sessionFileMessage(SessionFileProblem::CannotOpen, path, s.error()));
        return;
    }
    if (const SessionFileCheck tables = checkSessionTables(db_, path); !tables.ok())
        status_ = Status::failure(tables.message);
}

SessionReader::~SessionReader() {
    if (db_)
        sqlite::close(db_);
}

Status SessionReader::read(const Query& query, const std::function<void(sqlite3_stmt*)>& row) {
    if (!status_)
        return status_;
    QVariantList values;
    for (const QString& v : query.values)
        values << v;
    return sqlite::run(db_, query.text, values, row);
}

} // namespace tallowby::season
