#include "mainwindow/toolbar1.h"

#include "mainwindow/commands.h"
#include "mainwindow/icons.h"
#include "widgets/twips.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>

#include <algorithm>
#include <iterator>
#include <utility>

namespace tallowby {

namespace {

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
QString withShortcut(const QString& toolTip, const QAction* command) {
    if (!command || command->shortcut().isEmpty())
        return toolTip;
    return QStringLiteral("%1 (%2)").arg(toolTip,
                                         command->shortcut().toString(QKeySequence::NativeText));
}

} // namespace

const char* toolbarCommand(const QString& key) {
    for (const auto& [buttonKey, menuItem] : kDispatch) {
        if (key == QLatin1String(buttonKey))
            return menuItem;
    }
    return nullptr;
}

void fillToolbar1(QToolBar* bar, Commands& commands) {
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
        const char* menuItem = toolbarCommand(QLatin1String(key));
        action->setToolTip(withShortcut(QLatin1String(button->toolTip), commands.action(menuItem)));
        QWidget* widget = bar->widgetForAction(action);
        widget->setObjectName(QLatin1String(key));
        widget->setAccessibleName(QLatin1String(button->toolTip));
    }
    QObject::connect(bar, &QToolBar::actionTriggered, &commands, [&commands](QAction* action) {
        const char* menuItem = action ? toolbarCommand(action->objectName()) : nullptr;
        if (QAction* command = menuItem ? commands.action(menuItem) : nullptr)
            commands.triggerQuietly(command);
    });
}

} // namespace tallowby
