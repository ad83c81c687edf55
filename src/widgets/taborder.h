// The order in which Tab goes through a window's controls.
#pragma once

class QWidget;

namespace tallowby {

// Tab goes through the container's controls as they read, not in the order they were made: row
// by row from the top, left to right within a row.
void orderTabsAsRead(QWidget* client);

} // namespace tallowby
