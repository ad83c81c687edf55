// Tells whether a file is a usable session file, and if not, a message that says why.
#pragma once

#include "data/sqlitehandle.h"

#include <QString>

struct sqlite3;

namespace tallowby {

enum class SessionFileProblem {
    None,
    NotFound,
    Empty,
    AccessFormat,
    NotSessionFile,
    MissingTables,
    Damaged,
    CannotOpen,
    NotAFile,       // a folder, pipe, device, socket or a link that leads nowhere
    MissingColumns, // a table lacks columns or row ids
    InUse,          // another program holds a lock on it
    Unfinished,     // a program stopped half-way through a change and left its journal
    RunsCode,       // what the engine would run or compare by rules of the file's own
    TooLong,        // a value longer than any session file holds
    TooCostly,      // reading it asks for more work than the engine is given for one step
};

struct SessionFileCheck {
    SessionFileProblem problem = SessionFileProblem::None;
    QString message; // names the file, its folder and what to do
    bool ok() const { return problem == SessionFileProblem::None; }
};

// What kind of thing path is when it is no regular file once links are followed ("a folder", "a
// named pipe", ...); empty for a regular file and for a path where nothing exists at all.
// Opening a pipe waits for a writer, and writing over a device reaches the device: anything the
// user names is checked with this first.
QString notAFileKind(const QString& path);

// Why the system does not tell whether anything is at path, when the reason is not that nothing
// is there: a folder on the way that the account may not look into is no missing file. Empty
// when something is there or nothing is.
QString whyNotSeen(const QString& path);

// Where path leads once every link is followed; path itself when it is no link. A link that
// leads nowhere gives where its last link points.
QString finalTarget(const QString& path);

// Whether two paths name the same file (through links, relative paths or hard links).
bool isSameFile(const QString& a, const QString& b);

// Looks at the file's first bytes only: missing, empty, the older Access format or not SQLite.
SessionFileCheck checkSessionFileHeader(const QString& path);

// The message for a problem found with the file at path (reason: the engine's words, if any).
QString sessionFileMessage(SessionFileProblem problem, const QString& path,
                           const QString& reason = {});

// Whether an open database holds all eleven tables (names compared without regard to case),
// each a table with row ids and every column the program's queries use.
SessionFileCheck checkSessionTables(sqlite3* db, const QString& path);

// SQLite's quick structural check of every page of an open database: a damaged file must not
// give figures computed from part of its rows.
SessionFileCheck checkSessionStructure(sqlite3* db, const QString& path);

// Whether every value of the eleven tables can be read: none is longer than a connection
// allows. Reads every row, so it comes after the tables are known to be there.
SessionFileCheck checkSessionValues(sqlite3* db, const QString& path);

// The check for a failure of the engine on a file: in use, left unfinished or damaged.
SessionFileCheck engineFailure(sqlite3* db, const QString& path, const QString& reason);

// Opens a session file the one way the program opens one: its first bytes are looked at, a
// read-only connection is refused while a change is left unfinished beside the file, and the
// connection is kept only when the file holds all eleven tables. On failure *db is null.
SessionFileCheck openSessionFile(const QString& path, sqlite::OpenMode mode, int busyTimeoutMs,
                                 sqlite3** db);

// The full check a file must pass before it may replace a session file or be exported: the
// header, no unfinished change beside it, a quick check of the whole file and all eleven tables
// with their columns and nothing in them that runs. Opens the file read-only.
SessionFileCheck verifySessionFile(const QString& path);

} // namespace tallowby
