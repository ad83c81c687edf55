// What each of the window's commands runs, and the menu bar and Toolbar1 that reach them.
#include "mainwindow/app.h"
#include "mainwindow/commands.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/toolbar1.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>

namespace tallowby {

void frmQuillmoor::buildMenus() {
    commands_ = new Commands(this);
    using Run = void (*)(frmQuillmoor&);
    const std::pair<const char*, Run> runs[] = {
        {"mnuPrint", [](frmQuillmoor& w) { w.printWeeklyReport(); }},
        {"mnuPrintPlayer", [](frmQuillmoor& w) { w.printPlayerReport(); }},
        {"mnuMatch", [](frmQuillmoor& w) { w.printMatchResults(); }},
        {"mnuData", [](frmQuillmoor& w) { w.scoringForm(); }},
        {"mnuExit", [](frmQuillmoor&) { Application::instance().exit(); }},
        {"mnuWeeklyView",
         [](frmQuillmoor& w) {
             const Status s = w.weeklyViewCommand();
             // From the toolbar a Weekly View that fails ends without a word.
             if (!w.commands_->quiet())
                 w.reportFailure(s);
         }},
        {"mnuEditWeekly", [](frmQuillmoor& w) { w.editWeekly(); }},
        {"mnuPoints", [](frmQuillmoor& w) { w.teamPoints(); }},
        {"mnuBackup", [](frmQuillmoor& w) { w.backupSession(); }},
        {"mnuRestore", [](frmQuillmoor& w) { w.restoreSession(); }},
        {"mnuClear", [](frmQuillmoor& w) { w.clearSession(); }},
        {"mnuPlayers", [](frmQuillmoor& w) { w.addEditPlayers(); }},
        {"mnuSession", [](frmQuillmoor& w) { w.changeSession(); }},
        {"mnuContents", [](frmQuillmoor& w) { w.helpContents(); }},
        {"mnuAbout", [](frmQuillmoor& w) { w.about(); }},
    };
    for (const auto& [name, run] : runs)
        connect(commands_->action(name), &QAction::triggered, this, [this, r = run] { r(*this); });
    commands_->fillMenuBar(menuBar());
}

void frmQuillmoor::buildToolbar() {
    fillToolbar1(control<QToolBar>("Toolbar1"), *commands_);
}

} // namespace tallowby
