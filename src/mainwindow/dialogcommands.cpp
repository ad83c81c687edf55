// The Scoring Form dialog, help and the About window, started from the main window.
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::scoringForm() {}
void frmQuillmoor::helpContents() {}
void frmQuillmoor::about() {}

} // namespace tallowby
