// The edit panels' commands from the keyboard: Tab, Space and Enter on the buttons, their keys.
#pragma once

namespace tallowby {

class frmQuillmoor;

// Tab reaches each panel button in reading order, Space or Enter presses it; in a panel, Ctrl+S
// saves and Ctrl+Shift+N adds; Enter in a field goes to the panel's next field, and in its last
// field saves. Each button reads as its command, and its tool tip names its key.
void reachPanelCommandsByKeyboard(frmQuillmoor& window);

} // namespace tallowby
