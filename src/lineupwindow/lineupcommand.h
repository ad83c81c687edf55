// The Season menu's Line-up command, answered by the line-up window.
#pragma once

class QWidget;

namespace tallowby {

class Commands;
class SessionContext;
class frmLineup;

// Answers the window's Line-up command.
void connectLineUp(QWidget& window, const Commands& commands, SessionContext& context);

// The line-up window of the window, made if it is not there yet, then brought to the front;
// none when an edit typed in the window could not be written and the user chose to stay.
frmLineup* showLineUp(SessionContext& context, QWidget& window);

} // namespace tallowby
