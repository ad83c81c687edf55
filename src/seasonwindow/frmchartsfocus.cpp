#include "seasonwindow/frmchartsfocus.h"

#include <QApplication>
#include <QChartView>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace tallowby {

// The area's own following of the focus aims at a chart's top corner only (a chart view has no
// text cursor to show), and does so after the focus has moved: this waits for it. A chart takes
// the arrow keys that would scroll the area, so without this its lower part could not be seen
// from the keyboard.
void bringTabbedChartsIntoView(QScrollArea* area) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        auto* view = qobject_cast<QChartView*>(now);
        if (!view || !area->widget() || !area->widget()->isAncestorOf(view))
            return;
        QMetaObject::invokeMethod(
            area,
            [area, chart = QPointer<QChartView>(view)] {
                if (!chart || !area->widget())
                    return;
                const QRect place(chart->mapTo(area->widget(), QPoint(0, 0)), chart->size());
                const int room = area->viewport()->height();
                area->ensureVisible(place.center().x(), place.center().y(), place.width() / 2,
                                    std::min(place.height(), room) / 2);
            },
            Qt::QueuedConnection);
    });
}

} // namespace tallowby
