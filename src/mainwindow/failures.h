// How the main window's commands tell the user what failed, and what they pass over on purpose.
#pragma once

#include "data/status.h"

namespace tallowby {

class BoundSource;

// Shows a failure with its reason; a failure without a reason was already shown.
void showFailure(const Status& status);

// Writes the source's pending edit; a failure is shown at once (the typed text stays), and the
// result is then a failure without a reason.
Status writePendingEdit(BoundSource* source);

// A step that the command goes on past when it fails, as its design asks: what the window then
// shows (the record as it is in the file) is what the user needs to see.
inline void goOnPast(const Status&) {}

} // namespace tallowby
