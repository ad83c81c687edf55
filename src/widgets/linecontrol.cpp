/*
 * Draws a line between two end points held in twips: each setter stores one coordinate and calls
 * place(), which fits the widget to the points' bounding box, and paintEvent draws the line
 * relative to that box's corner.
 */
#include "widgets/linecontrol.h"

#include "widgets/twips.h"

#include <QPainter>

namespace tallowby {

LineControl::LineControl(double x1, double y1, double x2, double y2, QWidget* parent)
    : QWidget(parent), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    place();
}

void LineControl::setX1(double v) {
    x1_ = v, place();
}
void LineControl::setY1(double v) {
    y1_ = v, place();
}
void LineControl::setX2(double v) {
    x2_ = v, place();
}
void LineControl::setY2(double v) {
    y2_ = v, place();
}

void LineControl::place() {
    const int left = twipsToPixels(std::min(x1_, x2_));
    const int top = twipsToPixels(std::min(y1_, y2_));
    // The +1 gives a level or upright line a box one pixel thick; ends (0,0) and (1440,0) at 96
    // dpi make a widget 97 by 1 pixels.
    setGeometry(left, top, twipsToPixels(std::abs(x2_ - x1_)) + 1,
                twipsToPixels(std::abs(y2_ - y1_)) + 1);
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPointF origin(twipsToPixels(std::min(x1_, x2_)), twipsToPixels(std::min(y1_, y2_)));
    p.drawLine(QPointF(twipsToPixels(x1_), twipsToPixels(y1_)) - origin,
               QPointF(twipsToPixels(x2_), twipsToPixels(y2_)) - origin);
}

} // namespace tallowby
