#include "program/program.h"

#include "mainwindow/app.h"
#include "mainwindow/start.h"
#include "program/matchnightpart.h"
#include "season/menuseason.h"

namespace tallowby {

void startProgram() {
    // The main window only offers the Season menu's commands; the season's windows and the
    // Match Night form answer them.
    Application::instance().setWindowParts([](frmQuillmoor& window) {
        installSeasonMenu(window);
        connectMatchNight(window);
    });
    start();
}

} // namespace tallowby
