// Folders named on the command line: reached exactly as typed, and told apart from what is no
// folder.
#pragma once

#include <QString>

namespace tallowby::tool {

// A path by which the folder the user named can be reached. A name that is not UTF-8 loses bytes
// on its way into text; the folder is then reached through the bytes as they were typed.
QString reachableFolder(const QString& argument);

// Why path cannot be used as a folder, in words that name it; empty when it is a folder.
QString folderProblem(const QString& path, const QString& shownAs);

} // namespace tallowby::tool
