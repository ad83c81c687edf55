// What each of the window's commands runs, and the menu bar, Toolbar1 and buttons that reach them.
#include "mainwindow/app.h"
#include "mainwindow/commands.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/toolbar1.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace tallowby {

// Creates commands_, so it must run before buildToolbar, which dereferences it.
void frmQuillmoor::buildMenus() {
    commands_ = new Commands(this);
    using Run = void (*)(frmQuillmoor&);
    // Captureless functions taking the window, so one table covers every command; the connect loop
    // binds each one to this window.
    const std::pair<Command, Run> runs[] = {
        {Command::PrintWeeklyReport, [](frmQuillmoor& w) { w.printWeeklyReport(); }},
        {Command::PrintPlayerReport, [](frmQuillmoor& w) { w.printPlayerReport(); }},
        {Command::PrintMatchResults, [](frmQuillmoor& w) { w.printMatchResults(); }},
        {Command::ScoringForm, [](frmQuillmoor& w) { w.scoringForm(); }},
        {Command::Exit, [](frmQuillmoor&) { Application::instance().exit(); }},
        {Command::WeeklyView,
         [](frmQuillmoor& w) {
             // The outcome is returned rather than reported, so that the caller can decide from
             // quiet() whether the user hears of a failure.
             const CommandOutcome s = w.weeklyViewCommand();
             // From the toolbar a Weekly View that fails ends without a word.
             if (!w.commands_->quiet())
                 w.reportFailure(s);
         }},
        {Command::EditWeekly, [](frmQuillmoor& w) { w.editWeekly(); }},
        {Command::TeamPoints, [](frmQuillmoor& w) { w.teamPoints(); }},
        {Command::Backup, [](frmQuillmoor& w) { w.backupSession(); }},
        {Command::Restore, [](frmQuillmoor& w) { w.restoreSession(); }},
        {Command::Clear, [](frmQuillmoor& w) { w.clearSession(); }},
        {Command::Players, [](frmQuillmoor& w) { w.addEditPlayers(); }},
        {Command::ChangeSession, [](frmQuillmoor& w) { w.changeSession(); }},
        {Command::Contents, [](frmQuillmoor& w) { w.helpContents(); }},
        {Command::About, [](frmQuillmoor& w) { w.about(); }},
        {Command::PlayerStats, [](frmQuillmoor& w) { w.playerStats(); }},
        {Command::PlayerPoints, [](frmQuillmoor& w) { w.playerPoints(); }},
    };
    // Each action is connected once here, so the menu item, toolbar button and push button that
    // share an action all run the same function.
    for (const auto& [command, run] : runs)
        connect(commands_->action(command), &QAction::triggered, this,
                [this, r = run] { r(*this); });
    // The menu bar is filled after the connections, from the same actions.
    commands_->fillMenuBar(menuBar());
    // The panels' buttons trigger the same actions as the menu items for player stats and player
    // points.
    commands_->runFrom(face_.Command1, Command::PlayerStats);
    commands_->runFrom(face_.cmdPoints, Command::PlayerPoints);
}

void frmQuillmoor::buildToolbar() {
    // Relies on commands_ having been made by buildMenus.
    fillToolbar1(face_.Toolbar1, *commands_);
}

} // namespace tallowby
