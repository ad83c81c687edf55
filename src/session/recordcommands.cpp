#include "session/recordcommands.h"

#include "data/boundsource.h"
#include "session/failures.h"
#include "session/sessioncontext.h"
#include "stats/closenames.h"
#include "stats/playerstats.h"
#include "stats/teampoints.h"

namespace tallowby {

namespace {

// Columns of every record of the source, read from its rows rather than through a field
// repainted per record, one list per column. A pending edit is written by the first move; the
// cursor is then left past the last record. A source without a cursor gives no records.
QList<QStringList> walkColumns(BoundSource& source, const QStringList& columns) {
    QList<QStringList> texts(columns.size());
    if (!source.isOpen())
        return texts;
    goOnPast(source.followReplacedFile());
    goOnPast(source.moveFirst());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int c = source.columnIndex(columns.at(i));
        texts[i].reserve(source.recordCount());
        for (int row = 0; row < source.recordCount(); ++row)
            texts[i] << source.cellText(row, c);
    }
    // An edit that stayed pending keeps its row current, so that it can still be written.
    if (!source.hasPendingEdit())
        source.setPastEnd();
    return texts;
}

QStringList walkColumn(BoundSource& source, const QString& column) {
    return walkColumns(source, {column}).first();
}

// Gives the games source the player's query. True when it now holds that query's rows: rows left
// over from a failed refresh belong to another query.
bool readPlayerQuery(BoundSource& games, const Query& query) {
    if (query.isEmpty())
        return false;
    games.setRecordSource(query);
    return games.refresh().ok();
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

PassResults walkPass(BoundSource& games, bool rated) {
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

RecordCommands::RecordCommands(SessionContext& context, BoundSource& weekly, BoundSource& games,
                               PanelView& panels, std::function<QStringList()> rosterNames)
    : context_(context), weekly_(weekly), games_(games), panels_(panels),
      rosterNames_(std::move(rosterNames)) {}

// These commands go on past every failing step of the figures, which are only a read-out. An
// edit that cannot be written is the exception: it is told once up front rather than passed over
// by each move that tries it again.

CommandOutcome RecordCommands::weeklyView() {
    Figures blank = context_.figures();
    blank.clearTeamPoints();
    // The player figures go out of sight and keep their texts.
    blank.playerStatsShown = false;
    blank.playerPointsShown = false;
    context_.setFigures(blank);
    const std::optional<NightId> n = context_.selectedNight();
    if (!n)
        return Status::failure(QStringLiteral("No league night is selected."));
    context_.setShownNight(n);
    if (CommandOutcome o = writeEdits({&weekly_}, OnRefusedEdit::Stop); !o)
        return o;
    weekly_.setRecordSource(buildQuery(QueryId::WeeklyAll, *n));
    if (Status s = weekly_.refresh(); !s)
        return s;
    context_.setView(RecordView::WeeklyResults);
    context_.setWeekMatchesMode(false);
    return {};
}

CommandOutcome RecordCommands::weeklyViewCommand() {
    if (CommandOutcome o = writeEdits({&games_}, OnRefusedEdit::Stop); !o)
        return o;
    panels_.hideGamesPanel();
    return weeklyView();
}

// A click anywhere on a row stands for that row's record: its week and its player are read from
// the row, not from the cell that happened to be under the mouse.
CommandOutcome RecordCommands::gridClick(int row, int column) {
    const auto rowText = [this, row, column](const char* name) {
        const int c = weekly_.columnIndex(QLatin1String(name));
        return weekly_.cellText(row, c >= 0 ? c : column);
    };
    const QString week = rowText("Week");
    const qint64 rowid = weekly_.rowidAt(row);
    const QString table = weekly_.table();
    lastClickedWeek_ = week;
    if (context_.figures().playerStatsShown)
        return {};
    const std::optional<NightId> n = context_.selectedNight();
    if (!n)
        return {};
    if (context_.weekMatchesMode()) {
        panels_.showGamesPanel();
        if (CommandOutcome o = writeEdits({&games_}, OnRefusedEdit::Stop); !o)
            return o;
        games_.setRecordSource(
            buildQuery(QueryId::PlayerGameOfWeek, *n, {rowText("Player"), week}));
        if (Status s = games_.refresh(); !s)
            return s;
        // A player who played twice that week has two rows here: stand on the one clicked. A
        // row the query does not find (no player written in it) leaves no record to edit.
        if (games_.moveToRowid(rowid).ok() || games_.recordCount() == 0)
            return {};
        games_.setPastEnd();
        return {};
    }
    panels_.showWeeklyPanel();
    if (CommandOutcome o = writeEdits({&weekly_}, OnRefusedEdit::Stop); !o)
        return o;
    weekly_.setRecordSource(buildQuery(QueryId::WeeklyOfWeek, *n, {week}));
    if (Status s = weekly_.refresh(); !s)
        return s;
    // Two weekly rows may carry the same week; the one clicked is the one edited.
    if (rowid >= 0 && table.compare(weekly_.table(), Qt::CaseInsensitive) == 0)
        goOnPast(weekly_.moveToRowid(rowid));
    return {};
}

CommandOutcome RecordCommands::gridDoubleClick() {
    if (context_.weekMatchesMode() || context_.figures().playerStatsShown)
        return {};
    panels_.hideWeeklyPanel();
    panels_.hideGamesPanel();
    const std::optional<NightId> n = context_.selectedNight();
    if (!n)
        return {};
    if (CommandOutcome o = writeEdits({&weekly_}, OnRefusedEdit::Stop); !o)
        return o;
    weekly_.setRecordSource(buildQuery(QueryId::MatchesOfWeek, *n, {lastClickedWeek_}));
    if (Status s = weekly_.refresh(); !s)
        return s;
    context_.setView(RecordView::WeekMatches);
    context_.setWeekMatchesMode(true);
    return {};
}

// Every command works on the night selected, so a chosen night is shown at once: the grid, the
// panels and the figures then never belong to a night other than the one the option names.
CommandOutcome RecordCommands::chooseNight(NightId id) {
    const std::optional<NightId> shown = context_.shownNight();
    context_.setSelectedNight(id);
    if (shown == id)
        return {};
    const Query shownSource = weekly_.recordSource();
    // Edit Games stands on a match of the night shown so far: it closes with that night.
    CommandOutcome s = writeEdits({&games_}, OnRefusedEdit::Stop);
    if (s)
        s = weeklyView();
    if (s) {
        panels_.hideGamesPanel();
        return {};
    }
    // An edit that could not be written, or a night that could not be read, leaves the grid on
    // the night shown so far; the option goes back to it.
    if (shown) {
        context_.setSelectedNight(shown);
        context_.setShownNight(shown);
        weekly_.setRecordSource(shownSource);
    }
    return s;
}

void RecordCommands::blankFiguresOfOtherRows() {
    // Figures out of sight keep their texts, as Weekly View leaves them.
    const Query& listed = weekly_.recordSource();
    Figures figures = context_.figures();
    if (listed != teamPointsRows_)
        figures.clearTeamPoints();
    if (figures.playerStatsShown && listed != playerStatsRows_)
        figures.clearPlayerStats();
    if (figures.playerPointsShown && listed != playerPointsRows_)
        figures.clearPlayerPoints();
    context_.setFigures(figures);
}

void RecordCommands::teamPoints() {
    teamPointsRows_ = weekly_.recordSource();
    writeEdits({&weekly_}, OnRefusedEdit::GoOn);
    const QStringList scores = walkColumn(weekly_, QStringLiteral("Score"));
    const TeamPointsFigures f = teamPointsOf(scores);
    Figures figures = context_.figures();
    figures.teamPointsTotal = teamPointsTotalText(f);
    figures.teamPointsAverage = teamPointsAverageText(f);
    figures.teamPointsAverageNote =
        scores.isEmpty() ? QStringLiteral("no records listed to average") : QString();
    context_.setFigures(figures);
}

void RecordCommands::playerStats() {
    Figures figures = context_.figures();
    figures.playerStatsShown = true;
    figures.playerPointsShown = false;
    figures.clearPlayerStats();
    context_.setFigures(figures);

    writeEdits({&weekly_, &games_}, OnRefusedEdit::GoOn);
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
        const bool fresh =
            readPlayerQuery(games_, playerQuery(context_.selectedNight(), p.id, context_.player()));
        const PassResults walked =
            fresh ? walkPass(games_, p.kind != RatedAgainst::Any) : PassResults();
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
        noRecordsNote(context_.selectedNight(), context_.player(), records, rosterNames_());
    context_.setView(RecordView::PlayerMatches);
    context_.setFigures(figures);
    playerStatsRows_ =
        playerQuery(context_.selectedNight(), QueryId::PlayerGames, context_.player());
    if (!playerStatsRows_.isEmpty())
        weekly_.setRecordSource(playerStatsRows_);
    goOnPast(games_.refresh());
    goOnPast(weekly_.refresh());
}

void RecordCommands::playerPoints() {
    Figures shown = context_.figures();
    shown.playerPointsShown = true;
    context_.setFigures(shown);

    writeEdits({&weekly_, &games_}, OnRefusedEdit::GoOn);
    const Query query =
        playerQuery(context_.selectedNight(), QueryId::PlayerGames, context_.player());
    playerPointsRows_ = query;
    if (!query.isEmpty()) {
        weekly_.setRecordSource(query);
        goOnPast(weekly_.refresh());
    }
    const bool fresh = readPlayerQuery(games_, query);
    const QStringList scores = fresh ? walkColumn(games_, QStringLiteral("Score")) : QStringList();
    const PlayerPointsTexts f = playerPointsTexts(playerPointsOf(scores));
    // The grid's new rows may have blanked figures of other rows meanwhile.
    Figures figures = context_.figures();
    figures.pointsPerMatch = f.perMatch;
    figures.pointsTotal = f.total;
    figures.pointsPerMatchNote = scores.isEmpty() ? QStringLiteral("no matches") : QString();
    figures.playerNote =
        noRecordsNote(context_.selectedNight(), context_.player(),
                      fresh ? static_cast<int>(scores.size()) : -1, rosterNames_());
    context_.setView(RecordView::PlayerMatches);
    context_.setFigures(figures);
}

} // namespace tallowby
