// The Season menu's Player Careers command, on the session context of the window offering it.
#pragma once

class QWidget;

namespace tallowby {

class SessionContext;
class frmCareers;

// Answers the window's action named mnuCareers.
void connectCareers(QWidget& window, SessionContext& context);

// The careers window of the window, made and read if it is not there yet, else read again;
// then brought to the front. It closes with the window it belongs to.
frmCareers* showCareers(SessionContext& context, QWidget& window);

} // namespace tallowby
