/*
 * Passes only the old contents' tables on to createFilledSessionFile.
 */
#include "sessionwriter.h"

namespace tallowby::tool {

Status writeSessionFile(const QString& path, const OldFileContents& contents) {
    return createFilledSessionFile(path, contents.tables);
}

} // namespace tallowby::tool
