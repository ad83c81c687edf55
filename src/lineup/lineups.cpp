/*
 * Builds every legal line-up of kLineUpSize players from a roster and ranks them by expected wins;
 * brokenRule checks a single given line-up against the same rules. rankLineUps first rejects
 * rosters that cannot field any line-up, with a message for the reason. It then splits the
 * playable players into must-play and free, and walks every combination of the free places in
 * lexicographic order of their indexes. It keeps only lines within the rating cap and the
 * high-rated limit, pruning to the best kMostKept as it goes. When nothing is legal, it names
 * whichever of the two rules stops every line-up.
 */
#include "lineup/lineups.h"

#include <algorithm>
#include <limits>

namespace tallowby::lineup {

namespace {

// A strict ordering: more expected wins first, and on a tie the lexicographically smaller list of
// sorted roster indexes first, so {0,1,2,3,5} comes before {0,1,2,4,5}.
bool better(const LineUp& a, const LineUp& b) {
    if (a.expectedWins != b.expectedWins)
        return a.expectedWins > b.expectedWins;
    return a.players < b.players;
}

// Used in the message about too many high-rated must-play players.
QString highRatedWords(const LeagueRules& rules) {
    return QStringLiteral("at most %1 players rated %2 or more")
        .arg(rules.maxHighRated)
        .arg(rules.highRating);
}

// Keeps the best kMostKept of many, sorting only now and then.
void keepBest(std::vector<LineUp>* kept) {
    // Nothing is discarded until there are more line-ups than kMostKept.
    if (kept->size() <= size_t(kMostKept))
        return;
    // After nth_element the first kMostKept entries are the best ones, but in no particular order.
    // The final sort in rankLineUps orders them.
    std::nth_element(kept->begin(), kept->begin() + kMostKept, kept->end(), better);
    kept->resize(kMostKept);
}

} // namespace

// The checks run in a fixed order: each chosen player's availability, then whether they played
// already this week, then must-play players left out, then the cap, and last the high-rated count.
// An empty string means every rule is kept. roster.at throws on an index outside the roster.
QString brokenRule(const std::vector<Player>& roster, const LineUp& lineUp,
                   const LeagueRules& rules) {
    int total = 0;
    int high = 0;
    for (int i : lineUp.players) {
        const Player& p = roster.at(size_t(i));
        if (!p.available)
            return QStringLiteral("%1 is not available.").arg(p.name);
        if (p.playedAlready)
            return QStringLiteral("%1 has played already this week.").arg(p.name);
        total += p.rating;
        // A rating exactly equal to highRating counts as high-rated.
        high += p.rating >= rules.highRating ? 1 : 0;
    }
    for (size_t i = 0; i < roster.size(); ++i) {
        if (roster[i].mustPlay &&
            std::find(lineUp.players.begin(), lineUp.players.end(), int(i)) == lineUp.players.end())
            return QStringLiteral("%1 must play.").arg(roster[i].name);
    }
    if (total > rules.ratingCap)
        return QStringLiteral("The total rating %1 is above the cap of %2.")
            .arg(total)
            .arg(rules.ratingCap);
    if (high > rules.maxHighRated)
        return QStringLiteral("%1 players are rated %2 or more; at most %3 may play.")
            .arg(high)
            .arg(rules.highRating)
            .arg(rules.maxHighRated);
    return {};
}

// The must-play conflicts and the size checks return before any line-up is built, so stoppedBy
// then holds the first problem found in roster order.
Ranking rankLineUps(const std::vector<Player>& roster, const LeagueRules& rules) {
    Ranking ranking;
    std::vector<int> must;
    std::vector<int> free;
    for (size_t i = 0; i < roster.size(); ++i) {
        const Player& p = roster[i];
        // A must-play player who cannot play makes every line-up illegal, so ranking stops at
        // once.
        if (p.mustPlay && p.playedAlready) {
            ranking.stoppedBy =
                QStringLiteral("%1 must play but has played already this week.").arg(p.name);
            return ranking;
        }
        if (p.mustPlay && !p.available) {
            ranking.stoppedBy = QStringLiteral("%1 must play but is not available.").arg(p.name);
            return ranking;
        }
        // Players who cannot play tonight join neither list, so they never appear in a
        // combination.
        if (!p.available || p.playedAlready)
            continue;
        (p.mustPlay ? must : free).push_back(int(i));
    }
    const size_t canPlay = must.size() + free.size();
    // More than kLineUpSize must-play players cannot all fit into one line-up.
    if (must.size() > size_t(kLineUpSize)) {
        ranking.stoppedBy = QStringLiteral("%1 players must play, but a line-up has %2.")
                                .arg(must.size())
                                .arg(kLineUpSize);
        return ranking;
    }
    // canPlay counts the must-play and free players together, so it is checked after the must-play
    // count.
    if (canPlay < size_t(kLineUpSize)) {
        ranking.stoppedBy =
            QStringLiteral("Only %1 of the players can play tonight; a line-up needs %2.")
                .arg(canPlay)
                .arg(kLineUpSize);
        return ranking;
    }

    // The must-play players are in every line-up, so their total and high count are the starting
    // point of each combination.
    int mustTotal = 0;
    int mustHigh = 0;
    for (int i : must) {
        mustTotal += roster[size_t(i)].rating;
        mustHigh += roster[size_t(i)].rating >= rules.highRating ? 1 : 0;
    }
    // With ratings of zero or more, adding free players can only raise the total, so must-play
    // players already above the cap stop every line-up.
    if (mustTotal > rules.ratingCap) {
        ranking.stoppedBy =
            QStringLiteral("The players who must play are rated %1 together, above the cap of %2.")
                .arg(mustTotal)
                .arg(rules.ratingCap);
        return ranking;
    }
    if (mustHigh > rules.maxHighRated) {
        ranking.stoppedBy = QStringLiteral("%1 of the players who must play are rated %2 or "
                                           "more, but a line-up has %3.")
                                .arg(mustHigh)
                                .arg(rules.highRating)
                                .arg(highRatedWords(rules));
        return ranking;
    }

    // Every choice of the free places, in the roster's order; the players' chances do not
    // depend on who else plays, so each line-up's expectation is the sum of its players'.
    const int places = kLineUpSize - int(must.size());
    // These two are tracked over every combination, legal or not, to explain an empty result after
    // the loop.
    bool anyWithinHigh = false;
    int lowestTotal = std::numeric_limits<int>::max();
    // at holds ascending indexes into free, starting at 0, 1, ..., places-1. With five must-play
    // players places is 0, so at is empty, the loop runs once with the must-play players alone,
    // and then ends.
    std::vector<size_t> at(static_cast<size_t>(places), 0);
    for (int k = 0; k < places; ++k)
        at[size_t(k)] = size_t(k);
    while (true) {
        LineUp lineUp;
        int total = mustTotal;
        int high = mustHigh;
        for (size_t k = 0; k < at.size(); ++k) {
            const Player& p = roster[size_t(free[at[k]])];
            total += p.rating;
            high += p.rating >= rules.highRating ? 1 : 0;
        }
        // A combination over the cap still counts here when it keeps the high-rated rule.
        anyWithinHigh = anyWithinHigh || high <= rules.maxHighRated;
        lowestTotal = std::min(lowestTotal, total);
        if (total <= rules.ratingCap && high <= rules.maxHighRated) {
            size_t n = 0;
            for (int i : must)
                lineUp.players[n++] = i;
            for (size_t k = 0; k < at.size(); ++k)
                lineUp.players[n++] = free[at[k]];
            // Sorted so that the players are ascending, as LineUp promises and as the tie-break in
            // better relies on.
            std::sort(lineUp.players.begin(), lineUp.players.end());
            lineUp.totalRating = total;
            lineUp.highRated = high;
            for (int i : lineUp.players)
                lineUp.expectedWins += roster[size_t(i)].chance;
            ranking.lineUps.push_back(lineUp);
            ++ranking.legalCount;
            // Pruning at twice kMostKept runs nth_element once every kMostKept additions instead
            // of on each one. legalCount still counts every legal line-up.
            if (ranking.lineUps.size() >= size_t(2 * kMostKept))
                keepBest(&ranking.lineUps);
        }
        // The next combination of the free places.
        int k = places - 1;
        // Finds the rightmost place not yet at its largest index, which for place k is free.size()
        // - (places - k). With 6 free players and 3 places, {0,4,5} gives k = 0, and the next
        // combination is {1,2,3}.
        while (k >= 0 && at[size_t(k)] == free.size() - size_t(places - k))
            --k;
        if (k < 0)
            break;
        ++at[size_t(k)];
        for (int j = k + 1; j < places; ++j)
            at[size_t(j)] = at[size_t(j - 1)] + 1;
    }
    // The last prune and a full sort leave at most kMostKept line-ups, best first.
    keepBest(&ranking.lineUps);
    std::sort(ranking.lineUps.begin(), ranking.lineUps.end(), better);

    // The line-up of the lowest total takes the lowest-rated players, so it has the fewest
    // rated highRating or more: when any line-up keeps the one rule, that one does, and only
    // the cap can stop it.
    if (ranking.lineUps.empty() && !anyWithinHigh)
        ranking.stoppedBy = QStringLiteral("Every line-up of %1 from the players who can play "
                                           "has more than %2 players rated %3 or more.")
                                .arg(kLineUpSize)
                                .arg(rules.maxHighRated)
                                .arg(rules.highRating);
    else if (ranking.lineUps.empty())
        ranking.stoppedBy = QStringLiteral("Every line-up of %1 from the players who can play "
                                           "totals more than the cap of %2: the lowest totals "
                                           "%3.")
                                .arg(kLineUpSize)
                                .arg(rules.ratingCap)
                                .arg(lowestTotal);
    // stoppedBy stays empty whenever at least one line-up is legal.
    return ranking;
}

} // namespace tallowby::lineup
