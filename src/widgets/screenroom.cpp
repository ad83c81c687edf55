/*
 * Sizes a window to the asked size, capped by its screen's free area less the window manager's
 * frame, then centres the framed window over its visible owner or the screen and clamps it inside
 * that free area.
 */
#include "widgets/screenroom.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tallowby {

void openWithinScreen(QWidget* window, QSize roomy) {
    const QWidget* owner = window->parentWidget();
    QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen) {
        window->resize(roomy);
        return;
    }
    const QRect free = screen->availableGeometry();
    // The window manager frames the window on top of its size; the owner's frame shows by how
    // much.
    const bool ownerShown = owner && owner->isVisible();
    const QSize frame = ownerShown
                            ? (owner->frameGeometry().size() - owner->size()).expandedTo({0, 0})
                            : QSize(0, 0);
    window->resize(roomy.boundedTo(free.size() - frame));
    QRect placed(QPoint(0, 0), window->size() + frame);
    placed.moveCenter(ownerShown ? owner->frameGeometry().center() : free.center());
    // Right and bottom are pulled in first, then left and top, so a window larger than the free
    // area keeps its top left corner inside it.
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
    window->move(placed.topLeft());
}

} // namespace tallowby
