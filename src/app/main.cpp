#include "program/program.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

const char kNoDisplay[] =
    "tallowby: Tallowby needs a display to show its windows, and it could not reach one. Start it "
    "from a desktop session (DISPLAY or WAYLAND_DISPLAY set), or choose a window system with "
    "-platform.\n";

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The window system asked for: by -platform on the command line, else by QT_QPA_PLATFORM; empty
// for the toolkit's own choice.
QByteArray chosenPlatform(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QByteArray(argv[i + 1]);
    }
    return qgetenv("QT_QPA_PLATFORM");
}

// Whether it is already plain that no window can be shown: the X window system, asked for or
// the default, with no display named, and no Wayland display either for the default.
bool plainlyNoDisplay(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QByteArray platform = chosenPlatform(argc, argv).split(';').first().trimmed();
    if (platform.isEmpty())
        return !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY");
    if (platform == "xcb")
        return !isSet("DISPLAY");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return false;
}

// The toolkit ends the program with abort() when it finds no window system it can use (a
// display that is named but cannot be reached, say): the person is told in a sentence instead,
// and the exit is an ordinary failure.
QtMessageHandler g_toolkitHandler = nullptr;

void startupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    if (g_toolkitHandler)
        g_toolkitHandler(type, context, text);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("tallowby"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALLOWBY_VERSION));
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    if (plainlyNoDisplay(argc, argv)) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    g_toolkitHandler = qInstallMessageHandler(startupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_toolkitHandler);
    tallowby::startProgram();
    return app.exec();
}
