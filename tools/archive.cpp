// The archive command: a copy of a session file kept in the league folder's Archive folder.
#include "commands.h"
#include "folderargument.h"
#include "interrupt.h"

#include "archive/archivecopy.h"
#include "catalogue/catalogue.h"
#include "season/csvexport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>

namespace tallowby::tool {

namespace {

// Options and the folder may come in any order. --session and --year each take the argument after
// them. Misused arguments return 2, an unusable folder or a copy that does not end as Done returns
// 1, and success returns 0.
int runArchive(const QStringList& args) {
    QStringList positional;
    std::optional<SessionId> id;
    std::optional<int> year;
    const int thisYear = QDate::currentDate().year();
    // The bounds are worked out here only to word the --year error; whether a year is accepted is
    // decided by parseArchiveYear alone.
    const YearBounds bounds = archiveYearBounds(thisYear);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--session")) {
            // When --session is the last argument, value(++i) gives an empty string instead of
            // reading past the end of the list.
            const QString name = args.value(++i);
            for (const Session& s : kSessions) {
                // The comparison is exact and case-sensitive, so "fall" matches no session.
                if (name == season::sessionShortName(s.id))
                    id = s.id;
            }
            if (!id) {
                printError(QStringLiteral("--session takes Summer, Spring or Fall."));
                return 2;
            }
        } else if (args.at(i) == QLatin1String("--year")) {
            // A repeated --year replaces the year given before it.
            year = parseArchiveYear(args.value(++i), thisYear);
            if (!year) {
                printError(QStringLiteral("--year takes a year from %1 to %2.")
                               .arg(bounds.minimum)
                               .arg(bounds.maximum));
                return 2;
            }
        } else if (args.at(i).startsWith(QLatin1Char('-'))) {
            printError(
                QStringLiteral("unknown option '%1'. Run 'tallowby-sessions archive --help'.")
                    .arg(args.at(i)));
            return 2;
        } else {
            positional << args.at(i);
        }
    }
    // All three are required, and a second folder is refused as well.
    if (positional.size() != 1 || !id || !year) {
        printError(QStringLiteral("archive takes a league folder, --session and --year. Run "
                                  "'tallowby-sessions archive --help'."));
        return 2;
    }
    // The reachable path is used for the checks and the copy, while messages keep the name as the
    // user typed it.
    const QString dir = reachableFolder(positional.at(0));
    if (const QString problem = folderProblem(dir, positional.at(0)); !problem.isEmpty()) {
        printError(problem);
        return 1;
    }
    // Interrupts are noted before the copy starts, so a Ctrl+C during the copy is seen by
    // interrupted() inside the progress callback.
    noteInterrupts();
    QElapsedTimer clock;
    clock.start();
    // Starting at -1 means the first report after half a second is always printed, even at 0%.
    int shown = -1;
    // Told on standard error once the copy has taken half a second, every tenth of the way.
    auto progress = [&](qint64 done, qint64 total) {
        if (total > 0 && clock.elapsed() >= 500) {
            // For example, done 37 of total 100 gives tenth 3, printed once as "Copying: 30%";
            // later calls in the same tenth print nothing.
            const int tenth = int(done * 10 / total);
            if (tenth != shown) {
                shown = tenth;
                std::fprintf(stderr, "Copying: %d%%\n", tenth * 10);
            }
        }
        // The return value is how an interrupt reaches the copy: it becomes false once Ctrl+C has
        // been noted.
        return !interrupted();
    };
    // The source is the session's fixed file name inside the league folder; the archive name is
    // built from the session and the year.
    const QString sessionFile = QDir(dir).filePath(QString::fromLatin1(session(*id).fileName));
    const ArchiveResult result =
        archiveSessionFile(sessionFile, dir, archiveFileName(*id, *year), progress);
    // Any end other than Done, including a stop by interrupt, is reported with the result's own
    // message and exit code 1.
    if (result.end != CopyEnd::Done) {
        printError(result.message);
        return 1;
    }
    printLine(result.message);
    return 0;
}

} // namespace

extern const Command kArchiveCommand{
    "archive", "DIR --session Summer|Spring|Fall --year YEAR",
    "Keep a copy of a session file in the league folder's Archive folder.",
    "Copies the session file of the session --session names in the league folder DIR (for\n"
    "example FallSession.mdb) into the folder DIR/Archive, made when missing, as\n"
    "\"<Session> YEAR.mdb\", for example \"Archive/Fall 2026.mdb\". The copy is of one\n"
    "consistent state of the file, also while Tallowby has it open, and is checked as a backup\n"
    "is before it gets its name. A file of that name is never replaced: the command names it\n"
    "and fails, and the session can be archived under another year or the file moved.\n"
    "A copy that takes longer than half a second tells its progress on standard error; Ctrl+C\n"
    "stops it and leaves nothing in the Archive folder.",
    runArchive};

} // namespace tallowby::tool
