/*
 * Wires the Season menu's Overview and Export actions to one session context and carries out both.
 * showOverview keeps at most one overview per window, refreshing it if found, and brings it
 * forward. exportSessionToCsv checks that a session is open, writes pending edits to the file, and
 * asks for a folder. It then builds the session's CSV files from the file and writes them, telling
 * the user either the error or the names written.
 */
#include "seasonwindow/menuseason.h"

#include "mainwindow/commands.h"
#include "platform/prompts.h"
#include "season/csvexport.h"
#include "seasonwindow/frmoverview.h"
#include "session/sessioncontext.h"

#include <QAction>
#include <QDir>

namespace tallowby {

namespace {

const QString kExportTitle = QStringLiteral("Export to CSV");

} // namespace

// The window is the context object of both connections, so they end with it; the captured context
// must live at least as long as the window.
void connectSeasonCommands(QWidget& window, const Commands& commands, SessionContext& context) {
    QObject::connect(commands.action(Command::Overview), &QAction::triggered, &window,
                     [&context, &window] { showOverview(context, window); });
    QObject::connect(commands.action(Command::Export), &QAction::triggered, &window,
                     [&context] { exportSessionToCsv(context); });
}

frmOverview* showOverview(SessionContext& context, QWidget& window) {
    // Only a direct child with this object name is reused; without one, a new overview is made, so
    // the name is what keeps it to one per window.
    auto* overview =
        window.findChild<frmOverview*>(QStringLiteral("frmOverview"), Qt::FindDirectChildrenOnly);
    if (!overview)
        overview = new frmOverview(context, &window);
    else
        overview->refresh();
    overview->show();
    overview->raise();
    overview->activateWindow();
    return overview;
}

void exportSessionToCsv(SessionContext& context) {
    const std::optional<SessionId> id = context.session();
    const QString path = context.filePath();
    if (!id || path.isEmpty()) {
        prompts().message(
            {QStringLiteral("No session is open."), kExportTitle, Buttons::Ok, Icon::Exclamation});
        return;
    }
    // The export is of the file: edits still in the fields go there first.
    if (!context.writePendingEdits())
        return;
    const QString folder = prompts().chooseFile(
        {FileChoiceSpec::Kind::Folder,
         QStringLiteral("Export %1 to CSV").arg(QString::fromLatin1(session(*id).displayName)),
         QDir::homePath(),
         {}});
    if (folder.isEmpty())
        return;
    std::vector<season::CsvFile> files;
    QStringList written;
    // The files are built from the session file on disk, not from the window, which is why pending
    // edits were written first.
    Status s = season::sessionCsvFiles(path, *id, &files);
    // Writing runs only if building succeeded, so one message reports whichever step failed.
    if (s)
        s = season::writeCsvFiles(folder, files, &written);
    if (!s) {
        prompts().message({s.error(), kExportTitle, Buttons::Ok, Icon::Critical});
        return;
    }
    // The message lists the built files' names, not the written list.
    QStringList names;
    for (const season::CsvFile& f : files)
        names << f.fileName;
    prompts().message({QStringLiteral("The %1 was written to %2:\n\n%3")
                           .arg(QString::fromLatin1(session(*id).displayName),
                                QDir::toNativeSeparators(folder), names.join(QLatin1Char('\n'))),
                       kExportTitle, Buttons::Ok, Icon::None});
}

} // namespace tallowby
