// Opens a document with its associated program: the shell on Windows, `open` on macOS and
// xdg-open on the free desktops.
#include "platform/documentopener.h"

#include <QDir>
#include <QProcess>
#include <QTimer>

#include <utility>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>
#endif

namespace tallowby {

namespace {

QString cannotOpen(const QString& path, const QString& why) {
    return QStringLiteral("\"%1\" could not be opened: %2")
        .arg(QDir::toNativeSeparators(path), why);
}

#if !defined(Q_OS_WIN)

#if defined(Q_OS_MACOS)
const char* const kLauncher = "open";
#else
const char* const kLauncher = "xdg-open";
#endif

// How long the launcher's exit still speaks for the opening. Where the desktop has no opener
// service of its own, xdg-open runs the viewer itself and ends only when the viewer is closed;
// an exit after that says nothing about the document.
constexpr int kAnswerWindowMs = 10000;

// The reason behind a launcher's exit code (xdg-open's codes; `open` answers 1 for all).
QString launcherFailure(int exitCode) {
    switch (exitCode) {
    case 2:
        return QStringLiteral("the file is not there.");
    case 3:
        return QStringLiteral("no program on this computer is set up to open documents of "
                              "this kind.");
    case 4:
        return QStringLiteral("the program that opens documents of this kind reported a "
                              "failure.");
    case 5:
        return QStringLiteral("you have no permission to read the file.");
    default:
        return QStringLiteral("\"%1\" gave up with the code %2.")
            .arg(QLatin1String(kLauncher))
            .arg(exitCode);
    }
}

// One run of the launcher. It owns its process and lives until the process has ended, as a
// process that is let go of is killed, and with it, on a bare desktop, the viewer.
class LauncherRun : public QObject {
public:
    LauncherRun(const QString& path, const QString& workingDirectory, DocumentOpener::Done done)
        : path_(path), done_(std::move(done)) {
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.setWorkingDirectory(workingDirectory);
        connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            report(Status::failure(cannotOpen(
                path_, QStringLiteral("the program \"%1\", which opens documents with their "
                                      "associated programs, could not be started.")
                           .arg(QLatin1String(kLauncher)))));
            deleteLater();
        });
        connect(&process_, &QProcess::finished, this,
                [this](int exitCode, QProcess::ExitStatus status) {
                    if (status == QProcess::CrashExit)
                        report(Status::failure(
                            cannotOpen(path_, QStringLiteral("\"%1\" stopped unexpectedly.")
                                                  .arg(QLatin1String(kLauncher)))));
                    else if (exitCode != 0)
                        report(Status::failure(cannotOpen(path_, launcherFailure(exitCode))));
                    else
                        report({});
                    deleteLater();
                });
        answerWindow_.setSingleShot(true);
        connect(&answerWindow_, &QTimer::timeout, this, [this] { report({}); });
        answerWindow_.start(kAnswerWindowMs);
        process_.start(QLatin1String(kLauncher), {path});
    }

private:
    void report(const Status& outcome) {
        answerWindow_.stop();
        if (!done_)
            return;
        const DocumentOpener::Done done = std::exchange(done_, nullptr);
        done(outcome);
    }

    QString path_;
    DocumentOpener::Done done_;
    QProcess process_;
    QTimer answerWindow_;
};

#endif

class PlatformDocumentOpener : public DocumentOpener {
public:
    void open(WId owner, const QString& path, const QString& workingDirectory, Done done) override {
#if defined(Q_OS_WIN)
        const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
            reinterpret_cast<HWND>(owner), L"open", reinterpret_cast<LPCWSTR>(path.utf16()), L"",
            reinterpret_cast<LPCWSTR>(workingDirectory.utf16()), SW_SHOWNORMAL));
        // The shell answers at once: above 32 it has handed the document over.
        if (result > 32)
            done({});
        else if (result == SE_ERR_NOASSOC)
            done(Status::failure(cannotOpen(path, QStringLiteral("no program on this computer "
                                                                 "is set up to open documents "
                                                                 "of this kind."))));
        else if (result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND)
            done(Status::failure(cannotOpen(path, QStringLiteral("the file is not there."))));
        else
            done(Status::failure(cannotOpen(
                path, QStringLiteral("the shell refused it with the code %1.").arg(result))));
#else
        Q_UNUSED(owner);
        // Deletes itself once the launcher has ended; one still running when the program ends
        // is left to run, so the viewer it started stays open.
        new LauncherRun(path, workingDirectory, std::move(done));
#endif
    }
};

DocumentOpener* g_override = nullptr;

} // namespace

DocumentOpener& documentOpener() {
    static PlatformDocumentOpener platform;
    return g_override ? *g_override : platform;
}

void setDocumentOpener(DocumentOpener* opener) {
    g_override = opener;
}

} // namespace tallowby
