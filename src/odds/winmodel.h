// The chance that a player wins a race against an opponent, fitted on the team's own matches.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace tallowby::odds {

// A race a/b: the player must win `own` games before the opponent wins `opponent`.
struct Race {
    int own = 0;
    int opponent = 0;
    auto operator<=>(const Race&) const = default;
};

// The longest race read from the records; anything longer is a typing slip, not a race.
inline constexpr int kLongestRace = 99;

// "5/4", " 5 / 4 "; none for a blank, other text or games outside 1..kLongestRace.
std::optional<Race> parseRace(QByteArrayView utf8);
std::optional<Race> parseRace(const QString& text);
QString raceText(Race race);

// A rating as the records hold it: a number ("5", "5.0", " 6 "); none for a blank or other text.
// No ratings run into the thousands; a larger value is a slip, and would swamp the fit.
inline constexpr double kHighestRating = 1000;
std::optional<double> parseRating(QByteArrayView utf8);
std::optional<double> parseRating(const QString& text);

// The chance the race alone gives: that of two players each as likely to win any game. It is
// where the model starts and what it falls back to.
double raceOnlyChance(Race race);

// The team's matches as the fit reads them: how many were played and won at each rating
// difference and race. Records are many but these combinations few, so a season's file costs
// the fit no more than a few hundred cells.
class MatchTally {
public:
    void add(double rating, double opponentRating, Race race, bool won, int count = 1);
    // A record as the file holds it; one whose ratings, race or result cannot be read is left
    // out and counted as such. One that counts goes to *alsoTo too (its player's own tally), so
    // that it is read once for both; false for one left out.
    bool addRecord(QByteArrayView rating, QByteArrayView opponentRating, QByteArrayView race,
                   QByteArrayView winLose, MatchTally* alsoTo = nullptr);
    // The same with the ratings read already (none: one that cannot be read).
    bool addRecord(std::optional<double> rating, std::optional<double> opponentRating,
                   QByteArrayView race, QByteArrayView winLose, MatchTally* alsoTo = nullptr);
    void add(const MatchTally& other);

    struct Cell {
        double ratingDifference = 0;
        Race race;
        int matches = 0;
        int wins = 0;
    };
    using Key = std::tuple<long long, int, int>; // difference in hundredths, race
    const std::map<Key, Cell>& cells() const { return cells_; }

    int matches() const { return matches_; }
    int withoutRating() const { return withoutRating_; }
    int withoutRace() const { return withoutRace_; }
    int withoutResult() const { return withoutResult_; }
    int leftOut() const { return withoutRating_ + withoutRace_ + withoutResult_; }

private:
    std::map<Key, Cell> cells_;
    int matches_ = 0;
    int withoutRating_ = 0;
    int withoutRace_ = 0;
    int withoutResult_ = 0;
};

// How far the fitted chances lean on the race-only chance: with n matches behind the fit, the
// chance given is n/(n + kShrinkMatches) of the fitted one and the rest the race-only one.
inline constexpr int kShrinkMatches = 100;
// The pull of the fit's coefficients toward the race-only chance, in the log-likelihood: it
// keeps a fit on a handful of one-sided matches finite.
inline constexpr double kPriorStrength = 1.0;
// How close the chances fitted on a league of 5,000 matches come to the true ones: absolute, at
// the worst of every pairing of ratings 2 to 7 in the races such a league plays. Over 300
// simulated leagues the worst pairing was typically 0.02 off and 0.057 at most.
inline constexpr double kTolerance = 0.06;

// logit p = b0 + b1 (r - o) + b2 logit(q(a, b)), q the race-only chance.
class WinModel {
public:
    // No matches: the race-only chance.
    WinModel() = default;
    static WinModel fit(const MatchTally& tally);

    // Shrunk toward the race-only chance by the matches behind the fit.
    double chance(double rating, double opponentRating, Race race) const;
    // The fit alone.
    double fittedChance(double rating, double opponentRating, Race race) const;

    int matches() const { return matches_; }
    double weight() const; // the fitted chance's share
    const std::array<double, 3>& coefficients() const { return beta_; }

private:
    std::array<double, 3> beta_{0, 0, 1};
    int matches_ = 0;
};

} // namespace tallowby::odds
