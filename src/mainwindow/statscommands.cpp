// Team Points, Player Stats and Player Points: walk the bound sources, fill the labels.
#include "mainwindow/frmquillmoor.h"

#include "data/querycatalogue.h"
#include "stats/playerstats.h"
#include "stats/teampoints.h"

#include <QComboBox>
#include <QLabel>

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
    label("Label5")->setText(teamPointsTotalText(f));
    label("Label29")->setText(teamPointsAverageText(f));
}

void frmQuillmoor::playerStats() {
    for (const char* name : {"Label16", "Label17", "Label18", "Label19", "Label20", "Label21",
                             "Label23", "Label24", "Label25", "Label26", "Label27", "Label28"})
        control(name)->show();
    for (const char* name : {"Label23", "Label24", "Label25", "Label26", "Label27", "Label28"})
        label(name)->setText(QString());
    for (const char* name : {"Label30", "Label31", "Label32", "Label33"})
        control(name)->hide();

    (void)saveEdits(data1_);
    (void)saveEdits(data2_);
    const QString player = control<QComboBox>("Combo1")->currentText();
    const std::pair<QueryId, const char*> passes[] = {{QueryId::PlayerGamesEqual, "Label26"},
                                                      {QueryId::PlayerGamesLower, "Label28"},
                                                      {QueryId::PlayerGamesHigher, "Label27"},
                                                      {QueryId::PlayerGames, "Label25"}};
    for (const auto& [id, percentLabel] : passes) {
        const bool fresh = showPlayerQuery(data1_, data2_, currentNight(), id, player);
        const WinLossTexts f = winLossTexts(
            winLossOf(fresh ? walkColumn(data2_, QStringLiteral("WinLose")) : QStringList()));
        if (id == QueryId::PlayerGames) {
            label("Label24")->setText(f.losses);
            label("Label23")->setText(f.wins);
        }
        label(percentLabel)->setText(f.percentage);
    }
    (void)data2_->refresh();
    (void)data1_->refresh();
}

void frmQuillmoor::playerPoints() {
    for (const char* name : {"Label30", "Label31", "Label32", "Label33"})
        control(name)->show();

    (void)saveEdits(data1_);
    (void)saveEdits(data2_);
    const bool fresh = showPlayerQuery(data1_, data2_, currentNight(), QueryId::PlayerGames,
                                       control<QComboBox>("Combo1")->currentText());
    const PlayerPointsTexts f = playerPointsTexts(
        playerPointsOf(fresh ? walkColumn(data2_, QStringLiteral("Score")) : QStringList()));
    label("Label31")->setText(f.perMatch);
    label("Label33")->setText(f.total);
}

} // namespace tallowby
