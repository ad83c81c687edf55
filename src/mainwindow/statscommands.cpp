// Team Points, Player Stats and Player Points: walk the bound sources, put the figures into the
// context.
#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "stats/playerstats.h"
#include "stats/teampoints.h"

namespace tallowby {

namespace {

// One column of every record of the source, read from its rows rather than through a field
// repainted per record. A pending edit is written by the first move; the cursor is then left
// past the last record. A source without a cursor gives no records.
QStringList walkColumn(BoundSource* source, const QString& column) {
    if (!source->isOpen())
        return {};
    (void)source->followReplacedFile();
    (void)source->moveFirst();
    const int c = source->columnIndex(column);
    QStringList texts;
    texts.reserve(source->recordCount());
    for (int row = 0; row < source->recordCount(); ++row)
        texts << source->cellText(row, c);
    // An edit that stayed pending keeps its row current, so that it can still be written.
    if (!source->hasPendingEdit())
        source->setPastEnd();
    return texts;
}

// Gives both sources the player's query, Data2 first, and refreshes Data1 then Data2. True when
// Data2 now holds that query's rows: rows left over from a failed refresh belong to another query.
bool showPlayerQuery(BoundSource* data1, BoundSource* data2, std::optional<NightId> night,
                     QueryId id, const QString& player) {
    if (!night)
        return false;
    const Query query = buildQuery(id, *night, {player});
    data2->setRecordSource(query);
    data1->setRecordSource(query);
    (void)data1->refresh();
    return data2->refresh().ok();
}

} // namespace

// These commands go on past every failing step, the figures being only a read-out. An edit that
// cannot be written is the exception: it is told once up front rather than passed over by each
// move that tries it again.

void frmQuillmoor::teamPoints() {
    (void)saveEdits(data1_);
    const TeamPointsFigures f = teamPointsOf(walkColumn(data1_, QStringLiteral("Score")));
    Figures figures = context_->figures();
    figures.teamPointsTotal = teamPointsTotalText(f);
    figures.teamPointsAverage = teamPointsAverageText(f);
    context_->setFigures(figures);
}

void frmQuillmoor::playerStats() {
    Figures figures = context_->figures();
    figures.playerStatsShown = true;
    figures.playerPointsShown = false;
    for (QString Figures::*value :
         {&Figures::wins, &Figures::losses, &Figures::percentage, &Figures::percentageEqual,
          &Figures::percentageHigher, &Figures::percentageLower})
        (figures.*value).clear();
    context_->setFigures(figures);

    (void)saveEdits(data1_);
    (void)saveEdits(data2_);
    const QString player = context_->player();
    const std::pair<QueryId, QString Figures::*> passes[] = {
        {QueryId::PlayerGamesEqual, &Figures::percentageEqual},
        {QueryId::PlayerGamesLower, &Figures::percentageLower},
        {QueryId::PlayerGamesHigher, &Figures::percentageHigher},
        {QueryId::PlayerGames, &Figures::percentage}};
    for (const auto& [id, percentage] : passes) {
        const bool fresh = showPlayerQuery(data1_, data2_, context_->selectedNight(), id, player);
        const WinLossTexts f = winLossTexts(
            winLossOf(fresh ? walkColumn(data2_, QStringLiteral("WinLose")) : QStringList()));
        if (id == QueryId::PlayerGames) {
            figures.losses = f.losses;
            figures.wins = f.wins;
        }
        figures.*percentage = f.percentage;
    }
    context_->setView(RecordView::PlayerMatches);
    context_->setFigures(figures);
    (void)data2_->refresh();
    (void)data1_->refresh();
}

void frmQuillmoor::playerPoints() {
    Figures figures = context_->figures();
    figures.playerPointsShown = true;
    context_->setFigures(figures);

    (void)saveEdits(data1_);
    (void)saveEdits(data2_);
    const bool fresh = showPlayerQuery(data1_, data2_, context_->selectedNight(),
                                       QueryId::PlayerGames, context_->player());
    const PlayerPointsTexts f = playerPointsTexts(
        playerPointsOf(fresh ? walkColumn(data2_, QStringLiteral("Score")) : QStringList()));
    figures.pointsPerMatch = f.perMatch;
    figures.pointsTotal = f.total;
    context_->setView(RecordView::PlayerMatches);
    context_->setFigures(figures);
}

} // namespace tallowby
