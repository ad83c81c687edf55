#include "season/sessionreader.h"

#include "data/sessionfile.h"
#include "data/sqlitehandle.h"
#include "data/unfinishedchange.h"

#include <QFileInfo>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>

namespace tallowby::season {

int StoredRow::columnCount() const {
    return sqlite3_column_count(statement_);
}

QString StoredRow::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(statement_, column));
}

bool StoredRow::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QByteArrayView StoredRow::utf8(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(statement_, column)) : QByteArrayView();
}

QString StoredRow::text(int column) const {
    return QString::fromUtf8(utf8(column));
}

std::optional<qint64> StoredRow::wholeNumber(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(statement_, column);
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(statement_, column);
        if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
            return static_cast<qint64>(v);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool StoredRow::isTrue(int column) const {
    return sqlite3_column_int(statement_, column) != 0;
}

bool StoredRow::isText(int column) const {
    const int type = sqlite3_column_type(statement_, column);
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

namespace {

// The file's whole schema as stored, every text after its length; empty when it cannot be read.
QByteArray schemaText(sqlite3* db) {
    QByteArray text;
    const Status s =
        sqlite::run(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"), {},
                    [&](sqlite3_stmt* st) {
                        for (int c = 0; c < 4; ++c) {
                            const int size = sqlite3_column_bytes(st, c);
                            const auto* bytes =
                                static_cast<const char*>(sqlite3_column_blob(st, c));
                            text += QByteArray::number(size) + ':';
                            text.append(bytes, bytes ? size : 0);
                        }
                    });
    return s ? text : QByteArray();
}

// The checks of a file's tables ask the engine about each table and index, which costs more than
// a season's records take to read, and the overview reads the same file again after every change
// of its records. What the checks find follows from the schema's text alone: a schema that reads
// exactly as the last one that passed passes again without asking.
QByteArray& lastPassedSchema() {
    static QByteArray schema;
    return schema;
}

} // namespace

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
    // One read transaction for the reader's life: the schema kept is the one the checks looked
    // at, every read sees the same state of the file, and the file's lock is taken once rather
    // than for each statement, which costs a reader of many short tables a third of its time.
    const bool together = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    const QByteArray schema = together ? schemaText(db_) : QByteArray();
    if (schema.isEmpty() || schema != lastPassedSchema()) {
        if (const SessionFileCheck tables = checkSessionTables(db_, path); !tables.ok())
            status_ = Status::failure(tables.message);
        else if (!schema.isEmpty())
            lastPassedSchema() = schema;
    }
}

SessionReader::~SessionReader() {
    if (!db_)
        return;
    // A reader lives within one command: the lock that holds off writers goes with it.
    (void)sqlite::leaveTransaction(db_);
    sqlite::close(db_);
}

Status SessionReader::read(const Query& query, const std::function<void(const StoredRow&)>& row) {
    if (!status_)
        return status_;
    QVariantList values;
    for (const QString& v : query.values)
        values << v;
    return sqlite::run(db_, query.text, values,
                       [&row](sqlite3_stmt* statement) { row(StoredRow(statement)); });
}

} // namespace tallowby::season
