// The sheet a captain takes to the table: tonight's five, their chances, the cap, and room for
// the scores, on one page.
#pragma once

#include "reports/printsurface.h"

#include <vector>

namespace tallowby::lineup {

struct SheetPlayer {
    QString name;
    int rating = 0;
    double chance = 0; // against the opponent's likely players
};

struct LineUpSheet {
    QString title;    // the session and night
    QString opponent; // the team met tonight; empty when not known
    std::vector<SheetPlayer> players;
    int totalRating = 0;
    int ratingCap = 0;
    int highRated = 0;
    int maxHighRated = 0;
    int highRating = 0;
    double expectedWins = 0;
    QString basis; // what the chances stand on
};

// A chance as the window and the sheet show it: "62%".
QString percentText(double chance);
// Expected wins as shown: "2.71".
QString winsText(double wins);

// Lays the sheet out on the first page of the surface; it never takes a second.
void printLineUpSheet(PrintSurface& surface, const LineUpSheet& sheet);

} // namespace tallowby::lineup
