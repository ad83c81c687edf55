#include "mainwindow/commands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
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
};

const Entry kMenuTree[] = {
    {0, Kind::Menu, "mnuFile", "&File"},
    {1, Kind::Menu, "mainPrint", "&Print"},
    {2, Kind::Command, "mnuPrint", "Print &Weekly Report", Qt::CTRL | Qt::Key_P},
    {2, Kind::Command, "mnuPrintPlayer", "Print &Player Report"},
    {2, Kind::Command, "mnuMatch", "Print &Match Results"},
    {2, Kind::Command, "mnuData", "&Scoring Form"},
    {1, Kind::Separator, "Sep1", nullptr},
    {1, Kind::Command, "mnuExit", "E&xit", Qt::CTRL | Qt::Key_Q},
    {0, Kind::Menu, "mnuEdit", "&Edit"},
    {1, Kind::Command, "mnuUndo", "&Undo", Qt::CTRL | Qt::Key_Z},
    {1, Kind::Command, "mnuRedo", "&Redo", Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
    {0, Kind::Menu, "mnuOptions", "&Options"},
    {1, Kind::Command, "mnuWeeklyView", "&Weekly View", QKeyCombination(Qt::Key_F5)},
    {1, Kind::Command, "mnuEditWeekly", "&Edit Weekly"},
    {1, Kind::Separator, "Sep2", nullptr},
    {1, Kind::Command, "mnuPoints", "&Team Points"},
    {1, Kind::Separator, "Sep3", nullptr},
    {1, Kind::Command, "mnuBackup", "&Backup Session"},
    {1, Kind::Command, "mnuRestore", "&Restore Session"},
    {1, Kind::Command, "mnuClear", "&Clear Session"},
    {1, Kind::Separator, "Sep4", nullptr},
    {1, Kind::Command, "mnuPlayers", "&Add/Edit Players"},
    {1, Kind::Separator, "Sep5", nullptr},
    {1, Kind::Command, "mnuSession", "C&hange Session"},
    {0, Kind::Menu, "mnuSeason", "&Season"},
    {1, Kind::Command, "mnuMatchNight", "&Match Night...", Qt::CTRL | Qt::Key_N},
    {1, Kind::Command, "mnuOverview", "&Overview", Qt::CTRL | Qt::Key_G},
    {1, Kind::Command, "mnuCareers", "Player &Careers...", Qt::CTRL | Qt::Key_R},
    {1, Kind::Command, "mnuExport", "&Export to CSV..."},
    {0, Kind::Menu, "mnuHelp", "&Help"},
    {1, Kind::Command, "mnuContents", "&Contents"},
    {1, Kind::Command, "mnuAbout", "&About"},
};

} // namespace

Commands::Commands(QWidget* window) : QObject(window), window_(window) {
    for (const Entry& e : kMenuTree) {
        if (e.kind != Kind::Command)
            continue;
        auto* action = new QAction(QLatin1String(e.caption), window);
        action->setObjectName(QLatin1String(e.name));
        if (e.key.toCombined() != 0)
            action->setShortcut(QKeySequence(e.key));
        // Captions stay where the tree puts them, also where the platform would move "Exit" or
        // "About" to a menu of its own.
        action->setMenuRole(QAction::NoRole);
    }
    // Redo answers the key of either habit.
    if (QAction* redo = action("mnuRedo"))
        redo->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
}

QAction* Commands::action(const char* menuItem) const {
    return window_->findChild<QAction*>(QLatin1String(menuItem), Qt::FindDirectChildrenOnly);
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
            action = this->action(e.name);
            open.last()->addAction(action);
            break;
        }
        action->setObjectName(QLatin1String(e.name));
        action->setMenuRole(QAction::NoRole);
    }
}

void Commands::triggerQuietly(QAction* action) {
    quiet_ = true;
    const auto loud = qScopeGuard([this] { quiet_ = false; });
    action->trigger();
}

} // namespace tallowby
