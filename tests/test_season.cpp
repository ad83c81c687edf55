// The season overview, its charts, the printed summary and the CSV export, on real session files.
#include "support/appdriver.h"
#include "support/csvreadback.h"
#include "support/keyboard.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include "data/engine.h"
#include "data/sqlitehandle.h"
#include "reports/recordingsurface.h"
#include "season/nightrecords.h"
#include "season/seasonsummary.h"
#include "season/standings.h"
#include "season/teamhistory.h"
#include "seasonwindow/frmoverview.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>

using namespace tallowby;
using namespace tallowby::test;

namespace {

const QString kOneil = QStringLiteral("Pat O'Neil");
const QString kQuoted = QStringLiteral("Jo \"Ace\" Park, Jr.");
const QString kAccented = QStringLiteral("José Núñez");

struct Match {
    QString table;
    QString player;
    QVariant rating;
    QVariant opRating;
    QVariant score;
    QVariant winLose;
    QString week;
};

// A Summer season on Monday and Thursday whose figures take every turn the statistics have:
// fractions, scores that are no number, results in lower case, no result, equal, higher and
// lower rated opponents, a player with no match won or lost.
void fillSeason(const LeagueFolder& league) {
    const QList<Match> matches{
        {"Monday", "Al", 5, 5, 3, "W", "1"},
        {"Monday", "Al", 5, 6, 1.5, "L", "2"},
        {"Monday", "Al", 5, 4, 2, "W", "3"},
        {"Monday", "Al", 5, 7, "forfeit", "W", "10"},
        {"Monday", kOneil, 4, 6, 2.25, "W", "1"},
        {"Monday", kOneil, 4, 4, 0, "L", "2"},
        {"Monday", kOneil, 4, 3, 1, "w", "3"},
        {"Monday", kQuoted, 6, 5, QVariant(), QVariant(), "1"},
        {"Monday", kQuoted, 6, 5, 3, "W", "2"},
        {"Monday", kQuoted, 6, 7, 1, "L", "2"},
        {"Monday", kAccented, 3, 3, 1, "L", "1"},
        {"Thursday", "Al", 5, 5, 1, "L", "1"},
        {"Thursday", "Bea", 6, 7, 2, "W", "1"},
        {"Thursday", "Bea", 6, 5, 3, "W", "2"},
        {"Monday", "Cy", 5, 5, 2, "W", "2"},
    };
    int number = 0;
    for (const Match& m : matches) {
        league.exec(
            SessionId::Summer,
            QStringLiteral("INSERT INTO %1 (Match, Player, Rating, Opponent, OPRating, "
                           "Race, Score, WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)")
                .arg(m.table),
            {++number, m.player, m.rating, "Opp", m.opRating, "4/5", m.score, m.winLose, m.week});
    }
    const QList<QVariantList> weeks{{"1", "Sharks", 10},
                                    {"2", "Cue Balls", 7.5},
                                    {"10", "Rack 'em", 12},
                                    {"3", "Eight \"Ball\"", "forfeit"}};
    for (const QVariantList& w : weeks)
        league.exec(SessionId::Summer,
                    "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)", w);
    league.exec(SessionId::Summer, "INSERT INTO WeeklyThur (Week, Opponent, Score) VALUES (?,?,?)",
                {"1", "Sharks", 4});
    for (const QString& p :
         {QStringLiteral("Al"), kOneil, kQuoted, kAccented, QStringLiteral("Bea")})
        league.exec(SessionId::Summer, "INSERT INTO Players (Players) VALUES (?)", {p});
}

// A control of a window by its object name, as the design names it.
template <typename T = QWidget> T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}

void triggerMenuItem(frmQuillmoor* w, const char* name) {
    auto* action = w->findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action && action->isVisible() && action->isEnabled(), name);
    action->trigger();
}

frmOverview* openOverview(frmQuillmoor* w) {
    triggerMenuItem(w, "mnuOverview");
    auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
    if (overview && !overview->isVisible())
        return nullptr;
    return overview;
}

// Lets the overview read again after what the main window just did.
void settle() {
    QCoreApplication::processEvents();
}

QTableView* standingsTable(frmOverview* o) {
    return o->findChild<QTableView*>(QStringLiteral("tblStandings"));
}

QStringList headings(frmOverview* o) {
    QAbstractItemModel* m = standingsTable(o)->model();
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The table's rows as shown, top to bottom.
QList<QStringList> standingRows(frmOverview* o) {
    QTableView* t = standingsTable(o);
    QAbstractItemModel* m = t->model();
    QList<QStringList> rows;
    for (int v = 0; v < m->rowCount(); ++v) {
        const int r = t->verticalHeader()->logicalIndex(v);
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

QStringList standingOf(frmOverview* o, const QString& player) {
    for (const QStringList& row : standingRows(o)) {
        if (row.first() == player)
            return row;
    }
    return {};
}

QList<QPointF> seriesPoints(QChartView* view, const QString& name) {
    for (QAbstractSeries* s : view->chart()->series()) {
        if (auto* scatter = qobject_cast<QScatterSeries*>(s); scatter && s->name() == name)
            return scatter->points();
    }
    return {};
}

QChartView* chart(frmOverview* o, const char* name) {
    return o->findChild<QChartView*>(QLatin1String(name));
}

// The texts a chart draws, as drawn (a title too long for its room is cut short).
QStringList drawnTexts(QChartView* view) {
    QStringList texts;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            texts << text->toPlainText();
    }
    return texts;
}

QStringList pressedCaptions(frmQuillmoor* w, const char* button, const QList<const char*>& labels) {
    AppDriver::click(w, button);
    QStringList out;
    for (const char* l : labels)
        out << child<QLabel>(w, l)->text();
    return out;
}

void pressToolbar(frmQuillmoor* w, const char* toolbar, const char* key) {
    auto* button = child<QToolBar>(w, toolbar)->findChild<QToolButton*>(QLatin1String(key));
    QVERIFY2(button && button->isVisible(), key);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Every file of a folder with a digest of its bytes.
QStringList folderState(const QString& folder) {
    QStringList state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable ") + path};
        state << it.fileName() + QLatin1Char(' ') +
                     QString::fromLatin1(
                         QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
    }
    state.sort();
    return state;
}

QList<QStringList> split(const QStringList& rows) {
    QList<QStringList> out;
    for (const QString& r : rows)
        out << r.split(QLatin1Char('|'));
    return out;
}

// A night's records from rows "player|result|score|week|opponent", the opponent rated "="
// equal, ">" higher or "<" lower; each text kept once, as the reader keeps them.
season::NightRecords nightOf(const QStringList& rows) {
    season::NightRecords night;
    const auto id = [&night](const QString& text) {
        if (!night.texts.contains(text))
            night.texts << text;
        return static_cast<int>(night.texts.indexOf(text));
    };
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        night.matches.push_back(
            {id(f[0]), id(f[1]), id(f[2]), id(f[3]), f[4] == "=", f[4] == ">", f[4] == "<"});
    }
    return night;
}

// Points as "week@place=value", "-" for a week without a value.
QStringList pointTexts(const std::vector<season::WeekPoint>& points) {
    QStringList out;
    for (const season::WeekPoint& p : points)
        out << QStringLiteral("%1@%2=%3")
                   .arg(p.week, QString::number(p.place),
                        p.value ? QString::number(*p.value) : QStringLiteral("-"));
    return out;
}

} // namespace

class SeasonTest : public QObject {
    Q_OBJECT
private slots:
    void oddsReadEveryRatingAsItsText();
    void standingsShowWhatPlayerStatsAndPointsShow_data();
    void standingsShowWhatPlayerStatsAndPointsShow();
    void standingsSortByTheirValues();
    void standingsShowNoFigureWhereNothingCounts();
    void teamChartWeekOrder_data();
    void teamChartWeekOrder();
    void weeksWithoutResult_data();
    void weeksWithoutResult();
    void aWeekWithoutResultIsNamedInTheOverviewAndSummary();
    void teamAverageOfAnySize_data();
    void teamAverageOfAnySize();
    void standingsCountPastTheShortRange();
    void playerProgressWeekByWeek_data();
    void playerProgressWeekByWeek();
    void ctrlGOpensTheOverview();
    void overviewFollowsTheNightAndSavedEdits();
    void overviewReadsWhatAnotherProgramChanged_data();
    void overviewReadsWhatAnotherProgramChanged();
    void aFileMadeToRunCodeAfterItWasReadIsRefused_data();
    void aFileMadeToRunCodeAfterItWasReadIsRefused();
    void chartsHoldTheWeeksFigures();
    void summaryPrintsOnOnePage();
    void rowsLeftOffThePageAreToldByWhatTheyAre_data();
    void rowsLeftOffThePageAreToldByWhatTheyAre();
    void overviewFitsASmallScreen();
    void exportFromTheMenuReadsBackAsTheTables();
    void exportWritesTheTypedWeekFirst();
    void exportStopsWhenTheTypedWeekCannotBeWritten();
    void exportFromTheToolNeverOverwrites();
    void exportOfAnOlderFormatFileTellsTheImport();
};

void SeasonTest::standingsShowWhatPlayerStatsAndPointsShow_data() {
    QTest::addColumn<QString>("nightOption");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("player");
    QTest::newRow("Monday, wins, losses, a score no number") << "Option1"
                                                             << "Monday"
                                                             << "Al";
    QTest::newRow("Monday, an apostrophe, lower-case w") << "Option1"
                                                         << "Monday" << kOneil;
    QTest::newRow("Monday, quotes and a comma, no result") << "Option1"
                                                           << "Monday" << kQuoted;
    QTest::newRow("Monday, accents, nothing won") << "Option1"
                                                  << "Monday" << kAccented;
    QTest::newRow("Thursday, the same name on another night") << "Option4"
                                                              << "Thursday"
                                                              << "Al";
    QTest::newRow("Thursday, against higher and lower") << "Option4"
                                                        << "Thursday"
                                                        << "Bea";
}

void SeasonTest::standingsShowWhatPlayerStatsAndPointsShow() {
    QFETCH(QString, nightOption);
    QFETCH(QString, table);
    QFETCH(QString, player);
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, nightOption.toLatin1().constData());
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    settle();
    QCOMPARE(headings(overview),
             (QStringList{"Player", "Matches", "Win", "Lose", "Percent", "% Equal", "% Higher",
                          "% Lower", "Total Points", "per/Match", "No Rating", "Expected Wins",
                          "Actual Wins", "Needed", "Weeks Left", "Playoffs"}));

    typeInto(child(w, "Combo1"), player);
    QStringList stats = pressedCaptions(
        w, "Command1", {"Label23", "Label24", "Label25", "Label26", "Label27", "Label28"});
    // A percentage the main window shows as 0 with nothing to count (its tool tip says so) is no
    // figure in the standings.
    for (int i = 2; i < 6; ++i) {
        const char* const percentLabels[] = {"Label25", "Label26", "Label27", "Label28"};
        if (!child<QLabel>(w, percentLabels[i - 2])->toolTip().isEmpty()) {
            QCOMPARE(stats[i], QStringLiteral("0"));
            stats[i] = QStringLiteral("-");
        }
    }
    const QStringList points = pressedCaptions(w, "cmdPoints", {"Label33", "Label31"});
    settle();
    const QStringList matches = league.rows(
        SessionId::Summer, QStringLiteral("SELECT count(*) FROM %1 WHERE Player = ?").arg(table),
        {player});
    // The expected and actual wins and the marks for the playoffs follow the season's figures.
    QCOMPARE(standingOf(overview, player).mid(0, 11),
             QStringList{player} + matches + stats + points + QStringList{"0"});
    // One row per player of the night, none of another night.
    const QStringList players =
        league.rows(SessionId::Summer, QStringLiteral("SELECT DISTINCT Player FROM %1").arg(table));
    QCOMPARE(standingRows(overview).size(), players.size());
}

void SeasonTest::standingsSortByTheirValues() {
    LeagueFolder league;
    fillSeason(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    // Highest percentage first, by value: "100" above "75", as texts would not have it.
    QStringList byPercent;
    for (const QStringList& row : standingRows(overview))
        byPercent << row.at(4);
    QCOMPARE(byPercent, (QStringList{"100", "75", "50", "50", "0"}));

    // A click on a heading sorts by it, and a second click the other way.
    QHeaderView* header = standingsTable(overview)->horizontalHeader();
    const QPoint matchesHeading(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, matchesHeading);
    QStringList byMatches;
    for (const QStringList& row : standingRows(overview))
        byMatches << row.at(1);
    QStringList ascending = byMatches;
    std::sort(ascending.begin(), ascending.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList descending(ascending.rbegin(), ascending.rend());
    QVERIFY2(byMatches == ascending || byMatches == descending, qPrintable(byMatches.join(',')));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, matchesHeading);
    QStringList again;
    for (const QStringList& row : standingRows(overview))
        again << row.at(1);
    QCOMPARE(again, byMatches == ascending ? descending : ascending);
}

// A percentage with no match won or lost behind it is "-", never 0, and sorts below every real
// figure whichever way; a match without a rating counts in the overall figures only.
void SeasonTest::standingsShowNoFigureWhereNothingCounts() {
    LeagueFolder league;
    const QList<Match> matches{
        {"Monday", "Al", 5, 6, 1, "W", "1"},          {"Monday", "Bo", 5, 4, 1, "L", "1"},
        {"Monday", "Cy", QVariant(), 6, 1, "W", "1"}, // no rating of his own
        {"Monday", "Cy", 5, " ", 1, "L", "2"},        // an opponent's rating of one blank
        {"Monday", "Di", 5, 5, 1, "w", "1"},          // neither won nor lost
    };
    int number = 0;
    for (const Match& m : matches)
        league.exec(
            SessionId::Summer,
            "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
            "WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)",
            {++number, m.player, m.rating, "Opp", m.opRating, "4/5", m.score, m.winLose, m.week});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    settle();

    // Percent, % Equal, % Higher, % Lower, and No Rating.
    const auto figures = [overview](const QString& player) {
        const QStringList row = standingOf(overview, player);
        return row.mid(4, 4) << row.value(10);
    };
    QCOMPARE(figures("Al"), (QStringList{"100", "-", "100", "-", "0"}));
    QCOMPARE(figures("Bo"), (QStringList{"0", "-", "-", "0", "0"}));
    QCOMPARE(figures("Cy"), (QStringList{"50", "-", "-", "-", "2"}));
    QCOMPARE(figures("Di"), (QStringList{"-", "-", "-", "-", "0"}));
    const QAbstractItemModel* model = standingsTable(overview)->model();
    const QModelIndexList di = model->match(model->index(0, 0), Qt::DisplayRole, "Di");
    QVERIFY(!di.isEmpty());
    const QModelIndex higher = model->index(di.first().row(), 6);
    QCOMPARE(higher.data(Qt::ToolTipRole).toString(),
             QStringLiteral("no won or lost matches against a higher rated opponent"));
    QCOMPARE(higher.data(Qt::AccessibleTextRole), higher.data(Qt::ToolTipRole));

    const auto percents = [overview] {
        QStringList column;
        for (const QStringList& row : standingRows(overview))
            column << row.at(4);
        return column;
    };
    QCOMPARE(percents(), (QStringList{"100", "50", "0", "-"}));
    QHeaderView* header = standingsTable(overview)->horizontalHeader();
    const QPoint percentHeading(header->sectionViewportPosition(4) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, percentHeading);
    QCOMPARE(percents(), (QStringList{"0", "50", "100", "-"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, percentHeading);
    QCOMPARE(percents(), (QStringList{"100", "50", "0", "-"}));
    // The printed summary shows the table's season figures as they are.
    QVERIFY(overview->summary().rows.contains(standingOf(overview, "Di").mid(0, 11)));
}

void SeasonTest::overviewFollowsTheNightAndSavedEdits() {
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    QCOMPARE(overview->windowTitle(), QStringLiteral("Season Overview - Summer Session, Monday"));
    QCOMPARE(standingRows(overview).size(), 5);

    AppDriver::click(w, "Option4");
    settle();
    QCOMPARE(overview->windowTitle(), QStringLiteral("Season Overview - Summer Session, Thursday"));
    QCOMPARE(standingRows(overview).size(), 2);
    QCOMPARE(seriesPoints(chart(overview, "chartTeam"), "Score"), (QList<QPointF>{{1, 4}}));

    // A week added and saved through Edit Weekly shows at once in the team chart.
    triggerMenuItem(w, "mnuWeeklyView");
    triggerMenuItem(w, "mnuEditWeekly");
    pressToolbar(w, "Toolbar2", "Add");
    typeInto(child<QLineEdit>(w, "Text1"), "2");
    typeInto(child<QLineEdit>(w, "Text2"), "Sharks");
    typeInto(child<QLineEdit>(w, "Text3"), "9");
    pressToolbar(w, "Toolbar2", "Save");
    settle();
    QCOMPARE(seriesPoints(chart(overview, "chartTeam"), "Score"), (QList<QPointF>{{1, 4}, {2, 9}}));

    // So does a match record's result changed and saved: Bea's win of week 2 turned to a loss.
    app.doubleClickCell(1, 0); // week 2's matches
    settle();
    QCOMPARE(standingOf(overview, "Bea").at(4), QStringLiteral("100"));
    app.clickCell(0, 1);
    typeInto(child(w, "Combo2"), "L");
    prompts.expectMessage(Answer::Yes); // "You entered Week number 2 is this correct?"
    pressToolbar(w, "Toolbar3", "Save");
    settle();
    QCOMPARE(league.rows(SessionId::Summer, "SELECT WinLose FROM Thursday WHERE Player = 'Bea' "
                                            "ORDER BY Week"),
             (QStringList{"W", "L"}));
    QCOMPARE(standingOf(overview, "Bea").mid(2, 3), (QStringList{"1", "1", "50"}));
    QVERIFY(prompts.allAnswered());

    // Clear Session empties the night: so does the overview, though the grid waits for a view.
    triggerMenuItem(w, "mnuClear");
    auto* clear = w->findChild<QDialog*>(QStringLiteral("ClearDialog"));
    QVERIFY(clear && clear->isVisible());
    AppDriver::click(clear, "OKButton");
    settle();
    QCOMPARE(standingRows(overview), QList<QStringList>());
    QCOMPARE(seriesPoints(chart(overview, "chartTeam"), "Score"), QList<QPointF>());
}

void SeasonTest::overviewReadsWhatAnotherProgramChanged_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("drillDown"); // else Weekly View
    QTest::addColumn<QStringList>("cy"); // wins, losses, percent
    // A result changed in place keeps the file's size: only the file itself can tell.
    QTest::newRow("result changed, then a drill-down")
        << "UPDATE Monday SET WinLose = 'L' WHERE Player = 'Cy'" << true
        << QStringList{"0", "1", "0"};
    QTest::newRow("record added, then Weekly View")
        << "INSERT INTO Monday (Match, Player, Rating, OPRating, Score, WinLose, Week) "
           "VALUES (20, 'Cy', 5, 5, 1, 'L', '3')"
        << false << QStringList{"1", "1", "50"};
}

// The overview leaves its figures as they are while the grid only reads, and reads the night
// again once the file holds other records, whoever wrote them.
void SeasonTest::overviewReadsWhatAnotherProgramChanged() {
    QFETCH(QString, change);
    QFETCH(bool, drillDown);
    QFETCH(QStringList, cy);
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    const QStringList before{"1", "0", "100"};
    QCOMPARE(standingOf(overview, "Cy").mid(2, 3), before);
    app.doubleClickCell(0, 0);
    settle();
    triggerMenuItem(w, "mnuWeeklyView");
    settle();
    QCOMPARE(standingOf(overview, "Cy").mid(2, 3), before);

    league.exec(SessionId::Summer, change);
    if (drillDown)
        app.doubleClickCell(0, 0);
    else
        triggerMenuItem(w, "mnuWeeklyView");
    settle();
    QCOMPARE(standingOf(overview, "Cy").mid(2, 3), cy);
    QVERIFY(prompts.allAnswered());
}

void SeasonTest::aFileMadeToRunCodeAfterItWasReadIsRefused_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("named"); // in the refusal
    QTest::newRow("trigger") << "CREATE TRIGGER Mark AFTER UPDATE ON Monday BEGIN SELECT 1; END"
                             << "trigger";
    QTest::newRow("index on an expression") << "CREATE INDEX ByName ON Monday (lower(Player))"
                                            << "ByName";
    QTest::newRow("computed column") << "ALTER TABLE Monday ADD COLUMN Twice AS (Score * 2)"
                                     << "computed";
}

// The night is read many times while the overview is open; a file that passed once and was then
// given code of its own is refused at the next reading like any other.
void SeasonTest::aFileMadeToRunCodeAfterItWasReadIsRefused() {
    QFETCH(QString, change);
    QFETCH(QString, named);
    LeagueFolder league;
    fillSeason(league);
    const QString path = league.sessionPath(SessionId::Summer);
    season::NightRecords records;
    QVERIFY(season::readNightRecords(path, NightId::Monday, &records));
    QVERIFY(!records.matches.empty());

    league.exec(SessionId::Summer, change);
    const Status refused = season::readNightRecords(path, NightId::Monday, &records);
    QVERIFY(!refused);
    QVERIFY2(refused.error().contains(named), qPrintable(refused.error()));
    QVERIFY(records.matches.empty());
}

// The team chart's weeks: numbers in number order at their own places, equal numbers in the
// records' order, weeks that are no number after them in text order, one apart.
void SeasonTest::teamChartWeekOrder_data() {
    QTest::addColumn<QStringList>("weeks"); // "week:score" in the records' order
    QTest::addColumn<QStringList>("points");
    QTest::newRow("numbers as numbers, not texts")
        << QStringList{"10:1", "2:2", "1:3"} << QStringList{"1@1=3", "2@2=2", "10@10=1"};
    QTest::newRow("equal numbers keep the records' order")
        << QStringList{"2:1", "02:2", "1:3"} << QStringList{"1@1=3", "2@2=1", "02@2=2"};
    QTest::newRow("a fraction of a week")
        << QStringList{"2:1", "1.5:2"} << QStringList{"1.5@1.5=2", "2@2=1"};
    QTest::newRow("texts after the numbers, in text order, one apart")
        << QStringList{"b:1", "3:2", "a:3", "1:4"}
        << QStringList{"1@1=4", "3@3=2", "a@4=3", "b@5=1"};
    QTest::newRow("a text met twice shares its place")
        << QStringList{"x:1", "x:2", "2:3"} << QStringList{"2@2=3", "x@3=1", "x@3=2"};
    QTest::newRow("no number at all") << QStringList{"b:1", "a:2"} << QStringList{"a@1=2", "b@2=1"};
    QTest::newRow("a score that is no number has no value")
        << QStringList{"1:forfeit", "2:", "3:7.5"} << QStringList{"1@1=-", "2@2=-", "3@3=7.5"};
    QTest::newRow("no weeks") << QStringList{} << QStringList{};
}

void SeasonTest::teamChartWeekOrder() {
    QFETCH(QStringList, weeks);
    QFETCH(QStringList, points);
    std::vector<season::WeekResult> results;
    for (const QString& w : weeks)
        results.push_back({w.section(':', 0, 0), QStringLiteral("Opp"), w.section(':', 1)});
    QCOMPARE(pointTexts(season::teamScores(results)), points);
}

// The weeks whose matches have no result to go with them, found as the grid finds a week's
// matches: by the very text of the week.
void SeasonTest::weeksWithoutResult_data() {
    QTest::addColumn<QStringList>("results");    // weeks of the weekly results
    QTest::addColumn<QStringList>("matchWeeks"); // weeks of the match records, in their order
    QTest::addColumn<QStringList>("withoutResult");
    QTest::newRow("every week has its result")
        << QStringList{"1", "2"} << QStringList{"1", "2", "2"} << QStringList{};
    QTest::newRow("a week of matches only")
        << QStringList{"1"} << QStringList{"1", "4", "4"} << QStringList{"4"};
    QTest::newRow("03 is not 3") << QStringList{"3"} << QStringList{"03"} << QStringList{"03"};
    QTest::newRow("in week order")
        << QStringList{"1"} << QStringList{"10", "4", "1"} << QStringList{"4", "10"};
    QTest::newRow("a result without matches")
        << QStringList{"1", "2"} << QStringList{"1"} << QStringList{};
}

void SeasonTest::weeksWithoutResult() {
    QFETCH(QStringList, results);
    QFETCH(QStringList, matchWeeks);
    QFETCH(QStringList, withoutResult);
    QStringList rows;
    for (const QString& week : matchWeeks)
        rows << QStringLiteral("Al|W|1|%1|=").arg(week);
    season::NightRecords night = nightOf(rows);
    for (const QString& week : results)
        night.weeks.push_back({week, QStringLiteral("Opp"), QStringLiteral("5")});
    QCOMPARE(season::weeksWithoutResult(night), withoutResult);
}

// Matches left of a week whose result is gone count for the players: the overview and the
// summary say which week that is rather than mix them in without a word.
void SeasonTest::aWeekWithoutResultIsNamedInTheOverviewAndSummary() {
    LeagueFolder league;
    fillSeason(league);
    league.exec(SessionId::Summer, "INSERT INTO Monday (Match, Player, Score, WinLose, Week) "
                                   "VALUES (1, 'Al', 2, 'W', '4')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    const QString note = QStringLiteral("No score as a number in week 3. Week 4: no result "
                                        "entered; the players' figures count its matches.");
    QCOMPARE(overview->findChild<QLabel*>(QStringLiteral("lblGaps"))->text(), note);
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty())
        overview->grab().save(look + "/overview-no-result.png");
    RecordingPrinter printer;
    setPrintSetup(&printer);
    AppDriver::click(overview, "cmdPrint");
    setPrintSetup(nullptr);
    QCOMPARE(printer.documents.size(), size_t(1));
    // The note takes as many lines as the paper's width asks for.
    QVERIFY(printer.documents.front()->lines().join(' ').contains(note));
}

// The overview's team average counts the weeks as Team Points does, in a total that keeps
// adding past the window's 16-bit 32,767.
void SeasonTest::teamAverageOfAnySize_data() {
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("average");
    QTest::newRow("two big weeks") << QStringList{"20000", "20000"} << "20000";
    QTest::newRow("one past the 16-bit top") << QStringList{"32767", "1"} << "16384";
    QTest::newRow("one past the 16-bit bottom") << QStringList{"-32768", "-1"} << "-16384.5";
    QTest::newRow("a word counts the week before, a blank nothing")
        << QStringList{"30000", "forfeit", ""} << "20000";
    QTest::newRow("halves to the even number") << QStringList{"2.5", "3.5", "1"} << "2.333";
}

void SeasonTest::teamAverageOfAnySize() {
    QFETCH(QStringList, scores);
    QFETCH(QString, average);
    std::vector<season::WeekResult> weeks;
    for (qsizetype i = 0; i < scores.size(); ++i)
        weeks.push_back({QString::number(i + 1), QStringLiteral("Opp"), scores[i]});
    QCOMPARE(season::teamAverageText(weeks), average);
    QCOMPARE(season::teamAverage(weeks), average.toDouble());
}

// The overview's counts keep counting where the window's 16-bit counters stop at 32,767.
void SeasonTest::standingsCountPastTheShortRange() {
    QStringList rows;
    for (int i = 0; i < 33000; ++i)
        rows << "Al|W|1|1|="
             << "Al|L|1|1|>";
    const std::vector<season::Standing> standings = season::standingsOf(nightOf(rows));
    QCOMPARE(standings.size(), size_t(1));
    const QStringList t = standings[0].texts();
    // Matches, Win, Lose, Percent, % Equal, % Higher, Total Points, per/Match.
    QCOMPARE((QStringList{t[1], t[2], t[3], t[4], t[5], t[6], t[8], t[9]}),
             (QStringList{"66000", "33000", "33000", "50", "100", "0", "66000", "1"}));
}

// A player's figures so far at the end of each week the player played, in week order.
void SeasonTest::playerProgressWeekByWeek_data() {
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("percentage");
    QTest::addColumn<QStringList>("percentHigher");
    QTest::addColumn<QStringList>("perMatch");
    QTest::newRow("running figures")
        << QStringList{"Al|W|3|1|=", "Al|L|1|2|>", "Al|W|2|3|<"}
        << QStringList{"1@1=100", "2@2=50", "3@3=66.667"} << QStringList{"1@1=-", "2@2=0", "3@3=0"}
        << QStringList{"1@1=3", "2@2=2", "3@3=2"};
    QTest::newRow("weeks in number order, not the records' order")
        << QStringList{"Al|L|0|10|>", "Al|W|2|2|>"} << QStringList{"2@2=100", "10@10=50"}
        << QStringList{"2@2=100", "10@10=50"} << QStringList{"2@2=2", "10@10=1"};
    QTest::newRow("a week's records count once, at its end")
        << QStringList{"Al|W|2|1|=", "Al|L|1|1|=", "Al|W|3|2|="}
        << QStringList{"1@1=50", "2@2=66.667"} << QStringList{"1@1=-", "2@2=-"}
        << QStringList{"1@1=1.5", "2@2=2"};
    QTest::newRow("nothing counted before the first win or loss")
        << QStringList{"Al||0|1|>", "Al|w|1|2|>", "Al|L|1|3|>"}
        << QStringList{"1@1=-", "2@2=-", "3@3=0"} << QStringList{"1@1=-", "2@2=-", "3@3=0"}
        << QStringList{"1@1=0", "2@2=0.5", "3@3=0.6667"};
    QTest::newRow("a score that is no number is a match of no points")
        << QStringList{"Al|W|3|1|=", "Al|W|forfeit|2|="} << QStringList{"1@1=100", "2@2=100"}
        << QStringList{"1@1=-", "2@2=-"} << QStringList{"1@1=3", "2@2=1.5"};
    QTest::newRow("only the player's own records")
        << QStringList{"Bea|W|2|1|>", "Al|L|0|2|>", "Bea|L|0|3|>"} << QStringList{"2@2=0"}
        << QStringList{"2@2=0"} << QStringList{"2@2=0"};
    QTest::newRow("weeks that are no number after the numbers")
        << QStringList{"Al|W|1|final|=", "Al|W|1|4|="} << QStringList{"4@4=100", "final@5=100"}
        << QStringList{"4@4=-", "final@5=-"} << QStringList{"4@4=1", "final@5=1"};
    QTest::newRow("a player without records")
        << QStringList{"Bea|W|2|1|="} << QStringList{} << QStringList{} << QStringList{};
}

void SeasonTest::playerProgressWeekByWeek() {
    QFETCH(QStringList, records);
    QFETCH(QStringList, percentage);
    QFETCH(QStringList, percentHigher);
    QFETCH(QStringList, perMatch);
    const season::PlayerProgress progress =
        season::playerProgress(nightOf(records), QStringLiteral("Al"));
    QCOMPARE(pointTexts(progress.percentage), percentage);
    QCOMPARE(pointTexts(progress.percentHigher), percentHigher);
    QCOMPARE(pointTexts(progress.pointsPerMatch), perMatch);
}

// The key works from the grid and from the roster list, and the menu names it.
void SeasonTest::ctrlGOpensTheOverview() {
    LeagueFolder league;
    fillSeason(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* action = w->findChild<QAction*>(QStringLiteral("mnuOverview"));
    QVERIFY(action);
    QCOMPARE(action->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+G"));
    for (const char* focus : {"MSFlexGrid1", "Combo1"}) {
        if (auto* open = w->findChild<frmOverview*>(QStringLiteral("frmOverview")))
            open->close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        child(w, focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier);
        auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
        QVERIFY2(overview && overview->isVisible(), focus);
    }
}

void SeasonTest::chartsHoldTheWeeksFigures() {
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    auto* roster = child<QComboBox>(w, "Combo1");
    roster->setCurrentIndex(roster->findText(QStringLiteral("Al")));
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    QChartView* team = chart(overview, "chartTeam");
    // Week 3's score is no number: a gap, named below.
    // Each week stands at its number: week 10 is far from week 3.
    QCOMPARE(seriesPoints(team, "Score"), (QList<QPointF>{{1, 10}, {2, 7.5}, {10, 12}}));
    auto* gaps = overview->findChild<QLabel*>(QStringLiteral("lblGaps"));
    QVERIFY(gaps->isVisible());
    QCOMPARE(gaps->text(), QStringLiteral("No score as a number in week 3."));
    // The average line at Team Points' own average.
    triggerMenuItem(w, "mnuPoints");
    const QString average = child<QLabel>(w, "Label29")->text();
    bool foundAverage = false;
    for (QAbstractSeries* s : team->chart()->series()) {
        if (s->name().startsWith(QLatin1String("Team Points average"))) {
            foundAverage = true;
            QCOMPARE(s->name(), QStringLiteral("Team Points average ") + average);
            for (const QPointF& p : static_cast<QLineSeries*>(s)->points())
                QCOMPARE(p.y(), average.toDouble());
        }
    }
    QVERIFY(foundAverage);

    // The roster's player first (Al), then the one chosen in the table.
    QCOMPARE(overview->chosenPlayer(), child<QComboBox>(w, "Combo1")->currentText());
    QCOMPARE(overview->chosenPlayer(), QStringLiteral("Al"));
    QChartView* player = chart(overview, "chartPlayer");
    // Al: W, L, W, W in weeks 1, 2, 3, 10; against higher rated: L in week 2, W in week 10.
    QCOMPARE(seriesPoints(player, "Winning percentage"),
             (QList<QPointF>{{1, 100}, {2, 50}, {3, 66.667}, {10, 75}}));
    QCOMPARE(seriesPoints(player, "Points per match"),
             (QList<QPointF>{{1, 3}, {2, 2.25}, {3, 2.1667}, {10, 1.625}}));

    // Nothing is drawn where nothing was counted: Al met no higher rated opponent in week 1, and
    // Jo's first match has no result. Each axis reaches past its highest mark.
    QCOMPARE(seriesPoints(player, "Against higher rated"),
             (QList<QPointF>{{2, 0}, {3, 0}, {10, 50}}));
    for (QChartView* view : {team, player}) {
        for (QAbstractAxis* axis : view->chart()->axes(Qt::Vertical)) {
            auto* values = static_cast<QValueAxis*>(axis);
            for (QAbstractSeries* s : view->chart()->series()) {
                if (!s->attachedAxes().contains(axis))
                    continue;
                for (const QPointF& p : static_cast<QXYSeries*>(s)->points())
                    QVERIFY2(values->min() < p.y() && p.y() < values->max(),
                             qPrintable(s->name() + ' ' + QString::number(p.y())));
            }
        }
    }
    // The player's lines often meet (Al's two percentages in week 1): each has marks of a shape
    // of its own, which the legend shows, and a line of dashes of its own.
    QSet<int> shapes;
    QSet<int> dashes;
    for (QAbstractSeries* s : player->chart()->series()) {
        if (auto* marks = qobject_cast<QScatterSeries*>(s))
            shapes << marks->markerShape();
        else if (auto* line = qobject_cast<QLineSeries*>(s); line && !line->points().isEmpty())
            dashes << line->pen().style();
    }
    QCOMPARE(shapes.size(), 3);
    QCOMPARE(dashes.size(), 3);
    QCOMPARE(player->chart()->legend()->markerShape(), QLegend::MarkerShapeFromSeries);
    if (const QByteArray shot = qgetenv("TALLOWBY_SCREENSHOT"); !shot.isEmpty())
        overview->grab().save(QString::fromLocal8Bit(shot) + QLatin1String("overview.png"));

    QTableView* table = standingsTable(overview);
    int oneilRow = -1;
    for (int v = 0; v < table->model()->rowCount(); ++v) {
        if (standingRows(overview).at(v).first() == kOneil)
            oneilRow = v;
    }
    QVERIFY(oneilRow >= 0);
    const int logical = table->verticalHeader()->logicalIndex(oneilRow);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(logical, 0)).center());
    QCOMPARE(overview->chosenPlayer(), kOneil);
    QCOMPARE(seriesPoints(player, "Winning percentage"),
             (QList<QPointF>{{1, 100}, {2, 50}, {3, 50}}));
    // The key moves the choice as the mouse does; Jo's week 1 has no result, so no percentage.
    table->setFocus();
    while (overview->chosenPlayer() != kQuoted &&
           table->currentIndex().row() + 1 < table->model()->rowCount())
        QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(overview->chosenPlayer(), kQuoted);
    QCOMPARE(seriesPoints(player, "Winning percentage"), (QList<QPointF>{{2, 50}}));
    QCOMPARE(seriesPoints(player, "Points per match"), (QList<QPointF>{{1, 0}, {2, 1.3333}}));
}

void SeasonTest::rowsLeftOffThePageAreToldByWhatTheyAre_data() {
    QTest::addColumn<QString>("rowsName"); // none: the summary's own
    QTest::addColumn<QString>("told");
    QTest::newRow("a season's players") << QString() << "players";
    QTest::newRow("a career's seasons") << "seasons"
                                        << "seasons";
}

// Rows that would push the charts off the one page are left out, and the line that tells how
// many names what they are; every row is either printed or counted in it.
void SeasonTest::rowsLeftOffThePageAreToldByWhatTheyAre() {
    QFETCH(QString, rowsName);
    QFETCH(QString, told);
    season::SeasonSummary summary;
    summary.title = QStringLiteral("Summary");
    summary.headings = QStringList{"Name", "Matches"};
    for (int i = 0; i < 200; ++i)
        summary.rows << QStringList{QStringLiteral("Row %1").arg(i), QString::number(i)};
    if (!rowsName.isEmpty())
        summary.rowsName = rowsName;
    auto document = std::make_shared<RecordedDocument>();
    RecordingSurface surface(document, 14400);
    season::printSeasonSummary(surface, summary);
    const QStringList lines = document->lines();
    const QRegularExpression cut(
        QStringLiteral("^\\((\\d+) more %1 are not shown\\.\\)$").arg(told));
    const QStringList cutLines = lines.filter(cut);
    QCOMPARE(cutLines.size(), 1);
    const int left = cut.match(cutLines.first()).captured(1).toInt();
    QVERIFY(left >= 2);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Row \\d+$"))).size(), 200 - left);
}

void SeasonTest::summaryPrintsOnOnePage() {
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    // No player is picked in the roster list yet: the chart follows the top of the standings.
    QCOMPARE(overview->chosenPlayer(), standingRows(overview).first().first());

    RecordingPrinter printer;
    setPrintSetup(&printer);
    AppDriver::click(overview, "cmdPrint");
    setPrintSetup(nullptr);
    QCOMPARE(printer.documents.size(), size_t(1));
    const RecordedDocument& doc = *printer.documents.front();
    QVERIFY(doc.ended);
    QCOMPARE(doc.pages, 1);
    QCOMPARE(doc.images.size(), 2);
    const QStringList lines = doc.lines();
    QCOMPARE(lines.first(), QStringLiteral("Season Summary - Summer Session, Monday"));
    // The season's figures; the expected and actual wins stay on the screen.
    for (const QStringList& row : standingRows(overview))
        QVERIFY2(lines.join('|').contains(row.mid(0, 11).join('|')), qPrintable(row.join('|')));
    QVERIFY(lines.join('|').contains("No score as a number in week 3."));

    // Save as PDF: a real file of one page with the same texts.
    QTemporaryDir out;
    const QString pdf = out.filePath("summary");
    prompts.expectFileChoice(pdf);
    AppDriver::click(overview, "cmdSavePdf");
    QVERIFY(prompts.allAnswered());
    QVERIFY(QFileInfo(pdf + ".pdf").size() > 0);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf + ".pdf", "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(page.contains("Season Summary - Summer Session, Monday"), qPrintable(page));
    QVERIFY2(page.contains(kQuoted), qPrintable(page));
    QVERIFY(page.contains(kAccented));
    QCOMPARE(page.count(QLatin1Char('\f')), 1);
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty()) {
        QFile::copy(pdf + ".pdf", look + "/season-summary.pdf");
        overview->grab().save(look + "/overview.png");
    }
}

// The test screen (800x800) is smaller than the overview would like to be: every button must
// still be in view and pressable, and Esc closes the window as Close does.
void SeasonTest::overviewFitsASmallScreen() {
    LeagueFolder league;
    fillSeason(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    const QRect free = overview->screen()->availableGeometry();
    QVERIFY2(free.contains(overview->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(overview->frameGeometry().x())
                            .arg(overview->frameGeometry().y())
                            .arg(overview->frameGeometry().width())
                            .arg(overview->frameGeometry().height())));
    for (const char* name : {"cmdPrint", "cmdSavePdf", "cmdClose"}) {
        auto* button = overview->findChild<QAbstractButton*>(QLatin1String(name));
        QVERIFY2(button, name);
        QVERIFY2(AppDriver::whyNotPressable(button).isEmpty(),
                 qPrintable(AppDriver::whyNotPressable(button)));
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(free.contains(onScreen), name);
    }
    // Made as small as it goes, the charts keep the height their side titles need and scroll.
    overview->resize(overview->width(), overview->minimumSizeHint().height());
    settle();
    QVERIFY(
        AppDriver::whyNotPressable(overview->findChild<QAbstractButton*>("cmdClose")).isEmpty());
    const QList<std::pair<const char*, QStringList>> titles{
        {"chartTeam", {"Week", "Score"}}, {"chartPlayer", {"Week", "Percent", "Points per match"}}};
    for (const auto& [name, wanted] : titles) {
        const QStringList texts = drawnTexts(chart(overview, name));
        for (const QString& title : wanted)
            QVERIFY2(texts.contains(title), qPrintable(texts.join('|')));
    }
    // From the keyboard: Tab leaves the table, and each chart it reaches comes into view, whole
    // where the area has room for it.
    overview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(overview));
    standingsTable(overview)->setFocus();
    auto* area = overview->findChild<QScrollArea*>(QStringLiteral("scrCharts"));
    QVERIFY(area);
    for (const char* name : {"chartTeam", "chartPlayer"}) {
        QChartView* target = chart(overview, name);
        for (int i = 0; i < 4 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), target);
        const QRect shown(target->mapTo(area->viewport(), QPoint(0, 0)), target->size());
        const QRect room = area->viewport()->rect();
        QVERIFY2(shown.height() > room.height() ? room.contains(shown.center())
                                                : room.contains(shown),
                 name);
    }
    AppDriver::click(overview, "cmdClose");
    QVERIFY(!overview->isVisible());

    overview = openOverview(w);
    QVERIFY(overview);
    overview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(overview));
    standingsTable(overview)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!overview->isVisible());
}

void SeasonTest::exportFromTheMenuReadsBackAsTheTables() {
    LeagueFolder league;
    fillSeason(league);
    // Values as stored: a fraction, a whole real, an empty field, a text in a number's column.
    league.exec(SessionId::Summer, "UPDATE Monday SET Rating = 4.5 WHERE Player = ?", {kAccented});
    league.exec(SessionId::Summer,
                "INSERT INTO Players (Players) VALUES ('line' || char(10) || 'break')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    frmOverview* overview = openOverview(w);
    QVERIFY(overview);

    QTemporaryDir out;
    prompts.expectFileChoice(out.path());
    prompts.expectMessage(Answer::Ok);
    triggerMenuItem(w, "mnuExport");
    QVERIFY(prompts.allAnswered());
    QVERIFY2(prompts.messages.last().text.contains(QDir::toNativeSeparators(out.path())),
             qPrintable(prompts.messages.last().text));
    const QStringList names{"Summer-Monday-matches.csv",
                            "Summer-Monday-standings.csv",
                            "Summer-Monday-weekly.csv",
                            "Summer-Thursday-matches.csv",
                            "Summer-Thursday-standings.csv",
                            "Summer-Thursday-weekly.csv",
                            "Summer-players.csv"};
    QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), names);

    QFile raw(out.filePath("Summer-Monday-matches.csv"));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                             "Match,Player,Rating,Opponent,OPRating,Race,Score,"
                             "WinLose,Week\r\n"));
    QVERIFY(bytes.contains("\"Jo \"\"Ace\"\" Park, Jr.\""));

    const QList<QStringList> matches = parsedCsv(raw.fileName());
    QCOMPARE(matches.first(), (QStringList{"Match", "Player", "Rating", "Opponent", "OPRating",
                                           "Race", "Score", "WinLose", "Week"}));
    QCOMPARE(matches.mid(1),
             split(league.rows(SessionId::Summer,
                               "SELECT Match, Player, Rating, Opponent, OPRating, Race, "
                               "ifnull(Score, ''), ifnull(WinLose, ''), Week FROM Monday "
                               "ORDER BY rowid")));
    QVERIFY(
        matches.contains(QStringList{"11", kAccented, "4.5", "Opp", "3", "4/5", "1", "L", "1"}));
    QVERIFY(matches.contains(QStringList{"8", kQuoted, "6", "Opp", "5", "4/5", "", "", "1"}));

    const QList<QStringList> weekly = parsedCsv(out.filePath("Summer-Monday-weekly.csv"));
    QCOMPARE(weekly, (QList<QStringList>{{"Week", "Opponent", "Score"},
                                         {"1", "Sharks", "10"},
                                         {"2", "Cue Balls", "7.5"},
                                         {"10", "Rack 'em", "12"},
                                         {"3", "Eight \"Ball\"", "forfeit"}}));
    const QList<QStringList> roster = parsedCsv(out.filePath("Summer-players.csv"));
    QCOMPARE(roster.last(), QStringList{"line\nbreak"});
    QCOMPARE(roster.size(), 7);

    // The standings file holds what the overview shows, in the order it opens in; a figure with
    // nothing to count, "-" on the screen, is an empty field.
    QList<QStringList> standings = parsedCsv(out.filePath("Summer-Monday-standings.csv"));
    // The file holds the season's figures; the expected and actual wins and the marks for the
    // playoffs beside them in the overview are not records of the season.
    QCOMPARE(standings.takeFirst(), headings(overview).mid(0, 11));
    QList<QStringList> shown = standingRows(overview);
    for (QStringList& row : shown)
        row = row.mid(0, 11);
    QList<QStringList> withFigures = shown;
    for (QStringList& row : shown)
        row.replaceInStrings(QRegularExpression(QStringLiteral("^-$")), QString());
    QVERIFY(shown != withFigures); // the season has such figures
    QCOMPARE(standings, shown);

    // A second export into the same folder is refused, and the folder stays as it was.
    const QStringList before = folderState(out.path());
    prompts.expectFileChoice(out.path());
    prompts.expectMessage(Answer::Ok);
    triggerMenuItem(w, "mnuExport");
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.last().icon, Icon::Critical);
    QVERIFY2(prompts.messages.last().text.contains("Summer-Monday-weekly.csv"),
             qPrintable(prompts.messages.last().text));
    QCOMPARE(folderState(out.path()), before);
}

// Edit Weekly on a new week, typed and not yet saved.
static frmQuillmoor* typeNewWeek(AppDriver& app) {
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    triggerMenuItem(w, "mnuEditWeekly");
    pressToolbar(w, "Toolbar2", "Add");
    typeInto(child<QLineEdit>(w, "Text1"), "11");
    typeInto(child<QLineEdit>(w, "Text2"), "Typed Team");
    typeInto(child<QLineEdit>(w, "Text3"), "6");
    return w;
}

// A week typed in Edit Weekly and not yet saved is in the file, and so in the export.
void SeasonTest::exportWritesTheTypedWeekFirst() {
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = typeNewWeek(app);

    QTemporaryDir out;
    prompts.expectFileChoice(out.path());
    prompts.expectMessage(Answer::Ok);
    triggerMenuItem(w, "mnuExport");
    QVERIFY(prompts.allAnswered());
    QCOMPARE(parsedCsv(out.filePath("Summer-Monday-weekly.csv")).last(),
             (QStringList{"11", "Typed Team", "6"}));
}

// The export is of the file as the user sees it: when the typed week cannot go in first, the user
// is told, nothing is asked or written, and what was typed stays in its fields.
void SeasonTest::exportStopsWhenTheTypedWeekCannotBeWritten() {
    LeagueFolder league;
    fillSeason(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = typeNewWeek(app);

    sqlite3* other = nullptr;
    QVERIFY(sqlite::open(league.sessionPath(SessionId::Summer), sqlite::OpenMode::ReadWrite, 1000,
                         &other)
                .ok());
    QVERIFY(sqlite::run(other, QStringLiteral("BEGIN EXCLUSIVE"), {}).ok());
    Engine::instance().setBusyTimeout(50);
    prompts.expectMessage(Answer::Ok);
    triggerMenuItem(w, "mnuExport");
    Engine::instance().setBusyTimeout(3000);
    QVERIFY(sqlite::run(other, QStringLiteral("ROLLBACK"), {}).ok());
    sqlite::close(other);

    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages.first().text.startsWith("Your change could not be saved:"),
             qPrintable(prompts.messages.first().text));
    QCOMPARE(child<QLineEdit>(w, "Text2")->text(), QStringLiteral("Typed Team"));
}

void SeasonTest::exportFromTheToolNeverOverwrites() {
    LeagueFolder league;
    fillSeason(league);
    QTemporaryDir out;
    // One file of Fall's export already there: nothing at all is written, and it is named.
    QFile existing(out.filePath("Fall-players.csv"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("mine\n");
    existing.close();
    const QStringList before = folderState(out.path());

    QProcess tool;
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {"export", league.path(), out.path()});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(tool.readAllStandardError()).contains("Fall-players.csv"));
    QCOMPARE(folderState(out.path()), before);

    // One session only: Summer's files, the same bytes as the menu writes.
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL),
               {"export", league.path(), out.path(), "--session", "Summer"});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(QDir(out.path()).entryList({"Summer-*"}, QDir::Files).size(), 7);
    QCOMPARE(parsedCsv(out.filePath("Summer-Thursday-weekly.csv")),
             (QList<QStringList>{{"Week", "Opponent", "Score"}, {"1", "Sharks", "4"}}));
    const QStringList after = folderState(out.path());
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL),
               {"export", league.path(), out.path(), "--session", "Summer"});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(folderState(out.path()), after);
}

void SeasonTest::exportOfAnOlderFormatFileTellsTheImport() {
    QTemporaryDir in;
    QTemporaryDir out;
    QVERIFY(QFile::copy(fixturesDir() + "/old-format/SummerSession.mdb",
                        in.filePath("SummerSession.mdb")));
    QProcess tool;
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {"export", in.path(), out.path()});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(tool.readAllStandardError());
    QVERIFY2(error.contains("tallowby-sessions import"), qPrintable(error));
    QVERIFY(QDir(out.path()).isEmpty());
}

// The expected wins take a rating the file holds as a number without writing it out as text
// first: every kind of value a rating column can hold counts as its text does.
void SeasonTest::oddsReadEveryRatingAsItsText() {
    LeagueFolder league;
    const QVariant none;
    const QList<QVariantList> records{
        {5, 4, "5/5", "W", "Ann"},
        {5.5, 6.0, "5/4", "L", "Ann"},
        {QStringLiteral(" 7 "), 3, "4/4", "W", "Bob"},
        {QStringLiteral("x"), 3, "4/4", "W", "Bob"},
        {1000, -1000, "5/5", "L", "Bob"},
        {1001, 5, "5/5", "W", "Cy"},
        {std::numeric_limits<qint64>::min(), 5, "5/5", "W", "Cy"},
        {none, 5, "5/5", "W", "Cy"},
        {2.5e15, 5, "5/5", "W", "Cy"},
        {6, 5, "5/5", "?", "Dee"},
    };
    for (const QVariantList& r : records)
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday (Rating, OPRating, Race, WinLose, Player, Week) "
                    "VALUES (?,?,?,?,?,1)",
                    r);
    season::NightOdds read;
    QVERIFY(season::readNightOdds(league.sessionPath(SessionId::Summer), NightId::Monday, &read));
    odds::MatchTally expected;
    std::map<QString, odds::MatchTally> players;
    for (const QString& row :
         league.rows(SessionId::Summer, "SELECT CAST(Rating AS TEXT), CAST(OPRating AS TEXT), "
                                        "Race, WinLose, Player FROM Monday")) {
        const QStringList t = row.split(QLatin1Char('|'));
        odds::MatchTally player;
        if (expected.addRecord(QByteArrayView(t[0].toUtf8()), QByteArrayView(t[1].toUtf8()),
                               QByteArrayView(t[2].toUtf8()), QByteArrayView(t[3].toUtf8()),
                               &player))
            players[t[4]].add(player);
    }
    const auto same = [](const odds::MatchTally& a, const odds::MatchTally& b) {
        QCOMPARE(a.matches(), b.matches());
        QCOMPARE(a.withoutRating(), b.withoutRating());
        QCOMPARE(a.leftOut(), b.leftOut());
        QCOMPARE(a.cells().size(), b.cells().size());
        for (const auto& [key, cell] : b.cells()) {
            QVERIFY(a.cells().count(key));
            QCOMPARE(a.cells().at(key).matches, cell.matches);
            QCOMPARE(a.cells().at(key).wins, cell.wins);
        }
    };
    same(read.tally, expected);
    QCOMPARE(read.tally.matches(), 4); // Ann's two, Bob's " 7 " and his ratings at the limits
    QCOMPARE(read.players.size(), players.size());
    for (const auto& [name, tally] : read.players) {
        QVERIFY(players.count(name));
        same(tally, players.at(name));
    }
}

QTEST_MAIN(SeasonTest)
#include "test_season.moc"
