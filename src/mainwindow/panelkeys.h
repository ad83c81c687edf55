// The edit panels' commands from the keyboard: Tab, Space and Enter on the buttons, their keys.
#pragma once

#include <QList>

class QToolBar;
class QWidget;

namespace tallowby {

// Tab reaches each of the panel's buttons in reading order, Space or Enter presses it; in the
// panel, Ctrl+S saves and Ctrl+Shift+N adds; Enter in a field goes to the next of the fields (as
// they read), and in the last one saves. Each button reads as its command, and its tool tip
// names its key.
void reachByKeyboard(QWidget* panel, QToolBar* bar, const QList<QWidget*>& fields);

} // namespace tallowby
