// Team Points: the total and the average per record of the scores of the walked records.
#pragma once

#include <QStringList>

namespace tallowby {

struct TeamPointsFigures {
    qint16 total = 0;
    double average = 0; // rounded to 3 places
};

// Each score counts as a 16-bit whole number (a half to the even one). A score that is no
// number or out of range counts what the record before it counted; an empty score counts 0.
// An addition that would leave the 16-bit range is skipped. Every record is in the divisor.
TeamPointsFigures teamPointsOf(const QStringList& scores);

// The two captions: the total as decimal text, the average in general text.
QString teamPointsTotalText(const TeamPointsFigures& figures);
QString teamPointsAverageText(const TeamPointsFigures& figures);

} // namespace tallowby
