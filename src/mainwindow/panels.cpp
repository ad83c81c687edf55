// The three edit panels, their toolbars, roster browsing and Copy.
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::buildPanelToolbars() {}
void frmQuillmoor::editWeekly() {}
void frmQuillmoor::addEditPlayers() {}
void frmQuillmoor::toolbar2ButtonClick(const QString&) {}
void frmQuillmoor::toolbar3ButtonClick(const QString&) {}
void frmQuillmoor::toolbar4ButtonClick(const QString&) {}
void frmQuillmoor::cmdPrevClick() {}
void frmQuillmoor::cmdNextClick() {}
void frmQuillmoor::copyClick() {}

} // namespace tallowby
