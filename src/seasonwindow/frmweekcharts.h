// The pieces of the overview's charts: value axes that leave room for their lines, and lines
// broken where a week has no value.
#pragma once

#include "season/standings.h"

#include <QList>
#include <QString>

#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace tallowby::season {

QChart* newChart(const QString& title);
// A view of a new chart, ready to be filled and laid out once.
QChartView* newChartView(const QString& objectName, const QString& title);

QValueAxis* valueAxis(QChart* chart, const QString& title, Qt::Alignment side);
// Spans the axis over low..high with round ticks, and a little beyond, so that a line or mark
// at either end is drawn whole.
void setValueRange(QValueAxis* axis, double low, double high);

void attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y);

// A line through the points that have a value, broken where one has none; each point marked.
// The marks alone carry the name: the pieces of line stay out of the legend. Series are made
// once and handed new points on each reading, which spares the chart a layout from scratch.
class BrokenLine {
public:
    // How a line tells itself apart where lines of one chart meet or overlap: its marks' shape
    // and its pen's dashes.
    enum class Look { Circles, SquaresDashed, TrianglesDotted };
    BrokenLine(QChart* chart, const QString& name, QAbstractAxis* x, QAbstractAxis* y,
               Look look = Look::Circles);
    void setPoints(const std::vector<WeekPoint>& points);
    // The marks' images are made for the screen; drawn larger, as on paper, they are made anew
    // at that many pixels to the screen's one.
    void setMarkScale(double scale);

private:
    QChart* chart_;
    QAbstractAxis* x_;
    QAbstractAxis* y_;
    Look look_;
    QScatterSeries* marks_;
    QList<QLineSeries*> pieces_;
};

} // namespace tallowby::season
