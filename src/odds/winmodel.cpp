/*
 * Reads races and ratings from a record's text, tallies matches by rating difference and race, and
 * fits a three-coefficient logistic model to the tally. MatchTally collects records, counting each
 * one it leaves out under a single reason, and merges tallies. WinModel::fit turns the tally's
 * cells into weighted rows and runs a damped Newton ascent on a penalised log-likelihood. chance
 * then blends the fitted chance with raceOnlyChance by the number of matches behind the fit; a
 * default or empty-tally model keeps the prior coefficients {0, 0, 1}, whose fitted chance is the
 * race-only chance.
 */
#include "odds/winmodel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tallowby::odds {

namespace {

// Only spaces and tabs are stripped, and only at the ends; any other character left in makes the
// text unreadable to games and parseRating.
QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Accepts one or two digits after trimming, no sign, and only 1 to kLongestRace: " 5 " and "05"
// give 5, while "0", "-3" and "123" give nothing.
std::optional<int> games(QByteArrayView text) {
    text = trimmed(text);
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > kLongestRace)
        return std::nullopt;
    return value;
}

double logistic(double z) {
    return 1 / (1 + std::exp(-z));
}

// The race's chance as a log-odds: the feature the fit weighs. A race so lopsided that its
// chance is all but certain is held a hair away from it.
double raceFeature(Race race) {
    // A 5/5 race gives q 0.5 and a feature of 0; a 1/99 race has q within rounding of 1, and the
    // clamp keeps its log-odds finite, near 20.7.
    const double q = std::clamp(raceOnlyChance(race), 1e-9, 1 - 1e-9);
    return std::log(q / (1 - q));
}

// With these coefficients z is exactly the race's log-odds, so the model gives raceOnlyChance;
// objective and fit pull the coefficients toward them.
constexpr std::array<double, 3> kPrior{0, 0, 1};

// Solves the 3x3 system a x = b, a symmetric and positive definite (Cholesky).
std::array<double, 3> solve(std::array<std::array<double, 3>, 3> a, std::array<double, 3> b) {
    // Factors a as l times its transpose; the 1e-300 floor keeps each diagonal entry positive, so
    // the divisions below stay finite.
    std::array<std::array<double, 3>, 3> l{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = a[i][j];
            for (int k = 0; k < j; ++k)
                sum -= l[i][k] * l[j][k];
            l[i][j] = i == j ? std::sqrt(std::max(sum, 1e-300)) : sum / l[j][j];
        }
    }
    std::array<double, 3> y{};
    // Forward substitution solves l y = b.
    for (int i = 0; i < 3; ++i) {
        double sum = b[i];
        for (int k = 0; k < i; ++k)
            sum -= l[i][k] * y[k];
        y[i] = sum / l[i][i];
    }
    std::array<double, 3> x{};
    // Back substitution solves the transpose of l against y, which is why l is read as l[k][i].
    for (int i = 2; i >= 0; --i) {
        double sum = y[i];
        for (int k = i + 1; k < 3; ++k)
            sum -= l[k][i] * x[k];
        x[i] = sum / l[i][i];
    }
    return x;
}

// One tally cell: the features (1, rating difference, race log-odds) pair with b0, b1 and b2, and
// the counts are doubles so that a cell weighs as many trials as it holds matches.
struct Row {
    std::array<double, 3> features;
    double matches;
    double wins;
};

// The binomial log-likelihood of every cell, minus kPriorStrength/2 times the squared distance of
// beta from kPrior.
double objective(const std::vector<Row>& rows, const std::array<double, 3>& beta) {
    double value = 0;
    for (const Row& r : rows) {
        const double z =
            beta[0] * r.features[0] + beta[1] * r.features[1] + beta[2] * r.features[2];
        // log p = -log(1 + e^-z), log(1 - p) = -log(1 + e^z), each without overflow.
        const double logWin = -std::log1p(std::exp(-std::abs(z))) - std::max(-z, 0.0);
        const double logLoss = -std::log1p(std::exp(-std::abs(z))) - std::max(z, 0.0);
        value += r.wins * logWin + (r.matches - r.wins) * logLoss;
    }
    for (int i = 0; i < 3; ++i)
        value -= kPriorStrength / 2 * (beta[i] - kPrior[i]) * (beta[i] - kPrior[i]);
    return value;
}

} // namespace

std::optional<Race> parseRace(QByteArrayView utf8) {
    // Splits at the first slash, so "5/4/3" leaves "4/3" for the opponent, which fails; text
    // without a slash gives nothing.
    const qsizetype slash = utf8.indexOf('/');
    if (slash < 0)
        return std::nullopt;
    const std::optional<int> own = games(utf8.first(slash));
    const std::optional<int> opponent = games(utf8.sliced(slash + 1));
    if (!own || !opponent)
        return std::nullopt;
    return Race{*own, *opponent};
}

std::optional<Race> parseRace(const QString& text) {
    return parseRace(QByteArrayView(text.toUtf8()));
}

QString raceText(Race race) {
    return QStringLiteral("%1/%2").arg(race.own).arg(race.opponent);
}

std::optional<double> parseRating(QByteArrayView utf8) {
    utf8 = trimmed(utf8);
    if (utf8.isEmpty())
        return std::nullopt;
    const char* begin = utf8.data();
    const char* end = begin + utf8.size();
    // One plus sign is skipped by hand, as from_chars takes a leading minus but not a plus.
    if (*begin == '+')
        ++begin;
    double value = 0;
    // The fixed format reads no exponent: "1e3" stops at the 'e', so stop != end rejects it, as it
    // rejects any trailing text.
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value) ||
        std::abs(value) > kHighestRating)
        return std::nullopt;
    return value;
}

std::optional<double> parseRating(const QString& text) {
    return parseRating(QByteArrayView(text.toUtf8()));
}

double raceOnlyChance(Race race) {
    // A side with no games to win gives even odds.
    if (race.own < 1 || race.opponent < 1)
        return 0.5;
    // The player's a-th game won after k of the opponent's, k < b: C(a-1+k, k) / 2^(a+k).
    double term = std::ldexp(1.0, -race.own);
    double chance = term;
    for (int k = 1; k < race.opponent; ++k) {
        term *= double(race.own - 1 + k) / k / 2;
        chance += term;
    }
    return std::clamp(chance, 0.0, 1.0);
}

void MatchTally::add(double rating, double opponentRating, Race race, bool won, int count) {
    const double difference = rating - opponentRating;
    // The difference is rounded to hundredths: 5.0 against 4.333 lands at key 67 and a cell
    // difference of 0.67, so close differences share a cell.
    const Key key{std::llround(difference * 100), race.own, race.opponent};
    Cell& cell = cells_[key];
    // Only a fresh cell takes the difference and race; later adds only count.
    if (cell.matches == 0) {
        cell.ratingDifference = double(std::get<0>(key)) / 100;
        cell.race = race;
    }
    cell.matches += count;
    cell.wins += won ? count : 0;
    matches_ += count;
}

bool MatchTally::addRecord(QByteArrayView rating, QByteArrayView opponentRating,
                           QByteArrayView race, QByteArrayView winLose, MatchTally* alsoTo) {
    return addRecord(parseRating(rating), parseRating(opponentRating), race, winLose, alsoTo);
}

bool MatchTally::addRecord(std::optional<double> own, std::optional<double> other,
                           QByteArrayView race, QByteArrayView winLose, MatchTally* alsoTo) {
    // The result is read as the statistics read it: exactly "W" or "L".
    const bool won = winLose == QByteArrayView("W");
    if (!won && winLose != QByteArrayView("L")) {
        ++withoutResult_;
        return false;
    }
    if (!own || !other) {
        ++withoutRating_;
        return false;
    }
    const std::optional<Race> played = parseRace(race);
    if (!played) {
        ++withoutRace_;
        return false;
    }
    add(*own, *other, *played, won);
    // The player's tally gets the values already parsed, so both tallies hold the record
    // identically.
    if (alsoTo)
        alsoTo->add(*own, *other, *played, won);
    return true;
}

void MatchTally::add(const MatchTally& other) {
    for (const auto& [key, cell] : other.cells_) {
        Cell& mine = cells_[key];
        if (mine.matches == 0) {
            mine.ratingDifference = cell.ratingDifference;
            mine.race = cell.race;
        }
        mine.matches += cell.matches;
        mine.wins += cell.wins;
    }
    matches_ += other.matches_;
    withoutRating_ += other.withoutRating_;
    withoutRace_ += other.withoutRace_;
    withoutResult_ += other.withoutResult_;
}

WinModel WinModel::fit(const MatchTally& tally) {
    WinModel model;
    model.matches_ = tally.matches();
    // With no matches the prior coefficients stay; weight is then 0 as well.
    if (tally.matches() == 0)
        return model;
    std::vector<Row> rows;
    rows.reserve(tally.cells().size());
    // One row per cell rather than per record, so each Newton step costs as many passes as there
    // are distinct pairings of difference and race.
    for (const auto& [key, cell] : tally.cells())
        rows.push_back({{1, cell.ratingDifference, raceFeature(cell.race)},
                        double(cell.matches),
                        double(cell.wins)});

    // Newton's method on the penalised log-likelihood, which is strictly concave: each step is
    // halved until it gains, so a wild first step on lopsided data cannot run away.
    std::array<double, 3> beta = kPrior;
    double current = objective(rows, beta);
    for (int iteration = 0; iteration < 100; ++iteration) {
        std::array<double, 3> gradient{};
        std::array<std::array<double, 3>, 3> hessian{};
        for (const Row& r : rows) {
            const double p = logistic(beta[0] * r.features[0] + beta[1] * r.features[1] +
                                      beta[2] * r.features[2]);
            // residual is wins less expected wins; weight is the binomial variance n p (1 - p).
            // hessian holds the negated Hessian, so it is positive semi-definite and step points
            // uphill.
            const double residual = r.wins - r.matches * p;
            const double weight = r.matches * p * (1 - p);
            for (int i = 0; i < 3; ++i) {
                gradient[i] += residual * r.features[i];
                for (int j = 0; j < 3; ++j)
                    hessian[i][j] += weight * r.features[i] * r.features[j];
            }
        }
        for (int i = 0; i < 3; ++i) {
            gradient[i] -= kPriorStrength * (beta[i] - kPrior[i]);
            // The prior adds kPriorStrength to the diagonal, keeping hessian positive definite for
            // Cholesky even with a single cell, whose data part has rank one.
            hessian[i][i] += kPriorStrength;
        }
        const std::array<double, 3> step = solve(hessian, gradient);
        double scale = 1;
        std::array<double, 3> next{};
        double value = current;
        // Halves the step up to 30 times, down to 2^-29 of the Newton step; an equal value is
        // accepted.
        for (int halving = 0; halving < 30; ++halving, scale /= 2) {
            for (int i = 0; i < 3; ++i)
                next[i] = beta[i] + scale * step[i];
            value = objective(rows, next);
            if (value >= current)
                break;
        }
        // No scale gained: the fit keeps the current coefficients.
        if (value < current)
            break;
        const double moved = std::max({std::abs(next[0] - beta[0]), std::abs(next[1] - beta[1]),
                                       std::abs(next[2] - beta[2])});
        beta = next;
        current = value;
        // Stops once no coefficient moves by 1e-10, and after 100 iterations at most.
        if (moved < 1e-10)
            break;
    }
    model.beta_ = beta;
    return model;
}

double WinModel::weight() const {
    // 100 matches give 0.5, 300 give 0.75, and none gives 0.
    return double(matches_) / (matches_ + kShrinkMatches);
}

double WinModel::fittedChance(double rating, double opponentRating, Race race) const {
    return logistic(beta_[0] + beta_[1] * (rating - opponentRating) + beta_[2] * raceFeature(race));
}

double WinModel::chance(double rating, double opponentRating, Race race) const {
    const double w = weight();
    // With weight 0.5, a fitted 0.7 and a race-only 0.5 give 0.6.
    return w * fittedChance(rating, opponentRating, race) + (1 - w) * raceOnlyChance(race);
}

} // namespace tallowby::odds
