// Every match record of a session file, on all its nights, with the team each opponent played
// for: what the chances of a match and the line-ups of a night are worked out from.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"
#include "odds/winmodel.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tallowby::season {

struct HistoryMatch {
    NightId night = NightId::Monday;
    QString week;
    QString player;
    QString rating;
    QString opponent;
    QString opponentRating;
    QString race;
    QString winLose;
    QString opponentTeam; // of the week's weekly result; empty when the week has none
};

struct TeamHistory {
    QStringList roster;                // the Players table, in its order
    std::vector<HistoryMatch> matches; // night by night, each in its table's order
};

// Reads through a read-only connection of its own, closed before returning; *out is empty when
// the file is refused, and the status names the file.
Status readTeamHistory(const QString& path, TeamHistory* out);

// Every chance the program gives stands on this fit: the matches given, each read as the
// statistics read them, a record whose ratings, race or result cannot be read left out and
// counted in *tally.
odds::WinModel fitWinModel(const std::vector<HistoryMatch>& matches, odds::MatchTally* tally);

// Where a record stands in time: its week compared as weekBefore() compares weeks, then the
// order of the nights and of the rows.
bool playedBefore(const HistoryMatch& a, size_t placeA, const HistoryMatch& b, size_t placeB);

} // namespace tallowby::season
