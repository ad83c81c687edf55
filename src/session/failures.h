// How the commands on the session tell the user what failed, and what they pass over on purpose.
#pragma once

#include "data/status.h"

#include <QString>

#include <initializer_list>

namespace tallowby {

class BoundSource;

// Shows a failure with its reason; a failure without a reason was already shown.
void showFailure(const Status& status);

// What a command does when the file refuses an edit it writes first: it is shown at once (what
// was typed stays in the fields), then
enum class OnRefusedEdit {
    Stop, // the command ends there: the result is a failure already told
    Ask,  // the question is asked: Yes drops that edit and goes on, No ends the command
    GoOn, // the command goes on, the edit still pending
};
// The one way the window writes what was typed before a command: each source's pending edit in
// turn, with the policy the command asks for.
Status writeEdits(std::initializer_list<BoundSource*> sources, OnRefusedEdit policy,
                  const QString& question = {});

// A step that the command goes on past when it fails, as its design asks: what the window then
// shows (the record as it is in the file) is what the user needs to see.
inline void goOnPast(const Status&) {}

} // namespace tallowby
