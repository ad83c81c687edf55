// Players' careers over the league's history: each season's figures as Player Stats and Player
// Points give them on that season's file, the career's total, and the record against each
// opponent.
#pragma once

#include "careers/leaguehistory.h"
#include "season/standings.h"

#include <QHash>

#include <memory>

namespace tallowby::careers {

// How many matches each percentage stands on (those won or lost): of all the matches, and of
// those against equally, higher and lower rated opponents.
struct Decided {
    int all = 0, equal = 0, higher = 0, lower = 0;
};

// One row of a player's seasons: the player's standing on one night of one session.
struct CareerSeason {
    SeasonName season;
    NightId night = NightId::Monday;
    season::Standing standing;
    Decided decided;
};

struct Career {
    QString player;
    std::vector<CareerSeason> seasons; // in season order, then night order
    // Every match of every season counted in one pass, as Player Stats and Player Points count
    // a night's.
    season::Standing total;
    Decided totalDecided;
};

// A player's record against one opponent.
struct Rivalry {
    QString opponent;
    int matches = 0;
    int won = 0; // results written "W" and "L", as Player Stats counts them
    int lost = 0;
    SeasonName first;   // the session they first met in
    SeasonName last;    // and last
    QString lastWeek;   // the week of their last match
    QString lastRating; // the opponent's rating then, as written
    QString wonLost() const { return QStringLiteral("%1-%2").arg(won).arg(lost); }
    // "3-1 since Fall 2025"
    QString sinceText() const;
};

struct PlayerEntry {
    QString name;
    int matches = 0;
};

class Careers {
public:
    explicit Careers(LeagueHistory history);

    const LeagueHistory& history() const { return history_; }

    // Every player with a match record, in the order of their names.
    const std::vector<PlayerEntry>& players() const { return players_; }
    int lifetimeMatches(const QString& player) const;

    Career careerOf(const QString& player) const;

    // The player's opponents, the most recently met first.
    std::vector<Rivalry> rivalriesOf(const QString& player) const;
    // None when they never met.
    std::optional<Rivalry> rivalry(const QString& player, const QString& opponent) const;

    // Where the figures come from: "Fall 2019 - Spring 2027, 8 sessions; Summer 2023 missing".
    // A session whose file was refused is missing; refusals() says why.
    QString sourcesText() const;
    // Why each file left out was left out, one line each.
    QStringList refusals() const;

    // The file that holds the session of the league folder, when it was read.
    const HistoryNight* currentNight(SessionId session, NightId night) const;

private:
    const HistoryFile& fileOf(const HistoryNight& n) const { return history_.files[n.file]; }

    LeagueHistory history_;
    // For each night, each player's standing there.
    std::vector<std::vector<season::Standing>> standings_;
    std::vector<QHash<QString, int>> standingOf_;
    std::vector<PlayerEntry> players_;
    QHash<QString, int> playerIndex_;
    // The nights each player has records on.
    std::vector<std::vector<int>> nightsOf_;
};

} // namespace tallowby::careers
