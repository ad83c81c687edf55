// Every match record of a session file, on all its nights, with the team each opponent played
// for: what the chances of a match and the line-ups of a night are worked out from.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"
#include "odds/winmodel.h"
#include "season/nightrecords.h"

#include <QString>
#include <QStringList>

#include <optional>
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

// The matches as the fit reads them: a record whose ratings, race or result cannot be read is
// left out and counted.
odds::MatchTally tallyOf(const std::vector<HistoryMatch>& matches);

// A night's records as the overview weighs them: every night's matches for the fit, and the
// night's own, player by player.
struct NightOdds {
    odds::MatchTally tally;                                    // every night of the file
    std::vector<std::pair<QString, odds::MatchTally>> players; // the night's, in order first met
};
// No night: the tally alone, as the fit needs it.
Status readNightOdds(const QString& path, std::optional<NightId> night, NightOdds* out);
// The night's records as the overview reads them and its odds, in one opening of the file and
// one pass over the night's records; both are empty when the file is refused.
Status readNightRecordsAndOdds(const QString& path, NightId night, NightRecords* records,
                               NightOdds* odds);

// Each player's wins expected by the model against the wins won, over the records it can weigh.
struct Expectation {
    QString player;
    int matches = 0;
    double expected = 0;
    int won = 0;
};
std::vector<Expectation> expectations(const NightOdds& night, const odds::WinModel& model);

// Where a record stands in time: its week compared as weekBefore() compares weeks, then the
// order of the nights and of the rows.
bool playedBefore(const HistoryMatch& a, size_t placeA, const HistoryMatch& b, size_t placeB);

} // namespace tallowby::season
