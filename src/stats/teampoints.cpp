/*
 * Sums the scores of the records as 16-bit whole numbers and averages them over every record, each
 * score entering as its own text.
 */
#include "stats/teampoints.h"

#include "stats/numbertext.h"
#include "stats/rounding.h"

#include <limits>

namespace tallowby {

TeamPointsFigures teamPointsOf(const QStringList& scores) {
    TeamPointsFigures f;
    // counted carries over from one record to the next, so a score that is no number or out of
    // range repeats the previous record's value.
    qint16 counted = 0;
    for (const QString& score : scores) {
        if (const std::optional<qint16> v = numeralToInt16(score))
            counted = *v;
        // Only a truly empty score resets the count to 0. A score of blanks only is no number, so
        // it carries the previous value.
        if (score.isEmpty())
            counted = 0;
        // Summing in int lets an overflow be detected: a total of 32760 plus 10 is skipped.
        const int sum = f.total + counted;
        if (sum >= std::numeric_limits<qint16>::min() && sum <= std::numeric_limits<qint16>::max())
            f.total = static_cast<qint16>(sum);
    }
    if (!scores.isEmpty())
        f.average = Round::RoundDigits(static_cast<double>(f.total) / scores.size(), 3);
    return f;
}

QString teamPointsTotalText(const TeamPointsFigures& figures) {
    return QString::number(figures.total);
}

QString teamPointsAverageText(const TeamPointsFigures& figures) {
    return generalNumberText(figures.average);
}

} // namespace tallowby
