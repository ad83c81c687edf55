// The window's three edit panels: made, opened by the commands, and followed when they write.
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/panels.h"
#include "session/failures.h"

namespace tallowby {

void frmQuillmoor::buildPanels() {
    weeklyPanel_ = new WeeklyPanel(this, face_, data1_);
    gamesPanel_ = new GamesPanel(this, face_, data2_);
    playersPanel_ = new PlayersPanel(this, face_, data3_);
    for (EditPanel* panel :
         {static_cast<EditPanel*>(weeklyPanel_), static_cast<EditPanel*>(gamesPanel_)}) {
        connect(panel, &EditPanel::wroteFile, this, &frmQuillmoor::showFileAsItIs);
        // A panel's Hide goes on quietly when the view cannot be read, as the toolbar does.
        connect(panel, &EditPanel::hidden, this, [this] { goOnPast(weeklyView()); });
    }
    connect(playersPanel_, &EditPanel::hidden, this, &frmQuillmoor::refillRoster);
}

void frmQuillmoor::editWeekly() {
    weeklyPanel_->show();
}

void frmQuillmoor::addEditPlayers() {
    playersPanel_->show();
}

void frmQuillmoor::showFileAsItIs() {
    // Only sources that were read; the games source is not read before a command needs it.
    for (BoundSource* source : {data1_, data2_}) {
        if (source->isOpen())
            goOnPast(source->requery());
    }
}

} // namespace tallowby
