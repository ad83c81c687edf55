// tallowby-sessions: makes the session files that Tallowby works on.
#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

using namespace tallowby::tool;

namespace {

// Builds the general help from the command table, one name, usage and summary per command, so a
// command added to commands() appears here without further change.
void printUsage() {
    QString text = QStringLiteral(
        "Usage: tallowby-sessions COMMAND [ARGUMENTS]\n\n"
        "Makes the session files (SummerSession.mdb, SpringSession.mdb, FallSession.mdb)\n"
        "that Tallowby opens from its working directory. Existing files are never overwritten.\n\n"
        "Commands:\n");
    for (const Command& c : commands())
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1String(c.name), QLatin1String(c.usage), QLatin1String(c.summary));
    text += QStringLiteral("\nOptions:\n"
                           "  -h, --help     Show this help.\n"
                           "  -v, --version  Show the version.\n"
                           "\nRun 'tallowby-sessions COMMAND --help' for more on a command.");
    printLine(text);
}

} // namespace

namespace tallowby::tool {

void printError(const QString& text) {
    std::fprintf(stderr, "tallowby-sessions: %s\n", text.toLocal8Bit().constData());
}

void printLine(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    // Flushing each line keeps normal output in step with error messages when both go to the same
    // pipe or file.
    std::fflush(stdout);
}

} // namespace tallowby::tool

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLOWBY_VERSION));
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    // Everything from the command on belongs to the command, its own options included.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Kept for when parse() fails: the raw arguments without the program name then stand in, and
    // the first of them is taken as the command name.
    QStringList args = app.arguments().mid(1);
    // Options are read only before the command; with the mode set above, a -h after the command
    // stays in the arguments for the command's own check below.
    if (parser.parse(app.arguments())) {
        if (parser.isSet(help)) {
            printUsage();
            return 0;
        }
        if (parser.isSet(version)) {
            printLine(QStringLiteral("tallowby-sessions %1").arg(app.applicationVersion()));
            return 0;
        }
        args = parser.positionalArguments();
    }
    if (args.isEmpty()) {
        printUsage();
        // Exit status 2 marks misuse of the command line, as for an unknown command; 0 is kept for
        // help and version requests.
        return 2;
    }
    // An unknown option in the command's place is answered like an unknown command.
    const QString name = args.takeFirst();
    if (name == QLatin1String("help")) {
        printUsage();
        return 0;
    }
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name)) {
            // A help flag anywhere among the command's arguments wins over running it:
            // 'tallowby-sessions COMMAND file --help' prints that command's usage and help and
            // returns 0.
            if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
                printLine(
                    QStringLiteral("Usage: tallowby-sessions %1 %2\n\n%3")
                        .arg(QLatin1String(c.name), QLatin1String(c.usage), QLatin1String(c.help)));
                return 0;
            }
            // The command's exit status becomes the process's; args no longer holds the command
            // name.
            return c.run(args);
        }
    }
    printError(QStringLiteral("unknown command '%1'. Run 'tallowby-sessions --help'.").arg(name));
    return 2;
}
