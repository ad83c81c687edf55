// Backup, Restore and Clear Session, started from the main window.
#include "mainwindow/frmquillmoor.h"

#include "maintenance/backup.h"
#include "mainwindow/app.h"
#include "mainwindow/cleardialog.h"
#include "platform/prompts.h"
#include "widgets/hourglass.h"

#include "data/fileidentity.h"
#include "data/writefailure.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <vector>

namespace tallowby {

namespace {

struct CopyCommand {
    const char* confirmation;
    const char* confirmationTitle; // followed by the display name
    const char* inputPrompt;       // followed by the default path
    const char* inputTitle;        // followed by the display name
    const char* success;
    const char* successTitle;
    const char* failure;
    const char* failureTitle;
    bool restore;
};

const CopyCommand kBackup{
    "This will make a backup of the session you are currently working with only (Shown in Title "
    "bar). To make backups of the other sessions they must be opened first. After a successfull "
    "backup you will be prompted to change sessions or continue working in the current session. "
    "Click cancel if you do not want to make a backup at this time.",
    "Backup Info - ",
    "Enter the pathname for the backup copy. Example: ",
    "Backup - ",
    "Backup was successfull",
    "Backup",
    "Backup Failed, be sure a disk is installed in the selected drive.",
    "Backup Failed",
    false,
};

const CopyCommand kRestore{
    "This will restore the last backup of the session you are currently working with only (Shown "
    "in Title bar). To restore other sessions they must be opened first. After a successfull "
    "restore you will be prompted to change sessions or continue working in the current session. "
    "Click cancel if you do not want to restore this session at this time.",
    "Restore Info - ",
    "Enter the pathname for the backup you wish to restore. Example: ",
    "Restore - ",
    "Restore was successfull",
    "Restore",
    "Restore Failed, be sure a disk is installed in the selected drive.",
    "Restore Failed",
    true,
};

// Where a drive-letter system would offer its floppy drive, the user's home folder.
QString defaultCopyPath(const QString& fileName) {
    QString home = QDir::toNativeSeparators(QDir::homePath());
    if (!home.endsWith(QDir::separator()))
        home += QDir::separator();
    return home + fileName;
}

// The backup last written of each session file in this run, by the file's path: Restore offers
// it, as the copy the user most likely means to take back. A window loaded anew keeps it.
QHash<QString, QString>& lastBackups() {
    static QHash<QString, QString> written;
    return written;
}

QString backupKey(const QString& sessionFile) {
    return QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(sessionFile));
}

void runCopyCommand(frmQuillmoor& window, const CopyCommand& command) {
    const SessionContext& context = window.context();
    const QString displayName = context.displayName();
    if (prompts().message({QString::fromLatin1(command.confirmation),
                           QString::fromLatin1(command.confirmationTitle) + displayName,
                           Buttons::OkCancel, Icon::None, DefaultButton::First}) != Answer::Ok)
        return;

    auto fail = [&](const QString& reason) {
        prompts().message({QString::fromLatin1(command.failure) + QLatin1Char('\n') + reason,
                           QString::fromLatin1(command.failureTitle), Buttons::Ok, Icon::Critical});
    };

    const std::optional<SessionId> open = context.session();
    if (!open) {
        fail(QStringLiteral("No session is open."));
        return;
    }
    // The file the window opened: a working folder removed or renamed since has no path of its
    // own any more, and the message must name where the file was.
    const QString sessionFile = context.filePath();

    const QString example = defaultCopyPath(context.fileName());
    const QString offered =
        command.restore ? lastBackups().value(backupKey(sessionFile), example) : example;
    const QString typed =
        prompts().input({QString::fromLatin1(command.inputPrompt) + example,
                         QString::fromLatin1(command.inputTitle) + displayName, offered});
    if (typed.isEmpty())
        return;
    if (!fileIdentity(sessionFile).exists) {
        fail(fileGoneMessage(sessionFile));
        return;
    }

    // The session file itself, another session's file, or a file that is no session file, is
    // refused while the window still works.
    if (const QString same = command.restore ? sameFileMessage(typed, sessionFile)
                                             : leagueFileMessage(typed, sessionFile);
        !same.isEmpty()) {
        fail(same);
        return;
    }
    if (const QString kind = notAFileKind(typed); !command.restore && !kind.isEmpty()) {
        fail(QStringLiteral("\"%1\" is %2, not a file; it was left as it is.")
                 .arg(QDir::toNativeSeparators(typed), kind));
        return;
    }
    if (command.restore) {
        if (const SessionFileCheck check = checkBackupFile(typed); !check.ok()) {
            fail(check.message);
            return;
        }
    }
    if (!window.writePendingEdits())
        return;

    std::vector<QPointer<BoundSource>> usable;
    // The window's own sources: those open now are opened again if the copy fails.
    for (BoundSource* source : window.findChildren<BoundSource*>(Qt::FindDirectChildrenOnly)) {
        if (!source->isClosed())
            usable.emplace_back(source);
    }
    const FileIdentity before = fileIdentity(sessionFile);
    Hourglass hourglass;
    Engine::instance().closeAllEngineObjects();
    const Status status = command.restore ? restoreSessionFile(typed, sessionFile)
                                          : backupSessionFile(sessionFile, typed);
    hourglass.end();
    if (!status) {
        // A copy that failed has not put another file in the session file's place (a copy over
        // it is renamed there only once complete): the window goes on with it as before the
        // command, rather than making the user choose the session again.
        QString reopened;
        if (fileIdentity(sessionFile).sameFileAs(before)) {
            for (const QPointer<BoundSource>& source : usable) {
                if (Status s = source ? source->reopen() : Status{}; !s && reopened.isEmpty())
                    reopened = s.error();
            }
        } else {
            reopened = QStringLiteral("The session file \"%1\" was replaced meanwhile.")
                           .arg(QDir::toNativeSeparators(sessionFile));
        }
        if (!reopened.isEmpty())
            reopened = QStringLiteral("\n\nThe session could not be opened again: %1 Choose the "
                                      "session again to go on.")
                           .arg(reopened);
        fail(status.error() + reopened);
        return;
    }
    if (command.restore)
        window.context().announceRecordsChanged();
    else
        lastBackups().insert(backupKey(sessionFile),
                             QDir::toNativeSeparators(QFileInfo(typed).absoluteFilePath()));
    prompts().message({QString::fromLatin1(command.success),
                       QString::fromLatin1(command.successTitle), Buttons::Ok, Icon::Exclamation});
    Application::instance().showSelectSession();
}

} // namespace

void frmQuillmoor::backupSession() {
    runCopyCommand(*this, kBackup);
}

void frmQuillmoor::restoreSession() {
    runCopyCommand(*this, kRestore);
}

void frmQuillmoor::showClearedNight() {
    // The figures of Team Points, Player Stats and Player Points were of the removed records.
    Figures none;
    none.playerStatsShown = context_->figures().playerStatsShown;
    none.playerPointsShown = context_->figures().playerPointsShown;
    context_->setFigures(none);
    reportFailure(weeklyView());
    // An edit panel on a removed match shows that it is gone.
    if (data2()->isOpen())
        reportFailure(data2()->refresh());
}

void frmQuillmoor::clearSession() {
    ClearDialog* dialog = ClearDialog::of(this);
    if (!dialog)
        dialog = new ClearDialog(this);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace tallowby
