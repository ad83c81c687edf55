// The program's life cycle: the Select Session dialog, the session switch, the main window, exit.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace tallowby {

class OpenDialog;
class frmQuillmoor;

class Application : public QObject {
    Q_OBJECT
public:
    static Application& instance();

    // Shows the Select Session dialog; returns at once.
    void start();

    // Change Session: shows the dialog without waiting; one already shown comes to the front as
    // it is.
    void showSelectSession();

    // Held while a command hands events to the window system and uses the main window meanwhile
    // (a report, once per copy): a session switch or an exit asked for in those events waits
    // until the command has ended, so that no window is torn down under it.
    class InUse {
    public:
        InUse();
        ~InUse();
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
    };

    bool inUse() const { return inUse_ > 0; }
    // Runs the step now, or once no command holds the window; a later step replaces one that is
    // still waiting.
    void whenIdle(std::function<void()> step);

    // Exit, in the File menu or in the Select Session dialog: once a main window exists its typed
    // edits are written and the engine is closed first (File > Exit); without one the program
    // ends at once.
    void exit();

    frmQuillmoor* mainWindow() const;
    OpenDialog* openDialog() const;

    // Connects the windows above this one to each main window made, before its session loads.
    void setWindowParts(std::function<void(frmQuillmoor&)> connect);

    // Ends the program. Tests put their own handler in place of the real one.
    void quit();
    void setQuitHandler(std::function<void()> handler);

    // Closes and forgets every window, as at the start of a run (for tests and benchmarks).
    void reset();

private:
    Application() = default;
    void sessionSwitch(OpenDialog* dialog);
    void runWaiting();

    QPointer<OpenDialog> dialog_;
    QPointer<frmQuillmoor> main_;
    std::function<void()> quitHandler_;
    std::function<void(frmQuillmoor&)> windowParts_;
    int inUse_ = 0;
    std::function<void()> waiting_;
    QPointer<OpenDialog> waitingDialog_; // chosen meanwhile, for the switch that waits
};

} // namespace tallowby
