/*
 * Lists the session file's tables and columns and builds the CREATE TABLE statements for a blank
 * file. tableNames and createStatements keep one order: the roster table, then each night's weekly
 * table, then each night's match table, both following kNights. So the i-th statement creates the
 * i-th name. The column lists follow the column order of the statements.
 */
#include "data/schema.h"

#include "catalogue/catalogue.h"

namespace tallowby::schema {

QStringList tableNames() {
    QStringList names{QStringLiteral("Players")};
    for (const LeagueNight& n : kNights)
        names << QString::fromLatin1(n.weeklyTable);
    for (const LeagueNight& n : kNights)
        names << QString::fromLatin1(n.matchTable);
    return names;
}

QStringList weeklyColumns() {
    return {"Week", "Opponent", "Score"};
}

QStringList matchColumns() {
    return {"Match", "Player", "Rating",  "Opponent", "OPRating",
            "Race",  "Score",  "WinLose", "Week"};
}

QStringList rosterColumns() {
    return {"Players"};
}

QStringList createStatements() {
    QStringList statements{QStringLiteral("CREATE TABLE Players (Players TEXT)")};
    // The weekly and match tables are made in two separate passes so that their order matches
    // tableNames; one loop over kNights would interleave them.
    for (const LeagueNight& n : kNights) {
        statements << QStringLiteral("CREATE TABLE %1 (Week TEXT, Opponent TEXT, Score NUMERIC)")
                          .arg(QLatin1String(n.weeklyTable));
    }
    for (const LeagueNight& n : kNights) {
        statements << QStringLiteral("CREATE TABLE %1 (Match NUMERIC, Player TEXT, "
                                     "Rating NUMERIC, Opponent TEXT, OPRating NUMERIC, Race TEXT, "
                                     "Score NUMERIC, WinLose TEXT, Week TEXT)")
                          .arg(QLatin1String(n.matchTable));
    }
    return statements;
}

} // namespace tallowby::schema
