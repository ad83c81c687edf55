// The archive of past sessions (Season > Archive Session, tallowby-sessions archive and
// import --archive) and the league's rules dialog.
#include "archive/archivecopy.h"
#include "data/schema.h"
#include "data/sessionfile.h"
#include "data/sqlitehandle.h"
#include "league/leaguerules.h"
#include "leaguewindow/frmleaguerules.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QDate>
#include <QDirIterator>
#include <QInputDialog>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <sqlite3.h>
#include <unistd.h>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Every row of the eleven tables in stored order, each value with its type: two files that give
// the same map hold the same records.
QMap<QString, QStringList> tablesOf(const QString& path) {
    // An unreadable or missing path yields an empty map instead of failing, so callers also check
    // the copy some other way, as with verifySessionFile.
    QMap<QString, QStringList> tables;
    sqlite3* db = nullptr;
    // The file is opened read-only, so taking its picture cannot change the records being
    // compared.
    if (!sqlite::open(path, sqlite::OpenMode::ReadOnly, 1000, &db)) {
        sqlite::close(db);
        return tables;
    }
    // Indexing with [] creates the entry before any row is read, so a table with no rows still
    // shows as a key with an empty list.
    for (const QString& table : schema::tableNames()) {
        QStringList& rows = tables[table];
        (void)sqlite::run(
            db,
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sqlite::quoteIdentifier(table)),
            {}, [&](sqlite3_stmt* st) {
                // Each cell becomes "type:value", using SQLite's storage class code; an integer 5
                // next to the text Al gives "1:5|3:Al", while 5 stored as text gives "3:5", so a
                // changed type counts as a difference.
                QStringList cells;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    cells << QStringLiteral("%1:%2")
                                 .arg(sqlite3_column_type(st, c))
                                 .arg(sqlite::columnValue(st, c).toString());
                rows << cells.join(QLatin1Char('|'));
            });
    }
    // Closed once, after every table has been read.
    sqlite::close(db);
    return tables;
}

// Every file of a folder, hidden ones too, with its bytes; a folder that is not there gives none.
QMap<QString, QByteArray> folderState(const QString& dir) {
    // Keys are bare file names, not paths. The iterator does not recurse, so a subfolder such as
    // the archive folder shows up as one key with whatever bytesOf gives for it, not as its
    // contents.
    QMap<QString, QByteArray> state;
    QDirIterator it(dir,
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        state.insert(it.fileName(), bytesOf(it.filePath()));
    }
    return state;
}

// Truncates any earlier content; a failed open or short write aborts the whole test program with
// qFatal, so a setup that could not be made never runs as a test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// exitCode stays -1 when the tool did not end normally, which never matches the 0, 1 or 2 the
// tests expect.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits with no time limit. A crash, or a start that failed, returns the default ToolRun with
// empty output.
ToolRun runTool(const QStringList& args) {
    QProcess p;
    // The tool's path comes from the TALLOWBY_SESSIONS_TOOL macro as a string literal.
    p.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A read-only disk mounted over a folder while the object lives.
class ReadOnlyFolder {
public:
    // The folder is mounted only when running as root, the folder can be made and mount succeeds.
    // Otherwise mounted() is false and the caller skips. The mount is a 64k tmpfs mounted ro, so
    // the folder exists but nothing can be written into it.
    explicit ReadOnlyFolder(const QString& path) : path_(path) {
        mounted_ = ::geteuid() == 0 && QDir().mkpath(path) &&
                   QProcess::execute(QStringLiteral("mount"),
                                     {"-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", path}) == 0;
    }
    // Unmounts only what this object mounted, so a skipped run leaves the plain folder alone.
    ~ReadOnlyFolder() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {path_});
    }
    bool mounted() const { return mounted_; }

private:
    QString path_;
    bool mounted_ = false;
};

// The full path a file of that name would have inside the league's archive folder.
QString archived(const LeagueFolder& league, const QString& name) {
    return QDir(archiveFolderOf(league.path())).filePath(name);
}

// The window's own answer to Season > Archive Session with the answers given: "?text" is typed
// into an input box, "!" answers a message box with OK.
void archiveThroughMenu(frmQuillmoor* w, ScriptedPrompts& answers, const QStringList& script) {
    // Every answer is queued before the menu runs, because the prompts come up while it runs. "!"
    // queues OK. Any other step has its first character dropped, so "?2026" answers 2026 and a
    // lone "?" answers with empty text.
    for (const QString& step : script) {
        if (step == QLatin1String("!"))
            answers.expectMessage(Answer::Ok);
        else
            answers.expectInput(step.mid(1));
    }
    // The menu action runs only after the whole script is queued.
    AppDriver::chooseMenu(w, "mnuArchive");
}

// For the guide: TALLOWBY_SCREENSHOT=prefix saves an input box as the program shows it.
void saveScreenshot(QWidget* window, const InputBoxSpec& spec, const QString& name) {
    // Without the variable this does nothing, so ordinary runs open no extra box.
    const QByteArray shot = qgetenv("TALLOWBY_SCREENSHOT");
    if (shot.isEmpty())
        return;
    // The box is rebuilt from the recorded title, prompt and default text. The test then waits 300
    // ms so it is painted before the whole screen (window 0) is grabbed. A prefix "shots-" with
    // name "archive-year" saves "shots-archive-year.png".
    QInputDialog prompt(window);
    prompt.setWindowTitle(spec.title);
    prompt.setLabelText(spec.prompt);
    prompt.setTextValue(spec.defaultText);
    prompt.show();
    QTest::qWait(300);
    window->screen()->grabWindow(0).save(QString::fromLocal8Bit(shot) + name +
                                         QStringLiteral(".png"));
}

} // namespace

// Each slot makes its own league folder and drives either the window, the archive call or the
// command-line tool. Each checks a folder snapshot taken before and after, so anything written or
// left behind shows as a difference.
class ArchiveTest : public QObject {
    Q_OBJECT
private slots:
    void menuCopiesTheSessionWithTheTypedEdit();
    void yearIsAskedAgainUntilItIsOne_data();
    void yearIsAskedAgainUntilItIsOne();
    void takenNameIsNeverReplaced_data();
    void takenNameIsNeverReplaced();
    void failureIsNamedAndLeavesNothing_data();
    void failureIsNamedAndLeavesNothing();
    void stoppedCopyLeavesNothing_data();
    void stoppedCopyLeavesNothing();
    void commandLineArchive_data();
    void commandLineArchive();
    void importIntoTheArchiveKeepsTheOriginals();
    void rulesDialogKeepsTheNumbersInLeagueIni_data();
    void rulesDialogKeepsTheNumbersInLeagueIni();
    void rulesThatCannotBeWrittenAreTold();
};

// Text typed into the players field but not saved must still reach the archived copy.
void ArchiveTest::menuCopiesTheSessionWithTheTypedEdit() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    QVERIFY(w);
    AppDriver::click(control(w, "Toolbar1"), "Add/Edit");
    typeInto(lineEdit(w, "Text14"), QStringLiteral("Typed Not Saved"));

    ScriptedPrompts answers;
    archiveThroughMenu(w, answers, {"?2026", "!"});
    QVERIFY(answers.allAnswered());

    // The run shows exactly one input box, for the year, and one message, the report of success.
    QCOMPARE(answers.inputs.size(), 1);
    QCOMPARE(answers.inputs[0].title, QStringLiteral("Archive Session - Fall Session"));
    // The year box offers the current year.
    QCOMPARE(answers.inputs[0].defaultText, QString::number(QDate::currentDate().year()));
    const QString copy = archived(league, QStringLiteral("Fall 2026.mdb"));
    QCOMPARE(answers.messages.size(), 1);
    const MessageBoxSpec& told = answers.messages[0];
    QCOMPARE(told.icon, Icon::None);
    QVERIFY2(told.text.contains(QStringLiteral("\"Fall 2026.mdb\"")) &&
                 told.text.contains(QDir::toNativeSeparators(archiveFolderOf(league.path()))),
             qPrintable(told.text));

    // The session file itself now holds the typed name, so the pending edit was written before
    // copying, and the copy matches it table by table.
    const auto session = tablesOf(league.sessionPath(SessionId::Fall));
    QVERIFY(session.value(QStringLiteral("Players")).join('\n').contains("Typed Not Saved"));
    QCOMPARE(tablesOf(copy), session);
    QVERIFY(verifySessionFile(copy).ok());
    // The archive folder holds only the finished copy, with no temporary files beside it.
    QCOMPARE(folderState(archiveFolderOf(league.path())).keys(), QStringList{"Fall 2026.mdb"});

    saveScreenshot(w, answers.inputs[0], QStringLiteral("archive-year"));
}

void ArchiveTest::yearIsAskedAgainUntilItIsOne_data() {
    QTest::addColumn<QString>("typed");
    // Each row is a year that must be refused: below 1950, two past the current year, text that is
    // not a number, and a fraction.
    QTest::newRow("before 1950") << "1949";
    QTest::newRow("after next year") << QString::number(QDate::currentDate().year() + 2);
    QTest::newRow("not a number") << "20x6";
    QTest::newRow("a fraction") << "2019.5";
}

void ArchiveTest::yearIsAskedAgainUntilItIsOne() {
    QFETCH(QString, typed);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Spring);
    QVERIFY(w);

    ScriptedPrompts answers;
    // The script is the bad year, OK on its warning, then 2019, then OK on the report of success.
    archiveThroughMenu(w, answers, {"?" + typed, "!", "?2019", "!"});
    QVERIFY(answers.allAnswered());

    QCOMPARE(answers.messages[0].icon, Icon::Exclamation);
    QVERIFY2(answers.messages[0].text.contains(typed), qPrintable(answers.messages[0].text));
    // The second year box offers the refused text back, so it can be corrected rather than
    // retyped.
    QCOMPARE(answers.inputs[1].defaultText, typed);
    QCOMPARE(folderState(archiveFolderOf(league.path())).keys(), QStringList{"Spring 2019.mdb"});
}

void ArchiveTest::takenNameIsNeverReplaced_data() {
    // Every row follows the year "?2026", which lands on the taken "Fall 2026.mdb".
    QTest::addColumn<QStringList>("script"); // after the year's "?2026"
    QTest::addColumn<QString>("written");    // empty: nothing
    QTest::addColumn<int>("askedAgain");     // input boxes for another name
    QTest::newRow("the free name offered")
        << QStringList{"?Fall 2026 (2).mdb", "!"} << "Fall 2026 (2).mdb" << 1;
    QTest::newRow("a name typed without its ending")
        << QStringList{"?Fall 2026 playoffs", "!"} << "Fall 2026 playoffs.mdb" << 1;
    QTest::newRow("another taken name typed, asked again")
        << QStringList{"?Spare", "?Spare (2).mdb", "!"} << "Spare (2).mdb" << 2;
    // A name with "../" gets a message and another name box, so askedAgain is 2 and only the
    // offered free name is written.
    QTest::newRow("a name reaching into another folder, refused")
        << QStringList{"?../FallSession.mdb", "!", "?Fall 2026 (2).mdb", "!"} << "Fall 2026 (2).mdb"
        << 2;
    QTest::newRow("cancelled") << QStringList{"?"} << QString() << 1;
}

// Both taken names hold plain bytes written by the test, so any overwrite would change their bytes
// in the snapshot.
void ArchiveTest::takenNameIsNeverReplaced() {
    QFETCH(QStringList, script);
    QFETCH(QString, written);
    QFETCH(int, askedAgain);
    LeagueFolder league(SessionContent::Demo);
    QVERIFY(QDir(league.path()).mkdir(archiveFolderName()));
    writeFile(archived(league, QStringLiteral("Fall 2026.mdb")), "an older copy");
    writeFile(archived(league, QStringLiteral("Spare.mdb")), "another");
    const auto before = folderState(archiveFolderOf(league.path()));
    const QByteArray sessionBytes = bytesOf(league.sessionPath(SessionId::Fall));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    QVERIFY(w);

    ScriptedPrompts answers;
    archiveThroughMenu(w, answers, QStringList{"?2026"} + script);
    QVERIFY(answers.allAnswered());

    // Every row has one year box plus askedAgain name boxes.
    QCOMPARE(answers.inputs.size(), 1 + askedAgain);
    // The first name box offers the original name with " (2)" before ".mdb" and names the taken
    // file in its prompt.
    QCOMPARE(answers.inputs[1].defaultText, QStringLiteral("Fall 2026 (2).mdb"));
    QVERIFY2(answers.inputs[1].prompt.contains(QStringLiteral("\"Fall 2026.mdb\"")),
             qPrintable(answers.inputs[1].prompt));
    saveScreenshot(w, answers.inputs[1], QStringLiteral("archive-name-taken"));
    // The new copy is matched against the session and then taken out. Everything left must equal
    // the earlier snapshot byte for byte. In the cancelled row nothing is removed.
    auto after = folderState(archiveFolderOf(league.path()));
    if (!written.isEmpty()) {
        QCOMPARE(tablesOf(archived(league, written)),
                 tablesOf(league.sessionPath(SessionId::Fall)));
        after.remove(written);
    }
    QCOMPARE(after, before);
    // Nothing was typed in this session, so archiving must not rewrite the session file.
    QVERIFY(bytesOf(league.sessionPath(SessionId::Fall)) == sessionBytes);
}

void ArchiveTest::failureIsNamedAndLeavesNothing_data() {
    // reasonPart is a phrase the error message must contain, compared without regard to case.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("read-only Archive folder") << "read-only"
                                              << "read-only file system";
    QTest::newRow("session file gone") << "gone"
                                       << "no longer in the folder";
    QTest::newRow("Archive is a file") << "file"
                                       << "is not a folder";
}

void ArchiveTest::failureIsNamedAndLeavesNothing() {
    QFETCH(QString, problem);
    QFETCH(QString, reasonPart);
    LeagueFolder league(SessionContent::Demo);
    // The archive folder's path is the one that fails: a read-only mount in one row, a plain file
    // in another.
    const QString folder = archiveFolderOf(league.path());
    std::unique_ptr<ReadOnlyFolder> mount;
    if (problem == QLatin1String("read-only")) {
        mount = std::make_unique<ReadOnlyFolder>(folder);
        if (!mount->mounted())
            QSKIP("mounting a read-only folder needs root");
    } else if (problem == QLatin1String("file")) {
        writeFile(folder, "not a folder");
    }
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    QVERIFY(w);
    // The session file is moved away after the window has opened it, so the window still has its
    // session while the file is gone.
    if (problem == QLatin1String("gone"))
        QVERIFY(QFile::rename(league.sessionPath(SessionId::Fall),
                              league.filePath(QStringLiteral("moved.mdb"))));
    // The snapshot is taken after the setup, so the failed archive must leave the folder exactly
    // as the setup left it. No archive folder may be created and no partial file left.
    const auto before = folderState(league.path());

    ScriptedPrompts answers;
    archiveThroughMenu(w, answers, {"?2026", "!"});
    QVERIFY(answers.allAnswered());

    QCOMPARE(answers.messages.size(), 1);
    const MessageBoxSpec& told = answers.messages[0];
    QCOMPARE(told.icon, Icon::Critical);
    // The message names the session file, the intended copy, the folder and the reason.
    for (const QString& part :
         {QStringLiteral("\"FallSession.mdb\""), QStringLiteral("\"Fall 2026.mdb\""),
          QDir::toNativeSeparators(folder), reasonPart})
        QVERIFY2(told.text.contains(part, Qt::CaseInsensitive), qPrintable(told.text));
    QCOMPARE(folderState(league.path()), before);
}

void ArchiveTest::stoppedCopyLeavesNothing_data() {
    QTest::addColumn<bool>("writeAheadLog");
    // The stopAt-th progress call answers stop: 1 stops at the first, -1 at the last as counted by
    // a dry run, and 0 never stops.
    QTest::addColumn<int>("stopAt"); // the report that answers stop; -1: the last, 0: none
    QTest::addColumn<bool>("folderThere");
    QTest::newRow("first report, folder made by the copy") << false << 1 << false;
    QTest::newRow("last report, folder there") << false << -1 << true;
    QTest::newRow("write-ahead log, first report") << true << 1 << true;
    QTest::newRow("write-ahead log, last report") << true << -1 << false;
    QTest::newRow("never stopped") << false << 0 << false;
    QTest::newRow("write-ahead log, never stopped") << true << 0 << false;
}

// The copy stopped through its progress, as Cancel stops it: whenever it is stopped, not a byte
// of it stays.
void ArchiveTest::stoppedCopyLeavesNothing() {
    QFETCH(bool, writeAheadLog);
    QFETCH(int, stopAt);
    QFETCH(bool, folderThere);
    QTemporaryDir league;
    const QString sessionFile = league.filePath(QStringLiteral("SpringSession.mdb"));
    // A stress-content session file, large enough that the copy reports progress several times.
    QVERIFY(createSessionFile(sessionFile, {SessionContent::Stress, 20000, 1}).ok());
    // The file is switched to write-ahead-log journal mode before archiving, to check the copy in
    // that mode too.
    if (writeAheadLog) {
        sqlite3* db = nullptr;
        QVERIFY(sqlite::open(sessionFile, sqlite::OpenMode::ReadWrite, 1000, &db).ok());
        QVERIFY(sqlite::run(db, QStringLiteral("PRAGMA journal_mode=WAL"), {}).ok());
        sqlite::close(db);
    }
    if (folderThere)
        QVERIFY(QDir(league.path()).mkdir(archiveFolderName()));
    const auto before = folderState(league.path());

    // A dry run counts the reports, so that "the last" is known.
    QList<qint64> reports;
    qint64 total = -1;
    // Records every progress value and the last total, and always answers go on.
    auto counting = [&](qint64 done, qint64 all) {
        reports << done;
        total = all;
        return true;
    };
    {
        // The dry run copies the file into a separate temporary folder, so the real league folder
        // stays as the snapshot shows it.
        QTemporaryDir other;
        QVERIFY(QFile::copy(sessionFile, other.filePath(QStringLiteral("SpringSession.mdb"))));
        const ArchiveResult dry =
            archiveSessionFile(other.filePath(QStringLiteral("SpringSession.mdb")), other.path(),
                               QStringLiteral("Spring 2025.mdb"), counting);
        QCOMPARE(dry.end, CopyEnd::Done);
    }
    // The reports must be in steps, never go down, and end at the total.
    QVERIFY2(reports.size() > 2, "the copy reports its progress in steps");
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    QCOMPARE(reports.last(), total);

    // With 5 reports, stopAt -1 gives stopOn 5 and stopAt 1 gives 1. stopAt 0 gives stopOn 0,
    // which ++seen never equals, so that run is never stopped.
    const int stopOn = stopAt < 0 ? int(reports.size()) : stopAt;
    int seen = 0;
    // The callback answers false on exactly the stopOn-th report and true on every other one.
    const ArchiveResult result =
        archiveSessionFile(sessionFile, league.path(), QStringLiteral("Spring 2025.mdb"),
                           [&](qint64, qint64) { return ++seen != stopOn; });
    // A run that was never stopped must finish and hold the same records as the session.
    if (stopAt == 0) {
        QCOMPARE(result.end, CopyEnd::Done);
        QCOMPARE(tablesOf(result.path), tablesOf(sessionFile));
        // A file kept with a rollback journal is archived byte for byte, as its check compares.
        if (!writeAheadLog)
            QVERIFY(bytesOf(result.path) == bytesOf(sessionFile));
        return;
    }
    // Stopped after exactly stopOn reports, with a message that says so.
    QCOMPARE(result.end, CopyEnd::Stopped);
    QCOMPARE(seen, stopOn);
    QVERIFY2(result.message.contains(QStringLiteral("stopped")), qPrintable(result.message));
    // The engine's own log files of a write-ahead-log file stay beside it, as after any read.
    QCOMPARE(QFileInfo(archiveFolderOf(league.path())).isDir(), folderThere);
    // The archive folder exists afterwards only if it existed before, so one made by the copy is
    // removed again. Either way it is empty.
    QVERIFY(folderState(archiveFolderOf(league.path())).isEmpty());
    // Only the session file's bytes are compared, not the whole folder, since the engine's log
    // files may still be beside it.
    QVERIFY(bytesOf(sessionFile) == before.value(QStringLiteral("SpringSession.mdb")));
}

// In these rows, refused operations (a taken name, a missing file) exit with 1 and bad arguments
// with 2.
void ArchiveTest::commandLineArchive_data() {
    QTest::addColumn<QStringList>("args"); // after the league folder
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // a part of what the tool printed
    QTest::addColumn<QString>("written");
    const QStringList fall2026{"--session", "Fall", "--year", "2026"};
    QTest::newRow("writes the copy") << fall2026 << QString() << 0 << "\"Fall 2026.mdb\""
                                     << "Fall 2026.mdb";
    QTest::newRow("name taken") << fall2026 << "taken" << 1 << "left as it is" << QString();
    QTest::newRow("session file missing")
        << fall2026 << "missing" << 1 << "no longer in the folder" << QString();
    QTest::newRow("year out of bounds") << QStringList{"--session", "Fall", "--year", "1492"}
                                        << QString() << 2 << "--year" << QString();
    QTest::newRow("year missing") << QStringList{"--session", "Fall"} << QString() << 2 << "--year"
                                  << QString();
    QTest::newRow("unknown session") << QStringList{"--session", "Winter", "--year", "2026"}
                                     << QString() << 2 << "--session" << QString();
}

// meanwhile either fills the target name beforehand or deletes the Fall session file.
void ArchiveTest::commandLineArchive() {
    QFETCH(QStringList, args);
    QFETCH(QString, meanwhile);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, written);
    LeagueFolder league(SessionContent::Demo);
    if (meanwhile == QLatin1String("taken")) {
        QVERIFY(QDir(league.path()).mkdir(archiveFolderName()));
        writeFile(archived(league, QStringLiteral("Fall 2026.mdb")), "an older copy");
    } else if (meanwhile == QLatin1String("missing")) {
        QVERIFY(QFile::remove(league.sessionPath(SessionId::Fall)));
    }
    const auto before = folderState(league.path());

    // The command line is "archive", then the league folder, then the row's own arguments.
    const ToolRun run = runTool(QStringList{"archive", league.path()} + args);
    QCOMPARE(run.exitCode, exitCode);
    // Standard output and error are searched together, so the test does not fix which stream
    // carries the text.
    QVERIFY2((run.out + run.err).contains(said), qPrintable(run.out + run.err));
    auto after = folderState(league.path());
    if (!written.isEmpty()) {
        QCOMPARE(tablesOf(archived(league, written)),
                 tablesOf(league.sessionPath(SessionId::Fall)));
        QCOMPARE(folderState(archiveFolderOf(league.path())).keys(), QStringList{written});
        // The archive folder is a new top-level key after a successful run. Removing it leaves the
        // rest to match the earlier snapshot.
        after.remove(archiveFolderName());
    }
    QCOMPARE(after, before);
}

void ArchiveTest::importIntoTheArchiveKeepsTheOriginals() {
    // A plain import of the old file gives the reference the archived copies must match. Builds
    // that cannot convert skip the test.
    const QString old = fixturesDir() + QStringLiteral("/old-format/SummerSession.mdb");
    QTemporaryDir reference;
    const QString converted = reference.filePath(QStringLiteral("converted.mdb"));
    const ToolRun plain = runTool({"import", old, converted});
    if (plain.exitCode != 0)
        QSKIP(qPrintable(QStringLiteral("this build cannot convert old files: ") + plain.err));

    QTemporaryDir dir;
    QVERIFY(QFile::copy(old, dir.filePath(QStringLiteral("SummerSession.mdb"))));
    // The same old file sits under both the Summer and Fall names, so both archived copies must
    // equal the one reference.
    QVERIFY(QFile::copy(old, dir.filePath(QStringLiteral("FallSession.mdb"))));
    // A file of this version is not the import's to archive.
    QVERIFY(createSessionFile(dir.filePath(QStringLiteral("SpringSession.mdb")),
                              {SessionContent::Demo, 0, 2})
                .ok());
    const auto originals = folderState(dir.path());

    ToolRun run = runTool({"import", dir.path(), "--archive", "2019"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString archive = archiveFolderOf(dir.path());
    auto after = folderState(dir.path());
    after.remove(archiveFolderName());
    QCOMPARE(after, originals);
    // Only the two old-format files are archived, each named after its season and the year given.
    QCOMPARE(folderState(archive).keys(), (QStringList{"Fall 2019.mdb", "Summer 2019.mdb"}));
    for (const char* name : {"Fall 2019.mdb", "Summer 2019.mdb"}) {
        const QString path = QDir(archive).filePath(QLatin1String(name));
        QVERIFY2(verifySessionFile(path).ok(), name);
        QCOMPARE(tablesOf(path), tablesOf(converted));
    }

    // Again: the archived files are never replaced, and the originals still untouched.
    const auto archivedOnce = folderState(archive);
    // A second run with the same year exits with 1 and "already exists", leaving both the archive
    // and the originals untouched.
    run = runTool({"import", dir.path(), "--archive", "2019"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("already exists")), qPrintable(run.err));
    QCOMPARE(folderState(archive), archivedOnce);
    after = folderState(dir.path());
    after.remove(archiveFolderName());
    QCOMPARE(after, originals);

    // A year that is not a number is a bad argument, exit code 2.
    QCOMPARE(runTool({"import", dir.path(), "--archive", "soon"}).exitCode, 2);
}

void ArchiveTest::rulesDialogKeepsTheNumbersInLeagueIni_data() {
    QTest::addColumn<QByteArray>("handEdited"); // league.ini before; empty: no file
    QTest::addColumn<QList<int>>("shown");      // weeks, playoff, lifetime, cap, most, rated
    // The expected values come from a default-made LeagueRules, so they follow its defaults.
    LeagueRules defaults;
    const QList<int> byDefault{defaults.weeksInSession,  defaults.playoffMatches,
                               defaults.lifetimeMatches, defaults.ratingCap,
                               defaults.maxHighRated,    defaults.highRating};
    QTest::newRow("no file") << QByteArray() << byDefault;
    QList<int> kept = byDefault;
    // In the hand-edited file, the expected list differs from the defaults only in the cap, at
    // index 3, which becomes 30. Every other value shown stays its default.
    kept[3] = 30;
    QTest::newRow("bad values keep their defaults")
        << QByteArray("[Rules]\nWeeksInSession=sixteen\nPlayoffMatches=-3\nLifetimeMatches=\n"
                      "RatingCap=30\nMaxHighRated=9\nHighRating=6.5\n")
        << kept;
}

void ArchiveTest::rulesDialogKeepsTheNumbersInLeagueIni() {
    QFETCH(QByteArray, handEdited);
    QFETCH(QList<int>, shown);
    LeagueFolder league;
    if (!handEdited.isEmpty())
        writeFile(league.filePath(QStringLiteral("league.ini")), handEdited);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const char* names[] = {"spnWeeks",     "spnPlayoffMatches", "spnLifetimeMatches",
                           "spnRatingCap", "spnMaxHighRated",   "spnHighRating"};

    AppDriver::chooseMenu(w, "mnuLeagueRules");
    auto* dialog = w->findChild<frmLeagueRules*>(QStringLiteral("frmLeagueRules"));
    QVERIFY(dialog && dialog->isVisible());
    // The dialog's frame must fit within 1024 by 600.
    QVERIFY(dialog->frameGeometry().width() <= 1024 && dialog->frameGeometry().height() <= 600);
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (int i = 0; i < 6; ++i) {
        auto* spin = dialog->findChild<QSpinBox*>(QLatin1String(names[i]));
        QVERIFY2(spin, names[i]);
        QCOMPARE(spin->value(), shown[i]);
        // A screen reader names each field, and its label's key reaches it.
        QVERIFY2(!spin->accessibleName().isEmpty(), names[i]);
        QVERIFY2(std::any_of(labels.begin(), labels.end(),
                             [&](QLabel* l) { return l->buddy() == spin; }),
                 names[i]);
    }
    if (const QByteArray shot = qgetenv("TALLOWBY_SCREENSHOT"); !shot.isEmpty()) {
        QTest::qWait(300);
        dialog->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("league-rules.png"));
        dialog->screen()->grabWindow(0).save(QString::fromLocal8Bit(shot) +
                                             QStringLiteral("league-rules.screen.png"));
    }

    const QList<int> typed{12, 5, 10, 25, 3, 7};
    for (int i = 0; i < 6; ++i) {
        auto* spin = dialog->findChild<QSpinBox*>(QLatin1String(names[i]));
        spin->setFocus();
        // Ctrl+A selects the spin box's text, so the digits typed next replace the old value
        // instead of being added to it.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::number(typed[i]));
    }
    // No message box is expected. Any that came up would be recorded in messages.
    ScriptedPrompts answers; // none expected
    AppDriver::click(dialog, "OKButton");
    QVERIFY(answers.messages.isEmpty());
    // The check retries until the dialog is gone, since it may close after the click returns.
    QTRY_VERIFY(!w->findChild<frmLeagueRules*>(QStringLiteral("frmLeagueRules")));

    // Read back from league.ini, in the same order as typed.
    const LeagueRules read = readLeagueRules(league.path());
    QCOMPARE((QList<int>{read.weeksInSession, read.playoffMatches, read.lifetimeMatches,
                         read.ratingCap, read.maxHighRated, read.highRating}),
             typed);
    // Cancel leaves the file as OK wrote it.
    const QByteArray written = bytesOf(league.filePath(QStringLiteral("league.ini")));
    AppDriver::chooseMenu(w, "mnuLeagueRules");
    dialog = w->findChild<frmLeagueRules*>(QStringLiteral("frmLeagueRules"));
    QVERIFY(dialog);
    // Reopening shows the 12 that OK saved. The 40 set next is then dropped by Cancel.
    QCOMPARE(dialog->findChild<QSpinBox*>("spnWeeks")->value(), 12);
    dialog->findChild<QSpinBox*>("spnWeeks")->setValue(40);
    AppDriver::click(dialog, "CancelButton");
    QVERIFY(bytesOf(league.filePath(QStringLiteral("league.ini"))) == written);
}

void ArchiveTest::rulesThatCannotBeWrittenAreTold() {
    LeagueFolder league;
    // Something that is no settings file holds the name.
    QVERIFY(QDir(league.path()).mkdir(QStringLiteral("league.ini")));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    AppDriver::chooseMenu(w, "mnuLeagueRules");
    auto* dialog = w->findChild<frmLeagueRules*>(QStringLiteral("frmLeagueRules"));
    QVERIFY(dialog);
    dialog->findChild<QSpinBox*>("spnWeeks")->setValue(20);

    ScriptedPrompts answers;
    // Exactly one message is expected, answered with OK.
    answers.expectMessage(Answer::Ok);
    AppDriver::click(dialog, "OKButton");
    QVERIFY(answers.allAnswered());
    const MessageBoxSpec& told = answers.messages.value(0);
    QCOMPARE(told.icon, Icon::Critical);
    QVERIFY2(told.text.contains(QStringLiteral("\"league.ini\"")) &&
                 told.text.contains(QDir::toNativeSeparators(league.path())),
             qPrintable(told.text));
    // What was typed stays in view, to be written once the file can be.
    QVERIFY(dialog->isVisible());
    // The value typed, 20, is still shown after the failure.
    QCOMPARE(dialog->findChild<QSpinBox*>("spnWeeks")->value(), 20);
}

// QTEST_MAIN makes the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ArchiveTest)
#include "test_archive.moc"
