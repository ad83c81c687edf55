// The three edit panels: a week's result, a player's match, and the roster.
#pragma once

#include "data/sessionstore.h"
#include "mainwindow/editpanel.h"

#include <vector>

namespace tallowby {

// Edit Weekly (fmWeekly): the weekly source's current record.
class WeeklyPanel : public EditPanel {
    Q_OBJECT
public:
    WeeklyPanel(QWidget* window, const WindowFace& face, BoundSource* weekly);

protected:
    void buttonClicked(PanelButton button) override;

private:
    // A week typed that the night already has a result for is saved only when the user says so.
    bool weekMayBeSaved();
    // The matches of the current week, when the user wants them deleted with its result.
    std::vector<SessionStore::Removal> matchesToDeleteToo();
};

// Edit Games (Frame2): the games source's current record, with Copy from the roster list.
class GamesPanel : public EditPanel {
    Q_OBJECT
public:
    // Copy takes the name chosen in the roster list (Combo1).
    GamesPanel(QWidget* window, const WindowFace& face, BoundSource* games);

protected:
    void buttonClicked(PanelButton button) override;

private:
    void copy();
};

// Add/Edit Players (fmPlayers): the roster, one name at a time, with < and >.
class PlayersPanel : public EditPanel {
    Q_OBJECT
public:
    PlayersPanel(QWidget* window, const WindowFace& face, BoundSource* players);

protected:
    void buttonClicked(PanelButton button) override;

private:
    void next();
    void previous();
};

} // namespace tallowby
