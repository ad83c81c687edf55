// One night's scoring sheet as typed: the week's result and its matches, and what is wrong in it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

namespace tallowby::matchnight {

// The table's columns, in the order of the scoring sheet.
enum Column { Match, Player, Rating, Opponent, OPRating, Race, Score, WinLose, ColumnCount };

// "Match", "Player", ..., "OP Rating", ..., "Win/Lose": as the table heads them.
QString columnHeading(int column);
// The match table's column each one is written to ("OPRating", "WinLose").
QString columnField(int column);

// A match record as read from the file: its rowid and every column of the table as stored, so
// that a save can tell whether anyone changed it meanwhile.
struct StoredRecord {
    qint64 rowid = -1;
    QVariantList values;
    bool operator==(const StoredRecord&) const = default;
};

struct MatchLine {
    std::array<QString, ColumnCount> cells;
    std::optional<StoredRecord> stored; // the record the line edits, when it came from the file

    // Whether anything but the match number was typed: a line with only its number is empty.
    bool hasValue() const;
    bool operator==(const MatchLine&) const = default;
};

struct NightSheet {
    QString week;
    QString opponentTeam;
    QString teamScore;
    std::vector<MatchLine> lines;
    bool operator==(const NightSheet&) const = default;
};

// A blank sheet for the week: five lines numbered 1 to 5.
NightSheet blankSheet(const QString& week);
constexpr int kReadyLines = 5;

// Where a value is wrong and why, in words that name the field.
enum class Field { Week, OpponentTeam, TeamScore, Cell };
struct Problem {
    Field field = Field::Cell;
    int line = -1;   // for a cell
    int column = -1; // for a cell
    QString reason;
    bool operator==(const Problem&) const = default;
};

// Every check the sheet must pass before anything is written, in the order of the sheet. The
// values are checked as the edit panels check them; one the file holds (the week's result read
// for correction, a line's record) and the form shows unchanged passes, as it does there.
std::vector<Problem> checkSheet(const NightSheet& sheet,
                                const std::optional<StoredRecord>& result = std::nullopt);

// The week as it is written (digits without leading zeros), or nothing when it is no whole
// number.
std::optional<QString> weekNumber(const QString& typed);

// A cell's value as it is written: trimmed, then in the one stored form of its column (W and L
// in upper case, a race "5 - 4" as "5/4").
QString storedText(int column, const QString& typed);

// What a line writes for a column: the value the file holds when the cell shows it unchanged,
// else the cell's stored text (nothing for an empty one). The record holds the value at place,
// when that is not the column's own (a weekly result's record).
QVariant valueToWrite(int column, const QString& shown, const std::optional<StoredRecord>& stored,
                      int place = -1);

// Whether the typed value is acceptable as it stands (empty passes; a line's player is checked
// apart); the reason when not.
QString cellProblem(int column, const QString& typed);

} // namespace tallowby::matchnight
