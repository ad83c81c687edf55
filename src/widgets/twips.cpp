#include "widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tallowby {

namespace {
double dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}
} // namespace

int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips * dpi() / 1440.0));
}

double pixelsToTwips(int pixels) {
    return pixels * 1440.0 / dpi();
}

QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    // A window larger than the screen (a small screen, a large scale factor) keeps its top left
    // corner, with the menu bar and the title, on the screen; its right and bottom go off instead.
    window->move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
}

} // namespace tallowby

namespace tallowby {

namespace {
const char* const kPlace = "tallowbyTwipsPlace";
}

QRectF twipsPlace(const QWidget* control) {
    const QVariant v = control->property(kPlace);
    if (v.isValid())
        return v.toRectF();
    const QRect g = control->geometry();
    return {pixelsToTwips(g.x()), pixelsToTwips(g.y()), pixelsToTwips(g.width()),
            pixelsToTwips(g.height())};
}

void setTwipsPlace(QWidget* control, const QRectF& place) {
    control->setProperty(kPlace, place);
    control->setGeometry(twipsToPixels(place.x()), twipsToPixels(place.y()),
                         twipsToPixels(place.width()), twipsToPixels(place.height()));
}

} // namespace tallowby
