// The Edit menu: Undo and Redo of the steps written to the open session's file.
#pragma once

namespace tallowby {

class frmQuillmoor;

// Answers the window's Undo and Redo (the actions named mnuUndo and mnuRedo) and keeps their
// texts naming the step they would take back or make again.
void connectEditHistory(frmQuillmoor& window);

} // namespace tallowby
