// The league's history: its three session files and every archived one, read once for the
// careers and the head-to-head records.
#pragma once

#include "catalogue/catalogue.h"
#include "season/nightrecords.h"

#include <QString>
#include <QStringList>

#include <compare>
#include <functional>
#include <optional>
#include <vector>

namespace tallowby::careers {

// A session of a year, ordered as the year runs: Spring, Summer, Fall.
struct SeasonName {
    SessionId session = SessionId::Fall;
    int year = 0;

    QString text() const; // "Fall 2026"
    // Consecutive sessions have consecutive places.
    int place() const;
    static SeasonName atPlace(int place);
    bool operator==(const SeasonName& other) const { return place() == other.place(); }
    auto operator<=>(const SeasonName& other) const { return place() <=> other.place(); }
};

// The archive's folder in the league folder.
QString archiveFolder(const QString& leagueFolder);
// The session and year an archived file's name gives ("Fall 2026.mdb"); none for another name.
std::optional<SeasonName> archivedSeasonName(const QString& fileName);

struct HistoryFile {
    QString path;
    SeasonName season;
    bool current = false; // one of the league folder's three session files
    QString refused;      // why it was not read, naming the file; empty when it was read
    int matches = 0;      // its match records with a player, on every night
};

// What the head-to-head needs of a match record beyond what the standings read: places in
// HistoryNight::opponentTexts.
struct Meeting {
    int opponent = 0;
    int opRating = 0;
};

struct HistoryNight {
    int file = 0; // in LeagueHistory::files
    NightId night = NightId::Monday;
    season::NightRecords records;  // as the season overview reads them
    std::vector<Meeting> meetings; // one for each of records.matches, in their order
    QStringList opponentTexts;     // every distinct opponent's name and rating
};

struct LeagueHistory {
    std::vector<HistoryFile> files;   // in season order, the refused ones too
    std::vector<HistoryNight> nights; // the nights holding match records, in season order
    QStringList notes;                // what was left out for another reason than a file's own
};

// Called after each file read, with how many of how many; false stops the reading.
using HistoryProgress = std::function<bool(int done, int total)>;

enum class HistoryRead { Complete, Cancelled };

// Reads every file through the checks and limits of the season overview's reader, each on its
// own: a file refused is listed with its reason and the others are read. The league folder's
// three files are the sessions of currentYear; an archived file of the same session and year
// is the copy of one of them and is not counted twice. *out is empty when cancelled.
HistoryRead readLeagueHistory(const QString& leagueFolder, int currentYear, LeagueHistory* out,
                              const HistoryProgress& progress = {});

// Archived files beyond this many are not read, so that no folder makes the reading endless.
constexpr int kMostArchivedFiles = 1000;

} // namespace tallowby::careers
