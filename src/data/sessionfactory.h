// Makes new session files: blank, with a demo season, or with many records for benchmarks.
// The program itself never creates a session file; the tallowby-sessions tool and tests do.
#pragma once

#include "data/status.h"

#include <QString>
#include <QStringList>

namespace tallowby {

enum class SessionContent { Blank, Demo, Stress };

struct SessionFileSpec {
    SessionContent content = SessionContent::Blank;
    int stressMatches = 0; // with Stress: match records on Monday
    unsigned seed = 1;     // with Demo: which season
};

// Writes a new session file at path; an existing file is never touched. The file is written
// beside its destination under another name and put in place only when complete.
Status createSessionFile(const QString& path, const SessionFileSpec& spec);

// The demo roster, in the order it is stored.
QStringList demoRoster();

} // namespace tallowby
