// Proportional resizing of the main window's controls.
#include "mainwindow/frmquillmoor.h"

#include <QResizeEvent>

namespace tallowby {

void frmQuillmoor::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
}
void frmQuillmoor::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
}

} // namespace tallowby
