/*
 * Holds the fixed session and night tables, looks entries up by id, finds the current entry with
 * caller-supplied tests, and builds session file paths in the working folder or the program
 * folder. The lookups index the arrays by enum value, so each array's order must match its enum's.
 */
#include "catalogue/catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tallowby {

// Entry order matches SessionId's values (Summer 0, Spring 1, Fall 2), which session() relies on
// when it indexes by id.
const std::array<Session, 3> kSessions{{
    {SessionId::Summer, "Summer Session", 840, "Summer Session", "SummerSession.mdb"},
    {SessionId::Spring, "Spring Session", 1560, "Spring Session", "SpringSession.mdb"},
    {SessionId::Fall, "Fall Session", 1200, "Fall Session", "FallSession.mdb"},
}};

// Entry order matches NightId's values, Monday 0 through Sunday 4, which night() relies on when it
// indexes by id.
const std::array<LeagueNight, 5> kNights{{
    {NightId::Monday, "Mon", 120, "Monday", "Monday", "WeeklyMon"},
    {NightId::Tuesday, "Tues", 840, "Tuesday", "Tuesday", "WeeklyTues"},
    {NightId::Wednesday, "Wed", 1560, "Wednesday", "Wednesday", "WeeklyWed"},
    {NightId::Thursday, "Thurs", 2280, "Thursday", "Thursday", "WeeklyThur"},
    {NightId::Sunday, "Sun", 3120, "Sunday", "Sunday", "WeeklySun"},
}};

const Session& session(SessionId id) {
    return kSessions[static_cast<size_t>(id)];
}
const LeagueNight& night(NightId id) {
    return kNights[static_cast<size_t>(id)];
}

std::optional<SessionId> findCurrentSession(const std::function<bool(const Session&)>& isSet) {
    std::optional<SessionId> found;
    // No early exit: if both Summer and Fall pass, Fall is returned.
    for (const Session& s : kSessions) {
        if (isSet(s))
            found = s.id;
    }
    return found;
}

std::optional<NightId> findCurrentNight(const std::function<bool(const LeagueNight&)>& isSet) {
    std::optional<NightId> found;
    for (const LeagueNight& n : kNights) {
        if (isSet(n))
            found = n.id;
    }
    return found;
}

QString joinWorkingDirectory(const QString& directory, const QString& fileName) {
    return directory + QDir::separator() + fileName;
}

namespace {

// The working folder as a path the file functions can use. A name that is not UTF-8 has no exact
// text form (each byte that is not becomes U+FFFD), so such a folder is named "." instead, which
// the system resolves itself.
QString workingDirectory() {
    const QString current = QDir::currentPath();
#ifdef Q_OS_UNIX
    // getcwd with a null buffer allocates one, which is released with std::free; if the call
    // fails, the check is skipped and Qt's path is used.
    if (char* raw = ::getcwd(nullptr, 0)) {
        // Qt's path is encoded back to bytes; a mismatch with the raw bytes means some bytes were
        // lost as U+FFFD.
        const bool exact = QFile::encodeName(current) == QByteArray(raw);
        std::free(raw);
        if (!exact)
            return QStringLiteral(".");
    }
#endif
    return QDir::toNativeSeparators(current);
}

} // namespace

QString workingDirectoryPath(const Session& s) {
    return joinWorkingDirectory(workingDirectory(), QString::fromLatin1(s.fileName));
}

QString programDirectoryPath(const Session& s) {
    QString dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    // For example, "/opt/app" becomes "/opt/app/", while a root "/" is left as it is.
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir + QString::fromLatin1(s.fileName);
}

} // namespace tallowby
