// The Match Night form through its real window: a night typed and saved, refused values, failed
// writes that leave the file as it was, a played week corrected, the rating offered, Cancel.
#include "dialogs/helpwindow.h"
#include "mainwindow/datagrid.h"
#include "matchnight/frmmatchnight.h"
#include "matchnight/nightsheet.h"
#include "support/appdriver.h"
#include "support/disk.h"
#include "support/keyboard.h"
#include "support/matchnightform.h"
#include "support/model.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <sqlite3.h>

#include <memory>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Rows come back from league.rows as the columns joined by "|", one string per row in insertion
// order, so a saved week reads like "3|Sharks|14". Only the Monday weekly table is read here,
// which is why the Wednesday test can use it to prove Monday was left alone.
const QString kWeekly =
    QStringLiteral("SELECT Week, Opponent, Score FROM WeeklyMon ORDER BY rowid");
// Week is the last of the nine columns, so "1|Al|5|Zed|6|5/4|2|W|3" is match 1 of week 3. Ordering
// by rowid makes the comparisons follow the order the rows were written or updated in place.
const QString kMatches = QStringLiteral("SELECT Match, Player, Rating, Opponent, OPRating, Race, "
                                        "Score, WinLose, Week FROM Monday ORDER BY rowid");

// The form's parts, by their short names here.
const auto openForm = openMatchNight;
const auto field = formField;
const auto table = matchTable;
const auto cell = matchCell;
const auto clickCell = clickMatchCell;
const auto typeCell = typeMatchCell;

// Types into whatever has the focus, key by key, as a person does.
void typeKeys(const QString& text) {
    // Each character goes out as its own key click carrying Qt::Key_unknown and the character as
    // text, so widgets get it as typed text. The focus widget is looked up again for every
    // character, so once a character opens a cell editor, the rest go to whichever widget then has
    // the focus.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, QApplication::focusWidget(), Qt::Key_unknown,
                            QString(c), {});
}

// No target widget is passed, so the key goes wherever the focus is. The tests then check where
// the focus moved, or what the key changed, to see its effect.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Match, Player, Rating, Opponent, OP Rating, Race, Score, Win/Lose.
void typeRow(QWidget* form, int row, const QStringList& cells) {
    // Cells are indexed from column 0 (Match). A null QString, written {} in the lists, skips that
    // column and keeps what the form already holds; in practice that is mostly the match number
    // the form filled in. An empty but non-null string would still be typed and clear the cell.
    for (int c = 0; c < cells.size(); ++c) {
        if (!cells[c].isNull())
            typeCell(form, row, c, cells[c]);
    }
}

// The button is found among the form's children by its object name; a name that does not exist is
// left to AppDriver::click to handle.
void pressButton(QWidget* form, const char* name) {
    AppDriver::click(form, name);
}

// The program on the Summer session of the working folder, and the form opened with Ctrl+N.
struct OpenedForm {
    // Members are built in declaration order: the prompts first, then the app, then w (which needs
    // app), then form (which needs w). They are destroyed in reverse, so the prompts outlive the
    // program and its windows. Reordering these members would use app or w before they exist.
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // This is null if the form did not open, so every test checks it with QVERIFY before touching
    // it.
    frmMatchNight* form = openForm(w);
};

// The values are week 4, opponent Sharks, team score 12, and one complete match for Al in row 0,
// with the match number left as numbered. Tests that expect no roster question put Al into Players
// before calling this.
void fillValidNight(QWidget* form) {
    typeInto(field(form, "txtWeek"), "4");
    typeInto(field(form, "txtOpponentTeam"), "Sharks");
    typeInto(field(form, "txtTeamScore"), "12");
    typeRow(form, 0, {{}, "Al", "5", "Zed", "6", "5/4", "2", "W"});
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows for the slot
// of the same name without it, and cleanup runs after every test function and after every data
// row.
class MatchNightTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void aWholeNightTypedByKeyboardIsWrittenAndShown();
    void tabLeavesTheTableAtItsEnds();
    void theFormWorksOnTheNightSelectedInTheMainWindow();
    void badValuesAreRefusedAtTheirPlaceAndNothingIsWritten_data();
    void badValuesAreRefusedAtTheirPlaceAndNothingIsWritten();
    void aTextsLimitCountsTheBytesTheFileStores_data();
    void aTextsLimitCountsTheBytesTheFileStores();
    void aFailedWriteLeavesTheFileAsItWasAndTheFormFilled_data();
    void aFailedWriteLeavesTheFileAsItWasAndTheFormFilled();
    void aPlayedWeekIsCorrectedWithoutADuplicate();
    void valuesAPlayedWeekHoldsAreKeptAsTheyAre();
    void theRatingIsOfferedFromThePlayersLatestMatch();
    void recordsChangedMeanwhileAreNotOverwritten_data();
    void recordsChangedMeanwhileAreNotOverwritten();
    void typingAnotherWeekAsksBeforeDroppingWhatWasTyped();
    void theRosterQuestionDecidesWhatIsWritten_data();
    void theRosterQuestionDecidesWhatIsWritten();
    void aNameAddedElsewhereMeanwhileIsNotAddedTwice_data();
    void aNameAddedElsewhereMeanwhileIsNotAddedTwice();
    void aFileReplacedWhileTheSaveWaitsIsSavedInto();
    void aNameCloseToTheRosterAsksWhetherItWasMeant_data();
    void aNameCloseToTheRosterAsksWhetherItWasMeant();
    void closingAsksOnlyWhenSomethingWasTyped_data();
    void closingAsksOnlyWhenSomethingWasTyped();
    void fieldsAndColumnsAreNamedAndF1OpensTheFormsHelp();
    void onlyTheValuesStillWrongAreListed();
    void aMatchWithoutARatingIsToldOf();
    void aLongNameWidensItsColumn();
};

// The locked-file case lowers the engine's busy timeout to 50, so it is restored here whether that
// test passed or failed. Delivering the posted DeferredDelete events destroys windows closed with
// deleteLater now, so the next test's findChild checks cannot find a form left over from this one.
void MatchNightTest::cleanup() {
    Engine::instance().setBusyTimeout(3000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MatchNightTest::aWholeNightTypedByKeyboardIsWrittenAndShown() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo')");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2', 'Jets', 10)");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // An open overview follows what the form writes.
    w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    // Triggering mnuOverview first means the standings view exists before the form saves. With no
    // matches yet recorded, it starts with no rows.
    auto* standings = w->findChild<QTableView*>(QStringLiteral("tblStandings"));
    QVERIFY(standings);
    QCOMPARE(standings->model()->rowCount(), 0);
    frmMatchNight* form = openForm(w);
    QVERIFY(form);
    // The title names the session and the night. Monday is what the main window has selected when
    // nothing else was picked; the Wednesday test clicks Option3 to change it.
    QCOMPARE(form->windowTitle(), QStringLiteral("Match Night - Summer Session, Monday"));
    // The week after the night's highest, ready to be typed over.
    QCOMPARE(field(form, "txtWeek")->text(), QStringLiteral("3"));
    // The focus starts in Week, so the first Tab lands in Opponent Team and the first Return moves
    // on to Team Score.
    QCOMPARE(QApplication::focusWidget(), field(form, "txtWeek"));
    QStringList matches;
    // A fresh sheet offers five lines already numbered 1 to 5 in the Match column.
    for (int r = 0; r < 5; ++r)
        matches << cell(form, r, 0);
    QCOMPARE(matches, (QStringList{"1", "2", "3", "4", "5"}));

    // The sheet's order: Week, Opponent Team, Team Score, then the table row by row; Enter goes
    // on like Tab.
    press(Qt::Key_Tab);
    typeKeys("Sharks");
    press(Qt::Key_Return);
    typeKeys("14");
    press(Qt::Key_Tab);
    // Tab from Team Score enters the table at row 0, column 0 (Match), not at the Player column.
    QCOMPARE(QApplication::focusWidget(), table(form));
    QCOMPARE(table(form)->currentIndex(), table(form)->model()->index(0, 0));
    press(Qt::Key_Tab); // the match number stays 1
    // Return moves on exactly like Tab. After the eighth value (Win/Lose), it wraps to the next
    // row's Match cell, as the check of index (1, 0) shows. The lower-case "w" is stored as "W".
    for (const char* value : {"Al", "5", "Zed", "6", "5/4", "2", "w"}) {
        typeKeys(QString::fromLatin1(value));
        press(Qt::Key_Return);
    }
    QCOMPARE(table(form)->currentIndex(), table(form)->model()->index(1, 0));
    press(Qt::Key_Tab);
    // The second line moves on with Tab instead of Return, and its lower-case "l" ends up as "L".
    for (const char* value : {"Cy", "4", "Yul", "4", "4/4", "0", "l"}) {
        typeKeys(QString::fromLatin1(value));
        press(Qt::Key_Tab);
    }
    QCOMPARE(cell(form, 0, 7), QStringLiteral("W"));
    QCOMPARE(cell(form, 1, 7), QStringLiteral("L"));

    // Only one answer is queued. Al and Bo are on the roster; Cy is not.
    prompts.expectMessage(Answer::Yes); // Cy is not on the roster
    // Ctrl+S saves just as the Save button does.
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(prompts.allAnswered());
    // Exactly one question is asked, because only Cy is off the roster.
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text,
             QStringLiteral("Cy is not on the roster. Add Cy to the roster?"));
    QCOMPARE(platformStyle(prompts.messages[0]), 3 + 32);
    // A successful save closes the form. QTRY waits because the close may come after the key event
    // has been handled.
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));

    // The new week is appended after the existing week 2, and both matches carry week 3, the
    // number the form offered.
    QCOMPARE(league.rows(SessionId::Summer, kWeekly), (QStringList{"2|Jets|10", "3|Sharks|14"}));
    QCOMPARE(league.rows(SessionId::Summer, kMatches),
             (QStringList{"1|Al|5|Zed|6|5/4|2|W|3", "2|Cy|4|Yul|4|4/4|0|L|3"}));
    // Answering Yes appended Cy after the rows that were already there.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players ORDER BY rowid"),
             (QStringList{"Al", "Bo", "Cy"}));
    // The main window shows the night with the saved week and its team points.
    QCOMPARE(app.gridRows(), (QStringList{"2|Jets|10", "3|Sharks|14"}));
    // The grid selects the week just saved, which is row 1 after week 2.
    QCOMPARE(gridOf(w)->currentIndex().row(), 1);
    // The total is the two weeks' team scores added: 10 + 14 = 24.
    QCOMPARE(label(w, "Label5")->text(), QStringLiteral("24"));
    // The standings go from empty to two rows once the saved matches reach the view. That update
    // may lag behind the save, hence QTRY.
    QTRY_COMPARE(standings->model()->rowCount(), 2);
}

void MatchNightTest::tabLeavesTheTableAtItsEnds() {
    LeagueFolder league;
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    // Cell (4, 7) is the Win/Lose cell of the last of the five starting lines, so Tab leaves the
    // table to cmdAddMatch.
    clickCell(form, 4, 7);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdAddMatch"));
    clickCell(form, 0, 0);
    // Shift+Tab from the very first cell goes back out of the table to Team Score.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), field(form, "txtTeamScore"));
    // Enter in the last cell stays there; a new line is one button away.
    clickCell(form, 4, 7);
    press(Qt::Key_Return);
    QCOMPARE(table(form)->currentIndex(), table(form)->model()->index(4, 7));
    pressButton(form, "cmdAddMatch");
    QCOMPARE(table(form)->model()->rowCount(), 6);
    QCOMPARE(cell(form, 5, 0), QStringLiteral("6"));
    QCOMPARE(table(form)->currentIndex(), table(form)->model()->index(5, 1));
}

void MatchNightTest::theFormWorksOnTheNightSelectedInTheMainWindow() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyWed VALUES ('7', 'Owls', 9)");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // Option3 selects the Wednesday night in the main window, and the form then opens on that
    // night.
    AppDriver::click(w, "Option3"); // Wed
    frmMatchNight* form = openForm(w);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Match Night - Summer Session, Wednesday"));
    // The form offers 8, one past Wednesday's highest week of 7. The empty Monday table plays no
    // part.
    QCOMPARE(field(form, "txtWeek")->text(), QStringLiteral("8"));
    fillValidNight(form);
    pressButton(form, "cmdSave");
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    // The night goes into WeeklyWed and Wednesday, and the check on kWeekly confirms that Monday's
    // table gained nothing.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Week, Opponent FROM WeeklyWed ORDER BY rowid"),
             (QStringList{"7|Owls", "4|Sharks"}));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Player, Week FROM Wednesday"),
             QStringList{"Al|4"});
    QVERIFY(league.rows(SessionId::Summer, kWeekly).isEmpty());
    QCOMPARE(app.gridRows(), (QStringList{"7|Owls|9", "4|Sharks|12"}));
}

void MatchNightTest::badValuesAreRefusedAtTheirPlaceAndNothingIsWritten_data() {
    // When place contains a comma it is a cell, "row,column" counted from 0; otherwise it is a
    // field's object name. The reason is a piece of the message that must appear in it.
    QTest::addColumn<QString>("place"); // a field's name, or "row,column" of a cell
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no week") << "txtWeek"
                             << ""
                             << "Week: the week's number is missing";
    QTest::newRow("week in words") << "txtWeek"
                                   << "four"
                                   << "not a whole number";
    QTest::newRow("week with a fraction") << "txtWeek"
                                          << "4.5"
                                          << "not a whole number";
    // A minus sign makes the week fail the whole-number check in the same way a fraction does.
    QTest::newRow("negative week") << "txtWeek"
                                   << "-4"
                                   << "not a whole number";
    QTest::newRow("team score in words") << "txtTeamScore"
                                         << "ten"
                                         << "Team Score: \"ten\" is not";
    QTest::newRow("team score too big") << "txtTeamScore"
                                        << "40000"
                                        << "outside the range";
    // A comma as the decimal mark is refused like any text. "Row 1" in the message is table row 0
    // counted from 1.
    QTest::newRow("rating with a decimal comma") << "0,2"
                                                 << "5,5"
                                                 << "Row 1, Rating: \"5,5\"";
    QTest::newRow("rating above 99") << "0,2"
                                     << "100"
                                     << "from 0 to 99";
    QTest::newRow("negative rating") << "0,2"
                                     << "-1"
                                     << "from 0 to 99";
    QTest::newRow("opponent's rating in words") << "0,4"
                                                << "six"
                                                << "Row 1, OP Rating:";
    // A valid race is two numbers around a slash, like "5/4". A single number, words, or a
    // fraction on either side are all refused with the same wording.
    QTest::newRow("race of one number") << "0,5"
                                        << "5"
                                        << "is not a race";
    QTest::newRow("race of words") << "0,5"
                                   << "a/b"
                                   << "is not a race";
    QTest::newRow("race with a fraction") << "0,5"
                                          << "5.5/4"
                                          << "is not a race";
    QTest::newRow("score in words") << "0,6"
                                    << "two"
                                    << "Row 1, Score: \"two\" is not a number";
    QTest::newRow("win/lose as a word") << "0,7"
                                        << "win"
                                        << "is neither W nor L";
    QTest::newRow("win/lose as another letter") << "0,7"
                                                << "X"
                                                << "is neither W nor L";
    QTest::newRow("match number in words") << "0,0"
                                           << "one"
                                           << "Row 1, Match:";
    // The file's limit counts bytes: "é" takes two of them, an emoji four.
    QTest::newRow("opponent team of 25001 letters of two bytes")
        << "txtOpponentTeam" << QString(25001, QChar(0xe9))
        << "Opponent Team: the name is too long: it takes 50002 bytes in the file, and a text "
           "may take at most 50000";
    // At four bytes each, 12501 of these take 50004 bytes. Only the start of the message is
    // checked.
    QTest::newRow("opponent team of 12501 emoji")
        << "txtOpponentTeam" << QString::fromUtf8("\xf0\x9f\x8e\xb1").repeated(12501)
        << "Opponent Team: the name is too long: it takes 50004 bytes";
    // An opponent is typed in row 1 while its player is left empty. The fault is placed on that
    // row's Player column, which is why the checks below look at column 1 when column is 3.
    QTest::newRow("a row without a player") << "1,3"
                                            << "Yul"
                                            << "Row 2, Player: the row has";
}

void MatchNightTest::badValuesAreRefusedAtTheirPlaceAndNothingIsWritten() {
    QFETCH(QString, place);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    // The whole file is read into memory before the form opens. Comparing it after Save proves
    // that a refusal writes nothing at all, not even an empty transaction.
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    QAccessibleInterface* described = nullptr;
    int row = -1;
    int column = -1;
    // section splits "0,2" into row 0 and column 2.
    if (place.contains(QLatin1Char(','))) {
        row = place.section(',', 0, 0).toInt();
        column = place.section(',', 1, 1).toInt();
        typeCell(form, row, column, typed);
    } else {
        typeInto(field(form, qPrintable(place)), typed);
        // Only a field has its own accessible interface. A cell's description is read from the
        // model's AccessibleDescriptionRole instead.
        described = QAccessible::queryAccessibleInterface(field(form, qPrintable(place)));
    }
    pressButton(form, "cmdSave");

    // A refusal is shown in lblMessage, never in a message box. A box here would also have had no
    // queued answer.
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
    const QString shown = form->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
    QVERIFY2(shown.startsWith(QLatin1String("Nothing was saved.")) && shown.contains(reason),
             qPrintable(shown));
    if (described) {
        // The field is marked and says why, also to a screen reader; the cursor is there.
        QVERIFY2(described->text(QAccessible::Description).contains(reason),
                 qPrintable(described->text(QAccessible::Description)));
        QCOMPARE(QApplication::focusWidget(), field(form, qPrintable(place)));
        QCOMPARE(field(form, qPrintable(place))->text(), typed);
    } else {
        // For the missing-player row the mark sits on Player (1), not on Opponent (3) where the
        // value was typed.
        const QModelIndex index = table(form)->model()->index(row, column == 3 ? 1 : column);
        QVERIFY2(index.data(Qt::AccessibleDescriptionRole).toString().contains(reason),
                 qPrintable(index.data(Qt::AccessibleDescriptionRole).toString()));
        // A BackgroundRole value on the cell means it is coloured as refused. The cursor is left
        // on it.
        QVERIFY(index.data(Qt::BackgroundRole).isValid());
        QCOMPARE(table(form)->currentIndex(), index);
        QCOMPARE(cell(form, row, column), typed);
    }
    // Corrected, the line saying nothing was saved goes at once; Save then writes the night.
    if (described)
        typeInto(field(form, qPrintable(place)), place == "txtWeek" ? "4" : "12");
    else if (column == 3)
        typeCell(form, row, 1, "Al");
    else
        typeCell(form, row, column, QString());
    // The message clears as soon as the correction is made, before Save is pressed.
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QString());
    pressButton(form, "cmdSave");
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    // Exactly one weekly row shows that the second Save wrote the night once, and that the refused
    // attempt left nothing behind.
    QCOMPARE(league.rows(SessionId::Summer, kWeekly).size(), 1);
}

void MatchNightTest::aTextsLimitCountsTheBytesTheFileStores_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fits");
    const QString accented(QChar(0xe9));
    const QString emoji = QString::fromUtf8("\xf0\x9f\x8e\xb1");
    // Each pair sits on either side of the 50000-byte limit. 50000 one-byte letters, 25000
    // two-byte letters and 12500 four-byte emoji all take exactly 50000 bytes and fit; one more
    // character in any of them does not.
    QTest::newRow("50000 plain letters") << QString(50000, QLatin1Char('x')) << true;
    QTest::newRow("50001 plain letters") << QString(50001, QLatin1Char('x')) << false;
    QTest::newRow("25000 letters of two bytes") << accented.repeated(25000) << true;
    QTest::newRow("25001 letters of two bytes") << accented.repeated(25001) << false;
    QTest::newRow("12500 emoji") << emoji.repeated(12500) << true;
    QTest::newRow("12500 emoji and a letter") << emoji.repeated(12500) + QLatin1Char('x') << false;
}

// Beyond its limit a text would fail only at Save, where the engine counts its bytes.
void MatchNightTest::aTextsLimitCountsTheBytesTheFileStores() {
    QFETCH(QString, typed);
    QFETCH(bool, fits);
    // cellProblem returns an empty string when a value fits. Player and Opponent must agree with
    // each other on the limit.
    for (int column : {matchnight::Player, matchnight::Opponent})
        QCOMPARE(matchnight::cellProblem(column, typed).isEmpty(), fits);
    // The same limit is checked on a sheet built without any window. checkSheet returns a
    // collection of problems, and an empty one means the sheet would be accepted.
    matchnight::NightSheet sheet = matchnight::blankSheet(QStringLiteral("4"));
    sheet.opponentTeam = typed;
    QCOMPARE(matchnight::checkSheet(sheet).empty(), fits);
}

void MatchNightTest::aFailedWriteLeavesTheFileAsItWasAndTheFormFilled_data() {
    // cause picks how the write is made to fail; reason is a piece of the error box's text.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    QTest::newRow("locked by another program") << "locked"
                                               << "keeps it locked";
    QTest::newRow("full disk") << "full"
                               << "the disk is full";
    QTest::newRow("read-only disk") << "read-only"
                                    << "read-only";
}

void MatchNightTest::aFailedWriteLeavesTheFileAsItWasAndTheFormFilled() {
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    // The session is made in a LeagueFolder that lives only inside this block. Only the file's
    // bytes are kept, and they are then written into a folder where the failure can be arranged.
    QByteArray session;
    {
        LeagueFolder made;
        made.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
        made.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 10)");
        session = bytesOf(made.sessionPath(SessionId::Summer));
    }
    std::unique_ptr<Disk> disk;
    std::unique_ptr<QTemporaryDir> plain;
    QString folder;
    if (cause == "locked") {
        plain = std::make_unique<QTemporaryDir>();
        folder = plain->path();
    } else {
        // A full or read-only disk needs a disk of its own. Its size is worked out from the
        // session file's length.
        disk = std::make_unique<Disk>(session.size() + 16 * 1024 + 4096);
        // Where no such disk can be mounted, the row is skipped and why() gives the reason.
        if (!disk->mounted())
            QSKIP(qPrintable(disk->why()));
        folder = disk->path();
    }
    // The file is written under the session's file name into the chosen folder. The current
    // directory is then moved there, because the program opens the session found in the working
    // folder.
    const QString file = QDir(folder).filePath(QStringLiteral("SummerSession.mdb"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(session) == session.size());
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    // The guard puts the working folder back on every way out of this function, including a failed
    // QVERIFY, a QSKIP or a normal return.
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    // A disk is filled or made read-only before the program opens the file on it (a file open
    // for writing keeps a disk from turning read-only); the lock comes with the form open.
    if (cause == "full")
        disk->fill();
    else if (cause == "read-only")
        QVERIFY(disk->setReadOnly(true));
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    // Row 1 leaves its rating null, so it keeps whatever the form put there. It checks that a
    // second line survives the failed write as well.
    typeRow(form, 1, {{}, "Al", {}, "Yul", "4", "4/4", "1", "L"});
    QProcess locker;
    if (cause == "locked") {
        // A short busy timeout makes the save give up quickly against the lock instead of waiting.
        // cleanup restores the usual value afterwards.
        Engine::instance().setBusyTimeout(50);
        // The sqlite3 shell takes an exclusive lock at BEGIN. Waiting for its output of 'locked'
        // ensures the lock is held before Save is pressed.
        locker.start(QStringLiteral("sqlite3"), {file});
        QVERIFY(locker.waitForStarted());
        locker.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        QVERIFY(locker.waitForReadyRead());
    }
    // One Ok is queued, for the critical box that reports the failed write.
    prompts.expectMessage(Answer::Ok);
    pressButton(form, "cmdSave");
    QVERIFY(prompts.allAnswered());
    const MessageBoxSpec& box = prompts.messages.last();
    QVERIFY2(box.icon == Icon::Critical && box.text.contains(reason) &&
                 box.text.contains(QLatin1String("SummerSession.mdb")) &&
                 box.text.contains(QLatin1String("still in the form")),
             qPrintable(box.text));
    // The file's bytes are unchanged, and the typed values are still in the form so they can be
    // saved again.
    QCOMPARE(bytesOf(file), session);
    QVERIFY(form->isVisible());
    QCOMPARE(field(form, "txtOpponentTeam")->text(), QStringLiteral("Sharks"));
    QCOMPARE(cell(form, 1, 3), QStringLiteral("Yul"));

    // Once the cause is gone, the same form saves.
    if (cause == "locked") {
        // ROLLBACK releases the lock and .quit ends the shell. Closing the write channel lets the
        // shell see the end of its input.
        locker.write("ROLLBACK;\n.quit\n");
        locker.closeWriteChannel();
        QVERIFY(locker.waitForFinished());
    } else if (cause == "full") {
        disk->makeRoom();
    } else {
        QVERIFY(disk->setReadOnly(false));
    }
    pressButton(form, "cmdSave");
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    // The program is closed before the integrity check, so the file is no longer open in it when
    // it is checked.
    app.window()->close();
    QCOMPARE(integrityCheck(file), QStringLiteral("ok"));
}

void MatchNightTest::aPlayedWeekIsCorrectedWithoutADuplicate() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo'), ('Cy'), ('Di')");
    league.exec(SessionId::Summer,
                "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 10), ('4', 'Owls', 8)");
    // Week 3 gets three matches (Al, Bo, Cy), and week 4 gets one more match for Al.
    for (const auto& [match, player, score] : {std::tuple{1, "Al", 2}, {2, "Bo", 1}, {3, "Cy", 0}})
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday VALUES (?, ?, 5, 'Opp', 5, '5/5', ?, 'W', '3')",
                    {match, player, score});
    league.exec(SessionId::Summer,
                "INSERT INTO Monday VALUES (1, 'Al', 5, 'Opp', 5, '5/5', 2, 'W', '4')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    // The form offers 5, one past the highest week of 4.
    QCOMPARE(field(form, "txtWeek")->text(), QStringLiteral("5"));

    // Typing the played week shows its records, written "03" or "3".
    typeInto(field(form, "txtWeek"), "03");
    // Leaving the Week field loads week 3. Nothing had been typed yet, so no question is asked
    // before its records replace the blank sheet.
    press(Qt::Key_Tab);
    QCOMPARE(field(form, "txtOpponentTeam")->text(), QStringLiteral("Jets"));
    QCOMPARE(field(form, "txtTeamScore")->text(), QStringLiteral("10"));
    QCOMPARE((QStringList{cell(form, 0, 1), cell(form, 1, 1), cell(form, 2, 1), cell(form, 3, 1)}),
             (QStringList{"Al", "Bo", "Cy", ""}));
    // The first free line after the three loaded matches is numbered 4.
    QCOMPARE(cell(form, 3, 0), QStringLiteral("4"));

    // Changed, removed and added matches, and a changed result.
    typeInto(field(form, "txtTeamScore"), "11");
    // Bo's score changes from 1 to 3.
    typeCell(form, 1, 6, "3");
    clickCell(form, 2, 1);
    // Cy's line is removed and the lines below it move up. Row 2 is then the empty line that
    // carried number 4, and that is where Di is typed.
    pressButton(form, "cmdRemoveMatch");
    QCOMPARE(cell(form, 2, 1), QString());
    typeRow(form, 2, {{}, "Di", "6", "Opp", "5", "5/5", "2", "W"});
    pressButton(form, "cmdSave");
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));

    QCOMPARE(league.rows(SessionId::Summer, kWeekly), (QStringList{"3|Jets|11", "4|Owls|8"}));
    // Week 3's row is updated in place to 11, so there is no second week 3. Al's and Bo's matches
    // keep their rows, with Bo's new score. Cy's match is gone, week 4's match is untouched, and
    // Di is appended last with match number 4.
    QCOMPARE(league.rows(SessionId::Summer, kMatches),
             (QStringList{"1|Al|5|Opp|5|5/5|2|W|3", "2|Bo|5|Opp|5|5/5|3|W|3",
                          "1|Al|5|Opp|5|5/5|2|W|4", "4|Di|6|Opp|5|5/5|2|W|3"}));
}

// A week entered elsewhere may hold what the form would not take typed (a score in words, a
// result in lower case) or writes otherwise (the sheet's race 5-4): shown unchanged, it is saved
// as it is; typed anew, it is checked like any value.
void MatchNightTest::valuesAPlayedWeekHoldsAreKeptAsTheyAre() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo')");
    // The team score is stored as the text 'forfeit', which the form would refuse if it were
    // typed.
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 'forfeit')");
    league.exec(SessionId::Summer,
                "INSERT INTO Monday VALUES (1, 'Al', 5, 'Opp', 5, '5-4', 'two', 'won', '3'), "
                "(2, 'Bo', 4, 'Opp', 5, '4/5', 1, 'L', '3')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    typeInto(field(form, "txtWeek"), "3");
    press(Qt::Key_Tab);
    // The race is shown exactly as stored, in the sheet's own "5-4" form.
    QCOMPARE(cell(form, 0, 5), QStringLiteral("5-4"));
    typeCell(form, 1, 6, "2");
    // The held score in words, typed again, is a typed value like any other.
    typeCell(form, 0, 6, "two ");
    pressButton(form, "cmdSave");
    const QString shown = form->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
    // Only the score typed anew is listed. The held 5-4, 'won' and 'forfeit' are not reported,
    // because none of them was typed.
    QVERIFY2(shown.contains("Row 1, Score: \"two \" is not a number") && !shown.contains("Race") &&
                 !shown.contains("Win/Lose") && !shown.contains("Team Score"),
             qPrintable(shown));
    // Typing back exactly the held text returns the cell to its held value, so Save accepts it.
    typeCell(form, 0, 6, "two");
    pressButton(form, "cmdSave");
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    QVERIFY(prompts.messages.isEmpty());
    // Every held value is written back byte for byte, and only Bo's score has changed to 2.
    QCOMPARE(league.rows(SessionId::Summer, kWeekly), QStringList{"3|Jets|forfeit"});
    QCOMPARE(league.rows(SessionId::Summer, kMatches),
             (QStringList{"1|Al|5|Opp|5|5-4|two|won|3", "2|Bo|4|Opp|5|4/5|2|L|3"}));
}

void MatchNightTest::theRatingIsOfferedFromThePlayersLatestMatch() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo')");
    // Al's latest match is week 10 (entered before week 9), rated 7; a rating elsewhere
    // is of another night.
    for (const auto& [week, rating] : {std::pair{"9", 6}, {"10", 7}, {"2", 5}})
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday VALUES (1, 'Al', ?, 'Opp', 5, '5/5', 2, 'W', ?)",
                    {rating, week});
    // Bo's only rating is on Tuesday, a different night, so nothing is offered for Bo on Monday.
    league.exec(SessionId::Summer,
                "INSERT INTO Tuesday VALUES (1, 'Bo', 3, 'Opp', 5, '5/5', 2, 'W', '11')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    typeCell(form, 0, 1, "Al");
    QCOMPARE(cell(form, 0, 2), QStringLiteral("7"));
    typeCell(form, 1, 1, "Bo");
    QCOMPARE(cell(form, 1, 2), QString());
    // A rating already typed stays; tonight's own match is the latest of all.
    typeCell(form, 2, 2, "4");
    typeCell(form, 2, 1, "Al");
    QCOMPARE(cell(form, 2, 2), QStringLiteral("4"));
    // Row 2's Al, rated 4 tonight, counts as Al's latest match, so row 3 is offered 4 rather than
    // 7.
    typeCell(form, 3, 1, "Al");
    QCOMPARE(cell(form, 3, 2), QStringLiteral("4"));
}

void MatchNightTest::recordsChangedMeanwhileAreNotOverwritten_data() {
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("meanwhile");
    // Each change runs on the file after the form has read the week. In the last row the form read
    // no week 4 at all, so a week 4 entered elsewhere counts as a change too.
    QTest::newRow("a match of the week corrected")
        << "3"
        << "UPDATE Monday SET Score = 9 WHERE Week = '3'";
    QTest::newRow("a match added to the week")
        << "3"
        << "INSERT INTO Monday (Player, Week) VALUES ('Bo', '3')";
    QTest::newRow("the new week entered elsewhere")
        << "4"
        << "INSERT INTO WeeklyMon VALUES ('4', 'Owls', 7)";
}

void MatchNightTest::recordsChangedMeanwhileAreNotOverwritten() {
    QFETCH(QString, week);
    QFETCH(QString, meanwhile);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 10)");
    league.exec(SessionId::Summer,
                "INSERT INTO Monday VALUES (1, 'Al', 5, 'Opp', 5, '5/5', 2, 'W', '3')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    typeInto(field(form, "txtWeek"), week);
    press(Qt::Key_Tab);
    typeInto(field(form, "txtTeamScore"), "13");
    typeCell(form, 0, 1, "Al");
    league.exec(SessionId::Summer, meanwhile);
    // The snapshot is taken after the change made elsewhere, so comparing it afterwards shows that
    // the refused save added nothing.
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    prompts.expectMessage(Answer::Ok);
    pressButton(form, "cmdSave");
    QVERIFY(prompts.allAnswered());
    QVERIFY2(prompts.messages.last().text.contains(QLatin1String("since the form read them")),
             qPrintable(prompts.messages.last().text));
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
    QVERIFY(form->isVisible());
    // The form stays open with what was typed, so nothing is lost when the save is refused.
    QCOMPARE(field(form, "txtTeamScore")->text(), QStringLiteral("13"));
}

void MatchNightTest::typingAnotherWeekAsksBeforeDroppingWhatWasTyped() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 10)");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    // Al is typed at the offered week 4, so switching weeks would drop something.
    typeCell(form, 0, 1, "Al");
    // No comes first: it restores week 4 and keeps Al. Al is therefore still there for the Yes
    // pass, which is asked the same question again and then loads week 3's records.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        prompts.expectMessage(answer);
        typeInto(field(form, "txtWeek"), "3");
        press(Qt::Key_Tab);
        QVERIFY(prompts.allAnswered());
        QCOMPARE(prompts.messages.last().text,
                 QStringLiteral("Week 3 already has records on Monday. Show them for correction "
                                "and lose what you typed for week 4?"));
        const bool shown = answer == Answer::Yes;
        QCOMPARE(field(form, "txtWeek")->text(), shown ? QStringLiteral("3") : QStringLiteral("4"));
        QCOMPARE(field(form, "txtOpponentTeam")->text(),
                 shown ? QStringLiteral("Jets") : QString());
        QCOMPARE(cell(form, 0, 1), shown ? QString() : QStringLiteral("Al"));
    }
}

void MatchNightTest::theRosterQuestionDecidesWhatIsWritten_data() {
    // The columns are the answer to the add question, the roster expected afterwards, and the
    // matches expected from the typed name's two lines, or 0 if nothing is written.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<int>("matches");
    QTest::newRow("Yes") << Answer::Yes << QStringList{"Al", "Zoë O'Hara"} << 2;
    QTest::newRow("No") << Answer::No << QStringList{"Al"} << 2;
    QTest::newRow("Cancel") << Answer::Cancel << QStringList{"Al"} << 0;
}

// One answer is queued for a single question, even though the name off the roster is typed on two
// lines.
void MatchNightTest::theRosterQuestionDecidesWhatIsWritten() {
    QFETCH(Answer, answer);
    QFETCH(QStringList, roster);
    QFETCH(int, matches);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    typeCell(form, 1, 1, "Zoë O'Hara");
    typeCell(form, 2, 1, "Zoë O'Hara"); // asked once
    prompts.expectMessage(answer);
    pressButton(form, "cmdSave");
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text,
             QStringLiteral("Zoë O'Hara is not on the roster. Add Zoë O'Hara to the roster?"));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players ORDER BY rowid"), roster);
    // The expected count adds one for fillValidNight's match for Al. With Cancel nothing at all is
    // written, so it stays 0.
    QCOMPARE(league.rows(SessionId::Summer, kMatches).size(), matches + (matches ? 1 : 0));
    // Only Cancel keeps the form open; Yes and No both save and close.
    QCOMPARE(form->isVisible(), answer == Answer::Cancel);
}

void MatchNightTest::aNameAddedElsewhereMeanwhileIsNotAddedTwice_data() {
    QTest::addColumn<QString>("addedElsewhere");
    QTest::newRow("the same name") << "Zoë O'Hara";
    // Spaces around the name test that the comparison with the roster ignores them.
    QTest::newRow("the name with spaces around it") << "  Zoë O'Hara ";
}

// Another copy of the program puts the name on the roster while the form is open: the form's
// Yes then finds it there and adds no second row.
void MatchNightTest::aNameAddedElsewhereMeanwhileIsNotAddedTwice() {
    QFETCH(QString, addedElsewhere);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    typeCell(form, 1, 1, "Zoë O'Hara");
    // The name is added directly to the file after the form opened and before Save, so the form
    // still asks about it.
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES (?)", {addedElsewhere});
    prompts.expectMessage(Answer::Yes);
    pressButton(form, "cmdSave");
    QVERIFY(prompts.allAnswered());
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    // trim makes the spaced entry read as the plain name. The list then shows only one row for it,
    // so the form's Yes added none.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT trim(Players) FROM Players ORDER BY rowid"),
             (QStringList{"Al", "Zoë O'Hara"}));
    QCOMPARE(league.rows(SessionId::Summer, kMatches).size(), 2);
}

// Another program holds the file's write lock, renames another file over it and lets go while
// the form's save waits for that lock: the save goes into the file now there, as the main
// window's edits do, instead of failing as if the disk were read-only.
void MatchNightTest::aFileReplacedWhileTheSaveWaitsIsSavedInto() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    const QString file = league.sessionPath(SessionId::Summer);
    // The copy is changed with sqlite3 directly, so one Players row exists only in the file that
    // will be moved over the session.
    const QString replacement = league.filePath(QStringLiteral("replacement.mdb"));
    QVERIFY(QFile::copy(file, replacement));
    {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(replacement).constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "INSERT INTO Players VALUES ('Only in the new file')", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    QProcess other;
    other.start(QStringLiteral("sqlite3"), {file});
    QVERIFY(other.waitForStarted());
    // The form's save begins while the lock is held; the rename comes while it waits.
    other.write("BEGIN IMMEDIATE;\nSELECT 'locked';\n.shell sleep 1\n.shell mv -f '" +
                QFile::encodeName(replacement) + "' '" + QFile::encodeName(file) +
                "'\nROLLBACK;\n.quit\n");
    other.closeWriteChannel();
    // Reading the shell's output ensures the lock is taken before Save is pressed.
    QVERIFY(other.waitForReadyRead());
    pressButton(form, "cmdSave");
    QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    // The shell may already have exited; otherwise the test waits for it to finish.
    QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished());
    QVERIFY(!QFileInfo::exists(replacement));
    // The roster comes from the moved-in copy, and the night is written there, into the file that
    // now sits at the session's path.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players ORDER BY rowid"),
             (QStringList{"Al", "Only in the new file"}));
    QCOMPARE(league.rows(SessionId::Summer, kWeekly), (QStringList{"4|Sharks|12"}));
}

void MatchNightTest::aNameCloseToTheRosterAsksWhetherItWasMeant_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("meant");
    QTest::addColumn<QList<Answer>>("answers"); // to "Did you mean", then to "Add"
    QTest::addColumn<QString>("player");        // in the form's line afterwards
    QTest::addColumn<QStringList>("written");   // the night's players in the file
    QTest::addColumn<QStringList>("roster");
    const QStringList roster{"Al", "Dave Brennan", "Zoë O'Hara"};
    QTest::newRow("a letter dropped, Yes puts the name in")
        << "Dave Brenan"
        << "Dave Brennan" << QList<Answer>{Answer::Yes} << "Dave Brennan" << QStringList{}
        << roster;
    QTest::newRow("letter case, Yes") << "dave brennan"
                                      << "Dave Brennan" << QList<Answer>{Answer::Yes}
                                      << "Dave Brennan" << QStringList{} << roster;
    // Cancel leaves the name as typed in the cell, and nothing is written.
    QTest::newRow("an accent left off, Cancel")
        << "Zoe O'Hara"
        << "Zoë O'Hara" << QList<Answer>{Answer::Cancel} << "Zoe O'Hara" << QStringList{} << roster;
    // No goes on with the name as typed, and the next question's Yes puts it at the end of the
    // roster.
    QTest::newRow("No: a new player after all, added")
        << "Dave Brenan"
        << "Dave Brennan" << QList<Answer>{Answer::No, Answer::Yes} << "Dave Brenan"
        << QStringList{"Al", "Dave Brenan"} << roster + QStringList{"Dave Brenan"};
}

// A slip of the keyboard does not join the roster by Enter: the question names the roster's name,
// and its default, Yes, puts that name in and keeps the form open to look over.
void MatchNightTest::aNameCloseToTheRosterAsksWhetherItWasMeant() {
    QFETCH(QString, typed);
    QFETCH(QString, meant);
    QFETCH(QList<Answer>, answers);
    QFETCH(QString, player);
    QFETCH(QStringList, written);
    QFETCH(QStringList, roster);
    LeagueFolder league;
    league.exec(SessionId::Summer,
                "INSERT INTO Players VALUES ('Al'), ('Dave Brennan'), ('Zoë O''Hara')");
    // The file's bytes are read before the form opens, so the cases that write nothing can be
    // compared with them.
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    typeRow(form, 1, {{}, typed, "4", "Yul", "4", "4/4", "1", "L"});
    for (const Answer a : answers)
        prompts.expectMessage(a);
    pressButton(form, "cmdSave");
    QVERIFY(prompts.allAnswered());
    // The first box is checked in full: the text naming both names, the "Match Night" title, the
    // three buttons, the question icon, and the first button (Yes) as the default.
    QCOMPARE(prompts.messages[0],
             (MessageBoxSpec{QStringLiteral("%1 is not on the roster. Did you mean %2?\n\nYes "
                                            "puts %2 in the form, to be saved after a look; No "
                                            "goes on with %1 as typed; Cancel goes back to the "
                                            "form.")
                                 .arg(typed, meant),
                             "Match Night", Buttons::YesNoCancel, Icon::Question,
                             DefaultButton::First}));
    QCOMPARE(cell(form, 1, 1), player);
    // An empty list means the first answer left the form open and wrote nothing.
    if (written.isEmpty()) {
        QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
        QVERIFY(form->isVisible());
        // Saved again, the name put in is on the roster: nothing more is asked.
        if (player == meant) {
            pressButton(form, "cmdSave");
            QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
            // The second save writes fillValidNight's Al first and then the roster name.
            written = QStringList{"Al", meant};
        }
    }
    if (!written.isEmpty())
        QCOMPARE(league.rows(SessionId::Summer, "SELECT Player FROM Monday ORDER BY rowid"),
                 written);
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players ORDER BY rowid"), roster);
}

void MatchNightTest::closingAsksOnlyWhenSomethingWasTyped_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<Answer>("answer");
    for (const char* way : {"Esc", "Cancel", "close box"}) {
        // When nothing is typed, no answer is queued, so the Ok in that row is never used.
        QTest::addRow("%s, nothing typed", way) << QString(way) << false << Answer::Ok;
        QTest::addRow("%s, typed, No", way) << QString(way) << true << Answer::No;
        QTest::addRow("%s, typed, Yes", way) << QString(way) << true << Answer::Yes;
    }
}

void MatchNightTest::closingAsksOnlyWhenSomethingWasTyped() {
    QFETCH(QString, way);
    QFETCH(bool, typed);
    QFETCH(Answer, answer);
    LeagueFolder league;
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    // A question is expected only when something was typed.
    if (typed) {
        typeCell(form, 0, 1, "Al");
        prompts.expectMessage(answer);
    }
    if (way == "Esc")
        press(Qt::Key_Escape);
    else if (way == "Cancel")
        pressButton(form, "cmdCancel");
    else
        form->close();
    QVERIFY(prompts.allAnswered());
    if (typed) {
        const MessageBoxSpec& box = prompts.messages.last();
        QCOMPARE(platformStyle(box), 4 + 32 + 256); // Yes/No, No the default
    }
    const bool stays = typed && answer == Answer::No;
    // The form is looked for as a direct child of the main window. It counts as staying only if it
    // is still found there and still visible.
    QCOMPARE(bool(w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight"),
                                               Qt::FindDirectChildrenOnly) &&
                  form->isVisible()),
             stays);
    if (stays)
        QCOMPARE(cell(form, 0, 1), QStringLiteral("Al"));
    // No way of closing writes to the file, whatever the answer.
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
}

void MatchNightTest::fieldsAndColumnsAreNamedAndF1OpensTheFormsHelp() {
    LeagueFolder league;
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    for (const auto& [name, reads] : {std::pair{"txtWeek", "Week"},
                                      {"txtOpponentTeam", "Opponent Team"},
                                      {"txtTeamScore", "Team Score"}}) {
        // The fields' accessible names are the words a screen reader says, not their object names.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field(form, name));
        QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(reads));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(table(form))->text(QAccessible::Name),
             QStringLiteral("Matches"));
    QStringList headings;
    for (int c = 0; c < table(form)->model()->columnCount(); ++c)
        headings << table(form)->model()->headerData(c, Qt::Horizontal).toString();
    // There are nine headings. The ninth, Record, lies beyond the eight columns that typeRow
    // types.
    QCOMPARE(headings, (QStringList{"Match", "Player", "Rating", "Opponent", "OP Rating", "Race",
                                    "Score", "Win/Lose", "Record"}));
    QStringList buttons;
    for (const char* name : {"cmdAddMatch", "cmdRemoveMatch", "cmdSave", "cmdCancel"})
        buttons << form->findChild<QPushButton*>(QLatin1String(name))->text();
    // Cancel has no "&" shortcut letter, unlike the other three buttons.
    QCOMPARE(buttons, (QStringList{"&Add Match", "&Remove Match", "&Save", "Cancel"}));

    installHelpKey();
    // The help key goes to the form, and the help page opened is the Match Night page.
    pressHelpKey(form);
    QVERIFY(HelpWindow::loaded());
    QCOMPARE(HelpWindow::loaded()->browser()->source().fileName(),
             QStringLiteral("matchnight.html"));
    // The help window is closed so that it does not outlast this test.
    HelpWindow::loaded()->close();
}

// Two values refused: the one put right leaves the list, the other stays, marked.
void MatchNightTest::onlyTheValuesStillWrongAreListed() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    typeInto(field(form, "txtTeamScore"), "ten");
    typeCell(form, 0, 6, "two");
    pressButton(form, "cmdSave");
    QLabel* message = form->findChild<QLabel*>(QStringLiteral("lblMessage"));
    // Both refusals are counted in the message's first line.
    QVERIFY2(message->text().startsWith("Nothing was saved. 2 values need correcting"),
             qPrintable(message->text()));

    // Correcting the score updates the list at once, without another Save.
    typeCell(form, 0, 6, "2");
    QVERIFY2(message->text().startsWith("Nothing was saved. One value needs correcting") &&
                 message->text().contains("Team Score") && !message->text().contains("two"),
             qPrintable(message->text()));
    // The corrected cell loses its colour, while Team Score keeps its description.
    QVERIFY(!table(form)->model()->index(0, 6).data(Qt::BackgroundRole).isValid());
    QVERIFY(!field(form, "txtTeamScore")->accessibleDescription().isEmpty());
    // A value still wrong after an edit keeps its place in the list.
    field(form, "txtTeamScore")->setFocus();
    // "ten" becomes "tens": the field is edited but still wrong, so it keeps its place in the
    // list.
    press(Qt::Key_End);
    typeKeys("s");
    QCOMPARE(field(form, "txtTeamScore")->text(), QStringLiteral("tens"));
    QVERIFY(message->text().contains("Team Score"));
    typeInto(field(form, "txtTeamScore"), "11");
    // Once the last value is put right, the message is empty.
    QCOMPARE(message->text(), QString());
    QVERIFY(prompts.messages.isEmpty());
}

// A rating left empty is no error, but such a match counts in the overall figures only: the form
// says so while it is empty.
void MatchNightTest::aMatchWithoutARatingIsToldOf() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al'), ('Bo')");
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    fillValidNight(form);
    // The note is hidden at first, because row 0 carries both ratings.
    QLabel* note = form->findChild<QLabel*>(QStringLiteral("lblRatingNote"));
    QVERIFY(note && !note->isVisibleTo(form));
    // Row 1 leaves OP Rating out, and that alone shows the note for match 2.
    typeRow(form, 1, {{}, "Bo", "4", "Yul", {}, "4/4", "1", "L"});
    QVERIFY(note->isVisibleTo(form));
    QCOMPARE(note->text(), QStringLiteral("Match 2 has no rating: it counts in the overall figures "
                                          "only, not against equally, higher or lower rated "
                                          "opponents."));
    // With row 0's rating emptied as well, the note switches to the plural for matches 1 and 2.
    typeCell(form, 0, 2, QString());
    QVERIFY(note->text().startsWith("Matches 1 and 2 have no rating: they count"));
    typeCell(form, 0, 2, "5");
    typeCell(form, 1, 4, "6");
    QVERIFY(!note->isVisibleTo(form));

    // Written without its rating all the same.
    typeCell(form, 1, 4, QString());
    pressButton(form, "cmdSave");
    QTRY_VERIFY(!w->findChild<frmMatchNight*>(QStringLiteral("frmMatchNight")));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT ifnull(OPRating, '-') FROM Monday WHERE "
                                            "Player = 'Bo'"),
             QStringList{"-"});
    QVERIFY(prompts.unexpected.isEmpty());
}

// A long name is shown whole in its cell: its column widens and the table scrolls.
void MatchNightTest::aLongNameWidensItsColumn() {
    LeagueFolder league;
    OpenedForm opened;
    auto& [prompts, app, w, form] = opened;
    QVERIFY(form);
    const QString name = QStringLiteral("Maximilian Bartholomew Featherstonehaugh-Whitaker");
    // Column 1 is Player and column 3 is Opponent, the two name columns.
    for (const int column : {1, 3}) {
        const int before = table(form)->columnWidth(column);
        typeCell(form, 0, column, name);
        QCOMPARE(cell(form, 0, column), name);
        QVERIFY(table(form)->columnWidth(column) > before);
        // The column is at least as wide as the name drawn in the table's font, so the whole name
        // fits.
        QVERIFY(table(form)->columnWidth(column) >=
                table(form)->fontMetrics().horizontalAdvance(name));
    }
    QVERIFY(prompts.unexpected.isEmpty());
}

// QTEST_MAIN creates the application object the window tests need, and runs every test slot of
// MatchNightTest.
QTEST_MAIN(MatchNightTest)
#include "test_matchnight.moc"
