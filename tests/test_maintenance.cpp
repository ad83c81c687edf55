// Backup, Restore and Clear Session: the copies on disk, the prompts and the Clear Records dialog.
#include "data/engine.h"
#include "data/schema.h"
#include "data/sqlitehandle.h"
#include "maintenance/backup.h"
#include "maintenance/clearnight.h"
#include "maintenance/safecopy.h"
#include "mainwindow/cleardialog.h"
#include "mainwindow/optionnames.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

#include <sqlite3.h>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// The first line of a failed backup's box. verifyFailureBox compares that line whole and looks for
// the reason in the lines below it.
const QString kBackupFailed =
    QStringLiteral("Backup Failed, be sure a disk is installed in the selected drive.");
const QString kRestoreFailed =
    QStringLiteral("Restore Failed, be sure a disk is installed in the selected drive.");

// qFatal stops the whole test program, not just the current test, when a fixture file cannot be
// written in full.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A seeded generator: the same size and seed give the same bytes on every run, and different seeds
// make a source and an older destination differ.
QByteArray randomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(gen.bounded(256));
    return bytes;
}

// Hidden and system entries are listed too, so a temporary or journal file left beside a copy
// shows up. QDir sorts by name unless told otherwise, which lets callers compare against fixed
// lists.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A tmpfs mounted on a temporary folder for as long as the object lives; needs root.
class Mount {
public:
    // On Unix an account other than root stops here with a reason in why_; the calling test then
    // skips.
    explicit Mount(const QString& options) {
#ifdef Q_OS_UNIX
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a file system needs root");
            return;
        }
#endif
        // QProcess::execute returns the program's exit code, or a negative value when it cannot
        // start it. Anything but 0 leaves the object unmounted, with a reason.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               options, QStringLiteral("tmpfs"), dir_.path()}) != 0) {
            why_ = QStringLiteral("mount -t tmpfs failed");
            return;
        }
        mounted_ = true;
    }
    // Unmounts in the destructor body, before dir_ is destroyed, so the temporary folder removes
    // only the bare mount point.
    ~Mount() {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    bool mounted() const {
        return mounted_;
    }
    const QString& why() const {
        return why_;
    }
    QString path() const {
        return dir_.path();
    }
    QString filePath(const QString& name) const {
        return dir_.filePath(name);
    }
    // A "remount,ro" keeps the files already written. That is how copyOntoReadOnlyOrFullDisk gets
    // an older copy onto a disk that then refuses writes.
    bool makeReadOnly() {
        return QProcess::execute(
                   QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,ro"), dir_.path()}) == 0;
    }

private:
    // The mount point, created with the object and removed after the unmount.
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

// Puts one row into every night's two tables of a session, so a clear shows what it touched.
void fillEveryNight(const LeagueFolder& league, SessionId id) {
    // kNights gives each night's weekly table and match table. One row goes into each, so each of
    // the eleven tables counted by rowCounts has at least one row.
    for (const LeagueNight& n : kNights) {
        league.exec(
            id, QStringLiteral("INSERT INTO \"%1\" (Week, Opponent, Score) VALUES ('99', 'X', 1)")
                    .arg(QLatin1String(n.weeklyTable)));
        league.exec(id,
                    QStringLiteral("INSERT INTO \"%1\" (Match, Player, Week) VALUES (1, 'P', '99')")
                        .arg(QLatin1String(n.matchTable)));
    }
}

// Rows per table, for the eleven tables of a session file.
QMap<QString, int> rowCounts(const LeagueFolder& league, SessionId id) {
    // Players, plus the weekly and match table of each night.
    QMap<QString, int> counts;
    QStringList tables{QStringLiteral("Players")};
    for (const LeagueNight& n : kNights)
        tables << QLatin1String(n.weeklyTable) << QLatin1String(n.matchTable);
    for (const QString& t : tables)
        counts[t] =
            league.rows(id, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)).value(0).toInt();
    return counts;
}

// What a failure box must look like: the fixed text, then the reason on a line of its own.
void verifyFailureBox(const MessageBoxSpec& box, const QString& text, const QString& title,
                      const QString& reasonPart) {
    // The box's text split into lines: the fixed sentence first, then the reason.
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), text);
    // At least two lines, with the reason found anywhere in the text regardless of case.
    QVERIFY2(lines.size() >= 2 && box.text.contains(reasonPart, Qt::CaseInsensitive),
             qPrintable(box.text));
    QCOMPARE(box.title, title);
    QCOMPARE(box.buttons, Buttons::Ok);
    QCOMPARE(box.icon, Icon::Critical);
}

// Summer's Monday weeks 1 (Sharks, 12) and 2 (Jets, 9); week 1 opened in the Edit Weekly panel
// by a click on its week.
frmQuillmoor* editWeekOne(const LeagueFolder& league, AppDriver& app) {
    // The values are inserted by position: Week, Opponent, Score.
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',12)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',9)");
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    if (!w)
        return nullptr;
    // A click on the first cell opens the Edit Weekly panel. Checking that Text2 shows Sharks
    // makes sure the record being edited is week 1.
    app.clickCell(0, 0);
    const bool shown = control(w, "fmWeekly")->isVisible() &&
                       lineEdit(w, "Text2")->text() == QLatin1String("Sharks");
    return shown ? w : nullptr;
}

enum class Command { Backup, Restore };

// Lets one data table drive either command.
void run(frmQuillmoor* w, Command c) {
    if (c == Command::Backup)
        w->backupSession();
    else
        w->restoreSession();
}

// Runs statements on a file through a connection of the test's own; the first failure is fatal.
void execOn(const QString& path, const QStringList& statements) {
    // Opens a connection of the test's own, separate from the application's engine. Each statement
    // runs in order, and the first failure ends the program.
    sqlite3* db = nullptr;
    if (Status s = sqlite::open(path, sqlite::OpenMode::ReadWrite, 5000, &db); !s)
        qFatal("%s", qPrintable(s.error()));
    for (const QString& sql : statements) {
        if (Status s = sqlite::run(db, sql, {}); !s)
            qFatal("%s: %s", qPrintable(sql), qPrintable(s.error()));
    }
    sqlite::close(db);
}

// The values of a one-column query, as texts; empty on any failure.
QStringList valuesOn(const QString& path, const QString& sql) {
    QStringList out;
    sqlite3* db = nullptr;
    // When the open fails nothing is run, and the list comes back empty.
    if (sqlite::open(path, sqlite::OpenMode::ReadOnly, 5000, &db).ok())
        (void)sqlite::run(db, sql, {},
                          [&](sqlite3_stmt* st) { out << sqlite::columnValue(st, 0).toString(); });
    sqlite::close(db);
    return out;
}

#ifdef Q_OS_UNIX

// Another program committing to a session file as fast as it can, in a process of its own. Each
// commit n sets every Score of WeeklyMon and every Rating of Monday to n and adds the roster
// row "writer n" with a long tail, so that it spans pages: a copy that mixes two commits shows
// it. A file replaced under it is opened anew, as a second copy of the program would.
class Writer {
public:
    explicit Writer(const QString& path) {
        // fork returns 0 in the child, the child's pid in the parent, and -1 when no child was
        // made, so started() is false only in that last case.
        pid_ = ::fork();
        if (pid_ == 0) {
#ifdef Q_OS_LINUX
            // Dies with the test even when the test is stopped before its destructor runs.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
            // Holds no pipe of the test runner, which would otherwise wait for it.
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            // The child runs the loop until it is killed. _exit is there only so the child never
            // returns into the test.
            run(path);
            ::_exit(0);
        }
    }
    // SIGKILL stops the child wherever it is, and waitpid reaps it so it does not linger.
    ~Writer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Copies would let two objects kill and reap the same child.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    bool started() const {
        return pid_ > 0;
    }

private:
    [[noreturn]] static void run(const QString& path) {
        // The connection starts null and is opened again after any failed commit, so a file
        // renamed over the path is opened anew.
        sqlite3* db = nullptr;
        for (long n = 1;; ++n) {
            // A failed open is retried at once, in the next turn of the loop.
            if (!db && !sqlite::open(path, sqlite::OpenMode::ReadWrite, 60000, &db).ok()) {
                db = nullptr;
                continue;
            }
            // Its commits need not reach the disk; the copies' own must. Each replaces the row
            // the one before added, so the file stays small however fast the machine commits.
            sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
            // Commit n, for example n = 7, sets every Score and every Rating to 7. It also
            // replaces the "writer 6 ..." row with "writer 7 " followed by 4000 hex characters
            // made from 2000 random bytes.
            const QString commit =
                QStringLiteral("BEGIN IMMEDIATE; UPDATE WeeklyMon SET Score = %1; "
                               "UPDATE Monday SET Rating = %1; DELETE FROM Players WHERE Players "
                               "LIKE 'writer %'; INSERT INTO Players (Players) "
                               "VALUES ('writer %1 ' || hex(randomblob(2000))); COMMIT;")
                    .arg(n);
            // Any failure, including a busy file, is rolled back and the connection dropped. The
            // next turn reopens the path, which lets the loop go on after a restore has replaced
            // the file.
            if (sqlite3_exec(db, commit.toUtf8().constData(), nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite::close(db);
                db = nullptr;
            }
            // A breath between commits, as any program that is not a loop gives: without it the
            // exclusive lock a restore needs is never free.
            ::usleep(2000);
        }
    }
    // Stays -1 until fork; afterwards the parent holds the child's pid.
    pid_t pid_ = -1;
};

#endif

// Why a file written meanwhile by the Writer is not one of its states, read in one transaction;
// empty when it is one. Its state number comes back in state.
QString inconsistency(const QString& path, long* state) {
    sqlite3* db = nullptr;
    if (Status s = sqlite::open(path, sqlite::OpenMode::ReadOnly, 60000, &db); !s)
        return s.error();
    // A failed query returns its error text as its values, so the comparisons below fail and
    // report it instead of passing.
    auto values = [&](const QString& sql) {
        QStringList out;
        if (Status s = sqlite::run(
                db, sql, {},
                [&](sqlite3_stmt* st) { out << sqlite::columnValue(st, 0).toString(); });
            !s)
            out << s.error();
        return out;
    };
    (void)sqlite::run(db, QStringLiteral("BEGIN"), {});
    const QStringList check = values(QStringLiteral("PRAGMA integrity_check"));
    const QStringList scores = values(QStringLiteral("SELECT DISTINCT Score FROM WeeklyMon"));
    const QStringList ratings = values(QStringLiteral("SELECT DISTINCT Rating FROM Monday"));
    // "writer " is seven characters, so substr from 8 starts at the number, and CAST keeps its
    // leading digits: "writer 12 3FA0..." gives 12.
    const QStringList last =
        values(QStringLiteral("SELECT max(CAST(substr(Players, 8) AS INTEGER)) FROM Players "
                              "WHERE Players LIKE 'writer %'"));
    (void)sqlite::run(db, QStringLiteral("COMMIT"), {});
    sqlite::close(db);
    if (check != QStringList{QStringLiteral("ok")})
        return QStringLiteral("integrity check: ") + check.join(' ');
    // One state n means a single distinct Score, the same single Rating, and a newest writer row
    // of n. A copy made of commit 12's WeeklyMon and commit 13's Monday reads scores 12 and
    // ratings 13, and is reported.
    if (scores.size() != 1 || ratings != scores || last != scores)
        return QStringLiteral("scores %1, ratings %2, last writer row %3")
            .arg(scores.join(','), ratings.join(','), last.join(','));
    *state = scores.first().toLong();
    return {};
}

// Makes a file of a kind that is no regular file at path; false when this system cannot.
bool makeSpecial(const QString& kind, const QString& path, const QString& goodFile) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    // A FIFO whose reader would wait for a writer.
    if (kind == QLatin1String("named pipe"))
        return ::mkfifo(name.constData(), 0644) == 0;
    // A "device" is a symbolic link to /dev/zero, so the refusal must also hold for a link whose
    // target is a device.
    if (kind == QLatin1String("device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must fit in sun_path together with its terminating zero.
        if (fd < 0 || static_cast<size_t>(name.size()) >= sizeof address.sun_path)
            return false;
        qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
        // bind creates the socket file at the path, and the file outlives the descriptor.
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd); // the socket file stays
        return bound;
    }
#endif
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("dangling link"))
        return QFile::link(path + QStringLiteral(".gone"), path);
    if (kind == QLatin1String("link chain")) {
        // The chain runs path → middle.mdb → real.mdb, and real.mdb is a copy of goodFile, so the
        // chain ends at a sound session file.
        const QString real = QFileInfo(path).dir().filePath(QStringLiteral("real.mdb"));
        const QString middle = QFileInfo(path).dir().filePath(QStringLiteral("middle.mdb"));
        return QFile::copy(goodFile, real) && QFile::link(real, middle) &&
               QFile::link(middle, path);
    }
    // An unknown kind, or a Unix-only kind on another system, makes the caller skip.
    return false;
}

// How a message names a kind of file.
QString kindWords(const QString& kind) {
    // For example "a named pipe" or "a socket"; the dangling link gets its own words.
    return kind == QLatin1String("dangling link") ? QStringLiteral("a link that leads to no file")
                                                  : QStringLiteral("a ") + kind;
}

// What stands at a path, links not followed: for a test that nothing replaced it.
QString standing(const QString& path) {
    // isSymLink does not follow the link, so a link is reported with its target rather than as
    // what it points to.
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    // notAFileKind's empty answer is reported as "file".
    return notAFileKind(path).isEmpty() ? QStringLiteral("file") : notAFileKind(path);
}

} // namespace

class MaintenanceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void copyIsByteForByte_data();
    void copyIsByteForByte();
    void failedCopyLeavesDestinationAlone_data();
    void failedCopyLeavesDestinationAlone();
    void copyOntoReadOnlyOrFullDisk_data();
    void copyOntoReadOnlyOrFullDisk();

    void backupCopiesTheSessionFile_data();
    void backupCopiesTheSessionFile();
    void cancelClosesAndCopiesNothing_data();
    void cancelClosesAndCopiesNothing();
    void failedBackupTellsWhyAndLeavesNoFile_data();
    void failedBackupTellsWhyAndLeavesNoFile();
    void restoreRefusesWhatIsNoSessionFile_data();
    void restoreRefusesWhatIsNoSessionFile();
    void folderClosedToTheAccountIsNotCalledMissing();
    void restoreBringsBackTheBackup();
    void restoreOffersTheBackupJustMade();
    void copiesAreConsistentWhileAnotherProgramWrites();
    void newestRowsOfAWriteAheadLogAreCopied_data();
    void newestRowsOfAWriteAheadLogAreCopied();
    void aLogHeldForAReplacedFileIsNeverPlayedIn_data();
    void aLogHeldForAReplacedFileIsNeverPlayedIn();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void backupThroughALinkChainWritesTheFinalFile();
    void backupOntoTheSessionFileItselfIsRefused_data();
    void backupOntoTheSessionFileItselfIsRefused();
    void unsoundSessionFilesAreRefused_data();
    void unsoundSessionFilesAreRefused();

    void clearEmptiesOnlyTheNight_data();
    void clearEmptiesOnlyTheNight();
    void clearDialogTextAndOk();
    void clearDialogNamesWhatOkClears_data();
    void clearDialogNamesWhatOkClears();
    void clearDialogKeysNeverClear_data();
    void clearDialogKeysNeverClear();
    void clearShowsTheEmptiedNight();
    void pendingEditIsWrittenBeforeClear_data();
    void pendingEditIsWrittenBeforeClear();
    void staleEditNeverLandsOnAnotherRecord_data();
    void staleEditNeverLandsOnAnotherRecord();
    void failedClearKeepsBothTables_data();
    void failedClearKeepsBothTables();

private:
    // HOME as the test run found it, put back in cleanup.
    QByteArray home_;
};

// Each test sees HOME as /home/keeper, so the example paths in the prompts are fixed texts.
void MaintenanceTest::init() {
    home_ = qgetenv("HOME");
    qputenv("HOME", "/home/keeper");
}

// Restores HOME and carries out pending deleteLater deletions, so windows and dialogs closed by
// one test are gone before the next begins.
void MaintenanceTest::cleanup() {
    qputenv("HOME", home_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MaintenanceTest::copyIsByteForByte_data() {
    QTest::addColumn<int>("size");
    // Sizes on both sides of 65536, and older destinations both longer and shorter than the new
    // copy.
    QTest::addColumn<int>("olderSize"); // a file already at the destination; -1 for none
    QTest::newRow("empty file") << 0 << -1;
    QTest::newRow("one byte") << 1 << -1;
    QTest::newRow("exactly one chunk") << 65536 << -1;
    QTest::newRow("one chunk and a byte") << 65537 << -1;
    // A 300000-byte older file under a 200000-byte copy would keep its last 100000 bytes if the
    // destination were not cut to the new size. The byte comparison catches that.
    QTest::newRow("over a longer older file") << 200000 << 300000;
    QTest::newRow("over a shorter older file") << 150001 << 10;
}

void MaintenanceTest::copyIsByteForByte() {
    QFETCH(int, size);
    QFETCH(int, olderSize);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    const QString destination = dir.filePath(QStringLiteral("copy.mdb"));
    const QByteArray bytes = randomBytes(size, 7);
    writeFile(source, bytes);
    if (olderSize >= 0)
        writeFile(destination, randomBytes(olderSize, 8));

    const Status s = copyFileReplacing(source, destination);
    QVERIFY2(s.ok(), qPrintable(s.error()));
    // The copy must equal the source byte for byte, and the source must be unchanged.
    QVERIFY(bytesOf(destination) == bytes);
    QVERIFY(bytesOf(source) == bytes);
    // Only the two files remain, in name order: no temporary file is left beside the copy.
    QCOMPARE(entries(dir.path()), (QStringList{"copy.mdb", "source.mdb"}));
}

void MaintenanceTest::failedCopyLeavesDestinationAlone_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("reasonPart");
    // The missing folder's name must appear in the error.
    QTest::newRow("folder missing") << "source.mdb"
                                    << "no such folder/copy.mdb"
                                    << "no such folder";
    // "sub" is a folder, so nothing may be written into it or put in its place.
    QTest::newRow("destination is a folder") << "source.mdb"
                                             << "sub"
                                             << "is a folder";
    // The missing source is named, and older.mdb, the destination, must keep its bytes.
    QTest::newRow("source missing") << "gone.mdb"
                                    << "older.mdb"
                                    << "gone.mdb";
    // A folder as the source is refused before older.mdb is touched.
    QTest::newRow("source is a folder") << "sub"
                                        << "older.mdb"
                                        << "is a folder";
}

void MaintenanceTest::failedCopyLeavesDestinationAlone() {
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, reasonPart);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("source.mdb")), randomBytes(1000, 1));
    const QByteArray older = randomBytes(500, 2);
    writeFile(dir.filePath(QStringLiteral("older.mdb")), older);
    // Sets up a 1000-byte source, a 500-byte older file and an empty folder, all of which must
    // survive every failed copy unchanged.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QStringList before = entries(dir.path());

    const Status s = copyFileReplacing(dir.filePath(source), dir.filePath(destination));
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(reasonPart), qPrintable(s.error()));
    // The same entries as before the copy, sub still empty, and older.mdb byte for byte as
    // written.
    QCOMPARE(entries(dir.path()), before);
    QVERIFY(entries(dir.filePath(QStringLiteral("sub"))).isEmpty());
    QVERIFY(bytesOf(dir.filePath(QStringLiteral("older.mdb"))) == older);
}

void MaintenanceTest::copyOntoReadOnlyOrFullDisk_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("read-only file system") << true << "read-only file system";
    QTest::newRow("disk full") << false << "no space left";
}

void MaintenanceTest::copyOntoReadOnlyOrFullDisk() {
    QFETCH(bool, readOnly);
    QFETCH(QString, reasonPart);
    // A 64 KiB tmpfs, small enough for a disk-full row to run out partway.
    Mount disk(QStringLiteral("size=64k"));
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QByteArray older = randomBytes(1000, 3);
    // The older copy is written before any remount, so the read-only row has a file to keep.
    writeFile(disk.filePath(QStringLiteral("copy.mdb")), older);
    if (readOnly && !disk.makeReadOnly())
        QSKIP("cannot remount read-only");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    // 256 KiB against 64 KiB, so the copy cannot fit.
    writeFile(source, randomBytes(256 * 1024, 4)); // more than the disk holds

    const Status s = copyFileReplacing(source, disk.filePath(QStringLiteral("copy.mdb")));
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(reasonPart, Qt::CaseInsensitive), qPrintable(s.error()));
    // Only copy.mdb remains, with its original bytes: the new copy was neither written over it nor
    // left as a partial file.
    QCOMPARE(entries(disk.path()), QStringList{"copy.mdb"});
    QVERIFY(bytesOf(disk.filePath(QStringLiteral("copy.mdb"))) == older);
}

void MaintenanceTest::backupCopiesTheSessionFile_data() {
    QTest::addColumn<bool>("olderBackup");
    QTest::newRow("new file") << false;
    QTest::newRow("replaces an older backup") << true;
}

void MaintenanceTest::backupCopiesTheSessionFile() {
    QFETCH(bool, olderBackup);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString target = media.filePath(QStringLiteral("SummerSession.mdb"));
    // A 300000-byte random file at the target, which the backup must replace whole.
    if (olderBackup)
        writeFile(target, randomBytes(300000, 5));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    QVERIFY(!app.dialog());

    // The answers are given in order: OK to the confirmation, the target path to the input box,
    // and OK to the outcome.
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(target);
    answers.expectMessage(Answer::Ok);
    w->backupSession();
    QVERIFY(answers.allAnswered());

    // Two message boxes; the input box is recorded separately, in inputs.
    QCOMPARE(answers.messages.size(), 2);
    const MessageBoxSpec confirmation{
        QStringLiteral(
            "This will make a backup of the session you are currently working with only (Shown "
            "in Title bar). To make backups of the other sessions they must be opened first. "
            "After a successfull backup you will be prompted to change sessions or continue "
            "working in the current session. Click cancel if you do not want to make a backup at "
            "this time."),
        QStringLiteral("Backup Info - Summer Session"), Buttons::OkCancel, Icon::None,
        DefaultButton::First};
    QCOMPARE(answers.messages[0], confirmation);
    QCOMPARE(platformStyle(answers.messages[0]), 1);
    QCOMPARE(answers.inputs.size(), 1);
    QCOMPARE(answers.inputs[0].prompt,
             QStringLiteral("Enter the pathname for the backup copy. Example: "
                            "/home/keeper/SummerSession.mdb"));
    QCOMPARE(answers.inputs[0].title, QStringLiteral("Backup - Summer Session"));
    QCOMPARE(answers.inputs[0].defaultText, QStringLiteral("/home/keeper/SummerSession.mdb"));
    const MessageBoxSpec success{QStringLiteral("Backup was successfull"), QStringLiteral("Backup"),
                                 Buttons::Ok, Icon::Exclamation, DefaultButton::First};
    QCOMPARE(answers.messages[1], success);
    QCOMPARE(platformStyle(answers.messages[1]), 48);

    const QByteArray session = bytesOf(league.sessionPath(SessionId::Summer));
    QVERIFY(!session.isEmpty());
    // The backup equals the session file byte for byte.
    QVERIFY(bytesOf(target) == session);
    QCOMPARE(entries(media.path()), QStringList{"SummerSession.mdb"});
    // After a successful backup no database is open, and the application's dialog is shown, as the
    // confirmation text promises, while w remains the visible main window.
    QCOMPARE(Engine::instance().openDatabaseCount(), 0);
    QVERIFY(app.dialog() && app.dialog()->isVisible());
    QCOMPARE(app.window(), w);
    QVERIFY(w->isVisible());
}

void MaintenanceTest::cancelClosesAndCopiesNothing_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("backup, Cancel in the confirmation") << Command::Backup << false;
    // OK on the confirmation, then an empty answer to the input, which stands for both Cancel and
    // an emptied field.
    QTest::newRow("backup, empty path") << Command::Backup << true;
    QTest::newRow("restore, Cancel in the confirmation") << Command::Restore << false;
    QTest::newRow("restore, empty path") << Command::Restore << true;
}

void MaintenanceTest::cancelClosesAndCopiesNothing() {
    QFETCH(Command, command);
    QFETCH(bool, confirm);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const QStringList before = entries(league.path());
    const QByteArray session = bytesOf(league.sessionPath(SessionId::Summer));
    // The session is open, so an unchanged count below means nothing was closed.
    const int open = Engine::instance().openDatabaseCount();
    QVERIFY(open > 0);

    ScriptedPrompts answers;
    answers.expectMessage(confirm ? Answer::Ok : Answer::Cancel);
    if (confirm)
        answers.expectInput(QString()); // Cancel, or a field the user emptied
    run(w, command);

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(answers.inputs.size(), confirm ? 1 : 0);
    // Everything as before: the same open connections, Data1 open, no dialog, no new entries, the
    // same bytes, and the grid still showing 16 weekly rows.
    QCOMPARE(Engine::instance().openDatabaseCount(), open);
    QVERIFY(boundSource(w, "Data1")->isOpen());
    QVERIFY(!app.dialog());
    QCOMPARE(entries(league.path()), before);
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == session);
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows().size(), 16);
}

void MaintenanceTest::failedBackupTellsWhyAndLeavesNoFile_data() {
    QTest::addColumn<bool>("readOnlyMount");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("folder that does not exist") << false << "does not exist";
    QTest::newRow("read-only location") << true << "read-only file system";
}

void MaintenanceTest::failedBackupTellsWhyAndLeavesNoFile() {
    QFETCH(bool, readOnlyMount);
    QFETCH(QString, reasonPart);
    // Declared before media, so it is destroyed last, after everything that might still use its
    // folder.
    std::unique_ptr<Mount> mount;
    QTemporaryDir media;
    // A folder under media that is never created.
    QString folder = media.filePath(QStringLiteral("missing"));
    if (readOnlyMount) {
        // Mounted read-only from the start with "ro", so the folder is empty and cannot be
        // written.
        mount = std::make_unique<Mount>(QStringLiteral("ro,size=64k"));
        if (!mount->mounted())
            QSKIP(qPrintable(mount->why()));
        folder = mount->path();
    }
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const QByteArray session = bytesOf(league.sessionPath(SessionId::Summer));
    const QStringList leagueBefore = entries(league.path());

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(folder + QStringLiteral("/SummerSession.mdb"));
    answers.expectMessage(Answer::Ok);
    w->backupSession();

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages.size(), 2);
    verifyFailureBox(answers.messages[1], kBackupFailed, QStringLiteral("Backup Failed"),
                     reasonPart);
    QCOMPARE(platformStyle(answers.messages[1]), 16);
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == session);
    QCOMPARE(entries(league.path()), leagueBefore);
    // No file at the target, and the missing folder is not created either.
    QVERIFY(!QFileInfo::exists(folder) || entries(folder).isEmpty());
    // Nothing at all appears under media.
    QVERIFY(entries(media.path()).isEmpty());
    QVERIFY(!app.dialog());

    // The session file is as it was, so the window goes on with it as before the command.
    QVERIFY(!answers.messages[1].text.contains(QStringLiteral("Choose the session again")));
    QVERIFY(boundSource(w, "Data1")->isOpen());
    QVERIFY(boundSource(w, "Data3")->isOpen());
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows().size(), 16);
    // The grid click and moveLast show that Data3 still navigates. The final byte comparison shows
    // these reads wrote nothing.
    QVERIFY(w->gridClick(0, 0).ok());
    QVERIFY(boundSource(w, "Data3")->moveLast().ok());
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == session);
}

void MaintenanceTest::restoreRefusesWhatIsNoSessionFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("text file") << "text"
                               << "is not a Tallowby session file";
    QTest::newRow("empty file") << "empty"
                                << "is empty";
    // The session file name of the old format, expected to be named as such rather than as unknown
    // data.
    QTest::newRow("Access format") << "access"
                                   << "older Access format";
    // A second old-format file with other tables, also recognised by its format.
    QTest::newRow("Access format, other tables") << "access3"
                                                 << "older Access format";
    QTest::newRow("truncated session file") << "truncated"
                                            << "damaged";
    // A sound SQLite file holding none of the session tables, only an unrelated Recipes table.
    QTest::newRow("database without the tables") << "foreign"
                                                 << "is not a Tallowby session file";
    // All tables but WeeklySun; the message must name the missing one.
    QTest::newRow("session file lacking a table") << "partial"
                                                  << "lacks the tables WeeklySun";
    QTest::newRow("missing path") << "missing"
                                  << "was not found";
    QTest::newRow("a folder") << "folder"
                              << "is a folder, not a file";
    // A backup is never opened as a session, so the message cannot send the user there.
    QTest::newRow("another file's journal beside it")
        << "journal"
        << "was left unfinished by a program that stopped while changing it, or a change of "
           "another file lies beside it: \"backup.mdb-journal\"";
}

void MaintenanceTest::restoreRefusesWhatIsNoSessionFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reasonPart);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString backup = media.filePath(QStringLiteral("backup.mdb"));
    // A sound session file to start from, for the kinds derived from it.
    const QByteArray good = bytesOf(league.sessionPath(SessionId::Spring));
    if (kind == QLatin1String("text")) {
        writeFile(backup, "Week,Opponent,Score\n1,Sharks,12\n");
    } else if (kind == QLatin1String("empty")) {
        writeFile(backup, {});
    } else if (kind == QLatin1String("access")) {
        writeFile(backup, bytesOf(fixturesDir() + QStringLiteral("/old-format/SummerSession.mdb")));
    } else if (kind == QLatin1String("access3")) {
        writeFile(backup,
                  bytesOf(fixturesDir() + QStringLiteral("/old-format/OtherTables-Jet3.mdb")));
    } else if (kind == QLatin1String("truncated")) {
        // The first half of a sound file.
        writeFile(backup, good.left(good.size() / 2));
    } else if (kind == QLatin1String("foreign") || kind == QLatin1String("partial")) {
        writeFile(backup, good);
        // A Qt SQLite connection named after the kind, so the two rows that use one do not clash.
        // It is removed by name below, once db is out of scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kind);
        db.setDatabaseName(backup);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // "partial" drops only WeeklySun; "foreign" drops every table of the schema and adds
        // Recipes.
        QStringList drop{QStringLiteral("WeeklySun")};
        if (kind == QLatin1String("foreign"))
            drop = schema::tableNames();
        for (const QString& t : drop)
            QVERIFY(q.exec(QStringLiteral("DROP TABLE \"%1\"").arg(t)));
        if (kind == QLatin1String("foreign"))
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Recipes (Name TEXT)")));
        // finish and close release the file before the restore reads it.
        q.finish();
        db.close();
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(media.path()).mkdir(QStringLiteral("backup.mdb")));
    } else if (kind == QLatin1String("journal")) {
#ifdef Q_OS_UNIX
        writeFile(backup, good);
        const QString other = media.filePath(QStringLiteral("other.mdb"));
        writeFile(other, good);
        // With cache_size=10 pages, the transaction's changes, including the 4000-character rows,
        // overflow the cache and are written into the file, which needs a journal. _exit without
        // COMMIT leaves other.mdb-journal behind, as a program that stopped midway would.
        const pid_t child = ::fork();
        if (child == 0) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(other).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr);
            sqlite3_exec(db,
                         "PRAGMA cache_size=10; BEGIN; DELETE FROM WeeklyMon; UPDATE Players SET "
                         "Players = hex(randomblob(4000));",
                         nullptr, nullptr, nullptr);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        ::waitpid(child, nullptr, 0);
        // The journal is moved beside backup.mdb and its own file removed, so it belongs to no
        // file there.
        QVERIFY(
            QFile::rename(other + QStringLiteral("-journal"), backup + QStringLiteral("-journal")));
        QVERIFY(QFile::remove(other));
#else
        QSKIP("needs a process that stops half-way");
#endif
    }
    // media as it stands, journal included, which the refused restore must leave exactly as it is.
    const QStringList mediaBefore = entries(media.path());
    // By now db has gone out of scope, so the connection can be removed without Qt's in-use
    // warning. For kinds that never added one, the call does nothing.
    QSqlDatabase::removeDatabase(kind);
    // Every kind except "missing" leaves something at backup.mdb.
    QVERIFY(QFileInfo::exists(backup) == (kind != QLatin1String("missing")));

    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const QByteArray session = bytesOf(league.sessionPath(SessionId::Summer));
    const QStringList before = entries(league.path());

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(backup);
    answers.expectMessage(Answer::Ok);
    w->restoreSession();

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages.size(), 2);
    verifyFailureBox(answers.messages[1], kRestoreFailed, QStringLiteral("Restore Failed"),
                     reasonPart);
    // The message names the file, and it never sends the user to open the session.
    QVERIFY2(answers.messages[1].text.contains(QStringLiteral("backup.mdb")) &&
                 !answers.messages[1].text.contains(QStringLiteral("Open the session")),
             qPrintable(answers.messages[1].text));
    QCOMPARE(entries(media.path()), mediaBefore);
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == session);
    QCOMPARE(entries(league.path()), before);
    QVERIFY(!app.dialog());
    // Refused before anything was closed: the window goes on working.
    QVERIFY(boundSource(w, "Data1")->isOpen());
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows().size(), 16);

    // The restore itself refuses too, whoever calls it.
    QVERIFY(!restoreSessionFile(backup, league.sessionPath(SessionId::Summer)).ok());
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == session);
}

// A folder the account may not look into hides whether a file is there: saying the backup "was
// not found", or that a folder inside it "does not exist", would send the user looking for what
// may well be there. Root looks into every folder, so the restore's check and a backup are asked
// of a child process of an account without special rights.
void MaintenanceTest::folderClosedToTheAccountIsNotCalledMissing() {
#ifndef Q_OS_UNIX
    QSKIP("uses the permissions of this system's folders");
#else
    LeagueFolder league(SessionContent::Demo);
    // The owner has full rights; others may read and enter. The unprivileged child must reach the
    // league folder and media, but not the closed folder.
    const auto open =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(league.path(), open));
    QTemporaryDir media;
    QVERIFY(QFile::setPermissions(media.path(), open));
    const QString closed = media.filePath(QStringLiteral("closed"));
    QVERIFY(QDir(media.path()).mkpath(QStringLiteral("closed/inside")));
    const QString backup = closed + QStringLiteral("/backup.mdb");
    // The backup is made while closed is still open to its owner.
    QVERIFY(backupSessionFile(league.sessionPath(SessionId::Summer), backup).ok());
    // closed becomes owner-only, 0700.
    QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // As root, the child drops to an account without special rights. The group is changed
        // first, because after setuid it could no longer be changed. A failure exits with 2.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        // When the test itself runs unprivileged, the child owns closed, so all its permissions
        // are removed to shut it.
        if (::geteuid() != 0)
            (void)::chmod(QFile::encodeName(closed).constData(), 0);
        // Both answers go back in one buffer: the restore check's message, a zero byte, then the
        // backup's error.
        const QByteArray said = checkBackupFile(backup).message.toUtf8() + '\0' +
                                backupSessionFile(league.sessionPath(SessionId::Summer),
                                                  closed + QStringLiteral("/inside/new.mdb"))
                                    .error()
                                    .toUtf8();
        // Exits with 0 only when the whole buffer was written.
        const bool written = ::write(pipeEnds[1], said.constData(), said.size()) == said.size();
        ::_exit(written ? 0 : 3);
    }
    QVERIFY(child > 0);
    ::close(pipeEnds[1]);
    QByteArray said;
    char chunk[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, got);
    ::close(pipeEnds[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    (void)::chmod(QFile::encodeName(closed).constData(), 0700);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the check could not be asked");
    const QString restoreSaid = QString::fromUtf8(said.left(said.indexOf('\0')));
    const QString backupSaid = QString::fromUtf8(said.mid(said.indexOf('\0') + 1));
    const QString closedToIt = QStringLiteral("the system does not let this account look into the "
                                              "folder that holds it, or a folder above that one");
    // The restore check says the file cannot be opened and why, rather than that it was not found.
    QVERIFY2(restoreSaid.contains(QStringLiteral("\"backup.mdb\" in the folder \"%1\" cannot be "
                                                 "opened: ")
                                      .arg(QDir::toNativeSeparators(closed)) +
                                  closedToIt),
             qPrintable(restoreSaid));
    // The backup says the folder inside cannot be reached, rather than that it does not exist.
    QVERIFY2(
        backupSaid.contains(QStringLiteral("The folder \"%1\" cannot be reached: ")
                                .arg(QDir::toNativeSeparators(closed + QStringLiteral("/inside"))) +
                            closedToIt),
        qPrintable(backupSaid));
    // Checked from the parent: new.mdb was not written.
    QVERIFY(!QFileInfo::exists(closed + QStringLiteral("/inside/new.mdb")));
#endif
}

void MaintenanceTest::restoreBringsBackTheBackup() {
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString backup = media.filePath(QStringLiteral("Summer backup.mdb"));
    // The backup is made directly, without the window.
    QVERIFY(backupSessionFile(league.sessionPath(SessionId::Summer), backup).ok());
    const QByteArray saved = bytesOf(backup);
    // Emptying WeeklyMon changes the file, so that the restore has something to bring back.
    league.exec(SessionId::Summer, QStringLiteral("DELETE FROM WeeklyMon"));
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) != saved);

    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    // The window opens on the emptied Monday, with no rows.
    QCOMPARE(app.gridRows().size(), 0);

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(backup);
    answers.expectMessage(Answer::Ok);
    w->restoreSession();

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages[0].title, QStringLiteral("Restore Info - Summer Session"));
    QVERIFY(answers.messages[0].text.startsWith(
        QStringLiteral("This will restore the last backup of the session you are currently")));
    QCOMPARE(answers.messages[0].buttons, Buttons::OkCancel);
    QCOMPARE(answers.inputs[0].title, QStringLiteral("Restore - Summer Session"));
    QCOMPARE(answers.inputs[0].prompt,
             QStringLiteral("Enter the pathname for the backup you wish to restore. Example: "
                            "/home/keeper/SummerSession.mdb"));
    QCOMPARE(answers.inputs[0].defaultText, QStringLiteral("/home/keeper/SummerSession.mdb"));
    QCOMPARE(answers.messages[1],
             (MessageBoxSpec{QStringLiteral("Restore was successfull"), QStringLiteral("Restore"),
                             Buttons::Ok, Icon::Exclamation, DefaultButton::First}));
    // The session file equals the backup, and the backup is unchanged.
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == saved);
    QVERIFY(bytesOf(backup) == saved);
    // Only the three session files: the restore leaves no temporary or journal file in the league
    // folder.
    QCOMPARE(entries(league.path()),
             (QStringList{"FallSession.mdb", "SpringSession.mdb", "SummerSession.mdb"}));

    // The old window keeps its last contents until the session is chosen again.
    QCOMPARE(app.gridRows().size(), 0);
    QVERIFY(app.dialog() && app.dialog()->isVisible());
    QVERIFY(app.openSession(SessionId::Summer));
    QCOMPARE(app.gridRows().size(), 16);
}

// After a backup, Restore offers the file just written, also once the session is chosen again,
// and taking the offer restores it; another session still offers the example.
void MaintenanceTest::restoreOffersTheBackupJustMade() {
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    // A name with a space, in native separators; the input box must offer it back unchanged.
    const QString backup = QDir::toNativeSeparators(media.filePath(QStringLiteral("Mon 1.mdb")));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(backup);
    answers.expectMessage(Answer::Ok);
    w->backupSession();
    QVERIFY(answers.allAnswered());
    const QByteArray saved = bytesOf(backup);
    QVERIFY(!saved.isEmpty());
    league.exec(SessionId::Summer, QStringLiteral("DELETE FROM WeeklyMon"));

    // Choosing the session again must not lose the offer.
    w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    QCOMPARE(app.gridRows().size(), 0);
    answers.expectMessage(Answer::Ok);
    answers.expectInput(backup); // OK on the path offered
    answers.expectMessage(Answer::Ok);
    w->restoreSession();
    QVERIFY(answers.allAnswered());
    // The answers accumulate across commands, so last() is the latest prompt.
    QCOMPARE(answers.inputs.last().defaultText, backup);
    QCOMPARE(answers.messages.last().title, QStringLiteral("Restore"));
    QVERIFY(bytesOf(league.sessionPath(SessionId::Summer)) == saved);

    // Fall has had no backup, so it still offers the example path built from HOME.
    QVERIFY(app.openSession(SessionId::Fall));
    answers.expectMessage(Answer::Ok);
    answers.expectInput(QString()); // Cancel
    app.window()->restoreSession();
    QCOMPARE(answers.inputs.last().defaultText, QStringLiteral("/home/keeper/FallSession.mdb"));
}

void MaintenanceTest::copiesAreConsistentWhileAnotherProgramWrites() {
#ifndef Q_OS_UNIX
    QSKIP("the other program is a forked process");
#else
    LeagueFolder league(SessionContent::Demo);
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    QTemporaryDir media;
    // The file starts in one of the writer's states, so every sound copy is one of them.
    execOn(sessionFile, {"UPDATE WeeklyMon SET Score = 0", "UPDATE Monday SET Rating = 0",
                         "INSERT INTO Players (Players) VALUES ('writer 0')"});
    long before = -1;
    QCOMPARE(inconsistency(sessionFile, &before), QString());
    Writer writer(sessionFile);
    QVERIFY(writer.started());
    // Waits until the writer has committed at least once, so the backups overlap its work.
    while (before < 1)
        QCOMPARE(inconsistency(sessionFile, &before), QString());

    QStringList backups;
    QSet<long> states;
    for (int i = 0; i < 50; ++i) {
        const QString backup = media.filePath(QStringLiteral("backup %1.mdb").arg(i));
        // A refused backup is logged rather than failed, but it must leave no file behind.
        if (const Status s = backupSessionFile(sessionFile, backup); !s) {
            qInfo("refused: %s", qPrintable(s.error()));
            QVERIFY2(!QFileInfo::exists(backup), qPrintable(s.error()));
            continue;
        }
        long state = -1;
        const QString why = inconsistency(backup, &state);
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("backup %1: %2").arg(i).arg(why)));
        backups << backup;
        // Collects the distinct commits the backups caught, for the summary.
        states.insert(state);
    }
    QVERIFY(!backups.isEmpty());
    long after = -1;
    QCOMPARE(inconsistency(sessionFile, &after), QString());
    // after > before shows that commits happened while the copies were made.
    QVERIFY2(after > before, "the other program committed nothing during the backups");

    int restored = 0;
    for (int i = 0; i < 50; ++i) {
        // The restores cycle over the backups that succeeded.
        const QString& backup = backups[i % backups.size()];
        const QByteArray saved = bytesOf(backup);
        const Status s = restoreSessionFile(backup, sessionFile);
        // The restore only reads its backup.
        QVERIFY(bytesOf(backup) == saved);
        long state = -1;
        // Whether or not the restore went through, the session file must be in one state: the
        // backup's or one of the writer's.
        const QString why = inconsistency(sessionFile, &state);
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("restore %1 (%2): %3")
                                               .arg(i)
                                               .arg(s.ok() ? QStringLiteral("done") : s.error())
                                               .arg(why)));
        // Only restores that reported success are counted; at least one must have done so.
        restored += s.ok() ? 1 : 0;
    }
    QVERIFY(restored > 0);
    qInfo("%lld backups of %lld states, %d restores while the other program wrote",
          static_cast<long long>(backups.size()), static_cast<long long>(states.size()), restored);
#endif
}

void MaintenanceTest::aLogHeldForAReplacedFileIsNeverPlayedIn_data() {
    QTest::addColumn<QString>("use");
    QTest::newRow("backup of the session file") << "backup";
    QTest::newRow("the session opened") << "open";
    QTest::newRow("restore over it") << "restore";
}

// Another program keeps the session file open in write-ahead-log mode while a third renames
// another file over it; that program's next write goes to the log beside the new file. Nothing
// of this program takes that log for the new file's: each use is refused, naming the program.
void MaintenanceTest::aLogHeldForAReplacedFileIsNeverPlayedIn() {
    QFETCH(QString, use);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    const QString backup = media.filePath(QStringLiteral("backup.mdb"));
    const QString replacement = league.filePath(QStringLiteral("replacement.mdb"));
    // The replacement and the backup are copies of the session file made before the other program
    // opens it.
    QVERIFY(QFile::copy(sessionFile, replacement));
    QVERIFY(QFile::copy(sessionFile, backup));
    QProcess other;
    // The sqlite3 shell reads its commands from standard input.
    other.start(QStringLiteral("sqlite3"), {sessionFile});
    QVERIFY(other.waitForStarted());
    // WAL mode and a first insert; "ready" is echoed once both are done.
    other.write("PRAGMA journal_mode=WAL;\nINSERT INTO Players VALUES ('Before the rename');\n"
                "SELECT 'ready';\n");
    QByteArray answers;
    // readAll returns only what has arrived since the last call, so the output is gathered in
    // answers.
    auto answered = [&](const char* text) {
        answers += other.readAll();
        return answers.contains(text);
    };
    QTRY_VERIFY(answered("ready"));
    // rename replaces the name in one step. The shell keeps the file it has open, which now has no
    // name.
    QCOMPARE(::rename(QFile::encodeName(replacement).constData(),
                      QFile::encodeName(sessionFile).constData()),
             0);
    // This insert goes into SummerSession.mdb-wal, which now lies beside the replacement, a file
    // it does not belong to.
    other.write("INSERT INTO Players VALUES ('Written for the earlier file');\nSELECT 'done';\n");
    QTRY_VERIFY(answered("done"));
    // The stray log holds data.
    QVERIFY(QFileInfo(sessionFile + QStringLiteral("-wal")).size() > 0);
    const QByteArray file = bytesOf(sessionFile);

    QString said;
    if (use == "backup") {
        said = backupSessionFile(sessionFile, backup).error();
        // The backup existed as a copy from the start; afterwards it must be gone or lack the row.
        QVERIFY(!QFileInfo::exists(backup) ||
                !valuesOn(backup, QStringLiteral("SELECT Players FROM Players"))
                     .contains(QStringLiteral("Written for the earlier file")));
    } else if (use == "open") {
        Status s;
        QVERIFY(!Engine::instance().openDatabase(sessionFile, &s));
        said = s.error();
    } else {
        said = restoreSessionFile(backup, sessionFile).error();
    }
    // The message names the file, does not call it damaged, and names the shell with its process
    // id.
    QVERIFY2(said.contains(QStringLiteral("\"SummerSession.mdb\"")) && !said.contains("damaged") &&
                 said.contains(
                     QStringLiteral("the program \"sqlite3\" (process %1)").arg(other.processId())),
             qPrintable(said));
    // Whatever the use, the file's bytes are unchanged.
    QVERIFY(bytesOf(sessionFile) == file);
    // After the shell quits, the replacement must still lack the row written for the earlier file.
    other.write(".quit\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished());
    QVERIFY(!valuesOn(sessionFile, QStringLiteral("SELECT Players FROM Players"))
                 .contains(QStringLiteral("Written for the earlier file")));
}

void MaintenanceTest::newestRowsOfAWriteAheadLogAreCopied_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("backup of a session file with a log") << Command::Backup;
    QTest::newRow("restore of a backup with a log") << Command::Restore;
}

void MaintenanceTest::newestRowsOfAWriteAheadLogAreCopied() {
    QFETCH(Command, command);
    const bool restore = command == Command::Restore;
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    const QString backup = media.filePath(QStringLiteral("backup.mdb"));
    QVERIFY(QFile::copy(league.sessionPath(SessionId::Spring), backup));
    // For a backup the log lies beside the session file and the copy goes to media. For a restore
    // it lies beside the backup, a copy of Spring, and the copy goes onto the session file.
    const QString logged = restore ? backup : sessionFile;
    const QString target = restore ? sessionFile : backup;

    // While this connection stays open, the newest row lives only in the log beside the file.
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(logged, sqlite::OpenMode::ReadWrite, 5000, &db).ok());
    // wal_autocheckpoint=0 keeps the log from being folded into the file, so while db stays open
    // the new row exists only in the -wal file.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA wal_autocheckpoint=0",
                            "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES ('77', "
                            "'Only in the log', 3)"})
        QVERIFY(sqlite::run(db, QLatin1String(sql), {}).ok());
    QVERIFY(QFileInfo(logged + QStringLiteral("-wal")).size() > 0);

    const Status s =
        restore ? restoreSessionFile(backup, sessionFile) : backupSessionFile(sessionFile, backup);
    QVERIFY2(s.ok(), qPrintable(s.error()));
    // The copy holds the row and is complete by itself, without a log of its own.
    QCOMPARE(valuesOn(target, QStringLiteral("SELECT Opponent FROM WeeklyMon WHERE Week = '77'")),
             QStringList{"Only in the log"});
    // The copy's journal mode is delete, not wal, so it opens without any log.
    QCOMPARE(valuesOn(target, QStringLiteral("PRAGMA journal_mode")), QStringList{"delete"});
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("-wal")));
    // db is closed only after the checks, so the log existed for the whole copy.
    sqlite::close(db);
    QVERIFY(checkBackupFile(target).ok());
}

void MaintenanceTest::specialFilesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("place");
    for (const char* kind :
         {"named pipe", "device", "folder", "socket", "dangling link", "link chain"}) {
        for (const char* place : {"open", "restore", "backup"})
            QTest::addRow("%s at %s", kind, place) << kind << place;
    }
}

// Nothing that is not a regular file is opened, read or written over: a pipe would wait for a
// writer for ever and a device would take the copy. A chain of links to a file is that file.
void MaintenanceTest::specialFilesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, place);
    // Only the chain of links is accepted, because it ends at a regular file.
    const bool accepted = kind == QLatin1String("link chain");
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    const QString good = league.sessionPath(SessionId::Spring);
    // For "open" the special file takes the session file's own place; otherwise it is backup.mdb
    // in media.
    const QString special =
        place == QLatin1String("open") ? sessionFile : media.filePath(QStringLiteral("backup.mdb"));
    // The session file is removed so that the special file can take its name.
    if (place == QLatin1String("open"))
        QVERIFY(QFile::remove(sessionFile));
    if (!makeSpecial(kind, special, good))
        QSKIP("this system cannot make that kind of file here");
    // Recorded so that the test can show the refusal left it as it was.
    const QString before = standing(special);
    // Read only when it is a file: reading a pipe or a device would not end.
    const QByteArray session = place == QLatin1String("open") ? QByteArray() : bytesOf(sessionFile);

    Status status;
    if (place == QLatin1String("open")) {
        AppDriver app;
        ScriptedPrompts answers;
        // One message is expected when the file is refused; none when the chain opens.
        if (!accepted)
            answers.expectMessage(Answer::Ok);
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        QVERIFY(answers.allAnswered());
        QCOMPARE(w != nullptr, accepted);
        if (accepted) {
            // Opening through the chain shows Spring's weekly rows.
            QCOMPARE(app.gridRows().size(),
                     valuesOn(good, QStringLiteral("SELECT Week FROM WeeklyMon")).size());
        } else {
            // The message is wrapped in a Status so that the check below applies to every place.
            status = Status::failure(answers.messages.value(0).text);
            QVERIFY(app.dialog() && app.dialog()->isVisible());
        }
    } else if (place == QLatin1String("restore")) {
        status = restoreSessionFile(special, sessionFile);
        // An accepted restore gives the session file Spring's bytes; a refused one leaves the
        // session file unchanged.
        QVERIFY(bytesOf(sessionFile) == (status.ok() ? bytesOf(good) : session));
    } else {
        status = backupSessionFile(sessionFile, special);
        if (accepted)
            QVERIFY(bytesOf(media.filePath(QStringLiteral("real.mdb"))) == session);
    }
    QVERIFY2(status.ok() == accepted, qPrintable(status.error()));
    if (!accepted)
        QVERIFY2(status.error().contains(QStringLiteral("is %1, not a file").arg(kindWords(kind))),
                 qPrintable(status.error()));
    QCOMPARE(standing(special), before);
    // No temporary file is left in media.
    QVERIFY(entries(media.path()).filter(QStringLiteral(".tmp")).isEmpty());
}

void MaintenanceTest::backupThroughALinkChainWritesTheFinalFile() {
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString real = media.filePath(QStringLiteral("real.mdb"));
    const QString link2 = media.filePath(QStringLiteral("link2.mdb"));
    const QString link1 = media.filePath(QStringLiteral("link1.mdb"));
    QVERIFY(QFile::copy(league.sessionPath(SessionId::Spring), real));
    // The chain is link1 → link2 → real.
    QVERIFY(QFile::link(real, link2));
    QVERIFY(QFile::link(link2, link1));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(link1);
    answers.expectMessage(Answer::Ok);
    w->backupSession();
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages.value(1).text, QStringLiteral("Backup was successfull"));

    // The backup lands in the final file.
    QVERIFY(bytesOf(real) == bytesOf(league.sessionPath(SessionId::Summer)));
    // The links stay links, pointing where they did.
    QCOMPARE(QFileInfo(link1).symLinkTarget(), link2);
    QVERIFY(QFileInfo(link2).isSymLink());
    QCOMPARE(entries(media.path()), (QStringList{"link1.mdb", "link2.mdb", "real.mdb"}));
}

void MaintenanceTest::backupOntoTheSessionFileItselfIsRefused_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("typed"); // "@" stands for the media folder
    QTest::newRow("backup, the full path") << Command::Backup << "SESSION";
    // A bare file name, taken relative to the working folder.
    QTest::newRow("backup, relative to the working folder")
        << Command::Backup << "SummerSession.mdb";
    QTest::newRow("backup, through a link") << Command::Backup << "@/link.mdb";
    // A second name for the same file.
    QTest::newRow("backup, a hard link") << Command::Backup << "@/hard.mdb";
    QTest::newRow("restore, the full path") << Command::Restore << "SESSION";
}

void MaintenanceTest::backupOntoTheSessionFileItselfIsRefused() {
    QFETCH(Command, command);
    QFETCH(QString, typed);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    QVERIFY(QFile::link(sessionFile, media.filePath(QStringLiteral("link.mdb"))));
#ifdef Q_OS_UNIX
    // link(2) makes hard.mdb the same file under another name, so comparing names alone cannot
    // tell that it is the session file.
    QCOMPARE(::link(QFile::encodeName(sessionFile).constData(),
                    QFile::encodeName(media.filePath(QStringLiteral("hard.mdb"))).constData()),
             0);
#endif
    // "SESSION" and "@" in the typed text become the real paths.
    typed.replace(QStringLiteral("SESSION"), sessionFile);
    typed.replace(QStringLiteral("@"), media.path());
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const QByteArray session = bytesOf(sessionFile);
    const int open = Engine::instance().openDatabaseCount();

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectInput(typed);
    answers.expectMessage(Answer::Ok);
    run(w, command);
    QVERIFY(answers.allAnswered());
    const bool backup = command == Command::Backup;
    verifyFailureBox(answers.messages.value(1), backup ? kBackupFailed : kRestoreFailed,
                     backup ? QStringLiteral("Backup Failed") : QStringLiteral("Restore Failed"),
                     QStringLiteral("is the session file itself"));
    // The message names either the session file or the name typed.
    QVERIFY2(answers.messages.value(1).text.contains(QStringLiteral("SummerSession.mdb")) ||
                 answers.messages.value(1).text.contains(QFileInfo(typed).fileName()),
             qPrintable(answers.messages.value(1).text));
    // Nothing was closed or copied: the window goes on working on the same file.
    QCOMPARE(Engine::instance().openDatabaseCount(), open);
    QVERIFY(boundSource(w, "Data1")->isOpen());
    QVERIFY(bytesOf(sessionFile) == session);
    QVERIFY(!app.dialog());
    QVERIFY(w->weeklyView().ok());
    QCOMPARE(app.gridRows().size(), 16);
}

void MaintenanceTest::unsoundSessionFilesAreRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("atOpen");    // what the message says; empty: it opens
    QTest::addColumn<QString>("atRestore"); // likewise for a restore from it
    const QString incomplete = QStringLiteral("is not a complete session file: ");
    // WeeklyMon rebuilt with other column names is refused, naming the columns it lacks.
    QTest::newRow("a table with other columns")
        << "columns" << incomplete + "the table WeeklyMon lacks the columns Week, Opponent, Score."
        << incomplete + "the table WeeklyMon lacks the columns Week, Opponent, Score.";
    // The same names in other cases open and restore.
    QTest::newRow("names in another case") << "case" << QString() << QString();
    // A Monday table without row ids is refused.
    QTest::newRow("a table without row ids")
        << "without rowid" << incomplete + "the table Monday has no row ids"
        << incomplete + "the table Monday has no row ids";
    QTest::newRow("a damaged page") << "page"
                                    << "is damaged"
                                    << "is damaged";
    QTest::newRow("cut short") << "cut"
                               << "is damaged: the file is cut short."
                               << "is damaged: the file is cut short.";
    // A file under another program's exclusive transaction is refused as in use.
    QTest::newRow("locked by another program") << "locked"
                                               << "is in use by another program"
                                               << "is in use by another program";
    // Where it can be written, the engine finishes the undoing of the change; a restore only
    // reads its backup and so leaves that to the user.
    QTest::newRow("a change left unfinished")
        << "unfinished" << QString() << "was left unfinished by a program that stopped";
}

void MaintenanceTest::unsoundSessionFilesAreRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, atOpen);
    QFETCH(QString, atRestore);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    const QString sessionFile = league.sessionPath(SessionId::Summer);
    const QString unsound = media.filePath(QStringLiteral("unsound.mdb"));
    QVERIFY(QFile::copy(sessionFile, unsound));
    // The opponents in rowid order, kept to compare with after a rolled-back change.
    const QStringList opponents =
        valuesOn(unsound, QStringLiteral("SELECT Opponent FROM WeeklyMon ORDER BY rowid"));
    QVERIFY(!opponents.isEmpty());

    sqlite3* holder = nullptr; // the other program's connection, for a locked file
    if (kind == QLatin1String("columns")) {
        // WeeklyMon is dropped and recreated with other column names.
        execOn(unsound, {"DROP TABLE WeeklyMon",
                         "CREATE TABLE WeeklyMon (Wk TEXT, Opp TEXT, Points NUMERIC)"});
    } else if (kind == QLatin1String("case")) {
        // The table is renamed away, recreated with the same names in other cases, its rows copied
        // back, and the old one dropped.
        execOn(unsound, {"ALTER TABLE WeeklyMon RENAME TO wm",
                         "CREATE TABLE weeklymon (WEEK "
                         "TEXT, opponent TEXT, SCORE NUMERIC)",
                         "INSERT INTO weeklymon SELECT * FROM wm", "DROP TABLE wm"});
    } else if (kind == QLatin1String("without rowid")) {
        // Monday is recreated as WITHOUT ROWID, with its columns unchanged.
        execOn(unsound, {"DROP TABLE Monday",
                         "CREATE TABLE Monday (Match NUMERIC, Player TEXT, Rating NUMERIC, "
                         "Opponent TEXT, OPRating NUMERIC, Race TEXT, Score NUMERIC, WinLose "
                         "TEXT, Week TEXT, PRIMARY KEY (Week, Match, Player)) WITHOUT ROWID"});
    } else if (kind == QLatin1String("page")) {
        // The cell pointers of the match table's first page point outside the page.
        const int pageSize = valuesOn(unsound, QStringLiteral("PRAGMA page_size")).value(0).toInt();
        const int root = valuesOn(unsound, QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                          "WHERE name = 'Monday'"))
                             .value(0)
                             .toInt();
        // root > 1 keeps the write off page 1, which also holds the file header.
        QVERIFY(pageSize > 0 && root > 1);
        QFile f(unsound);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page root starts at (root - 1) × pageSize. Sixteen bytes
        // of 0xff are written from 12 bytes into it.
        QVERIFY(f.seek(qint64(root - 1) * pageSize + 12));
        QVERIFY(f.write(QByteArray(16, '\xff')) == 16);
    } else if (kind == QLatin1String("cut")) {
        const QByteArray all = bytesOf(unsound);
        // The first half of the file.
        writeFile(unsound, all.left(all.size() / 2));
    } else if (kind == QLatin1String("locked")) {
        // A short engine wait of 100 makes the locked file be reported promptly, while holder
        // keeps an exclusive transaction open.
        Engine::instance().setBusyTimeout(100);
        QVERIFY(sqlite::open(unsound, sqlite::OpenMode::ReadWrite, 100, &holder).ok());
        QVERIFY(sqlite::run(holder, QStringLiteral("BEGIN EXCLUSIVE"), {}).ok());
    } else if (kind == QLatin1String("unfinished")) {
#ifdef Q_OS_UNIX
        // A program that stops in the middle of a change leaves its journal behind.
        const pid_t child = ::fork();
        if (child == 0) {
            sqlite3* db = nullptr;
            // The child works as in the journal row of restoreRefusesWhatIsNoSessionFile: a small
            // cache writes changes into the file, and _exit leaves the journal.
            if (sqlite::open(unsound, sqlite::OpenMode::ReadWrite, 1000, &db).ok())
                sqlite3_exec(db,
                             "PRAGMA cache_size=10; BEGIN; UPDATE WeeklyMon SET Opponent = "
                             "'half done'; UPDATE Players SET Players = hex(randomblob(4000));",
                             nullptr, nullptr, nullptr);
            ::_exit(0);
        }
        QVERIFY(child > 0);
        ::waitpid(child, nullptr, 0);
        // The journal exists and holds data.
        QVERIFY(QFileInfo(unsound + QStringLiteral("-journal")).size() > 0);
#else
        QSKIP("needs a process that stops half-way");
#endif
    }

    // Restore from it: refused with its words, the session file untouched.
    const QByteArray session = bytesOf(sessionFile);
    // The restore runs first, on the file as prepared.
    const Status restored = restoreSessionFile(unsound, sessionFile);
    QVERIFY2(restored.ok() == atRestore.isEmpty(), qPrintable(restored.error()));
    // contains("") is true, so on rows where the restore succeeds this check passes.
    QVERIFY2(restored.error().contains(atRestore), qPrintable(restored.error()));
    if (!restored.ok())
        QVERIFY(bytesOf(sessionFile) == session);

    // Open it as the session file.
    QVERIFY(QFile::remove(sessionFile));
    if (kind == QLatin1String("locked") || kind == QLatin1String("unfinished")) {
        // It stays where its lock or its journal is.
        QVERIFY(QFile::link(unsound, sessionFile));
    } else {
        // A plain copy for the other kinds.
        QVERIFY(QFile::copy(unsound, sessionFile));
    }
    {
        AppDriver app;
        ScriptedPrompts answers;
        if (!atOpen.isEmpty())
            answers.expectMessage(Answer::Ok);
        // The user is told first that the file and its journal are kept as they were found.
        if (kind == QLatin1String("unfinished"))
            answers.expectMessage(Answer::Ok);
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        QVERIFY(answers.allAnswered());
        // The notice names the copy kept before recovery.
        if (kind == QLatin1String("unfinished")) {
            const QString notice = answers.messages.value(0).text;
            QVERIFY2(notice.contains(QStringLiteral("was left unfinished")) &&
                         notice.contains(QStringLiteral("unsound.before-recovery-")),
                     qPrintable(notice));
        }
        // The open fails exactly when a message for it is expected.
        QCOMPARE(w != nullptr, atOpen.isEmpty());
        if (!atOpen.isEmpty()) {
            const QString text = answers.messages.value(0).text;
            QVERIFY2(text.contains(atOpen) && text.contains(QStringLiteral("SummerSession.mdb")),
                     qPrintable(text));
            QVERIFY(app.dialog() && app.dialog()->isVisible());
        } else {
            // The opened file shows as many weekly rows as unsound.mdb had.
            QCOMPARE(app.gridRows().size(), opponents.size());
        }
    }
    if (kind == QLatin1String("unfinished")) {
        // The half-done change was undone, not taken for damage.
        QCOMPARE(valuesOn(unsound, QStringLiteral("SELECT Opponent FROM WeeklyMon ORDER BY rowid")),
                 opponents);
        QVERIFY(!QFileInfo::exists(unsound + QStringLiteral("-journal")));
    }
    // holder is null except for the locked row.
    sqlite::close(holder);
    // Runs on every row, including those that never shortened the wait.
    Engine::instance().setBusyTimeout(3000);
}

void MaintenanceTest::clearEmptiesOnlyTheNight_data() {
    QTest::addColumn<NightId>("night");
    QTest::addColumn<QStringList>("emptied");
    QTest::newRow("Monday") << NightId::Monday << QStringList{"WeeklyMon", "Monday"};
    QTest::newRow("Tuesday") << NightId::Tuesday << QStringList{"WeeklyTues", "Tuesday"};
    QTest::newRow("Wednesday") << NightId::Wednesday << QStringList{"WeeklyWed", "Wednesday"};
    QTest::newRow("Thursday") << NightId::Thursday << QStringList{"WeeklyThur", "Thursday"};
    QTest::newRow("Sunday") << NightId::Sunday << QStringList{"WeeklySun", "Sunday"};
}

void MaintenanceTest::clearEmptiesOnlyTheNight() {
    QFETCH(NightId, night);
    QFETCH(QStringList, emptied);
    LeagueFolder league(SessionContent::Demo);
    // Spring is filled so that each table has rows.
    fillEveryNight(league, SessionId::Spring);
    QMap<QString, int> expected = rowCounts(league, SessionId::Spring);
    for (const QString& t : emptied) {
        // Each table to be emptied must have had rows, so that the zero is a change.
        QVERIFY(expected[t] > 0);
        expected[t] = 0;
    }
    // Summer, a control that no clear of Spring may touch.
    const QMap<QString, int> summer = rowCounts(league, SessionId::Summer);

    const Status s = clearNight(league.sessionPath(SessionId::Spring), night);
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(rowCounts(league, SessionId::Spring), expected);
    QCOMPARE(rowCounts(league, SessionId::Summer), summer);
    // clearNight leaves no database open.
    QCOMPARE(Engine::instance().openDatabaseCount(), 0);

    // A night already empty clears without complaint.
    QVERIFY(clearNight(league.sessionPath(SessionId::Spring), night).ok());
    QCOMPARE(rowCounts(league, SessionId::Spring), expected);
}

void MaintenanceTest::clearDialogTextAndOk() {
    LeagueFolder league(SessionContent::Demo);
    fillEveryNight(league, SessionId::Fall);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    QVERIFY(w);
    // Option3 chooses Wednesday, the night named when the dialog opens.
    AppDriver::click(w, "Option3"); // Wed
    w->clearSession();

    ClearDialog* dialog = ClearDialog::of(w);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The dialog is not modal, so the main window's night options stay clickable while it is open.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Clear Records"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("This will permanently remove all records on Wednesday of Fall "
                            "Session. It is recommended you have a current backup before "
                            "proceeding."));

    // Thursday, chosen with the dialog open, is the night OK clears.
    AppDriver::click(w, "Option4");
    // Expected counts with Thursday's two tables emptied and all other tables untouched.
    QMap<QString, int> expected = rowCounts(league, SessionId::Fall);
    expected[QStringLiteral("WeeklyThur")] = 0;
    expected[QStringLiteral("Thursday")] = 0;
    const QStringList grid = app.gridRows();
    QVERIFY(!grid.isEmpty());
    ScriptedPrompts answers; // no prompt expected
    AppDriver::click(dialog, "OKButton");

    QCOMPARE(rowCounts(league, SessionId::Fall), expected);
    // After OK the dialog is gone.
    QVERIFY(!ClearDialog::of(w));
    // The window shows the night as it now is rather than the removed records.
    QVERIFY(app.gridRows().isEmpty());
    // The window shows Thursday, the night just cleared.
    QCOMPARE(w->state().shownDayName, QStringLiteral("Thursday"));
    QVERIFY(boundSource(w, "Data1")->isOpen());
}

void MaintenanceTest::clearDialogNamesWhatOkClears_data() {
    QTest::addColumn<SessionId>("session");
    QTest::addColumn<NightId>("night");
    QTest::addColumn<NightId>("other");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("otherText");
    const std::pair<SessionId, const char*> sessions[] = {{SessionId::Summer, "Summer Session"},
                                                          {SessionId::Spring, "Spring Session"},
                                                          {SessionId::Fall, "Fall Session"}};
    const std::pair<NightId, const char*> nights[] = {{NightId::Monday, "Monday"},
                                                      {NightId::Tuesday, "Tuesday"},
                                                      {NightId::Wednesday, "Wednesday"},
                                                      {NightId::Thursday, "Thursday"},
                                                      {NightId::Sunday, "Sunday"}};
    const auto text = [](const char* day, const char* name) {
        return QStringLiteral("This will permanently remove all records on %1 of %2. It is "
                              "recommended you have a current backup before proceeding.")
            .arg(QLatin1String(day), QLatin1String(name));
    };
    for (const auto& [id, name] : sessions) {
        for (size_t i = 0; i < std::size(nights); ++i) {
            const auto& [n, day] = nights[i];
            // other is two nights along, wrapping around: Monday pairs with Wednesday, Thursday
            // with Monday, and Sunday with Tuesday. Three sessions by five nights make fifteen
            // rows.
            const auto& [other, otherDay] = nights[(i + 2) % std::size(nights)];
            QTest::addRow("%s %s", day, name)
                << id << n << other << text(day, name) << text(otherDay, name);
        }
    }
}

// The dialog's text always names the night OK clears: when first shown, after another night is
// chosen with the dialog open, and when shown again after Cancel and a change of night.
void MaintenanceTest::clearDialogNamesWhatOkClears() {
    QFETCH(SessionId, session);
    QFETCH(NightId, night);
    QFETCH(NightId, other);
    QFETCH(QString, text);
    QFETCH(QString, otherText);
    LeagueFolder league(SessionContent::Demo);
    fillEveryNight(league, session);
    AppDriver app;
    frmQuillmoor* w = app.openSession(session);
    QVERIFY(w);
    const auto textOf = [](ClearDialog* d) {
        return d->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    };
    // nightOptionName gives the object name of the option for a night.
    AppDriver::click(w, nightOptionName(night));
    AppDriver::chooseMenu(w, "mnuClear");
    ClearDialog* dialog = ClearDialog::of(w);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(textOf(dialog), text);

    // Choosing another night while the dialog is open changes its text.
    AppDriver::click(w, nightOptionName(other));
    QCOMPARE(textOf(dialog), otherText);
    // Cancel hides the dialog but keeps it.
    AppDriver::click(dialog, "CancelButton");
    QVERIFY(!dialog->isVisible());
    AppDriver::click(w, nightOptionName(night));
    AppDriver::chooseMenu(w, "mnuClear");
    // The same object is shown again, with the text for the night chosen now.
    QCOMPARE(ClearDialog::of(w), dialog);
    QCOMPARE(textOf(dialog), text);

    QMap<QString, int> expected = rowCounts(league, session);
    // tallowby::night gives the table names of the night the dialog was last opened for.
    expected[QLatin1String(tallowby::night(night).weeklyTable)] = 0;
    expected[QLatin1String(tallowby::night(night).matchTable)] = 0;
    AppDriver::click(dialog, "OKButton");
    QCOMPARE(rowCounts(league, session), expected);
    QVERIFY(!ClearDialog::of(w));
    QVERIFY(app.gridRows().isEmpty());

    // Unloaded by OK: the next Clear Session makes a new dialog.
    AppDriver::chooseMenu(w, "mnuClear");
    // After OK, a new dialog object is made.
    QVERIFY(ClearDialog::of(w) && ClearDialog::of(w) != dialog);
    QCOMPARE(textOf(ClearDialog::of(w)), text);
}

void MaintenanceTest::clearDialogKeysNeverClear_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // Three keys on each of three foci make nine rows. Label1 is not a push button, so for it the
    // dialog itself takes the focus.
    for (const char* focus : {"OKButton", "CancelButton", "Label1"}) {
        QTest::addRow("Return on %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Return);
        QTest::addRow("Enter on %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Enter);
        QTest::addRow("Esc on %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Escape);
    }
}

// Enter and Esc cancel, wherever the focus is; only a click on OK clears.
void MaintenanceTest::clearDialogKeysNeverClear() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    const QMap<QString, int> before = rowCounts(league, SessionId::Summer);
    QVERIFY(before[QStringLiteral("WeeklyMon")] > 0);
    AppDriver::chooseMenu(w, "mnuClear");
    ClearDialog* dialog = ClearDialog::of(w);
    QVERIFY(dialog);
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("OKButton"));
    // Cancel is the default and OK is not, so Return and Enter go to Cancel.
    QVERIFY(!ok->isDefault());
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("CancelButton"))->isDefault());
    // In a dialog, an autoDefault push button becomes the default when it gets the focus; the
    // check below shows that OK stays non-default even so.
    if (auto* button = dialog->findChild<QPushButton*>(focus))
        button->setFocus(Qt::TabFocusReason);
    else
        dialog->setFocus(Qt::OtherFocusReason);
    QVERIFY(!ok->isDefault());

    // The key goes to the focused widget, or to the dialog when nothing in it has focus.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key(key));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(ClearDialog::of(w), dialog); // hidden, as Cancel leaves it
    QCOMPARE(rowCounts(league, SessionId::Summer), before);
    // The grid still shows the demo's 16 weekly rows.
    QCOMPARE(app.gridRows().size(), 16);
}

// After OK no figure of the removed records stays on the window, nor a removed match in the
// Edit Games panel.
void MaintenanceTest::clearShowsTheEmptiedNight() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    // The points view fills Label5.
    AppDriver::chooseMenu(w, "mnuPoints");
    QVERIFY(!label(w, "Label5")->text().isEmpty());
    // A double-click on the first cell opens the week's matches.
    app.doubleClickCell(0, 0);
    QVERIFY(w->state().weekMatches);
    // Clicking a match row fills Text5.
    app.clickCell(0, 1);
    QVERIFY(!lineEdit(w, "Text5")->text().isEmpty());
    // Player Stats and then Points fill Label23 and Label33.
    AppDriver::click(w, "Command1"); // Player Stats
    AppDriver::click(w, "cmdPoints");
    QVERIFY(w->state().playerStats);
    QVERIFY(!label(w, "Label23")->text().isEmpty());
    QVERIFY(!label(w, "Label33")->text().isEmpty());

    AppDriver::chooseMenu(w, "mnuClear");
    ScriptedPrompts answers; // no prompt expected
    AppDriver::click(ClearDialog::of(w), "OKButton");
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(app.gridRows().isEmpty());
    const WindowState st = w->state();
    QVERIFY(!st.weekMatches && !st.playerStats);
    // The window stays on Monday, the night it was on.
    QCOMPARE(st.shownDayName, QStringLiteral("Monday"));
    for (const char* name : {"Label5", "Label29", "Label23", "Label24", "Label25", "Label26",
                             "Label27", "Label28", "Label31", "Label33"})
        QVERIFY2(label(w, name)->text().isEmpty(), name);
    QVERIFY(lineEdit(w, "Text5")->text().isEmpty());
    // Text5 is empty and read-only, so a removed match cannot be edited.
    QVERIFY(lineEdit(w, "Text5")->isReadOnly());
}

void MaintenanceTest::pendingEditIsWrittenBeforeClear_data() {
    QTest::addColumn<QString>("meanwhile"); // by another connection, after the typing
    QTest::addColumn<int>("goOn");          // the answer to the question; -1: none asked
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("roster"); // the edited name afterwards
    // With nothing in the way, the edit is written (Players becomes STALE) before the night is
    // cleared.
    QTest::newRow("written, then the night cleared") << QString() << -1 << true << "STALE";
    // The record changes under the edit. Yes clears the night and drops the edit, leaving Anne.
    QTest::newRow("record changed meanwhile, cleared anyway")
        << "UPDATE Players SET Players = 'Anne'" << int(Answer::Yes) << true << "Anne";
    // No keeps the night, the dialog and the typed text.
    QTest::newRow("record changed meanwhile, clear given up")
        << "UPDATE Players SET Players = 'Anne'" << int(Answer::No) << false << "Anne";
}

// A typed edit is written before Clear, as before Backup; one that cannot be written is told,
// and the user decides whether the clear goes on.
void MaintenanceTest::pendingEditIsWrittenBeforeClear() {
    QFETCH(QString, meanwhile);
    QFETCH(int, goOn);
    QFETCH(bool, cleared);
    QFETCH(QString, roster);
    LeagueFolder league;
    // One Wednesday weekly row and one Players row, 'Ann'.
    league.exec(SessionId::Summer, "INSERT INTO WeeklyWed VALUES ('1','Jets',6)");
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Ann')");
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    AppDriver::click(w, "Option3"); // Wed
    // Add/Edit on Toolbar1 opens the Players record; Text14 holds the name being edited.
    AppDriver::click(control(w, "Toolbar1"), "Add/Edit");
    typeInto(lineEdit(w, "Text14"), QStringLiteral("STALE"));
    // Another connection changes the record after the typing and before the clear.
    if (!meanwhile.isEmpty())
        league.exec(SessionId::Summer, meanwhile);
    AppDriver::chooseMenu(w, "mnuClear");
    ClearDialog* dialog = ClearDialog::of(w);
    QVERIFY(dialog);

    ScriptedPrompts answers;
    if (goOn >= 0)
        answers.expectMessage(Answer(goOn));
    AppDriver::click(dialog, "OKButton");
    QVERIFY(answers.allAnswered());
    if (goOn >= 0) {
        QCOMPARE(answers.messages.size(), 1);
        const QString text = answers.messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("changed or replaced meanwhile")) &&
                     text.endsWith(QStringLiteral("Clear anyway and lose the edit?")),
                 qPrintable(text));
    }
    // The single Players row holds the name the row expects.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Players FROM Players"), QStringList{roster});
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM WeeklyWed"),
             QStringList{cleared ? "0" : "1"});
    // The dialog is gone exactly when the night was cleared.
    QCOMPARE(ClearDialog::of(w) == nullptr, cleared);
    if (!cleared) {
        QVERIFY(dialog->isVisible());
        QCOMPARE(lineEdit(w, "Text14")->text(), QStringLiteral("STALE"));
    }
}

void MaintenanceTest::staleEditNeverLandsOnAnotherRecord_data() {
    QTest::addColumn<QStringList>("meanwhile"); // by another connection; ? is the edited rowid
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("after");
    // The record is deleted, and only Jets remains.
    QTest::newRow("record deleted")
        << QStringList{"DELETE FROM WeeklyMon WHERE rowid = ?"}
        << "The record was removed meanwhile" << QStringList{"2|Jets|9"};
    // The edited rowid is given to a new record, and the edit must not overwrite Real Opp.
    QTest::newRow("table emptied, its rowid given to a new record")
        << QStringList{"DELETE FROM WeeklyMon",
                       "INSERT INTO WeeklyMon (rowid, Week, Opponent, Score) "
                       "VALUES (?, '1', 'Real Opp', 7)"}
        << "The record was changed or replaced meanwhile" << QStringList{"1|Real Opp|7"};
    // The inserted week 3 first gets a new rowid and then takes the edited one, so it sorts first.
    QTest::newRow("rows deleted and added, the rowid taken again")
        << QStringList{"DELETE FROM WeeklyMon WHERE rowid = ?",
                       "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES ('3', 'Cues', 5)",
                       "UPDATE WeeklyMon SET rowid = ? WHERE Week = '3'"}
        << "The record was changed or replaced meanwhile" << QStringList{"3|Cues|5", "2|Jets|9"};
    // The same rowid with a changed score: "1|Sharks|15" stays, and Opponent is not replaced by
    // STALE.
    QTest::newRow("same record, its score changed")
        << QStringList{"UPDATE WeeklyMon SET Score = 15 WHERE rowid = ?"}
        << "The record was changed or replaced meanwhile" << QStringList{"1|Sharks|15", "2|Jets|9"};
}

// Another program deletes and adds rows while an edit is pending: Save writes nothing on a record
// that is not the one read, says so, and leaves what was typed in view; the window goes on.
void MaintenanceTest::staleEditNeverLandsOnAnotherRecord() {
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, reason);
    QFETCH(QStringList, after);
    LeagueFolder league;
    AppDriver app;
    frmQuillmoor* w = editWeekOne(league, app);
    QVERIFY(w);
    // The rowid of the record read for editing, bound to each ? in the statements.
    const qint64 rowid = boundSource(w, "Data1")->currentRowid();
    typeInto(lineEdit(w, "Text2"), QStringLiteral("STALE"));
    // Statements with a ? get the rowid; the others run without values.
    for (const QString& statement : meanwhile)
        league.exec(SessionId::Summer, statement,
                    statement.contains(QLatin1Char('?')) ? QVariantList{rowid} : QVariantList{});

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    // The Save button on Toolbar2, clicked with the mouse.
    auto* save = control<QToolBar>(w, "Toolbar2")->findChild<QToolButton*>(QStringLiteral("Save"));
    QVERIFY(save && save->isVisible());
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].text.contains(reason), qPrintable(answers.messages[0].text));
    QCOMPARE(answers.messages[0].icon, Icon::Critical);
    // The table holds exactly the rows the row expects: nothing of the edit reached it.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon ORDER BY rowid"), after);
    QCOMPARE(lineEdit(w, "Text2")->text(), QStringLiteral("STALE"));

    // Not a dead end: the edit was given up, so the view is shown at once, as the file is.
    AppDriver::chooseMenu(w, "mnuWeeklyView");
    // Changing to the weekly view asks nothing more.
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(app.gridRows().size(), after.size());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon ORDER BY rowid"), after);
}

void MaintenanceTest::failedClearKeepsBothTables_data() {
    QTest::addColumn<QString>("guarded");
    QTest::newRow("weekly table refuses") << "WeeklyThur";
    // The weekly rows are deleted first; then the match table refuses, and both tables must come
    // back.
    QTest::newRow("match table refuses, after the weekly rows went") << "Thursday";
}

void MaintenanceTest::failedClearKeepsBothTables() {
    QFETCH(QString, guarded);
    LeagueFolder league(SessionContent::Demo);
    fillEveryNight(league, SessionId::Fall);
    // The program runs nothing a file holds and refuses a file whose indexes compute, so the
    // refusal comes from a value longer than the program's connections allow, which another
    // program put into an indexed column once the session was open: deleting its row has to
    // read it for the index's key.
    league.exec(SessionId::Fall,
                QStringLiteral("CREATE INDEX guard ON \"%1\" (Week)").arg(guarded));
    // Counted before the window opens.
    const QMap<QString, int> before = rowCounts(league, SessionId::Fall);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    QVERIFY(w);
    // Option4 chooses Thursday.
    AppDriver::click(w, "Option4"); // Thurs
    // In SQLite's printf, the precision repeats %c's character, so each row of the guarded table
    // gets a Week of 200000 '9's after the window has opened.
    league.exec(
        SessionId::Fall,
        QStringLiteral("UPDATE \"%1\" SET Week = printf('%.*c', 200000, '9')").arg(guarded));
    w->clearSession();
    ClearDialog* dialog = ClearDialog::of(w);
    QVERIFY(dialog);

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    AppDriver::click(dialog, "OKButton");

    QVERIFY(answers.allAnswered());
    QCOMPARE(answers.messages.size(), 1);
    const MessageBoxSpec& box = answers.messages[0];
    QCOMPARE(box.title, QStringLiteral("Clear Records"));
    QCOMPARE(box.icon, Icon::Critical);
    // The box names Thursday, then, on a line of its own, the table and the reason.
    QVERIFY2(
        box.text.contains(QStringLiteral("Thursday")) &&
            box.text.contains(
                QStringLiteral("\nthe table %1 holds a value longer than any name").arg(guarded)),
        qPrintable(box.text));
    // All rows of both tables are still there: the deletes were undone together.
    QCOMPARE(rowCounts(league, SessionId::Fall), before);
    // The dialog is gone even though the clear failed.
    QVERIFY(!ClearDialog::of(w));
}

// QTEST_MAIN supplies main, which creates the application and runs the slots of MaintenanceTest.
QTEST_MAIN(MaintenanceTest)
#include "test_maintenance.moc"
