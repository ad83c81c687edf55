// A night's weekly results and match records, read at once from a session file for the overview.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"

#include <QString>

#include <vector>

namespace tallowby::season {

struct WeekResult {
    QString week;
    QString opponent;
    QString score;
};

// One match record as the player's passes see it: the texts they walk and which of the three
// rating comparisons holds for it.
struct MatchRecord {
    QString player;
    QString winLose;
    QString score;
    QString week;
    bool equalRating = false;
    bool higherRating = false;
    bool lowerRating = false;
};

struct NightRecords {
    std::vector<WeekResult> weeks;    // in the table's order, as Team Points walks them
    std::vector<MatchRecord> matches; // in the table's order; records without a player left out
};

// Reads through a read-only connection of its own, closed again before returning, so the
// session stays free to be copied or restored. A file that is no session file is refused with
// the message that says what to do (for the older format: the import command).
Status readNightRecords(const QString& path, NightId night, NightRecords* out);

} // namespace tallowby::season
