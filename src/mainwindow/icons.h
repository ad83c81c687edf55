// The program's toolbar images, drawn as vectors so they stay crisp at any size.
#pragma once

#include <QIcon>

namespace tallowby {

QIcon toolbarImage(int oneBasedIndex); // the main toolbar's twelve images
QIcon panelImage(int oneBasedIndex);   // add, save, delete, hide

} // namespace tallowby
