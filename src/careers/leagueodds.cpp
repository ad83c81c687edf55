/*
 * Fits the league-wide win model on the open session's tally, adding the tallies of the archived
 * session files found in the league's Archive folder. Each archived file's tally is kept in a
 * cache for the life of the program, keyed by the file's path and checked against its size and
 * modification time. An archived copy of the open session for this year is skipped while the open
 * file holds records, so that its matches are not added a second time.
 */
#include "careers/leagueodds.h"

#include "careers/leaguehistory.h"
#include "season/teamhistory.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <map>

namespace tallowby::careers {

namespace {

struct ReadTally {
    // -1 matches no real file size, so an entry made fresh by the lookup is always read the first
    // time.
    qint64 size = -1;
    QDateTime modified;
    odds::MatchTally tally;
};

// The archive changes seldom and the chances are asked for on every refresh of the windows
// that show them: each file's tally is kept while the file stays as it was.
const odds::MatchTally& archivedTally(const QFileInfo& file) {
    // The cache is never emptied; entries stay for every archived path ever seen.
    static std::map<QString, ReadTally> read;
    ReadTally& kept = read[file.absoluteFilePath()];
    if (kept.size != file.size() || kept.modified != file.lastModified()) {
        season::NightOdds odds;
        // A file that cannot be read is cached with an empty tally, so it adds nothing and is not
        // tried again until its size or time changes.
        if (!season::readNightOdds(file.absoluteFilePath(), std::nullopt, &odds))
            odds = {};
        kept = {file.size(), file.lastModified(), std::move(odds.tally)};
    }
    return kept.tally;
}

// Matches the open file's name, ignoring case, against the league's session file names. A file
// with any other name has no session, so no archived file is skipped for it.
std::optional<SessionId> sessionOfFile(const QString& fileName) {
    for (const Session& s : kSessions) {
        if (fileName.compare(QLatin1String(s.fileName), Qt::CaseInsensitive) == 0)
            return s.id;
    }
    return std::nullopt;
}

} // namespace

odds::WinModel leagueWinModel(const QString& sessionPath, odds::MatchTally* tally) {
    if (!sessionPath.isEmpty()) {
        const QFileInfo open(sessionPath);
        const std::optional<SessionId> openSession = sessionOfFile(open.fileName());
        // Left-out matches also count as records here, so a file whose every match was left out
        // still makes its archived copy be skipped.
        const bool openHasRecords = tally->matches() + tally->leftOut() > 0;
        const QDir archive(archiveFolder(open.absolutePath()));
        const QFileInfoList entries = archive.entryInfoList({QStringLiteral("*.mdb")},
                                                            QDir::Files | QDir::Hidden, QDir::Name);
        int archived = 0;
        for (const QFileInfo& entry : entries) {
            // The count is taken before it is raised, so at most kMostArchivedFiles entries are
            // looked at, including those whose names give no season.
            if (archived++ == kMostArchivedFiles)
                break;
            const std::optional<SeasonName> season = archivedSeasonName(entry.fileName());
            if (!season)
                continue;
            // This year is taken from today's date, not from the open file.
            if (openHasRecords && openSession && season->session == *openSession &&
                season->year == QDate::currentDate().year())
                continue;
            tally->add(archivedTally(entry));
        }
    }
    return odds::WinModel::fit(*tally);
}

} // namespace tallowby::careers
