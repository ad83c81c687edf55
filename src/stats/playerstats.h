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

// The captions of one pass: wins and losses as decimal text, the percentage in general text.
struct WinLossTexts {
    QString wins;
    QString losses;
    QString percentage;
};
WinLossTexts winLossTexts(const WinLossFigures& figures);

// Adds every score that reads as a number; every record counts as a match, scored or not.
PlayerPointsFigures playerPointsOf(const QStringList& scores);

// The captions: the total and the points per match in general text.
struct PlayerPointsTexts {
    QString total;
    QString perMatch;
};
PlayerPointsTexts playerPointsTexts(const PlayerPointsFigures& figures);

} // namespace tallowby
