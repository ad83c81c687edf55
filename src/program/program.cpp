#include "program/program.h"

#include "mainwindow/app.h"
#include "mainwindow/start.h"
#include "season/menuseason.h"

namespace tallowby {

void startProgram() {
    // The main window only offers the Season menu's commands; the season's windows answer them.
    Application::instance().setWindowParts(&installSeasonMenu);
    start();
}

} // namespace tallowby
