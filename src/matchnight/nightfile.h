// What the Match Night form reads of a session file, and its one write of a night.
#pragma once

#include "catalogue/catalogue.h"
#include "data/status.h"
#include "matchnight/nightsheet.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tallowby {
class SessionStore;
}

namespace tallowby::matchnight {

// Where the form reads: the open session's store, whose connection it then shares, or a file no
// window has open, opened for each read and closed again at once.
struct NightFile {
    NightFile(QString path, SessionStore* store = nullptr) : path(std::move(path)), store(store) {}
    QString path;
    SessionStore* store;
};

// What the form offers when it opens: the roster and the week after the night's highest.
struct NightOpening {
    QStringList roster;
    QString offeredWeek;
};
Status readNightOpening(const NightFile& file, NightId night, NightOpening* out);

// The records a week already has on the night: its weekly result (the first, should the file
// hold the week twice) and its matches in match order.
struct WeekOnFile {
    QString week; // as written: digits without leading zeros
    std::optional<StoredRecord> weekly;
    std::vector<StoredRecord> matches;
    bool isEmpty() const { return !weekly && matches.empty(); }
    bool operator==(const WeekOnFile&) const = default;
};
// Every record whose week is that number, written "3", "03" or " 3".
Status readWeek(const NightFile& file, NightId night, const QString& week, WeekOnFile* out);

// The sheet of a week read for correction: its records, then blank lines up to five.
NightSheet sheetOf(const WeekOnFile& onFile);

// The player's rating in their latest match on the night (the highest week, the last entered
// of that week); empty when they have none.
Status latestRating(const NightFile& file, NightId night, const QString& player, QString* rating);

// Writes the week's result, every match of the sheet and the new roster names in one
// transaction: all of it or nothing. The records read for correction (loaded) must still be as
// they were read, and a new week must still have none; otherwise nothing is written and the
// failure says so.
Status saveNight(SessionStore& store, NightId night, const NightSheet& sheet,
                 const WeekOnFile& loaded, const QStringList& newRosterNames);
// The same on the store of the file at path, opened for the save when no window has it open.
Status saveNight(const QString& path, NightId night, const NightSheet& sheet,
                 const WeekOnFile& loaded, const QStringList& newRosterNames);

} // namespace tallowby::matchnight
