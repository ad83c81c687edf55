/*
 * Builds the main toolbar from two static tables: one describes each button (its key, tool tip,
 * image index and command), the other gives the order from left to right, with null entries for
 * separators. fillToolbar1 walks the layout and finds each key's description by string comparison.
 * It then puts that command's shared action on the bar, adding the image and a tool tip that names
 * the shortcut, so the toolbar and the menu trigger the same action. Each button widget takes the
 * key as its object name and is registered with Commands as a quiet source.
 */
#include "mainwindow/toolbar1.h"

#include "mainwindow/commands.h"
#include "mainwindow/icons.h"
#include "widgets/twips.h"

#include <QAction>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace tallowby {

namespace {

// One button's description; key is what the layout table refers to and also becomes the button
// widget's object name.
struct ToolbarButton {
    const char* key;
    const char* toolTip;
    int image;
    Command command;
};

// Order here is irrelevant: only kToolbarLayout decides where a button sits on the bar.
const ToolbarButton kButtons[] = {
    {"Weekly", "Weekly View", 1, Command::WeeklyView},
    {"Edit Weekly", "Edit Weekly", 2, Command::EditWeekly},
    {"Points", "Team Points", 6, Command::TeamPoints},
    {"Backup", "Backup Session", 3, Command::Backup},
    {"Clear", "Clear Session", 5, Command::Clear},
    {"Add/Edit", "Add/Edit Players", 4, Command::Players},
    {"Session", "Change Session", 7, Command::ChangeSession},
    {"Print1", "Print Weekly Report", 8, Command::PrintWeeklyReport},
    {"Print2", "Print Player Report", 9, Command::PrintPlayerReport},
    {"Print3", "Print Match Results", 10, Command::PrintMatchResults},
    {"Scoring", "Scoring Form", 12, Command::ScoringForm},
    {"Help", "Help", 11, Command::Contents},
};

// Left to right; nullptr is a separator.
const char* const kToolbarLayout[] = {
    nullptr,  "Weekly", "Edit Weekly", nullptr,    nullptr, "Points", nullptr,   nullptr, "Backup",
    "Clear",  nullptr,  nullptr,       "Add/Edit", nullptr, nullptr,  "Session", nullptr, nullptr,
    "Print1", "Print2", "Print3",      "Scoring",  nullptr, nullptr,  "Help",
};

// Twips: room for the images on the toolbar's design height of 660.
constexpr int kImageSize = 480;

// A tool tip names the key that runs the button's command too, as its menu item shows it.
QString withShortcut(const QString& toolTip, const QAction* command) {
    // With no action or no shortcut the tip is the plain text; with a shortcut shown natively as
    // S, "Help" becomes "Help (S)".
    if (!command || command->shortcut().isEmpty())
        return toolTip;
    return QStringLiteral("%1 (%2)").arg(toolTip,
                                         command->shortcut().toString(QKeySequence::NativeText));
}

} // namespace

void fillToolbar1(QToolBar* bar, Commands& commands) {
    // The design size is in twips and is converted for this screen, so the icons keep their design
    // proportion at any resolution.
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
        QAction* action = commands.action(button->command);
        action->setIcon(toolbarImage(button->image));
        action->setToolTip(withShortcut(QLatin1String(button->toolTip), action));
        bar->addAction(action);
        // widgetForAction only has a button once addAction has run, so the name, accessible name
        // and style must be set after adding.
        auto* widget = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        widget->setObjectName(QLatin1String(key));
        widget->setAccessibleName(QLatin1String(button->toolTip));
        widget->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Registers this button as a quiet source, so a command that checks quiet(), such as
        // Weekly View, skips its failure report when run from here.
        commands.runQuietlyFrom(widget);
    }
}

} // namespace tallowby
