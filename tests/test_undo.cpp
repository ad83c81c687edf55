// Undo and Redo of every kind of change the program writes: each leaves every table of the file
// exactly as it was before (after) the step, refuses over records another program changed, and
// goes with the file it belongs to.
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/matchnightform.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include "data/schema.h"
#include "mainwindow/cleardialog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Every row of every table with its rowid, each value quoted with its kind (3 is not '3').
QStringList everyTable(const LeagueFolder& league) {
    QStringList out;
    for (const QString& table : schema::tableNames()) {
        QStringList values{QStringLiteral("rowid")};
        for (const QString& column :
             league.rows(SessionId::Summer, QStringLiteral("SELECT name FROM pragma_table_info(?)"),
                         {table}))
            values << QStringLiteral("quote(\"%1\")").arg(column);
        for (const QString& row :
             league.rows(SessionId::Summer, QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
                                                .arg(values.join(QLatin1Char(',')), table)))
            out << table + QLatin1Char(':') + row;
    }
    return out;
}

QAction* menuItem(frmQuillmoor* w, const char* name) {
    return w->findChild<QAction*>(QLatin1String(name));
}

// The item's text as the opened Edit menu shows it, without its access key.
QString shownText(frmQuillmoor* w, const char* name) {
    emit w->findChild<QMenu*>(QStringLiteral("mnuEdit"))->aboutToShow();
    return menuItem(w, name)->text().remove(QLatin1Char('&'));
}

void press(frmQuillmoor* w, const char* toolbar, const char* key) {
    AppDriver::click(control<QToolBar>(w, toolbar), key);
}

void type(QLineEdit* line, const QString& text) {
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, line, Qt::Key_unknown, QString(c), {});
}

// Monday: weeks 3 and 4 with their matches, and Wednesday with a week of its own. Values of
// every kind: numbers, texts, a missing value.
void fillSummer(const LeagueFolder& league) {
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo'), ('Cy')");
    league.exec(SessionId::Summer,
                "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 10), ('4', 'Owls', NULL)");
    for (const auto& [match, player, week] :
         {std::tuple{1, "Al", "3"}, {2, "Bo", "3"}, {3, "Cy", "3"}, {1, "Al", "4"}})
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday VALUES (?, ?, 5.5, 'Opp', 5, '5/5', 2, 'W', ?)",
                    {match, player, week});
    league.exec(SessionId::Summer, "INSERT INTO WeeklyWed VALUES ('1', 'Emus', 7)");
    league.exec(SessionId::Summer,
                "INSERT INTO Wednesday VALUES (1, 'Al', 4, 'Ed', 4, '4/4', 0, 'L', '1')");
}

enum class Step { Saved, Added, DeletedWeek, NightNew, NightCorrected, Cleared };

} // namespace

Q_DECLARE_METATYPE(Step)

namespace {

// Makes the step through the window as a person does; the step's name as Undo shows it.
QString make(Step step, AppDriver& app, ScriptedPrompts& prompts) {
    frmQuillmoor* w = app.window();
    switch (step) {
    case Step::Saved:
        w->editWeekly();
        type(lineEdit(w, "Text2"), "Jets & Co");
        press(w, "Toolbar2", "Save");
        return QStringLiteral("Save week 3");
    case Step::Added:
        w->editWeekly();
        press(w, "Toolbar2", "Add");
        type(lineEdit(w, "Text1"), "5");
        type(lineEdit(w, "Text2"), "Hawks");
        type(lineEdit(w, "Text3"), "12");
        press(w, "Toolbar2", "Save");
        return QStringLiteral("Add week 5");
    case Step::DeletedWeek:
        w->editWeekly();
        prompts.expectMessage(Answer::Ok);
        prompts.expectMessage(Answer::Yes);
        press(w, "Toolbar2", "Delete");
        return QStringLiteral("Delete week 3");
    case Step::NightNew:
    case Step::NightCorrected: {
        frmMatchNight* form = openMatchNight(w);
        if (!form)
            return {};
        const bool corrected = step == Step::NightCorrected;
        typeInto(formField(form, "txtWeek"), corrected ? "3" : "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeInto(formField(form, "txtOpponentTeam"), "Sharks");
        typeInto(formField(form, "txtTeamScore"), "12");
        if (corrected) {
            typeMatchCell(form, 1, 6, "3");
            clickMatchCell(form, 2, 1);
            AppDriver::click(form, "cmdRemoveMatch");
        }
        const QStringList line{"Al", "5", "Zed", "6", "5/4", "2", "W"};
        for (int c = 0; c < line.size(); ++c)
            typeMatchCell(form, corrected ? 2 : 0, c + 1, line[c]);
        AppDriver::click(form, "cmdSave");
        return QStringLiteral("Match Night week %1").arg(corrected ? 3 : 5);
    }
    case Step::Cleared:
        AppDriver::click(w, "Option3"); // Wed
        w->clearSession();
        AppDriver::click(ClearDialog::of(w), "OKButton");
        return QStringLiteral("Clear Wednesday");
    }
    return {};
}

struct FilledLeague : LeagueFolder {
    FilledLeague() { fillSummer(*this); }
};

// The program on the filled Summer session.
struct Opened {
    FilledLeague league;
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
};

} // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    void everyStepIsUndoneAndRedoneExactly_data();
    void everyStepIsUndoneAndRedoneExactly();
    void recordsChangedElsewhereAreNotOverwritten();
    void typingIsUndoneFirstAndNothingWritten();
    void theStepsGoWithTheFile();
    void onlyTheLatestHundredStepsAreKept();
};

void UndoTest::everyStepIsUndoneAndRedoneExactly_data() {
    QTest::addColumn<Step>("step");
    QTest::newRow("a saved record") << Step::Saved;
    QTest::newRow("an added record") << Step::Added;
    QTest::newRow("a deleted week with its matches") << Step::DeletedWeek;
    QTest::newRow("Match Night, a new week") << Step::NightNew;
    QTest::newRow("Match Night, a played week corrected") << Step::NightCorrected;
    QTest::newRow("Clear of a night") << Step::Cleared;
}

void UndoTest::everyStepIsUndoneAndRedoneExactly() {
    QFETCH(Step, step);
    Opened opened;
    auto& [league, prompts, app, w] = opened;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo"));
    QVERIFY(!menuItem(w, "mnuUndo")->isEnabled());
    const QStringList before = everyTable(league);

    const QString name = make(step, app, prompts);
    QVERIFY(prompts.allAnswered());
    const QStringList after = everyTable(league);
    QVERIFY(after != before);
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo ") + name);
    QVERIFY(!menuItem(w, "mnuRedo")->isEnabled());

    AppDriver::chooseMenu(w, "mnuUndo");
    QCOMPARE(everyTable(league), before);
    QCOMPARE(shownText(w, "mnuRedo"), QStringLiteral("Redo ") + name);
    QVERIFY(!menuItem(w, "mnuUndo")->isEnabled());
    // The window lists the records as the file holds them again.
    if (w->state().shownDayName == QStringLiteral("Monday"))
        QVERIFY2(app.gridRows().join(' ').contains(QStringLiteral("Jets")),
                 qPrintable(app.gridRows().join('\n')));

    // Redo by the keyboard, as most programs take it.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    gridOf(w)->setFocus();
    QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(everyTable(league), after);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(everyTable(league), before);
    QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(everyTable(league), after);
    QVERIFY(prompts.messages.size() <= 2);
    QVERIFY(prompts.unexpected.isEmpty());
}

// Another program changed the record since: Undo says so and writes nothing, and the step stays
// to be tried again once the record is as the step left it.
void UndoTest::recordsChangedElsewhereAreNotOverwritten() {
    Opened opened;
    auto& [league, prompts, app, w] = opened;
    make(Step::DeletedWeek, app, prompts);
    // Another program's record now has the rowid of one of the deleted matches.
    league.exec(SessionId::Summer, "INSERT INTO Monday (rowid, Match, Player, Week) VALUES (2, 9, "
                                   "'Di', '3')");
    const QStringList changed = everyTable(league);

    const QString path = league.sessionPath(SessionId::Summer);
    prompts.expectMessage(Answer::Ok);
    AppDriver::chooseMenu(w, "mnuUndo");
    QCOMPARE(everyTable(league), changed);
    QCOMPARE(prompts.messages.size(), 3);
    const MessageBoxSpec& told = prompts.messages.last();
    QCOMPARE(told.title, QStringLiteral("Undo"));
    QCOMPARE(told.icon, Icon::Critical);
    QVERIFY2(told.text.startsWith(QStringLiteral("\"Delete week 3\" was not undone")) &&
                 told.text.contains(QFileInfo(path).fileName()) &&
                 told.text.contains(QStringLiteral("Nothing was changed")),
             qPrintable(told.text));
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo Delete week 3"));

    // Once the other program's record is gone again, the step can be taken back.
    league.exec(SessionId::Summer, "DELETE FROM Monday WHERE Player = 'Di'");
    AppDriver::chooseMenu(w, "mnuUndo");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Week, Opponent FROM WeeklyMon ORDER BY rowid"),
             (QStringList{"3|Jets", "4|Owls"}));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM Monday WHERE Week = '3'"),
             QStringList{"3"});
}

// A value typed and not yet written is what Undo takes back first: the field shows the stored
// value again and nothing reaches the file; the title marks the window while it is pending.
void UndoTest::typingIsUndoneFirstAndNothingWritten() {
    Opened opened;
    auto& [league, prompts, app, w] = opened;
    make(Step::Saved, app, prompts);
    // TALLOWBY_SCREENSHOT=path saves the window and its Edit menu as they show.
    if (const QByteArray shot = qgetenv("TALLOWBY_SCREENSHOT"); !shot.isEmpty()) {
        auto* edit = w->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        edit->popup(w->mapToGlobal(QPoint(40, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        w->grab().save(QString::fromLocal8Bit(shot));
        edit->grab().save(QString::fromLocal8Bit(shot + ".edit.png"));
        edit->close();
    }
    const QByteArray saved = bytesOf(league.sessionPath(SessionId::Summer));
    QVERIFY(!w->isWindowModified());
    type(lineEdit(w, "Text2"), "typed by mistake");
    QVERIFY(w->isWindowModified());
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo Typing"));
    QVERIFY(!menuItem(w, "mnuRedo")->isEnabled());

    AppDriver::chooseMenu(w, "mnuUndo");
    QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("Jets & Co"));
    QVERIFY(!w->isWindowModified());
    QCOMPARE(w->windowTitle(), QStringLiteral("Tallowby Summer Session"));
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), saved);
    // The saved step is next.
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo Save week 3"));
    QVERIFY(prompts.unexpected.isEmpty());
}

// The steps are the open file's: a backup, another session and the end of the program take them.
void UndoTest::theStepsGoWithTheFile() {
    Opened opened;
    auto& [league, prompts, app, w] = opened;
    make(Step::Saved, app, prompts);
    QVERIFY(menuItem(w, "mnuUndo")->isEnabled());
    prompts.expectMessage(Answer::Ok);
    prompts.expectInput(league.filePath(QStringLiteral("summer-backup.mdb")));
    prompts.expectMessage(Answer::Ok);
    w->backupSession();
    QVERIFY(prompts.allAnswered());
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo"));
    QVERIFY(!menuItem(w, "mnuUndo")->isEnabled());
    QVERIFY(!menuItem(w, "mnuRedo")->isEnabled());

    // The session chosen again after the backup starts with no steps; its edits are steps.
    w = app.openSession(SessionId::Summer);
    QVERIFY(!menuItem(w, "mnuUndo")->isEnabled());
    make(Step::Added, app, prompts);
    QCOMPARE(shownText(w, "mnuUndo"), QStringLiteral("Undo Add week 5"));
    AppDriver::chooseMenu(w, "mnuUndo");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM WeeklyMon"), QStringList{"2"});
    QVERIFY(prompts.unexpected.isEmpty());
}

// The oldest step goes once more than 100 are kept: Undo takes back the latest 100, then stops.
void UndoTest::onlyTheLatestHundredStepsAreKept() {
    Opened opened;
    auto& [league, prompts, app, w] = opened;
    w->editWeekly();
    for (int i = 1; i <= 101; ++i) {
        type(lineEdit(w, "Text2"), QStringLiteral("Team %1").arg(i));
        press(w, "Toolbar2", "Save");
    }
    int undone = 0;
    for (; undone <= 101 && shownText(w, "mnuUndo") != QLatin1String("Undo"); ++undone)
        AppDriver::chooseMenu(w, "mnuUndo");
    QCOMPARE(undone, 100);
    QVERIFY(!menuItem(w, "mnuUndo")->isEnabled());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Opponent FROM WeeklyMon WHERE Week = '3'"),
             QStringList{"Team 1"});
    QVERIFY(prompts.unexpected.isEmpty());
}

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
