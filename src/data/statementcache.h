// Statements kept prepared per connection: the windows ask a file the same few questions again
// and again, and on a season's records preparing a statement costs more than running it.
#pragma once

#include <QByteArray>

struct sqlite3;
struct sqlite3_stmt;

namespace tallowby::sqlite {

// A statement for that text on that connection: one kept from before (reset, nothing bound) or
// newly prepared; null with the engine's code when the text does not prepare. The caller owns
// it until it hands it back.
sqlite3_stmt* takeStatement(sqlite3* db, const QByteArray& sql, int* rc);
// Keeps the statement for the next take of its text, or finalizes it when it failed or the
// connection keeps enough already.
void giveBackStatement(sqlite3* db, const QByteArray& sql, sqlite3_stmt* statement, bool ok);
// Finalizes what the connection kept: before it closes, or it would stay open for them.
void forgetStatements(sqlite3* db);

} // namespace tallowby::sqlite
