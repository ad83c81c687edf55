// A chart on screen drawn for paper.
#pragma once

#include <QImage>

#include <functional>

class QChartView;

namespace tallowby {

// The chart as shown, drawn anew at a width fit for paper, its shape kept so nothing is padded.
// scaleMarks, when given, is told the scale the chart is drawn at before it is drawn, and the
// screen's scale after: marks made for the width they stand in follow it.
QImage chartImage(QChartView* view, const std::function<void(double scale)>& scaleMarks = {});

} // namespace tallowby
