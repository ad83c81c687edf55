// The menu bar and the main toolbar, and the dispatch from them to the commands.
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::buildMenus() {}
void frmQuillmoor::buildToolbar() {}

} // namespace tallowby
