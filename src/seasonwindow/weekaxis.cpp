#include "seasonwindow/weekaxis.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tallowby::season {

namespace {

// Qt Charts leaves this much room on either side of an axis label, and rich text a margin of half
// a pixel around it.
constexpr double kLabelPadding = 4;
constexpr double kTextMargin = 1;

// The weeks labelled on an axis of that width: the first, then each one far enough from the one
// labelled before, so uneven weeks (1, 2, 3, 10) are labelled where there is room. Qt Charts
// gives every label the same share, the axis's width over one more than the labels: a label
// that needs more than its share is shortened, so then fewer are labelled.
QList<int> labelledWeeks(const QList<double>& places, double axisWidth, double widest) {
    QList<int> picked;
    if (places.isEmpty())
        return picked;
    const double need = widest + 2 * kLabelPadding + kTextMargin;
    const double perPlace = axisWidth / (places.last() - places.first() + 1);
    // Between two labels half a label's width more: neighbours never read as one number, and a
    // season's weeks are labelled every second or third week rather than crowded.
    for (double pitch = need + widest / 2;; pitch *= 1.25) {
        picked = {0};
        for (qsizetype i = 1; i < places.size(); ++i) {
            if ((places.at(i) - places.at(picked.last())) * perPlace >= pitch)
                picked << static_cast<int>(i);
        }
        if (picked.size() == 1 || axisWidth / static_cast<double>(picked.size() + 1) >= need)
            return picked;
    }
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
    // Once laid out, the plot keeps the side axes' room as the view grows or shrinks.
    const QChart* chart = view_->chart();
    if (const QRectF plot = chart->plotArea(); plot.width() > 0 && chart->size().width() > 0)
        return plot.width() + viewWidth - chart->size().width();
    // Before, their room is reckoned from their fonts and ranges, a little more than they take,
    // so that the labels chosen now fit the plot to come.
    double side = 24; // the chart's margins
    for (const QAbstractAxis* axis : chart->axes(Qt::Vertical)) {
        const QFontMetricsF labels(axis->labelsFont());
        double widest = labels.horizontalAdvance(QStringLiteral("-0.00"));
        if (const auto* values = qobject_cast<const QValueAxis*>(axis)) {
            for (double value : {values->min(), values->max()})
                widest = std::max(widest, labels.horizontalAdvance(QString::number(value, 'g', 3)));
        }
        side += widest + QFontMetricsF(axis->titleFont()).height() + 4 * kLabelPadding;
    }
    return viewWidth - side;
}

double WeekAxis::widestWeek() {
    // A re-reading of the same night and every resizing label the same weeks: shaping each of
    // them again would cost more than all the rest of the labelling.
    const QFont font = axis_->labelsFont();
    if (weeks_ == measuredWeeks_ && font == measuredFont_)
        return widest_;
    const QFontMetricsF metrics(font);
    widest_ = 0;
    for (const QString& week : weeks_)
        widest_ = std::max(widest_, metrics.horizontalAdvance(week));
    measuredWeeks_ = weeks_;
    measuredFont_ = font;
    return widest_;
}

void WeekAxis::label(int viewWidth) {
    const double widest = widestWeek();
    QStringList labels;
    QList<double> places;
    for (int i : labelledWeeks(places_, plotWidth(viewWidth), widest)) {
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
