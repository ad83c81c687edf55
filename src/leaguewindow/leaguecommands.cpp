/*
 * Wires the window's Archive and League Rules actions and carries out the archive copy of the open
 * session's file. archiveSession first makes sure a session is open and its pending edits are
 * written, then asks for a year with askYear. It then loops: while the intended name is taken it
 * asks for another with askOtherName, and it copies with archiveSessionFile while a progress
 * dialog is shown. A DestinationTaken result sends it round the loop again, and every other result
 * ends in one message box. League Rules reuses a rules dialog that is still open, and otherwise
 * opens a new one on the league folder.
 */
#include "leaguewindow/leaguecommands.h"

#include "mainwindow/commands.h"

#include "archive/archivecopy.h"
#include "leaguewindow/frmleaguerules.h"
#include "platform/prompts.h"
#include "session/sessioncontext.h"
#include "widgets/hourglass.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>

#include <memory>

namespace tallowby {

namespace {

// Shared by every prompt and message below, so each box of one archive run carries the same title.
const QString kArchiveTitle = QStringLiteral("Archive Session");

void tell(const QString& text, Icon icon) {
    prompts().message({text, kArchiveTitle, Buttons::Ok, icon});
}

// The year the copy is named by, asked until it is one; nothing when the user cancels.
std::optional<int> askYear(const QString& sessionName) {
    // The allowed range is derived from this year, and parseArchiveYear is given the same year so
    // that its check matches the range shown in the prompt.
    const int thisYear = QDate::currentDate().year();
    const YearBounds bounds = archiveYearBounds(thisYear);
    QString offered = QString::number(thisYear);
    for (;;) {
        const QString typed = prompts().input(
            {QStringLiteral("The %1 is copied into the league's Archive folder,\nnamed by the "
                            "session and its year.\n\nEnter the year (%2 to %3):")
                 .arg(sessionName)
                 .arg(bounds.minimum)
                 .arg(bounds.maximum),
             kArchiveTitle + QStringLiteral(" - ") + sessionName, offered});
        // Empty text ends the asking with no year, so a cleared box has the same effect as Cancel.
        if (typed.isEmpty())
            return std::nullopt;
        if (const std::optional<int> year = parseArchiveYear(typed, thisYear))
            return year;
        tell(QStringLiteral("\"%1\" is not a year from %2 to %3.")
                 .arg(typed.trimmed())
                 .arg(bounds.minimum)
                 .arg(bounds.maximum),
             Icon::Exclamation);
        // The rejected text is offered again so the user can correct it rather than retype it.
        offered = typed;
    }
}

// Another name for the copy while the one meant is taken; empty when the user cancels.
QString askOtherName(const QString& folder, QString taken, const QString& sessionName) {
    // The first suggestion comes from freeArchiveName, given the folder and the name that is
    // taken.
    QString offered = freeArchiveName(folder, taken);
    for (;;) {
        const QString typed = prompts().input(
            {QStringLiteral("The folder\n%1\nalready holds a file named \"%2\", which is kept as "
                            "it is.\n\nEnter another name for the copy:")
                 .arg(QDir::toNativeSeparators(folder), taken),
             kArchiveTitle + QStringLiteral(" - ") + sessionName, offered});
        if (typed.isEmpty())
            return {};
        // archiveNameFromTyped returns an empty name when the text cannot be used and puts the
        // reason in problem, which is then shown after the quoted text.
        QString problem;
        const QString name = archiveNameFromTyped(typed, &problem);
        if (name.isEmpty()) {
            tell(QStringLiteral("\"%1\" cannot name the copy. %2").arg(typed, problem),
                 Icon::Exclamation);
            offered = typed;
            continue;
        }
        const QString path = QDir(folder).filePath(name);
        // QFileInfo::exists follows links and reports false for a link whose target is gone, so
        // isSymLink is checked as well; such a link counts as taken too.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return name;
        // The accepted name is itself taken, so it becomes the name quoted in the next prompt and
        // the base of the next suggestion.
        taken = name;
        offered = freeArchiveName(folder, taken);
    }
}

} // namespace

// Every way out of this function ends in a message box, except the returns where the pending edits
// cannot be written or the user cancels a prompt.
void archiveSession(SessionContext& context, QWidget* window) {
    const std::optional<SessionId> id = context.session();
    const QString sessionFile = context.filePath();
    // The copy needs both a session id, for its name and display name, and a file on disk to copy
    // from.
    if (!id || sessionFile.isEmpty()) {
        tell(QStringLiteral("No session is open."), Icon::Exclamation);
        return;
    }
    // The copy is of the file: edits still in the fields go there first.
    if (!context.writePendingEdits())
        return;
    // The session's display name is held as Latin-1 bytes.
    const QString sessionName = QString::fromLatin1(session(*id).displayName);
    const std::optional<int> year = askYear(sessionName);
    if (!year)
        return;
    // The league folder is the folder holding the session file, and the archive folder is derived
    // from it.
    const QString leagueFolder = QFileInfo(sessionFile).absolutePath();
    const QString folder = archiveFolderOf(leagueFolder);
    QString name = archiveFileName(*id, *year);

    // The loop repeats only when archiveSessionFile reports the destination taken. Every other
    // outcome returns.
    for (;;) {
        const QString path = QDir(folder).filePath(name);
        // This is the same existence test as in askOtherName, dangling links included, made before
        // each attempt.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            name = askOtherName(folder, name, sessionName);
            if (name.isEmpty())
                return;
        }
        // Shown only when the copy lasts longer than half a second. The check of the copy
        // cannot be watched, so a file whose copy is expected to take that long shows the bar
        // from the start, and a Cancel pressed during the check stops the copy once it ends.
        QProgressDialog progress(
            QStringLiteral("Copying the %1 to \"%2\"...").arg(sessionName, name),
            QStringLiteral("Cancel"), 0, int(ArchiveProgress::kWhole), window);
        progress.setObjectName(QStringLiteral("frmArchiveProgress"));
        progress.setWindowTitle(kArchiveTitle);
        progress.setWindowModality(Qt::WindowModal);
        // With auto-reset and auto-close off, reaching the maximum does not reset or hide the
        // dialog. It stays as it is until it is closed below, after the result is known.
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // For example, a file whose expected copy time is 800 ms gets a minimum duration of 0 and
        // is shown at once, while one expected at 300 ms waits the usual 500 ms.
        const bool expectedLong = ArchiveProgress::expectedMs(QFileInfo(sessionFile).size()) > 500;
        progress.setMinimumDuration(expectedLong ? 0 : 500);
        if (expectedLong)
            progress.show();
        progress.setValue(0);
        Hourglass hourglass;
        // The callback returns false once Cancel has been pressed, which asks archiveSessionFile
        // to stop. A Stopped result then reports that nothing was written.
        const ArchiveResult result =
            archiveSessionFile(sessionFile, leagueFolder, name, [&](qint64 done, qint64 total) {
                // The kCopied marker in done means the writing is over and the check has begun, so
                // the label is switched.
                if (done == ArchiveProgress::kCopied)
                    progress.setLabelText(QStringLiteral("Checking the copy \"%1\"...").arg(name));
                // The guard on total avoids dividing by zero. Multiplying before dividing keeps
                // small steps: with a maximum of 1000, 300 of 1200 gives 250.
                if (total > 0)
                    progress.setValue(int(done * progress.maximum() / total));
                return !progress.wasCanceled();
            });
        // The hourglass and the progress dialog are ended before any message box, so the box is
        // not shown under a busy cursor or behind the bar.
        hourglass.end();
        progress.close();
        switch (result.end) {
        case CopyEnd::Done:
            tell(result.message, Icon::None);
            return;
        case CopyEnd::DestinationTaken:
            continue; // taken while the copy was written: another name is asked
        case CopyEnd::Stopped:
            tell(QStringLiteral("The copy was cancelled. Nothing was written to the folder \"%1\".")
                     .arg(QDir::toNativeSeparators(folder)),
                 Icon::None);
            return;
        case CopyEnd::Failed:
            tell(result.message, Icon::Critical);
            return;
        }
    }
}

// Both lambdas capture the context and window by reference. Passing &window as the connection's
// context disconnects them when the window is destroyed.
void connectLeagueCommands(QWidget& window, const Commands& commands, SessionContext& context) {
    QObject::connect(commands.action(Command::Archive), &QAction::triggered, &window,
                     [&context, &window] { archiveSession(context, &window); });
    QObject::connect(commands.action(Command::LeagueRules), &QAction::triggered, &window,
                     [&context, &window] {
                         // There is only one rules dialog per window. The lookup finds only a
                         // direct child with the object name frmLeagueRules, so the dialog has to
                         // carry that name.
                         if (auto* open = window.findChild<frmLeagueRules*>(
                                 QStringLiteral("frmLeagueRules"), Qt::FindDirectChildrenOnly)) {
                             open->raise();
                             open->activateWindow();
                             return;
                         }
                         // The league folder is the open session's; before one is open, the working
                         // folder.
                         const QString folder = context.filePath().isEmpty()
                                                    ? QDir::currentPath()
                                                    : QFileInfo(context.filePath()).absolutePath();
                         // Parented to the window so that the lookup above can find it. open()
                         // shows it window-modal without blocking this handler.
                         auto* dialog = new frmLeagueRules(folder, &window);
                         dialog->open();
                     });
}

} // namespace tallowby
