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

    frmQuillmoor* mainWindow() const;
    OpenDialog* openDialog() const;

    // Ends the program. Tests put their own handler in place of the real one.
    void quit();
    void setQuitHandler(std::function<void()> handler);

    // Closes and forgets every window, as at the start of a run (for tests and benchmarks).
    void reset();

private:
    Application() = default;
    void sessionSwitch(OpenDialog* dialog);

    QPointer<OpenDialog> dialog_;
    QPointer<frmQuillmoor> main_;
    std::function<void()> quitHandler_;
};

} // namespace tallowby
