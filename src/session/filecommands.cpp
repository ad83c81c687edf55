#include "session/filecommands.h"

#include "data/boundsource.h"
#include "data/engine.h"
#include "data/fileidentity.h"
#include "data/sessionstore.h"
#include "data/writefailure.h"
#include "maintenance/backup.h"
#include "maintenance/clearnight.h"
#include "platform/prompts.h"
#include "session/failures.h"
#include "session/recordcommands.h"
#include "session/sessioncontext.h"
#include "session/sessiondocument.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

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

} // namespace

FileCommands::FileCommands(SessionContext& context, RecordCommands& records, BoundSource& weekly,
                           BoundSource& games, BoundSource& roster, std::function<void(bool)> busy)
    : context_(context), records_(records), weekly_(weekly), games_(games), roster_(roster),
      busy_(std::move(busy)) {}

FileCommands::ClearEnd
FileCommands::clearNight(std::optional<std::pair<SessionId, NightId>> target) {
    if (!writeEdits({&weekly_, &games_, &roster_}, OnRefusedEdit::Ask,
                    QStringLiteral("Clear anyway and lose the edit?")))
        return ClearEnd::Stayed;
    if (!target) {
        prompts().message({QStringLiteral("The records could not be removed.\nNo session is open."),
                           QStringLiteral("Clear Records"), Buttons::Ok, Icon::Critical});
        return ClearEnd::Ended;
    }
    const auto [open, selected] = *target;
    Status status;
    {
        busy_(true);
        const auto notBusy = qScopeGuard([this] { busy_(false); });
        // Through the open session's store, so that the clear is a step Undo can take back.
        const QString path = workingDirectoryPath(session(open));
        SessionDocument& document = context_.document();
        if (document.filePath() == path) {
            if (SessionStore* store = document.store(&status))
                status = tallowby::clearNight(*store, selected);
        } else {
            status = tallowby::clearNight(path, selected);
        }
    }
    if (!status) {
        prompts().message({QStringLiteral("The records of %1 could not be removed; all of them "
                                          "are kept.")
                                   .arg(QString::fromLatin1(night(selected).dayName)) +
                               QLatin1Char('\n') + status.error(),
                           QStringLiteral("Clear Records"), Buttons::Ok, Icon::Critical});
        return ClearEnd::Ended;
    }
    return ClearEnd::Cleared;
}

void FileCommands::showClearedNight() {
    // The figures of Team Points, Player Stats and Player Points were of the removed records.
    Figures none;
    none.playerStatsShown = context_.figures().playerStatsShown;
    none.playerPointsShown = context_.figures().playerPointsShown;
    context_.setFigures(none);
    showFailure(records_.weeklyView());
    // An edit panel on a removed match shows that it is gone.
    if (games_.isOpen())
        showFailure(games_.refresh());
    context_.announceRecordsChanged();
}

bool FileCommands::backup() {
    return runCopy(Copy::Backup);
}

bool FileCommands::restore() {
    return runCopy(Copy::Restore);
}

bool FileCommands::runCopy(Copy copy) {
    const CopyCommand& command = copy == Copy::Restore ? kRestore : kBackup;
    const SessionContext& context = context_;
    const QString displayName = context.displayName();
    if (prompts().message({QString::fromLatin1(command.confirmation),
                           QString::fromLatin1(command.confirmationTitle) + displayName,
                           Buttons::OkCancel, Icon::None, DefaultButton::First}) != Answer::Ok)
        return false;

    auto fail = [&](const QString& reason) {
        prompts().message({QString::fromLatin1(command.failure) + QLatin1Char('\n') + reason,
                           QString::fromLatin1(command.failureTitle), Buttons::Ok, Icon::Critical});
    };

    const std::optional<SessionId> open = context.session();
    if (!open) {
        fail(QStringLiteral("No session is open."));
        return false;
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
        return false;
    if (!fileIdentity(sessionFile).exists) {
        fail(fileGoneMessage(sessionFile));
        return false;
    }

    // The session file itself, another session's file, or a file that is no session file, is
    // refused while the window still works.
    if (const QString same = command.restore ? sameFileMessage(typed, sessionFile)
                                             : leagueFileMessage(typed, sessionFile);
        !same.isEmpty()) {
        fail(same);
        return false;
    }
    if (const QString kind = notAFileKind(typed); !command.restore && !kind.isEmpty()) {
        fail(QStringLiteral("\"%1\" is %2, not a file; it was left as it is.")
                 .arg(QDir::toNativeSeparators(typed), kind));
        return false;
    }
    if (command.restore) {
        if (const SessionFileCheck check = checkBackupFile(typed); !check.ok()) {
            fail(check.message);
            return false;
        }
    }
    if (!writeEdits({&weekly_, &games_, &roster_}, OnRefusedEdit::Ask,
                    QStringLiteral("Close anyway and lose the edit?")))
        return false;

    std::vector<BoundSource*> usable;
    // The window's own sources: those open now are opened again if the copy fails.
    for (BoundSource* source : {&weekly_, &games_, &roster_}) {
        if (!source->isClosed())
            usable.push_back(source);
    }
    const FileIdentity before = fileIdentity(sessionFile);
    busy_(true);
    Engine::instance().closeAllEngineObjects();
    // The steps to take back were of the file as it was open; a copy made or put back of it
    // leaves nothing they could be taken back on.
    context_.document().forgetSteps();
    const Status status = command.restore ? restoreSessionFile(typed, sessionFile)
                                          : backupSessionFile(sessionFile, typed);
    busy_(false);
    if (!status) {
        // A copy that failed has not put another file in the session file's place (a copy over
        // it is renamed there only once complete): the window goes on with it as before the
        // command, rather than making the user choose the session again.
        QString reopened;
        if (fileIdentity(sessionFile).sameFileAs(before)) {
            for (BoundSource* source : usable) {
                if (Status s = source->reopen(); !s && reopened.isEmpty())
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
        return false;
    }
    if (command.restore)
        context_.announceRecordsChanged();
    else
        lastBackups().insert(backupKey(sessionFile),
                             QDir::toNativeSeparators(QFileInfo(typed).absoluteFilePath()));
    prompts().message({QString::fromLatin1(command.success),
                       QString::fromLatin1(command.successTitle), Buttons::Ok, Icon::Exclamation});
    return true;
}

} // namespace tallowby
