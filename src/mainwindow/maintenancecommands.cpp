// Backup, Restore and Clear Session, started from the main window: the commands run on the
// session without it; the window shows the Select Session dialog after a copy, and the Clear
// dialog.
#include "mainwindow/frmquillmoor.h"

#include "mainwindow/app.h"
#include "mainwindow/cleardialog.h"
#include "session/filecommands.h"

namespace tallowby {

void frmQuillmoor::backupSession() {
    if (files_->backup())
        Application::instance().showSelectSession();
}

void frmQuillmoor::restoreSession() {
    if (files_->restore())
        Application::instance().showSelectSession();
}

void frmQuillmoor::clearSession() {
    ClearDialog* dialog = ClearDialog::of(this);
    if (!dialog)
        dialog = new ClearDialog(this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace tallowby
