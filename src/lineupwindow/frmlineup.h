// The line-up window: tonight's roster and boxes, the opponent, the cap, and every legal
// line-up ranked by the wins the team can expect, with the sheet to print.
#pragma once

#include "league/leaguerules.h"
#include "lineup/lineups.h"
#include "lineup/lineupsheet.h"
#include "lineup/tonight.h"
#include "odds/winmodel.h"
#include "season/teamhistory.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;

namespace tallowby {

class SessionContext;
class LineUpModel;

class frmLineup : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the parent window and closed with it.
    frmLineup(SessionContext& context, QWidget* parent);
    ~frmLineup() override;

    // Reads the session's records and the league's rules anew; the boxes ticked stay ticked
    // for the players still on the roster.
    void refresh();

    const lineup::Ranking& ranking() const { return ranking_; }
    const std::vector<lineup::Player>& roster() const { return roster_; }
    // The line-up chosen in the list as the sheet prints it; empty players when none is.
    lineup::LineUpSheet sheet() const;

    void printSheet();
    void saveSheetAsPdf();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct RosterRow {
        QLabel* name = nullptr;
        QSpinBox* rating = nullptr;
        QCheckBox* available = nullptr;
        QCheckBox* mustPlay = nullptr;
        QCheckBox* played = nullptr;
        QLabel* chance = nullptr;
    };
    void scheduleRefresh();
    void buildRoster();
    void readBoxes();
    // Works out each player's chance against the chosen opponent, then ranks the line-ups.
    void rerank();
    void showOpponentPlayers();
    QString place() const;

    SessionContext& context_;
    LeagueRules rules_;
    season::TeamHistory history_;
    odds::MatchTally tally_;
    odds::WinModel model_;
    lineup::RaceChart races_;
    std::vector<lineup::LikelyOpponent> likely_;
    std::vector<lineup::Player> roster_;
    std::map<QString, int> recordedRatings_; // as the records gave them, by player
    lineup::Ranking ranking_;

    QLabel* problem_ = nullptr;
    QLabel* rulesLabel_ = nullptr;
    QComboBox* opponent_ = nullptr;
    QLabel* opponentPlayers_ = nullptr;
    QWidget* rosterBox_ = nullptr;
    QGridLayout* rosterGrid_ = nullptr;
    std::vector<RosterRow> rows_;
    QLabel* verdict_ = nullptr;
    QTableView* list_ = nullptr;
    LineUpModel* listModel_ = nullptr;
    QLabel* basis_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* pdf_ = nullptr;
    bool filling_ = false;
    bool refreshPending_ = false;
};

} // namespace tallowby
