/*
 * Connects the main window's Season menu to two commands: showing the overview window and
 * exporting the open session to CSV. An existing overview is refreshed and reused instead of being
 * made again. The export first saves pending edits from the window's three bound sources. It then
 * asks for a folder and builds the files from the session file on disk. It writes them all or
 * none, and reports either the error or the file names.
 */
#include "season/menuseason.h"

#include "catalogue/catalogue.h"
#include "mainwindow/frmquillmoor.h"
#include "platform/prompts.h"
#include "season/csvexport.h"
#include "season/frmoverview.h"

#include <QAction>
#include <QDir>

namespace tallowby {

namespace {

const QString kExportTitle = QStringLiteral("Export to CSV");

} // namespace

void installSeasonMenu(frmQuillmoor& window) {
    // An action the window lacks is skipped; the window is the connection's context, so the
    // connection ends with it.
    if (auto* overview = window.findChild<QAction*>(QStringLiteral("mnuOverview")))
        QObject::connect(overview, &QAction::triggered, &window,
                         [&window] { showOverview(window); });
    if (auto* exportCsv = window.findChild<QAction*>(QStringLiteral("mnuExport")))
        QObject::connect(exportCsv, &QAction::triggered, &window,
                         [&window] { exportSessionToCsv(window); });
}

frmOverview* showOverview(frmQuillmoor& window) {
    auto* overview = window.findChild<frmOverview*>(QStringLiteral("frmOverview"));
    // Only the first overview is constructed; later calls refresh it so it reads the window's
    // current session and night anew.
    if (!overview)
        overview = new frmOverview(&window);
    else
        overview->refresh();
    overview->show();
    overview->raise();
    overview->activateWindow();
    return overview;
}

void exportSessionToCsv(frmQuillmoor& window) {
    const std::optional<SessionId> id = window.currentSession();
    const QString path = window.data1()->databaseName();
    // Both an open session and a file path are needed, since the export reads the file itself, not
    // the fields.
    if (!id || path.isEmpty()) {
        prompts().message(
            {QStringLiteral("No session is open."), kExportTitle, Buttons::Ok, Icon::Exclamation});
        return;
    }
    // The export is of the file: edits still in the fields go there first.
    for (BoundSource* source : {window.data1(), window.data2(), window.data3()}) {
        // A source whose edits cannot be saved ends the export before any folder is asked for.
        if (!window.saveEdits(source))
            return;
    }
    const QString folder = prompts().chooseFile(
        {FileChoiceSpec::Kind::Folder,
         QStringLiteral("Export %1 to CSV").arg(QString::fromLatin1(session(*id).displayName)),
         QDir::homePath(),
         {}});
    if (folder.isEmpty())
        return;
    std::vector<season::CsvFile> files;
    QStringList written;
    Status s = season::sessionCsvFiles(path, *id, &files);
    // Writing runs only after every file was built, so one message covers either failure.
    if (s)
        s = season::writeCsvFiles(folder, files, &written);
    if (!s) {
        prompts().message({s.error(), kExportTitle, Buttons::Ok, Icon::Critical});
        return;
    }
    // Every file built is listed, as writeCsvFiles writes all of them or none.
    QStringList names;
    for (const season::CsvFile& f : files)
        names << f.fileName;
    prompts().message({QStringLiteral("The %1 was written to %2:\n\n%3")
                           .arg(QString::fromLatin1(session(*id).displayName),
                                QDir::toNativeSeparators(folder), names.join(QLatin1Char('\n'))),
                       kExportTitle, Buttons::Ok, Icon::None});
}

} // namespace tallowby
