#include "mainwindow/icons.h"

namespace tallowby {

QIcon toolbarImage(int) { return {}; }
QIcon panelImage(int) { return {}; }

} // namespace tallowby
