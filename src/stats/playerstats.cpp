#include "stats/playerstats.h"

#include "stats/numbertext.h"
#include "stats/rounding.h"

#include <limits>

namespace tallowby {

namespace {

// The counters are 16-bit; a count that would pass the top stays where it was.
void countOne(qint16& counter) {
    if (counter < std::numeric_limits<qint16>::max())
        ++counter;
}

} // namespace

WinLossFigures winLossOf(const QStringList& results) {
    WinLossFigures f;
    for (const QString& r : results) {
        if (r == QLatin1String("W"))
            ++f.wins;
        if (r == QLatin1String("L"))
            countOne(f.losses);
    }
    const int decided = f.wins + f.losses;
    if (decided != 0) {
        const double percentage =
            static_cast<double>(f.wins) / static_cast<double>(decided) * 100.0;
        f.percentage = Round::RoundDigits(percentage, 3);
    }
    return f;
}

WinLossTexts winLossTexts(const WinLossFigures& figures) {
    return {QString::number(figures.wins), QString::number(figures.losses),
            generalNumberText(figures.percentage)};
}

PlayerPointsFigures playerPointsOf(const QStringList& scores) {
    PlayerPointsFigures f;
    for (const QString& s : scores) {
        if (const std::optional<double> v = numeralValue(s))
            f.total += *v;
        countOne(f.matches);
    }
    if (f.matches != 0)
        f.perMatch = Round::RoundDigits(f.total / f.matches, 4);
    return f;
}

PlayerPointsTexts playerPointsTexts(const PlayerPointsFigures& figures) {
    return {generalNumberText(figures.total), generalNumberText(figures.perMatch)};
}

} // namespace tallowby
