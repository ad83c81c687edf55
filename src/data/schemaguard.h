// Whether a session file's schema holds anything the engine would run on the program's behalf.
#pragma once

#include "data/sessionfile.h"

namespace tallowby {

// Whether anything in the file's schema would run on the program's reads and writes: a trigger
// on one of the eleven tables, a computed column, a CHECK constraint or a virtual table. Reads
// only the schema, so it is cheap, and it comes before anything that would run them.
SessionFileCheck checkSessionSchema(sqlite3* db, const QString& path);

} // namespace tallowby
