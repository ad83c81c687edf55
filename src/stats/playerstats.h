// Player Stats and Player Points: the figures of one pass over a player's walked matches.
#pragma once

#include <QStringList>

namespace tallowby {

struct WinLossFigures {
    int wins = 0;
    qint16 losses = 0;
    double percentage = 0; // rounded to 3 places; 0 when no match was won or lost
};

// Counts "W" and "L" exactly as written; any other result (lower case, blank) is neither.
WinLossFigures winLossOf(const QStringList& results);

struct PlayerPointsFigures {
    double total = 0;
    qint16 matches = 0;
    double perMatch = 0; // rounded to 4 places
};

// Adds every score that reads as a number; every record counts as a match, scored or not.
PlayerPointsFigures playerPointsOf(const QStringList& scores);

} // namespace tallowby
