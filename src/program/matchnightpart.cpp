#include "program/matchnightpart.h"

#include "mainwindow/datagrid.h"
#include "mainwindow/frmquillmoor.h"
#include "matchnight/frmmatchnight.h"
#include "session/sessioncontext.h"

#include <QAbstractButton>
#include <QAction>

namespace tallowby {

namespace {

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

void connectMatchNight(frmQuillmoor& window) {
    auto* command = window.findChild<QAction*>(QStringLiteral("mnuMatchNight"));
    if (!command)
        return;
    QObject::connect(command, &QAction::triggered, &window, [&window] {
        if (frmMatchNight* form = frmMatchNight::open(sessionContextOf(window), &window))
            QObject::connect(form, &frmMatchNight::saved, &window,
                             [&window](NightId night, const QString& week) {
                                 showWrittenNight(window, night, week);
                             });
    });
}

} // namespace tallowby
