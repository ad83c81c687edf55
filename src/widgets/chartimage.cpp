/*
 * Renders a chart view's scene into a white image 1600 pixels wide for paper. scaleMarks is called
 * around the render, so a caller can size marks for the image and then restore them.
 */
#include "widgets/chartimage.h"

#include <QApplication>
#include <QChartView>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>

namespace tallowby {

QImage chartImage(QChartView* view, const std::function<void(double scale)>& scaleMarks) {
    const QSizeF shown = view->chart()->size();
    const int width = 1600;
    // The height keeps the shown aspect ratio and is clamped to 200..1200: a chart shown 800 by
    // 400 gives 1600 by 800. With no shown width, the height is 600.
    const QSize size(
        width, shown.width() > 0
                   ? std::clamp(static_cast<int>(width * shown.height() / shown.width()), 200, 1200)
                   : 600);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF scene = view->chart()->sceneBoundingRect();
    if (scaleMarks)
        scaleMarks(size.width() / scene.width());
    view->chart()->scene()->render(&painter, QRectF(QPointF(0, 0), size), scene);
    // Returns the marks to the screen's scale once the image is drawn.
    if (scaleMarks)
        scaleMarks(qApp->devicePixelRatio());
    return image;
}

} // namespace tallowby
