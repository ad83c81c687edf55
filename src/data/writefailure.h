// What a failed change of a session file means for the user, in plain words that name the file.
#pragma once

#include <QString>

namespace tallowby {

// The message for a change the engine refused (code: its extended result code, engineText: its
// own words, kept at the end for whoever helps the user).
QString writeFailureMessage(int code, const QString& engineText, const QString& path);

// The message for an edit or delete of a record that another hand changed or removed under it
// (what: what became of the edit).
QString changedMeanwhileMessage(const QString& what, const QString& path);

// The message for a session file that was removed, or whose folder was, while it was open.
QString fileGoneMessage(const QString& path);

} // namespace tallowby
