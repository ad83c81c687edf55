#include "seasonwindow/weekaxis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tallowby::season {

namespace {

// The room Qt Charts leaves on either side of an axis label.
constexpr double kLabelPadding = 4;

// A label's share of the axis is the axis's width over one more than the labels. Giving each
// label twice what it needs keeps the neighbours apart and leaves room for a guess at the plot's
// width that is somewhat off.
int labelsRoom(double axisWidth, double widestLabel) {
    const double pitch = 2 * (widestLabel + 2 * kLabelPadding + 1);
    return std::max(1, static_cast<int>(axisWidth / pitch) - 1);
}

} // namespace

WeekAxis::WeekAxis(QChartView* view) : QObject(view), view_(view), axis_(new QCategoryAxis) {
    axis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis_->setTitleText(QStringLiteral("Week"));
    view->chart()->addAxis(axis_, Qt::AlignBottom);
    // Seen before the view lays its chart out at the new size, so the chart is laid out once,
    // with labels that fit.
    view->installEventFilter(this);
}

std::pair<double, double> WeekAxis::setWeeks(const std::vector<WeekPoint>& points) {
    // A category needs a place past the one before; a week met twice, or two texts of the same
    // number ("2" and "02"), share the first one's place.
    weeks_.clear();
    places_.clear();
    for (const WeekPoint& p : points) {
        if (!places_.isEmpty() && p.place <= places_.last())
            continue;
        weeks_ << p.week;
        places_ << p.place;
    }
    const std::pair<double, double> span =
        places_.isEmpty() ? std::pair(0.5, 1.5)
                          : std::pair(places_.first() - 0.5, places_.last() + 0.5);
    label(view_->width());
    axis_->setRange(span.first, span.second);
    return span;
}

bool WeekAxis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::Resize)
        label(static_cast<QResizeEvent*>(event)->size().width());
    return QObject::eventFilter(watched, event);
}

double WeekAxis::plotWidth(int viewWidth) const {
    // Once laid out, the plot keeps the side axes' room as the view grows or shrinks; before,
    // a quarter of the view is a fair guess at what they take.
    const QChart* chart = view_->chart();
    if (const QRectF plot = chart->plotArea(); plot.width() > 0 && chart->size().width() > 0)
        return plot.width() + viewWidth - chart->size().width();
    return viewWidth * 0.75;
}

void WeekAxis::label(int viewWidth) {
    const QFontMetricsF metrics(axis_->labelsFont());
    double widest = 0;
    for (const QString& week : weeks_)
        widest = std::max(widest, metrics.horizontalAdvance(week));
    const int count = static_cast<int>(weeks_.size());
    const int room = labelsRoom(plotWidth(viewWidth), widest);
    const int every = std::max(1, (count + room - 1) / room);
    QStringList labels;
    QList<double> places;
    for (int i = 0; i < count; i += every) {
        labels << weeks_.at(i);
        places << places_.at(i);
    }
    // Qt Charts lays out every label as rich text, so labels that stay the same are left alone.
    QList<double> shownPlaces;
    const QStringList shown = axis_->categoriesLabels();
    for (const QString& label : shown)
        shownPlaces << axis_->endValue(label);
    if (labels == shown && places == shownPlaces)
        return;
    for (const QString& label : shown)
        axis_->remove(label);
    for (qsizetype i = 0; i < labels.size(); ++i)
        axis_->append(labels.at(i), places.at(i));
}

} // namespace tallowby::season
