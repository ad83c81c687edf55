#include "mainwindow/start.h"

#include "data/engine.h"
#include "data/sessionstore.h"
#include "data/unfinishedchange.h"
#include "dialogs/helpwindow.h"
#include "mainwindow/app.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/opendialog.h"
#include "platform/prompts.h"
#include "platform/qtprompts.h"
#include "widgets/accessiblefactory.h"
#include "widgets/hourglass.h"

#include <QApplication>
#include <QCursor>

namespace tallowby {

void start() {
    installAccessibleFactory();
    installHelpKey();
    Application::instance().start();
}

Application& Application::instance() {
    static Application* app = new Application;
    return *app;
}

void Application::start() {
    static QtPrompts realPrompts;
    setRealPrompts(&realPrompts);
    // Told before the change is played into the file, while the copies are all there is.
    setUnfinishedChangeNotice([](const QString& notice) {
        prompts().message({notice, QStringLiteral("Tallowby"), Buttons::Ok, Icon::Exclamation});
    });
    QApplication::setQuitOnLastWindowClosed(false);
    showSelectSession();
}

void Application::showSelectSession() {
    if (dialog_) {
        dialog_->show();
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    dialog_ = new OpenDialog;
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
    connect(dialog_, &OpenDialog::unloaded, this, &Application::sessionSwitch);
    dialog_->show();
}

Application::InUse::InUse() {
    ++Application::instance().inUse_;
}

Application::InUse::~InUse() {
    Application& app = Application::instance();
    if (--app.inUse_ == 0 && app.waiting_)
        QMetaObject::invokeMethod(&app, &Application::runWaiting, Qt::QueuedConnection);
}

void Application::whenIdle(std::function<void()> step) {
    if (inUse_ == 0) {
        step();
        return;
    }
    waiting_ = std::move(step);
}

void Application::runWaiting() {
    if (inUse_ > 0 || !waiting_)
        return;
    const std::function<void()> step = std::move(waiting_);
    waiting_ = {};
    step();
}

void Application::exit() {
    whenIdle([this] {
        if (main_)
            main_->exitProgram();
        else
            quit();
    });
}

void Application::sessionSwitch(OpenDialog* dialog) {
    if (dialog_ == dialog)
        dialog_ = nullptr;
    if (inUse_ > 0) {
        // The dialog is gone from the screen; its choice waits, and a later one replaces it.
        if (waitingDialog_ && waitingDialog_ != dialog)
            waitingDialog_->deleteLater();
        waitingDialog_ = dialog;
        waiting_ = [this] {
            if (OpenDialog* d = waitingDialog_.data()) {
                waitingDialog_ = nullptr;
                sessionSwitch(d);
            }
        };
        return;
    }
    const std::optional<SessionId> chosen = dialog->chosenSession();
    dialog->deleteLater();

    if (!chosen) {
        // Closed without a choice: at the start the program ends; otherwise the window stays.
        if (!main_)
            quit();
        return;
    }

    // A file that cannot serve as the session file gets its message before anything is torn
    // down, and the user may choose again. The store that checked it is the one the new window
    // reads through: the file is not opened and checked a second time.
    Status status;
    std::shared_ptr<SessionStore> checked =
        Engine::instance().openStore(workingDirectoryPath(session(*chosen)), &status);
    if (checked)
        status = checked->checkStructure();
    if (!status) {
        prompts().message(
            {status.error(), QStringLiteral("Tallowby"), Buttons::Ok, Icon::Critical});
        showSelectSession();
        return;
    }

    // Edits are written first: a write that fails asks the user, which wants the normal pointer.
    if (main_ && !main_->writePendingEdits())
        return;
    Hourglass hourglass;
    delete main_;
    main_ = new frmQuillmoor;
    if (windowParts_)
        windowParts_(*main_);
    main_->load(*dialog, std::move(checked));
    main_->setOpenSession(*chosen);
    hourglass.end();
    main_->show();
}

void Application::quit() {
    if (quitHandler_) {
        quitHandler_();
        return;
    }
    // Works also before the event loop has started.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void Application::setQuitHandler(std::function<void()> handler) {
    quitHandler_ = std::move(handler);
}

void Application::setWindowParts(std::function<void(frmQuillmoor&)> connect) {
    windowParts_ = std::move(connect);
}

void Application::reset() {
    waiting_ = {};
    delete waitingDialog_;
    delete dialog_;
    delete main_;
    Engine::instance().closeAllEngineObjects();
}

} // namespace tallowby

namespace tallowby {
frmQuillmoor* Application::mainWindow() const {
    return main_.data();
}
OpenDialog* Application::openDialog() const {
    return dialog_.data();
}
} // namespace tallowby
