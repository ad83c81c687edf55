#include "mainwindow/start.h"

namespace tallowby {

void start() {}

} // namespace tallowby
