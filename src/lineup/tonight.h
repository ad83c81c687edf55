// What the records say about tonight: the roster's current ratings, the players an opponent
// team has sent before, the race a pairing plays, and each player's chance against them.
#pragma once

#include "lineup/lineups.h"
#include "odds/winmodel.h"
#include "season/teamhistory.h"

#include <map>
#include <optional>
#include <utility>

namespace tallowby::lineup {

// The races the records show for each pairing of ratings, so that tonight's chances are those
// of the races the league will set.
class RaceChart {
public:
    void add(double rating, double opponentRating, odds::Race race);
    // The race played most often at these ratings (either side's records, turned round); else
    // the one most often at the same difference; else an even race.
    odds::Race raceFor(double rating, double opponentRating) const;

private:
    using Counts = std::map<odds::Race, int>;
    static odds::Race mostPlayed(const Counts& counts);
    std::map<std::pair<long long, long long>, Counts> byRatings_;
    std::map<long long, Counts> byDifference_;
};

// A player of the other team met before, as likely to play as often as they played us.
struct LikelyOpponent {
    QString name;
    double rating = 0; // the latest recorded
    int matches = 0;
};

// The players of that team met in the records, in the order first met. No team (or one never
// met) gives every opponent the records hold: the field the team usually meets.
std::vector<LikelyOpponent> likelyOpponents(const season::TeamHistory& history,
                                            const QString& team);

// The opposing teams of the records, the latest met first.
QStringList opponentTeams(const season::TeamHistory& history);

// The roster with each player's latest recorded rating; a player without one is not offered as
// available until a rating is typed. Players in the records but not on the roster are left out:
// the roster is who may play.
std::vector<Player> rosterOf(const season::TeamHistory& history);
// Whether a roster player has a rating in the records.
std::optional<int> latestRating(const season::TeamHistory& history, const QString& player);

RaceChart raceChartOf(const season::TeamHistory& history);

// The player's chance against the likely opponents, each weighted by the matches they played
// us; against nobody known, against an opponent rated the same in an even race.
double chanceAgainst(const odds::WinModel& model, const RaceChart& races, double rating,
                     const std::vector<LikelyOpponent>& likely);

} // namespace tallowby::lineup
