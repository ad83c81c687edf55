// The season overview: a night's standings and charts, following the main window.
#pragma once

#include "season/nightrecords.h"
#include "season/seasonsummary.h"
#include "season/standings.h"

#include <QWidget>

class QChartView;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace tallowby {

class frmQuillmoor;

class frmOverview : public QWidget {
    Q_OBJECT
public:
    // A window of its own, owned by the main window and closed with it.
    explicit frmOverview(frmQuillmoor* main);

    // Reads the main window's session and night anew and shows them.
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
    QString pdfName() const;

    frmQuillmoor* main_;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QChartView* teamChart_ = nullptr;
    QChartView* playerChart_ = nullptr;
    QLabel* gaps_ = nullptr;
    QLabel* problem_ = nullptr;

    QString sessionName_;
    QString nightName_;
    season::NightRecords records_;
    QString player_;
    bool refreshPending_ = false;
};

} // namespace tallowby
