#include "program/program.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace {

// Answers --help and --version, or gives nothing when the window should start. It runs on a
// core application of its own, before any window system is touched, so both work where no
// display is.
std::optional<int> answerCommandLine(int& argc, char* argv[]) {
    QCoreApplication probe(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Keeps the records of one amateur pool-league team: weekly results, match records and "
        "the roster,\nfor each session of the league year and each league night.\n\n"
        "Tallowby works on the session files SummerSession.mdb, SpringSession.mdb and\n"
        "FallSession.mdb in the folder it is started from; 'tallowby-sessions init FOLDER' makes\n"
        "blank ones. Qt's own options (such as -style or -platform) are passed on to Qt."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Errors are not ours to report: the window system's options are unknown here and are
    // read again by the application that follows.
    parser.parse(probe.arguments());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    // Qt lists its window-system options only for a windowed application, which this is not yet.
    if (parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        std::fputs("\nQt's options for the window system include:\n"
                   "  -platform NAME            the window system plugin (xcb, wayland, ...)\n"
                   "  -style NAME               the widget style (Fusion, ...)\n"
                   "  -stylesheet FILE          a style sheet for every window\n"
                   "  -reverse                  right-to-left layout\n"
                   "  -qwindowgeometry GEOMETRY the place of the first window\n",
                   stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("tallowby %s\n", TALLOWBY_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("tallowby"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLOWBY_VERSION));
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    tallowby::startProgram();
    return app.exec();
}
