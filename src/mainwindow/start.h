// Starting the program: shows the Select Session dialog and returns.
#pragma once

namespace tallowby {

void start();

} // namespace tallowby
