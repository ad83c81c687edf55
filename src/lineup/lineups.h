// Every legal line-up of a night from the roster, ranked by the wins the team can expect of it.
#pragma once

#include "league/leaguerules.h"

#include <QString>

#include <array>
#include <vector>

namespace tallowby::lineup {

inline constexpr int kLineUpSize = 5;
// A roster larger than a team ever fields would make millions of line-ups: the best this many
// are kept, and the rest only counted.
inline constexpr int kMostKept = 5000;

struct Player {
    QString name;
    int rating = 0;
    bool available = true;
    bool mustPlay = false;
    bool playedAlready = false; // this week, on another night: not again
    // The player's chance of winning tonight's match (against the opponent's likely players).
    double chance = 0.5;
};

struct LineUp {
    std::array<int, kLineUpSize> players{}; // places in the roster, ascending
    int totalRating = 0;
    int highRated = 0; // players rated highRating or more
    double expectedWins = 0;
};

struct Ranking {
    // The best first; equal expectations in the roster's order.
    std::vector<LineUp> lineUps;
    long long legalCount = 0; // also those past kMostKept
    // When no line-up is legal: the rule that stops every one, in plain words.
    QString stoppedBy;
};

Ranking rankLineUps(const std::vector<Player>& roster, const LeagueRules& rules);

// Whether a line-up keeps every rule; the rule it breaks first, in plain words, if not.
QString brokenRule(const std::vector<Player>& roster, const LineUp& lineUp,
                   const LeagueRules& rules);

} // namespace tallowby::lineup
