// The Select Session dialog, the main window's load, its state and its three views.
#include "data/engine.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

bool visible(frmQuillmoor* w, const char* name) {
    return w->control(name)->isVisibleTo(w);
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
    void nightClickWaitsForWeeklyView();
    void clicksAndDoubleClicksDrillDown();
    void aClickOpensTheClickedRowsRecord_data();
    void aClickOpensTheClickedRowsRecord();
    void weeklyViewBlanksTeamPointsAndClearsFlags();
    void fileProblemsBringTheDialogBack_data();
    void fileProblemsBringTheDialogBack();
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
    auto* roster = w->control<QComboBox>("Combo1");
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
    QCOMPARE(w->text("Text15")->text(), QStringLiteral("Fall Session"));
    QCOMPARE(w->text("Text17")->text(), QStringLiteral("FallSession.mdb"));
    QVERIFY(w->control<QRadioButton>("Option8")->isChecked());
    QVERIFY(!w->control<QRadioButton>("Option6")->isChecked());
    QCOMPARE(w->state().openSession, std::optional<SessionId>(SessionId::Fall));
    QCOMPARE(w->data1()->databaseName(), league.sessionPath(SessionId::Fall));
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
    w->control("fmPlayers")->show();
    w->changeSession();
    frmQuillmoor* again = app.openSession(SessionId::Summer);
    QVERIFY(again);
    QVERIFY(again->control<QRadioButton>("Option1")->isChecked());
    QCOMPARE(again->state().shownDayName, QStringLiteral("Monday"));
    QVERIFY(!visible(again, "fmPlayers"));
    QCOMPARE(app.gridRows().size(), 16);
    QCOMPARE(again->windowTitle(), QStringLiteral("Tallowby Summer Session"));
}

void MainWindowTest::nightClickWaitsForWeeklyView() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',8)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyWed VALUES ('2','Cues',11)");
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    QCOMPARE(w->state().selectedDayName, QStringLiteral("Wednesday"));
    QCOMPARE(w->state().shownDayName, QStringLiteral("Monday"));
    QCOMPARE(app.gridRows(), (QStringList{"1|Sharks|10", "2|Jets|8"}));
    app.clickCell(1, 0); // week 2 of Monday's grid, read from Wednesday's table
    QCOMPARE(app.gridRows(), QStringList{"2|Cues|11"});
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows(), QStringList{"2|Cues|11"});
    QCOMPARE(w->state().shownDayName, QStringLiteral("Wednesday"));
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
    QCOMPARE(w->text("Text1")->text(), QStringLiteral("2"));
    QCOMPARE(w->text("Text2")->text(), QStringLiteral("Jets"));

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
    QCOMPARE(w->text("Text5")->text(), QStringLiteral("Bo"));
    QCOMPARE(w->text("Text4")->text(), QStringLiteral("10"));
    auto* wl = w->control<QComboBox>("Combo2");
    QCOMPARE(wl->count(), 2);
    QCOMPARE(wl->itemText(0), QStringLiteral("W"));
    QCOMPARE(wl->itemText(1), QStringLiteral("L"));
    QCOMPARE(app.gridRows().size(), 3);

    // A click on any cell of a row opens that row's match.
    app.clickCell(0, app.gridHeadings().indexOf(QStringLiteral("Opponent")));
    QCOMPARE(w->text("Text5")->text(), QStringLiteral("Al"));
    QCOMPARE(w->text("Text4")->text(), QStringLiteral("2"));

    // In weekly mode a click on an opponent's name opens that row's week.
    QVERIFY(w->weeklyView().ok());
    app.clickCell(0, 1);
    QCOMPARE(app.gridRows(), QStringList{"1|Sharks|10"});
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows().size(), 2);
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
        QCOMPARE(w->text("Text1")->text() + '|' + w->text("Text2")->text(), expected);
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
    QCOMPARE(w->text("Text4")->text() + '|' + w->text("Text5")->text(), expected);
    QCOMPARE(w->data2()->currentRowid(), w->data1()->rowidAt(row));
}

void MainWindowTest::weeklyViewBlanksTeamPointsAndClearsFlags() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->label("Label5")->setText(QStringLiteral("37"));
    w->label("Label29")->setText(QStringLiteral("12.333"));
    w->label("Label25")->setText(QStringLiteral("50"));
    w->control("Label16")->show();
    w->control("Line1")->show();
    QVERIFY(w->state().playerStats && w->state().weekMatches);
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(w->label("Label5")->text(), QString());
    QCOMPARE(w->label("Label29")->text(), QString());
    QCOMPARE(w->label("Label4")->text(), QStringLiteral("Team Points"));
    QVERIFY(!w->state().playerStats && !w->state().weekMatches);
    QCOMPARE(w->label("Label25")->text(), QStringLiteral("50")); // hidden, not cleared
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
        if (!QFile::exists(fixture))
            QSKIP("the shared fixtures are not beside the repository");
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

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
