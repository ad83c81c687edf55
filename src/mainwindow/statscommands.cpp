// Team Points, Player Stats and Player Points: walk the bound sources, put the figures into the
// context.
#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "mainwindow/failures.h"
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
    goOnPast(source->followReplacedFile());
    goOnPast(source->moveFirst());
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

// Gives the games source the player's query. True when it now holds that query's rows: rows left
// over from a failed refresh belong to another query.
bool readPlayerQuery(BoundSource* games, const Query& query) {
    if (query.isEmpty())
        return false;
    games->setRecordSource(query);
    return games->refresh().ok();
}

Query playerQuery(std::optional<NightId> night, QueryId id, const QString& player) {
    return night ? buildQuery(id, *night, {player}) : Query();
}

} // namespace

// These commands go on past every failing step, the figures being only a read-out. An edit that
// cannot be written is the exception: it is told once up front rather than passed over by each
// move that tries it again.

void frmQuillmoor::teamPoints() {
    goOnPast(saveEdits(data1_));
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

    goOnPast(saveEdits(data1_));
    goOnPast(saveEdits(data2_));
    const std::pair<QueryId, QString Figures::*> passes[] = {
        {QueryId::PlayerGamesEqual, &Figures::percentageEqual},
        {QueryId::PlayerGamesLower, &Figures::percentageLower},
        {QueryId::PlayerGamesHigher, &Figures::percentageHigher},
        {QueryId::PlayerGames, &Figures::percentage}};
    // Only the games source is walked: the grid is given the player's matches once, at the end.
    for (const auto& [id, percentage] : passes) {
        const bool fresh =
            readPlayerQuery(data2_, playerQuery(context_->selectedNight(), id, context_->player()));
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
    if (const Query all =
            playerQuery(context_->selectedNight(), QueryId::PlayerGames, context_->player());
        !all.isEmpty())
        data1_->setRecordSource(all);
    goOnPast(data2_->refresh());
    goOnPast(data1_->refresh());
}

void frmQuillmoor::playerPoints() {
    Figures figures = context_->figures();
    figures.playerPointsShown = true;
    context_->setFigures(figures);

    goOnPast(saveEdits(data1_));
    goOnPast(saveEdits(data2_));
    const Query query =
        playerQuery(context_->selectedNight(), QueryId::PlayerGames, context_->player());
    if (!query.isEmpty()) {
        data1_->setRecordSource(query);
        goOnPast(data1_->refresh());
    }
    const bool fresh = readPlayerQuery(data2_, query);
    const PlayerPointsTexts f = playerPointsTexts(
        playerPointsOf(fresh ? walkColumn(data2_, QStringLiteral("Score")) : QStringList()));
    figures.pointsPerMatch = f.perMatch;
    figures.pointsTotal = f.total;
    context_->setView(RecordView::PlayerMatches);
    context_->setFigures(figures);
}

} // namespace tallowby
