/*
 * Gives a screen reader names and descriptions for the overview's standings table, charts,
 * splitter and splitter handle, finding each widget by its object name. Any part that is not found
 * is skipped. It also names each scroll area's two scroll bars after what they scroll. It calls
 * installAccessibleFactory before any naming, and it has to run after the widgets exist with their
 * object names set.
 */
#include "seasonwindow/frmoverviewnames.h"

#include "widgets/accessiblefactory.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace tallowby {

namespace {

// One entry per part: the object name to look up, then the accessible name and description it
// receives.
struct ReaderText {
    const char* objectName;
    const char* name;
    const char* description;
};

const ReaderText kParts[] = {
    {"tblStandings", "Standings",
     "One row per player with the season's figures under the table's headings. The player "
     "chosen here is the one the player chart shows."},
    {"scrCharts", "Charts",
     "The team chart and the player chart, one under the other; the arrow keys scroll them "
     "where the window is too small to show both."},
    {"chartTeam", "Team score by week",
     "Line chart of the team's score in each week of the night, with the season's average as a "
     "dashed line. The scores are in the main window's weekly grid."},
    {"splOverview", "Standings and charts",
     "The standings above, the charts below; the divider between them gives either more room."},
    {"splOverviewHandle", "Divider between the standings and the charts",
     "Drag it up or down to give the standings or the charts more room."},
    {"chartPlayer", "Player chart: No player chosen",
     "Line chart of the player chosen in the standings, week by week: winning percentage, "
     "percentage against higher rated players and points per match. The player's season "
     "figures are in the standings table."},
};

} // namespace

void nameOverviewForReaders(QWidget* overview) {
    installAccessibleFactory();
    for (const ReaderText& part : kParts) {
        // findChild searches all descendants, not just direct children, and returns the first
        // widget with that object name.
        auto* widget = overview->findChild<QWidget*>(QLatin1String(part.objectName));
        if (!widget)
            continue;
        widget->setAccessibleName(QLatin1String(part.name));
        widget->setAccessibleDescription(QLatin1String(part.description));
    }
    // The scroll bars are named for what they scroll.
    const std::pair<const char*, const char*> scrolled[] = {{"tblStandings", "standings"},
                                                            {"scrCharts", "charts"}};
    // For example, the pair {"scrCharts", "charts"} names the vertical bar "Scroll the charts up
    // or down" and the horizontal one "Scroll the charts left or right".
    for (const auto& [name, what] : scrolled) {
        auto* area = overview->findChild<QAbstractScrollArea*>(QLatin1String(name));
        if (!area)
            continue;
        area->verticalScrollBar()->setAccessibleName(
            QStringLiteral("Scroll the %1 up or down").arg(QLatin1String(what)));
        area->horizontalScrollBar()->setAccessibleName(
            QStringLiteral("Scroll the %1 left or right").arg(QLatin1String(what)));
    }
}

} // namespace tallowby
