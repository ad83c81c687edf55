// The main window: the grid of one night's results, the edit panels, the figures and commands.
#pragma once

#include "catalogue/catalogue.h"
#include "data/boundsource.h"

#include <QMainWindow>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace tallowby {

class Commands;
class DataGrid;
class GamesPanel;
class OpenDialog;
class PlayersPanel;
class WeeklyPanel;

// The window-wide state, read from the controls that hold it.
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

class frmQuillmoor : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window from its design; load() then binds it to the dialog's chosen session.
    frmQuillmoor();
    ~frmQuillmoor() override;

    // The load sequence; reads the session from the dialog's options.
    void load(const OpenDialog& dialog);
    // Records the open session in the hidden options (the dialog does this after the load).
    void setOpenSession(SessionId session);

    WindowState state() const;
    std::optional<SessionId> currentSession() const; // by the hidden options
    std::optional<NightId> currentNight() const;     // by the night options

    BoundSource* data1() const { return data1_; }
    BoundSource* data2() const { return data2_; }
    BoundSource* data3() const { return data3_; }
    DataGrid* grid() const { return grid_; }

    template <typename T = QWidget> T* control(const char* name) const {
        return findChild<T*>(QLatin1String(name));
    }
    QLabel* label(const char* name) const;
    QLineEdit* text(const char* name) const;

    // Views.
    Status weeklyView();
    // A click on a row of the grid, by its place (-1 when no cell was hit).
    Status gridClick(int row, int column);
    Status gridDoubleClick();
    void nightClicked(NightId night);

    // Roster list.
    void Combo();        // fills the list from the session chosen in the dialog
    void refillRoster(); // fills it from the session of the hidden options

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
    // The same before another command that needs them written; the question asks whether to go
    // on without the edit.
    bool writePendingEdits(const QString& goOnQuestion);

    // After a clear: the emptied night in the weekly view, and no figures of the removed records.
    void showClearedNight();

    // Shows a failure with its reason; a failure without a reason was already shown.
    void reportFailure(const Status& status);

    // Writes the source's pending edit; a failure is shown at once (the typed text stays), and
    // the result is then a failure without a reason.
    Status saveEdits(BoundSource* source);

signals:
    // The records shown, the open session or the selected night may have changed: after a
    // write, a change of night or session and Weekly View. Windows that follow this one listen.
    void recordsMayHaveChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void buildPanels();
    void buildMenus();
    void buildToolbar();
    void fillRoster(const QString& path);
    void announceChanges();
    // After a panel changed the file: the grid (and an open Edit Games) show it as it now is.
    void showFileAsItIs();

    BoundSource* data1_ = nullptr;
    BoundSource* data2_ = nullptr;
    BoundSource* data3_ = nullptr;
    DataGrid* grid_ = nullptr;
    WeeklyPanel* weeklyPanel_ = nullptr;
    GamesPanel* gamesPanel_ = nullptr;
    PlayersPanel* playersPanel_ = nullptr;
    Commands* commands_ = nullptr;
    QString lastClickedWeek_; // the week of the row clicked just before a double-click
};

} // namespace tallowby
