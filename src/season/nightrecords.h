// A night's weekly results and match records, read at once from a session file for the overview.
#pragma once

#include "catalogue/catalogue.h"
#include "data/querycatalogue.h"
#include "data/status.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace tallowby::season {

struct WeekResult {
    QString week;
    QString opponent;
    QString score;
};

// One match record as the player's passes see it: the texts they walk (by their place in the
// night's texts, as each distinct text is kept once) and which rating comparison holds for it.
// A season's file holds a hundred thousand of them, so the week shares its word with the
// comparisons: a night has far fewer than 2^27 distinct texts. A record without a rating (its own
// or its opponent's blank) holds none of the comparisons.
struct MatchRecord {
    int player = 0;
    int winLose = 0;
    int score = 0;
    int week : 28 = 0;
    bool equalRating : 1 = false;
    bool higherRating : 1 = false;
    bool lowerRating : 1 = false;
    bool unrated : 1 = false;
};
static_assert(sizeof(MatchRecord) == 16);

struct NightRecords {
    std::vector<WeekResult> weeks; // in the table's order, as Team Points walks them
    // In the table's order; records without a player left out. Kept in blocks: a season's
    // records are many, and a list in one piece would be copied, twice as large, as it grows.
    std::deque<MatchRecord> matches;
    QStringList texts; // every distinct text of the match records
    const QString& text(int id) const { return texts.at(id); }

    void clear();
};

// Reads through a read-only connection of its own, closed again before returning, so the
// session stays free to be copied or restored. A file that is no session file is refused with
// the message that says what to do (for the older format: the import command); *out is then
// empty.
Status readNightRecords(const QString& path, NightId night, NightRecords* out);

class SessionReader;
class StoredRow;
// The same through a reader already open, so that the nights of one file are read in one opening.
Status readNightRecords(SessionReader& reader, NightId night, NightRecords* out);

// The same, with each match record (one without a player too) handed on in the same pass with
// its Rating, OPRating and Race as columns 8, 9 and 10 of the row, for a reader that weighs them.
Status readNightRecords(SessionReader& reader, NightId night, NightRecords* out,
                        const std::function<void(const StoredRow&)>& eachRecord);

// The same through another query of the night's records whose first eight columns are those of
// NightPlayerRecords (NightPlayerOdds, NightPlayerMeetings).
Status readNightRecords(SessionReader& reader, NightId night, NightRecords* out, QueryId query,
                        const std::function<void(const StoredRow&)>& eachRecord);

} // namespace tallowby::season
