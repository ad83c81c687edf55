/*
 * Keeps the window's Undo and Redo actions in step with the open session. An EditHistory object,
 * owned by the window, follows the session context's current document. It rewrites both actions'
 * texts and enabled states when the document's steps, the pending edits or the session change, and
 * before the Edit menu opens. Undo first puts back unwritten typing; only then does it, like Redo,
 * replay a step from the document, showing any failure in a message box.
 */
#include "history/edithistory.h"

#include "mainwindow/commands.h"
#include "mainwindow/frmquillmoor.h"
#include "platform/prompts.h"
#include "session/sessioncontext.h"
#include "session/sessiondocument.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace tallowby {

namespace {

// A record's name may hold an ampersand, which a menu would take for an access key.
QString menuText(const QString& verb, const QString& step) {
    // A step named "Cue & Chalk" gives "&Undo Cue && Chalk", which the menu shows as Undo Cue &
    // Chalk; an empty step leaves the bare verb.
    QString name = step;
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return name.isEmpty() ? verb : verb + QLatin1Char(' ') + name;
}

class EditHistory : public QObject {
public:
    EditHistory(frmQuillmoor& window, QAction* undo, QAction* redo)
        : QObject(&window), window_(window), undo_(undo), redo_(redo) {
        SessionContext& context = window.context();
        connect(undo_, &QAction::triggered, this, &EditHistory::undo);
        connect(redo_, &QAction::triggered, this, &EditHistory::redo);
        connect(&context, &SessionContext::sessionChanged, this, &EditHistory::follow);
        connect(&context, &SessionContext::pendingEditsChanged, this, &EditHistory::update);
        if (auto* menu = window.findChild<QMenu*>(QStringLiteral("mnuEdit")))
            connect(menu, &QMenu::aboutToShow, this, &EditHistory::update);
        follow();
    }

private:
    // A new session file comes with a document of its own.
    void follow() {
        SessionDocument* document = &window_.context().document();
        // After sessionChanged the context may hand out a different document. The old one is
        // disconnected so that its stepsChanged no longer calls update, and the QPointer turns
        // null if that document is destroyed first.
        if (document != document_) {
            if (document_)
                document_->disconnect(this);
            document_ = document;
            connect(document, &SessionDocument::stepsChanged, this, &EditHistory::update);
        }
        update();
    }

    void update() {
        const SessionContext& context = window_.context();
        const bool typing = context.hasPendingEdits();
        const SessionDocument& document = context.document();
        undo_->setText(typing ? QStringLiteral("&Undo Typing")
                              : menuText(QStringLiteral("&Undo"), document.undoName()));
        undo_->setEnabled(typing || document.canUndo());
        redo_->setText(menuText(QStringLiteral("&Redo"), typing ? QString() : document.redoName()));
        // While typing is pending, Redo is disabled and unnamed, because undoing the typing comes
        // first; redo() ignores the action then as well.
        redo_->setEnabled(!typing && document.canRedo());
    }

    void undo() {
        SessionContext& context = window_.context();
        // What is typed and not yet written is the latest change: it goes first, unwritten.
        if (context.hasPendingEdits()) {
            context.putBackPendingEdits();
            update();
            return;
        }
        replay(context.document().undo(), QStringLiteral("Undo"));
    }

    void redo() {
        SessionContext& context = window_.context();
        if (context.hasPendingEdits())
            return;
        replay(context.document().redo(), QStringLiteral("Redo"));
    }

    void replay(const Status& s, const QString& title) {
        // On success, Status converts to true. On failure the replayed records are not shown, only
        // the error, and the texts are refreshed either way.
        if (s)
            window_.showReplayedRecords();
        else
            prompts().message({s.error(), title, Buttons::Ok, Icon::Critical});
        update();
    }

    frmQuillmoor& window_;
    QAction* undo_;
    QAction* redo_;
    QPointer<SessionDocument> document_;
};

} // namespace

void connectEditHistory(frmQuillmoor& window) {
    // The EditHistory is parented to the window, which deletes it, so the pointer is not kept.
    new EditHistory(window, window.commands().action(Command::Undo),
                    window.commands().action(Command::Redo));
}

} // namespace tallowby
