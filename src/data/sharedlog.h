// Who holds a file's locks, and whether a write-ahead log beside a session file belongs to it.
#pragma once

#include "data/status.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace tallowby {

// The processes (this one included) holding a lock on a byte of [first, last] of the file at
// path; empty where the system does not tell.
QList<qint64> lockHolders(const QString& path, qint64 first, qint64 last);

// The processes holding a lock of the engine's on the database file itself.
QList<qint64> databaseLockHolders(const QString& path);

// A process in words, for a message: the program "sqlite3" (process 1234).
QString processInWords(qint64 pid);

// The processes that hold the write-ahead log beside the file open (its shared memory).
QList<qint64> writeAheadLogHolders(const QString& path);

// When a log beside the file is held open by connections to another file that had the name
// before (a file renamed over it meanwhile), the engine would take that log for the new file's
// and play it in: a failure that names who holds it. Fine otherwise.
Status checkLogBelongsToFile(const QString& path);

// A writable connection takes the file out of write-ahead-log mode: then a file renamed over the
// session file finds no log of its predecessor beside it, and every change is in the file itself
// once it is committed. Another program holding the log keeps it; the connection then shares it.
// Keeps the file with a rollback journal from now on: a copy complete by itself, no log beside it.
Status useRollbackJournal(sqlite3* db);
void leaveWriteAheadLog(sqlite3* db);

} // namespace tallowby
