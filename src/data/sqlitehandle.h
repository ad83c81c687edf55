// Thin helpers over the SQLite C interface: opening a file and running one statement.
#pragma once

#include "data/status.h"

#include <QStringList>
#include <QVariant>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace tallowby::sqlite {

enum class OpenMode { ReadWrite, ReadOnly, Create };

// The longest value a connection reads or writes: far beyond any name, week or score, and small
// enough that no screen, report or export of one costs much.
constexpr int kLongestValue = 100000;
// How much work (processor time of the thread) one statement may take before it is stopped;
// tests make it short.
constexpr int kStatementLimitMs = 5000;
void setStatementTimeLimit(int milliseconds);

// Opens a database file. ReadWrite and ReadOnly never create a missing file. Nothing stored in
// the file runs (triggers, views) and no value may exceed kLongestValue. A change another
// program left unfinished beside the file is kept as copies before it is played into the file
// (the user is told through setUnfinishedChangeNotice); ReadOnly refuses such a file. A log
// that another program holds for a file this one replaced is refused in every mode, and a
// writable connection takes the file out of write-ahead-log mode where no other program holds
// the log.
Status open(const QString& path, OpenMode mode, int busyTimeoutMs, sqlite3** db);
void close(sqlite3* db);

// Prepares sql, binds values (QString as text, QByteArray as a BLOB, whole numbers as integers,
// doubles as reals, a null QVariant as NULL), and steps to the end, calling row for each result
// row.
Status run(sqlite3* db, const QString& sql, const QVariantList& values,
           const std::function<void(sqlite3_stmt*)>& row = {});

// Ends the transaction the connection is in without keeping anything not yet committed: after
// reads, or when the work is abandoned. False when the engine would not end it; closing the
// connection ends it then.
bool leaveTransaction(sqlite3* db);

// A table or column name quoted for a statement ("a""b" for a"b).
QString quoteIdentifier(const QString& name);

// The names of the columns a select gives, from the first'th on, without running it.
QStringList columnNames(sqlite3* db, const QString& sql, int first = 0);

// A column's value as the text the file stores, as SQLite writes a number (a missing value as an
// empty text): the one way a cell becomes text, for the grid, the reports and every check alike.
QString columnText(sqlite3_stmt* statement, int column);
// The same, null for a missing value.
QVariant columnValue(sqlite3_stmt* statement, int column);

} // namespace tallowby::sqlite
