// The league's own numbers, which the league office posts each session: they are the league's,
// not one session's, so they live beside the session files in the league folder (league.ini).
#pragma once

#include "data/status.h"

#include <QString>

namespace tallowby {

struct LeagueRules {
    int weeksInSession = 16;
    // Matches a player must play on the team in a session to play in its playoffs.
    int playoffMatches = 4;
    // Matches a player must have played for the team over every session to play in later rounds.
    int lifetimeMatches = 6;
    // The line-up cap: the five players of a night together rated at most ratingCap, and at most
    // maxHighRated of them rated highRating or more.
    int ratingCap = 23;
    int maxHighRated = 2;
    int highRating = 6;

    bool operator==(const LeagueRules&) const = default;
};

// The settings file's name in the league folder.
QString leagueRulesFileName();
QString leagueRulesPath(const QString& leagueFolder);

// A missing file gives the defaults; a value that is missing, not a whole number or out of
// range keeps its default, so a hand-edited file never stops the program.
LeagueRules readLeagueRules(const QString& leagueFolder);
Status writeLeagueRules(const QString& leagueFolder, const LeagueRules& rules);

// The bounds every value is held to, for the dialog's fields and for reading.
struct RuleBounds {
    int minimum;
    int maximum;
};
RuleBounds weeksBounds();
RuleBounds matchesBounds();
RuleBounds ratingCapBounds();
RuleBounds highRatedBounds();
RuleBounds ratingBounds();

} // namespace tallowby
