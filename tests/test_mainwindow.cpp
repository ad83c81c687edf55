// The Select Session dialog, the main window's load, its state and its three views.
#include "data/engine.h"
#include "mainwindow/datagrid.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

bool visible(frmQuillmoor* w, const char* name) {
    return control(w, name)->isVisibleTo(w);
}

QPushButton* okButton(OpenDialog* d) {
    return d->findChild<QPushButton*>("OKButton");
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void openingTheDemoSessionShowsMondaysWeeks();
    void okIsEnabledByTheFirstClickOnEveryShowing();
    void fallSessionSetsCaptionAndState();
    void closeBoxAfterAClickActsAsOk();
    void keysInTheDialog();
    void closeBoxWithoutChoice();
    void changeSessionRebuildsTheWindow();
    void nightClickShowsThatNight();
    void clicksAndDoubleClicksDrillDown();
    void keysOnTheGridDoWhatTheMouseDoes_data();
    void keysOnTheGridDoWhatTheMouseDoes();
    void aClickOpensTheClickedRowsRecord_data();
    void aClickOpensTheClickedRowsRecord();
    void weeklyViewBlanksTeamPointsAndClearsFlags();
    void figuresAndResultsShowWhole();
    void tabFollowsTheLayout_data();
    void tabFollowsTheLayout();
    void fileProblemsBringTheDialogBack_data();
    void fileProblemsBringTheDialogBack();
    void enterPressesOnlyAFocusedButton_data();
    void enterPressesOnlyAFocusedButton();
    void exitInTheDialogWritesTheTypedEdit_data();
    void exitInTheDialogWritesTheTypedEdit();
    void everyColumnInReachWithEditGamesOpen_data();
    void everyColumnInReachWithEditGamesOpen();
    void weeklyViewCommandClosesEditGames_data();
    void weeklyViewCommandClosesEditGames();
};

void MainWindowTest::openingTheDemoSessionShowsMondaysWeeks() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    const QByteArray shot = qgetenv("TALLOWBY_SCREENSHOT");
    if (!shot.isEmpty())
        app.dialog()->grab().save(QString::fromLocal8Bit(shot + ".dialog.png"));
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!app.dialog());
    QCOMPARE(w->windowTitle(), QStringLiteral("Tallowby Summer Session"));
    QCOMPARE(app.gridHeadings(), (QStringList{"Week", "Opponent", "Score"}));
    QCOMPARE(app.gridRows().size(), 16);
    QVERIFY(app.gridRows().first().startsWith(QStringLiteral("1|")));
    auto* roster = control<QComboBox>(w, "Combo1");
    QCOMPARE(roster->count(), 8);
    QCOMPARE(roster->itemText(1), QStringLiteral("Pat O'Neil"));
    const WindowState st = w->state();
    QCOMPARE(st.selectedDayName, QStringLiteral("Monday"));
    QCOMPARE(st.shownDayName, QStringLiteral("Monday"));
    QVERIFY(!st.weekMatches && !st.playerStats);
    for (const char* hidden : {"fmWeekly", "Frame2", "fmPlayers", "Command2", "Label16", "Label30"})
        QVERIFY2(!visible(w, hidden), hidden);
    // For the README: TALLOWBY_SCREENSHOT=path saves what the windows show.
    if (!shot.isEmpty())
        w->grab().save(QString::fromLocal8Bit(shot));
}

void MainWindowTest::okIsEnabledByTheFirstClickOnEveryShowing() {
    LeagueFolder league;
    AppDriver app;
    OpenDialog* d = app.dialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Select Session"));
    QVERIFY(!okButton(d)->isEnabled());
    AppDriver::click(d, "Option3");
    QVERIFY(okButton(d)->isEnabled());
    AppDriver::click(d, "Option1");
    QVERIFY(okButton(d)->isEnabled());
    AppDriver::click(d, "OKButton");
    frmQuillmoor* w = app.window();
    w->changeSession();
    QVERIFY(app.dialog() && app.dialog() != d);
    QVERIFY(!okButton(app.dialog())->isEnabled());
    QVERIFY(!app.dialog()->chosenSession());
    // Shown again while open: the same dialog, with its choice.
    AppDriver::click(app.dialog(), "Option2");
    OpenDialog* shown = app.dialog();
    w->changeSession();
    QCOMPARE(app.dialog(), shown);
    QCOMPARE(app.dialog()->chosenSession(), std::optional<SessionId>(SessionId::Spring));
}

void MainWindowTest::fallSessionSetsCaptionAndState() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    QCOMPARE(w->windowTitle(), QStringLiteral("Tallowby Fall Session"));
    QCOMPARE(lineEdit(w, "Text15")->text(), QStringLiteral("Fall Session"));
    QCOMPARE(lineEdit(w, "Text17")->text(), QStringLiteral("FallSession.mdb"));
    QVERIFY(control<QRadioButton>(w, "Option8")->isChecked());
    QVERIFY(!control<QRadioButton>(w, "Option6")->isChecked());
    QCOMPARE(w->state().openSession, std::optional<SessionId>(SessionId::Fall));
    QCOMPARE(boundSource(w, "Data1")->databaseName(), league.sessionPath(SessionId::Fall));
}

void MainWindowTest::closeBoxAfterAClickActsAsOk() {
    LeagueFolder league;
    AppDriver app;
    AppDriver::click(app.dialog(), "Option2");
    app.dialog()->close();
    QVERIFY(app.window());
    QCOMPARE(app.window()->windowTitle(), QStringLiteral("Tallowby Spring Session"));
    QCOMPARE(app.quitCount, 0);
}

void MainWindowTest::keysInTheDialog() {
    LeagueFolder league;
    AppDriver app;
    OpenDialog* d = app.dialog();
    d->activateWindow();
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(d->isVisible());
    QCOMPARE(app.quitCount, 0);
    QVERIFY(d->findChild<QPushButton*>("CancelButton")->hasFocus() ||
            d->focusWidget() == d->findChild<QPushButton*>("CancelButton"));
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    QCOMPARE(app.quitCount, 1);
    QVERIFY(!app.window());
}

void MainWindowTest::closeBoxWithoutChoice() {
    LeagueFolder league;
    {
        AppDriver app;
        app.dialog()->close();
        QCOMPARE(app.quitCount, 1); // at the start the program ends
    }
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->changeSession();
    app.dialog()->close();
    QCOMPARE(app.quitCount, 0);
    QCOMPARE(app.window(), w); // the window stays as it was
    QCOMPARE(Engine::instance().openDatabaseCount() > 0, true);
}

void MainWindowTest::changeSessionRebuildsTheWindow() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(w->state().shownDayName, QStringLiteral("Wednesday"));
    control(w, "fmPlayers")->show();
    w->changeSession();
    frmQuillmoor* again = app.openSession(SessionId::Summer);
    QVERIFY(again);
    QVERIFY(control<QRadioButton>(again, "Option1")->isChecked());
    QCOMPARE(again->state().shownDayName, QStringLiteral("Monday"));
    QVERIFY(!visible(again, "fmPlayers"));
    QCOMPARE(app.gridRows().size(), 16);
    QCOMPARE(again->windowTitle(), QStringLiteral("Tallowby Summer Session"));
}

// Every command reads the night from the options: a night chosen is shown at once, so that no
// click and no figure ever reaches a night other than the one on the screen.
void MainWindowTest::nightClickShowsThatNight() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',8)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyWed VALUES ('2','Cues',11)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyWed VALUES ('3','Pool',7)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1,'Al',5,'X',4,'3/3',2,'W','2')");
    const QString mondayWeeks = "SELECT * FROM WeeklyMon ORDER BY rowid";
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    auto option = [w](const char* name) { return control<QRadioButton>(w, name); };

    // Edit Games on Monday's match, an edit typed: the edit is written and the panel closes
    // with Monday.
    app.doubleClickCell(1, 0);
    app.clickCell(0, 1);
    typeInto(lineEdit(w, "Text7"), "Zed");
    AppDriver::click(w, "Option3");
    QCOMPARE(w->state().selectedDayName, QStringLiteral("Wednesday"));
    QCOMPARE(w->state().shownDayName, QStringLiteral("Wednesday"));
    QVERIFY(!w->state().weekMatches);
    QCOMPARE(app.gridRows(), (QStringList{"2|Cues|11", "3|Pool|7"}));
    QVERIFY(!visible(w, "Frame2") && !visible(w, "Command2"));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Opponent FROM Monday"), QStringList{"Zed"});

    // A click on week 2 edits Wednesday's week 2, the one in the grid.
    app.clickCell(0, 0);
    QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("Cues"));
    AppDriver::click(control(w, "Toolbar1"), "Weekly");
    AppDriver::click(control(w, "Toolbar1"), "Points");
    QCOMPARE(label(w, "Label5")->text(), QStringLiteral("18"));

    // The arrow keys move between the options as clicks do.
    QVERIFY(QTest::qWaitForWindowActive(w));
    option("Option3")->setFocus();
    QTest::keyClick(option("Option3"), Qt::Key_Left);
    QVERIFY(option("Option2")->isChecked());
    QCOMPARE(w->state().shownDayName, QStringLiteral("Tuesday"));
    QVERIFY(app.gridRows().isEmpty());

    // The night already shown is left as it is: Monday's matches of week 2 stay.
    AppDriver::click(w, "Option1");
    app.doubleClickCell(1, 0);
    AppDriver::click(w, "Option1");
    QVERIFY(w->state().weekMatches);
    QCOMPARE(app.gridRows().size(), 1);

    // An edit that cannot be written keeps the night it belongs to on the screen.
    AppDriver::click(control(w, "Toolbar1"), "Weekly");
    app.clickCell(0, 0);
    typeInto(lineEdit(w, "Text3"), "1O");
    prompts.expectMessage(Answer::Ok);
    AppDriver::click(w, "Option3");
    QVERIFY(prompts.allAnswered());
    QVERIFY2(prompts.messages.last().text.contains("Score"),
             qPrintable(prompts.messages.last().text));
    QVERIFY(option("Option1")->isChecked() && !option("Option3")->isChecked());
    QCOMPARE(w->state().selectedDayName, QStringLiteral("Monday"));
    QCOMPARE(w->state().shownDayName, QStringLiteral("Monday"));
    QCOMPARE(app.gridRows(), QStringList{"1|Sharks|1O"});
    QCOMPARE(lineEdit(w, "Text3")->text(), QStringLiteral("1O"));
    QCOMPARE(league.rows(SessionId::Summer, mondayWeeks), (QStringList{"1|Sharks|10", "2|Jets|8"}));
    boundSource(w, "Data1")->cancelPending(); // the window may close without asking

    // So does a night whose records cannot be read.
    league.exec(SessionId::Summer, "DROP TABLE WeeklyThur");
    const QStringList shownRows = app.gridRows();
    prompts.expectMessage(Answer::Ok);
    AppDriver::click(w, "Option4");
    QVERIFY(prompts.allAnswered());
    QVERIFY(option("Option1")->isChecked() && !option("Option4")->isChecked());
    QCOMPARE(w->state().shownDayName, QStringLiteral("Monday"));
    QCOMPARE(app.gridRows(), shownRows);
    app.clickCell(0, 0);
    QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("Sharks"));
}

void MainWindowTest::clicksAndDoubleClicksDrillDown() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',8)");
    for (const auto& [match, player, week] :
         {std::tuple{10, "Bo", "2"}, {2, "Al", "2"}, {1, "Al", "1"}, {9, "Cy", "2"}})
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                    "WinLose, Week) VALUES (?,?,5,'Opp',4,'3/3',2,'W',?)",
                    {match, player, week});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    app.clickCell(1, 0);
    QCOMPARE(app.gridRows(), QStringList{"2|Jets|8"});
    QVERIFY(visible(w, "fmWeekly"));
    QCOMPARE(lineEdit(w, "Text1")->text(), QStringLiteral("2"));
    QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("Jets"));

    app.doubleClickCell(0, 0);
    QVERIFY(w->state().weekMatches);
    QVERIFY(!visible(w, "fmWeekly"));
    QVERIFY(!visible(w, "Frame2"));
    QStringList matchNumbers;
    for (const QString& row : app.gridRows())
        matchNumbers << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(matchNumbers, (QStringList{"2", "9", "10"}));
    QCOMPARE(app.gridHeadings().first(), QStringLiteral("Match"));

    // A double-click in week-matches mode does nothing; a click opens Edit Games.
    const int playerColumn = app.gridHeadings().indexOf(QStringLiteral("Player"));
    app.clickCell(2, playerColumn);
    QVERIFY(visible(w, "Frame2"));
    QVERIFY(visible(w, "Command2"));
    QCOMPARE(lineEdit(w, "Text5")->text(), QStringLiteral("Bo"));
    QCOMPARE(lineEdit(w, "Text4")->text(), QStringLiteral("10"));
    auto* wl = control<QComboBox>(w, "Combo2");
    QCOMPARE(wl->count(), 2);
    QCOMPARE(wl->itemText(0), QStringLiteral("W"));
    QCOMPARE(wl->itemText(1), QStringLiteral("L"));
    QCOMPARE(app.gridRows().size(), 3);

    // A click on any cell of a row opens that row's match.
    app.clickCell(0, app.gridHeadings().indexOf(QStringLiteral("Opponent")));
    QCOMPARE(lineEdit(w, "Text5")->text(), QStringLiteral("Al"));
    QCOMPARE(lineEdit(w, "Text4")->text(), QStringLiteral("2"));

    // In weekly mode a click on an opponent's name opens that row's week.
    QVERIFY(w->weeklyView().ok());
    app.clickCell(0, 1);
    QCOMPARE(app.gridRows(), QStringList{"1|Sharks|10"});
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows().size(), 2);
}

void MainWindowTest::keysOnTheGridDoWhatTheMouseDoes_data() {
    QTest::addColumn<QString>("mode"); // reached with the mouse before the gesture
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column"); // by heading
    QTest::addColumn<bool>("enter");     // Enter and a double-click, or Space and a click
    QTest::addColumn<bool>("changes");   // whether the gesture changes what the window shows
    QTest::newRow("weekly, Space on a week") << "weekly" << 1 << "Week" << false << true;
    QTest::newRow("weekly, Enter on a week") << "weekly" << 1 << "Week" << true << true;
    QTest::newRow("weekly, Space on a team") << "weekly" << 0 << "Opponent" << false << true;
    QTest::newRow("weekly, Enter on a team") << "weekly" << 0 << "Opponent" << true << true;
    QTest::newRow("week's matches, Space on a player")
        << "matches" << 1 << "Player" << false << true;
    QTest::newRow("week's matches, Enter on a player")
        << "matches" << 1 << "Player" << true << true;
    QTest::newRow("player's games, Space") << "stats" << 0 << "Week" << false << false;
    QTest::newRow("player's games, Enter") << "stats" << 0 << "Week" << true << false;
}

// A keyboard user drills into a week as a mouse user does: the same gesture on the same cell
// leaves the window in the same state, in every view.
void MainWindowTest::keysOnTheGridDoWhatTheMouseDoes() {
    QFETCH(QString, mode);
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(bool, enter);
    QFETCH(bool, changes);

    // What the window shows after the gesture, and whether the gesture changed it.
    auto run = [&](bool keyboard) -> std::pair<QStringList, bool> {
        LeagueFolder league(SessionContent::Demo);
        AppDriver app;
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        if (mode == QLatin1String("matches")) {
            app.doubleClickCell(1, 0);
        } else if (mode == QLatin1String("stats")) {
            auto* roster = control<QComboBox>(w, "Combo1");
            roster->setCurrentIndex(0);
            AppDriver::click(w, "Command1");
        }
        auto seen = [&] {
            return QStringList{app.gridRows().join(';'),
                               QString::number(visible(w, "fmWeekly")) +
                                   QString::number(visible(w, "Frame2")) +
                                   QString::number(w->state().weekMatches) +
                                   QString::number(w->state().playerStats),
                               lineEdit(w, "Text1")->text(),
                               lineEdit(w, "Text2")->text(),
                               lineEdit(w, "Text5")->text(),
                               lineEdit(w, "Text4")->text()};
        };
        const QStringList before = seen();
        const int col = app.gridHeadings().indexOf(column);
        if (col < 0 || row >= app.gridRows().size())
            qFatal("no cell %d %s", row, qPrintable(column));
        if (!keyboard) {
            if (enter)
                app.doubleClickCell(row, col);
            else
                app.clickCell(row, col);
        } else {
            DataGrid* grid = gridOf(w);
            w->activateWindow();
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(grid, Qt::Key_Down);
            for (int i = 0; i < col; ++i)
                QTest::keyClick(grid, Qt::Key_Right);
            if (grid->currentIndex() != grid->model()->index(row, col))
                return {{QStringLiteral("the keys did not reach the cell")}, false};
            QTest::keyClick(grid, enter ? Qt::Key_Return : Qt::Key_Space);
        }
        const QStringList after = seen();
        return {after, after != before};
    };
    const auto [byMouse, mouseChanged] = run(false);
    QCOMPARE(mouseChanged, changes);
    const auto [byKeys, keysChanged] = run(true);
    QCOMPARE(byKeys, byMouse);
    QCOMPARE(keysChanged, changes);
}

void MainWindowTest::aClickOpensTheClickedRowsRecord_data() {
    QTest::addColumn<bool>("matches"); // the grid shows week 2's matches, not the weeks
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected"); // Week, Opponent of the weekly row; Match, Player
    // Week 11 scored 4 and week 4 scored 11: a click on a number must not be taken for a week.
    for (int c = 0; c < 3; ++c) {
        QTest::addRow("week 11, column %d", c) << false << 11 << c << "11|Jets";
        QTest::addRow("week 4, column %d", c) << false << 3 << c << "4|Cues";
    }
    // Two rows of week 5: the one clicked is the one edited.
    QTest::addRow("second week 5") << false << 5 << 1 << "5|Twins B";
    // Al plays matches 1 and 3 of week 2; both carry the same player and week.
    for (int c = 0; c < 9; ++c) {
        QTest::addRow("match 3, column %d", c) << true << 2 << c << "3|Al";
        QTest::addRow("match 1, column %d", c) << true << 0 << c << "1|Al";
    }
    QTest::addRow("match 2, Player") << true << 1 << 1 << "2|Bo";
}

void MainWindowTest::aClickOpensTheClickedRowsRecord() {
    QFETCH(bool, matches);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    LeagueFolder league;
    for (int week = 1; week <= 12; ++week) {
        const QString opponent = week == 11  ? "Jets"
                                 : week == 4 ? "Cues"
                                             : "Team " + QString::number(week);
        const int score = week == 11 ? 4 : week == 4 ? 11 : week;
        league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES (?,?,?)",
                    {QString::number(week), week == 5 ? "Twins A" : opponent, score});
        if (week == 5)
            league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('5','Twins B',0)");
    }
    for (const auto& [match, player, week] : {std::tuple{1, "Al", "2"},
                                              {2, "Bo", "2"},
                                              {3, "Al", "2"},
                                              {1, "Cy", "4"},
                                              {1, "Di", "11"}})
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                    "WinLose, Week) VALUES (?,?,5,?,4,'3/3',?,'W',?)",
                    {match, player, QStringLiteral("Opp %1").arg(match), match + 1, week});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    if (!matches) {
        const QString week = expected.section('|', 0, 0);
        app.clickCell(row, column);
        QVERIFY(visible(w, "fmWeekly"));
        QCOMPARE(lineEdit(w, "Text1")->text() + '|' + lineEdit(w, "Text2")->text(), expected);
        for (const QString& shown : app.gridRows())
            QCOMPARE(shown.section('|', 0, 0), week);
        // The double-click that follows drills into the row's week.
        QVERIFY(w->weeklyView().ok());
        app.doubleClickCell(row, column);
        QVERIFY(w->state().weekMatches);
        QStringList weeks;
        for (const QString& shown : app.gridRows())
            weeks << shown.section('|', 8, 8);
        QCOMPARE(weeks, week == "4" || week == "11" ? QStringList{week} : QStringList{});
        return;
    }
    app.doubleClickCell(1, 2); // week 2, by its score
    QCOMPARE(app.gridRows().size(), 3);
    app.clickCell(row, column);
    QVERIFY(visible(w, "Frame2"));
    QCOMPARE(lineEdit(w, "Text4")->text() + '|' + lineEdit(w, "Text5")->text(), expected);
    QCOMPARE(boundSource(w, "Data2")->currentRowid(), boundSource(w, "Data1")->rowidAt(row));
}

void MainWindowTest::weeklyViewBlanksTeamPointsAndClearsFlags() {
    LeagueFolder league;
    fillCountedMonday(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    control<QComboBox>(w, "Combo1")->setCurrentIndex(0);
    app.doubleClickCell(0, 0);
    AppDriver::click(w, "Command1");
    // Counted over what the grid lists: the player's matches.
    AppDriver::click(control(w, "Toolbar1"), "Points");
    QCOMPARE(label(w, "Label5")->text() + ' ' + label(w, "Label29")->text(),
             QStringLiteral("24 2.667"));
    QVERIFY(w->state().playerStats && w->state().weekMatches);
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(label(w, "Label5")->text(), QString());
    QCOMPARE(label(w, "Label29")->text(), QString());
    QCOMPARE(label(w, "Label4")->text(), QStringLiteral("Team Points"));
    QVERIFY(!w->state().playerStats && !w->state().weekMatches);
    QCOMPARE(label(w, "Label25")->text(), QStringLiteral("33.333")); // hidden, not cleared
}

// Whether a one-line field shows all of its text: a field scrolls its text to keep the cursor in
// view, so the cursor moved from the start to the end travels the whole text only when the text
// fits.
bool showsWhole(QLineEdit* field) {
    auto cursorAt = [field](int position) {
        field->setCursorPosition(position);
        (void)field->grab(); // the field works out its scrolling as it draws
        return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    const int start = cursorAt(0);
    const int end = cursorAt(static_cast<int>(field->text().size()));
    return end - start == field->fontMetrics().horizontalAdvance(field->text());
}

// The figures the commands write, and the W/L of a match, show whole in the design font: a
// percentage of three decimals, a team average of three, points per match of four.
void MainWindowTest::figuresAndResultsShowWhole() {
    LeagueFolder league;
    fillCountedMonday(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    control<QComboBox>(w, "Combo1")->setCurrentIndex(0);
    AppDriver::click(w, "Command1");
    AppDriver::click(w, "cmdPoints");
    // Team Points last, over the player's matches the grid now lists.
    AppDriver::click(control(w, "Toolbar1"), "Points");

    const std::pair<const char*, const char*> figures[] = {
        {"Label5", "24"},      {"Label29", "2.667"},  {"Label23", "3"},      {"Label24", "6"},
        {"Label25", "33.333"}, {"Label26", "33.333"}, {"Label27", "33.333"}, {"Label28", "33.333"},
        {"Label33", "24"},     {"Label31", "2.6667"}};
    for (const auto& [name, figure] : figures) {
        QLabel* label = test::label(w, name);
        QVERIFY2(label->isVisible(), name);
        QCOMPARE(label->text(), QLatin1String(figure));
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 needs %2 pixels, has %3")
                                .arg(name)
                                .arg(needed)
                                .arg(label->contentsRect().width())));
    }

    AppDriver::click(control(w, "Toolbar1"), "Weekly");
    app.doubleClickCell(0, 0);
    const int result = app.gridHeadings().indexOf(QStringLiteral("Player"));
    const int last = static_cast<int>(app.gridRows().size()) - 1;
    for (const int row : {0, last}) { // Al's W, then Bo's L
        app.clickCell(row, result);
        QLineEdit* winLose = control<QComboBox>(w, "Combo2")->lineEdit();
        QCOMPARE(winLose->text(), QLatin1String(row == 0 ? "W" : "L"));
        QVERIFY2(showsWhole(winLose), qPrintable(winLose->text()));
    }
}

// The controls Tab reaches from the focused one, in order, once round.
QStringList tabChain(QWidget* window) {
    QStringList names;
    QWidget* first = window->focusWidget();
    for (int i = 0; i < 60 && first; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        // A drop-down list's text field is the list itself to the user.
        QWidget* control = focused;
        if (auto* combo = qobject_cast<QComboBox*>(focused->parentWidget()))
            control = combo;
        names << control->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    return names;
}

void MainWindowTest::tabFollowsTheLayout_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("chain");
    // Row by row from the top, left to right; each panel's fields together where it stands, its
    // buttons after them. The Team Points figures are stops too, to be read.
    QTest::newRow("main window") << "frmQuillmoor"
                                 << QStringList{"Option1", "Label5",   "Label29",  "MSFlexGrid1",
                                                "Text1",   "Text2",    "Text3",    "Add",
                                                "Save",    "Delete",   "Hide",     "Text4",
                                                "Text5",   "Text7",    "Text9",    "Combo2",
                                                "Text6",   "Text8",    "Text10",   "Text12",
                                                "Add",     "Save",     "Delete",   "Hide",
                                                "cmdPrev", "Text14",   "cmdNext",  "Add",
                                                "Save",    "Delete",   "Hide",     "Command1",
                                                "Combo1",  "Command2", "cmdPoints"};
    // An option group takes one stop: its set option (the arrow keys move within it).
    QTest::newRow("Select Session")
        << "OpenDialog" << QStringList{"OKButton", "CancelButton", "Option2"};
    QTest::newRow("Scoring Form") << "FormDialog"
                                  << QStringList{"OKButton", "CancelButton", "Option2"};
    QTest::newRow("Clear Records") << "ClearDialog" << QStringList{"OKButton", "CancelButton"};
    QTest::newRow("About") << "frmSplash" << QStringList{"Command1"};
    // The standings keep the arrow keys; Tab goes on to the charts (their scrolling area first,
    // for the arrow keys on a small screen) and the buttons.
    QTest::newRow("Season Overview")
        << "frmOverview" << QStringList{"tblStandings", "scrCharts",  "chartTeam", "chartPlayer",
                                        "cmdPrint",     "cmdSavePdf", "cmdClose"};
}

// Tab goes through every window as it reads, from its top left to its bottom right.
void MainWindowTest::tabFollowsTheLayout() {
    QFETCH(QString, window);
    QFETCH(QStringList, chain);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QWidget* top = w;
    if (window == QLatin1String("frmQuillmoor")) {
        // Everything open that can be.
        app.doubleClickCell(0, 0);
        app.clickCell(0, 1);
        AppDriver::click(control(w, "Toolbar1"), "Edit Weekly");
        AppDriver::click(control(w, "Toolbar1"), "Add/Edit");
    } else if (window == QLatin1String("ClearDialog")) {
        AppDriver::click(control(w, "Toolbar1"), "Clear");
    } else if (window == QLatin1String("frmSplash")) {
        w->findChild<QAction*>("mnuAbout")->trigger();
    } else if (window == QLatin1String("frmOverview")) {
        w->findChild<QAction*>("mnuOverview")->trigger();
    } else {
        AppDriver::click(control(w, "Toolbar1"),
                         window == QLatin1String("OpenDialog") ? "Session" : "Scoring");
    }
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (t->objectName() == window && t->isVisible())
            top = t;
    }
    QCOMPARE(top->objectName(), window);
    if (window.endsWith(QLatin1String("Dialog")) && window != QLatin1String("ClearDialog"))
        AppDriver::click(top, "Option2");
    top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(top));
    top->findChild<QWidget*>(chain.first())->setFocus();
    QCOMPARE(tabChain(top), chain);
}

void MainWindowTest::fileProblemsBringTheDialogBack_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << "missing"
                             << "was not found";
    QTest::newRow("text file") << "text"
                               << "is not a Tallowby session file";
    QTest::newRow("access format") << "access"
                                   << "tallowby-sessions import";
    QTest::newRow("missing tables") << "tables"
                                    << "lacks the tables";
}

void MainWindowTest::fileProblemsBringTheDialogBack() {
    QFETCH(QString, problem);
    QFETCH(QString, expected);
    LeagueFolder league;
    const QString path = league.sessionPath(SessionId::Spring);
    if (problem == QLatin1String("missing")) {
        QFile::remove(path);
    } else if (problem == QLatin1String("text")) {
        QFile::remove(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database\n");
    } else if (problem == QLatin1String("access")) {
        const QString fixture = fixturesDir() + QStringLiteral("/old-format/SummerSession.mdb");
        QFile::remove(path);
        QVERIFY(QFile::copy(fixture, path));
    } else {
        league.exec(SessionId::Spring, "DROP TABLE WeeklyTues");
    }
    ScriptedPrompts prompts;
    prompts.expectMessage(Answer::Ok);
    AppDriver app;
    OpenDialog* first = app.dialog();
    app.openSession(SessionId::Spring);
    QVERIFY(!app.window());
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].text.contains(expected), qPrintable(prompts.messages[0].text));
    QVERIFY(prompts.messages[0].text.contains(QStringLiteral("SpringSession.mdb")));
    QCOMPARE(prompts.messages[0].icon, Icon::Critical);
    QVERIFY(app.dialog() && app.dialog() != first && app.dialog()->isVisible());
    QCOMPARE(QFile::exists(path), problem != QLatin1String("missing"));
    // The user can choose again.
    QVERIFY(app.openSession(SessionId::Summer));
}

enum class Outcome { Nothing, Opened, Exited };

void MainWindowTest::enterPressesOnlyAFocusedButton_data() {
    QTest::addColumn<bool>("changeSession"); // the dialog shown by Change Session
    QTest::addColumn<QString>("focus");      // after a click on Spring
    QTest::addColumn<int>("key");
    QTest::addColumn<Outcome>("outcome");
    const std::pair<const char*, Outcome> focuses[] = {{"Option1", Outcome::Nothing},
                                                       {"Option2", Outcome::Nothing},
                                                       {"Option3", Outcome::Nothing},
                                                       {"OKButton", Outcome::Opened},
                                                       {"CancelButton", Outcome::Exited}};
    for (const bool change : {false, true}) {
        for (const auto& [focus, outcome] : focuses) {
            for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
                QTest::addRow("%s, %s on %s", change ? "Change Session" : "start",
                              key == Qt::Key_Return ? "Return" : "Enter", focus)
                    << change << QString::fromLatin1(focus) << key << outcome;
            }
        }
    }
}

// Neither button is the default, even once an option has the focus: Enter presses only a button
// that has the focus.
void MainWindowTest::enterPressesOnlyAFocusedButton() {
    QFETCH(bool, changeSession);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Outcome, outcome);
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = nullptr;
    if (changeSession) {
        w = app.openSession(SessionId::Summer);
        AppDriver::chooseMenu(w, "mnuSession");
    }
    // The new window may well take the old one's address: whether that one went is asked of it.
    const QPointer<frmQuillmoor> before = w;
    OpenDialog* d = app.dialog();
    QVERIFY(d && d->isVisible());
    AppDriver::click(d, "Option2"); // Spring
    auto* target = d->findChild<QWidget*>(focus);
    if (focus.startsWith(QLatin1String("Option")))
        AppDriver::click(d, focus.toLatin1().constData());
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(d->focusWidget(), target);
    for (const char* name : {"OKButton", "CancelButton"})
        QVERIFY2(!d->findChild<QPushButton*>(name)->isDefault(), name);

    QTest::keyClick(target, Qt::Key(key));
    switch (outcome) {
    case Outcome::Nothing:
        QCOMPARE(app.dialog(), d);
        QVERIFY(d->isVisible());
        QCOMPARE(app.window(), w);
        QCOMPARE(app.quitCount, 0);
        break;
    case Outcome::Opened:
        QVERIFY(!app.dialog());
        QVERIFY(app.window() && !before);
        QCOMPARE(app.window()->windowTitle(), QStringLiteral("Tallowby Spring Session"));
        QCOMPARE(app.quitCount, 0);
        break;
    case Outcome::Exited:
        QCOMPARE(app.quitCount, 1);
        QCOMPARE(app.window(), w);
        break;
    }
}

void MainWindowTest::exitInTheDialogWritesTheTypedEdit_data() {
    QTest::addColumn<bool>("fromDialog"); // Exit in Select Session, else File > Exit
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::addColumn<int>("closeAnyway");  // answer to the question; -1: none asked
    QTest::addColumn<QString>("opponent"); // week 1 in the file afterwards
    QTest::addColumn<bool>("exited");
    for (const bool fromDialog : {false, true}) {
        const char* route = fromDialog ? "Exit in Select Session" : "File > Exit";
        QTest::addRow("%s writes the edit", route) << fromDialog << false << -1 << "Typed" << true;
        QTest::addRow("%s, record changed, close anyway", route)
            << fromDialog << true << int(Answer::Yes) << "Sharks" << true;
        QTest::addRow("%s, record changed, stay", route)
            << fromDialog << true << int(Answer::No) << "Sharks" << false;
    }
}

// Exit in the dialog shown by Change Session does what File > Exit does: a typed edit is written
// first, or the user is asked, and the engine is closed before the program ends.
void MainWindowTest::exitInTheDialogWritesTheTypedEdit() {
    QFETCH(bool, fromDialog);
    QFETCH(bool, changedMeanwhile);
    QFETCH(int, closeAnyway);
    QFETCH(QString, opponent);
    QFETCH(bool, exited);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    app.clickCell(0, 0);
    typeInto(lineEdit(w, "Text2"), QStringLiteral("Typed"));
    if (changedMeanwhile)
        league.exec(SessionId::Summer, "UPDATE WeeklyMon SET Score = 11");

    ScriptedPrompts answers;
    if (closeAnyway >= 0)
        answers.expectMessage(Answer(closeAnyway));
    if (fromDialog) {
        AppDriver::chooseMenu(w, "mnuSession");
        AppDriver::click(app.dialog(), "CancelButton");
    } else {
        AppDriver::chooseMenu(w, "mnuExit");
    }
    QVERIFY(answers.allAnswered());
    QCOMPARE(app.quitCount, exited ? 1 : 0);
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Opponent FROM WeeklyMon"),
             QStringList{opponent});
    QCOMPARE(Engine::instance().openDatabaseCount() == 0, exited);
    if (!exited) {
        QCOMPARE(app.window(), w);
        QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("Typed"));
        if (fromDialog)
            QVERIFY(app.dialog() && app.dialog()->isVisible());
    }
}

void MainWindowTest::everyColumnInReachWithEditGamesOpen_data() {
    QTest::addColumn<double>("scale"); // of the window's design size
    QTest::addColumn<QString>("longName");
    QTest::newRow("design size") << 1.0 << "";
    QTest::newRow("a larger window") << 1.3 << "";
    QTest::newRow("a long player's name") << 1.0 << "Maximilian Bartholomew Featherstonehaugh";
}

// With a week's matches in the grid and Edit Games open over its lower part, every column can be
// seen and reached: the columns are as wide as their contents, and the grid ends where the panel
// begins, its last row and its scroll bar in sight.
void MainWindowTest::everyColumnInReachWithEditGamesOpen() {
    QFETCH(double, scale);
    QFETCH(QString, longName);
    LeagueFolder league(SessionContent::Demo);
    if (!longName.isEmpty())
        league.exec(SessionId::Summer,
                    "UPDATE Monday SET Player = ? WHERE Match = 1 AND Week = '1'", {longName});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->resize((QSizeF(w->size()) * scale).toSize());
    QCoreApplication::processEvents();
    app.doubleClickCell(0, 0);
    QVERIFY(w->state().weekMatches);
    app.clickCell(0, app.gridHeadings().indexOf(QStringLiteral("Player")));
    QWidget* panel = control(w, "Frame2");
    QVERIFY(panel->isVisible());
    (void)w->grab(); // lays out the grid's scroll bars as they are drawn

    DataGrid* grid = gridOf(w);
    QVERIFY2(grid->geometry().bottom() < panel->geometry().top(),
             qPrintable(QStringLiteral("grid ends at %1, panel begins at %2")
                            .arg(grid->geometry().bottom())
                            .arg(panel->geometry().top())));
    for (QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()}) {
        if (!bar->isVisible())
            continue;
        const QRect onWindow(bar->mapTo(w->centralWidget(), QPoint(0, 0)), bar->size());
        QVERIFY(!onWindow.intersects(panel->geometry()));
    }
    const QAbstractItemModel* model = grid->model();
    const QRect viewport = grid->viewport()->rect();
    for (int c = 0; c < model->columnCount(); ++c) {
        int widest =
            grid->fontMetrics().horizontalAdvance(model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model->rowCount(); ++r)
            widest = std::max(widest, grid->fontMetrics().horizontalAdvance(
                                          model->index(r, c).data().toString()));
        QVERIFY2(grid->columnWidth(c) >= widest, qPrintable(QString::number(c)));
        const QModelIndex lastRow = model->index(model->rowCount() - 1, c);
        grid->scrollTo(lastRow);
        QVERIFY2(viewport.contains(grid->visualRect(lastRow)), qPrintable(QString::number(c)));
    }
    if (!longName.isEmpty())
        QVERIFY(app.gridRows().join('|').contains(longName));
    // TALLOWBY_SCREENSHOT=prefix saves the window, and the whole screen where there is one.
    const QByteArray shot = qgetenv("TALLOWBY_SCREENSHOT");
    if (!shot.isEmpty()) {
        const QString name = QString::fromLocal8Bit(shot) + QLatin1String(QTest::currentDataTag());
        w->grab().save(name + QLatin1String(".png"));
        QTest::qWait(300); // the display draws what the window now shows
        const QPixmap screen = w->screen()->grabWindow(0);
        if (!screen.isNull())
            screen.save(name + QLatin1String(".screen.png"));
    }
}

void MainWindowTest::weeklyViewCommandClosesEditGames_data() {
    QTest::addColumn<QString>("by"); // "F5", "menu" or "toolbar"
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("written");
    QTest::newRow("F5") << "F5"
                        << "Text7"
                        << "Ravens" << true;
    QTest::newRow("menu") << "menu"
                          << "Text7"
                          << "Ravens" << true;
    QTest::newRow("toolbar") << "toolbar"
                             << "Text7"
                             << "Ravens" << true;
    QTest::newRow("F5, a rating that cannot be written") << "F5"
                                                         << "Text6"
                                                         << "x" << false;
}

// Edit Games stands on a match of the week's list: the Weekly View command closes it with the
// list, writing its edit first.
void MainWindowTest::weeklyViewCommandClosesEditGames() {
    QFETCH(QString, by);
    LeagueFolder league;
    fillCountedMonday(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, written);
    QVERIFY(visible(w, "Frame2") && visible(w, "Command2"));
    typeInto(lineEdit(w, field.toLatin1().constData()), typed);
    if (!written)
        prompts.expectMessage(Answer::Ok);

    if (by == "F5")
        QTest::keyClick(w, Qt::Key_F5);
    else if (by == "menu")
        AppDriver::chooseMenu(w, "mnuWeeklyView");
    else
        AppDriver::click(control(w, "Toolbar1"), "Weekly");
    QVERIFY(prompts.allAnswered());
    if (!written) {
        // The edit is told of and kept where it can be put right; the view stays.
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(visible(w, "Frame2") && w->state().weekMatches);
        QCOMPARE(lineEdit(w, field.toLatin1().constData())->text(), typed);
        boundSource(w, "Data2")->cancelPending(); // the window may close without asking
        return;
    }
    QVERIFY(!visible(w, "Frame2") && !visible(w, "Command2"));
    QVERIFY(!w->state().weekMatches);
    QCOMPARE(app.gridRows().size(), 3);
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Opponent FROM Monday WHERE Match = 1"),
             QStringList{typed});
    QVERIFY(prompts.unexpected.isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
