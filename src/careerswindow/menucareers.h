// The Season menu's Player Careers command, on the session context of the window offering it.
#pragma once

class QWidget;

namespace tallowby {

class Commands;
class SessionContext;
class frmCareers;

// Answers the window's Player Careers command.
void connectCareers(QWidget& window, const Commands& commands, SessionContext& context);

// The careers window of the window, made and read if it is not there yet, else read again;
// then brought to the front. It closes with the window it belongs to.
frmCareers* showCareers(SessionContext& context, QWidget& window);

} // namespace tallowby
