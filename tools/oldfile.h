// What the import reads from a session file of the older Access format, and how it reads it.
#pragma once

#include "data/sessionfactory.h"
#include "data/status.h"

#include <QStringList>
#include <QVariant>

#include <vector>

namespace tallowby::tool {

using tallowby::TableRows;

struct OldFileContents {
    std::vector<TableRows> tables; // in the order the schema lists them
    QStringList leftBehind;        // tables of the old file that a session file has no place for
};

// Reads every row of the eleven tables; the file is opened read-only.
Status readOldFile(const QString& path, OldFileContents* out);

// The same, in a process of its own where the system allows, so that whatever the file does to
// the reader, this process gets the rows or one sentence of why not, and nothing else.
Status readOldFileGuarded(const QString& path, OldFileContents* out);

// A path as the user's system writes it.
QString shown(const QString& path);

// The refusals of a file that cannot be brought over, in the words every reader uses.
Status damaged(const QString& path, const QString& why);
Status incomplete(const QString& path, const QString& why);

} // namespace tallowby::tool
