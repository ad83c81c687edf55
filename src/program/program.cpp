#include "program/program.h"

#include "careerswindow/menucareers.h"
#include "history/edithistory.h"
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
        connectSeasonCommands(window, window.context());
        connectMatchNight(window);
        connectCareers(window, window.context());
        connectEditHistory(window);
    });
    start();
}

} // namespace tallowby
