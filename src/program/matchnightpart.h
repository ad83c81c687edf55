// The Match Night form plugged into the main window: its command opens the form, and the night
// the form wrote is shown by the window.
#pragma once

namespace tallowby {

class frmQuillmoor;

void connectMatchNight(frmQuillmoor& window);

} // namespace tallowby
