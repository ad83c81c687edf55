#include "lineupwindow/lineupcommand.h"

#include "lineupwindow/frmlineup.h"

#include <QAction>

namespace tallowby {

void connectLineUp(QWidget& window, SessionContext& context) {
    if (auto* command = window.findChild<QAction*>(QStringLiteral("mnuLineup")))
        QObject::connect(command, &QAction::triggered, &window,
                         [&context, &window] { showLineUp(context, window); });
}

frmLineup* showLineUp(SessionContext& context, QWidget& window) {
    auto* form =
        window.findChild<frmLineup*>(QStringLiteral("frmLineup"), Qt::FindDirectChildrenOnly);
    if (!form)
        form = new frmLineup(context, &window);
    else
        form->refresh();
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

} // namespace tallowby
