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

// Columns of every record of the source, read from its rows rather than through a field
// repainted per record, one list per column. A pending edit is written by the first move; the
// cursor is then left past the last record. A source without a cursor gives no records.
QList<QStringList> walkColumns(BoundSource* source, const QStringList& columns) {
    QList<QStringList> texts(columns.size());
    if (!source->isOpen())
        return texts;
    goOnPast(source->followReplacedFile());
    goOnPast(source->moveFirst());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = source->columnIndex(columns.at(i));
        texts[i].reserve(source->recordCount());
        for (int row = 0; row < source->recordCount(); ++row)
            texts[i] << source->cellText(row, c);
    }
    // An edit that stayed pending keeps its row current, so that it can still be written.
    if (!source->hasPendingEdit())
        source->setPastEnd();
    return texts;
}

QStringList walkColumn(BoundSource* source, const QString& column) {
    return walkColumns(source, {column}).first();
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

// The results of the walked matches, and how many of them had no rating. A pass against rated
// opponents leaves those out: a blank rating is no rating, though the file compares it as text.
struct PassResults {
    QStringList results;
    int matches = 0;
    int unrated = 0;
};

PassResults walkPass(BoundSource* games, bool rated) {
    const QList<QStringList> walked = walkColumns(
        games, {QStringLiteral("WinLose"), QStringLiteral("Rating"), QStringLiteral("OPRating")});
    PassResults pass;
    for (qsizetype row = 0; row < walked[0].size(); ++row) {
        if (!hasRatings(walked[1].at(row), walked[2].at(row))) {
            ++pass.unrated;
            if (rated)
                continue;
        }
        pass.results << walked[0].at(row);
        ++pass.matches;
    }
    return pass;
}

} // namespace

// These commands go on past every failing step, the figures being only a read-out. An edit that
// cannot be written is the exception: it is told once up front rather than passed over by each
// move that tries it again.

QStringList frmQuillmoor::rosterNames() const {
    QStringList names;
    const QComboBox* list = face_.Combo1;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    return names;
}

void frmQuillmoor::blankFiguresOfOtherRows() {
    // Figures out of sight keep their texts, as Weekly View leaves them.
    const Query& listed = data1_->recordSource();
    Figures figures = context_->figures();
    if (listed != teamPointsRows_)
        figures.clearTeamPoints();
    if (figures.playerStatsShown && listed != playerStatsRows_)
        figures.clearPlayerStats();
    if (figures.playerPointsShown && listed != playerPointsRows_)
        figures.clearPlayerPoints();
    context_->setFigures(figures);
}

void frmQuillmoor::teamPoints() {
    teamPointsRows_ = data1_->recordSource();
    goOnPast(writeEdits({data1_}, OnRefusedEdit::GoOn));
    const QStringList scores = walkColumn(data1_, QStringLiteral("Score"));
    const TeamPointsFigures f = teamPointsOf(scores);
    Figures figures = context_->figures();
    figures.teamPointsTotal = teamPointsTotalText(f);
    figures.teamPointsAverage = teamPointsAverageText(f);
    figures.teamPointsAverageNote =
        scores.isEmpty() ? QStringLiteral("no records listed to average") : QString();
    context_->setFigures(figures);
}

void frmQuillmoor::playerStats() {
    Figures figures = context_->figures();
    figures.playerStatsShown = true;
    figures.playerPointsShown = false;
    figures.clearPlayerStats();
    context_->setFigures(figures);

    goOnPast(writeEdits({data1_}, OnRefusedEdit::GoOn));
    goOnPast(writeEdits({data2_}, OnRefusedEdit::GoOn));
    struct Pass {
        QueryId id;
        RatedAgainst kind;
        QString Figures::*percentage;
        QString Figures::*note;
    };
    const Pass passes[] = {
        {QueryId::PlayerGamesEqual, RatedAgainst::Equal, &Figures::percentageEqual,
         &Figures::percentageEqualNote},
        {QueryId::PlayerGamesLower, RatedAgainst::Lower, &Figures::percentageLower,
         &Figures::percentageLowerNote},
        {QueryId::PlayerGamesHigher, RatedAgainst::Higher, &Figures::percentageHigher,
         &Figures::percentageHigherNote},
        {QueryId::PlayerGames, RatedAgainst::Any, &Figures::percentage, &Figures::percentageNote}};
    // Only the games source is walked: the grid is given the player's matches once, at the end.
    int records = 0;
    for (const Pass& p : passes) {
        const bool fresh = readPlayerQuery(
            data2_, playerQuery(context_->selectedNight(), p.id, context_->player()));
        const PassResults walked =
            fresh ? walkPass(data2_, p.kind != RatedAgainst::Any) : PassResults();
        const WinLossFigures counted = winLossOf(walked.results);
        const WinLossTexts f = winLossTexts(counted);
        QString note = nothingCountedNote(p.kind, walked.matches, counted);
        if (p.kind == RatedAgainst::Any) {
            figures.losses = f.losses;
            figures.wins = f.wins;
            const QString unrated = unratedNote(walked.unrated, walked.matches);
            note = note.isEmpty() || unrated.isEmpty() ? note + unrated
                                                       : note + QStringLiteral("; ") + unrated;
            records = fresh ? walked.matches : -1;
        }
        figures.*p.percentage = f.percentage;
        figures.*p.note = note;
    }
    figures.playerNote =
        noRecordsNote(context_->selectedNight(), context_->player(), records, rosterNames());
    context_->setView(RecordView::PlayerMatches);
    context_->setFigures(figures);
    playerStatsRows_ =
        playerQuery(context_->selectedNight(), QueryId::PlayerGames, context_->player());
    if (!playerStatsRows_.isEmpty())
        data1_->setRecordSource(playerStatsRows_);
    goOnPast(data2_->refresh());
    goOnPast(data1_->refresh());
}

void frmQuillmoor::playerPoints() {
    Figures shown = context_->figures();
    shown.playerPointsShown = true;
    context_->setFigures(shown);

    goOnPast(writeEdits({data1_}, OnRefusedEdit::GoOn));
    goOnPast(writeEdits({data2_}, OnRefusedEdit::GoOn));
    const Query query =
        playerQuery(context_->selectedNight(), QueryId::PlayerGames, context_->player());
    playerPointsRows_ = query;
    if (!query.isEmpty()) {
        data1_->setRecordSource(query);
        goOnPast(data1_->refresh());
    }
    const bool fresh = readPlayerQuery(data2_, query);
    const QStringList scores = fresh ? walkColumn(data2_, QStringLiteral("Score")) : QStringList();
    const PlayerPointsTexts f = playerPointsTexts(playerPointsOf(scores));
    // The grid's new rows may have blanked figures of other rows meanwhile.
    Figures figures = context_->figures();
    figures.pointsPerMatch = f.perMatch;
    figures.pointsTotal = f.total;
    figures.pointsPerMatchNote = scores.isEmpty() ? QStringLiteral("no matches") : QString();
    figures.playerNote = noRecordsNote(context_->selectedNight(), context_->player(),
                                       fresh ? static_cast<int>(scores.size()) : -1, rosterNames());
    context_->setView(RecordView::PlayerMatches);
    context_->setFigures(figures);
}

} // namespace tallowby
