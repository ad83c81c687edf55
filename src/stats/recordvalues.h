// The one rule for the values of a weekly or match record, whichever screen enters them: what
// passes, the one form it is stored in, and why anything else is refused.
#pragma once

#include "data/status.h"

#include <QString>

#include <optional>

namespace tallowby {

struct RecordValue {
    bool ok = true;
    QString stored;  // the text to write when ok
    QString problem; // when not ok: what is wrong, naming the field as the edit panels label it
};

// Checks a value typed for a column of a weekly or match table (matched without regard to case;
// "OPRating" and "WinLose" as the tables name them).
//   Week: a whole number, stored without leading zeros ("07" as 7), so that the records typed
//     for a week in any screen find each other.
//   Match: a whole number, stored without leading zeros.
//   Rating, OPRating: a number from 0 to 99, a fraction allowed.
//   Score: a number Team Points can hold (-32768 to 32767 once rounded).
//   Race: two whole numbers joined by "/" as the records write it or "-" as the scoring sheet
//     prints it, blanks around either allowed; stored as the records write it ("5-4" as 5/4).
//   WinLose: W or L in either case, stored in upper case.
//   Player, Opponent: any name up to the longest value a file takes, kept exactly as typed.
// Blanks around any other value are dropped. An empty value passes; a value of blanks only does not
// (it would store nothing while seeming to hold something). Which fields must be filled is each
// screen's own affair. Columns no rule names pass as they are.
RecordValue checkRecordValue(const QString& column, const QString& text);

// The reason alone, without the field's name: "\"five\" is not a race. Type ...". Empty when the
// value passes.
QString recordValueReason(const QString& column, const QString& text);

// The same as a check of a bound source's write: the text takes its stored form, or the
// failure says what is wrong.
Status checkRecordValue(const QString& column, QString* text);

// The week as it is stored, or nothing when the text is no week (an empty text included).
std::optional<QString> storedWeek(const QString& text);

} // namespace tallowby
