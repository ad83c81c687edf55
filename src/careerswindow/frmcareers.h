// The Player Careers window: every player of the league's history, the chosen one's seasons,
// career total, chart and opponents, and each player's standing for the playoffs.
#pragma once

#include "careers/careers.h"
#include "league/leaguerules.h"
#include "season/seasonsummary.h"

#include <QWidget>

#include <memory>

class QCategoryAxis;
class QChartView;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QStandardItemModel;
class QTableView;

namespace tallowby {

class SessionContext;

class frmCareers : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the parent window and closed with it.
    frmCareers(SessionContext& context, QWidget* parent);
    ~frmCareers() override;

    // Reads the league's files again and shows them; the chosen player stays chosen.
    void refresh();
    // Reads again after the events at hand, or when next shown.
    void scheduleRefresh();
    // Shows the player's career (as picking the player in the list does).
    void choosePlayer(const QString& player);
    const QString& chosenPlayer() const { return player_; }

    // The page as it would be printed.
    season::SeasonSummary summary() const;
    void printSummary();
    void saveSummaryAsPdf();
    void exportCsv();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillPlayers();
    void fillSeasons(const careers::Career& career);
    void fillRivals();
    void drawChart(const careers::Career& career);

    SessionContext& context_;
    std::shared_ptr<const careers::Careers> careers_;
    LeagueRules rules_;
    QString player_;
    bool refreshPending_ = false;

    QLabel* sources_ = nullptr;
    QLabel* refused_ = nullptr;
    QTableView* players_ = nullptr;
    QStandardItemModel* playersModel_ = nullptr;
    QLabel* playerTitle_ = nullptr;
    QTableView* seasons_ = nullptr;
    QStandardItemModel* seasonsModel_ = nullptr;
    QLabel* total_ = nullptr;
    QTableView* rivals_ = nullptr;
    QStandardItemModel* rivalsModel_ = nullptr;
    QChartView* chart_ = nullptr;
    QLineSeries* line_ = nullptr;
    QScatterSeries* marks_ = nullptr;
    QCategoryAxis* seasonAxis_ = nullptr;
};

} // namespace tallowby
