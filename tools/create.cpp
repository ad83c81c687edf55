// The commands that create session files: init, demo and stress.
#include "commands.h"
#include "folderargument.h"

#include "catalogue/catalogue.h"
#include "data/scoringsheet.h"
#include "data/sessionfactory.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace tallowby::tool {

namespace {

// Creates the three session files in dir; a file that exists is kept and reported.
int createAll(const QString& named, const std::function<SessionFileSpec(const Session&)>& specFor) {
    // The folder is resolved and checked once, so an unusable folder fails with 1 before any file
    // is tried.
    const QString dir = reachableFolder(named);
    if (const QString problem = folderProblem(dir, named); !problem.isEmpty()) {
        printError(problem);
        return 1;
    }
    int failures = 0;
    // Every session is attempted even after one fails; each failure, such as a file that already
    // exists, is counted and the loop goes on.
    for (const Session& s : kSessions) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(s.fileName));
        if (Status st = createSessionFile(path, specFor(s)); !st) {
            printError(st.error());
            ++failures;
        } else {
            // The path printed is built from the name as typed rather than the reachable path, so
            // a /proc/self/fd path never appears in the output.
            printLine(QStringLiteral("Created %1")
                          .arg(QDir::toNativeSeparators(
                              QDir(named).filePath(QString::fromLatin1(s.fileName)))));
        }
    }
    return failures == 0 ? 0 : 1;
}

// Adds the blank scoring form, in each format the program offers, beside the session files;
// a file already there is kept.
int withScoringForms(const QString& named, int exitCode) {
    // This runs after createAll whatever its result. exitCode carries createAll's code through and
    // is only ever raised to 1. When the folder is not a directory, nothing is written and the
    // code comes back unchanged, since createAll has already reported the folder.
    const QString dir = reachableFolder(named);
    if (!QFileInfo(dir).isDir())
        return exitCode;
    for (const ScoringFormFile& form : scoringFormFiles()) {
        // Kept is the default, so the report says "Kept" unless writeScoringForm sets Created.
        SheetWrite outcome = SheetWrite::Kept;
        if (Status st = writeScoringForm(dir, form, &outcome); !st) {
            printError(st.error());
            exitCode = 1;
            // A form that fails does not stop the other formats from being written.
            continue;
        }
        const QString path =
            QDir::toNativeSeparators(QDir(named).filePath(QString::fromUtf8(form.name)));
        printLine(outcome == SheetWrite::Created ? QStringLiteral("Created %1").arg(path)
                                                 : QStringLiteral("Kept %1 as it is").arg(path));
    }
    return exitCode;
}

// Exactly one argument is accepted, and it must not begin with '-'; a folder whose name starts
// with '-' is refused here too.
bool oneDirectory(const QStringList& args, const char* command) {
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        printError(QStringLiteral("%1 takes one folder. Run 'tallowby-sessions %1 --help'.")
                       .arg(QLatin1String(command)));
        return false;
    }
    return true;
}

int runInit(const QStringList& args) {
    if (!oneDirectory(args, "init"))
        return 2;
    // createAll runs first, as the argument is evaluated. A default SessionFileSpec gives files
    // with no records.
    return withScoringForms(
        args.first(), createAll(args.first(), [](const Session&) { return SessionFileSpec{}; }));
}

int runDemo(const QStringList& args) {
    if (!oneDirectory(args, "demo"))
        return 2;
    return withScoringForms(
        args.first(), createAll(args.first(), [](const Session& s) {
            // The third field is derived from the session's id, so each of the three sessions gets
            // a different value.
            return SessionFileSpec{SessionContent::Demo, 0, static_cast<unsigned>(s.id) + 1};
        }));
}

int runStress(const QStringList& args) {
    QString dir;
    // -1 marks --matches as not given, since any value that is given must be 0 or more.
    int matches = -1;
    for (int i = 0; i < args.size(); ++i) {
        // A --matches with nothing after it fails this test and reaches the last branch, where it
        // is reported as an unexpected argument.
        if (args[i] == QLatin1String("--matches") && i + 1 < args.size()) {
            bool ok = false;
            matches = args[++i].toInt(&ok);
            if (!ok || matches < 0) {
                printError(QStringLiteral("--matches takes a whole number of 0 or more."));
                return 2;
            }
        } else if (dir.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
            dir = args[i];
        } else {
            printError(QStringLiteral("unexpected argument '%1'. Run 'tallowby-sessions stress "
                                      "--help'.")
                           .arg(args[i]));
            return 2;
        }
    }
    if (dir.isEmpty() || matches < 0) {
        printError(QStringLiteral("stress takes a folder and --matches N."));
        return 2;
    }
    // Only Summer gets the stress content with the given number of matches; the other sessions get
    // the default empty spec. Unlike init and demo, no scoring forms are written.
    return createAll(dir, [matches](const Session& s) {
        return s.id == SessionId::Summer ? SessionFileSpec{SessionContent::Stress, matches, 1}
                                         : SessionFileSpec{};
    });
}

} // namespace

extern const Command kInitCommand{
    "init", "DIR", "Create the three session files in DIR, with no records.",
    "Creates SummerSession.mdb, SpringSession.mdb and FallSession.mdb in the folder DIR, each\n"
    "with the roster table and the weekly and match tables of the five league nights, all\n"
    "empty. A file that already exists is left as it is and reported; the exit code is then 1.\n"
    "Also writes the blank scoring form to print, as SCORING.html, Scoring Form.doc and\n"
    "Scoring Form.wks, each unless the folder has it.",
    runInit};

extern const Command kDemoCommand{
    "demo", "DIR", "Create the three session files in DIR, with a demo season.",
    "Like init, but each session holds a demo season: a roster of eight players and sixteen\n"
    "weeks on two league nights, five matches a week, with weekly results that match the\n"
    "matches. A file that already exists is left as it is and reported; the exit code is then 1.\n"
    "Also writes the blank scoring form to print, as SCORING.html, Scoring Form.doc and\n"
    "Scoring Form.wks, each unless the folder has it.",
    runDemo};

extern const Command kStressCommand{
    "stress", "DIR --matches N",
    "Create session files in DIR with N match records, for benchmarks.",
    "Creates the three session files in DIR. The Summer session holds N match records on\n"
    "Monday spread over 52 weeks, and the 52 weekly results that match them; the others are\n"
    "empty. A file that already exists is left as it is and reported; the exit code is then 1.",
    runStress};

} // namespace tallowby::tool
