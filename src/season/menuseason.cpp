#include "season/menuseason.h"

#include "catalogue/catalogue.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/frmquillmoor.h"
#include "matchnight/frmmatchnight.h"
#include "platform/prompts.h"
#include "season/csvexport.h"
#include "season/frmoverview.h"
#include "session/sessioncontext.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>

namespace tallowby {

namespace {

const QString kExportTitle = QStringLiteral("Export to CSV");

// The night the Match Night form wrote, shown in the main window: read anew with the week
// written as the current row, its team points counted and the roster list refilled.
void showWrittenNight(frmQuillmoor& window, NightId night, const QString& week) {
    if (window.currentNight() != night) {
        window.control<QAbstractButton>(tallowby::night(night).option)->setChecked(true);
        window.nightClicked(night);
    }
    window.reportFailure(window.weeklyView());
    window.teamPoints();
    for (BoundSource* source : {window.data2(), window.data3()}) {
        if (source->isOpen())
            window.reportFailure(source->requery());
    }
    window.refillRoster();
    BoundSource* weekly = window.data1();
    const int column = weekly->columnIndex(QStringLiteral("Week"));
    for (int row = 0; column >= 0 && row < weekly->recordCount(); ++row) {
        if (weekly->cellText(row, column).trimmed() != week)
            continue;
        const QModelIndex index = window.grid()->model()->index(row, column);
        window.grid()->scrollTo(index);
        window.grid()->setCurrentIndex(index);
        return;
    }
}

// The main window's session context, brought up to date with what the window shows. Made on
// first use and kept beside the window until the window keeps one of its own.
SessionContext& sessionContextOf(frmQuillmoor& window) {
    auto* context = window.findChild<SessionContext*>();
    if (!context) {
        context = new SessionContext(&window);
        context->setPendingWriter([&window] {
            return window.writePendingEdits(QStringLiteral("Go on without the edit?"));
        });
    }
    context->setSession(window.currentSession(), window.data1()->databaseName());
    context->setSelectedNight(window.currentNight());
    return *context;
}

} // namespace

void installSeasonMenu(frmQuillmoor& window) {
    if (auto* matchNight = window.findChild<QAction*>(QStringLiteral("mnuMatchNight")))
        QObject::connect(matchNight, &QAction::triggered, &window, [&window] {
            if (frmMatchNight* form = frmMatchNight::open(sessionContextOf(window), &window))
                QObject::connect(form, &frmMatchNight::saved, &window,
                                 [&window](NightId night, const QString& week) {
                                     showWrittenNight(window, night, week);
                                 });
        });
    if (auto* overview = window.findChild<QAction*>(QStringLiteral("mnuOverview")))
        QObject::connect(overview, &QAction::triggered, &window,
                         [&window] { showOverview(window); });
    if (auto* exportCsv = window.findChild<QAction*>(QStringLiteral("mnuExport")))
        QObject::connect(exportCsv, &QAction::triggered, &window,
                         [&window] { exportSessionToCsv(window); });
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
