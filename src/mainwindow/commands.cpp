#include "mainwindow/commands.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

#include <iterator>

namespace tallowby {

namespace {

enum class Kind { Menu, Command, Separator };

// The menu tree in display order. The "&" marks each caption's access key, unique within its
// menu. The commands used most have keys of their own; F1 is the help's everywhere.
struct Entry {
    int depth;
    Kind kind;
    const char* name;
    const char* caption;
    QKeyCombination key = QKeyCombination::fromCombined(0);
    Command command = Command::Exit; // for Kind::Command only
};

constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

const Entry kMenuTree[] = {
    {0, Kind::Menu, "mnuFile", "&File"},
    {1, Kind::Menu, "mainPrint", "&Print"},
    {2, Kind::Command, "mnuPrint", "Print &Weekly Report", Qt::CTRL | Qt::Key_P,
     Command::PrintWeeklyReport},
    {2, Kind::Command, "mnuPrintPlayer", "Print &Player Report", kNoKey,
     Command::PrintPlayerReport},
    {2, Kind::Command, "mnuMatch", "Print &Match Results", kNoKey, Command::PrintMatchResults},
    {2, Kind::Command, "mnuData", "&Scoring Form", kNoKey, Command::ScoringForm},
    {1, Kind::Separator, "Sep1", nullptr},
    {1, Kind::Command, "mnuExit", "E&xit", Qt::CTRL | Qt::Key_Q, Command::Exit},
    {0, Kind::Menu, "mnuEdit", "&Edit"},
    {1, Kind::Command, "mnuUndo", "&Undo", Qt::CTRL | Qt::Key_Z, Command::Undo},
    {1, Kind::Command, "mnuRedo", "&Redo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Command::Redo},
    {0, Kind::Menu, "mnuOptions", "&Options"},
    {1, Kind::Command, "mnuWeeklyView", "&Weekly View", QKeyCombination(Qt::Key_F5),
     Command::WeeklyView},
    {1, Kind::Command, "mnuEditWeekly", "&Edit Weekly", kNoKey, Command::EditWeekly},
    {1, Kind::Separator, "Sep2", nullptr},
    {1, Kind::Command, "mnuPoints", "&Team Points", kNoKey, Command::TeamPoints},
    {1, Kind::Separator, "Sep3", nullptr},
    {1, Kind::Command, "mnuBackup", "&Backup Session", kNoKey, Command::Backup},
    {1, Kind::Command, "mnuRestore", "&Restore Session", kNoKey, Command::Restore},
    {1, Kind::Command, "mnuClear", "&Clear Session", kNoKey, Command::Clear},
    {1, Kind::Separator, "Sep4", nullptr},
    {1, Kind::Command, "mnuPlayers", "&Add/Edit Players", kNoKey, Command::Players},
    {1, Kind::Separator, "Sep5", nullptr},
    {1, Kind::Command, "mnuSession", "C&hange Session", kNoKey, Command::ChangeSession},
    {0, Kind::Menu, "mnuSeason", "&Season"},
    {1, Kind::Command, "mnuMatchNight", "&Match Night...", Qt::CTRL | Qt::Key_N,
     Command::MatchNight},
    {1, Kind::Command, "mnuOverview", "&Overview", Qt::CTRL | Qt::Key_G, Command::Overview},
    {1, Kind::Command, "mnuCareers", "Player &Careers...", Qt::CTRL | Qt::Key_R, Command::Careers},
    {1, Kind::Command, "mnuLineup", "&Line-up...", Qt::CTRL | Qt::Key_L, Command::Lineup},
    {1, Kind::Command, "mnuExport", "&Export to CSV...", kNoKey, Command::Export},
    {1, Kind::Command, "mnuArchive", "&Archive Session...", kNoKey, Command::Archive},
    {1, Kind::Command, "mnuLeagueRules", "League &Rules...", kNoKey, Command::LeagueRules},
    {0, Kind::Menu, "mnuHelp", "&Help"},
    {1, Kind::Command, "mnuContents", "&Contents", kNoKey, Command::Contents},
    {1, Kind::Command, "mnuAbout", "&About", kNoKey, Command::About},
};

// The commands only a button of the window reaches: no menu lists them.
struct ButtonCommand {
    Command command;
    const char* name;
    const char* caption;
};

const ButtonCommand kButtonCommands[] = {
    {Command::PlayerStats, "actPlayerStats", "Player Stats"},
    {Command::PlayerPoints, "actPlayerPoints", "Player Points"},
};

} // namespace

Commands::Commands(QWidget* window) : QObject(window), window_(window) {
    const auto make = [this, window](Command command, const char* name, const char* caption) {
        auto* action = new QAction(QLatin1String(caption), window);
        action->setObjectName(QLatin1String(name));
        // Captions stay where the tree puts them, also where the platform would move "Exit" or
        // "About" to a menu of its own.
        action->setMenuRole(QAction::NoRole);
        // A toolbar button's image is not the menu item's.
        action->setIconVisibleInMenu(false);
        actions_[static_cast<int>(command)] = action;
        return action;
    };
    for (const Entry& e : kMenuTree) {
        if (e.kind != Kind::Command)
            continue;
        QAction* action = make(e.command, e.name, e.caption);
        if (e.key.toCombined() != 0)
            action->setShortcut(QKeySequence(e.key));
    }
    for (const ButtonCommand& b : kButtonCommands)
        make(b.command, b.name, b.caption);
    // Redo answers the key of either habit.
    action(Command::Redo)
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

QAction* Commands::action(Command command) const {
    return actions_[static_cast<int>(command)];
}

void Commands::fillMenuBar(QMenuBar* bar) const {
    QList<QMenu*> open; // the submenu at each depth being filled
    for (const Entry& e : kMenuTree) {
        open.resize(e.depth);
        QAction* action = nullptr;
        switch (e.kind) {
        case Kind::Separator:
            action = open.last()->addSeparator();
            break;
        case Kind::Menu: {
            QMenu* menu = e.depth == 0 ? bar->addMenu(QLatin1String(e.caption))
                                       : open.last()->addMenu(QLatin1String(e.caption));
            menu->setObjectName(QLatin1String(e.name));
            // A screen reader names an open menu by its window title.
            menu->setWindowTitle(QLatin1String(e.caption).toString().remove(QLatin1Char('&')));
            open.append(menu);
            action = menu->menuAction();
            break;
        }
        case Kind::Command:
            action = this->action(e.command);
            open.last()->addAction(action);
            break;
        }
        action->setObjectName(QLatin1String(e.name));
        action->setMenuRole(QAction::NoRole);
    }
}

void Commands::runQuietlyFrom(QToolButton* button) {
    // A click runs the button's action between its pressed and released signals, by mouse, by
    // key and by a screen reader's press alike; a press released elsewhere runs nothing.
    connect(button, &QToolButton::pressed, this, [this, button] { quietButton_ = button; });
    connect(button, &QToolButton::released, this, [this, button] {
        if (quietButton_ == button)
            quietButton_ = nullptr;
    });
    connect(button, &QObject::destroyed, this, [this, button] {
        if (quietButton_ == button)
            quietButton_ = nullptr;
    });
    // A press let go off the button ends without a released signal.
    button->installEventFilter(this);
}

bool Commands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == quietButton_) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!quietButton_->isDown() || !quietButton_->rect().contains(at))
            quietButton_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void Commands::runFrom(QAbstractButton* button, Command command) {
    QAction* action = this->action(command);
    connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    // The button offers its command only while the command can run.
    connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
}

} // namespace tallowby
