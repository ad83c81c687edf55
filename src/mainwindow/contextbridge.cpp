#include "mainwindow/contextbridge.h"

#include "mainwindow/frmquillmoor.h"
#include "session/sessioncontext.h"

#include <QComboBox>
#include <QVariant>

namespace tallowby {

SessionContext& contextOf(frmQuillmoor& window) {
    const char* const key = "seasonContext";
    if (auto* made = qobject_cast<SessionContext*>(window.property(key).value<QObject*>()))
        return *made;
    // Kept beside the window, not among its children: the Match Night form's bridge takes the
    // context it finds among them and gives it a pending writer of its own.
    auto* context = new SessionContext;
    QObject::connect(&window, &QObject::destroyed, [context] { delete context; });
    window.setProperty(key, QVariant::fromValue<QObject*>(context));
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
