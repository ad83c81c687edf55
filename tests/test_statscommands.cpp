// Team Points, Player Stats and Player Points on real session files, through the main window and
// without it.
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include "data/boundsource.h"
#include "data/engine.h"
#include "data/querycatalogue.h"
#include "session/recordcommands.h"
#include "session/sessioncontext.h"
#include "session/sessiondocument.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// The six value captions of Player Stats, in the order the figures column of playerStats_data
// gives them: Win, Lose, Percent, % Equal, % Higher, % Lower.
const char* const kStatsValueLabels[] = {"Label23", "Label24", "Label25",
                                         "Label26", "Label27", "Label28"};
// All twelve labels that Player Stats shows: the six value captions above and the six beside them.
// Tests check them as one group, all shown or all hidden.
const char* const kStatsLabels[] = {"Label16", "Label17", "Label18", "Label19",
                                    "Label20", "Label21", "Label23", "Label24",
                                    "Label25", "Label26", "Label27", "Label28"};
// The labels of Player Points. Label33 holds the total and Label31 the points per match, as the
// comparisons below read them.
const char* const kPointsLabels[] = {"Label30", "Label31", "Label32", "Label33"};

// Adds one week row to the Summer session's WeeklyMon table, always against Sharks. The score is a
// QVariant so that a null, text, a fraction or a value too large for the file's score reaches the
// table just as the data row gives it.
void addWeek(const LeagueFolder& league, const QString& week, const QVariant& score) {
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)",
                {week, "Sharks", score});
}

// One match row. The defaults make an equally rated pairing (5 against 5) in week 1 on Monday.
// Brace initialisation follows the field order, so {"Ann", 5, 5, 9, "L", "1", "Tuesday"} puts the
// row in the Tuesday table.
struct Match {
    QString player;
    QVariant rating = 5;
    QVariant opRating = 5;
    QVariant score;
    QVariant winLose;
    QString week = "1";
    QString table = "Monday";
};

// The table name is formatted into the statement, and every value is bound, so a name such as
// O'Neil needs no quoting here.
void addMatch(const LeagueFolder& league, const Match& m) {
    // Gives each inserted match its own Match number. The counter is static and is not reset, so
    // numbers keep rising across data rows and tests within the process.
    static int number = 0;
    league.exec(
        SessionId::Summer,
        QStringLiteral("INSERT INTO %1 (Match, Player, Rating, Opponent, OPRating, Race, "
                       "Score, WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)")
            .arg(m.table),
        {++number, m.player, m.rating, "Opp", m.opRating, "5-5", m.score, m.winLose, m.week});
}

// Matches that must never reach Ann's Monday figures: another player, another night.
void addOtherMatches(const LeagueFolder& league) {
    // Bob's wins, one against an equal rating and one against a lower rating (5 against 4), would
    // raise Ann's win and percentage figures if the player filter let them through.
    addMatch(league, {"Bob", 5, 5, 9, "W"});
    addMatch(league, {"Bob", 5, 4, 9, "W"});
    // Ann's Tuesday loss checks the night filter: a Monday figure that counted it would show one
    // loss too many.
    addMatch(league, {"Ann", 5, 5, 9, "L", "1", "Tuesday"});
}

// Collects the texts of the named labels in the order given, so a single QCOMPARE checks several
// figures at once.
QStringList captions(frmQuillmoor* w, const QList<const char*>& names) {
    QStringList out;
    for (const char* n : names)
        out << label(w, n)->text();
    return out;
}

// Uses isVisibleTo(w), so the check works before the window is shown. It stops at the first label
// whose visibility differs, and an empty list counts as true.
bool allVisible(frmQuillmoor* w, const QList<const char*>& names, bool visible) {
    for (const char* n : names) {
        if (control(w, n)->isVisibleTo(w) != visible)
            return false;
    }
    return true;
}

// Sets only the combo's edit text and does not pick an item. The commands read the text, as
// aTypedNameCountsAsThePickedOne checks for a real typed name.
void choosePlayer(frmQuillmoor* w, const QString& name) {
    control<QComboBox>(w, "Combo1")->setEditText(name);
}

// The panels the commands ask for, as a list of what was asked.
struct PanelRequests : PanelView {
    // Each request is appended in the order the commands make it, so a test can compare the whole
    // sequence.
    QStringList asked;
    void showWeeklyPanel() override { asked << "show weekly"; }
    void hideWeeklyPanel() override { asked << "hide weekly"; }
    void showGamesPanel() override { asked << "show games"; }
    void hideGamesPanel() override { asked << "hide games"; }
};

} // namespace

class StatsCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void teamPointsOverWeeklyScores_data();
    void teamPointsOverWeeklyScores();
    void teamPointsTotalsWhatTheGridShows();
    void teamPointsWritesAPendingEditFirst();
    void teamPointsTellsOfAnEditThatCannotBeWritten();
    void playerStats_data();
    void playerStats();
    void commandsRunWithoutTheWindow();
    void playerPoints_data();
    void playerPoints();
    void nameWithApostropheGetsRealFigures();
    void aTypedNameCountsAsThePickedOne_data();
    void aTypedNameCountsAsThePickedOne();
    void statisticsModeIgnoresTheGridUntilWeeklyView();
    void pointsAndStatisticsLabelsTogether();
    void commandsEndWhenEveryEngineObjectIsClosed();
    void aNameWithoutRecordsIsToldBesideTheFigures_data();
    void aNameWithoutRecordsIsToldBesideTheFigures();
    void figuresOfOtherRowsAreBlanked_data();
    void figuresOfOtherRowsAreBlanked();
    void nothingToCountIsToldBesideTheZero_data();
    void nothingToCountIsToldBesideTheZero();
};

// Worked rows: "plain" gives 12+10+15 = 37 and 37/3 = 12.333, so the average keeps three decimals.
// In "empty counts 0 but divides", the null adds nothing but still counts, so the average is 18/3
// = 6.
void StatsCommandsTest::teamPointsOverWeeklyScores_data() {
    QTest::addColumn<QVariantList>("scores"); // null: no score
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("average");
    const QVariant none;
    QTest::newRow("plain") << QVariantList{12, 10, 15} << "37"
                           << "12.333";
    QTest::newRow("empty counts 0 but divides") << QVariantList{12, none, 6} << "18"
                                                << "6";
    QTest::newRow("empty text") << QVariantList{12, "", 6} << "18"
                                << "6";
    // A score that is not a number repeats the previous score: 8 + 8 + 4 = 20 and 20/3 = 6.667.
    // When it comes first, as in the next row, it adds 0, so the average is 5/2 = 2.5.
    QTest::newRow("not a number repeats") << QVariantList{8, "xx", 4} << "20"
                                          << "6.667";
    QTest::newRow("not a number first") << QVariantList{"xx", 5} << "5"
                                        << "2.5";
    QTest::newRow("no records") << QVariantList{} << "0"
                                << "0";
    QTest::newRow("all empty") << QVariantList{none, none} << "0"
                               << "0";
    // Halves round to even before they are added: 7.5 becomes 8 and 6.5 becomes 6, giving 14, and
    // 14/2 = 7.
    QTest::newRow("halves to even") << QVariantList{7.5, 6.5} << "14"
                                    << "7";
    // The value 40000 cannot be held as a score, so the previous 10 repeats: the total is 20 and
    // the average 10.
    QTest::newRow("out of range repeats") << QVariantList{10, 40000} << "20"
                                          << "10";
    // A score whose addition would overflow the running total adds nothing but still counts: 30000
    // + 5 = 30005 and 30005/3 = 10001.667.
    QTest::newRow("overflow skipped") << QVariantList{30000, 30000, 5} << "30005"
                                      << "10001.667";
    QTest::newRow("negative") << QVariantList{10, -4, 0} << "6"
                              << "2";
}

// Label5 shows the total and Label29 the average. Team Points leaves the weekly source at eof once
// it has counted, and Label6 stays empty.
void StatsCommandsTest::teamPointsOverWeeklyScores() {
    QFETCH(QVariantList, scores);
    QFETCH(QString, total);
    QFETCH(QString, average);
    LeagueFolder league;
    for (qsizetype i = 0; i < scores.size(); ++i)
        addWeek(league, QString::number(i + 1), scores[i]);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    w->teamPoints();
    QCOMPARE(label(w, "Label5")->text(), total);
    QCOMPARE(label(w, "Label29")->text(), average);
    QVERIFY(boundSource(w, "Data1")->eof());
    QCOMPARE(label(w, "Label6")->text(), QString());
    QVERIFY(prompts.unexpected.isEmpty());
}

// The grid decides what Team Points counts. Week 1's matches total 3+4+2 = 9, with an average of
// 9/3 = 3. Ann's week 2 match is not listed, so it is left out.
void StatsCommandsTest::teamPointsTotalsWhatTheGridShows() {
    LeagueFolder league;
    addWeek(league, "1", 50);
    addWeek(league, "2", 60);
    addMatch(league, {"Ann", 5, 5, 3, "W", "1"});
    addMatch(league, {"Bob", 5, 5, 4, "L", "1"});
    addMatch(league, {"Cy", 5, 5, 2, "W", "1"});
    addMatch(league, {"Ann", 5, 5, 10, "W", "2"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    app.doubleClickCell(0, 0); // week 1's matches
    QCOMPARE(app.gridRows().size(), 3);
    w->teamPoints();
    QCOMPARE(captions(w, {"Label5", "Label29"}), (QStringList{"9", "3"}));

    QVERIFY(w->weeklyView().ok());
    // After Weekly View, a single click lists week 2's row alone, so the figures count only its
    // 60: the total is 60 and 60/1 = 60.
    app.clickCell(1, 0); // week 2's row alone
    w->teamPoints();
    QCOMPARE(captions(w, {"Label5", "Label29"}), (QStringList{"60", "60"}));
    QVERIFY(prompts.unexpected.isEmpty());
}

// The 20 typed over week 1's 12 is written before counting. Only week 1's row is in the grid, so
// both the total and the average are 20, while the file keeps week 2's 10.
void StatsCommandsTest::teamPointsWritesAPendingEditFirst() {
    LeagueFolder league;
    addWeek(league, "1", 12);
    addWeek(league, "2", 10);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    app.clickCell(0, 0); // Edit Weekly on week 1
    QLineEdit* score = lineEdit(w, "Text3");
    score->selectAll();
    QTest::keyClicks(score, "20");
    QVERIFY(boundSource(w, "Data1")->hasPendingEdit());

    w->teamPoints();
    QCOMPARE(captions(w, {"Label5", "Label29"}), (QStringList{"20", "20"}));
    QVERIFY(!boundSource(w, "Data1")->hasPendingEdit());
    QVERIFY(boundSource(w, "Data1")->eof());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Score FROM WeeklyMon ORDER BY Week"),
             (QStringList{"20", "10"}));
    QVERIFY(prompts.unexpected.isEmpty());
}

// The pending edit cannot be written because its table is gone: exactly one critical box, answered
// Ok, reports it.
void StatsCommandsTest::teamPointsTellsOfAnEditThatCannotBeWritten() {
    LeagueFolder league;
    addWeek(league, "1", 12);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    app.clickCell(0, 0);
    QLineEdit* score = lineEdit(w, "Text3");
    score->selectAll();
    QTest::keyClicks(score, "20");
    // Dropping the table after the typing makes the write of the pending edit fail when Team
    // Points tries it.
    league.exec(SessionId::Summer, "DROP TABLE WeeklyMon");

    prompts.expectMessage(Answer::Ok);
    w->teamPoints();
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages.first().icon, Icon::Critical);
    // The edit is kept where the user can still see it and save it.
    QVERIFY(boundSource(w, "Data1")->hasPendingEdit());
    QVERIFY(boundSource(w, "Data1")->hasCurrentRecord());
    QCOMPARE(score->text(), QStringLiteral("20"));
    QVERIFY(prompts.unexpected.isEmpty());
    boundSource(w, "Data1")->cancelPending(); // the window may close without asking
}

// Percent is wins/(wins + losses). Each "% Equal", "% Higher" and "% Lower" figure divides the
// wins against that rating by the won and lost matches against it. In "each pass to its label",
// equal is 1/1 = 100, lower (5 against 4: W W L) is 2/3 = 66.667, and higher is 0/1 = 0.
void StatsCommandsTest::playerStats_data() {
    // Ann's Monday matches as rating/opponent's rating/result; an empty result stores no value.
    QTest::addColumn<QStringList>("matches");
    QTest::addColumn<QStringList>("figures"); // Win, Lose, Percent, % Equal, % Higher, % Lower

    QTest::newRow("W W L") << QStringList{"5/5/W", "5/5/W", "5/5/L"}
                           << QStringList{"2", "1", "66.667", "66.667", "0", "0"};
    QTest::newRow("W L L") << QStringList{"5/5/W", "5/5/L", "5/5/L"}
                           << QStringList{"1", "2", "33.333", "33.333", "0", "0"};
    QStringList elevenLosses{"5/6/W"};
    for (int i = 0; i < 11; ++i)
        elevenLosses << "5/6/L";
    QTest::newRow("one win, eleven losses")
        << elevenLosses << QStringList{"1", "11", "8.333", "0", "8.333", "0"};
    QTest::newRow("only wins") << QStringList{"5/5/W", "5/6/W"}
                               << QStringList{"2", "0", "100", "100", "100", "0"};
    QTest::newRow("each pass to its label")
        << QStringList{"5/5/W", "5/4/W", "5/4/W", "5/4/L", "5/6/L"}
        << QStringList{"3", "2", "60", "100", "0", "66.667"};
    // Only an exact "W" or "L" counts. Lower case, blanks, an empty result and "W " with a
    // trailing space count as neither, so the six matches give 1 win and 1 loss, and 1/2 = 50.
    QTest::newRow("lower case and blanks count neither")
        << QStringList{"5/5/W", "5/5/w", "5/5/ ", "5/5/", "5/5/W ", "5/5/L"}
        << QStringList{"1", "1", "50", "50", "0", "0"};
    QTest::newRow("no matches") << QStringList{} << QStringList{"0", "0", "0", "0", "0", "0"};
}

void StatsCommandsTest::playerStats() {
    QFETCH(QStringList, matches);
    QFETCH(QStringList, figures);
    LeagueFolder league;
    addWeek(league, "1", 12);
    addOtherMatches(league);
    // Each entry is split as rating/opponent's rating/result. Every score is 1, and an empty
    // result is stored as null.
    for (const QString& m : matches) {
        const QStringList p = m.split(QLatin1Char('/'));
        addMatch(league, {"Ann", p[0].toInt(), p[1].toInt(), 1,
                          p[2].isEmpty() ? QVariant() : QVariant(p[2])});
    }
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "Ann");

    // Command1 runs Player Stats for the name in the combo.
    AppDriver::click(w, "Command1");
    QCOMPARE(captions(w, {std::begin(kStatsValueLabels), std::end(kStatsValueLabels)}), figures);
    QVERIFY(allVisible(w, {std::begin(kStatsLabels), std::end(kStatsLabels)}, true));
    QVERIFY(allVisible(w, {std::begin(kPointsLabels), std::end(kPointsLabels)}, false));
    QVERIFY(w->state().playerStats);
    // Both sources end on all of the player's games of the night, on the first of them.
    const Query games = buildQuery(QueryId::PlayerGames, NightId::Monday, {"Ann"});
    QCOMPARE(boundSource(w, "Data1")->recordSource(), games);
    QCOMPARE(boundSource(w, "Data2")->recordSource(), games);
    // The grid lists one row per Ann's Monday match, and with no matches the games source is at
    // eof.
    QCOMPARE(app.gridRows().size(), matches.size());
    QCOMPARE(boundSource(w, "Data2")->eof(), matches.isEmpty());
    QVERIFY(prompts.unexpected.isEmpty());
}

// The same commands with no window: the context, two bound sources over the file and the panels
// asked for. The figures are the window's, and a drill-down asks for the panel it opens.
void StatsCommandsTest::commandsRunWithoutTheWindow() {
    // The expected figures, traced: weekly scores 12+9 = 21; Ann's Monday matches 5/5 W, 5/6 L and
    // 5/4 W give 2 wins and 1 loss (66.667), with equal 1/1, higher 0/1 and lower 1/1. Her points
    // are 4+2+7 = 13, and 13/3 = 4.3333.
    LeagueFolder league;
    addWeek(league, "1", 12);
    addWeek(league, "2", 9);
    addOtherMatches(league);
    addMatch(league, {"Ann", 5, 5, 4, "W"});
    addMatch(league, {"Ann", 5, 6, 2, "L", "2"});
    addMatch(league, {"Ann", 5, 4, 7, "W", "2"});
    ScriptedPrompts prompts;
    SessionContext context;
    const QString path = league.sessionPath(SessionId::Summer);
    context.setSession(SessionId::Summer, path);
    context.setSelectedNight(NightId::Monday);
    BoundSource weekly(QStringLiteral("Data1")), games(QStringLiteral("Data2"));
    for (BoundSource* source : {&weekly, &games}) {
        source->setDatabaseName(path);
        // Both sources take their store from the document of the same context. The lambda holds
        // the context by reference, and the context outlives both sources in this function.
        source->setStoreSource(
            [&context](Status* status) { return context.document().sharedStore(status); });
    }
    PanelRequests panels;
    RecordCommands commands(context, weekly, games, panels, [] { return QStringList{"Ann"}; });

    QVERIFY(commands.weeklyView().ok());
    QCOMPARE(weekly.recordCount(), 2);
    commands.teamPoints();
    QCOMPARE(context.figures().teamPointsTotal, QStringLiteral("21"));
    // Click, double-click and click again make four panel requests, compared in order below: show
    // weekly, hide weekly, hide games, show games.
    QVERIFY(commands.gridClick(1, 0).ok());
    QVERIFY(commands.gridDoubleClick().ok());
    QVERIFY(context.weekMatchesMode());
    QCOMPARE(weekly.recordCount(), 2); // Ann's two matches and Bob's none of week 2
    QVERIFY(commands.gridClick(0, 0).ok());
    QCOMPARE(panels.asked, (QStringList{"show weekly", "hide weekly", "hide games", "show games"}));

    context.setPlayer(QStringLiteral("Ann"));
    commands.playerStats();
    const Figures f = context.figures();
    QCOMPARE((QStringList{f.wins, f.losses, f.percentage, f.percentageEqual, f.percentageHigher,
                          f.percentageLower}),
             (QStringList{"2", "1", "66.667", "100", "0", "100"}));
    QCOMPARE(weekly.recordSource(), buildQuery(QueryId::PlayerGames, NightId::Monday, {"Ann"}));
    commands.playerPoints();
    QCOMPARE(context.figures().pointsTotal, QStringLiteral("13"));
    QCOMPARE(context.figures().pointsPerMatch, QStringLiteral("4.3333"));

    // Another night chosen shows it at once, and Edit Games closes with the night it stood on.
    panels.asked.clear();
    // Choosing Tuesday shows Tuesday's weekly rows at once and makes only the request to hide
    // games.
    QVERIFY(commands.chooseNight(NightId::Tuesday).ok());
    QCOMPARE(context.shownNight(), NightId::Tuesday);
    QCOMPARE(weekly.recordSource(), buildQuery(QueryId::WeeklyAll, NightId::Tuesday));
    QCOMPARE(panels.asked, QStringList{"hide games"});
    QVERIFY(prompts.unexpected.isEmpty());
}

// Points per match keeps four decimals. A null or non-numeric score adds nothing but still counts
// as a match: 5+7 = 12 and 12/3 = 4, or 3/2 = 1.5. "two of three" gives 2/3 = 0.6667, and
// fractions add as they are, so 12.5/2 = 6.25.
void StatsCommandsTest::playerPoints_data() {
    QTest::addColumn<QVariantList>("scores"); // of Ann's Monday matches; null: no score
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("perMatch");
    const QVariant none;
    QTest::newRow("empty score is a match") << QVariantList{5, none, 7} << "12"
                                            << "4";
    QTest::newRow("rounded to 4 places") << QVariantList{10, 12, 15} << "37"
                                         << "12.3333";
    QTest::newRow("fractions add") << QVariantList{5.5, 7} << "12.5"
                                   << "6.25";
    QTest::newRow("not a number is a match") << QVariantList{"x", 3} << "3"
                                             << "1.5";
    QTest::newRow("two of three") << QVariantList{2, 0, 0} << "2"
                                  << "0.6667";
    QTest::newRow("no matches") << QVariantList{} << "0"
                                << "0";
}

void StatsCommandsTest::playerPoints() {
    QFETCH(QVariantList, scores);
    QFETCH(QString, total);
    QFETCH(QString, perMatch);
    LeagueFolder league;
    addWeek(league, "1", 12);
    addOtherMatches(league);
    for (const QVariant& s : scores)
        addMatch(league, {"Ann", 5, 5, s, "W"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "Ann");

    // cmdPoints runs Player Points. It shows the points labels, hides the stats labels and clears
    // the playerStats state that Player Stats sets.
    AppDriver::click(w, "cmdPoints");
    QCOMPARE(captions(w, {"Label33", "Label31"}), (QStringList{total, perMatch}));
    QVERIFY(allVisible(w, {std::begin(kPointsLabels), std::end(kPointsLabels)}, true));
    QVERIFY(allVisible(w, {std::begin(kStatsLabels), std::end(kStatsLabels)}, false));
    QVERIFY(!w->state().playerStats);
    const Query games = buildQuery(QueryId::PlayerGames, NightId::Monday, {"Ann"});
    QCOMPARE(boundSource(w, "Data1")->recordSource(), games);
    QCOMPARE(boundSource(w, "Data2")->recordSource(), games);
    QCOMPARE(app.gridRows().size(), scores.size());
    QVERIFY(boundSource(w, "Data2")->eof());
    QVERIFY(prompts.unexpected.isEmpty());
}

// A name holding a quote still matches its rows. Player Stats gives 1 win (5/5) and 1 loss (5/6):
// equal 100, higher 0, no lower. Player Points gives 4+6 = 10 and 10/2 = 5.
void StatsCommandsTest::nameWithApostropheGetsRealFigures() {
    LeagueFolder league;
    addMatch(league, {"O'Neil", 5, 5, 4, "W"});
    addMatch(league, {"O'Neil", 5, 6, 6, "L"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "O'Neil");

    AppDriver::click(w, "Command1");
    QCOMPARE(captions(w, {std::begin(kStatsValueLabels), std::end(kStatsValueLabels)}),
             (QStringList{"1", "1", "50", "100", "0", "0"}));
    AppDriver::click(w, "cmdPoints");
    QCOMPARE(captions(w, {"Label33", "Label31"}), (QStringList{"10", "5"}));
    QVERIFY(prompts.unexpected.isEmpty());
}

void StatsCommandsTest::aTypedNameCountsAsThePickedOne_data() {
    QTest::addColumn<bool>("typed"); // else picked from the list
    QTest::newRow("typed") << true;
    QTest::newRow("picked") << false;
}

// The list's text is the player: a name typed where a person clicks into the list gives the same
// figures as the name picked from it.
void StatsCommandsTest::aTypedNameCountsAsThePickedOne() {
    // Six wins and four losses give 6, 4 and 60 whichever way the name arrives.
    QFETCH(bool, typed);
    LeagueFolder league;
    for (int i = 0; i < 10; ++i)
        addMatch(league, {"Ann", 5, 5, 3, i < 6 ? "W" : "L"});
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Ann'), ('Bob')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // The window is shown and made active because the typed case clicks the line edit with the
    // mouse and then expects it to have focus.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* roster = control<QComboBox>(w, "Combo1");
    QCOMPARE(roster->currentText(), QString());
    if (typed) {
        QLineEdit* line = roster->lineEdit();
        // Clicks near the right end of the combo's line edit, then sends each character with
        // Key_unknown and its text, so only the text reaches the edit.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
        QVERIFY(line->hasFocus());
        for (const QChar c : QStringLiteral("Ann"))
            QTest::sendKeyEvent(QTest::KeyAction::Click, line, Qt::Key_unknown, QString(c), {});
    } else {
        // Home moves to the list's first player and Return picks it. The check below confirms that
        // this is Ann.
        roster->showPopup();
        QTest::keyClick(roster->view(), Qt::Key_Home);
        QTest::keyClick(roster->view(), Qt::Key_Return);
    }
    QCOMPARE(roster->currentText(), QStringLiteral("Ann"));
    AppDriver::click(w, "Command1");
    QCOMPARE(captions(w, {"Label23", "Label24", "Label25"}), (QStringList{"6", "4", "60"}));
    QVERIFY(prompts.unexpected.isEmpty());
}

// After Player Stats, clicks on the grid change neither the rows nor the mode: fmWeekly stays
// hidden and weekMatches stays false. Team Points then counts Ann's two match scores, 3+4 = 7 with
// an average of 3.5.
void StatsCommandsTest::statisticsModeIgnoresTheGridUntilWeeklyView() {
    LeagueFolder league;
    addWeek(league, "1", 12);
    addWeek(league, "2", 10);
    addMatch(league, {"Ann", 5, 5, 3, "W", "1"});
    addMatch(league, {"Ann", 5, 5, 4, "L", "2"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "Ann");

    AppDriver::click(w, "Command1");
    const QStringList annsGames = app.gridRows();
    QCOMPARE(annsGames.size(), 2);
    app.clickCell(0, 0);
    app.doubleClickCell(1, 0);
    QCOMPARE(app.gridRows(), annsGames);
    QVERIFY(!control(w, "fmWeekly")->isVisibleTo(w));
    QVERIFY(!w->state().weekMatches);

    // Team Points now totals the player's match scores.
    w->teamPoints();
    QCOMPARE(captions(w, {"Label5", "Label29"}), (QStringList{"7", "3.5"}));

    // Weekly View leaves statistics mode. The grid lists week|opponent|score again, and a click
    // opens fmWeekly with that week's row alone.
    QVERIFY(w->weeklyView().ok());
    QVERIFY(!w->state().playerStats);
    QCOMPARE(app.gridRows(), (QStringList{"1|Sharks|12", "2|Sharks|10"}));
    app.clickCell(0, 0);
    QVERIFY(control(w, "fmWeekly")->isVisibleTo(w));
    QCOMPARE(app.gridRows(), QStringList{"1|Sharks|12"});
    QVERIFY(prompts.unexpected.isEmpty());
}

// Player Points after Player Stats adds its labels and keeps the stats shown: 1 win and 1 loss
// give 50, and 3+5 = 8 with 8/2 = 4. Pressing Player Stats again hides the points labels.
void StatsCommandsTest::pointsAndStatisticsLabelsTogether() {
    LeagueFolder league;
    addMatch(league, {"Ann", 5, 5, 3, "W"});
    addMatch(league, {"Ann", 5, 5, 5, "L"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "Ann");
    const QList<const char*> stats(std::begin(kStatsLabels), std::end(kStatsLabels));
    const QList<const char*> points(std::begin(kPointsLabels), std::end(kPointsLabels));

    AppDriver::click(w, "Command1");
    AppDriver::click(w, "cmdPoints");
    QVERIFY(allVisible(w, stats, true));
    QVERIFY(allVisible(w, points, true));
    QVERIFY(w->state().playerStats);
    QCOMPARE(captions(w, {"Label23", "Label24", "Label25"}), (QStringList{"1", "1", "50"}));
    QCOMPARE(captions(w, {"Label33", "Label31"}), (QStringList{"8", "4"}));

    AppDriver::click(w, "Command1");
    QVERIFY(allVisible(w, stats, true));
    QVERIFY(allVisible(w, points, false));
    QVERIFY(prompts.unexpected.isEmpty());
}

// Every engine object is closed after each source has had a cursor. Each command then shows zeros,
// and no box appears.
void StatsCommandsTest::commandsEndWhenEveryEngineObjectIsClosed() {
    LeagueFolder league;
    addWeek(league, "1", 12);
    addMatch(league, {"Ann", 5, 5, 3, "W"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "Ann");
    AppDriver::click(w, "cmdPoints"); // every source has had its cursor
    Engine::instance().closeAllEngineObjects();

    w->teamPoints();
    QCOMPARE(captions(w, {"Label5", "Label29"}), (QStringList{"0", "0"}));
    AppDriver::click(w, "Command1");
    QCOMPARE(captions(w, {std::begin(kStatsValueLabels), std::end(kStatsValueLabels)}),
             (QStringList{"0", "0", "0", "0", "0", "0"}));
    AppDriver::click(w, "cmdPoints");
    QCOMPARE(captions(w, {"Label33", "Label31"}), (QStringList{"0", "0"}));
    QVERIFY(prompts.unexpected.isEmpty());
}

// A note suggests a player from the Players table with records that night: "Dave Brenan" differs
// by a letter and "dave brennan" by case. Ann has records only on Tuesday, so she gets a note
// without a suggestion, and no note is shown for an empty name.
void StatsCommandsTest::aNameWithoutRecordsIsToldBesideTheFigures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("note"); // empty: none shown
    QTest::newRow("a slip, Player Stats")
        << "Dave Brenan"
        << "Command1"
        << "No match records of Dave Brenan on Monday. Did you mean Dave Brennan?";
    QTest::newRow("a slip, Player Points")
        << "dave brennan"
        << "cmdPoints"
        << "No match records of dave brennan on Monday. Did you mean Dave Brennan?";
    QTest::newRow("no one close") << "Cy"
                                  << "Command1"
                                  << "No match records of Cy on Monday.";
    QTest::newRow("Tuesday's player") << "Ann"
                                      << "Command1"
                                      << "No match records of Ann on Monday.";
    QTest::newRow("a player with records") << "Dave Brennan"
                                           << "Command1" << QString();
    QTest::newRow("no name") << ""
                             << "cmdPoints" << QString();
}

// Zeros for a name the night has no records of say nothing: the note beside the figures does,
// without a box to dismiss, and Weekly View puts it away with the figures.
void StatsCommandsTest::aNameWithoutRecordsIsToldBesideTheFigures() {
    QFETCH(QString, name);
    QFETCH(QString, command);
    QFETCH(QString, note);
    LeagueFolder league;
    addMatch(league, {"Dave Brennan", 5, 5, 3, "W"});
    addMatch(league, {"Ann", 5, 5, 3, "W", "1", "Tuesday"});
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Ann'), ('Dave Brennan')");
    // Any message box would land in prompts.unexpected, so the note must be the only thing that
    // reports the missing records.
    ScriptedPrompts prompts; // any box would fail the test
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    choosePlayer(w, name);
    AppDriver::click(w, command.toLatin1());
    QLabel* shown = label(w, "lblPlayerNote");
    QCOMPARE(shown->isVisibleTo(w), !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(shown->text(), note);
    // When TALLOWBY_LOOK_DIR is set, the window is saved as a picture named after the data row, so
    // the note can be looked at. Otherwise nothing is written.
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty())
        w->grab().save(look + "/player-note-" + QTest::currentDataTag() + ".png");
    QVERIFY(w->weeklyView().ok());
    QVERIFY(!shown->isVisibleTo(w));
}

// Worked rows: Ann's two matches give team points of 3+5 = 8 and 8/2 = 4, and her stats give 1 and
// 50. Bob's single win gives 1 and 100, with points of 9 and 9/1 = 9. Double-clicking week 1 lists
// all three matches, 3+5+9 = 17 and 17/3 = 5.667, and a click in that list keeps those rows.
void StatsCommandsTest::figuresOfOtherRowsAreBlanked_data() {
    // Steps: "Ann"/"Bob" picks the player, "team", "stats", "points" press the commands,
    // "click" and "double" click the grid's first cell.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown"); // Label5, Label29, Label23, Label25, Label33, Label31

    QTest::newRow("team points of Ann's matches, then Bob's stats")
        << QStringList{"Ann", "stats", "team", "Bob", "stats"}
        << QStringList{"", "", "1", "100", "", ""};
    QTest::newRow("Ann's stats again: the grid lists what was counted")
        << QStringList{"Ann", "stats", "team", "stats"} << QStringList{"8", "4", "1", "50", "", ""};
    QTest::newRow("Ann's stats, then Bob's points")
        << QStringList{"Ann", "stats", "Bob", "points"} << QStringList{"", "", "", "", "9", "9"};
    QTest::newRow("Ann's stats, then her points")
        << QStringList{"Ann", "stats", "points"} << QStringList{"", "", "1", "50", "8", "4"};
    // Player Points leaves the window in weekly mode: a click reads the row's week.
    QTest::newRow("Ann's points, then a click on a week")
        << QStringList{"Ann", "points", "click"} << QStringList{"", "", "", "", "", ""};
    QTest::newRow("team points of the weeks, then one week's matches")
        << QStringList{"team", "double"} << QStringList{"", "", "", "", "", ""};
    QTest::newRow("team points of one week's matches, then Edit Games")
        << QStringList{"double", "team", "click"} << QStringList{"17", "5.667", "", "", "", ""};
}

// A figure beside the grid is of the rows the grid lists: once it lists other rows, the figures
// of the rows before are blanked rather than left to pass for theirs.
void StatsCommandsTest::figuresOfOtherRowsAreBlanked() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    LeagueFolder league;
    addWeek(league, "1", 12);
    addMatch(league, {"Ann", 5, 5, 3, "W"});
    addMatch(league, {"Ann", 5, 5, 5, "L"});
    addMatch(league, {"Bob", 5, 5, 9, "W"});
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // "team" presses Toolbar1's Points button. Any step that is not a command or a click is taken
    // as a player name.
    for (const QString& step : steps) {
        if (step == "team")
            AppDriver::click(control(w, "Toolbar1"), "Points");
        else if (step == "stats")
            AppDriver::click(w, "Command1");
        else if (step == "points")
            AppDriver::click(w, "cmdPoints");
        else if (step == "click")
            app.clickCell(0, 0);
        else if (step == "double")
            app.doubleClickCell(0, 0);
        else
            choosePlayer(w, step);
    }
    // A blank caption here means the figure was cleared once the grid listed other rows.
    QCOMPARE(captions(w, {"Label5", "Label29", "Label23", "Label25", "Label33", "Label31"}), shown);
    QVERIFY(prompts.unexpected.isEmpty());
}

// Percent divides by won and lost matches, so lower case or empty results leave nothing to divide.
// A rating pairing with no matches at all gets "no matches against …" in place of "no won or lost
// matches …".
void StatsCommandsTest::nothingToCountIsToldBesideTheZero_data() {
    // Ann's Monday matches as rating/opponent's rating/result; "-" is a rating left empty, "_" a
    // rating of one blank.
    QTest::addColumn<QStringList>("matches");
    QTest::addColumn<QStringList>("figures"); // Percent, % Equal, % Higher, % Lower
    QTest::addColumn<QStringList>("notes");   // of the same labels

    QTest::newRow("never against a higher rated opponent")
        << QStringList{"5/5/W", "5/4/L"} << QStringList{"50", "100", "0", "0"}
        << QStringList{"", "", "no matches against a higher rated opponent", ""};
    QTest::newRow("none won or lost")
        << QStringList{"5/5/w", "5/6/"} << QStringList{"0", "0", "0", "0"}
        << QStringList{"no won or lost matches",
                       "no won or lost matches against an equally rated opponent",
                       "no won or lost matches against a higher rated opponent",
                       "no matches against a lower rated opponent"};
    // Three losses are counted matches, so their 0 percentages carry no note.
    QTest::newRow("a real 0 is no note")
        << QStringList{"5/5/L", "5/6/L", "5/4/L"} << QStringList{"0", "0", "0", "0"}
        << QStringList{"", "", "", ""};
    // A match without a rating counts in the overall figures only, however the file holds the
    // missing rating.
    QTest::newRow("without a rating")
        << QStringList{"5/5/W", "-/6/W", "5/-/L", "5/_/L"} << QStringList{"50", "100", "0", "0"}
        << QStringList{"3 of 4 matches had no rating; they count in "
                       "Win, Lose and Percent only",
                       "", "no matches against a higher rated opponent",
                       "no matches against a lower rated opponent"};
    QTest::newRow("no matches") << QStringList{} << QStringList{"0", "0", "0", "0"}
                                << QStringList{"no matches",
                                               "no matches against an equally rated opponent",
                                               "no matches against a higher rated opponent",
                                               "no matches against a lower rated opponent"};
}

// The designed labels keep their 0; what it stands for is told by the label's tool tip and to a
// screen reader, and a match without a rating is in none of the percentages against a rating.
void StatsCommandsTest::nothingToCountIsToldBesideTheZero() {
    QFETCH(QStringList, matches);
    QFETCH(QStringList, figures);
    QFETCH(QStringList, notes);
    LeagueFolder league;
    addOtherMatches(league);
    // "-" stores null, "_" stores a single space, and anything else stores the number.
    const auto rating = [](const QString& r) {
        return r == "-"   ? QVariant()
               : r == "_" ? QVariant(QStringLiteral(" "))
                          : QVariant(r.toInt());
    };
    for (const QString& m : matches) {
        const QStringList p = m.split(QLatin1Char('/'));
        addMatch(league, {"Ann", rating(p[0]), rating(p[1]), 1,
                          p[2].isEmpty() ? QVariant() : QVariant(p[2])});
    }
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    choosePlayer(w, "Ann");
    AppDriver::click(w, "Command1");
    // Percent, % Equal, % Higher and % Lower, in the order of the figures and notes columns.
    const QList<const char*> labels{"Label25", "Label26", "Label27", "Label28"};
    QCOMPARE(captions(w, labels), figures);
    // Each note must appear both as the tool tip and as the accessible description, and the same
    // list is compared against both.
    QStringList told, read;
    for (const char* name : labels) {
        told << label(w, name)->toolTip();
        read << label(w, name)->accessibleDescription();
    }
    QCOMPARE(told, notes);
    QCOMPARE(read, notes);

    // Player Points has nothing to divide by only without matches.
    AppDriver::click(w, "cmdPoints");
    // Null or non-numeric scores still count as matches for Player Points, so only an empty match
    // list leaves it nothing to divide by.
    QCOMPARE(label(w, "Label31")->toolTip(),
             matches.isEmpty() ? QStringLiteral("no matches") : QString());
    QVERIFY(prompts.unexpected.isEmpty());
}

// QTEST_MAIN creates the application object and runs every private slot, with each _data function
// feeding its test.
QTEST_MAIN(StatsCommandsTest)
#include "test_statscommands.moc"
