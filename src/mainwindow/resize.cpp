// Proportional resizing of the main window's controls.
#include "mainwindow/resize.h"

#include "mainwindow/controltable.h"
#include "mainwindow/frmquillmoor.h"
#include "widgets/twips.h"

#include <QMenuBar>
#include <QResizeEvent>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace tallowby {

namespace Resize {

namespace {

// The inner size at the last call, for the whole run; a width of 0 means no call has laid out
// the controls yet.
qint32 rememberedInnerWidth = 0;
qint32 rememberedInnerHeight = 0;

// Divides first and multiplies second, in that order, so that each call gives the same figures
// the layout has always had. A result that is not a number is not set.
bool scale(double value, double from, double to, double* result) {
    const double r = value / from * to;
    if (!std::isfinite(r))
        return false;
    *result = r;
    return true;
}

void scaleLine(QWidget* line, double oldWidth, double oldHeight, double width, double height) {
    const std::pair<const char*, bool> ends[] = {
        {"X1", true}, {"X2", true}, {"Y1", false}, {"Y2", false}};
    for (const auto& [name, across] : ends) {
        const QVariant value = line->property(name);
        double scaled = 0;
        if (value.isValid() && scale(value.toDouble(), across ? oldWidth : oldHeight,
                                     across ? width : height, &scaled))
            line->setProperty(name, scaled);
    }
}

void scalePlace(QWidget* control, double oldWidth, double oldHeight, double width, double height) {
    const QRectF place = twipsPlace(control);
    double left = place.x(), top = place.y(), w = place.width(), h = place.height();
    scale(left, oldWidth, width, &left);
    scale(top, oldHeight, height, &top);
    scale(w, oldWidth, width, &w);
    scale(h, oldHeight, height, &h);
    setTwipsPlace(control, QRectF(left, top, w, h));
}

bool isLine(const QWidget* control) {
    return control->metaObject()->indexOfProperty("X1") >= 0;
}

} // namespace

qint32 roundHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    double r = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        r = below + 1;
    return static_cast<qint32>(r);
}

void ResizeControls(frmQuillmoor* window) {
    const QWidget* client = window->centralWidget();
    if (!client)
        return;
    ResizeControls(window, pixelsToTwips(client->width()), pixelsToTwips(client->height()));
}

void ResizeControls(frmQuillmoor* window, double innerWidth, double innerHeight) {
    const qint32 width = roundHalfEven(innerWidth);
    const qint32 height = roundHalfEven(innerHeight);
    // A window dragged to nothing keeps the layout it had, so that it comes back whole.
    if (width <= 0 || height <= 0)
        return;
    if (rememberedInnerWidth != 0) {
        const double oldWidth = rememberedInnerWidth;
        const double oldHeight = rememberedInnerHeight;
        for (const ControlDesign& d : mainWindowDesign()) {
            QWidget* control = d.slot->get(window->face());
            if (isLine(control))
                scaleLine(control, oldWidth, oldHeight, innerWidth, innerHeight);
            else
                scalePlace(control, oldWidth, oldHeight, innerWidth, innerHeight);
        }
    }
    rememberedInnerWidth = width;
    rememberedInnerHeight = height;
}

void startFromDesign(frmQuillmoor* window) {
    restart();
    const QWidget* client = window->centralWidget();
    const QMenuBar* menus = window->menuBar();
    // A menu bar the platform shows outside the window takes none of its height.
    const int menuHeight =
        menus->isNativeMenuBar() ? 0 : std::max(0, menus->heightForWidth(client->width()));
    window->resize(client->width(), client->height() + menuHeight);
}

void restart() {
    rememberedInnerWidth = 0;
    rememberedInnerHeight = 0;
}

qint32 rememberedWidth() {
    return rememberedInnerWidth;
}
qint32 rememberedHeight() {
    return rememberedInnerHeight;
}

} // namespace Resize

void frmQuillmoor::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (!isMinimized())
        Resize::ResizeControls(this);
}

void frmQuillmoor::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Coming back from the taskbar is a resize of its own, to the size the window had.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
        Resize::ResizeControls(this);
}

} // namespace tallowby
