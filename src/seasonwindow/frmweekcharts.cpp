#include "seasonwindow/frmweekcharts.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tallowby::season {

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

QChartView* newChartView(const QString& objectName, const QString& title) {
    auto* view = new QChartView(newChart(title));
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    // A mark's image meets a screen of fractional density.
    view->setRenderHint(QPainter::SmoothPixmapTransform);
    // The scene polishes its items in a call it queues. Left for the first showing, the polish
    // comes after the chart was laid out, changes its fonts, and the chart with every axis label
    // is laid out a second time; done now, while the chart is still empty, it costs nothing.
    QCoreApplication::sendPostedEvents(view->scene(), QEvent::MetaCall);
    return view;
}

QValueAxis* valueAxis(QChart* chart, const QString& title, Qt::Alignment side) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%g"));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    chart->addAxis(axis, side);
    return axis;
}

void setValueRange(QValueAxis* axis, double low, double high) {
    if (!(high > low))
        high = low + 1;
    // Ticks one, two or five times a power of ten apart, about five of them.
    const double rough = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough)
            break;
    }
    const double bottom = std::floor(low / step) * step;
    const double top = std::ceil(high / step) * step;
    // The plot clips what it draws: a mark on the top or bottom line would be cut in half.
    const double room = (top - bottom) * 0.05;
    if (axis->tickInterval() != step)
        axis->setTickInterval(step);
    if (axis->min() != bottom - room || axis->max() != top + room)
        axis->setRange(bottom - room, top + room);
}

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

namespace {

// A mark and its rim, as wide as Qt Charts drew a mark of 7 in the theme's rim of 2.
constexpr double kMarkSize = 9;

// A mark as Qt Charts draws it: the series' fill within its outline, the pen's width straddling
// the edge; made at the density it is drawn at, so that it is copied, not scaled.
QImage markImage(const QPen& pen, const QBrush& brush, double scale, BrokenLine::Look look) {
    const int pixels = static_cast<int>(std::ceil(kMarkSize * scale));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixels / kMarkSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(brush);
    const double edge = pen.widthF() / 2;
    const QRectF box(edge, edge, kMarkSize - 2 * edge, kMarkSize - 2 * edge);
    switch (look) {
    case BrokenLine::Look::Circles:
        painter.drawEllipse(box);
        break;
    case BrokenLine::Look::SquaresDashed:
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case BrokenLine::Look::TrianglesDotted:
        painter.drawPolygon(
            QPolygonF{QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()});
        break;
    }
    return image;
}

QScatterSeries::MarkerShape markShape(BrokenLine::Look look) {
    switch (look) {
    case BrokenLine::Look::Circles:
        return QScatterSeries::MarkerShapeCircle;
    case BrokenLine::Look::SquaresDashed:
        return QScatterSeries::MarkerShapeRectangle;
    case BrokenLine::Look::TrianglesDotted:
        return QScatterSeries::MarkerShapeTriangle;
    }
    return QScatterSeries::MarkerShapeCircle;
}

Qt::PenStyle lineStyle(BrokenLine::Look look) {
    switch (look) {
    case BrokenLine::Look::Circles:
        return Qt::SolidLine;
    case BrokenLine::Look::SquaresDashed:
        return Qt::DashLine;
    case BrokenLine::Look::TrianglesDotted:
        return Qt::DotLine;
    }
    return Qt::SolidLine;
}

} // namespace

BrokenLine::BrokenLine(QChart* chart, const QString& name, QAbstractAxis* x, QAbstractAxis* y,
                       Look look)
    : chart_(chart), x_(x), y_(y), look_(look), marks_(new QScatterSeries) {
    marks_->setName(name);
    // Qt Charts makes a shape for each mark and strokes its outline anew for its bounds and at
    // every painting. The mark drawn once, as an image, looks the same and is only copied; the
    // shapes are left clear, and only the legend draws one, to show which line is which. Shaped
    // and sized before the chart takes the series, they are made once, not made and then made
    // again.
    marks_->setMarkerShape(markShape(look));
    marks_->setMarkerSize(kMarkSize);
    attach(chart_, marks_, x_, y_);
    setMarkScale(qApp->devicePixelRatio());
}

void BrokenLine::setMarkScale(double scale) {
    marks_->setLightMarker(markImage(marks_->pen(), marks_->brush(), scale, look_));
}

void BrokenLine::setPoints(const std::vector<WeekPoint>& points) {
    QList<QPointF> marked;
    QList<QList<QPointF>> runs;
    bool inRun = false;
    for (const WeekPoint& p : points) {
        if (!p.value) {
            inRun = false;
            continue;
        }
        if (!inRun)
            runs.append(QList<QPointF>());
        inRun = true;
        marked << QPointF(p.place, *p.value);
        runs.last() << marked.last();
    }
    if (marks_->points() != marked)
        marks_->replace(marked);
    while (pieces_.size() < runs.size()) {
        auto* piece = new QLineSeries;
        attach(chart_, piece, x_, y_);
        QPen pen = piece->pen();
        pen.setColor(marks_->color());
        pen.setStyle(lineStyle(look_));
        piece->setPen(pen);
        for (QLegendMarker* marker : chart_->legend()->markers(piece))
            marker->setVisible(false);
        pieces_ << piece;
    }
    for (qsizetype i = 0; i < pieces_.size(); ++i) {
        const QList<QPointF> run = i < runs.size() ? runs[i] : QList<QPointF>();
        if (pieces_[i]->points() != run)
            pieces_[i]->replace(run);
    }
}

} // namespace tallowby::season
