// Tells whether a file is a usable session file, and if not, a message that says why.
#pragma once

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
};

struct SessionFileCheck {
    SessionFileProblem problem = SessionFileProblem::None;
    QString message; // names the file, its folder and what to do
    bool ok() const { return problem == SessionFileProblem::None; }
};

// Looks at the file's first bytes only: missing, empty, the older Access format or not SQLite.
SessionFileCheck checkSessionFileHeader(const QString& path);

// The message for a problem found with the file at path (reason: the engine's words, if any).
QString sessionFileMessage(SessionFileProblem problem, const QString& path,
                           const QString& reason = {});

// Whether an open database holds all eleven tables (names compared without regard to case).
SessionFileCheck checkSessionTables(sqlite3* db, const QString& path);

// The full check a file must pass before it may replace a session file: the header, an
// integrity check of the whole file and all eleven tables. Opens the file read-only.
SessionFileCheck verifySessionFile(const QString& path);

} // namespace tallowby
