// Converts the design layout's twips to device pixels and back.
#pragma once

#include <QRect>
#include <QRectF>

class QWidget;

namespace tallowby {

// Pixels for a length in twips on the screen the program runs on (twips * dpi / 1440).
int twipsToPixels(double twips);
double pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);

// Puts a top-level window in the middle of its screen; one larger than the screen keeps its top
// left corner on it.
void centreOnScreen(QWidget* window);

} // namespace tallowby

namespace tallowby {

// A control's place in twips (Left, Top, Width, Height), kept on the control so that resizing
// computes from the exact values rather than from rounded pixels.
QRectF twipsPlace(const QWidget* control);
void setTwipsPlace(QWidget* control, const QRectF& place);

} // namespace tallowby
