// Team Points, Player Stats and Player Points: walk the bound sources, put the figures into the
// context.
#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "mainwindow/failures.h"

#include "stats/closenames.h"
#include "stats/playerstats.h"
#include "stats/teampoints.h"
#include <QComboBox>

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

// Figures of a name without a single record of the night are zeros of nobody: the note says so,
// and names the roster's player the name is close to.
QString noRecordsNote(std::optional<NightId> night, const QString& player, int records,
                      const QStringList& roster) {
    // A count of -1: the records could not be read, which says nothing of the name.
    if (records != 0 || !night || player.trimmed().isEmpty())
        return {};
    QString note = QStringLiteral("No match records of %1 on %2.")
                       .arg(player, QLatin1String(tallowby::night(*night).dayName));
    if (const std::optional<QString> meant = closeName(player, roster))
        note += QStringLiteral(" Did you mean %1?").arg(*meant);
    return note;
}

} // namespace

// These commands go on past every failing step, the figures being only a read-out. An edit that
// cannot be written is the exception: it is told once up front rather than passed over by each
// move that tries it again.

QStringList frmQuillmoor::rosterNames() const {
    QStringList names;
    const auto* list = control<QComboBox>("Combo1");
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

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
    int records = 0;
    for (const auto& [id, percentage] : passes) {
        const bool fresh =
            readPlayerQuery(data2_, playerQuery(context_->selectedNight(), id, context_->player()));
        const QStringList results =
            fresh ? walkColumn(data2_, QStringLiteral("WinLose")) : QStringList();
        const WinLossTexts f = winLossTexts(winLossOf(results));
        if (id == QueryId::PlayerGames) {
            figures.losses = f.losses;
            figures.wins = f.wins;
            records = fresh ? static_cast<int>(results.size()) : -1;
        }
        figures.*percentage = f.percentage;
    }
    figures.playerNote =
        noRecordsNote(context_->selectedNight(), context_->player(), records, rosterNames());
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
    const QStringList scores = fresh ? walkColumn(data2_, QStringLiteral("Score")) : QStringList();
    const PlayerPointsTexts f = playerPointsTexts(playerPointsOf(scores));
    figures.pointsPerMatch = f.perMatch;
    figures.pointsTotal = f.total;
    figures.playerNote = noRecordsNote(context_->selectedNight(), context_->player(),
                                       fresh ? static_cast<int>(scores.size()) : -1, rosterNames());
    context_->setView(RecordView::PlayerMatches);
    context_->setFigures(figures);
}

} // namespace tallowby
