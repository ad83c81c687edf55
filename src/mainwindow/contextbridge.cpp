#include "mainwindow/contextbridge.h"

#include "mainwindow/frmquillmoor.h"
#include "session/sessioncontext.h"

#include <QComboBox>

namespace tallowby {

SessionContext& contextOf(frmQuillmoor& window) {
    const QString name = QStringLiteral("windowContext");
    if (auto* made = window.findChild<SessionContext*>(name, Qt::FindDirectChildrenOnly))
        return *made;
    auto* context = new SessionContext(&window);
    context->setObjectName(name);
    const auto follow = [&window, context] {
        context->setSession(window.currentSession(), window.data1()->databaseName());
        context->setSelectedNight(window.currentNight());
    };
    follow();
    QObject::connect(&window, &frmQuillmoor::recordsMayHaveChanged, context, [follow, context] {
        follow();
        context->announceRecordsChanged();
    });
    if (auto* roster = window.control<QComboBox>("Combo1")) {
        context->setPlayer(roster->currentText());
        for (auto change : {&QComboBox::currentTextChanged, &QComboBox::editTextChanged})
            QObject::connect(roster, change, context, &SessionContext::setPlayer);
    }
    context->setPendingWriter([&window] {
        for (BoundSource* source : {window.data1(), window.data2(), window.data3()}) {
            if (!window.saveEdits(source))
                return false;
        }
        return true;
    });
    return *context;
}

} // namespace tallowby
