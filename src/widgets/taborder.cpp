#include "widgets/taborder.h"

#include <QList>
#include <QWidget>

#include <algorithm>

namespace tallowby {

// The controls of a container in reading order: row by row from the top, left to right within
// a row. A control whose top lies within the upper half of a row's first control stands in that
// row. A control that takes no focus itself (a panel, a toolbar) gives its own controls, in their
// reading order, where it stands.
namespace {

void appendInReadingOrder(QWidget* container, QList<QWidget*>* order) {
    QList<QWidget*> children;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow())
            children << w;
    }
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
    });
    while (!children.isEmpty()) {
        const QRect leader = children.first()->geometry();
        auto rowEnd = std::find_if(children.begin(), children.end(), [&](QWidget* w) {
            return w->y() >= leader.top() + leader.height() / 2 && w->y() > leader.top();
        });
        QList<QWidget*> row(children.begin(), rowEnd);
        children.erase(children.begin(), rowEnd);
        std::stable_sort(row.begin(), row.end(),
                         [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        for (QWidget* w : row) {
            if (w->focusPolicy() & Qt::TabFocus)
                *order << w;
            else
                appendInReadingOrder(w, order);
        }
    }
}

} // namespace

void orderTabsAsRead(QWidget* client) {
    QList<QWidget*> tabOrder;
    appendInReadingOrder(client, &tabOrder);
    for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

} // namespace tallowby
