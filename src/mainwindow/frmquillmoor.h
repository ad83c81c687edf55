// The main window: the grid of one night's results, the edit panels, the figures and commands.
#pragma once

#include "catalogue/catalogue.h"
#include "data/boundsource.h"
#include "mainwindow/windowface.h"
#include "session/recordcommands.h"
#include "session/sessioncontext.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace tallowby {

class Commands;
class FileCommands;
class ContextViews;
class DataGrid;
class GamesPanel;
class OpenDialog;
class PlayersPanel;
class WeeklyPanel;

// The window-wide state as the context holds it, under the names the hidden controls show it by.
struct WindowState {
    QString displayName;                  // Text15
    QString fileName;                     // Text17
    QString selectedDayName;              // Text16
    QString shownDayName;                 // Text18
    std::optional<SessionId> openSession; // Option6..Option8
    std::optional<NightId> selectedNight; // Option1..Option5
    bool weekMatches = false;             // Line1 visible
    bool playerStats = false;             // Label16 visible
};

class frmQuillmoor : public QMainWindow, private PanelView {
    Q_OBJECT
public:
    // Builds the window from its design; load() then binds it to the dialog's chosen session.
    frmQuillmoor();
    ~frmQuillmoor() override;

    // The load sequence; reads the session from the dialog's options.
    // checked: the store that checked the chosen file, which the window then works through.
    void load(const OpenDialog& dialog, std::shared_ptr<SessionStore> checked = {});
    // Records the open session (the dialog does this after the load).
    void setOpenSession(SessionId session);

    // What the window shows and works on; its hidden controls and figure labels show it.
    SessionContext& context() const { return *context_; }
    // The window's designed controls.
    const WindowFace& face() const { return face_; }
    // The window's commands: the parts that answer one connect to its action.
    Commands& commands() const { return *commands_; }
    // The commands on the session file as a whole (Clear, Backup, Restore).
    FileCommands& files() const { return *files_; }
    WindowState state() const;
    std::optional<SessionId> currentSession() const { return context_->session(); }
    std::optional<NightId> currentNight() const { return context_->selectedNight(); }

    // Views.
    CommandOutcome weeklyView();
    // The Weekly View command (menu, F5, toolbar): Edit Games stands on a match of the view it
    // leaves and closes with it, its edit written first; an edit that cannot be written keeps
    // the panel open and the view as it was.
    CommandOutcome weeklyViewCommand();
    // A click on a row of the grid, by its place (-1 when no cell was hit).
    CommandOutcome gridClick(int row, int column);
    CommandOutcome gridDoubleClick();
    void nightClicked(NightId night);
    // Another window wrote a week of a night: that night is read anew in the weekly view with the
    // week as the current row, its team points counted and the roster list refilled.
    void showWrittenWeek(NightId night, const QString& week);

    // Fills the roster list from the open session's file.
    void refillRoster();

    // Edit panels.
    void editWeekly();
    void addEditPlayers();

    // Statistics.
    void teamPoints();
    void playerStats();
    void playerPoints();

    // Reports.
    void printWeeklyReport();
    void printPlayerReport();
    void printMatchResults();

    // Session file maintenance.
    void backupSession();
    void restoreSession();
    void clearSession();

    // Auxiliary windows.
    void scoringForm();
    void helpContents();
    void about();
    void changeSession();
    void exitProgram();

    // Writes every pending edit before the window goes away; false when the user chose to keep
    // the window because an edit could not be written.
    bool writePendingEdits();

    // After Undo or Redo: the records shown read again as the file now holds them.
    void showReplayedRecords();

    // Shows a failure with its reason, unless the command told it already.
    void reportFailure(const CommandOutcome& outcome);

signals:
    // The records shown, the open session or the selected night may have changed: after a
    // write, a change of night or session and Weekly View. Windows that follow this one listen.
    void recordsMayHaveChanged();

private:
    BoundSource* data1() const { return data1_; }
    BoundSource* data2() const { return data2_; }
    BoundSource* data3() const { return data3_; }
    DataGrid* grid() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildPanels();
    void buildMenus();
    void buildToolbar();
    template <typename Report> void runReport(Report report);
    void fillRoster(const QString& path);
    // The names of the roster list, as it was last filled.
    QStringList rosterNames() const;
    // The context follows the user's choices and the sources' writes; the views follow it.
    void followContext();
    // After a panel changed the file: the grid (and an open Edit Games) show it as it now is.
    void showFileAsItIs();
    // The panels as the commands on the records show and hide them.
    void showWeeklyPanel() override;
    void hideWeeklyPanel() override;
    void showGamesPanel() override;
    void hideGamesPanel() override;
    void showPendingMark();

    WindowFace face_;
    SessionContext* context_ = nullptr;
    ContextViews* views_ = nullptr;
    BoundSource* data1_ = nullptr;
    BoundSource* data2_ = nullptr;
    BoundSource* data3_ = nullptr;
    DataGrid* grid_ = nullptr;
    WeeklyPanel* weeklyPanel_ = nullptr;
    GamesPanel* gamesPanel_ = nullptr;
    PlayersPanel* playersPanel_ = nullptr;
    Commands* commands_ = nullptr;
    std::unique_ptr<RecordCommands> records_;
    std::unique_ptr<FileCommands> files_;
};

} // namespace tallowby
