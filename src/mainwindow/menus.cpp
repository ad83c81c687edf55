// The menu bar and the main toolbar, and the dispatch from them to the commands.
#include "mainwindow/menus.h"

#include "mainwindow/app.h"
#include "mainwindow/contextbridge.h"
#include "mainwindow/icons.h"
#include "mainwindow/twips.h"
#include "seasonwindow/menuseason.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tallowby {

namespace {

// The menu tree in display order; a caption of nullptr is a separator. The "&" marks each
// caption's access key, unique within its menu; at the top S stays free for a menu to come.
struct MenuItem {
    int depth;
    const char* name;
    const char* caption;
};

const MenuItem kMenuTree[] = {
    {0, "mnuFile", "&File"},
    {1, "mainPrint", "&Print"},
    {2, "mnuPrint", "Print &Weekly Report"},
    {2, "mnuPrintPlayer", "Print &Player Report"},
    {2, "mnuMatch", "Print &Match Results"},
    {2, "mnuData", "&Scoring Form"},
    {1, "Sep1", nullptr},
    {1, "mnuExit", "E&xit"},
    {0, "mnuOptions", "&Options"},
    {1, "mnuWeeklyView", "&Weekly View"},
    {1, "mnuEditWeekly", "&Edit Weekly"},
    {1, "Sep2", nullptr},
    {1, "mnuPoints", "&Team Points"},
    {1, "Sep3", nullptr},
    {1, "mnuBackup", "&Backup Session"},
    {1, "mnuRestore", "&Restore Session"},
    {1, "mnuClear", "&Clear Session"},
    {1, "Sep4", nullptr},
    {1, "mnuPlayers", "&Add/Edit Players"},
    {1, "Sep5", nullptr},
    {1, "mnuSession", "C&hange Session"},
    {0, "mnuHelp", "&Help"},
    {1, "mnuContents", "&Contents"},
    {1, "mnuAbout", "&About"},
};

// The commands used most, on keys of their own; F1 is the help's everywhere.
struct Shortcut {
    const char* menuItem;
    QKeyCombination key;
};

const Shortcut kShortcuts[] = {
    {"mnuWeeklyView", Qt::Key_F5},
    {"mnuPrint", Qt::CTRL | Qt::Key_P},
    {"mnuExit", Qt::CTRL | Qt::Key_Q},
};

QKeySequence shortcutOf(const char* menuItem) {
    for (const Shortcut& s : kShortcuts) {
        if (qstrcmp(s.menuItem, menuItem) == 0)
            return QKeySequence(s.key);
    }
    return {};
}

using Run = void (*)(frmQuillmoor&, Caller);

struct Command {
    const char* menuItem;
    Run run;
};

const Command kCommands[] = {
    {"mnuPrint", [](frmQuillmoor& w, Caller) { w.printWeeklyReport(); }},
    {"mnuPrintPlayer", [](frmQuillmoor& w, Caller) { w.printPlayerReport(); }},
    {"mnuMatch", [](frmQuillmoor& w, Caller) { w.printMatchResults(); }},
    {"mnuData", [](frmQuillmoor& w, Caller) { w.scoringForm(); }},
    {"mnuExit", [](frmQuillmoor&, Caller) { Application::instance().exit(); }},
    {"mnuWeeklyView",
     [](frmQuillmoor& w, Caller caller) {
         const Status s = w.weeklyView();
         if (caller == Caller::Menu)
             w.reportFailure(s);
     }},
    {"mnuEditWeekly", [](frmQuillmoor& w, Caller) { w.editWeekly(); }},
    {"mnuPoints", [](frmQuillmoor& w, Caller) { w.teamPoints(); }},
    {"mnuBackup", [](frmQuillmoor& w, Caller) { w.backupSession(); }},
    {"mnuRestore", [](frmQuillmoor& w, Caller) { w.restoreSession(); }},
    {"mnuClear", [](frmQuillmoor& w, Caller) { w.clearSession(); }},
    {"mnuPlayers", [](frmQuillmoor& w, Caller) { w.addEditPlayers(); }},
    {"mnuSession", [](frmQuillmoor& w, Caller) { w.changeSession(); }},
    {"mnuContents", [](frmQuillmoor& w, Caller) { w.helpContents(); }},
    {"mnuAbout", [](frmQuillmoor& w, Caller) { w.about(); }},
};

// Toolbar1's command buttons.
struct ToolbarButton {
    const char* key;
    const char* toolTip;
    int image;
};

const ToolbarButton kButtons[] = {
    {"Weekly", "Weekly View", 1},         {"Edit Weekly", "Edit Weekly", 2},
    {"Points", "Team Points", 6},         {"Backup", "Backup Session", 3},
    {"Clear", "Clear Session", 5},        {"Add/Edit", "Add/Edit Players", 4},
    {"Session", "Change Session", 7},     {"Print1", "Print Weekly Report", 8},
    {"Print2", "Print Player Report", 9}, {"Print3", "Print Match Results", 10},
    {"Scoring", "Scoring Form", 12},      {"Help", "Help", 11},
};

// Left to right; nullptr is a separator.
const char* const kToolbarLayout[] = {
    nullptr,  "Weekly", "Edit Weekly", nullptr,    nullptr, "Points", nullptr,   nullptr, "Backup",
    "Clear",  nullptr,  nullptr,       "Add/Edit", nullptr, nullptr,  "Session", nullptr, nullptr,
    "Print1", "Print2", "Print3",      "Scoring",  nullptr, nullptr,  "Help",
};

// The order in which a clicked key is compared, and the menu item whose command it runs.
const std::pair<const char*, const char*> kDispatch[] = {
    {"Weekly", "mnuWeeklyView"}, {"Print1", "mnuPrint"},     {"Print2", "mnuPrintPlayer"},
    {"Print3", "mnuMatch"},      {"Points", "mnuPoints"},    {"Backup", "mnuBackup"},
    {"Clear", "mnuClear"},       {"Add/Edit", "mnuPlayers"}, {"Session", "mnuSession"},
    {"Help", "mnuContents"},     {"Scoring", "mnuData"},     {"Edit Weekly", "mnuEditWeekly"},
};

// Twips: room for the images on the toolbar's design height of 660.
constexpr int kImageSize = 480;

// A tool tip names the key that runs the button's command too, as its menu item shows it.
QString withShortcut(const QString& toolTip, const char* key) {
    for (const auto& [buttonKey, menuItem] : kDispatch) {
        if (qstrcmp(buttonKey, key) != 0)
            continue;
        const QKeySequence shortcut = shortcutOf(menuItem);
        if (!shortcut.isEmpty())
            return QStringLiteral("%1 (%2)").arg(toolTip,
                                                 shortcut.toString(QKeySequence::NativeText));
    }
    return toolTip;
}

CommandRecorder& recorder() {
    static CommandRecorder r;
    return r;
}

void runCommand(frmQuillmoor& window, const char* menuItem, Caller caller) {
    if (recorder()) {
        recorder()(QLatin1String(menuItem), caller);
        return;
    }
    for (const Command& c : kCommands) {
        if (qstrcmp(c.menuItem, menuItem) == 0) {
            c.run(window, caller);
            return;
        }
    }
}

} // namespace

void setCommandRecorder(CommandRecorder r) {
    recorder() = std::move(r);
}

void toolbar1ButtonClick(frmQuillmoor& window, const QString& key) {
    for (const auto& [buttonKey, menuItem] : kDispatch) {
        if (key != QLatin1String(buttonKey))
            continue;
        // A toolbar click never troubles the user: whatever fails below ends the command there.
        try {
            runCommand(window, menuItem, Caller::Quiet);
        } catch (...) {
        }
        return;
    }
}

void frmQuillmoor::buildMenus() {
    QMenuBar* bar = menuBar();
    QList<QMenu*> open; // the submenu at each depth being filled
    const int count = static_cast<int>(std::size(kMenuTree));
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = kMenuTree[i];
        open.resize(item.depth);
        QAction* action = nullptr;
        if (!item.caption) {
            action = open.last()->addSeparator();
        } else if (i + 1 < count && kMenuTree[i + 1].depth > item.depth) {
            QMenu* menu = item.depth == 0 ? bar->addMenu(QLatin1String(item.caption))
                                          : open.last()->addMenu(QLatin1String(item.caption));
            menu->setObjectName(QLatin1String(item.name));
            open.append(menu);
            action = menu->menuAction();
        } else {
            action = open.last()->addAction(QLatin1String(item.caption));
            action->setShortcut(shortcutOf(item.name));
            const char* name = item.name;
            connect(action, &QAction::triggered, this,
                    [this, name] { runCommand(*this, name, Caller::Menu); });
        }
        action->setObjectName(QLatin1String(item.name));
        // Captions stay where the tree puts them, also where the platform would move "Exit" or
        // "About" to a menu of its own.
        action->setMenuRole(QAction::NoRole);
    }
    installSeasonMenu(*this, contextOf(*this));
}

void frmQuillmoor::buildToolbar() {
    auto* bar = control<QToolBar>("Toolbar1");
    const int imageSize = twipsToPixels(kImageSize);
    bar->setIconSize(QSize(imageSize, imageSize));
    for (const char* key : kToolbarLayout) {
        if (!key) {
            bar->addSeparator();
            continue;
        }
        const auto* button =
            std::find_if(std::begin(kButtons), std::end(kButtons),
                         [key](const ToolbarButton& b) { return qstrcmp(b.key, key) == 0; });
        QAction* action = bar->addAction(toolbarImage(button->image), QString());
        action->setObjectName(QLatin1String(key));
        action->setToolTip(withShortcut(QLatin1String(button->toolTip), key));
        QWidget* widget = bar->widgetForAction(action);
        widget->setObjectName(QLatin1String(key));
        widget->setAccessibleName(QLatin1String(button->toolTip));
    }
    connect(bar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        if (action)
            toolbar1ButtonClick(*this, action->objectName());
    });
}

} // namespace tallowby
