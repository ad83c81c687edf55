/*
 * Builds each catalogued query from a fixed table of texts per night. Each quoted value in those
 * texts becomes a ? placeholder, and the caller's values travel beside the text in placeholder
 * order. The table the query reads is taken from the night in the catalogue, not from the text.
 * Helpers cut the quotes from the literals and join the pieces, and buildQuery picks the pieces by
 * query id.
 */
#include "data/querycatalogue.h"

#include <QtGlobal>

namespace tallowby {

namespace {

// One night's texts: a prefix ends with the opening quote of a value, and a middle starts with a
// closing quote and ends with an opening one.
struct NightTexts {
    const char* weeklyAll;
    const char* weeklyOfWeekPrefix;
    const char* matchesOfWeekPrefix;
    const char* matchesOfWeekReportPrefix;
    const char* playerGameOfWeekPrefix;
    const char* playerGameOfWeekMiddle;
    const char* playerGamesPrefix;
    const char* clearWeekly;
    const char* clearMatches;
};

// The texts as the queries have always been written; each quoted value is turned into a
// placeholder by literalBefore()/literalAfter() below.
const NightTexts kTexts[] = {
    {"Select * From WeeklyMon",
     "Select WeeklyMon.Week,WeeklyMon.Opponent,WeeklyMon.Score From WeeklyMon Where "
     "(WeeklyMon.Week = '",
     "Select * From Monday Where (Monday.Week = '", "Select * From Monday Where (Monday.Week = '",
     "Select * From Monday Where (Monday.Player = '", "') And (Monday.Week = '",
     "Select * From Monday Where (Player = '", "SELECT * From WeeklyMon", "SELECT * From Monday"},
    {"Select * From WeeklyTues",
     "Select WeeklyTues.Week,WeeklyTues.Opponent,WeeklyTues.Score From WeeklyTues Where "
     "(WeeklyTues.Week = '",
     "Select * From Tuesday Where (Tuesday.Week = '",
     "Select * From Tuesday Where (Tuesday.Week = '",
     "Select * From Tuesday Where (Tuesday.Player = '", "') And (Tuesday.Week = '",
     "Select * From Tuesday Where (Player = '", "SELECT * From WeeklyTues",
     "SELECT * From Tuesday"},
    {"Select * From WeeklyWed",
     "Select WeeklyWed.Week,WeeklyWed.Opponent,WeeklyWed.Score From WeeklyWed Where "
     "(WeeklyWed.Week = '",
     "Select * From Wednesday Where (Wednesday.Week = '",
     "Select * From Wednesday Where (Wednesday.Week = '",
     "Select * From Wednesday Where (Wednesday.Player = '", "') And (Wednesday.Week = '",
     "Select * From Wednesday Where (Player = '", "SELECT * From WeeklyWed",
     "SELECT * From Wednesday"},
    {"Select * From WeeklyThur",
     "Select WeeklyThur.Week,WeeklyThur.Opponent,WeeklyThur.Score From WeeklyThur Where "
     "(WeeklyThur.Week = '",
     "Select * From Thursday Where (Thursday.Week = '",
     "Select * From Thursday Where (Thursday.Week = '",
     "Select * From Thursday Where (Thursday.Player = '", "') And (Thursday.Week = '",
     "Select * From Thursday Where (Player = '", "SELECT * From WeeklyThur",
     "SELECT * From Thursday"},
    {"Select * From WeeklySun",
     "Select WeeklySun.Week,WeeklySun.Opponent,WeeklySun.Score From WeeklySun Where "
     "(WeeklySun.Week = '",
     "Select * From Sunday Where (sunday.Week = '", "Select * From Sunday Where (Sunday.Week = '",
     "Select * From Sunday Where (Sunday.Player = '", "') And (Sunday.Week = '",
     "Select * From Sunday Where (Player = '", "SELECT * From WeeklySun", "SELECT * From Sunday"},
};

// A literal that ends with the opening quote of a value: the quote becomes the placeholder.
QString literalBefore(const char* text) {
    QString s = QString::fromLatin1(text);
    Q_ASSERT(s.endsWith(QLatin1Char('\'')));
    // For example, "(Monday.Week = '" becomes "(Monday.Week = ?".
    s.chop(1);
    return s + QLatin1Char('?');
}

// A literal that begins with the closing quote of a value: the quote is dropped.
QString literalAfter(const char* text) {
    QString s = QString::fromLatin1(text);
    Q_ASSERT(s.startsWith(QLatin1Char('\'')));
    return s.mid(1);
}

// Both quotes go, so "') And (Monday.Week = '" becomes ") And (Monday.Week = ?".
QString middle(const char* text) {
    QString s = literalAfter(text);
    Q_ASSERT(s.endsWith(QLatin1Char('\'')));
    s.chop(1);
    return s + QLatin1Char('?');
}

// The rating comparisons of the player's passes. The night's records read them as columns, so a
// comparison is SQLite's own there too, on the same columns' affinity.
constexpr char kEqualRating[] = "(OpRating = Rating)";
constexpr char kLowerRating[] = "(OpRating < Rating)";
constexpr char kHigherRating[] = "(OpRating > Rating)";
// A record with either rating blank, which the figures against rated opponents leave out.
constexpr char kNoRating[] = "(trim(coalesce(Rating, ''), ' ' || char(9, 10, 11, 12, 13)) = '' Or "
                             "trim(coalesce(OpRating, ''), ' ' || char(9, 10, 11, 12, 13)) = '')";

// For Monday and kEqualRating this gives "Select * From Monday Where (Player = ?) And (OpRating =
// Rating)", with the player as the only value.
QString playerGamesWith(const NightTexts& t, const char* comparison) {
    return literalBefore(t.playerGamesPrefix) + literalAfter("') And ") + QLatin1String(comparison);
}

// A value the caller left out comes back as a null QString, so the query still has one value for
// each placeholder.
QString value(const QStringList& values, qsizetype i) {
    return i < values.size() ? values.at(i) : QString();
}

// A night's records with what Player Stats counts of each, and the further columns a reader
// reads in the same pass.
Query nightPlayerRecords(const QString& matches, const char* furtherColumns) {
    // The four comparisons are read as columns five to eight after Player, WinLose, Score and
    // Week. Further columns start with their own comma, so "" adds none. There is no placeholder
    // and no value.
    return {QStringLiteral("Select Player, WinLose, Score, Week, %1, %2, %3, %4%5 From %6")
                .arg(QLatin1String(kEqualRating), QLatin1String(kHigherRating),
                     QLatin1String(kLowerRating), QLatin1String(kNoRating),
                     QLatin1String(furtherColumns), matches),
            {},
            matches};
}

} // namespace

// The bare name is both the statement text and the table written back to, with nothing to bind.
Query tableQuery(const QString& table) {
    return {table, {}, table};
}

Query buildQuery(QueryId id, NightId nightId, const QStringList& values, QueryUse use) {
    // The row of kTexts is taken at the night's number, so its five rows must stand in NightId's
    // order.
    const NightTexts& t = kTexts[static_cast<int>(nightId)];
    const LeagueNight& n = night(nightId);
    // These names from the catalogue become Query::table, while each text keeps its own spelling
    // of the same tables.
    const QString weekly = QString::fromLatin1(n.weeklyTable);
    const QString matches = QString::fromLatin1(n.matchTable);
    const QString v0 = value(values, 0);

    switch (id) {
    case QueryId::WeeklyAll:
        return {QString::fromLatin1(t.weeklyAll), {}, weekly};
    case QueryId::WeeklyOfWeek:
        return {literalBefore(t.weeklyOfWeekPrefix) + literalAfter("')"), {v0}, weekly};
    case QueryId::MatchesOfWeek: {
        // The two prefixes differ only for Sunday, where the grid writes "sunday.Week".
        const char* prefix =
            use == QueryUse::MatchReport ? t.matchesOfWeekReportPrefix : t.matchesOfWeekPrefix;
        return {literalBefore(prefix) + literalAfter("') Order by Match"), {v0}, matches};
    }
    case QueryId::PlayerGameOfWeek:
        // Values are bound in text order: the player first, then the week, for example {"Smith",
        // "3"}.
        return {literalBefore(t.playerGameOfWeekPrefix) + middle(t.playerGameOfWeekMiddle) +
                    literalAfter("')"),
                {v0, value(values, 1)},
                matches};
    case QueryId::PlayerGames:
        return {literalBefore(t.playerGamesPrefix) + literalAfter("')"), {v0}, matches};
    case QueryId::PlayerGamesEqual:
        return {playerGamesWith(t, kEqualRating), {v0}, matches};
    case QueryId::PlayerGamesLower:
        return {playerGamesWith(t, kLowerRating), {v0}, matches};
    case QueryId::PlayerGamesHigher:
        return {playerGamesWith(t, kHigherRating), {v0}, matches};
    // The roster is one table for every night, so nightId plays no part here.
    case QueryId::RosterAll:
        return {QStringLiteral("Select * From Players"), {}, QStringLiteral("Players")};
    // Neither clear text has a placeholder, and both read the whole table of the night.
    case QueryId::ClearWeekly:
        return {QString::fromLatin1(t.clearWeekly), {}, weekly};
    case QueryId::ClearMatches:
        return {QString::fromLatin1(t.clearMatches), {}, matches};
    case QueryId::NightPlayerRecords:
        return nightPlayerRecords(matches, "");
    case QueryId::NightPlayerOdds:
        return nightPlayerRecords(matches, ", Rating, OPRating, Race");
    case QueryId::NightPlayerMeetings:
        return nightPlayerRecords(matches, ", Opponent, OPRating");
    }
    // This is reached only with an id outside the enum, and it gives an empty Query whose
    // isEmpty() is true.
    return {};
}

} // namespace tallowby
