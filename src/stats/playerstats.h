// Player Stats and Player Points: the figures of one pass over a player's walked matches.
#pragma once

#include <QStringList>

#include <optional>

namespace tallowby {

struct WinLossFigures {
    int wins = 0;
    int losses = 0;
    double percentage = 0; // rounded to 3 places; 0 when no match was won or lost
};

// The counters a tally keeps: the window's, whose losses and matches are 16-bit counts that
// stay at 32,767, or counts of any size for the program's own views.
enum class Counters { Window, AnySize };

// Counts "W" and "L" exactly as written; any other result (lower case, blank) is neither.
WinLossFigures winLossOf(const QStringList& results);

// A match whose rating or opponent's rating is blank has nothing to compare: it counts in the
// player's overall figures only, never against an equally, higher or lower rated opponent.
bool hasRatings(const QString& rating, const QString& opRating);

// The matches a percentage is of: all of them, or those against an opponent rated so.
enum class RatedAgainst { Any, Equal, Higher, Lower };

// Why a percentage shows 0 when it had nothing to count: no matches of its kind, or none of them
// won or lost ("no matches against a higher rated opponent"). Empty when it counted a match.
QString nothingCountedNote(RatedAgainst kind, int matches, const WinLossFigures& figures);

// How many of the player's matches had no rating and so are left out of the percentages against
// rated opponents; empty when every match had one.
QString unratedNote(int unrated, int matches);

// The same count taken one result at a time, for figures wanted after each of several records.
class WinLossTally {
public:
    explicit WinLossTally(Counters counters = Counters::Window) : counters_(counters) {}
    void add(const QString& result);
    WinLossFigures figures() const;

private:
    Counters counters_;
    WinLossFigures counts_;
};

struct PlayerPointsFigures {
    double total = 0;
    int matches = 0;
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

// The same sum taken one score at a time.
class PlayerPointsTally {
public:
    explicit PlayerPointsTally(Counters counters = Counters::Window) : counters_(counters) {}
    void add(const QString& score);
    // A score already read with numeralValue(): nothing when it is no number.
    void addValue(std::optional<double> value);
    PlayerPointsFigures figures() const;

private:
    Counters counters_;
    PlayerPointsFigures sums_;
};

// The captions: the total and the points per match in general text.
struct PlayerPointsTexts {
    QString total;
    QString perMatch;
};
PlayerPointsTexts playerPointsTexts(const PlayerPointsFigures& figures);

} // namespace tallowby
