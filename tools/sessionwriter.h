// Writes what was read from an old file into a new session file.
#pragma once

#include "oldfile.h"

namespace tallowby::tool {

// Writes a new session file at path, which must exist empty or not at all, and checks it as the
// program's open does. The message of a failure is the engine's or the check's own.
Status writeSessionFile(const QString& path, const OldFileContents& contents);

} // namespace tallowby::tool
