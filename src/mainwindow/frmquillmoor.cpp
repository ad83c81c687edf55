/*
 * Builds the main window and handles how it closes and exits. The constructor creates the session
 * context and three bound sources, gives two of them their record sources and the first two a
 * value check, then builds the controls. After that it creates the record commands, then the file
 * commands that work through them, and wires panels, grid room, tab order, menus, toolbar and
 * context. Closing and Exit both first write the pending edits of all three sources. The user is
 * asked before an edit that cannot be written is lost.
 */
#include "mainwindow/frmquillmoor.h"

#include "mainwindow/app.h"
#include "mainwindow/datagrid.h"
#include "mainwindow/gridroom.h"
#include "mainwindow/readernames.h"
#include "mainwindow/resize.h"
#include "platform/prompts.h"
#include "session/failures.h"
#include "session/filecommands.h"
#include "stats/recordvalues.h"
#include "widgets/hourglass.h"
#include "widgets/taborder.h"
#include "widgets/twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace tallowby {

namespace {

// The hourglass over the program's windows from busy(true) until busy(false).
std::function<void(bool)> hourglassWhileBusy() {
    // The pointer starts empty. busy(true) makes a new Hourglass, dropping any earlier one, and
    // busy(false) drops it, so an hourglass is shown only between those two calls.
    return [hourglass = std::shared_ptr<Hourglass>()](bool on) mutable {
        if (on)
            hourglass = std::make_shared<Hourglass>();
        else
            hourglass.reset();
    };
}

} // namespace

frmQuillmoor::frmQuillmoor() {
    setObjectName(QStringLiteral("frmQuillmoor"));
    setWindowTitle(QStringLiteral("Tallowby"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    context_ = new SessionContext(this);
    context_->setObjectName(QStringLiteral("sessionContext"));
    data1_ = new BoundSource(QStringLiteral("Data1"), this);
    data2_ = new BoundSource(QStringLiteral("Data2"), this);
    data3_ = new BoundSource(QStringLiteral("Data3"), this);
    data2_->setRecordSource(QStringLiteral("Wednesday"));
    data3_->setRecordSource(QStringLiteral("Players"));
    // The figures read these records' numbers and results: a value they could not count is
    // refused when it would be written, rather than quietly counted as something else.
    for (BoundSource* source : {data1_, data2_})
        source->setValueCheck(
            [](const QString& column, QString* text) { return checkRecordValue(column, text); });

    buildControls();
    records_ = std::make_unique<RecordCommands>(*context_, *data1_, *data2_,
                                                static_cast<PanelView&>(*this),
                                                [this] { return rosterNames(); });
    // FileCommands takes the record commands as an argument, so records_ must be made first.
    files_ = std::make_unique<FileCommands>(*context_, *records_, *data1_, *data2_, *data3_,
                                            hourglassWhileBusy());
    nameFieldsAndFigures(*this);
    buildPanels();
    // The GridRoom is parented to the grid, so it lives as long as the grid does.
    new GridRoom(grid_, face_.Frame2);
    orderTabsAsRead(centralWidget());
    buildMenus();
    buildToolbar();
    followContext();
    Resize::startFromDesign(this);
}

frmQuillmoor::~frmQuillmoor() {
    // The window's sources close with it.
    data1_->close();
    data2_->close();
    data3_->close();
}

bool frmQuillmoor::writePendingEdits() {
    // With Ask, a refused edit puts the question to the user. The result is a failure when the
    // user keeps the window, which ok() turns into false.
    return writeEdits({data1_, data2_, data3_}, OnRefusedEdit::Ask,
                      QStringLiteral("Close anyway and lose the edit?"))
        .ok();
}

void frmQuillmoor::reportFailure(const CommandOutcome& outcome) {
    showFailure(outcome);
}

void frmQuillmoor::changeSession() {
    Application::instance().showSelectSession();
}

void frmQuillmoor::exitProgram() {
    // The user chose to keep the window for an edit that could not be written, so nothing is
    // closed.
    if (!writePendingEdits())
        return;
    // The engine's objects are closed before the application quits.
    Engine::instance().closeAllEngineObjects();
    Application::instance().quit();
}

void frmQuillmoor::closeEvent(QCloseEvent* event) {
    if (Application::instance().inUse()) {
        // A report still prints from the window: it closes when the report has ended.
        event->ignore();
        // The close is tried again once the report is done. The QPointer makes the retry do
        // nothing if the window was deleted in the meantime.
        Application::instance().whenIdle([window = QPointer<frmQuillmoor>(this)] {
            if (window)
                window->close();
        });
        return;
    }
    // The close is refused, and the window stays open with the edit still in its fields.
    if (!writePendingEdits()) {
        event->ignore();
        return;
    }
    event->accept();
    data1_->close();
    data2_->close();
    data3_->close();
    Application::instance().quit();
}

} // namespace tallowby
