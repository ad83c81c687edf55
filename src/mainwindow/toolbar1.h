// The main toolbar: its buttons, and which command each one runs.
#pragma once

class QToolBar;

namespace tallowby {

class Commands;

// Fills the bar with its buttons in design order; each button runs its command's own action,
// quietly.
void fillToolbar1(QToolBar* bar, Commands& commands);

} // namespace tallowby
