// The Scoring Form dialog, help and the About window, started from the main window.
#include "dialogs/formdialog.h"
#include "dialogs/frmsplash.h"
#include "dialogs/helpwindow.h"
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::scoringForm() {
    FormDialog::showDialog();
}

// Contents presses F1 for the user; the windows answer F1 by opening the help.
void frmQuillmoor::helpContents() {
    pressHelpKey(this);
}

void frmQuillmoor::about() {
    frmSplash::showWindow();
}

} // namespace tallowby
