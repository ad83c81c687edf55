// Another program's unfinished change beside a session file: found, and kept before it is undone.
#pragma once

#include "data/status.h"

#include <functional>

namespace tallowby {

// The journal or write-ahead log beside the file at path that the engine would play into the
// file at its next read, because no connection of any program is using it; empty when there
// is none. The engine cannot tell whether it was written for this file or for another one.
QString unfinishedChangeBeside(const QString& path);

// When an unfinished change stands beside the file, copies the file and the change exactly as
// found, under names no session is ever looked for by, and gives in notice what the user is
// told; notice stays empty when there was nothing to keep. A journal's file as found is half
// written, so the file as it was before is kept besides: a copy with the journal played back.
// A failure means the copies could not be made, and then the file must not be opened where it
// can be written.
Status keepUnfinishedChange(const QString& path, QString* notice);

// Who tells the user about kept copies, before the engine goes on to undo the change: the
// window shows a message, the tool prints a line. Without one, nobody is told.
void setUnfinishedChangeNotice(std::function<void(const QString&)> tell);
void tellUnfinishedChange(const QString& notice);

} // namespace tallowby
