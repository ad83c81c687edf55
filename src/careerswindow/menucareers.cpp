#include "careerswindow/menucareers.h"

#include "careerswindow/frmcareers.h"
#include "mainwindow/commands.h"
#include "session/sessioncontext.h"

#include <QAction>

namespace tallowby {

void connectCareers(QWidget& window, const Commands& commands, SessionContext& context) {
    QObject::connect(commands.action(Command::Careers), &QAction::triggered, &window,
                     [&context, &window] { showCareers(context, window); });
}

frmCareers* showCareers(SessionContext& context, QWidget& window) {
    // The careers read the session's file: an edit still in the window's fields goes there first.
    if (!context.writePendingEdits())
        return nullptr;
    auto* careers =
        window.findChild<frmCareers*>(QStringLiteral("frmCareers"), Qt::FindDirectChildrenOnly);
    if (!careers)
        careers = new frmCareers(context, &window);
    if (careers->isVisible()) {
        careers->refresh();
    } else {
        careers->scheduleRefresh(); // read once shown, so that its progress shows over it
        careers->show();
    }
    careers->raise();
    careers->activateWindow();
    return careers;
}

} // namespace tallowby
