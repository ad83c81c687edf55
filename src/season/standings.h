// The standings of a night: every player's figures as Player Stats and Player Points give them.
#pragma once

#include "season/nightrecords.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace tallowby::season {

// A percentage with no match won or lost to count is empty, never 0.
struct Standing {
    QString player;
    int matches = 0; // the player's match records on the night
    QString wins, losses, percentage, percentEqual, percentHigher, percentLower;
    QString totalPoints, perMatch;
    int unrated = 0; // of the matches, those without a rating (counted in the overall figures only)

    // The texts in the order of standingsHeadings().
    QStringList texts() const;
};

QStringList standingsHeadings();

// One standing per distinct player name, in the order the names first appear.
std::vector<Standing> standingsOf(const NightRecords& night);

// The order the overview's table opens in: the highest percentage first, equal percentages in
// the order the names first appear, players without one last.
void sortByPercent(std::vector<Standing>* standings);

// A point of a chart: the week's text, where the week stands on the chart's axis, and the
// value, if the week has one.
struct WeekPoint {
    QString week;
    std::optional<double> value;
    double place = 0;
};

// Weeks compared as numbers, a week that is no number after them in text order; the order of
// the records is kept among equal weeks.
bool weekBefore(const QString& a, const QString& b);

// The team's score of each weekly result in week order; a score that is no number has no value.
// A week stands at its number; weeks that are no number follow the last one, one apart.
std::vector<WeekPoint> teamScores(const std::vector<WeekResult>& weeks);

// The weeks of the night's match records that have no weekly result (none written with the very
// same text, as the grid finds a week's matches), in week order: their matches count in the
// players' figures but in no week of the team's.
QStringList weeksWithoutResult(const NightRecords& night);

// The figures of the night's Team Points.
QString teamAverageText(const std::vector<WeekResult>& weeks);
double teamAverage(const std::vector<WeekResult>& weeks);

// One player's figures up to and including each of the weeks the player has records in, the
// weeks placed as teamScores() places them. A percentage has no value until a match it counts
// has been won or lost.
struct PlayerProgress {
    std::vector<WeekPoint> percentage;     // of all the matches so far
    std::vector<WeekPoint> percentHigher;  // against higher-rated opponents so far
    std::vector<WeekPoint> pointsPerMatch; // so far
};
PlayerProgress playerProgress(const NightRecords& night, const QString& player);

} // namespace tallowby::season
