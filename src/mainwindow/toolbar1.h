// The main toolbar: its buttons, and which command each one runs.
#pragma once

#include <QString>

class QToolBar;

namespace tallowby {

class Commands;

// Fills the bar with its buttons in design order; a click runs the button's command quietly.
void fillToolbar1(QToolBar* bar, Commands& commands);

// The menu item whose command a key runs: the first key in dispatch order that equals it
// exactly. nullptr for any other key.
const char* toolbarCommand(const QString& key);

} // namespace tallowby
