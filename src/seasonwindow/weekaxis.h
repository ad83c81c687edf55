// The week axis under an overview chart: every week at its place, as many labelled as fit.
#pragma once

#include "season/standings.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QStringList>

#include <utility>
#include <vector>

class QCategoryAxis;
class QChartView;

namespace tallowby::season {

// Qt Charts gives each label of a category axis the same share of the axis and shortens a label
// that does not fit its share to "...", laying it out as rich text again for every character it
// takes away. A season's weeks do not fit a window's width, so only every so many weeks are
// labelled: each shown label fits whole, and the marks still stand at every week.
class WeekAxis : public QObject {
public:
    // Made under the view's chart; follows the view's width from then on.
    explicit WeekAxis(QChartView* view);

    QCategoryAxis* axis() const { return axis_; }

    // Places the points' weeks on the axis and spans it from half a week before the first place
    // to half a week after the last. Gives that span.
    std::pair<double, double> setWeeks(const std::vector<WeekPoint>& points);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Labels the weeks that fit a view of that width.
    void label(int viewWidth);
    double plotWidth(int viewWidth) const;
    // The widest week's width in the labels' font; measured again only when either changed.
    double widestWeek();

    QChartView* view_;
    QCategoryAxis* axis_;
    QStringList weeks_; // every distinct place's week, in order
    QList<double> places_;
    QStringList measuredWeeks_;
    QFont measuredFont_;
    double widest_ = 0;
};

} // namespace tallowby::season
