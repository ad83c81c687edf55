// Every query the program runs, by id and night: its text with ? placeholders and the values.
#pragma once

#include "catalogue/catalogue.h"

#include <QString>
#include <QStringList>

namespace tallowby {

enum class QueryId {
    WeeklyAll,
    WeeklyOfWeek,
    MatchesOfWeek,
    PlayerGameOfWeek,
    PlayerGames,
    PlayerGamesEqual,
    PlayerGamesLower,
    PlayerGamesHigher,
    RosterAll,
    ClearWeekly,
    ClearMatches,
    NightPlayerRecords,  // every match record of the night, with the rating comparisons and none
    NightPlayerOdds,     // the same, then Rating, OPRating and Race
    NightPlayerMeetings, // the same as NightPlayerRecords, then Opponent and OPRating
};

// The match report qualifies Sunday's week column with the table's own spelling; the grid's
// drill-down writes it in lower case. Both select the same rows.
enum class QueryUse { Grid, MatchReport };

// A query ready to run: values are always bound, never spliced into the text, so a name such as
// O'Neil or any other input is compared as it stands and cannot change what the statement does.
struct Query {
    QString text;
    QStringList values;
    QString table; // the one table the query reads, for writing rows back

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const Query&) const = default;
};

Query buildQuery(QueryId id, NightId night, const QStringList& values = {},
                 QueryUse use = QueryUse::Grid);

// A bare table name as a record source.
Query tableQuery(const QString& table);

} // namespace tallowby
