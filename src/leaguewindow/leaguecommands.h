// The Season menu's league commands: the archive copy of the open session and the league's rules.
#pragma once

class QWidget;

namespace tallowby {

class Commands;
class SessionContext;

// Answers the window's Archive Session and League Rules.
void connectLeagueCommands(QWidget& window, const Commands& commands, SessionContext& context);

// Asks the year (and another name while the name is taken) and keeps a copy of the open
// session's file in the league folder's Archive folder; the outcome is told in a message box.
void archiveSession(SessionContext& context, QWidget* window);

} // namespace tallowby
