#include "seasonwindow/menuseason.h"

#include "catalogue/catalogue.h"
#include "mainwindow/frmquillmoor.h"
#include "platform/prompts.h"
#include "season/csvexport.h"
#include "seasonwindow/frmoverview.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace tallowby {

namespace {

const QString kExportTitle = QStringLiteral("Export to CSV");

} // namespace

void installSeasonMenu(frmQuillmoor& window) {
    QMenuBar* bar = window.menuBar();
    auto* help = window.findChild<QMenu*>(QStringLiteral("mnuHelp"));
    auto* menu = new QMenu(QStringLiteral("&Season"), bar);
    menu->setObjectName(QStringLiteral("mnuSeason"));
    menu->menuAction()->setObjectName(QStringLiteral("mnuSeason"));
    if (help)
        bar->insertMenu(help->menuAction(), menu);
    else
        bar->addMenu(menu);

    QAction* overview = menu->addAction(QStringLiteral("&Overview"));
    overview->setObjectName(QStringLiteral("mnuOverview"));
    overview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    QObject::connect(overview, &QAction::triggered, &window, [&window] { showOverview(window); });

    QAction* exportCsv = menu->addAction(QStringLiteral("&Export to CSV..."));
    exportCsv->setObjectName(QStringLiteral("mnuExport"));
    QObject::connect(exportCsv, &QAction::triggered, &window,
                     [&window] { exportSessionToCsv(window); });
    for (QAction* a : menu->actions())
        a->setMenuRole(QAction::NoRole);
}

frmOverview* showOverview(frmQuillmoor& window) {
    auto* overview = window.findChild<frmOverview*>(QStringLiteral("frmOverview"));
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
    if (!id || path.isEmpty()) {
        prompts().message(
            {QStringLiteral("No session is open."), kExportTitle, Buttons::Ok, Icon::Exclamation});
        return;
    }
    // The export is of the file: edits still in the fields go there first.
    for (BoundSource* source : {window.data1(), window.data2(), window.data3()}) {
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
    if (s)
        s = season::writeCsvFiles(folder, files, &written);
    if (!s) {
        prompts().message({s.error(), kExportTitle, Buttons::Ok, Icon::Critical});
        return;
    }
    QStringList names;
    for (const season::CsvFile& f : files)
        names << f.fileName;
    prompts().message({QStringLiteral("The %1 was written to %2:\n\n%3")
                           .arg(QString::fromLatin1(session(*id).displayName),
                                QDir::toNativeSeparators(folder), names.join(QLatin1Char('\n'))),
                       kExportTitle, Buttons::Ok, Icon::None});
}

} // namespace tallowby
