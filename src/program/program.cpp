#include "program/program.h"

#include "careerswindow/menucareers.h"
#include "history/edithistory.h"
#include "leaguewindow/leaguecommands.h"
#include "lineupwindow/lineupcommand.h"
#include "mainwindow/app.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/start.h"
#include "program/matchnightpart.h"
#include "seasonwindow/menuseason.h"

namespace tallowby {

void startProgram() {
    // The main window only offers the Season menu's commands; the season's windows and the
    // Match Night form answer them.
    Application::instance().setWindowParts([](frmQuillmoor& window) {
        connectSeasonCommands(window, window.commands(), window.context());
        connectMatchNight(window);
        connectLineUp(window, window.commands(), window.context());
        connectCareers(window, window.commands(), window.context());
        connectEditHistory(window);
        connectLeagueCommands(window, window.commands(), window.context());
    });
    start();
}

} // namespace tallowby
