#include "program/matchnightpart.h"

#include "mainwindow/frmquillmoor.h"
#include "matchnight/frmmatchnight.h"
#include "session/sessioncontext.h"

#include <QAction>

namespace tallowby {

void connectMatchNight(frmQuillmoor& window) {
    auto* command = window.findChild<QAction*>(QStringLiteral("mnuMatchNight"));
    if (!command)
        return;
    QObject::connect(command, &QAction::triggered, &window, [&window] {
        if (frmMatchNight* form = frmMatchNight::open(window.context(), &window))
            QObject::connect(form, &frmMatchNight::saved, &window,
                             [&window](NightId night, const QString& week) {
                                 window.showWrittenWeek(night, week);
                             });
    });
}

} // namespace tallowby
