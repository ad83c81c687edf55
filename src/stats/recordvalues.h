// The values of a match or weekly record that the figures count, as they may be typed.
#pragma once

#include "data/status.h"

#include <QString>

namespace tallowby {

struct RecordValue {
    bool ok = true;
    QString stored;  // the text to write when ok: trimmed, W and L in upper case
    QString problem; // when not ok: what is wrong, naming the field as the panels label it
};

// Checks a value typed for a column (matched without regard to case). Week, Match, Rating and
// OPRating take a number; Score a number Team Points can hold; Race two whole numbers such as
// 5/4; WinLose W or L in either case. An empty value passes, as do columns no figure reads.
RecordValue checkRecordValue(const QString& column, const QString& text);

// The same as a check of a bound source's write: the text takes its stored form, or the
// failure says what is wrong.
Status checkRecordValue(const QString& column, QString* text);

} // namespace tallowby
