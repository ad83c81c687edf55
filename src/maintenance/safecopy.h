// Copies a file byte for byte so that the destination is always either its old self or the
// complete new copy, never something in between.
#pragma once

#include "data/status.h"

#include <QString>

namespace tallowby {

// Writes the copy to a temporary file in the destination's folder, checks every write, forces it
// to the disk and only then renames it over the destination; an existing file there is replaced
// and keeps its permissions. On failure the temporary file is removed, the destination is left
// as it was, and the reason names the file and what the system said.
Status copyFileReplacing(const QString& source, const QString& destination);

} // namespace tallowby
