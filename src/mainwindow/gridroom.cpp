/*
 * Keeps the grid out from under the panel frame. The grid's place in twips is turned into pixels,
 * and when the panel is shown, overlaps that place and starts below its top, the grid's bottom is
 * cut to just above the panel. Any show, hide, move or resize of either widget fits the grid
 * again.
 */
#include "mainwindow/gridroom.h"

#include "widgets/twips.h"

#include <QEvent>
#include <QWidget>

namespace tallowby {

GridRoom::GridRoom(QWidget* grid, QWidget* panel) : QObject(grid), grid_(grid), panel_(panel) {
    grid_->installEventFilter(this);
    panel_->installEventFilter(this);
    fit();
}

bool GridRoom::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == grid_ || watched == panel_)
            fit();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void GridRoom::fit() {
    // The place in twips is the one the layout and the resizing keep; the pixels follow it.
    const QRectF place = twipsPlace(grid_);
    QRect room(twipsToPixels(place.x()), twipsToPixels(place.y()), twipsToPixels(place.width()),
               twipsToPixels(place.height()));
    const QRect panel = panel_->geometry();
    // For example, with a room from y 0 to y 399 and a panel whose top is 300, the room's bottom
    // becomes 299.
    if (!panel_->isHidden() && panel.intersects(room) && panel.top() > room.top())
        room.setBottom(panel.top() - 1);
    // Setting the geometry sends the grid a Move or Resize, which calls fit() again; the
    // comparison ends that loop once the place is right.
    if (grid_->geometry() != room)
        grid_->setGeometry(room);
}

} // namespace tallowby
