// A night's weekly results and match records, read at once from a session file for the overview.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"

#include <QStringList>

#include <vector>

namespace tallowby::season {

struct WeekResult {
    QString week;
    QString opponent;
    QString score;
};

// One match record as the player's passes see it: the texts they walk (by their place in the
// night's texts, as each distinct text is kept once) and which rating comparison holds for it.
struct MatchRecord {
    int player = 0;
    int winLose = 0;
    int score = 0;
    int week = 0;
    bool equalRating = false;
    bool higherRating = false;
    bool lowerRating = false;
};

struct NightRecords {
    std::vector<WeekResult> weeks;    // in the table's order, as Team Points walks them
    std::vector<MatchRecord> matches; // in the table's order; records without a player left out
    QStringList texts;                // every distinct text of the match records
    const QString& text(int id) const { return texts.at(id); }

    // Empties the records; the room they took stays for the next reading of the night.
    void clear();
};

// Reads through a read-only connection of its own, closed again before returning, so the
// session stays free to be copied or restored. A file that is no session file is refused with
// the message that says what to do (for the older format: the import command); *out is then
// empty. The records read before are replaced in the room they took.
Status readNightRecords(const QString& path, NightId night, NightRecords* out);

} // namespace tallowby::season
