// The edit panels and the roster: add, save, delete, browse and copy, with nothing lost.
#include "mainwindow/datagrid.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Types into a field as the user does, one key event per character.
void type(QWidget* field, const QString& text) {
    // A field that is not a QLineEdit is taken as a QComboBox and typed into through its line
    // edit, so the combo box must be editable.
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line)
        line = qobject_cast<QComboBox*>(field)->lineEdit();
    // Select-all and Delete clear the old text first; each character then goes as its own key
    // event carrying the text, so per-keystroke handling runs as it does for a user.
    line->setFocus();
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, line, Qt::Key_unknown, QString(c), {});
}

// Clicks the item named key on the named toolbar through AppDriver, as a user would.
void press(frmQuillmoor* w, const char* toolbar, const char* key) {
    AppDriver::click(control<QToolBar>(w, toolbar), key);
}

// Monday's week 1 against the Sharks, with Al's one match in it.
void addWeekOne(LeagueFolder& league) {
    // The week text is '1'; tests then double-click grid row 0 to list week 1's matches and click
    // row 0, column 1 to open Al's match.
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1,'Al',5,'X',4,'3/3',2,'W','1')");
}

// The delete question's fixed parts: title "Delete", OK and Cancel, the critical icon, and the
// second button, Cancel, as default; each test fills in the text.
const MessageBoxSpec kDeleteSpec{QString(), QStringLiteral("Delete"), Buttons::OkCancel,
                                 Icon::Critical, DefaultButton::Second};

} // namespace

class PanelsTest : public QObject {
    Q_OBJECT
private slots:
    void panelToolbarsHaveTheirButtons();
    void panelButtonsCanAllBePressed_data();
    void panelButtonsCanAllBePressed();
    void filledFieldShowsTheStartOfItsText();
    void aTeamsNameShowsWholeInEditWeekly();
    void addThenSaveWritesOneRowInEachPanel();
    void saveWithoutAWeekWritesNothing();
    void deleteAskedAndAnswered_data();
    void deleteAskedAndAnswered();
    void deleteWithoutARecordAsksNothing();
    void deletingAWeekOffersToDeleteItsMatches_data();
    void deletingAWeekOffersToDeleteItsMatches();
    void aSecondResultForAWeekIsSavedOnlyWhenConfirmed_data();
    void aSecondResultForAWeekIsSavedOnlyWhenConfirmed();
    void gamesSaveAnsweredNoWritesNothing();
    void escapePutsBackTheStoredValues_data();
    void escapePutsBackTheStoredValues();
    void hideKeepsAPanelWhoseValueWasRefused();
    void aResultWrittenLeavesNothingTyped();
    void anEditGivenUpLeavesNothingTyped_data();
    void anEditGivenUpLeavesNothingTyped();
    void rosterBrowsingWrapsAround();
    void copyAndRosterRefill();
    void editWeeklyInWeekMatchesModeEditsTheMatchRow();
    void failingWriteIsShownAndTheTextKept();
    void aPlayerFigureOverARefusedWeekKeepsEditWeeklyOnTheWeeks_data();
    void aPlayerFigureOverARefusedWeekKeepsEditWeeklyOnTheWeeks();
    void anEmptyWeekCanStillBeTyped();
    void saveStaysOnTheSavedRecord_data();
    void saveStaysOnTheSavedRecord();
    void theGridShowsWhatAPanelWrote_data();
    void theGridShowsWhatAPanelWrote();
    void theRosterListNeverChoosesAPlayer_data();
    void theRosterListNeverChoosesAPlayer();
    void aRosterColumnInAnotherCaseFillsTheList_data();
    void aRosterColumnInAnotherCaseFillsTheList();
};

// Each panel bar is read as objectName/toolTip entries with "|" for separators, so both the order
// and the tool tips are fixed; only Toolbar2 begins with an extra separator.
void PanelsTest::panelToolbarsHaveTheirButtons() {
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    for (const char* name : {"Toolbar2", "Toolbar3", "Toolbar4"}) {
        QStringList items;
        for (QAction* a : control<QToolBar>(w, name)->actions())
            items << (a->isSeparator() ? QStringLiteral("|")
                                       : a->objectName() + "/" + a->toolTip());
        QString expected =
            "Add/Add (Ctrl+Shift+N),|,Save/Save (Ctrl+S),|,Delete/Delete,|,Hide/Hide";
        if (QLatin1String(name) == QLatin1String("Toolbar2"))
            expected.prepend("|,");
        QCOMPARE(items.join(','), expected);
    }
    // Message box specs must map to the fixed numbers shown; the first spec is the one kDeleteSpec
    // uses.
    QCOMPARE(platformStyle({{}, {}, Buttons::OkCancel, Icon::Critical, DefaultButton::Second}),
             273);
    QCOMPARE(platformStyle({{}, {}, Buttons::YesNo, Icon::Question, DefaultButton::Second}), 292);
    QCOMPARE(platformStyle({{}, {}, Buttons::Ok, Icon::Exclamation, DefaultButton::First}), 48);
}

// The columns scale the central widget's design size; 0 in both asks for a 0 by 0 area.
void PanelsTest::panelButtonsCanAllBePressed_data() {
    // The window's inner size asked for, as a multiple of its design size; 0 asks for the least.
    QTest::addColumn<double>("across");
    QTest::addColumn<double>("down");
    QTest::newRow("design size") << 1.0 << 1.0;
    QTest::newRow("150 %") << 1.5 << 1.5;
    QTest::newRow("wide and low") << 2.5 << 1.0;
    QTest::newRow("narrow and tall") << 1.0 << 2.0;
    QTest::newRow("smallest") << 0.0 << 0.0;
}

// A button in a toolbar's overflow menu shows there without its tool tip, as if it were missing:
// every panel button must stand on its bar, whole and with its image and tool tip, at any size.
void PanelsTest::panelButtonsCanAllBePressed() {
    QFETCH(double, across);
    QFETCH(double, down);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QCoreApplication::processEvents();
    // The window is resized by the difference between the asked and the design central size, so
    // the frame and bars around the centre keep their size.
    const QSize design = w->centralWidget()->size();
    const QSize asked(qRound(design.width() * across), qRound(design.height() * down));
    w->resize(w->size() - design + asked);
    QCoreApplication::processEvents();
    // The window stops shrinking at its design size.
    QCOMPARE(w->centralWidget()->size(), asked.expandedTo(design));

    // Open the three panels as a person does.
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    AppDriver::click(control(w, "Toolbar1"), "Edit Weekly");
    AppDriver::click(control(w, "Toolbar1"), "Add/Edit");
    for (const char* panel : {"fmWeekly", "Frame2", "fmPlayers"})
        QVERIFY2(control(w, panel)->isVisible(), panel);

    // Each button is found by object name as a QToolButton child of its bar; whyNotPressable must
    // give no reason, and the tool tip, a non-null icon and an icon at least 12 pixels wide are
    // all required.
    for (const char* name : {"Toolbar2", "Toolbar3", "Toolbar4"}) {
        auto* bar = control<QToolBar>(w, name);
        const std::pair<const char*, const char*> buttons[] = {{"Add", "Add (Ctrl+Shift+N)"},
                                                               {"Save", "Save (Ctrl+S)"},
                                                               {"Delete", "Delete"},
                                                               {"Hide", "Hide"}};
        for (const auto& [key, tip] : buttons) {
            auto* button = bar->findChild<QToolButton*>(QLatin1String(key));
            QVERIFY2(button, key);
            const QString why = AppDriver::whyNotPressable(button);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(name, why)));
            QCOMPARE(button->toolTip(), QLatin1String(tip));
            QVERIFY(!button->icon().isNull());
            // The image is drawn at a size that can still be told apart.
            QVERIFY2(button->iconSize().width() >= 12, name);
        }
    }
    // And the buttons take the press: each Hide closes its panel.
    const std::pair<const char*, const char*> hides[] = {
        {"Toolbar2", "fmWeekly"}, {"Toolbar3", "Frame2"}, {"Toolbar4", "fmPlayers"}};
    // Each Hide closes its own panel only, pressed in turn.
    for (const auto& [bar, panel] : hides) {
        press(w, bar, "Hide");
        QVERIFY2(!control(w, panel)->isVisible(), panel);
    }
}

// A long team or player name is read from its start: a field filled from a record shows the
// start of its text, whichever panel and however the record came.
void PanelsTest::filledFieldShowsTheStartOfItsText() {
    LeagueFolder league;
    // Each name is longer than its field can show, which showsStart checks, so the test cannot
    // pass just because all the text fits.
    const QString team = QStringLiteral("The Black Attack Billiards Club of Tallowby");
    const QString player = QStringLiteral("Bartholomew Fitzgerald-Whitaker");
    const QString opponent = QStringLiteral("Chalk Dust Maximilian Featherstonehaugh");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1', ?, 10)", {team});
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1, ?, 5, ?, 6, '5', 3, 'W', '1')",
                {player, opponent});
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES (?), (?)", {player, opponent});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    // Shows the start: the cursor at 0 and the text's first letter at the field's left edge.
    auto showsStart = [](QLineEdit* field, const QString& text) {
        if (field->text() != text)
            return QStringLiteral("%1 holds \"%2\"").arg(field->objectName(), field->text());
        if (field->fontMetrics().horizontalAdvance(text) <= field->width())
            return QStringLiteral("%1 is wide enough to show all").arg(field->objectName());
        if (field->cursorPosition() != 0 ||
            field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() > 6)
            return QStringLiteral("%1 shows the end").arg(field->objectName());
        return QString();
    };
    app.clickCell(0, 0); // Edit Weekly on week 1
    QCOMPARE(showsStart(lineEdit(w, "Text2"), team), QString());
    press(w, "Toolbar2", "Hide");
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1); // Edit Games on the player's match
    QCOMPARE(showsStart(lineEdit(w, "Text5"), player), QString());
    QCOMPARE(showsStart(lineEdit(w, "Text7"), opponent), QString());

    // The roster panel opens on the first name inserted, the player; cmdNext then shows the
    // opponent.
    AppDriver::click(control(w, "Toolbar1"), "Add/Edit");
    QCOMPARE(showsStart(lineEdit(w, "Text14"), player), QString());
    AppDriver::click(w, "cmdNext"); // a move shows the next record from its start too
    QCOMPARE(showsStart(lineEdit(w, "Text14"), opponent), QString());

    // The user's own typing is not moved: a click at the end and a letter add to the end.
    QLineEdit* field = lineEdit(w, "Text14");
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_S);
    QCOMPARE(field->text(), opponent + "s");
    QCOMPARE(field->cursorPosition(), opponent.size() + 1);
}

// Edit Weekly's opponent field holds a team's name of ordinary length whole, where a field as
// narrow as the week's cut it after a few letters.
void PanelsTest::aTeamsNameShowsWholeInEditWeekly() {
    LeagueFolder league;
    const QString team = QStringLiteral("Chalk Dust Cue Club West");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1', ?, 10)", {team});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    app.clickCell(0, 0);
    // The field is filled from week 1's row as Edit Weekly opens on it.
    QLineEdit* opponent = lineEdit(w, "Text2");
    QCOMPARE(opponent->text(), team);
    opponent->setCursorPosition(static_cast<int>(team.size()));
    (void)opponent->grab(); // the field works out its scrolling as it draws
    const QRect end = opponent->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(end.left() - opponent->fontMetrics().horizontalAdvance(team) <= 6 &&
                 end.right() < opponent->width(),
             qPrintable(QStringLiteral("end of the text at %1 in a field %2 wide")
                            .arg(end.left())
                            .arg(opponent->width())));
    // The panel's other parts keep their order, Score still right of Opponent, inside the panel.
    QVERIFY(control(w, "Text3")->geometry().left() > opponent->geometry().right());
    QVERIFY(control(w, "fmWeekly")->rect().contains(control(w, "Text3")->geometry()));
}

void PanelsTest::addThenSaveWritesOneRowInEachPanel() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1,'Al',5,'Opp',4,'3/3',2,'W','1')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    // Add begins a new row; the opponent holds both quote kinds so the write must keep them.
    // rows() joins each row's columns with "|".
    w->editWeekly();
    press(w, "Toolbar2", "Add");
    type(lineEdit(w, "Text1"), "2");
    type(lineEdit(w, "Text2"), "O'Neil's \"Cues\"");
    type(lineEdit(w, "Text3"), "9");
    press(w, "Toolbar2", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon ORDER BY Week"),
             (QStringList{"1|Sharks|10", "2|O'Neil's \"Cues\"|9"}));
    // The grid lists both weeks after the save.
    QCOMPARE(app.gridRows().size(), 2);

    // A match added under week 1 with a loss; Save asks to confirm the week number with No as
    // default, and Yes lets the row be written after Al's.
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1); // Al's match of week 1
    press(w, "Toolbar3", "Add");
    type(lineEdit(w, "Text4"), "2");
    type(lineEdit(w, "Text5"), "Bo");
    type(control(w, "Combo2"), "L");
    type(lineEdit(w, "Text12"), "1");
    prompts.expectMessage(Answer::Yes);
    press(w, "Toolbar3", "Save");
    QCOMPARE(prompts.messages.last(),
             (MessageBoxSpec{"You entered Week number 1 is this correct?", "Save", Buttons::YesNo,
                             Icon::Question, DefaultButton::Second}));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Match, Player, WinLose, Week FROM Monday "
                                            "ORDER BY Match"),
             (QStringList{"1|Al|W|1", "2|Bo|L|1"}));

    // The roster name holds non-ASCII letters, which must come back unchanged.
    w->addEditPlayers();
    press(w, "Toolbar4", "Add");
    type(lineEdit(w, "Text14"), "José Núñez");
    press(w, "Toolbar4", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Players"), QStringList{"José Núñez"});
    QVERIFY(prompts.allAnswered());

    // Editing one field and moving on writes that field only.
    league.exec(SessionId::Summer, "UPDATE Players SET Players = Players"); // no change
    // Editing a field and moving with cmdNext writes the edit without pressing Save.
    type(lineEdit(w, "Text14"), "José Nuñez");
    AppDriver::click(w, "cmdNext");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Players"), QStringList{"José Nuñez"});
}

// Save without a week shows the warning, blanks opponent and score, leaves the weekly view working
// and writes no row.
void PanelsTest::saveWithoutAWeekWritesNothing() {
    LeagueFolder league;
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->editWeekly();
    press(w, "Toolbar2", "Add");
    type(lineEdit(w, "Text2"), "Sharks");
    type(lineEdit(w, "Text3"), "12");
    prompts.expectMessage(Answer::Ok);
    press(w, "Toolbar2", "Save");
    QCOMPARE(prompts.messages.last(),
             (MessageBoxSpec{"A Week Number must be entered!", "Week Number", Buttons::Ok,
                             Icon::Exclamation, DefaultButton::First}));
    QCOMPARE(lineEdit(w, "Text2")->text(), QString());
    QCOMPARE(lineEdit(w, "Text3")->text(), QString());
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM WeeklyMon"), QStringList{"0"});

    // A week of spaces is no week either: no match could ever be found under it.
    press(w, "Toolbar2", "Add");
    // A week of two spaces is also refused, and the warning quotes the week exactly as typed.
    type(lineEdit(w, "Text1"), "  ");
    prompts.expectMessage(Answer::Ok);
    press(w, "Toolbar2", "Save");
    QVERIFY(prompts.messages.last().text.contains(QStringLiteral("Week: \"  \"")));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM WeeklyMon"), QStringList{"0"});
    QVERIFY(prompts.allAnswered());
    boundSource(w, "Data1")->cancelPending(); // the window may close without asking
}

// Each panel gets an OK row and a Cancel row.
void PanelsTest::deleteAskedAndAnswered_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("answer"); // 0 OK, 1 Cancel, 2 Enter (the default, Cancel)
    for (const char* panel : {"weekly", "games", "players"}) {
        QTest::newRow(qPrintable(QString(panel) + " ok")) << panel << 0;
        QTest::newRow(qPrintable(QString(panel) + " cancel")) << panel << 1;
    }
}

void PanelsTest::deleteAskedAndAnswered() {
    QFETCH(QString, panel);
    QFETCH(int, answer);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',9)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (1,'Al',5,'X',4,'3/3',2,'W','1')");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (2,'Bo',5,'Y',4,'3/3',2,'W','1')");
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('O''Neil')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    QString table, expectedText;
    QStringList kept, removed;
    // Week 2, match Bo and player O'Neil are the second record in each panel; kept is the column
    // before deleting, removed the column after OK.
    if (panel == QLatin1String("weekly")) {
        app.clickCell(1, 0);
        table = "SELECT Week FROM WeeklyMon ORDER BY Week";
        expectedText = "Are you sure you want to delete week 2 ?";
        kept = {"1", "2"}, removed = {"1"};
    } else if (panel == QLatin1String("games")) {
        app.doubleClickCell(0, 0);
        app.clickCell(1, 1); // Bo
        table = "SELECT Player FROM Monday ORDER BY Match";
        expectedText = "Are you sure you want to delete Bo ?";
        kept = {"Al", "Bo"}, removed = {"Al"};
    } else {
        w->addEditPlayers();
        AppDriver::click(w, "cmdNext");
        table = "SELECT Players FROM Players ORDER BY rowid";
        expectedText = "Are you sure you want to delete O'Neil ?";
        kept = {"Al", "O'Neil"}, removed = {"Al"};
    }
    prompts.expectMessage(answer == 0 ? Answer::Ok : Answer::Cancel);
    // The bar of the panel under test, so Delete acts on that panel's record.
    const char* bar = panel == QLatin1String("weekly")  ? "Toolbar2"
                      : panel == QLatin1String("games") ? "Toolbar3"
                                                        : "Toolbar4";
    press(w, bar, "Delete");
    MessageBoxSpec expected = kDeleteSpec;
    expected.text = expectedText;
    QCOMPARE(prompts.messages.last(), expected);
    // OK removes only the chosen record; Cancel keeps everything.
    QCOMPARE(league.rows(SessionId::Summer, table), answer == 0 ? removed : kept);
}

// No prompt is expected, so any question raised on the empty panels would be recorded and fail the
// test.
void PanelsTest::deleteWithoutARecordAsksNothing() {
    LeagueFolder league;
    ScriptedPrompts prompts; // any prompt would fail the test
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->editWeekly();
    w->addEditPlayers();
    press(w, "Toolbar2", "Delete");
    press(w, "Toolbar4", "Delete");
    // Browsing an empty roster with cmdNext and cmdPrev must also raise nothing.
    AppDriver::click(w, "cmdNext"); // an empty roster: nothing happens
    AppDriver::click(w, "cmdPrev");
    QCOMPARE(prompts.messages.size(), 0);
}

// answers lists the replies in order: the delete question, then, when asked, the one about the
// week's matches.
void PanelsTest::deletingAWeekOffersToDeleteItsMatches_data() {
    QTest::addColumn<int>("row"); // of the grid: week 1 has two matches, week 2 none
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("weeks");   // left afterwards
    QTest::addColumn<QStringList>("matches"); // left afterwards, by player
    QTest::newRow("the week only") << 0 << QList<Answer>{Answer::Ok, Answer::No} << QStringList{"2"}
                                   << QStringList{"Al", "Bo", "Cy"};
    QTest::newRow("the week and its matches")
        << 0 << QList<Answer>{Answer::Ok, Answer::Yes} << QStringList{"2"} << QStringList{"Cy"};
    QTest::newRow("Cancel") << 0 << QList<Answer>{Answer::Cancel} << QStringList{"1", "2"}
                            << QStringList{"Al", "Bo", "Cy"};
    QTest::newRow("a week without matches")
        << 1 << QList<Answer>{Answer::Ok} << QStringList{"1"} << QStringList{"Al", "Bo", "Cy"};
}

// The design's question comes first; a week with matches then asks about them, No the default.
// The matches of another week written "01" are not the grid's matches of week 1 and stay.
void PanelsTest::deletingAWeekOffersToDeleteItsMatches() {
    QFETCH(int, row);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, weeks);
    QFETCH(QStringList, matches);
    // Cy's match is under week text '01', which is not the same text as '1', so only Al's and Bo's
    // count as week 1's matches.
    LeagueFolder league;
    league.exec(SessionId::Summer,
                "INSERT INTO WeeklyMon VALUES ('1','Sharks',10), ('2','Jets',9)");
    league.exec(SessionId::Summer, "INSERT INTO Monday (Match, Player, Week) VALUES (1,'Al','1'), "
                                   "(2,'Bo','1'), (1,'Cy','01')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    app.clickCell(row, 0);
    for (const Answer a : answers)
        prompts.expectMessage(a);
    press(w, "Toolbar2", "Delete");
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.size(), answers.size());
    // The second question counts 2 matches, leaving Cy's out, and has No as its default.
    if (answers.size() == 2) {
        QCOMPARE(prompts.messages[1],
                 (MessageBoxSpec{"Week 1 has 2 match records on Monday. Delete them too? No "
                                 "deletes only the week's result.",
                                 "Delete", Buttons::YesNo, Icon::Critical, DefaultButton::Second}));
    }
    // rowid order keeps the expected lists in insertion order.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Week FROM WeeklyMon ORDER BY rowid"), weeks);
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Player FROM Monday ORDER BY rowid"), matches);
}

void PanelsTest::aSecondResultForAWeekIsSavedOnlyWhenConfirmed_data() {
    QTest::addColumn<int>("row");      // the week edited; -1 for a new result begun with Add
    QTest::addColumn<QString>("week"); // typed
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question"); // empty: none
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("weeks"); // afterwards: week and opponent
    // The question names the week and the opponent already stored for it.
    const QString two = "Monday already has a result for week 2, against Jets. Save a second "
                        "result for week 2?";
    QTest::newRow("new week 2, No")
        << -1 << "2"
        << "Save" << two << Answer::No << QStringList{"1|Sharks", "2|Jets"};
    QTest::newRow("new week 2, Yes")
        << -1 << "2"
        << "Save" << two << Answer::Yes << QStringList{"1|Sharks", "2|Jets", "2|Owls"};
    // A week typed "02" raises the same question about week 2, and No writes nothing.
    QTest::newRow("new week 02, No")
        << -1 << "02"
        << "Save" << two << Answer::No << QStringList{"1|Sharks", "2|Jets"};
    // Hide on a new result with a duplicate week asks the same question before anything is
    // written.
    QTest::newRow("new week 2 hidden, No")
        << -1 << "2"
        << "Hide" << two << Answer::No << QStringList{"1|Sharks", "2|Jets"};
    QTest::newRow("new week 3") << -1 << "3"
                                << "Save" << QString() << Answer::No
                                << QStringList{"1|Sharks", "2|Jets", "3|Owls"};
    // Turning week 1 into week 2 asks too; saving week 2's own row unchanged does not, since that
    // is the only result for the week.
    QTest::newRow("week 1 made week 2, No")
        << 0 << "2"
        << "Save" << two << Answer::No << QStringList{"1|Sharks", "2|Jets"};
    QTest::newRow("week 2 saved as it is")
        << 1 << "2"
        << "Save" << QString() << Answer::No << QStringList{"1|Sharks", "2|Jets"};
}

void PanelsTest::aSecondResultForAWeekIsSavedOnlyWhenConfirmed() {
    QFETCH(int, row);
    QFETCH(QString, week);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(Answer, answer);
    QFETCH(QStringList, weeks);
    LeagueFolder league;
    league.exec(SessionId::Summer,
                "INSERT INTO WeeklyMon VALUES ('1','Sharks',10), ('2','Jets',9)");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    // A negative row begins a new result with opponent Owls; otherwise clicking the row opens Edit
    // Weekly on that week.
    if (row < 0) {
        w->editWeekly();
        press(w, "Toolbar2", "Add");
        type(lineEdit(w, "Text2"), "Owls");
    } else {
        app.clickCell(row, 0);
    }
    type(lineEdit(w, "Text1"), week);
    if (!question.isEmpty())
        prompts.expectMessage(answer);
    press(w, "Toolbar2", button.toLatin1());
    QVERIFY(prompts.allAnswered());
    if (!question.isEmpty()) {
        QCOMPARE(prompts.messages.last(), (MessageBoxSpec{question, "Save", Buttons::YesNo,
                                                          Icon::Question, DefaultButton::Second}));
    }
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Week, Opponent FROM WeeklyMon ORDER BY rowid"),
             weeks);
    // After No the panel stays open and the typed week is kept.
    if (!question.isEmpty() && answer == Answer::No) {
        // Nothing is lost: the panel stays open with the week typed, to be put right.
        QVERIFY(control(w, "fmWeekly")->isVisible());
        QCOMPARE(lineEdit(w, "Text1")->text(), week);
    }
}

// Editing Al's score and answering No to the week question leaves the stored score 2; focus goes
// to Text12, the field the week is typed in, and the new score stays in its field.
void PanelsTest::gamesSaveAnsweredNoWritesNothing() {
    LeagueFolder league;
    addWeekOne(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    type(lineEdit(w, "Text10"), "3");
    prompts.expectMessage(Answer::No);
    press(w, "Toolbar3", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Score FROM Monday"), QStringList{"2"});
    QCOMPARE(w->focusWidget(), control(w, "Text12"));
    QCOMPARE(lineEdit(w, "Text10")->text(), QStringLiteral("3")); // still there to be saved
}

// The demo roster opens on its first name; Prev from there shows the last, Next from the last
// returns to the first, and Next again shows the second.
void PanelsTest::rosterBrowsingWrapsAround() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->addEditPlayers();
    const QStringList roster = demoRoster();
    QCOMPARE(lineEdit(w, "Text14")->text(), roster.first());
    AppDriver::click(w, "cmdPrev");
    QCOMPARE(lineEdit(w, "Text14")->text(), roster.last());
    AppDriver::click(w, "cmdNext");
    QCOMPARE(lineEdit(w, "Text14")->text(), roster.first());
    AppDriver::click(w, "cmdNext");
    QCOMPARE(lineEdit(w, "Text14")->text(), roster.at(1));
}

// Command2 copies the name typed into the roster list into the match's player field and moves
// focus on; the saved match holds a name that is not on the roster.
void PanelsTest::copyAndRosterRefill() {
    LeagueFolder league;
    addWeekOne(league);
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    type(control(w, "Combo1"), "Newcomer Not On Roster");
    AppDriver::click(w, "Command2");
    QCOMPARE(lineEdit(w, "Text5")->text(), QStringLiteral("Newcomer Not On Roster"));
    QCOMPARE(w->focusWidget(), control(w, "Text6"));
    prompts.expectMessage(Answer::Yes);
    press(w, "Toolbar3", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Player FROM Monday"),
             QStringList{"Newcomer Not On Roster"});

    // Saving a roster entry does not refill the list; Hide does, and the new name follows Al as
    // the second entry.
    auto* roster = control<QComboBox>(w, "Combo1");
    w->addEditPlayers();
    press(w, "Toolbar4", "Add");
    type(lineEdit(w, "Text14"), "Bo");
    press(w, "Toolbar4", "Save");
    QCOMPARE(roster->count(), 1); // not in the list until Hide
    press(w, "Toolbar4", "Hide");
    QCOMPARE(roster->count(), 2);
    QCOMPARE(roster->itemText(1), QStringLiteral("Bo"));
}

// Each row gives the panel's frame, the field typed into, and the value stored for it.
void PanelsTest::escapePutsBackTheStoredValues_data() {
    QTest::addColumn<QString>("panel"); // the frame
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Edit Weekly") << "fmWeekly"
                                 << "Text2"
                                 << "Sharks";
    QTest::newRow("Edit Games") << "Frame2"
                                << "Text6"
                                << "5";
    QTest::newRow("Add/Edit Players") << "fmPlayers"
                                      << "Text14"
                                      << "Al";
}

// A value typed by mistake is taken back by Esc: the field shows the stored value again, the
// panel stays open, and nothing reaches the file, then or when the window moves on.
void PanelsTest::escapePutsBackTheStoredValues() {
    QFETCH(QString, panel);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    addWeekOne(league);
    // The session file's bytes before the panel opens; they must be identical after Esc, proving
    // nothing was written.
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    // Waiting for the window to be active lets the Esc key event reach the field.
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (panel == "fmWeekly") {
        w->editWeekly();
    } else if (panel == "Frame2") {
        app.doubleClickCell(0, 0);
        app.clickCell(0, 1);
    } else {
        w->addEditPlayers();
    }
    QVERIFY(control(w, panel.toLatin1())->isVisible());
    QLineEdit* typedInto = lineEdit(w, field.toLatin1());
    type(typedInto, "typed by mistake");
    // Esc must restore the stored value, keep the panel open, and leave no unexpected prompt.
    QTest::keyClick(typedInto, Qt::Key_Escape);
    QCOMPARE(typedInto->text(), stored);
    QVERIFY(control(w, panel.toLatin1())->isVisible());
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
    QVERIFY(prompts.unexpected.isEmpty());
}

// Hide does not carry a refused value out of sight, to be tried again by some later move: it
// says why and the panel stays; once Esc has put the stored value back, Hide hides.
void PanelsTest::hideKeepsAPanelWhoseValueWasRefused() {
    // "five" is refused for the numeric field stored as 5; Hide shows one message quoting the
    // value and naming Esc, and the panel stays with the text.
    LeagueFolder league;
    addWeekOne(league);
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    type(lineEdit(w, "Text6"), "five");
    prompts.expectMessage(Answer::Ok);
    press(w, "Toolbar3", "Hide");
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("\"five\"")) &&
                 prompts.messages[0].text.contains(QStringLiteral("Esc")),
             qPrintable(prompts.messages[0].text));
    QVERIFY(control(w, "Frame2")->isVisible());
    QCOMPARE(lineEdit(w, "Text6")->text(), QStringLiteral("five"));

    // After Esc restores 5, Hide closes the panel with no second message, and the file's bytes are
    // unchanged.
    QTest::keyClick(lineEdit(w, "Text6"), Qt::Key_Escape);
    press(w, "Toolbar3", "Hide");
    QVERIFY(!control(w, "Frame2")->isVisible());
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
}

// The result list names the result typed when the field is left, as it is written: that is no
// edit of its own, to be written again as another step.
void PanelsTest::aResultWrittenLeavesNothingTyped() {
    // Typing the result marks the window modified; leaving the panel through Weekly writes it, and
    // the modified mark clears as it is written.
    LeagueFolder league;
    addWeekOne(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    app.doubleClickCell(0, 0);
    app.clickCell(0, 1);
    type(control(w, "Combo2"), "L");
    QVERIFY(w->isWindowModified());
    press(w, "Toolbar1", "Weekly");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT WinLose FROM Monday"), QStringList{"L"});
    QVERIFY(!w->isWindowModified());
}

// The outside change either renames Al or removes Al.
void PanelsTest::anEditGivenUpLeavesNothingTyped_data() {
    QTest::addColumn<QString>("otherProgram");
    QTest::newRow("changed") << "UPDATE Players SET Players = 'Cy' WHERE Players = 'Al'";
    QTest::newRow("removed") << "DELETE FROM Players WHERE Players = 'Al'";
}

// Another program changed the record being edited: the edit is given up, said so, and the window
// no longer holds it as typed.
void PanelsTest::anEditGivenUpLeavesNothingTyped() {
    // Al is overwritten with Alan in the roster panel, then the row changes underneath; the move
    // with cmdNext finds the record changed, shows one message saying so, and the window is no
    // longer modified.
    QFETCH(QString, otherProgram);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->addEditPlayers();
    type(lineEdit(w, "Text14"), "Alan");
    QVERIFY(w->isWindowModified());
    league.exec(SessionId::Summer, otherProgram);
    prompts.expectMessage(Answer::Ok);
    AppDriver::click(w, "cmdNext");
    QVERIFY(prompts.allAnswered());
    QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("meanwhile")),
             qPrintable(prompts.messages[0].text));
    QVERIFY(!w->isWindowModified());
}

// With week 1's matches listed, Edit Weekly edits the match row: the opponent is the match's X,
// the score is written to Monday, and WeeklyMon keeps 10.
void PanelsTest::editWeeklyInWeekMatchesModeEditsTheMatchRow() {
    LeagueFolder league;
    addWeekOne(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    app.doubleClickCell(0, 0);
    w->editWeekly();
    QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("X"));
    type(lineEdit(w, "Text3"), "3");
    press(w, "Toolbar2", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Opponent, Score FROM Monday"),
             QStringList{"X|3"});
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Score FROM WeeklyMon"), QStringList{"10"});
}

// A 50 ms busy timeout makes the write give up quickly while the lock is held.
void PanelsTest::failingWriteIsShownAndTheTextKept() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    Engine::instance().setBusyTimeout(50);
    w->addEditPlayers();
    type(lineEdit(w, "Text14"), "Alan");

    // Another program holds the session file locked while the user saves.
    QProcess locker;
    // The sqlite3 shell takes an exclusive lock; waiting for its "locked" output proves the lock
    // is held before Save.
    locker.start(QStringLiteral("sqlite3"), {league.sessionPath(SessionId::Summer)});
    QVERIFY(locker.waitForStarted());
    locker.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    QVERIFY(locker.waitForReadyRead());
    prompts.expectMessage(Answer::Ok);
    // One message must say the save failed and that the file is locked, and the typed name must
    // stay for another try.
    press(w, "Toolbar4", "Save");
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("could not be saved")) &&
                 prompts.messages[0].text.contains(QStringLiteral("locked")),
             qPrintable(prompts.messages[0].text));
    QCOMPARE(lineEdit(w, "Text14")->text(), QStringLiteral("Alan"));
    // Rolling back and quitting frees the file; the second Save then writes Alan.
    locker.write("ROLLBACK;\n.quit\n");
    locker.closeWriteChannel();
    QVERIFY(locker.waitForFinished());

    press(w, "Toolbar4", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Players"), QStringList{"Alan"});
    // The busy timeout is put back for the tests that follow.
    Engine::instance().setBusyTimeout(3000);
}

// Each row is a button that shows one player's figures in the grid.
void PanelsTest::aPlayerFigureOverARefusedWeekKeepsEditWeeklyOnTheWeeks_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Player Stats") << "Command1";
    QTest::newRow("Player Points") << "cmdPoints";
}

// The player's matches could not replace the weeks while a week typed there was refused; once
// the week is put right, Add begins a week, not a match.
void PanelsTest::aPlayerFigureOverARefusedWeekKeepsEditWeeklyOnTheWeeks() {
    // A week of "O'Neil" is refused when the button is pressed, with one OK message, so Edit
    // Weekly keeps the weeks.
    QFETCH(QString, button);
    LeagueFolder league;
    addWeekOne(league);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->editWeekly();
    app.clickCell(0, 0);
    type(lineEdit(w, "Text1"), "O'Neil");
    prompts.expectMessage(Answer::Ok);
    AppDriver::click(w, qPrintable(button));
    QVERIFY(prompts.allAnswered());

    // After week 1 is corrected to 2, Add must begin a week: the new row goes to WeeklyMon with an
    // empty score and Monday still holds Al's match alone.
    type(lineEdit(w, "Text1"), "2");
    press(w, "Toolbar2", "Add");
    type(lineEdit(w, "Text1"), "3");
    type(lineEdit(w, "Text2"), "Owls");
    press(w, "Toolbar2", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon ORDER BY Week"),
             (QStringList{"2|Sharks|10", "3|Owls|"}));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Match, Player, Week FROM Monday"),
             QStringList{"1|Al|1"});
}

void PanelsTest::anEmptyWeekCanStillBeTyped() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    const QString all = "SELECT Week, Opponent, Score FROM WeeklyMon ORDER BY rowid";
    w->editWeekly();
    press(w, "Toolbar2", "Add");
    // Each pass saves without a week: the warning comes, opponent and score are blanked, nothing
    // is written, the week field stays editable, and the grid still shows the blank new row as
    // "||".
    for (int attempt = 0; attempt < 2; ++attempt) {
        type(lineEdit(w, "Text2"), "Jets");
        type(lineEdit(w, "Text3"), "12");
        prompts.expectMessage(Answer::Ok);
        press(w, "Toolbar2", "Save");
        QCOMPARE(prompts.messages.last().text, QStringLiteral("A Week Number must be entered!"));
        QCOMPARE(lineEdit(w, "Text2")->text(), QString());
        QCOMPARE(lineEdit(w, "Text3")->text(), QString());
        QCOMPARE(league.rows(SessionId::Summer, all), QStringList{"1|Sharks|10"});
        // The new row is still there to be given its week.
        QVERIFY(!lineEdit(w, "Text1")->isReadOnly());
        QCOMPARE(app.gridRows(), (QStringList{"1|Sharks|10", "||"}));
    }
    // The week typed after two warnings is taken, and the save writes the row with empty opponent
    // and score.
    type(lineEdit(w, "Text1"), "2");
    QCOMPARE(lineEdit(w, "Text1")->text(), QStringLiteral("2"));
    press(w, "Toolbar2", "Save");
    QCOMPARE(league.rows(SessionId::Summer, all), (QStringList{"1|Sharks|10", "2||"}));
    // The opponent and score blanked by the warning are typed again into the same row.
    type(lineEdit(w, "Text2"), "Jets");
    type(lineEdit(w, "Text3"), "12");
    press(w, "Toolbar2", "Save");
    QCOMPARE(league.rows(SessionId::Summer, all), (QStringList{"1|Sharks|10", "2|Jets|12"}));
    QCOMPARE(app.gridRows(), (QStringList{"1|Sharks|10", "2|Jets|12"}));
    QVERIFY(prompts.allAnswered());
}

// row is the weekly grid row or the number of Next presses in the roster; the add rows ignore it.
void PanelsTest::saveStaysOnTheSavedRecord_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("row"); // the weekly row clicked, or the roster name browsed to
    QTest::newRow("weekly view, week 5") << "weekly" << 4;
    QTest::newRow("weekly view, last week") << "weekly" << 15;
    QTest::newRow("one week's row, week changed") << "week moved" << 2;
    QTest::newRow("new weekly row") << "weekly add" << 0;
    QTest::newRow("third player") << "players" << 2;
    QTest::newRow("last player") << "players" << 7;
    QTest::newRow("new player") << "players add" << 0;
}

void PanelsTest::saveStaysOnTheSavedRecord() {
    QFETCH(QString, panel);
    QFETCH(int, row);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    // Every row that does not start with "players" edits WeeklyMon through the opponent field
    // Text2; the others edit the roster name Text14.
    const bool weekly = !panel.startsWith(QLatin1String("players"));
    const QString table = weekly ? "WeeklyMon" : "Players";
    // rowid and all columns of each row, so any change to a row makes its string new.
    const QStringList before =
        league.rows(SessionId::Summer, "SELECT rowid, * FROM " + table + " ORDER BY rowid");
    qint64 rowid = 0;
    QLineEdit* field = lineEdit(w, weekly ? "Text2" : "Text14");
    if (panel == QLatin1String("weekly") || panel == QLatin1String("week moved")) {
        // The weekly view, or one week's row whose week is then changed out of it.
        if (panel == QLatin1String("week moved")) {
            app.clickCell(row, 0);
            type(lineEdit(w, "Text1"), "30");
        } else {
            w->editWeekly();
            for (int i = 0; i < row; ++i)
                QVERIFY(boundSource(w, "Data1")->moveNext().ok());
        }
        rowid = boundSource(w, "Data1")->currentRowid();
    } else if (panel == QLatin1String("weekly add")) {
        w->editWeekly();
        press(w, "Toolbar2", "Add");
        type(lineEdit(w, "Text1"), "17");
        // The new row's rowid is taken as one past the row count, which holds when the demo rowids
        // run from 1 without gaps.
        rowid = before.size() + 1;
    } else if (panel == QLatin1String("players")) {
        w->addEditPlayers();
        for (int i = 0; i < row; ++i)
            AppDriver::click(w, "cmdNext");
        rowid = boundSource(w, "Data3")->currentRowid();
    } else {
        w->addEditPlayers();
        press(w, "Toolbar4", "Add");
        rowid = before.size() + 1;
    }
    // Two saves in a row: the second typing must edit the same record, not add another.
    type(field, "First Typing");
    press(w, weekly ? "Toolbar2" : "Toolbar4", "Save");
    QCOMPARE(field->text(), QStringLiteral("First Typing"));
    // The cursor is still in the field: what is typed next edits the same record.
    type(field, "Second Typing");
    press(w, weekly ? "Toolbar2" : "Toolbar4", "Save");
    QCOMPARE(field->text(), QStringLiteral("Second Typing"));
    const QStringList after =
        league.rows(SessionId::Summer, "SELECT rowid, * FROM " + table + " ORDER BY rowid");
    // Only the record saved differs from the snapshot, so exactly one new string must appear,
    // carrying the expected rowid and the second typing.
    QStringList changed;
    for (const QString& r : after) {
        if (!before.contains(r))
            changed << r;
    }
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().section('|', 0, 0).toLongLong(), rowid);
    QVERIFY(changed.first().contains(QStringLiteral("|Second Typing")));
    // Only the add rows grow the table, and only by one.
    QCOMPARE(after.size(), before.size() + (panel.endsWith(QLatin1String("add")) ? 1 : 0));
}

// Each of the two panels is run with Save, Add and Delete, six rows in all.
void PanelsTest::theGridShowsWhatAPanelWrote_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("key");
    for (const char* panel : {"games", "weekly"}) {
        for (const char* key : {"Save", "Add", "Delete"})
            QTest::addRow("%s %s", panel, key) << panel << key;
    }
}

// Week 2 of the demo Monday: matches 1-5, Lenny Brooks in matches 1 and 3. The grid shows that
// week's matches (games) or the weeks (weekly); the third row is opened, changed and saved.
void PanelsTest::theGridShowsWhatAPanelWrote() {
    QFETCH(QString, panel);
    QFETCH(QString, key);
    LeagueFolder league(SessionContent::Demo);
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    const bool games = panel == QLatin1String("games");
    const QString query =
        games ? "SELECT * FROM Monday WHERE Week = '2' ORDER BY Match" : "SELECT * FROM WeeklyMon";
    const char* bar = games ? "Toolbar3" : "Toolbar2";
    // Games: week 2's matches are listed and the third row, match 3, is opened. Weekly: two moves
    // put the panel on the third week.
    if (games) {
        app.doubleClickCell(1, 0);
        app.clickCell(2, 3);
        QCOMPARE(lineEdit(w, "Text4")->text(), QStringLiteral("3"));
    } else {
        w->editWeekly();
        QVERIFY(boundSource(w, "Data1")->moveNext().ok());
        QVERIFY(boundSource(w, "Data1")->moveNext().ok());
    }
    // current is the rowid of grid row 2 before any change.
    const qint64 current = boundSource(w, "Data1")->rowidAt(2);
    QVERIFY(games || boundSource(w, "Data1")->currentRowid() == current);
    if (key == QLatin1String("Save")) {
        // Games asks to confirm the week, answered Yes.
        type(lineEdit(w, games ? "Text10" : "Text3"), "99");
        if (games)
            prompts.expectMessage(Answer::Yes);
        press(w, bar, "Save");
    } else if (key == QLatin1String("Add")) {
        press(w, bar, "Add");
        if (games) {
            type(lineEdit(w, "Text4"), "6");
            type(lineEdit(w, "Text5"), "Newcomer");
            type(lineEdit(w, "Text12"), "2");
        } else {
            type(lineEdit(w, "Text1"), "17");
        }
        // The second Add writes the first new record; for the weeks, Hide then drops the blank row
        // begun by it.
        press(w, bar, "Add"); // writes it and begins another
        if (!games)
            press(w, bar, "Hide"); // the blank row begun last is not worth a record
    } else {
        // OK to delete; for a week, No keeps its matches.
        prompts.expectMessage(Answer::Ok);
        if (!games)
            prompts.expectMessage(Answer::No); // the week's matches stay
        press(w, bar, "Delete");
    }
    QVERIFY(prompts.allAnswered());
    // The grid must show exactly what the table holds after the write.
    QCOMPARE(app.gridRows(), league.rows(SessionId::Summer, query));
    // The grid's record is the one it stood on; after a delete, the row that took its place.
    // In a week's matches that is the row clicked; in the weeks, the panel's record.
    const int row = games ? gridOf(w)->currentIndex().row() : boundSource(w, "Data1")->position();
    if (games || key != QLatin1String("Add")) {
        QCOMPARE(row, 2);
        if (key != QLatin1String("Delete"))
            QCOMPARE(boundSource(w, "Data1")->rowidAt(row), current);
    }
}

// Each row picks a name from the popup or types it, on or off the roster.
void PanelsTest::theRosterListNeverChoosesAPlayer_data() {
    QTest::addColumn<QString>("how"); // the user picks a name from the list, or types one
    QTest::addColumn<QString>("name");
    QTest::newRow("picked, not the first") << "pick"
                                           << "Pat O'Neil";
    QTest::newRow("picked, the last") << "pick" << demoRoster().last();
    QTest::newRow("typed, not on the roster") << "type"
                                              << "Newcomer";
    QTest::newRow("typed, on the roster") << "type" << demoRoster().at(2);
}

void PanelsTest::theRosterListNeverChoosesAPlayer() {
    QFETCH(QString, how);
    QFETCH(QString, name);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->show();
    auto* roster = control<QComboBox>(w, "Combo1");
    // After the load the list holds the roster and shows no name at all.
    QCOMPARE(roster->count(), demoRoster().size());
    QCOMPARE(roster->currentText(), QString());
    if (how == QLatin1String("pick")) {
        // In the popup, Home then one Down per index reaches the name, and Return chooses it.
        roster->showPopup();
        QTest::keyClick(roster->view(), Qt::Key_Home);
        for (int i = 0; i < demoRoster().indexOf(name); ++i)
            QTest::keyClick(roster->view(), Qt::Key_Down);
        QTest::keyClick(roster->view(), Qt::Key_Return);
    } else {
        type(roster, name);
    }
    QCOMPARE(roster->currentText(), name);

    // A refill after the roster changed keeps the name the user chose.
    w->addEditPlayers();
    press(w, "Toolbar4", "Add");
    type(lineEdit(w, "Text14"), "Aaron First");
    press(w, "Toolbar4", "Save");
    press(w, "Toolbar4", "Hide");
    QCOMPARE(roster->count(), demoRoster().size() + 1);
    QCOMPARE(roster->currentText(), name);
    // Player Stats acts on that name.
    AppDriver::click(w, "Command1");
    for (const QString& row : app.gridRows())
        QCOMPARE(row.section('|', 1, 1), name);
}

void PanelsTest::aRosterColumnInAnotherCaseFillsTheList_data() {
    QTest::addColumn<QString>("column");
    QTest::newRow("lower case") << "players";
    QTest::newRow("upper case") << "PLAYERS";
    QTest::newRow("mixed case") << "pLaYeRs";
}

void PanelsTest::aRosterColumnInAnotherCaseFillsTheList() {
    QFETCH(QString, column);
    LeagueFolder league;
    // Players is rebuilt with a single column spelled in the row's case, quoted so the spelling is
    // kept as written.
    league.exec(SessionId::Summer, "DROP TABLE Players");
    league.exec(SessionId::Summer,
                QStringLiteral("CREATE TABLE Players (\"%1\" TEXT)").arg(column));
    // The names are bound as parameters, so the apostrophe needs no escaping.
    for (const char* name : {"Al", "Pat O'Neil", "José Núñez"})
        league.exec(SessionId::Summer, "INSERT INTO Players VALUES (?)", {QString::fromUtf8(name)});
    const QStringList names{"Al", "Pat O'Neil", QStringLiteral("José Núñez")};
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    auto* roster = control<QComboBox>(w, "Combo1");
    // Reads every entry of the roster list in order.
    const auto items = [roster] {
        QStringList out;
        for (int i = 0; i < roster->count(); ++i)
            out << roster->itemText(i);
        return out;
    };
    // The list follows insertion order, the panel opens on Al, and Bo is appended after Hide.
    QCOMPARE(items(), names);
    w->addEditPlayers();
    QCOMPARE(lineEdit(w, "Text14")->text(), QStringLiteral("Al"));
    press(w, "Toolbar4", "Add");
    type(lineEdit(w, "Text14"), "Bo");
    press(w, "Toolbar4", "Save");
    press(w, "Toolbar4", "Hide");
    QCOMPARE(items(), names + QStringList{"Bo"});
}

QTEST_MAIN(PanelsTest)
#include "test_panels.moc"
