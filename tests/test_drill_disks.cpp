// Full and read-only disks: Backup, Restore, a Save in each panel and Clear each say clearly that
// they failed, lose nothing, leave no partial file, and succeed on a second try once there is room.
// Small tmpfs mounts stand in for the disks, so the test needs root; without it, it is skipped.
#include "data/sessionfactory.h"
#include "mainwindow/cleardialog.h"
#include "support/appdriver.h"
#include "support/disk.h"
#include "support/keyboard.h"
#include "support/model.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include <unistd.h>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Lists every entry, hidden and system ones too, so a leftover temporary or journal file shows up;
// the entry named filler is dropped so it never counts as a partial or stray file in the
// comparisons below.
QStringList entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("filler"));
    return names;
}

// A session file bigger than every disk below, so that no copy of it fits.
QByteArray bigSessionFile() {
    // Built once per process and reused by every row, so each call returns the same bytes; the
    // temporary folder goes when the block ends, and only the bytes are kept.
    static QByteArray bytes;
    if (bytes.isEmpty()) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.mdb"));
        if (!createSessionFile(path, {SessionContent::Stress, 25000, 1}))
            qFatal("cannot make a big session file");
        bytes = bytesOf(path);
    }
    return bytes;
}

// Any failure to open or a short write stops the whole test process, so no row runs on
// half-written setup.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The Summer session file in a folder of the disk, the working directory while it lives.
class LeagueOnDisk {
public:
    // The previous working directory is captured before the constructor body changes it, and the
    // destructor puts it back, so each row leaves the directory as it found it.
    LeagueOnDisk(const QString& folder, const QByteArray& content)
        : previous_(QDir::currentPath()), file_(QDir(folder).filePath("SummerSession.mdb")) {
        writeFile(file_, content);
        QDir::setCurrent(folder);
    }
    ~LeagueOnDisk() { QDir::setCurrent(previous_); }
    const QString& file() const { return file_; }

private:
    QString previous_;
    QString file_;
};

// Unlike bigSessionFile this is made fresh on each call; its temporary folder is removed on
// return, and only the bytes survive.
QByteArray demoSessionFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.mdb"));
    if (!createSessionFile(path, {SessionContent::Demo, 0, 1}))
        qFatal("cannot make a session file");
    return bytesOf(path);
}

// Room on each disk besides the files it holds; "read-only" is a disk that takes no writes.
const std::pair<const char*, qint64> kDisks[] = {
    {"16 KiB", 16 * 1024}, {"64 KiB", 64 * 1024}, {"1 MiB", 1024 * 1024}, {"read-only", -1}};

// Adds one row per disk with its room, named like "backup, 16 KiB"; the read-only disk's room is
// -1, which the tests use to choose setReadOnly instead of a size.
void addDiskRows(const char* what) {
    for (const auto& [name, room] : kDisks)
        QTest::addRow("%s, %s", what, name) << room;
}

// A failure box must carry the exact title, the critical icon and a line break in its text; a box
// missing any of the three does not count.
bool isFailure(const MessageBoxSpec& box, const QString& title) {
    return box.title == title && box.icon == Icon::Critical &&
           box.text.contains(QLatin1Char('\n')); // the reason on a line of its own
}

// 16 MiB: the size of the disk in read-only rows and the size every disk is grown to before the
// second try.
constexpr qint64 kRoomy = 16 * 1024 * 1024;

// Room for the second try: the filler gone and a bigger disk, or a disk that takes writes again.
bool giveRoom(Disk& disk, qint64 room) {
    // A negative room marks the read-only row; there only write access comes back. A false result
    // from either branch fails the caller's QVERIFY.
    if (room < 0)
        return disk.setReadOnly(false);
    disk.makeRoom();
    return disk.resize(kRoomy);
}

void press(frmQuillmoor* w, const char* toolbar, const char* key) {
    AppDriver::click(control<QToolBar>(w, toolbar), key);
}

// Counts rows that reached their end; a QSKIP or failed check returns early and leaves it
// unchanged.
int g_passed = 0;

} // namespace

class DrillDisksTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void backup_data();
    void backup();
    void restore_data();
    void restore();
    void save_data();
    void save();
    void clear_data();
    void clear();
    void cleanupTestCase();

private:
    QByteArray home_;
};

// HOME is swapped for every row and restored in cleanup, so the program under test never sees the
// real home folder.
void DrillDisksTest::init() {
    home_ = qgetenv("HOME");
    qputenv("HOME", "/home/keeper");
}

void DrillDisksTest::cleanup() {
    qputenv("HOME", home_);
    // Deletes the windows and dialogs scheduled for deletion during the row, before the next row
    // creates its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void DrillDisksTest::backup_data() {
    QTest::addColumn<qint64>("room");
    addDiskRows("backup");
}

void DrillDisksTest::backup() {
    QFETCH(qint64, room);
    // A sized row gets a disk of exactly that room; the read-only row gets a roomy disk that is
    // then made read-only, so only the lack of writes makes it fail.
    Disk disk(room > 0 ? room : kRoomy);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    if (room < 0)
        QVERIFY(disk.setReadOnly(true));
    QTemporaryDir home;
    // The session file lives in a temporary folder off the disk; only the backup target is on the
    // disk, so the disk holds nothing before the copy.
    const LeagueOnDisk league(home.path(), bigSessionFile());
    const QString target = disk.filePath(QStringLiteral("Summer backup.mdb"));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);

    ScriptedPrompts prompts;
    // Both attempts script the same three prompts (message, path input, message), so the second
    // try repeats exactly what the user did the first time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        prompts.expectMessage(Answer::Ok);
        prompts.expectInput(target);
        prompts.expectMessage(Answer::Ok);
        w->backupSession();
        QVERIFY(prompts.allAnswered());
        // The last message shown is the outcome: the failure box on the first try, the Backup box
        // on the second.
        const MessageBoxSpec& result = prompts.messages.last();
        // Checked after each try: the session being backed up must never change, whether the copy
        // failed or succeeded.
        QVERIFY(bytesOf(league.file()) == bigSessionFile());
        if (attempt == 0) {
            QVERIFY2(isFailure(result, QStringLiteral("Backup Failed")), qPrintable(result.text));
            QCOMPARE(entries(disk.path()), QStringList()); // no partial file
            // Room: a bigger disk, or one that takes writes again.
            QVERIFY(giveRoom(disk, room));
        } else {
            QCOMPARE(result.title, QStringLiteral("Backup"));
            QCOMPARE(entries(disk.path()), QStringList{"Summer backup.mdb"});
            QVERIFY(bytesOf(target) == bigSessionFile());
        }
    }
    ++g_passed;
}

void DrillDisksTest::restore_data() {
    QTest::addColumn<qint64>("room");
    addDiskRows("restore");
}

void DrillDisksTest::restore() {
    QFETCH(qint64, room);
    const QByteArray session = demoSessionFile();
    // The disk holds the session file and has the room of the row left besides.
    Disk disk(room > 0 ? session.size() + room + 4096 : kRoomy);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    QTemporaryDir media;
    const QString backup = media.filePath(QStringLiteral("Summer backup.mdb"));
    writeFile(backup, bigSessionFile());
    // The session file is written before setReadOnly, which must come after it, or writing the
    // file itself would fail.
    std::unique_ptr<LeagueOnDisk> league = std::make_unique<LeagueOnDisk>(disk.path(), session);
    if (room < 0)
        QVERIFY(disk.setReadOnly(true));
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);

    ScriptedPrompts prompts;
    for (int attempt = 0; attempt < 2; ++attempt) {
        prompts.expectMessage(Answer::Ok);
        prompts.expectInput(backup);
        prompts.expectMessage(Answer::Ok);
        w->restoreSession();
        QVERIFY(prompts.allAnswered());
        const MessageBoxSpec& result = prompts.messages.last();
        // The backup being restored from must stay as it was on both tries.
        QVERIFY(bytesOf(backup) == bigSessionFile());
        if (attempt == 0) {
            QVERIFY2(isFailure(result, QStringLiteral("Restore Failed")), qPrintable(result.text));
            QVERIFY(bytesOf(league->file()) == session); // the session file as it was
            // Only the session file remains after the failed restore: no temporary or half-written
            // file beside it.
            QCOMPARE(entries(disk.path()), QStringList{"SummerSession.mdb"});
            QVERIFY(giveRoom(disk, room));
        } else {
            QCOMPARE(result.title, QStringLiteral("Restore"));
            QVERIFY(bytesOf(league->file()) == bigSessionFile());
            QCOMPARE(entries(disk.path()), QStringList{"SummerSession.mdb"});
        }
    }
    // Run after the successful restore, so it checks the restored file itself, not just its bytes.
    QCOMPARE(integrityCheck(league->file()), QStringLiteral("ok"));
    ++g_passed;
}

void DrillDisksTest::save_data() {
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("panel");
    // Three panels times four disks make 12 rows, named by panel and disk.
    for (int panel = 0; panel < 3; ++panel) {
        for (const auto& [name, room] : kDisks) {
            QTest::addRow("%s, %s",
                          panel == 0   ? "Edit Weekly"
                          : panel == 1 ? "Edit Games"
                                       : "Add/Edit Players",
                          name)
                << room << panel;
        }
    }
}

void DrillDisksTest::save() {
    QFETCH(qint64, room);
    QFETCH(int, panel);
    const QByteArray session = demoSessionFile();
    Disk disk(room > 0 ? session.size() + room + 4096 : kRoomy);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    std::unique_ptr<LeagueOnDisk> league = std::make_unique<LeagueOnDisk>(disk.path(), session);
    // A sized disk is filled only after the session file is written, so the file is whole and only
    // the save lacks room.
    if (room > 0)
        disk.fill();
    else
        QVERIFY(disk.setReadOnly(true));
    // Read before the program opens the file, so it is the content any failed save must leave
    // untouched.
    const SessionModel before = SessionModel::read(league->file());

    // A long text, which needs new pages of the file.
    const QString text = QStringLiteral("Renée O'Neil ") + QString(9000, QLatin1Char('8'));
    ScriptedPrompts prompts;
    {
        AppDriver app;
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        QVERIFY(w);
        const char* const fields[] = {"Text2", "Text7", "Text14"};
        const char* const toolbars[] = {"Toolbar2", "Toolbar3", "Toolbar4"};
        BoundSource* source = panel == 0   ? boundSource(w, "Data1")
                              : panel == 1 ? boundSource(w, "Data2")
                                           : boundSource(w, "Data3");
        // Each panel needs a current record: Edit Weekly by a click on the first row, Edit Games
        // by opening week 1 and clicking a match, the players panel by opening it.
        if (panel == 0) {
            app.clickCell(0, 0);
        } else if (panel == 1) {
            app.doubleClickCell(0, 0);
            app.clickCell(0, 1);
        } else {
            w->addEditPlayers();
        }
        QVERIFY(source->hasCurrentRecord());
        const QString table = source->table();
        const qint64 rowid = source->currentRowid();
        const QString column = panel == 0 ? "Opponent" : panel == 1 ? "Opponent" : "Players";
        typeInto(control(w, fields[panel]), text);

        for (int attempt = 0; attempt < 2; ++attempt) {
            // Only messages from this press are counted; for Edit Games on the first try that is
            // the week question plus the failure, 2, and on the second try 1.
            const qsizetype shown = prompts.messages.size();
            if (panel == 1)
                prompts.expectMessage(Answer::Yes); // the week question
            if (attempt == 0)
                prompts.expectMessage(Answer::Ok); // the failure
            press(w, toolbars[panel], "Save");
            QVERIFY(prompts.allAnswered());
            QCOMPARE(prompts.messages.size() - shown, (panel == 1 ? 1 : 0) + (attempt == 0));
            if (attempt == 0) {
                const MessageBoxSpec& box = prompts.messages.last();
                QVERIFY2(box.icon == Icon::Critical &&
                             box.text.startsWith(QLatin1String("Your change could not be saved")),
                         qPrintable(box.text));
                // Nothing written, nothing lost: the file as it was, the text still there.
                QCOMPARE(integrityCheck(league->file()), QStringLiteral("ok"));
                QCOMPARE(SessionModel::read(league->file()), before);
                QCOMPARE(lineEdit(w, fields[panel])->text(), text);
                // The edit is still pending after the failure, so the second press retries it
                // without typing again.
                QVERIFY(source->hasPendingEdit());
                QVERIFY(giveRoom(disk, room));
            }
        }
        // The expected file is the one before with just this record's column set to the text; any
        // other change fails the comparison.
        SessionModel expected = before;
        expected.update(table, rowid, {{column, text}});
        const SessionModel now = SessionModel::read(league->file());
        QVERIFY2(now == expected, qPrintable(expected.differences(now).join('\n')));
    }
    QCOMPARE(integrityCheck(league->file()), QStringLiteral("ok"));
    QCOMPARE(entries(disk.path()), QStringList{"SummerSession.mdb"}); // no journal left
    ++g_passed;
}

void DrillDisksTest::clear_data() {
    QTest::addColumn<qint64>("room");
    addDiskRows("clear");
}

void DrillDisksTest::clear() {
    QFETCH(qint64, room);
    const QByteArray session = demoSessionFile();
    Disk disk(room > 0 ? session.size() + room + 4096 : kRoomy);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    std::unique_ptr<LeagueOnDisk> league = std::make_unique<LeagueOnDisk>(disk.path(), session);
    if (room > 0)
        disk.fill();
    else
        QVERIFY(disk.setReadOnly(true));
    const SessionModel before = SessionModel::read(league->file());
    // WeeklyMon must have rows, or a failed Clear and a successful one would leave the same file.
    QVERIFY(!before.table(QStringLiteral("WeeklyMon")).rows.empty());
    {
        ScriptedPrompts prompts;
        AppDriver app;
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        QVERIFY(w);
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Each attempt opens the Clear dialog again, as the user would after the failure; only
            // the first expects a message.
            w->clearSession();
            ClearDialog* dialog = ClearDialog::of(w);
            QVERIFY(dialog);
            if (attempt == 0)
                prompts.expectMessage(Answer::Ok);
            AppDriver::click(dialog, "OKButton");
            QVERIFY(prompts.allAnswered());
            // Destroys the dialog closed by OK before the next attempt looks one up with
            // ClearDialog::of.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (attempt == 0) {
                QCOMPARE(prompts.messages.size(), 1);
                QVERIFY2(isFailure(prompts.messages[0], QStringLiteral("Clear Records")),
                         qPrintable(prompts.messages[0].text));
                QCOMPARE(integrityCheck(league->file()), QStringLiteral("ok"));
                QCOMPARE(SessionModel::read(league->file()), before); // all rows kept
                QVERIFY(giveRoom(disk, room));
            }
        }
        // Still one message: the successful second Clear showed none.
        QCOMPARE(prompts.messages.size(), 1);
    }
    SessionModel expected = before;
    // Clear empties both WeeklyMon and Monday; every other table must be unchanged.
    expected.clear(QStringLiteral("WeeklyMon"));
    expected.clear(QStringLiteral("Monday"));
    QCOMPARE(SessionModel::read(league->file()), expected);
    QCOMPARE(integrityCheck(league->file()), QStringLiteral("ok"));
    ++g_passed;
}

void DrillDisksTest::cleanupTestCase() {
    // Reports how many rows ran to the end; skipped rows in a run without root are not counted.
    qInfo("%d full or read-only disk cases passed", g_passed);
}

QTEST_MAIN(DrillDisksTest)
#include "test_drill_disks.moc"
