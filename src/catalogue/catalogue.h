// The fixed lists of league sessions and nights, their names and the paths of session files.
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace tallowby {

enum class SessionId { Summer, Spring, Fall };

struct Session {
    SessionId id;
    const char* dialogCaption; // of its option in the Select Session dialog
    int dialogTop;             // twips
    const char* displayName;
    const char* fileName;
};

enum class NightId { Monday, Tuesday, Wednesday, Thursday, Sunday };

struct LeagueNight {
    NightId id;
    const char* caption; // of its option in the main window
    int left;            // twips
    const char* dayName;
    const char* matchTable;
    const char* weeklyTable;
};

// In the order in which every operation tests them.
extern const std::array<Session, 3> kSessions;
extern const std::array<LeagueNight, 5> kNights;

const Session& session(SessionId id);
const LeagueNight& night(NightId id);

// Tests each session (night) in catalogue order, each test on its own, so that a later match
// replaces an earlier one; nothing when no test matches.
std::optional<SessionId> findCurrentSession(const std::function<bool(const Session&)>& isSet);
std::optional<NightId> findCurrentNight(const std::function<bool(const LeagueNight&)>& isSet);

// The process's working directory, then the platform's separator, then the file name. No test is
// made for a separator already at the end, so the root directory gives two in a row.
QString workingDirectoryPath(const Session& s);

// The program's own directory with a separator appended only when it lacks one, then the file name.
QString programDirectoryPath(const Session& s);

// Joins a directory and a file name as the working-directory form does.
QString joinWorkingDirectory(const QString& directory, const QString& fileName);

} // namespace tallowby
