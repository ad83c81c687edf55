// The main window's commands on the records, without the window: the views of the grid's rows,
// the drill-downs, the night chosen and the figures. They work on the context and the window's
// three bound sources, and ask the window only to show or hide its panels.
#pragma once

#include "catalogue/catalogue.h"
#include "data/querycatalogue.h"
#include "data/status.h"
#include "session/failures.h"

#include <QStringList>

#include <functional>

namespace tallowby {

class BoundSource;
class SessionContext;

// The edit panels as the commands see them.
class PanelView {
public:
    virtual ~PanelView() = default;
    virtual void showWeeklyPanel() = 0;
    virtual void hideWeeklyPanel() = 0;
    // Edit Games, with its W and L to choose from, and Copy beside it.
    virtual void showGamesPanel() = 0;
    virtual void hideGamesPanel() = 0;
};

class RecordCommands {
public:
    // weekly: the grid's rows (Data1); games: Edit Games' (Data2). rosterNames: the names the
    // roster list offers, for the note on a name without records.
    RecordCommands(SessionContext& context, BoundSource& weekly, BoundSource& games,
                   PanelView& panels, std::function<QStringList()> rosterNames);

    // The selected night's weekly results in the grid, its figures blanked.
    [[nodiscard]] CommandOutcome weeklyView();
    // Weekly View as the menu and toolbar run it: Edit Games closes first.
    [[nodiscard]] CommandOutcome weeklyViewCommand();
    // A click on a grid row: the week's result to edit, or in a week's matches the match.
    [[nodiscard]] CommandOutcome gridClick(int row, int column);
    // A double-click on a week: its matches.
    [[nodiscard]] CommandOutcome gridDoubleClick();
    // A night option chosen: that night is shown at once. On a failure the night shown so far
    // stays selected and shown; the failure is returned to be told (unless it was).
    [[nodiscard]] CommandOutcome chooseNight(NightId night);

    void teamPoints();
    void playerStats();
    void playerPoints();
    // The grid has read its rows: a figure shown of other rows than it now lists is blanked.
    void blankFiguresOfOtherRows();

private:
    SessionContext& context_;
    BoundSource& weekly_;
    BoundSource& games_;
    PanelView& panels_;
    std::function<QStringList()> rosterNames_;
    QString lastClickedWeek_; // the week of the row clicked just before a double-click
    // The rows each group of figures was counted over, as the grid's record source.
    Query teamPointsRows_;
    Query playerStatsRows_;
    Query playerPointsRows_;
};

} // namespace tallowby
