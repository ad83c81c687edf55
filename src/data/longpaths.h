// Session files in folders whose path is longer than the database engine takes.
#pragma once

namespace tallowby::sqlite {

// Makes the engine's default file layer reach a file whose full path is too long for it through
// the open folder that holds it. Safe to call more than once.
void enableLongPaths();

} // namespace tallowby::sqlite
