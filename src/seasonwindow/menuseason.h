// The Season menu's commands: the overview and the export of the open session, on the session
// context of the window that offers them.
#pragma once

class QWidget;

namespace tallowby {

class SessionContext;
class Commands;
class frmOverview;

// Answers the window's Season commands Overview and Export.
void connectSeasonCommands(QWidget& window, const Commands& commands, SessionContext& context);

// The overview of the window, made and shown if it is not there yet, then brought to the front.
// It is a window of its own that closes with the window it belongs to.
frmOverview* showOverview(SessionContext& context, QWidget& window);

// Asks for a folder and writes the open session's CSV files into it.
void exportSessionToCsv(SessionContext& context);

} // namespace tallowby
