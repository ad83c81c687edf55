// Killed at any point: Backup, Restore, an edit being written and Clear run in a child process
// that is stopped with SIGKILL at hundreds of points of its writes. Afterwards every file is
// sound and holds its state from before or after the operation, never a mixture.
#include "catalogue/catalogue.h"
#include "data/sessionfactory.h"
#include "support/model.h"
#include "support/sessionfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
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

enum class Copy { Backup, BackupOverOlder, Restore };
enum class Write { Edit, Add, Clear };

int g_killPoints = 0;
int g_leftTemporaries = 0;

} // namespace

Q_DECLARE_METATYPE(Copy)
Q_DECLARE_METATYPE(Write)

class DrillCrashTest : public QObject {
    Q_OBJECT
private slots:
    void copyKilledAnywhere_data();
    void copyKilledAnywhere();
    void leftoversGoButACopyInProgressStays();
    void writeKilledAnywhere_data();
    void writeKilledAnywhere();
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

void DrillCrashTest::cleanupTestCase() {
    qInfo("%d kill points survived; %d left a temporary file, each removed by the next copy",
          g_killPoints, g_leftTemporaries);
}

QTEST_MAIN(DrillCrashTest)
#include "test_drill_crash.moc"
