// The three printed reports, started from the main window.
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::printWeeklyReport() {}
void frmQuillmoor::printPlayerReport() {}
void frmQuillmoor::printMatchResults() {}

} // namespace tallowby
