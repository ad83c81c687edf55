// The Scoring Form dialog, help and the About window, started from the main window.
#include "dialogs/formdialog.h"
#include "dialogs/frmsplash.h"
#include "dialogs/helpwindow.h"
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::scoringForm() {
    FormDialog::showDialog();
}

// Contents presses F1 for the user in this window, which answers with the help's contents, also
// when another of the program's windows was the active one.
void frmQuillmoor::helpContents() {
    pressHelpKey(this);
}

void frmQuillmoor::about() {
    frmSplash::showWindow();
}

} // namespace tallowby
