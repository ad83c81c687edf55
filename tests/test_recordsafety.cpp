// Records are changed only by the user's word: backups that would replace a session, a window
// that must go on after a failed copy, bytes that are not UTF-8, a file replaced by another copy
// of the program, and failed writes told in plain words.
#include "data/engine.h"
#include "data/sqlitehandle.h"
#include "maintenance/backup.h"
#include "stats/teampoints.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Reads each session file in kSessions order, so comparing two results catches a change to any
// session, not only the one that is open.
QList<QByteArray> sessionBytes(const LeagueFolder& league) {
    QList<QByteArray> out;
    for (const Session& s : kSessions)
        out << bytesOf(league.sessionPath(s.id));
    return out;
}

// Clicks the toolbar button named key inside the named toolbar.
void press(frmQuillmoor* w, const char* toolbar, const char* key) {
    AppDriver::click(control<QToolBar>(w, toolbar), key);
}

// Every stored value of a table as hex, so that a byte that changed shows.
QStringList hexRows(const LeagueFolder& league, const QString& table) {
    // The column is always Players. Hex of its bytes together with typeof, in rowid order, shows
    // both a changed byte and a changed storage class.
    return league.rows(SessionId::Summer,
                       QStringLiteral("SELECT hex(CAST(Players AS BLOB)), typeof(Players) FROM %1 "
                                      "ORDER BY rowid")
                           .arg(table));
}

// Answers the backup's confirmation and its input box with the typed path.
void backupTo(frmQuillmoor* w, ScriptedPrompts& answers, const QString& typed) {
    // Answers Ok to the confirmation, types the path, then answers Ok to the outcome box. Callers
    // read that outcome as messages.value(1).
    answers.expectMessage(Answer::Ok);
    answers.expectInput(typed);
    answers.expectMessage(Answer::Ok);
    AppDriver::chooseMenu(w, "mnuBackup");
}

} // namespace

class RecordSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void backupNeverReplacesALeagueSessionFile_data();
    void backupNeverReplacesALeagueSessionFile();
    void afterAFailedCopyEveryCommandWorks_data();
    void afterAFailedCopyEveryCommandWorks();
    void textThatIsNotUtf8CanBeEditedAndCounted_data();
    void textThatIsNotUtf8CanBeEditedAndCounted();
    void aRestoreByAnotherCopyIsSeenAtOnce();
    void aLeagueFolderRemovedWhileOpenIsNamed();
    void failedWritesSayWhatHappened_data();
    void failedWritesSayWhatHappened();
};

// In typed, LEAGUE becomes the league folder and @ becomes a temporary media folder. The rows
// reach Fall or Spring by plain name, by full path, through a file link, through a linked folder,
// by hard link, and by a dotted path to a removed file.
void RecordSafetyTest::backupNeverReplacesALeagueSessionFile_data() {
    QTest::addColumn<QString>("typed"); // "@" stands for a folder outside the league
    QTest::addColumn<QString>("session");
    QTest::newRow("by name") << "FallSession.mdb"
                             << "Fall Session";
    QTest::newRow("by full path") << "LEAGUE/SpringSession.mdb"
                                  << "Spring Session";
    QTest::newRow("through a link") << "@/link.mdb"
                                    << "Fall Session";
    QTest::newRow("through a linked folder") << "@/folder/SpringSession.mdb"
                                             << "Spring Session";
    QTest::newRow("a hard link") << "@/hard.mdb"
                                 << "Fall Session";
    QTest::newRow("a removed session file, by name") << "LEAGUE/./FallSession.mdb"
                                                     << "Fall Session";
}

void RecordSafetyTest::backupNeverReplacesALeagueSessionFile() {
    QFETCH(QString, typed);
    QFETCH(QString, session);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString fall = league.sessionPath(SessionId::Fall);
    // The symbolic links are made before any removal, so the link rows point at the real session
    // file and folder.
    QVERIFY(QFile::link(fall, media.filePath(QStringLiteral("link.mdb"))));
    QVERIFY(QFile::link(league.path(), media.filePath(QStringLiteral("folder"))));
#ifdef Q_OS_UNIX
    // Only on Unix is a hard link made, with link(), which must return 0.
    QCOMPARE(::link(QFile::encodeName(fall).constData(),
                    QFile::encodeName(media.filePath(QStringLiteral("hard.mdb"))).constData()),
             0);
#endif
    // For this row only, the Fall file is deleted; the box must still name Fall Session for its
    // path.
    if (QTest::currentDataTag() == QLatin1String("a removed session file, by name"))
        QVERIFY(QFile::remove(fall));
    typed.replace(QStringLiteral("LEAGUE"), league.path());
    typed.replace(QLatin1Char('@'), media.path());
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    // Captured after the window opens, so the comparisons cover only the backup command.
    const QList<QByteArray> before = sessionBytes(league);
    const int open = Engine::instance().openDatabaseCount();

    ScriptedPrompts answers;
    backupTo(w, answers, typed);

    QVERIFY(answers.allAnswered());
    // QList::value gives an empty spec if fewer boxes came, so the check fails instead of
    // crashing.
    const MessageBoxSpec& box = answers.messages.value(1);
    QCOMPARE(box.title, QStringLiteral("Backup Failed"));
    // The box must name the typed path in native separators and the session it would have
    // replaced.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(typed)) && box.text.contains(session),
             qPrintable(box.text));
    QCOMPARE(sessionBytes(league), before);
    // Nothing was closed: the window goes on as before.
    QCOMPARE(Engine::instance().openDatabaseCount(), open);
    QVERIFY(boundSource(w, "Data1")->isOpen());
    QVERIFY(!app.dialog());
}

void RecordSafetyTest::afterAFailedCopyEveryCommandWorks_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("backup into a folder that does not exist") << false << "does not exist";
    QTest::newRow("restore while another program writes") << true << "in use by another program";
}

void RecordSafetyTest::afterAFailedCopyEveryCommandWorks() {
    QFETCH(bool, restore);
    QFETCH(QString, reasonPart);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    const QString backup = media.filePath(QStringLiteral("backup.mdb"));
    // The backup is made before the app opens and is the source for the restore row.
    QVERIFY(backupSessionFile(sessionFile, backup).ok());
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    w->show();
    // The points label and the grid rows are recorded here, to prove the window reads the same
    // data after the failed command.
    AppDriver::chooseMenu(w, "mnuPoints");
    const QString points = label(w, "Label5")->text();
    const QStringList grid = app.gridRows();
    const QByteArray before = bytesOf(sessionFile);

    ScriptedPrompts answers;
    if (restore) {
        // Another program's change, not yet committed, holds off the restore until it gives up.
        sqlite3* other = nullptr;
        QVERIFY(sqlite::open(sessionFile, sqlite::OpenMode::ReadWrite, 1000, &other).ok());
        QVERIFY(sqlite::run(other, QStringLiteral("BEGIN IMMEDIATE"), {}).ok());
        QVERIFY(sqlite::run(other, QStringLiteral("DELETE FROM Players"), {}).ok());
        // The restore takes the same three answers as a backup.
        answers.expectMessage(Answer::Ok);
        answers.expectInput(backup);
        answers.expectMessage(Answer::Ok);
        AppDriver::chooseMenu(w, "mnuRestore");
        (void)sqlite::run(other, QStringLiteral("ROLLBACK"), {});
        sqlite::close(other);
    } else {
        backupTo(w, answers, media.filePath(QStringLiteral("no such folder/SummerSession.mdb")));
    }
    QVERIFY(answers.allAnswered());
    // The outcome box gives the reason and does not ask the user to choose a session.
    QVERIFY2(answers.messages.value(1).text.contains(reasonPart) &&
                 !answers.messages.value(1).text.contains(QStringLiteral("Choose the session")),
             qPrintable(answers.messages.value(1).text));
    QVERIFY(!app.dialog());
    QVERIFY(bytesOf(sessionFile) == before);

    // The window reads and writes the file as before the command.
    QCOMPARE(app.gridRows(), grid);
    AppDriver::chooseMenu(w, "mnuWeeklyView"); // blanks the figures
    QCOMPARE(label(w, "Label5")->text(), QString());
    // Recomputed after being blanked, so an equal text shows the file is read again and not just
    // left on screen.
    AppDriver::chooseMenu(w, "mnuPoints");
    QCOMPARE(label(w, "Label5")->text(), points);
    AppDriver::chooseMenu(w, "mnuWeeklyView");
    // Opens the first weekly record, renames its opponent and saves. A message count still at 2
    // means no failure box appeared, and the query confirms the row was written.
    app.clickCell(0, 0);
    QVERIFY(control(w, "fmWeekly")->isVisible());
    typeInto(lineEdit(w, "Text2"), QStringLiteral("Renamed Rivals"));
    press(w, "Toolbar2", "Save");
    QCOMPARE(answers.messages.size(), 2); // no failure box
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM WeeklyMon WHERE Opponent = "
                                            "'Renamed Rivals'"),
             QStringList{"1"});

    // A backup that works afterwards needs no new start either.
    const QString copy = media.filePath(QStringLiteral("SummerSession.mdb"));
    answers.expectMessage(Answer::Ok);
    answers.expectInput(copy);
    answers.expectMessage(Answer::Ok);
    AppDriver::chooseMenu(w, "mnuBackup");
    // Index 3 is the new outcome box, after the two messages of the failed command. The copy must
    // equal the current session file byte for byte.
    QCOMPARE(answers.messages.value(3).text, QStringLiteral("Backup was successfull"));
    QVERIFY(bytesOf(copy) == bytesOf(league.sessionPath(SessionId::Summer)));
}

void RecordSafetyTest::textThatIsNotUtf8CanBeEditedAndCounted_data() {
    // Each row stores one name whose bytes its tag describes, either as TEXT or as a BLOB.
    QTest::addColumn<QString>("stored"); // an SQL expression giving the stored name
    QTest::newRow("a Latin-1 byte") << "CAST(x'4A6F73E9' AS TEXT)";
    QTest::newRow("a lone UTF-16 surrogate") << "CAST(x'41EDA08042' AS TEXT)";
    QTest::newRow("a cut-off sequence at the end") << "CAST(x'4C75C3' AS TEXT)";
    QTest::newRow("a BLOB that is not UTF-8") << "x'4B6CFF00FE'";
    QTest::newRow("a BLOB of valid UTF-8") << "CAST('Ann' AS BLOB)";
}

void RecordSafetyTest::textThatIsNotUtf8CanBeEditedAndCounted() {
    QFETCH(QString, stored);
    // Adds three players with the tested name in the middle. There are three Monday matches; the
    // tested one is Match 1 with Score 2, and its rowid is second.
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    league.exec(SessionId::Summer, QStringLiteral("INSERT INTO Players VALUES (%1)").arg(stored));
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Cy')");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',10)");
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (2,'Al',5,'Y',4,'3/3',3,'L','1')");
    league.exec(
        SessionId::Summer,
        QStringLiteral("INSERT INTO Monday VALUES (1,%1,5,'X',4,'3/3',2,'W','1')").arg(stored));
    league.exec(SessionId::Summer, "INSERT INTO Monday VALUES (3,'Cy',5,'Z',4,'3/3',1,'L','1')");
    // Kept as hex, so later checks compare the exact stored bytes and types.
    const QStringList roster = hexRows(league, QStringLiteral("Players"));
    const QString matchRows =
        QStringLiteral("SELECT Match, hex(CAST(Player AS BLOB)), typeof(Player), Score FROM Monday "
                       "ORDER BY rowid");
    const QStringList matches = league.rows(SessionId::Summer, matchRows);

    ScriptedPrompts answers; // any failure box fails the test
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    w->show();
    // Reaches Match 1, the tested name's match, as the "2" in Text10 then shows.
    auto openMatch = [&] {
        AppDriver::chooseMenu(w, "mnuWeeklyView");
        app.doubleClickCell(0, 0);
        app.clickCell(0, 1); // the grid is in match order
    };

    // The match opens in Edit Games, and an edit writes its score and nothing else.
    openMatch();
    QVERIFY(control(w, "Frame2")->isVisible());
    QCOMPARE(lineEdit(w, "Text10")->text(), QStringLiteral("2"));
    typeInto(lineEdit(w, "Text10"), QStringLiteral("7"));
    answers.expectMessage(Answer::Yes);
    press(w, "Toolbar3", "Save");
    // Index 1 is the tested row in rowid order. chop(1) removes its one-digit score, 2, and 7
    // takes its place; no other field may differ.
    QStringList edited = matches;
    edited[1].chop(1); // the score, last
    edited[1] += QLatin1Char('7');
    QCOMPARE(league.rows(SessionId::Summer, matchRows), edited);

    // It is counted in the player's figures, beside the matches of no other player.
    AppDriver::chooseMenu(w, "mnuWeeklyView");
    // Index 1 is the tested name, between Al and Cy. The 1 and 0 match its single 'W' match,
    // without counting Al's or Cy's 'L' rows.
    auto* list = control<QComboBox>(w, "Combo1");
    QCOMPARE(list->count(), 3);
    list->setCurrentIndex(1);
    AppDriver::click(w, "Command1");
    QCOMPARE(label(w, "Label23")->text(), QStringLiteral("1"));
    QCOMPARE(label(w, "Label24")->text(), QStringLiteral("0"));

    // Deleted on the user's word, it alone leaves the file.
    openMatch();
    QCOMPARE(lineEdit(w, "Text10")->text(), QStringLiteral("7"));
    // The Delete needs one Ok. Only that match row leaves, and the Players bytes stay as they
    // were.
    answers.expectMessage(Answer::Ok);
    press(w, "Toolbar3", "Delete");
    edited.removeAt(1);
    QCOMPARE(league.rows(SessionId::Summer, matchRows), edited);
    QCOMPARE(hexRows(league, QStringLiteral("Players")), roster);
    AppDriver::chooseMenu(w, "mnuWeeklyView");

    // Browsing over the name writes nothing into it.
    AppDriver::chooseMenu(w, "mnuPlayers");
    // Next, Next, Prev ends on the second record, the tested name, which the rename below then
    // changes.
    AppDriver::click(w, "cmdNext");
    AppDriver::click(w, "cmdNext");
    AppDriver::click(w, "cmdPrev");
    QCOMPARE(hexRows(league, QStringLiteral("Players")), roster);

    typeInto(lineEdit(w, "Text14"), QStringLiteral("Renamed"));
    press(w, "Toolbar4", "Save");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players ORDER BY rowid"),
             (QStringList{"Al", "Renamed", "Cy"}));

    // The same row once more, untouched by the rename, is deleted on the user's word.
    league.exec(
        SessionId::Summer,
        QStringLiteral("UPDATE Players SET Players = %1 WHERE Players = 'Renamed'").arg(stored));
    press(w, "Toolbar4", "Save"); // reads the roster again, staying on the record
    answers.expectMessage(Answer::Ok);
    press(w, "Toolbar4", "Delete");
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players ORDER BY rowid"),
             (QStringList{"Al", "Cy"}));
    QVERIFY(answers.allAnswered());
    // Three boxes in all: the Yes to save and the two Oks to delete; any other box would be extra.
    QCOMPARE(answers.messages.size(), 3);
}

void RecordSafetyTest::aRestoreByAnotherCopyIsSeenAtOnce() {
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    AppDriver::chooseMenu(w, "mnuPoints");
    const QString before = label(w, "Label5")->text();

    // The other copy restores a backup whose Monday scores are not those of the file now.
    const QString backup = media.filePath(QStringLiteral("SummerSession.mdb"));
    // Backs up the file and sets every WeeklyMon Score in the backup to 20. It then restores the
    // backup over the open session file as another copy of the program would.
    QVERIFY(backupSessionFile(sessionFile, backup).ok());
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(backup, sqlite::OpenMode::ReadWrite, 1000, &db).ok());
    QVERIFY(sqlite::run(db, QStringLiteral("UPDATE WeeklyMon SET Score = 20"), {}).ok());
    sqlite::close(db);
    QVERIFY(restoreSessionFile(backup, sessionFile).ok());
    const QByteArray restored = bytesOf(sessionFile);

    QStringList scores;
    for (const QString& row : league.rows(SessionId::Summer, "SELECT Score FROM WeeklyMon"))
        scores << row;
    // The expected total is computed from the restored file's scores and must differ from what the
    // window showed, or the check would prove nothing.
    const QString expected = teamPointsTotalText(teamPointsOf(scores));
    QVERIFY(expected != before);

    AppDriver::chooseMenu(w, "mnuPoints");
    QCOMPARE(label(w, "Label5")->text(), expected);
    // Showing the new points must not write to the restored file.
    QVERIFY(bytesOf(sessionFile) == restored);
}

void RecordSafetyTest::aLeagueFolderRemovedWhileOpenIsNamed() {
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir aside;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    // The folder goes with everything in it, while the program keeps working in it.
    const QStringList names = QDir(league.path()).entryList(QDir::Files);
    for (const QString& name : names)
        QVERIFY(QFile::rename(league.filePath(name), aside.filePath(name)));
    QVERIFY(QDir().rmdir(league.path()));

    ScriptedPrompts answers;
    backupTo(w, answers, aside.filePath(QStringLiteral("copy.mdb")));
    const QString box = answers.messages.value(1).text;
    // The box must name the session file and the folder path, and must not mention
    // tallowby-sessions. No copy may be made.
    QVERIFY2(box.contains(QStringLiteral("\"SummerSession.mdb\" is no longer in the folder \"%1\"")
                              .arg(QDir::toNativeSeparators(league.path()))) &&
                 !box.contains(QStringLiteral("tallowby-sessions")),
             qPrintable(box));
    QVERIFY(!QFileInfo::exists(aside.filePath(QStringLiteral("copy.mdb"))));

    // Puts the folder and its files back where LeagueFolder made them.
    QVERIFY(QDir().mkdir(league.path()));
    for (const QString& name : names)
        QVERIFY(QFile::rename(aside.filePath(name), league.filePath(name)));
}

void RecordSafetyTest::failedWritesSayWhatHappened_data() {
    // "LOCK" is a marker, not SQL. It makes the other connection take an exclusive lock only after
    // the record is open; every other row's text is run with sqlite3_exec.
    QTest::addColumn<QString>("setup"); // statements run on the file before the window opens
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("plainWords");
    QTest::newRow("locked by another program") << "LOCK"
                                               << "Text2"
                                               << "Jets"
                                               << "another program is using the file";
    // Typing Jets into the first record repeats the second record's Opponent.
    QTest::newRow("a unique column") << "CREATE UNIQUE INDEX one ON WeeklyMon(Opponent)"
                                     << "Text2"
                                     << "Jets"
                                     << "its table WeeklyMon allows each Opponent only once";
    // The table is rebuilt by copy, drop and rename, since SQLite's ALTER TABLE cannot add NOT
    // NULL to an existing column.
    QTest::newRow("a column that needs a value")
        << "CREATE TABLE t (Week TEXT, Opponent TEXT NOT NULL, Score INTEGER);"
           "INSERT INTO t SELECT * FROM WeeklyMon; DROP TABLE WeeklyMon;"
           "ALTER TABLE t RENAME TO WeeklyMon"
        << "Text2"
        << ""
        << "needs a value in Opponent";
    // INTEGER PRIMARY KEY is SQLite's rowid alias, which refuses a value such as 1.5.
    QTest::newRow("a column of whole numbers")
        << "CREATE TABLE t (Week TEXT, Opponent TEXT, Score INTEGER PRIMARY KEY);"
           "INSERT INTO t SELECT * FROM WeeklyMon; DROP TABLE WeeklyMon;"
           "ALTER TABLE t RENAME TO WeeklyMon"
        << "Text3"
        << "1.5" // a score the figures count, which this file's key column cannot hold
        << "keeps only whole numbers";
}

void RecordSafetyTest::failedWritesSayWhatHappened() {
    QFETCH(QString, setup);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, plainWords);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',12)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',9)");
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    sqlite3* other = nullptr;
    QVERIFY(sqlite::open(sessionFile, sqlite::OpenMode::ReadWrite, 1000, &other).ok());
    const bool lock = setup == QLatin1String("LOCK");
    if (!lock) {
        char* error = nullptr;
        QVERIFY2(sqlite3_exec(other, setup.toUtf8().constData(), nullptr, nullptr, &error) ==
                     SQLITE_OK,
                 error);
    }
    // A 50 ms busy wait makes the locked save give up quickly. It is set back to 3000 afterwards
    // because Engine::instance() is shared.
    Engine::instance().setBusyTimeout(50);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    w->show();
    QVERIFY(app.gridRows().size() == 2);
    app.clickCell(0, 0);
    QVERIFY(control(w, "fmWeekly")->isVisible());
    // The lock is taken only after the record is open, so that only the save meets it.
    if (lock)
        QVERIFY(sqlite::run(other, QStringLiteral("BEGIN EXCLUSIVE"), {}).ok());
    const QByteArray before = bytesOf(sessionFile);

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    typeInto(lineEdit(w, field.toLatin1().constData()), typed);
    press(w, "Toolbar2", "Save");
    (void)sqlite::run(other, QStringLiteral("ROLLBACK"), {});
    sqlite::close(other);
    Engine::instance().setBusyTimeout(3000);

    QVERIFY(answers.allAnswered());
    const QString box = answers.messages.value(0).text;
    // Only the text before the first blank line is checked. It must name the file, its folder, the
    // plain-words reason and that nothing changed.
    const QString firstPart = box.section(QStringLiteral("\n\n"), 0, 0);
    QVERIFY2(firstPart.contains(QStringLiteral("\"SummerSession.mdb\"")) &&
                 firstPart.contains(QDir::toNativeSeparators(league.path())) &&
                 firstPart.contains(plainWords) &&
                 firstPart.contains(QStringLiteral("Nothing in the file was changed")),
             qPrintable(box));
    QVERIFY(bytesOf(sessionFile) == before);
    // The typed value stays in the field after the failure, so the user's input is not lost.
    QCOMPARE(lineEdit(w, field.toLatin1().constData())->text(), typed);
}

QTEST_MAIN(RecordSafetyTest)
#include "test_recordsafety.moc"
