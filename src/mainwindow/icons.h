// The program's toolbar images, drawn from vector files so they stay crisp at any size.
#pragma once

#include <QIcon>

namespace tallowby {

// The main toolbar's twelve images and the panel toolbars' four (add, save, delete, hide), by
// their 1-based place in their image list; a null icon for a place the list does not have.
QIcon toolbarImage(int oneBasedIndex);
QIcon panelImage(int oneBasedIndex);

} // namespace tallowby
