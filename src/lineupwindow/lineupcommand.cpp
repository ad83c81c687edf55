#include "lineupwindow/lineupcommand.h"

#include "lineupwindow/frmlineup.h"
#include "mainwindow/commands.h"
#include "session/sessioncontext.h"

#include <QAction>

namespace tallowby {

void connectLineUp(QWidget& window, const Commands& commands, SessionContext& context) {
    QObject::connect(commands.action(Command::Lineup), &QAction::triggered, &window,
                     [&context, &window] { showLineUp(context, window); });
}

frmLineup* showLineUp(SessionContext& context, QWidget& window) {
    // The line-ups stand on the file: what is typed in the main window goes there first, or the
    // window stays closed as the user chose.
    if (!context.writePendingEdits())
        return nullptr;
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
