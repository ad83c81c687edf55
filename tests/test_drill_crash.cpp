// Killed at any point: Backup, Restore, an edit being written, a Match Night save and Clear run in
// a child process that is stopped with SIGKILL at hundreds of points of its writes. Afterwards
// every file is sound and holds its state from before or after the operation, never a mixture,
// and the copy kept of a file left half-written is the file as it was. Two copies of the program
// on one file: one writes while the other restores, and no saved change is lost or misplaced.
#include "catalogue/catalogue.h"
#include "data/sessionfactory.h"
#include "data/sqlitehandle.h"
#include "data/unfinishedchange.h"
#include "maintenance/backup.h"
#include "support/model.h"
#include "support/sessionfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace tallowby;
using namespace tallowby::test;

namespace {

struct ChildEnd {
    int signal = 0; // the signal that ended it, 0 if it exited
    int exitCode = -1;
    QByteArray out;
};

// Runs the child to its end; TALLOWBY_KILL_* settings go into its environment.
ChildEnd runChild(const QStringList& args, const QList<QByteArray>& settings = {}) {
    QTemporaryFile out;
    if (!out.open())
        qFatal("no temporary file");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.handle(), 1);

    QList<QByteArray> argStore{QByteArrayLiteral(TALLOWBY_CRASH_CHILD)};
    for (const QString& a : args)
        argStore << QFile::encodeName(a);
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QList<QByteArray> envStore;
    for (char** e = environ; *e; ++e) {
        if (!QByteArray(*e).startsWith("TALLOWBY_KILL_"))
            envStore << QByteArray(*e);
    }
    envStore << settings;
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        qFatal("cannot start %s", argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    ChildEnd end;
    if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    else
        end.exitCode = WEXITSTATUS(status);
    out.seek(0);
    end.out = out.readAll();
    return end;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

QStringList temporaries(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) {
        if (n.startsWith(QLatin1String(".tallowby-copy-")) && n.endsWith(QLatin1String(".tmp")))
            out << n;
    }
    return out;
}

QByteArray newSessionFile(const QString& folder, const QString& name, SessionContent content,
                          unsigned seed) {
    const QString path = QDir(folder).filePath(name);
    const Status s = createSessionFile(path, {content, 12000, seed});
    if (!s)
        qFatal("%s", qPrintable(s.error()));
    const QByteArray bytes = bytesOf(path);
    QFile::remove(path);
    return bytes;
}

// The full run of an operation: how many write events and bytes it makes.
struct Extent {
    long events = 0;
    long long bytes = 0;
};

Extent extentOf(const ChildEnd& end) {
    const QList<QByteArray> parts = end.out.trimmed().split(' ');
    return {parts.value(0).toLong(), parts.value(1).toLongLong()};
}

// Kill settings spread over a run: before each of its events, once it has returned, and at evenly
// spaced byte counts.
QList<QByteArray> killPoints(const Extent& e, int byteSteps) {
    QList<QByteArray> points;
    for (long n = 1; n <= e.events + 1; ++n)
        points << "TALLOWBY_KILL_AT=" + QByteArray::number(static_cast<qlonglong>(n));
    for (int k = 0; k < byteSteps; ++k)
        points << "TALLOWBY_KILL_BYTES=" + QByteArray::number(e.bytes * k / byteSteps);
    return points;
}

// A child left running, its output read line by line as it comes.
class RunningChild {
public:
    explicit RunningChild(const QStringList& args) {
        int out[2];
        if (::pipe(out) != 0)
            qFatal("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        QList<QByteArray> argStore{QByteArrayLiteral(TALLOWBY_CRASH_CHILD)};
        for (const QString& a : args)
            argStore << QFile::encodeName(a);
        std::vector<char*> argv;
        for (QByteArray& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            qFatal("cannot start %s", argv[0]);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = ::fdopen(out[0], "r");
    }
    ~RunningChild() { finish(); }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    // The next line it prints; empty once it has ended.
    QByteArray line() {
        char buffer[4096];
        if (!out_ || !std::fgets(buffer, sizeof buffer, out_))
            return {};
        QByteArray text(buffer);
        lines_ << text.trimmed();
        return text.trimmed();
    }
    // Reads the rest and waits for the end; the exit code.
    int finish() {
        while (!line().isEmpty()) {
        }
        if (out_) {
            std::fclose(out_);
            out_ = nullptr;
        }
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0) {
            }
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = 0;
        }
        return exitCode_;
    }
    const QList<QByteArray>& lines() const { return lines_; }

private:
    pid_t pid_ = 0;
    FILE* out_ = nullptr;
    int exitCode_ = -1;
    QList<QByteArray> lines_;
};

void execOn(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    sqlite3_close(db);
}

QStringList valuesOn(const QString& path, const QString& sql) {
    QStringList values;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return values;
}

// What the other copy of the program reported of one change.
struct Reported {
    QString tag;
    bool saved = false;
    qint64 begun = 0;
    QString message;
};

QList<Reported> reportsOf(const QList<QByteArray>& lines) {
    QList<Reported> reports;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() < 3 || (f[0] != "SAVED" && f[0] != "REFUSED"))
            continue;
        reports.push_back(
            {QString::fromUtf8(f[1]), f[0] == "SAVED", f[2].toLongLong(),
             QString::fromUtf8(line.mid(f[0].size() + f[1].size() + f[2].size() + 3))});
    }
    return reports;
}

enum class Copy { Backup, BackupOverOlder, Restore };
enum class Write { Edit, Add, Clear };
// How the file keeps its journal: a rollback journal, a write-ahead log, or a write-ahead log
// that a third program holds open all along.
enum class Journal { Rollback, Log, LogHeldElsewhere };

int g_killPoints = 0;
int g_leftTemporaries = 0;
int g_keptBefore = 0;
struct SharedCounts {
    int runs = 0, restored = 0, restoreRefused = 0, saved = 0, savedAfterRestore = 0, refused = 0;
} g_shared;

} // namespace

Q_DECLARE_METATYPE(Copy)
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Journal)

class DrillCrashTest : public QObject {
    Q_OBJECT
private slots:
    void copyKilledAnywhere_data();
    void copyKilledAnywhere();
    void leftoversGoButACopyInProgressStays();
    void writeKilledAnywhere_data();
    void writeKilledAnywhere();
    void cutOffNightKeepsTheFileAsItWas();
    void writerAndRestoreShareTheFile_data();
    void writerAndRestoreShareTheFile();
    void cleanupTestCase();
};

void DrillCrashTest::copyKilledAnywhere_data() {
    QTest::addColumn<Copy>("copy");
    QTest::newRow("backup to a new file") << Copy::Backup;
    QTest::newRow("backup over an older backup") << Copy::BackupOverOlder;
    QTest::newRow("restore") << Copy::Restore;
}

void DrillCrashTest::copyKilledAnywhere() {
    QFETCH(Copy, copy);
    QTemporaryDir league, media;
    const QString sessionFile = league.filePath(QStringLiteral("SummerSession.mdb"));
    const QString backup = media.filePath(QStringLiteral("Summer backup.mdb"));
    // Files of many chunks, so that kills land inside the copy as well as around it.
    const QByteArray session = newSessionFile(league.path(), "a.mdb", SessionContent::Stress, 1);
    const QByteArray other = newSessionFile(league.path(), "b.mdb", SessionContent::Stress, 2);
    QVERIFY(session.size() > 8 * 64 * 1024);
    QVERIFY(session != other);

    // The file the copy replaces, as it was, and what the copy puts there.
    const bool restore = copy == Copy::Restore;
    const QString destination = restore ? sessionFile : backup;
    const QString folder = restore ? league.path() : media.path();
    const std::optional<QByteArray> old = copy == Copy::Backup ? std::nullopt
                                          : restore            ? std::optional(session)
                                                               : std::optional(other);
    const QByteArray copied = restore ? other : session;
    const QStringList args = restore ? QStringList{"restore", backup, sessionFile}
                                     : QStringList{"backup", sessionFile, backup};
    auto setUp = [&] {
        writeFile(restore ? backup : sessionFile, restore ? other : session);
        QFile::remove(destination);
        if (old)
            writeFile(destination, *old);
    };

    setUp();
    const ChildEnd full = runChild(args);
    QCOMPARE(full.exitCode, 0);
    QVERIFY(bytesOf(destination) == copied);
    const Extent extent = extentOf(full);
    QVERIFY(extent.bytes >= copied.size());
    qInfo("%ld write events, %lld bytes", extent.events, extent.bytes);
    const QList<QByteArray> points = killPoints(extent, 60);
    QVERIFY(points.size() >= 60 + 8);

    int landedNew = 0, landedOld = 0;
    for (const QByteArray& point : points) {
        setUp();
        const ChildEnd end = runChild(args, {point});
        QVERIFY2(end.signal == SIGKILL, point.constData());
        ++g_killPoints;

        // The source is untouched; the destination is its old self or the whole copy.
        QVERIFY2(bytesOf(restore ? backup : sessionFile) == (restore ? other : session),
                 point.constData());
        const bool exists = QFileInfo::exists(destination);
        const QByteArray now = bytesOf(destination);
        if (exists && now == copied)
            ++landedNew;
        else if ((old && exists && now == *old) || (!old && !exists))
            ++landedOld;
        else
            QFAIL(qPrintable(QStringLiteral("%1: the destination holds %2 bytes of neither file")
                                 .arg(QLatin1String(point))
                                 .arg(now.size())));

        // Nothing else is there but, at most, the killed copy's own temporary file.
        const QStringList after = entries(folder);
        const QStringList temps = temporaries(after);
        QVERIFY2(temps.size() <= 1, qPrintable(after.join(", ")));
        QStringList expected = temps;
        expected << QFileInfo(destination).fileName();
        if (!exists)
            expected.removeAll(QFileInfo(destination).fileName());
        expected.sort();
        QStringList sortedAfter = after;
        sortedAfter.sort();
        QCOMPARE(sortedAfter, expected);
        g_leftTemporaries += static_cast<int>(temps.size());

        // The next copy into the folder succeeds and clears away what the killed one left.
        const ChildEnd again = runChild(args);
        QCOMPARE(again.exitCode, 0);
        QVERIFY(bytesOf(destination) == copied);
        QVERIFY2(temporaries(entries(folder)).isEmpty(), qPrintable(entries(folder).join(", ")));
    }
    // The kills fell before, inside and after the moment the copy took its place.
    QVERIFY(landedOld > 0);
    QVERIFY(landedNew > 0);
}

// What a killed copy leaves is removed by the next copy into the folder, but the file of a copy
// still being written, which holds a lock on it, is not.
void DrillCrashTest::leftoversGoButACopyInProgressStays() {
    QTemporaryDir league, media;
    const QString sessionFile = league.filePath(QStringLiteral("SummerSession.mdb"));
    writeFile(sessionFile, newSessionFile(league.path(), "a.mdb", SessionContent::Demo, 1));
    const QString left = media.filePath(QStringLiteral(".tallowby-copy-left.tmp"));
    const QString running = media.filePath(QStringLiteral(".tallowby-copy-running.tmp"));
    writeFile(left, "half a copy");
    writeFile(running, "a copy being written");
    const int fd = ::open(QFile::encodeName(running).constData(), O_RDWR);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

    QCOMPARE(runChild({"backup", sessionFile, media.filePath("backup.mdb")}).exitCode, 0);
    ::close(fd);
    QCOMPARE(entries(media.path()), (QStringList{".tallowby-copy-running.tmp", "backup.mdb"}));
}

void DrillCrashTest::writeKilledAnywhere_data() {
    QTest::addColumn<Write>("write");
    QTest::newRow("an edit of a weekly row") << Write::Edit;
    QTest::newRow("a new weekly row") << Write::Add;
    QTest::newRow("Clear of Monday") << Write::Clear;
}

void DrillCrashTest::writeKilledAnywhere() {
    QFETCH(Write, write);
    QTemporaryDir league;
    const QString sessionFile = league.filePath(QStringLiteral("SummerSession.mdb"));
    const QString journal = sessionFile + QStringLiteral("-journal");
    const QByteArray original = newSessionFile(league.path(), "a.mdb", SessionContent::Demo, 3);
    // A long text, so that the edit spreads over several pages of the file.
    const QString text = QStringLiteral("O'Neil's ") + QString(9000, QLatin1Char('x'));
    const QStringList args =
        write == Write::Clear
            ? QStringList{"clear", sessionFile, QString::number(int(NightId::Monday))}
            : QStringList{write == Write::Add ? "add" : "edit", sessionFile, text};
    auto setUp = [&] {
        QFile::remove(journal);
        writeFile(sessionFile, original);
    };

    setUp();
    const SessionModel before = SessionModel::read(sessionFile);
    setUp();
    const ChildEnd full = runChild(args);
    QCOMPARE(full.exitCode, 0);
    const SessionModel after = SessionModel::read(sessionFile);
    QVERIFY(after != before);
    const QStringList changedTables =
        write == Write::Clear ? QStringList{"WeeklyMon", "Monday"} : QStringList{"WeeklyMon"};
    const Extent extent = extentOf(full);
    QVERIFY(extent.events >= 4);
    const QList<QByteArray> points = killPoints(extent, 40);

    int landedNew = 0, landedOld = 0;
    for (const QByteArray& point : points) {
        setUp();
        const ChildEnd end = runChild(args, {point});
        QVERIFY2(end.signal == SIGKILL, point.constData());
        ++g_killPoints;

        // Opening the file again finishes or undoes the interrupted write.
        QCOMPARE(integrityCheck(sessionFile), QStringLiteral("ok"));
        const SessionModel now = SessionModel::read(sessionFile);
        const bool isAfter = now.table(changedTables.first()) == after.table(changedTables.first());
        for (const QString& t : changedTables) {
            QVERIFY2(now.table(t) == (isAfter ? after : before).table(t),
                     qPrintable(QStringLiteral("%1: %2 is half done").arg(point, t)));
        }
        // Nothing else changed.
        SessionModel expected = isAfter ? after : before;
        QVERIFY2(now == expected, qPrintable(expected.differences(now).join('\n')));
        if (isAfter) {
            ++landedNew;
            continue;
        }
        ++landedOld;
        // Whatever the kill left beside the file does not stand in the way of a second try.
        QCOMPARE(runChild(args).exitCode, 0);
        QVERIFY2(SessionModel::read(sessionFile) == after, point.constData());
    }
    QVERIFY(landedOld > 0);
    QVERIFY(landedNew > 0);
}

// A Match Night save of a week with 40 matches cut off anywhere, then the next open: the copy it
// keeps as the file before is the file as it was, with no part of the week, and a restore takes
// it; the file itself holds the whole week or none of it.
void DrillCrashTest::cutOffNightKeepsTheFileAsItWas() {
    QTemporaryDir league;
    const QString sessionFile = league.filePath(QStringLiteral("SummerSession.mdb"));
    const QByteArray original = newSessionFile(league.path(), "a.mdb", SessionContent::Demo, 3);
    const QStringList args{"night", sessionFile, "30"};
    auto setUp = [&] {
        for (const QString& name : entries(league.path()))
            QFile::remove(league.filePath(name));
        writeFile(sessionFile, original);
    };
    setUp();
    const SessionModel before = SessionModel::read(sessionFile);
    const ChildEnd full = runChild(args);
    QCOMPARE(full.exitCode, 0);
    const SessionModel after = SessionModel::read(sessionFile);
    QCOMPARE(valuesOn(sessionFile, "SELECT count(*) FROM Monday WHERE Week = '30'"),
             QStringList{"40"});
    QString notice;
    setUnfinishedChangeNotice([&](const QString& text) { notice = text; });

    int kept = 0;
    for (const QByteArray& point : killPoints(extentOf(full), 30)) {
        setUp();
        const ChildEnd end = runChild(args, {point});
        QVERIFY2(end.signal == SIGKILL, point.constData());
        ++g_killPoints;
        const bool journalLeft = QFileInfo::exists(sessionFile + QStringLiteral("-journal"));

        notice.clear();
        sqlite3* db = nullptr;
        const Status opened = sqlite::open(sessionFile, sqlite::OpenMode::ReadWrite, 1000, &db);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        QVERIFY(sqlite::run(db, QStringLiteral("SELECT count(*) FROM Monday"), {}).ok());
        sqlite::close(db);
        const SessionModel now = SessionModel::read(sessionFile);
        QVERIFY2(now == before || now == after, point.constData());
        if (notice.isEmpty())
            continue;
        QVERIFY2(journalLeft, qPrintable(notice));
        const QStringList copies =
            QDir(league.path()).entryList({QStringLiteral("SummerSession.before-recovery-*")});
        QCOMPARE(copies.size(), 1);
        QVERIFY2(notice.contains(copies.first()), qPrintable(notice));
        const QString keptBefore = league.filePath(copies.first());
        QCOMPARE(integrityCheck(keptBefore), QStringLiteral("ok"));
        QCOMPARE(valuesOn(keptBefore, "SELECT count(*) FROM Monday WHERE Week = '30'"),
                 QStringList{"0"});
        QVERIFY2(SessionModel::read(keptBefore) == before,
                 qPrintable(before.differences(SessionModel::read(keptBefore)).join('\n')));
        QVERIFY(checkBackupFile(keptBefore).ok());
        // The file as found is kept too, and said to be that.
        QCOMPARE(QDir(league.path()).entryList({QStringLiteral("SummerSession.as-found-*")}).size(),
                 2);
        ++kept;
    }
    setUnfinishedChangeNotice({});
    QVERIFY(kept > 0);
    g_keptBefore += kept;
}

void DrillCrashTest::writerAndRestoreShareTheFile_data() {
    QTest::addColumn<Journal>("journal");
    QTest::newRow("rollback journal") << Journal::Rollback;
    QTest::newRow("write-ahead log") << Journal::Log;
    QTest::newRow("write-ahead log held by a third program") << Journal::LogHeldElsewhere;
}

// One copy of the program makes panel edits and Match Night saves while another restores a
// backup over the file. Afterwards the file is the backup plus changes saved after it (or, when
// the restore was refused, the file plus every change saved), and each change reported saved
// after the restore ended is in it.
void DrillCrashTest::writerAndRestoreShareTheFile() {
    QFETCH(Journal, journal);
    QTemporaryDir league, media;
    const QString sessionFile = league.filePath(QStringLiteral("SummerSession.mdb"));
    const QString backup = media.filePath(QStringLiteral("Summer backup.mdb"));
    const QByteArray original = newSessionFile(league.path(), "a.mdb", SessionContent::Demo, 3);
    writeFile(backup, original);
    execOn(backup, "UPDATE WeeklyMon SET Opponent = 'From the backup'");
    const QByteArray backupBytes = bytesOf(backup);
    const SessionModel backupModel = SessionModel::read(backup);

    const QString weeks = QStringLiteral("SELECT Opponent FROM WeeklyMon ORDER BY rowid");
    const QStringList backupOpponents = valuesOn(backup, weeks);
    writeFile(sessionFile, original);
    const SessionModel originalModel = SessionModel::read(sessionFile);
    const QStringList originalOpponents = valuesOn(sessionFile, weeks);
    constexpr int kChanges = 12;
    int restoredInRow = 0;

    for (int run = 0; run < 8; ++run) {
        for (const QString& name : entries(league.path()))
            QFile::remove(league.filePath(name));
        writeFile(sessionFile, original);
        sqlite3* third = nullptr;
        if (journal != Journal::Rollback)
            execOn(sessionFile, "PRAGMA journal_mode=WAL");
        if (journal == Journal::LogHeldElsewhere) {
            sqlite3_open(QFile::encodeName(sessionFile).constData(), &third);
            QCOMPARE(sqlite3_exec(third, "SELECT count(*) FROM Players", nullptr, nullptr, nullptr),
                     SQLITE_OK);
        }

        RunningChild writer({"writer", sessionFile, QString::number(kChanges)});
        // The restore starts after a different number of the writer's changes each run.
        for (int k = 0; k < run; ++k)
            QVERIFY(!writer.line().isEmpty());
        RunningChild restore({"restore", backup, sessionFile});
        const int restoreCode = restore.finish();
        QCOMPARE(writer.finish(), 0);
        if (third)
            sqlite3_close(third);
        ++g_shared.runs;

        const QList<Reported> reports = reportsOf(writer.lines());
        QCOMPARE(reports.size(), kChanges);
        QCOMPARE(integrityCheck(sessionFile), QStringLiteral("ok"));
        QVERIFY(bytesOf(backup) == backupBytes);
        const bool restored = restoreCode == 0;
        // Where the system tells who holds the log, the refusal names that program.
        if (journal == Journal::LogHeldElsewhere) {
            QVERIFY2(!restored, restore.lines().join('\n').constData());
            QVERIFY2(
                restore.lines().join(' ').contains(
                    "(process " + QByteArray::number(QCoreApplication::applicationPid()) + ")"),
                restore.lines().join('\n').constData());
        } else if (journal == Journal::Rollback) {
            QVERIFY2(restored, restore.lines().join('\n').constData());
        } else if (!restored) {
            // The restore may find the writer still taking the file out of its log: it is
            // refused then, as it must be while another program holds a log, and says so.
            QVERIFY2(restore.lines().join(' ').contains("Nothing was replaced"),
                     restore.lines().join('\n').constData());
        }
        restoredInRow += restored ? 1 : 0;
        const qint64 restoreEnd =
            restored ? restore.lines().value(0).split(' ').value(2).toLongLong() : 0;
        restored ? ++g_shared.restored : ++g_shared.restoreRefused;

        const QStringList opponents = valuesOn(sessionFile, weeks);
        const SessionModel base = restored ? backupModel : originalModel;
        const QStringList baseOpponents = restored ? backupOpponents : originalOpponents;
        // Every change in the file was reported saved, and none of the file it replaced is left.
        const Reported* lastEdit = nullptr;
        for (const Reported& r : reports) {
            QVERIFY2(r.saved || !r.message.isEmpty(), qPrintable(r.tag));
            r.saved ? ++g_shared.saved : ++g_shared.refused;
            const bool afterRestore = !restored || r.begun > restoreEnd;
            if (r.saved && afterRestore)
                ++g_shared.savedAfterRestore;
            if (r.tag.startsWith(QLatin1String("edit-"))) {
                if (r.saved)
                    lastEdit = &r;
                continue;
            }
            const bool inFile = opponents.contains(r.tag);
            QVERIFY2(!inFile || r.saved, qPrintable(r.tag + QLatin1Char(' ') + r.message));
            QVERIFY2(inFile || !r.saved || !afterRestore, qPrintable(r.tag + " was lost"));
            const QString week = QString::number(500 + r.tag.mid(6).toInt());
            QCOMPARE(
                valuesOn(sessionFile, "SELECT count(*) FROM Monday WHERE Week = '" + week + "'"),
                QStringList{inFile ? "3" : "0"});
            QCOMPARE(valuesOn(sessionFile,
                              "SELECT count(*) FROM Players WHERE Players = 'Roster " + week + "'"),
                     QStringList{inFile ? "1" : "0"});
        }
        const QString firstOpponent = opponents.value(0);
        if (firstOpponent.startsWith(QLatin1String("edit-"))) {
            QVERIFY2(
                std::any_of(reports.begin(), reports.end(),
                            [&](const Reported& r) { return r.saved && r.tag == firstOpponent; }),
                qPrintable(firstOpponent));
        }
        if (lastEdit && (!restored || lastEdit->begun > restoreEnd))
            QCOMPARE(firstOpponent, lastEdit->tag);
        // Apart from those changes the file is the backup, or the file itself where the restore
        // was refused.
        for (const char* table : {"Tuesday", "WeeklyTues", "Sunday", "WeeklySun"})
            QVERIFY2(SessionModel::read(sessionFile).table(QLatin1String(table)) ==
                         base.table(QLatin1String(table)),
                     table);
        const auto nights = std::count_if(opponents.begin(), opponents.end(), [](const QString& o) {
            return o.startsWith(QLatin1String("night-"));
        });
        QCOMPARE(opponents.size(), baseOpponents.size() + nights);
        for (qsizetype i = 1; i < baseOpponents.size(); ++i)
            QCOMPARE(opponents.value(i), baseOpponents.value(i));
    }
    // Without a log held elsewhere, restores that meet the writer do happen.
    if (journal != Journal::LogHeldElsewhere)
        QVERIFY(restoredInRow > 0);
}

void DrillCrashTest::cleanupTestCase() {
    qInfo("%d kill points survived; %d left a temporary file, each removed by the next copy",
          g_killPoints, g_leftTemporaries);
    qInfo("%d cut-off saves kept a copy of the file before; each was the file as it was",
          g_keptBefore);
    qInfo("%d runs of a writer beside a restore: %d restores, %d refused while another program "
          "held the log; %d changes saved (%d after the restore ended, each found in the file), "
          "%d refused with a message",
          g_shared.runs, g_shared.restored, g_shared.restoreRefused, g_shared.saved,
          g_shared.savedAfterRestore, g_shared.refused);
}

QTEST_MAIN(DrillCrashTest)
#include "test_drill_crash.moc"
