// Every command of the main window as one QAction, and the menu bar that lists them.
#pragma once

#include <QObject>

class QAbstractButton;
class QAction;
class QMenuBar;
class QToolButton;
class QWidget;

namespace tallowby {

// The window's commands. Each has one QAction, which its menu item, its toolbar button, its
// command button and its key all trigger; whoever does the work connects to that action.
enum class Command {
    PrintWeeklyReport,
    PrintPlayerReport,
    PrintMatchResults,
    ScoringForm,
    Exit,
    Undo,
    Redo,
    WeeklyView,
    EditWeekly,
    TeamPoints,
    Backup,
    Restore,
    Clear,
    Players,
    ChangeSession,
    MatchNight,
    Overview,
    Careers,
    Lineup,
    Export,
    Archive,
    LeagueRules,
    Contents,
    About,
    PlayerStats,
    PlayerPoints,
};

class Commands : public QObject {
    Q_OBJECT
public:
    // The actions are children of the window and carry their menu item's design name.
    explicit Commands(QWidget* window);

    QAction* action(Command command) const;

    // Puts the menus, with their items in design order, into the bar.
    void fillMenuBar(QMenuBar* bar) const;

    // A toolbar button runs its command quietly: whatever fails below it ends the command there
    // and troubles the user with nothing the command would only report because it was asked from
    // the menu (see quiet()).
    void runQuietlyFrom(QToolButton* button);
    // A command button runs its command as the menu does.
    void runFrom(QAbstractButton* button, Command command);
    // True while a command runs from a toolbar button.
    bool quiet() const { return quietButton_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QAction* actions_[static_cast<int>(Command::PlayerPoints) + 1] = {};
    const QToolButton* quietButton_ = nullptr;
};

} // namespace tallowby
