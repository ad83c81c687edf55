// Backup, Restore and Clear Session, started from the main window.
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::backupSession() {}
void frmQuillmoor::restoreSession() {}
void frmQuillmoor::clearSession() {}

} // namespace tallowby
