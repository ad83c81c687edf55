// The whole program put together: the main window with the windows that plug into it.
#pragma once

namespace tallowby {

// Shows the Select Session dialog and returns; each main window made from it gets the Season
// menu's windows connected.
void startProgram();

} // namespace tallowby
