/*
 * Derives tonight's inputs from a team's match records: the roster with current ratings, the
 * opposing teams, the opponents likely to play, the races that pairings of ratings tend to be set,
 * and a player's weighted chance against those opponents. The functions that want the latest value
 * walk the records in played order, so a later record overwrites an earlier one. RaceChart counts
 * each record from both sides and answers by exact ratings first, then by rating difference, then
 * with an even race.
 */
#include "lineup/tonight.h"

#include <QHash>

#include <cmath>

namespace tallowby::lineup {

namespace {

// Ratings become integer tenths so they compare exactly as map keys: 4.96 and 5.0 both become 50.
long long tenths(double rating) {
    return std::llround(rating * 10);
}

// The records in the order they were played.
std::vector<size_t> playedOrder(const season::TeamHistory& history) {
    // The order starts as the records' indexes. playedBefore is given those indexes as well, and
    // the stable sort keeps the index order among records it cannot tell apart.
    std::vector<size_t> order(history.matches.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return season::playedBefore(history.matches[a], a, history.matches[b], b);
    });
    return order;
}

} // namespace

// Each record is counted from both sides, with the ratings and the race's sides swapped. Ratings
// 5.0 and 3.0 with race {3,2} add {3,2} at (50,30) and difference 20, and {2,3} at (30,50) and
// difference -20.
void RaceChart::add(double rating, double opponentRating, odds::Race race) {
    ++byRatings_[{tenths(rating), tenths(opponentRating)}][race];
    ++byRatings_[{tenths(opponentRating), tenths(rating)}][{race.opponent, race.own}];
    ++byDifference_[tenths(rating - opponentRating)][race];
    ++byDifference_[tenths(opponentRating - rating)][{race.opponent, race.own}];
}

// A tie in count keeps the race that comes first in the map's order, because only a larger count
// replaces it.
odds::Race RaceChart::mostPlayed(const Counts& counts) {
    odds::Race best;
    int most = 0;
    for (const auto& [race, count] : counts) {
        if (count > most) {
            best = race;
            most = count;
        }
    }
    return best;
}

// The exact pair of tenths wins over the difference, so the difference is used only for pairs of
// ratings never recorded.
odds::Race RaceChart::raceFor(double rating, double opponentRating) const {
    if (auto found = byRatings_.find({tenths(rating), tenths(opponentRating)});
        found != byRatings_.end())
        return mostPlayed(found->second);
    if (auto found = byDifference_.find(tenths(rating - opponentRating));
        found != byDifference_.end())
        return mostPlayed(found->second);
    // An even race when the records hold nothing at this pair or this difference.
    return {1, 1};
}

// With an empty team, or one that no record names, every opponent in the records is returned, as
// tonight.h says.
std::vector<LikelyOpponent> likelyOpponents(const season::TeamHistory& history,
                                            const QString& team) {
    // teamMet decides whether records of other teams are skipped below.
    bool teamMet = false;
    for (const season::HistoryMatch& m : history.matches)
        teamMet = teamMet || (!team.isEmpty() && m.opponentTeam == team);
    std::vector<LikelyOpponent> likely;
    QHash<QString, size_t> places;
    for (size_t i : playedOrder(history)) {
        const season::HistoryMatch& m = history.matches[i];
        // Records without an opponent's name, or whose opponent rating does not parse, are skipped
        // and add no matches.
        if ((teamMet && m.opponentTeam != team) || m.opponent.trimmed().isEmpty())
            continue;
        const std::optional<double> rating = odds::parseRating(m.opponentRating);
        if (!rating)
            continue;
        // The first record of a name fixes that opponent's place in the list, so the list stays in
        // the order first met.
        auto found = places.constFind(m.opponent);
        if (found == places.constEnd()) {
            found = places.insert(m.opponent, likely.size());
            likely.push_back({m.opponent, *rating, 0});
        }
        LikelyOpponent& o = likely[*found];
        // In played order the last record seen leaves the latest rating, while matches counts
        // every kept record of that opponent.
        o.rating = *rating;
        ++o.matches;
    }
    return likely;
}

// Walking played order backwards and keeping only a team's first appearance lists the latest met
// first. A name that is blank after trimming is left out, but otherwise names are compared exactly
// as stored.
QStringList opponentTeams(const season::TeamHistory& history) {
    QStringList teams;
    const std::vector<size_t> order = playedOrder(history);
    // The played order is computed once, outside the loop.
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        const QString& team = history.matches[*i].opponentTeam;
        if (!team.trimmed().isEmpty() && !teams.contains(team))
            teams << team;
    }
    return teams;
}

// Returns the player's last rating in played order that parses, rounded to a whole number; nothing
// if no record of them has one.
std::optional<int> latestRating(const season::TeamHistory& history, const QString& player) {
    std::optional<int> latest;
    for (size_t i : playedOrder(history)) {
        const season::HistoryMatch& m = history.matches[i];
        if (m.player != player)
            continue;
        if (const std::optional<double> r = odds::parseRating(m.rating))
            latest = int(std::lround(*r));
    }
    return latest;
}

// Ratings are collected in played order so each name ends with its latest rating. Only names on
// history.roster come out, in the roster's order.
std::vector<Player> rosterOf(const season::TeamHistory& history) {
    QHash<QString, int> latest;
    for (size_t i : playedOrder(history)) {
        const season::HistoryMatch& m = history.matches[i];
        if (const std::optional<double> r = odds::parseRating(m.rating))
            latest.insert(m.player, int(std::lround(*r)));
    }
    std::vector<Player> roster;
    for (const QString& name : history.roster) {
        Player p;
        p.name = name;
        const auto found = latest.constFind(name);
        // A roster player without any recorded rating starts unavailable with rating 0, and the
        // window shows that as "none".
        p.available = found != latest.constEnd();
        p.rating = p.available ? *found : 0;
        roster.push_back(p);
    }
    return roster;
}

// A record adds to the chart only when both ratings and the race all parse.
RaceChart raceChartOf(const season::TeamHistory& history) {
    RaceChart chart;
    for (const season::HistoryMatch& m : history.matches) {
        const std::optional<double> own = odds::parseRating(m.rating);
        const std::optional<double> other = odds::parseRating(m.opponentRating);
        const std::optional<odds::Race> race = odds::parseRace(m.race);
        if (own && other && race)
            chart.add(*own, *other, *race);
    }
    return chart;
}

double chanceAgainst(const odds::WinModel& model, const RaceChart& races, double rating,
                     const std::vector<LikelyOpponent>& likely) {
    double sum = 0;
    double weights = 0;
    for (const LikelyOpponent& o : likely) {
        sum += o.matches * model.chance(rating, o.rating, races.raceFor(rating, o.rating));
        weights += o.matches;
    }
    // No likely opponents gives no weight, so the chance is against an equal rating in an even
    // race instead of a division by zero.
    if (weights <= 0)
        return model.chance(rating, rating, {1, 1});
    return sum / weights;
}

} // namespace tallowby::lineup
