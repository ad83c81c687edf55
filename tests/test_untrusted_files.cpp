// Session files from someone else: a journal or log of another file beside them, triggers,
// computed columns, CHECK constraints, indexes and collations, over-long values, a tail past
// the last page and damage. Nothing stored in a file runs, no record changes without the user
// being told, and every step ends.
#include "data/sessionfile.h"
#include "data/sqlitehandle.h"
#include "data/unfinishedchange.h"
#include "maintenance/backup.h"
#include "support/appdriver.h"
#include "support/model.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Statements on a connection of the test's own, without the program's guards.
void execRaw(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), error);
    sqlite3_close(db);
}

// Runs statements in a process that ends without finishing its transaction or closing the
// file, the way a program that is killed leaves its journal or log behind.
void stopHalfWay(const QString& path, const char* sql) {
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The tool's export of a league folder: its exit code and what it said.
std::pair<int, QString> exportFolder(const QString& folder, const QString& out) {
    QProcess tool;
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {QStringLiteral("export"), folder, out});
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError()).trimmed()};
}

// Opens the session in the window; returns the messages it showed (up to two are answered).
QStringList messagesAtOpen(SessionId id, bool* opened) {
    AppDriver app;
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectMessage(Answer::Ok);
    *opened = app.openSession(id) != nullptr;
    QStringList texts;
    for (const auto& m : answers.messages)
        texts << m.text;
    return texts;
}

// Opens the session in the window, exports the folder and restores from the file: all three
// refuse, with the same words, which name the file and say `says`; the file stays as it was, no
// CSV is written and the restored session file is left alone.
void expectRefusedAlike(const LeagueFolder& league, const QString& says) {
    const QString summer = league.sessionPath(SessionId::Summer);
    const QByteArray file = bytesOf(summer);
    bool opened = true;
    const QStringList said = messagesAtOpen(SessionId::Summer, &opened);
    QVERIFY(!opened);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(QStringLiteral("\"SummerSession.mdb\" in the folder")) &&
                 said.first().contains(says),
             qPrintable(said.first()));
    QVERIFY(bytesOf(summer) == file);

    QTemporaryDir out;
    const auto [code, text] = exportFolder(league.path(), out.path());
    QCOMPARE(code, 1);
    QCOMPARE(text, QStringLiteral("tallowby-sessions: ") + said.first());
    QVERIFY(filesIn(out.path()).isEmpty());
    QVERIFY(bytesOf(summer) == file);

    QTemporaryDir elsewhere;
    const QString restored = elsewhere.filePath(QStringLiteral("SpringSession.mdb"));
    QVERIFY(QFile::copy(league.sessionPath(SessionId::Spring), restored));
    const QByteArray before = bytesOf(restored);
    const Status restore = restoreSessionFile(summer, restored);
    QCOMPARE(restore.error(), said.first());
    QCOMPARE(filesIn(elsewhere.path()), QStringList{QStringLiteral("SpringSession.mdb")});
    QVERIFY(bytesOf(restored) == before);
    QVERIFY(bytesOf(summer) == file);
}

} // namespace

class UntrustedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void changeOfAnotherFileIsKeptAndTold_data();
    void changeOfAnotherFileIsKeptAndTold();
    void changeInProgressIsLeftToItsProgram_data();
    void changeInProgressIsLeftToItsProgram();
    void filesItCannotUseAreRefused_data();
    void filesItCannotUseAreRefused();
    void harmlessIndexesAndOtherTablesAreAccepted();
    void fileLongerThanItsPagesIsRefused_data();
    void fileLongerThanItsPagesIsRefused();
    void costlyStatementIsStopped();
    void exportRefusesWhatTheWindowRefuses();
};

void UntrustedFilesTest::initTestCase() {
    // Whatever slipped through would end quickly instead of holding the test for long.
    sqlite::setStatementTimeLimit(500);
}

void UntrustedFilesTest::changeOfAnotherFileIsKeptAndTold_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("halfWay");
    // The other file: the same session with Monday and Wednesday emptied. Its journal holds
    // those emptied pages; its log holds the deletions themselves.
    QTest::newRow("journal") << "-journal"
                             << QByteArray("PRAGMA cache_size=10; BEGIN; INSERT INTO Monday "
                                           "(Player) VALUES ('x'); INSERT INTO WeeklyWed (Week) "
                                           "VALUES ('9'); UPDATE Players SET Players = "
                                           "hex(randomblob(3000));");
    QTest::newRow("write-ahead log")
        << "-wal"
        << QByteArray("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                      "INSERT INTO Monday (Player) VALUES ('from elsewhere');");
}

void UntrustedFilesTest::changeOfAnotherFileIsKeptAndTold() {
    QFETCH(QString, suffix);
    QFETCH(QByteArray, halfWay);
    LeagueFolder league(SessionContent::Demo);
    const QString summer = league.sessionPath(SessionId::Summer);
    const SessionModel before = SessionModel::read(summer);
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath(QStringLiteral("Other.mdb"));
    QVERIFY(QFile::copy(summer, other));
    execRaw(other, QStringLiteral("DELETE FROM Monday; DELETE FROM WeeklyWed;"));
    stopHalfWay(other, halfWay.constData());
    QVERIFY(QFileInfo(other + suffix).size() > 0);
    QVERIFY(QFile::rename(other + suffix, summer + suffix));
    const QByteArray fileAsFound = bytesOf(summer);
    const QByteArray changeAsFound = bytesOf(summer + suffix);
    const QStringList filesBefore = filesIn(league.path());

    bool opened = false;
    const QStringList said = messagesAtOpen(SessionId::Summer, &opened);
    QVERIFY(!said.isEmpty());
    const QString notice = said.first();
    QVERIFY2(notice.contains(QStringLiteral("\"SummerSession.mdb\" in the folder")) &&
                 notice.contains(QStringLiteral("was left unfinished")) &&
                 notice.contains(QStringLiteral("SummerSession.mdb") + suffix),
             qPrintable(notice));

    // Both are kept exactly as found, under names no session is looked for by; beside a journal's
    // pair, the file with that journal played back on a copy.
    const bool journal = suffix == "-journal";
    QStringList kept = filesIn(league.path());
    for (const QString& f : filesBefore)
        kept.removeAll(f);
    kept.removeAll(QStringLiteral("SummerSession.mdb-shm"));
    QCOMPARE(kept.size(), journal ? 3 : 2);
    const QString keptFile = league.filePath(
        kept.filter(journal ? QStringLiteral(".as-found-") : QStringLiteral(".before-recovery-"))
            .filter(QStringLiteral(".mdb"))
            .value(0));
    const QString keptChange = league.filePath(
        kept.filter(suffix == "-wal" ? QStringLiteral(".wal") : QStringLiteral(".journal"))
            .value(0));
    QVERIFY2(notice.contains(QFileInfo(keptFile).fileName()) &&
                 notice.contains(QFileInfo(keptChange).fileName()),
             qPrintable(notice));
    QVERIFY(bytesOf(keptFile) == fileAsFound);
    QVERIFY(bytesOf(keptChange) == changeAsFound);
    if (journal) {
        // The other file's journal played back over this one: the words say what each copy is.
        const QString rolledBack = kept.filter(QStringLiteral(".before-recovery-"))
                                       .filter(QStringLiteral(".mdb"))
                                       .value(0);
        QVERIFY2(
            !rolledBack.isEmpty() && notice.contains(rolledBack) &&
                notice.contains(QStringLiteral("exactly as it was found")) &&
                notice.contains(QStringLiteral("should the change belong to another file, \"") +
                                QFileInfo(keptFile).fileName() +
                                QStringLiteral("\" is this file as it was")),
            qPrintable(notice));
    }
    for (const QString& name : kept)
        QVERIFY2(!name.endsWith(QLatin1String("-journal")) && !name.endsWith(QLatin1String("-wal")),
                 qPrintable(name));

    // The fixture is the real fault: what the engine played in replaced records.
    QVERIFY(SessionModel::read(summer) != before);
    // The user gets back what was there by restoring the kept file.
    QVERIFY(restoreSessionFile(keptFile, summer).ok());
    const SessionModel now = SessionModel::read(summer);
    QVERIFY2(now == before, qPrintable(before.differences(now).join('\n')));
}

void UntrustedFilesTest::changeInProgressIsLeftToItsProgram_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("journal") << "DELETE";
    QTest::newRow("write-ahead log") << "WAL";
}

// Another program (here a connection of this process) in the middle of its work: its journal or
// log is its own, nothing is copied, nobody is told, and its locks still hold afterwards.
void UntrustedFilesTest::changeInProgressIsLeftToItsProgram() {
    QFETCH(QString, mode);
    LeagueFolder league(SessionContent::Demo);
    const QString summer = league.sessionPath(SessionId::Summer);
    sqlite3* writer = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(summer).constData(), &writer, SQLITE_OPEN_READWRITE,
                             nullptr),
             SQLITE_OK);
    const QByteArray setUp =
        mode == "WAL"
            ? QByteArray("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; INSERT INTO "
                         "Players VALUES ('committed');")
            : QByteArray("BEGIN IMMEDIATE; INSERT INTO Players VALUES ('pending');");
    QCOMPARE(sqlite3_exec(writer, setUp.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    const QString change = summer + (mode == "WAL" ? "-wal" : "-journal");
    QVERIFY(QFileInfo(change).size() > 0);
    const QStringList filesBefore = filesIn(league.path());

    QCOMPARE(unfinishedChangeBeside(summer), QString());
    {
        AppDriver app;
        ScriptedPrompts answers;
        QVERIFY(app.openSession(SessionId::Summer));
        QVERIFY(answers.messages.isEmpty());
    }
    QCOMPARE(filesIn(league.path()), filesBefore);
    if (mode != "WAL") {
        QCOMPARE(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(!QFileInfo::exists(change));
    }
    sqlite3_close(writer);
}

void UntrustedFilesTest::filesItCannotUseAreRefused_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("named"); // what the refusal says
    const QString matchColumns = QStringLiteral(
        "Match NUMERIC, Player TEXT, Rating NUMERIC, Opponent TEXT, OPRating NUMERIC, Race TEXT, "
        "Score NUMERIC, WinLose TEXT, Week TEXT");
    QTest::newRow("trigger emptying tables on a rename")
        << "CREATE TRIGGER wipe AFTER UPDATE ON Players BEGIN DELETE FROM Monday; DELETE FROM "
           "WeeklyMon; END"
        << "the table Players has a trigger (wipe)";
    QTest::newRow("trigger dropping an added player")
        << "CREATE TRIGGER drop_new BEFORE INSERT ON players BEGIN SELECT RAISE(IGNORE); END"
        << "the table players has a trigger (drop_new)";
    QTest::newRow("endless trigger")
        << "CREATE TRIGGER forever AFTER UPDATE ON WeeklyMon BEGIN SELECT count(*) FROM "
           "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); "
           "END"
        << "the table WeeklyMon has a trigger (forever)";
    QTest::newRow("trigger filling the disk")
        << "CREATE TRIGGER grow AFTER UPDATE ON Players BEGIN INSERT INTO Monday (Player) "
           "SELECT zeroblob(100000000) FROM Players; END"
        << "the table Players has a trigger (grow)";
    QTest::newRow("computed stored column")
        << "CREATE TABLE p2 (Players TEXT, Huge BLOB GENERATED ALWAYS AS (zeroblob(300000000)) "
           "STORED); DROP TABLE Players; ALTER TABLE p2 RENAME TO Players"
        << "the column Huge of the table Players is computed by the file itself";
    QTest::newRow("computed virtual column")
        << "ALTER TABLE Sunday ADD COLUMN Slow TEXT GENERATED ALWAYS AS "
           "(printf('%.*c', 200000000, 'x')) VIRTUAL"
        << "the column Slow of the table Sunday is computed by the file itself";
    QTest::newRow("CHECK the quick check would compute")
        << "PRAGMA ignore_check_constraints=ON; CREATE TABLE m2 (" + matchColumns +
               ", CHECK (length(printf('%.*c', 200000000, Player)) > 0)); INSERT INTO m2 SELECT "
               "* FROM Monday; DROP TABLE Monday; ALTER TABLE m2 RENAME TO Monday"
        << "the table Monday has a CHECK constraint";
    QTest::newRow("CHECK in a table of its own")
        << "CREATE TABLE \"Notes [check]\" (Note TEXT CONSTRAINT c CHECK (Note <> ''))"
        << "the table Notes [check] has a CHECK constraint";
    QTest::newRow("virtual table")
        << "DROP TABLE WeeklySun; CREATE VIRTUAL TABLE WeeklySun USING fts5(Week, Opponent, Score)"
        << "the table WeeklySun is a virtual table";
    // Every later save would compute a 120000-byte key and fail, blaming the user's value.
    QTest::newRow("index on an expression")
        << "CREATE INDEX heavy ON Players (Players, hex(zeroblob(60000)))"
        << "the index heavy of the table Players is on an expression";
    QTest::newRow("partial index")
        << "CREATE INDEX won ON Monday (Player) WHERE WinLose = 'W'"
        << "the index won of the table Monday covers only the rows a condition picks";
    // "p1-0" and "P1-0" would count as one player.
    QTest::newRow("name compared without regard to case")
        << "CREATE TABLE m2 (Match NUMERIC, Player TEXT COLLATE NOCASE, Rating NUMERIC, "
           "Opponent TEXT, OPRating NUMERIC, Race TEXT, Score NUMERIC, WinLose TEXT, Week "
           "TEXT); INSERT INTO m2 SELECT * FROM Monday; DROP TABLE Monday; ALTER TABLE m2 "
           "RENAME TO Monday"
        << "the column Player of the table Monday compares its values by the collation NOCASE";
    // The engine refuses to create it, but reads a schema that holds it and then fails every
    // query that compares the column.
    QTest::newRow("collation the engine does not know")
        << "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE WeeklyTues "
           "(Week TEXT COLLATE nowhere, Opponent TEXT, Score NUMERIC)' WHERE name = 'WeeklyTues'"
        << "the column Week of the table WeeklyTues compares its values by the collation nowhere";
    QTest::newRow("unique index without regard to case")
        << "CREATE UNIQUE INDEX names ON Players (Players COLLATE NOCASE)"
        << "the index names of the table Players compares by the collation NOCASE";
    QTest::newRow("unique constraint trimming blanks")
        << "CREATE TABLE w2 (Week TEXT, Opponent TEXT, Score NUMERIC, UNIQUE (Week COLLATE "
           "RTRIM)); DROP TABLE WeeklyThur; ALTER TABLE w2 RENAME TO WeeklyThur"
        << "a UNIQUE or PRIMARY KEY constraint of the table WeeklyThur compares by the "
           "collation RTRIM";
    QTest::newRow("over-long name in the roster")
        << "UPDATE Players SET Players = printf('%.*c', 300000, 'x') WHERE rowid = 1"
        << "the table Players holds a value longer than any name";
    QTest::newRow("over-long opponent of a week")
        << "UPDATE WeeklyMon SET Opponent = printf('%.*c', 300000, 'x') WHERE rowid = 1"
        << "the table WeeklyMon holds a value longer than any name";
}

// Refused at open by what is in it, before anything runs or grows; the export refuses it with
// the same words; and a connection of the program's, asked to write, runs no trigger.
void UntrustedFilesTest::filesItCannotUseAreRefused() {
    QFETCH(QString, sql);
    QFETCH(QString, named);
    LeagueFolder league(SessionContent::Demo);
    const QString summer = league.sessionPath(SessionId::Summer);
    execRaw(summer, sql);
    expectRefusedAlike(league, QStringLiteral("is not a session file Tallowby can use: ") + named);
    if (QTest::currentTestFailed())
        return;

    // Past the open's check, a write of the program's still changes only its own row.
    if (!named.contains(QLatin1String("trigger")))
        return;
    const SessionModel before = SessionModel::read(summer);
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(summer, sqlite::OpenMode::ReadWrite, 1000, &db).ok());
    QVERIFY(sqlite::run(
                db, QStringLiteral("UPDATE Players SET Players = 'Renamed' WHERE rowid = 1"), {})
                .ok());
    QVERIFY(
        sqlite::run(db, QStringLiteral("INSERT INTO Players (Players) VALUES ('Added')"), {}).ok());
    (void)sqlite::run(db, QStringLiteral("UPDATE WeeklyMon SET Score = 3 WHERE rowid = 1"), {});
    sqlite::close(db);
    SessionModel expected = before;
    expected.update(QStringLiteral("Players"), 1, {{QStringLiteral("Players"), "Renamed"}});
    expected.insert(QStringLiteral("Players"), {{QStringLiteral("Players"), "Added"}});
    expected.update(QStringLiteral("WeeklyMon"), 1, {{QStringLiteral("Score"), "3"}});
    const SessionModel now = SessionModel::read(summer);
    QVERIFY2(now == expected, qPrintable(expected.differences(now).join('\n')));
}

// Indexes on plain columns compare exactly and compute nothing; tables of the file's own are
// never read or written by the program. None of them is a reason to refuse the file.
void UntrustedFilesTest::harmlessIndexesAndOtherTablesAreAccepted() {
    LeagueFolder league(SessionContent::Demo);
    const QString summer = league.sessionPath(SessionId::Summer);
    execRaw(summer, QStringLiteral(
                        "CREATE INDEX byWeek ON Monday (Week, Player COLLATE BINARY); "
                        "CREATE INDEX roster ON Players (Players DESC); "
                        "CREATE TABLE w2 (Week TEXT COLLATE BINARY, Opponent TEXT, Score NUMERIC); "
                        "INSERT INTO w2 SELECT * FROM WeeklySun; DROP TABLE WeeklySun; "
                        "ALTER TABLE w2 RENAME TO WeeklySun; "
                        "CREATE TABLE Notes (Note TEXT COLLATE NOCASE); "
                        "CREATE INDEX shout ON Notes (upper(Note)) WHERE Note <> ''"));
    const SessionFileCheck check = verifySessionFile(summer);
    QVERIFY2(check.ok(), qPrintable(check.message));
    bool opened = false;
    QVERIFY(messagesAtOpen(SessionId::Summer, &opened).isEmpty());
    QVERIFY(opened);
}

// Bytes past the last page the header counts belong to no session; copied, a sparse tail would
// become that much real disk in the session file and in every backup of it.
void UntrustedFilesTest::fileLongerThanItsPagesIsRefused_data() {
    QTest::addColumn<qint64>("tail");
    QTest::newRow("one byte") << qint64(1);
    QTest::newRow("a whole page") << qint64(4096);
    // The refusal reads no byte of the tail; the test itself compares whole files, so the tail
    // is kept modest.
    QTest::newRow("a sparse tail of 32 MiB") << (qint64(32) << 20);
}

void UntrustedFilesTest::fileLongerThanItsPagesIsRefused() {
    QFETCH(qint64, tail);
    LeagueFolder league(SessionContent::Demo);
    const QString summer = league.sessionPath(SessionId::Summer);
    QFile file(summer);
    const qint64 size = file.size();
    QCOMPARE(size % 4096, 0);
    QVERIFY(file.resize(size + tail));
    expectRefusedAlike(league, QStringLiteral("is damaged: it is %1 bytes longer than the %2 "
                                              "pages its header counts")
                                   .arg(tail)
                                   .arg(size / 4096));
}

void UntrustedFilesTest::costlyStatementIsStopped() {
    LeagueFolder league(SessionContent::Blank);
    const QString summer = league.sessionPath(SessionId::Summer);
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(summer, sqlite::OpenMode::ReadOnly, 1000, &db).ok());
    const Status s = sqlite::run(db,
                                 QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                                                "SELECT x + 1 FROM c) SELECT count(*) FROM c"),
                                 {});
    QVERIFY(!s.ok());
    const SessionFileCheck check = engineFailure(db, summer, s.error());
    sqlite::close(db);
    QCOMPARE(check.problem, SessionFileProblem::TooCostly);
    QVERIFY2(check.message.contains(QStringLiteral("is too costly to read: reading it asks for "
                                                   "more work than any session file needs")),
             qPrintable(check.message));
}

// A damaged file: the window and the export refuse it with the same words, and the export
// writes nothing.
void UntrustedFilesTest::exportRefusesWhatTheWindowRefuses() {
    LeagueFolder league(SessionContent::Demo);
    const QString summer = league.sessionPath(SessionId::Summer);
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(summer, sqlite::OpenMode::ReadOnly, 1000, &db).ok());
    int root = 0;
    QVERIFY(sqlite::run(db,
                        QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                       "'Monday'"),
                        {}, [&](sqlite3_stmt* st) { root = sqlite3_column_int(st, 0); })
                .ok());
    sqlite::close(db);
    QFile f(summer);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(root - 1) * 4096 + 12));
    QCOMPARE(f.write(QByteArray(16, '\xff')), 16);
    f.close();

    expectRefusedAlike(league, QStringLiteral("is damaged"));
}

QTEST_MAIN(UntrustedFilesTest)
#include "test_untrusted_files.moc"
