// Whether a session file's schema holds anything the engine would run on the program's behalf.
#pragma once

#include "data/sessionfile.h"

namespace tallowby {

// Whether anything in the file's schema would run on the program's reads and writes, or change
// what they find: a trigger on one of the eleven tables, a computed column, a CHECK constraint,
// a virtual table, and on the eleven tables an index on an expression, a partial index or a
// collation other than the binary one. Reads only the schema, so it is cheap, and it comes
// before anything that would run them.
SessionFileCheck checkSessionSchema(sqlite3* db, const QString& path);

} // namespace tallowby
