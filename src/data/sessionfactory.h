// Makes new session files: blank, with a demo season, or with many records for benchmarks.
// The program itself never creates a session file; the tallowby-sessions tool and tests do.
#pragma once

#include "data/status.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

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

// The rows of one table of a session file, values in the order of the table's columns.
struct TableRows {
    QString name;
    QStringList columns;
    std::vector<QVariantList> rows;
};

// Writes a new session file at path, which must exist empty or not at all, with the eleven tables
// holding the rows given, in one transaction, and checks it as the program's open does. The
// message of a failure is the engine's or the check's own.
Status createFilledSessionFile(const QString& path, const std::vector<TableRows>& tables);

// The demo roster, in the order it is stored.
QStringList demoRoster();

} // namespace tallowby
