// Every command of the main window as one QAction, named as its menu item, and the menu bar.
#pragma once

#include <QObject>

class QAction;
class QMenuBar;
class QWidget;

namespace tallowby {

// The menus, Toolbar1, the shortcuts and the tests all reach a command through its action, which
// the window finds by the menu item's design name (mnuPrint, mnuOverview, ...). The actions only
// carry the commands: whoever does the work connects to an action's triggered signal.
class Commands : public QObject {
    Q_OBJECT
public:
    // The actions are children of the window, so that they are found there by name.
    explicit Commands(QWidget* window);

    // The action of a menu item; nullptr for a name that is no command.
    QAction* action(const char* menuItem) const;

    // Puts the menus, with their items in design order, into the bar.
    void fillMenuBar(QMenuBar* bar) const;

    // Runs a command as a toolbar button does: whatever fails below it ends the command there and
    // troubles the user with nothing the command would only report because it was asked from the
    // menu (see quiet()).
    void triggerQuietly(QAction* action);
    // True while a command runs from triggerQuietly().
    bool quiet() const { return quiet_; }

private:
    QWidget* window_;
    bool quiet_ = false;
};

} // namespace tallowby
