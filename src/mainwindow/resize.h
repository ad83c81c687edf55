// Proportional resizing: the main window's controls keep their share of its inner area.
#pragma once

#include <QtGlobal>

namespace tallowby {

class frmQuillmoor;

namespace Resize {

// Scales every control of the window from the inner size remembered at the last call to its
// current inner size, then remembers the current size. The first call only remembers.
void ResizeControls(frmQuillmoor* window);
// The same for a given inner size in twips.
void ResizeControls(frmQuillmoor* window, double innerWidth, double innerHeight);

// For a window loaded anew: forgets the remembered size and gives the window the size at which
// its inner area is as large as its central widget is now (the design size).
void startFromDesign(frmQuillmoor* window);

// Forgets the remembered size, so that the next call only remembers.
void restart();

qint32 rememberedWidth();
qint32 rememberedHeight();

// The nearest whole number; an exact half goes to the even neighbour.
qint32 roundHalfEven(double value);

} // namespace Resize
} // namespace tallowby
