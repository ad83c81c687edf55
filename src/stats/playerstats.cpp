/*
 * Tallies match results and scores into the figures and captions of a player's statistics. Each
 * tally builds up its counts through add(), and figures() derives the rounded figures whenever it
 * is asked, so figures can be read after any number of adds. The list functions run a fresh tally
 * over a whole list. The Texts functions turn figures into captions, and the notes explain a
 * percentage with nothing to count or matches left out for want of a rating.
 */
#include "stats/playerstats.h"

#include "stats/numbertext.h"
#include "stats/rounding.h"

#include <limits>

namespace tallowby {

namespace {

// The window's counters are 16-bit; a count that would pass the top stays where it was.
void countOne(int& counter, Counters counters) {
    // With Counters::Window, a counter already at 32767 is left unchanged instead of being
    // incremented.
    if (counters == Counters::AnySize || counter < std::numeric_limits<qint16>::max())
        ++counter;
}

} // namespace

void WinLossTally::add(const QString& result) {
    if (result == QLatin1String("W"))
        ++counts_.wins;
    if (result == QLatin1String("L"))
        countOne(counts_.losses, counters_);
}

WinLossFigures WinLossTally::figures() const {
    WinLossFigures f = counts_;
    const int decided = f.wins + f.losses;
    // With nothing decided the percentage stays 0. Otherwise, 3 wins and 8 losses give 27.2727...,
    // which rounds to 27.273.
    if (decided != 0) {
        const double percentage =
            static_cast<double>(f.wins) / static_cast<double>(decided) * 100.0;
        f.percentage = Round::RoundDigits(percentage, 3);
    }
    return f;
}

WinLossFigures winLossOf(const QStringList& results) {
    WinLossTally tally;
    for (const QString& r : results)
        tally.add(r);
    return tally.figures();
}

bool hasRatings(const QString& rating, const QString& opRating) {
    return !rating.trimmed().isEmpty() && !opRating.trimmed().isEmpty();
}

QString nothingCountedNote(RatedAgainst kind, int matches, const WinLossFigures& figures) {
    // When any match was won or lost, the percentage counted something, so there is no note.
    if (figures.wins + figures.losses != 0)
        return {};
    QString against;
    switch (kind) {
    case RatedAgainst::Any:
        break;
    case RatedAgainst::Equal:
        against = QStringLiteral(" against an equally rated opponent");
        break;
    case RatedAgainst::Higher:
        against = QStringLiteral(" against a higher rated opponent");
        break;
    case RatedAgainst::Lower:
        against = QStringLiteral(" against a lower rated opponent");
        break;
    }
    // For example, Higher with 0 matches gives "no matches against a higher rated opponent".
    return (matches == 0 ? QStringLiteral("no matches")
                         : QStringLiteral("no won or lost matches")) +
           against;
}

QString unratedNote(int unrated, int matches) {
    if (unrated <= 0)
        return {};
    // Singular and plural are chosen separately: 1 unrated of 5 gives "1 of 5 matches had no
    // rating; it counts in Win, Lose and Percent only".
    return QStringLiteral("%1 of %2 %3 no rating; %4 in Win, Lose and Percent only")
        .arg(QString::number(unrated), QString::number(matches),
             matches == 1 ? QStringLiteral("match had") : QStringLiteral("matches had"),
             unrated == 1 ? QStringLiteral("it counts") : QStringLiteral("they count"));
}

WinLossTexts winLossTexts(const WinLossFigures& figures) {
    return {QString::number(figures.wins), QString::number(figures.losses),
            generalNumberText(figures.percentage)};
}

void PlayerPointsTally::add(const QString& score) {
    addValue(numeralValue(score));
}

void PlayerPointsTally::addValue(std::optional<double> value) {
    // A score that is no number adds nothing to the total but still counts as a match, which
    // lowers the points per match.
    if (value)
        sums_.total += *value;
    countOne(sums_.matches, counters_);
}

PlayerPointsFigures PlayerPointsTally::figures() const {
    PlayerPointsFigures f = sums_;
    // total is a double, so this is not integer division: 7 points over 3 matches gives 2.3333.
    if (f.matches != 0)
        f.perMatch = Round::RoundDigits(f.total / f.matches, 4);
    return f;
}

PlayerPointsFigures playerPointsOf(const QStringList& scores) {
    PlayerPointsTally tally;
    for (const QString& s : scores)
        tally.add(s);
    return tally.figures();
}

PlayerPointsTexts playerPointsTexts(const PlayerPointsFigures& figures) {
    return {generalNumberText(figures.total), generalNumberText(figures.perMatch)};
}

} // namespace tallowby
