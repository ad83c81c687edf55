#include "season/standings.h"

#include "stats/numbertext.h"
#include "stats/playerstats.h"
#include "stats/teampoints.h"

#include <QHash>

#include <algorithm>

namespace tallowby::season {

namespace {

// The texts each of a player's passes walks.
struct PlayerPasses {
    QString player;
    QStringList results, equal, higher, lower;
    QStringList scores;
};

void addRecord(PlayerPasses& p, const MatchRecord& m) {
    p.results << m.winLose;
    p.scores << m.score;
    if (m.equalRating)
        p.equal << m.winLose;
    if (m.higherRating)
        p.higher << m.winLose;
    if (m.lowerRating)
        p.lower << m.winLose;
}

} // namespace

QStringList Standing::texts() const {
    return {player,        QString::number(matches),
            wins,          losses,
            percentage,    percentEqual,
            percentHigher, percentLower,
            totalPoints,   perMatch};
}

QStringList standingsHeadings() {
    return {QStringLiteral("Player"),   QStringLiteral("Matches"), QStringLiteral("Win"),
            QStringLiteral("Lose"),     QStringLiteral("Percent"), QStringLiteral("% Equal"),
            QStringLiteral("% Higher"), QStringLiteral("% Lower"), QStringLiteral("Total Points"),
            QStringLiteral("per/Match")};
}

std::vector<Standing> standingsOf(const std::vector<MatchRecord>& matches) {
    std::vector<PlayerPasses> players;
    QHash<QString, size_t> index;
    for (const MatchRecord& m : matches) {
        auto it = index.constFind(m.player);
        if (it == index.constEnd()) {
            it = index.insert(m.player, players.size());
            players.push_back({m.player, {}, {}, {}, {}, {}});
        }
        addRecord(players[*it], m);
    }
    std::vector<Standing> standings;
    standings.reserve(players.size());
    for (const PlayerPasses& p : players) {
        const WinLossTexts all = winLossTexts(winLossOf(p.results));
        const PlayerPointsTexts points = playerPointsTexts(playerPointsOf(p.scores));
        standings.push_back({p.player, static_cast<int>(p.results.size()), all.wins, all.losses,
                             all.percentage, winLossTexts(winLossOf(p.equal)).percentage,
                             winLossTexts(winLossOf(p.higher)).percentage,
                             winLossTexts(winLossOf(p.lower)).percentage, points.total,
                             points.perMatch});
    }
    return standings;
}

bool weekBefore(const QString& a, const QString& b) {
    const std::optional<double> x = numeralValue(a);
    const std::optional<double> y = numeralValue(b);
    if (x && y)
        return *x < *y;
    if (x || y)
        return x.has_value();
    return a < b;
}

std::vector<WeekPoint> teamScores(const std::vector<WeekResult>& weeks) {
    std::vector<WeekPoint> points;
    for (const WeekResult& w : weeks)
        points.push_back({w.week, numeralValue(w.score)});
    std::stable_sort(points.begin(), points.end(), [](const WeekPoint& a, const WeekPoint& b) {
        return weekBefore(a.week, b.week);
    });
    return points;
}

namespace {
TeamPointsFigures teamFigures(const std::vector<WeekResult>& weeks) {
    QStringList scores;
    for (const WeekResult& w : weeks)
        scores << w.score;
    return teamPointsOf(scores);
}
} // namespace

QString teamAverageText(const std::vector<WeekResult>& weeks) {
    return teamPointsAverageText(teamFigures(weeks));
}

double teamAverage(const std::vector<WeekResult>& weeks) {
    return teamFigures(weeks).average;
}

PlayerProgress playerProgress(const std::vector<MatchRecord>& matches, const QString& player) {
    std::vector<const MatchRecord*> own;
    for (const MatchRecord& m : matches) {
        if (m.player == player)
            own.push_back(&m);
    }
    std::stable_sort(own.begin(), own.end(), [](const MatchRecord* a, const MatchRecord* b) {
        return weekBefore(a->week, b->week);
    });
    PlayerProgress progress;
    PlayerPasses sofar;
    for (size_t i = 0; i < own.size(); ++i) {
        addRecord(sofar, *own[i]);
        // A week's figures once all of its records are in.
        if (i + 1 < own.size() && own[i + 1]->week == own[i]->week)
            continue;
        const QString& week = own[i]->week;
        progress.percentage.push_back({week, winLossOf(sofar.results).percentage});
        progress.percentHigher.push_back({week, winLossOf(sofar.higher).percentage});
        progress.pointsPerMatch.push_back({week, playerPointsOf(sofar.scores).perMatch});
    }
    return progress;
}

} // namespace tallowby::season
