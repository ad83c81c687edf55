// The export command: the records of session files as CSV files.
#include "commands.h"
#include "folderargument.h"

#include "catalogue/catalogue.h"
#include "data/sessionfile.h"
#include "season/csvexport.h"

#include <QDir>
#include <QFileInfo>

namespace tallowby::tool {

namespace {

// The two positional arguments are taken in order: the folder of session files, then the folder to
// write into. --session narrows the export to one session. Misuse returns 2 and any failure
// returns 1.
int runExport(const QStringList& args) {
    QStringList positional;
    std::optional<SessionId> only;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--session")) {
            const QString name = args.value(++i);
            for (const Session& s : kSessions) {
                if (name == season::sessionShortName(s.id))
                    only = s.id;
            }
            if (!only) {
                printError(QStringLiteral("--session takes Summer, Spring or Fall."));
                return 2;
            }
        } else if (args.at(i).startsWith(QLatin1Char('-'))) {
            printError(QStringLiteral("unknown option '%1'. Run 'tallowby-sessions export --help'.")
                           .arg(args.at(i)));
            return 2;
        } else {
            positional << args.at(i);
        }
    }
    if (positional.size() != 2) {
        printError(QStringLiteral("export takes a folder of session files and a folder to write "
                                  "to. Run 'tallowby-sessions export --help'."));
        return 2;
    }
    const QString dir = reachableFolder(positional.at(0));
    // An OUT that does not exist yet comes back as typed, because nothing exists to be opened.
    const QString out = reachableFolder(positional.at(1));
    if (const QString problem = folderProblem(dir, positional.at(0)); !problem.isEmpty()) {
        printError(problem);
        return 1;
    }
    // A folder not there yet is made by the writing; anything else in its place is refused.
    if (QFileInfo::exists(out) || QFileInfo(out).isSymLink()) {
        // The isSymLink test catches a dangling link, which exists() reports as missing; it still
        // reaches folderProblem, which gives a reason, since it is no folder.
        if (const QString problem = folderProblem(out, positional.at(1)); !problem.isEmpty()) {
            printError(problem + QStringLiteral(" Nothing was written."));
            return 1;
        }
    }

    // Everything is read before anything is written, so that a refusal leaves no files behind.
    std::vector<season::CsvFile> files;
    for (const Session& s : kSessions) {
        // When --session is given, that session's file is not skipped if missing, so
        // verifySessionFile reports it. Without --session, missing files are passed over silently.
        if (only && s.id != *only)
            continue;
        const QString path = QDir(dir).filePath(QString::fromLatin1(s.fileName));
        if (!only && !QFileInfo::exists(path))
            continue;
        // The checks the program makes when it opens the session, with the same words: a file it
        // refuses gives no records here either.
        if (const SessionFileCheck check = verifySessionFile(path); !check.ok()) {
            printError(check.message);
            return 1;
        }
        // Each session's files are gathered apart and appended only on success, so a failure at
        // any session returns before writeCsvFiles is called.
        std::vector<season::CsvFile> own;
        if (Status st = season::sessionCsvFiles(path, s.id, &own); !st) {
            printError(st.error());
            return 1;
        }
        files.insert(files.end(), own.begin(), own.end());
    }
    // For example, DIR holding none of the three files and no --session given leaves the list
    // empty; the command then ends with 1 before OUT is touched.
    if (files.empty()) {
        printError(QStringLiteral("%1 holds no session file.").arg(QDir::toNativeSeparators(dir)));
        return 1;
    }
    QStringList written;
    // The whole set goes in one call, and only the paths it reports back in written are listed
    // afterwards.
    if (Status st = season::writeCsvFiles(out, files, &written); !st) {
        printError(st.error());
        return 1;
    }
    for (const QString& path : written)
        printLine(QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(path)));
    return 0;
}

} // namespace

extern const Command kExportCommand{
    "export", "DIR OUT [--session Summer|Spring|Fall]",
    "Write the records of the session files as CSV files, for a spreadsheet.",
    "For each session file in DIR (all three, or only the one --session names) writes into the\n"
    "folder OUT, for each league night with records:\n"
    "  <Session>-<Night>-weekly.csv     Week, Opponent, Score\n"
    "  <Session>-<Night>-matches.csv    Match, Player, Rating, Opponent, OPRating, Race, Score,\n"
    "                                   WinLose, Week\n"
    "  <Session>-<Night>-standings.csv  every player's figures of the night\n"
    "and <Session>-players.csv with the roster, for example Summer-Monday-weekly.csv.\n\n"
    "The files are CSV (RFC 4180) in UTF-8 with a byte-order mark, with a header row; values\n"
    "are written as the session file stores them, except that a text a spreadsheet would take\n"
    "for a formula (one beginning with =, +, -, @, a tab or a carriage return that is not a\n"
    "plain number) is written behind an apostrophe, so it stays text. A value that is a text is\n"
    "always quoted and a number never: a spreadsheet told to keep quoted fields as text reads no\n"
    "race \"5/4\" as a date (Tallowby's help on exporting gives LibreOffice's filter options).\n"
    "Nothing is ever overwritten: when any of the files exists already in OUT, none is written\n"
    "and the command names it and fails.",
    runExport};

} // namespace tallowby::tool
