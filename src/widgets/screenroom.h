// Where a window of its own opens: as roomy as asked, within the screen's free area.
#pragma once

#include <QSize>

class QWidget;

namespace tallowby {

// Sizes the window to roomy, or less where the screen has less room once the window manager's
// frame is counted, and centres it over its owner (or the screen) without leaving the screen.
void openWithinScreen(QWidget* window, QSize roomy);

} // namespace tallowby
