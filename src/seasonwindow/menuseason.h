// The Season menu's commands: the overview and the export of the open session, on the session
// context the main window keeps.
#pragma once

class QMainWindow;
class QWidget;

namespace tallowby {

class SessionContext;
class frmOverview;

// Puts "Season" between Options and Help and answers its commands.
void installSeasonMenu(QMainWindow& window, SessionContext& context);

// Answers the window's Season commands (the actions named mnuOverview and mnuExport).
void connectSeasonCommands(QWidget& window, SessionContext& context);

// The overview of the window, made and shown if it is not there yet, then brought to the front.
// It is a window of its own that closes with the window it belongs to.
frmOverview* showOverview(SessionContext& context, QWidget& window);

// Asks for a folder and writes the open session's CSV files into it.
void exportSessionToCsv(SessionContext& context);

} // namespace tallowby
