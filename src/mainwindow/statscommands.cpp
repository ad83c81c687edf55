// Team Points, Player Stats and Player Points: walk the bound sources, fill the labels.
#include "mainwindow/frmquillmoor.h"

namespace tallowby {

void frmQuillmoor::teamPoints() {}
void frmQuillmoor::playerStats() {}
void frmQuillmoor::playerPoints() {}

} // namespace tallowby
