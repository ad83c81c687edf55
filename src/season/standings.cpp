/*
 * Turns a night's match records into the standings table, the team's chart points and one player's
 * week-by-week figures. Records refer to their player, week, result and score by index into
 * night.texts. standingsOf and playerProgress both fold records into PlayerPasses through
 * addRecord, with a ScoreValues cache so that each distinct score text is read as a number once.
 * Weeks are first put in weekBefore order, and then placeWeeks gives them places on the axis; it
 * needs that order to be done already.
 */
#include "season/standings.h"

#include "stats/numbertext.h"
#include "stats/playerstats.h"
#include "stats/rounding.h"

#include <algorithm>

namespace tallowby::season {

namespace {

// The tallies of a player's passes: all the records, those against equally, higher and lower
// rated opponents, and the points; counted as the window counts them, but to any size.
struct PlayerPasses {
    WinLossTally all{Counters::AnySize}, equal{Counters::AnySize}, higher{Counters::AnySize},
        lower{Counters::AnySize};
    PlayerPointsTally points{Counters::AnySize};
    int records = 0;
    int unrated = 0;
};

// A percentage that counted no match won or lost is no figure at all.
QString countedPercentageText(const WinLossTally& tally) {
    const WinLossFigures f = tally.figures();
    return f.wins + f.losses == 0 ? QString() : winLossTexts(f).percentage;
}

// The value of each of the night's texts as a score, read once for the many records sharing it.
class ScoreValues {
public:
    explicit ScoreValues(const NightRecords& night) : night_(night), values_(night.texts.size()) {}
    std::optional<double> operator()(int id) {
        // The outer optional is empty until the text has been read, and the inner one is empty
        // when the text is no number, so a score that is no number is also read only once.
        auto& v = values_[id];
        if (!v)
            v = numeralValue(night_.text(id));
        return *v;
    }

private:
    const NightRecords& night_;
    std::vector<std::optional<std::optional<double>>> values_;
};

void addRecord(PlayerPasses& p, const NightRecords& night, ScoreValues& scores,
               const MatchRecord& m) {
    // all counts every record, while equal, higher and lower count only where their own flags are
    // set; a record may count in none of those three.
    const QString& result = night.text(m.winLose);
    p.all.add(result);
    p.points.addValue(scores(m.score));
    if (m.equalRating)
        p.equal.add(result);
    if (m.higherRating)
        p.higher.add(result);
    if (m.lowerRating)
        p.lower.add(result);
    ++p.records;
    if (m.unrated)
        ++p.unrated;
}

} // namespace

QStringList Standing::texts() const {
    return {player,
            QString::number(matches),
            wins,
            losses,
            percentage,
            percentEqual,
            percentHigher,
            percentLower,
            totalPoints,
            perMatch,
            QString::number(unrated)};
}

QStringList standingsHeadings() {
    return {QStringLiteral("Player"),    QStringLiteral("Matches"),  QStringLiteral("Win"),
            QStringLiteral("Lose"),      QStringLiteral("Percent"),  QStringLiteral("% Equal"),
            QStringLiteral("% Higher"),  QStringLiteral("% Lower"),  QStringLiteral("Total Points"),
            QStringLiteral("per/Match"), QStringLiteral("No Rating")};
}

std::vector<Standing> standingsOf(const NightRecords& night) {
    // Players in the order their names first appear; a name's place in the night's texts
    // leads to its tallies.
    std::vector<PlayerPasses> players;
    // Indexed by a name's text id; -1 means the name has not been met yet. players[i] belongs to
    // the text id order[i].
    std::vector<int> playerOf(night.texts.size(), -1);
    std::vector<int> order;
    ScoreValues scores(night);
    for (const MatchRecord& m : night.matches) {
        int& p = playerOf[m.player];
        if (p < 0) {
            p = static_cast<int>(players.size());
            players.emplace_back();
            order.push_back(m.player);
        }
        addRecord(players[p], night, scores, m);
    }
    std::vector<Standing> standings;
    standings.reserve(players.size());
    for (size_t i = 0; i < players.size(); ++i) {
        const PlayerPasses& p = players[i];
        const WinLossTexts all = winLossTexts(p.all.figures());
        const PlayerPointsTexts points = playerPointsTexts(p.points.figures());
        // The percentages go through countedPercentageText, so a tally with no win or loss gives
        // an empty text rather than a 0 from winLossTexts.
        standings.push_back({night.text(order[i]), p.records, all.wins, all.losses,
                             countedPercentageText(p.all), countedPercentageText(p.equal),
                             countedPercentageText(p.higher), countedPercentageText(p.lower),
                             points.total, points.perMatch, p.unrated});
    }
    return standings;
}

void sortByPercent(std::vector<Standing>* standings) {
    std::stable_sort(standings->begin(), standings->end(),
                     [](const Standing& a, const Standing& b) {
                         // An empty percentage goes after any filled one. Two empty ones compare
                         // as false both ways, so stable_sort keeps them in first-appearance
                         // order.
                         if (a.percentage.isEmpty() || b.percentage.isEmpty())
                             return b.percentage.isEmpty() && !a.percentage.isEmpty();
                         // The texts are compared as numbers, so "9.091" goes below "27.273",
                         // which it would not as text.
                         return a.percentage.toDouble() > b.percentage.toDouble();
                     });
}

bool weekBefore(const QString& a, const QString& b) {
    const std::optional<double> x = numeralValue(a);
    const std::optional<double> y = numeralValue(b);
    if (x && y)
        return *x < *y;
    // Exactly one is a number: a goes first only when a is the number.
    if (x || y)
        return x.has_value();
    // Neither is a number: plain QString order, so equal non-number weeks end up next to each
    // other.
    return a < b;
}

namespace {

// The points are in week order, so the weeks that are no number come last, each text once.
void placeWeeks(std::vector<WeekPoint>* points) {
    // Example: weeks "1", "3", "Bye", "Bye", "Final" get places 1, 3, 4, 4, 5. A run of weeks that
    // are no number starts one past the last numbered week, or at 1 if there is none.
    double last = 0;
    const QString* lastText = nullptr;
    for (WeekPoint& p : *points) {
        if (const std::optional<double> number = numeralValue(p.week)) {
            p.place = last = *number;
        } else {
            // A repeated text shares the place of the one before it; this works only because
            // sorting made equal texts neighbours.
            if (!lastText || *lastText != p.week)
                last += 1;
            p.place = last;
            lastText = &p.week;
        }
    }
}

// The numeric counterpart of countedPercentageText, for the charts.
std::optional<double> countedPercentage(const WinLossTally& tally) {
    const WinLossFigures f = tally.figures();
    if (f.wins + f.losses == 0)
        return std::nullopt;
    return f.percentage;
}

} // namespace

std::vector<WeekPoint> teamScores(const std::vector<WeekResult>& weeks) {
    std::vector<WeekPoint> points;
    for (const WeekResult& w : weeks)
        points.push_back({w.week, numeralValue(w.score)});
    std::stable_sort(points.begin(), points.end(), [](const WeekPoint& a, const WeekPoint& b) {
        return weekBefore(a.week, b.week);
    });
    placeWeeks(&points);
    return points;
}

QStringList weeksWithoutResult(const NightRecords& night) {
    // Indexed by text id, so each week text is taken once, in the order it is first met, before
    // being looked for among the results by exact text.
    std::vector<bool> seen(night.texts.size(), false);
    QStringList weeks;
    for (const MatchRecord& m : night.matches) {
        if (seen[m.week])
            continue;
        seen[m.week] = true;
        weeks << night.text(m.week);
    }
    QStringList without;
    for (const QString& week : weeks) {
        const bool hasResult = std::any_of(night.weeks.begin(), night.weeks.end(),
                                           [&week](const WeekResult& w) { return w.week == week; });
        if (!hasResult)
            without << week;
    }
    std::stable_sort(without.begin(), without.end(), weekBefore);
    return without;
}

namespace {
// Team Points' figures, counted as the window counts them but in a total of any size: the
// window's 16-bit total stops adding at 32,767, and a season's weeks can pass that.
double teamAverageOf(const std::vector<WeekResult>& weeks) {
    // With no weeks this gives 0 rather than dividing by zero.
    if (weeks.empty())
        return 0;
    double total = 0;
    double counted = 0;
    for (const WeekResult& w : weeks) {
        // A score numeralToWhole cannot read keeps the previous week's counted value, and an empty
        // score counts 0. Example: "10", "x", "" count 10, 10, 0, giving 20 / 3 before
        // RoundDigits.
        if (const std::optional<double> v = numeralToWhole(w.score))
            counted = *v;
        if (w.score.isEmpty())
            counted = 0;
        total += counted;
    }
    // The divisor is every week, including those whose score was empty.
    return Round::RoundDigits(total / static_cast<double>(weeks.size()), 3);
}
} // namespace

QString teamAverageText(const std::vector<WeekResult>& weeks) {
    return generalNumberText(teamAverageOf(weeks));
}

double teamAverage(const std::vector<WeekResult>& weeks) {
    return teamAverageOf(weeks);
}

PlayerProgress playerProgress(const NightRecords& night, const QString& player) {
    // indexOf gives -1 for a name not in the texts; no record has that player, so the progress
    // comes back empty.
    const qsizetype playerId = night.texts.indexOf(player);
    std::vector<const MatchRecord*> own;
    for (const MatchRecord& m : night.matches) {
        if (m.player == playerId)
            own.push_back(&m);
    }
    // Each distinct week is placed once; the records then follow their week's place.
    std::vector<int> weeks;
    // First marks each week as met with 0; the loop after the sort overwrites it with the week's
    // rank.
    std::vector<int> place(night.texts.size(), -1);
    for (const MatchRecord* m : own) {
        if (place[m->week] < 0) {
            place[m->week] = 0;
            weeks.push_back(m->week);
        }
    }
    std::stable_sort(weeks.begin(), weeks.end(),
                     [&night](int a, int b) { return weekBefore(night.text(a), night.text(b)); });
    for (size_t i = 0; i < weeks.size(); ++i)
        place[weeks[i]] = static_cast<int>(i);
    // Being stable, this keeps a week's records in their stored order.
    std::stable_sort(own.begin(), own.end(), [&place](const MatchRecord* a, const MatchRecord* b) {
        return place[a->week] < place[b->week];
    });
    PlayerProgress progress;
    // Never reset, so each point counts every record up to its week. Example: records in weeks 1,
    // 1, 2 give two points, the second counting all three.
    PlayerPasses sofar;
    ScoreValues scores(night);
    for (size_t i = 0; i < own.size(); ++i) {
        addRecord(sofar, night, scores, *own[i]);
        // A week's figures once all of its records are in.
        if (i + 1 < own.size() && own[i + 1]->week == own[i]->week)
            continue;
        const QString& week = night.text(own[i]->week);
        progress.percentage.push_back({week, countedPercentage(sofar.all)});
        progress.percentHigher.push_back({week, countedPercentage(sofar.higher)});
        progress.pointsPerMatch.push_back({week, sofar.points.figures().perMatch});
    }
    // All three lines hold the same weeks in the same order, so they get the same places.
    for (auto* line : {&progress.percentage, &progress.percentHigher, &progress.pointsPerMatch})
        placeWeeks(line);
    return progress;
}

} // namespace tallowby::season
