// The season overview: a night's standings and charts, following the session context.
#pragma once

#include "league/leaguerules.h"
#include "season/nightchanges.h"
#include "season/nightrecords.h"
#include "season/seasonsummary.h"
#include "season/standings.h"
#include "season/teamhistory.h"

#include <QWidget>

#include <map>
#include <memory>

class QChartView;
class QLineSeries;
class QValueAxis;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace tallowby {

class SessionContext;
namespace season {
class BrokenLine;
class WeekAxis;
} // namespace season

class frmOverview : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the parent window and closed with it.
    frmOverview(SessionContext& context, QWidget* parent);
    ~frmOverview() override;

    // Reads the context's session and night anew and shows them.
    void refresh();

    // The player whose progress the player chart shows.
    const QString& chosenPlayer() const { return player_; }

    // The page as it would be printed, with the charts as they are shown.
    season::SeasonSummary summary() const;

    void printSummary();
    void saveSummaryAsPdf();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void scheduleRefresh();
    void fillStandings(const std::vector<season::Standing>& standings);
    void drawTeamChart();
    void drawPlayerChart();
    void choosePlayer(const QString& player);
    QString shownPlace() const; // the session and the night, for titles
    QString pdfName() const;

    SessionContext& context_;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QChartView* teamChart_ = nullptr;
    QChartView* playerChart_ = nullptr;
    QLabel* gaps_ = nullptr;
    QLabel* problem_ = nullptr;
    season::WeekAxis* teamWeeks_ = nullptr;
    QValueAxis* teamScore_ = nullptr;
    std::unique_ptr<season::BrokenLine> scores_;
    QLineSeries* average_ = nullptr;
    season::WeekAxis* playerWeeks_ = nullptr;
    QValueAxis* percentAxis_ = nullptr;
    QValueAxis* pointsAxis_ = nullptr;
    std::unique_ptr<season::BrokenLine> percentage_, percentHigher_, pointsPerMatch_;

    QString sessionName_;
    QString nightName_;
    season::NightChanges* nightChanges_;
    season::NightRecords records_;
    std::map<QString, season::Expectation> expected_; // by player
    QString player_;
    LeagueRules rules_;
    bool refreshPending_ = false;
};

} // namespace tallowby
