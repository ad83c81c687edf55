// League folders of any name and length, and the tool's folders: each reached as named, or what
// is no folder told in plain words.
#include "data/sessionfactory.h"
#include "data/sqlitehandle.h"
#include "support/appdriver.h"
#include "support/keyboard.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QToolBar>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tallowby;
using namespace tallowby::test;

class FolderNamesTest : public QObject {
    Q_OBJECT
private slots:
    void aLeagueFolderOfAnyNameOrLength_data();
    void aLeagueFolderOfAnyNameOrLength();
    void theToolTellsWhatIsNoFolder_data();
    void theToolTellsWhatIsNoFolder();
    void theToolTakesAFolderNameThatIsNotUtf8();
};

void FolderNamesTest::aLeagueFolderOfAnyNameOrLength_data() {
    QTest::addColumn<QByteArray>("folder"); // made below a temporary folder, byte for byte
    QTest::newRow("a name that is not UTF-8") << QByteArray("Liga \xE9t\xE9");
    QByteArray deep;
    for (int i = 0; i < 4; ++i)
        deep += QByteArray(200, char('a' + i)) + '/';
    QTest::newRow("a path longer than 512 bytes") << deep.chopped(1);
}

void FolderNamesTest::aLeagueFolderOfAnyNameOrLength() {
#ifndef Q_OS_LINUX
    QSKIP("folder names are bytes only on Linux");
#else
    QFETCH(QByteArray, folder);
    QTemporaryDir base;
    QTemporaryDir media;
    // The files are made where a text path reaches them, then moved in byte for byte.
    for (const Session& s : kSessions)
        QVERIFY(createSessionFile(base.filePath(QLatin1String(s.fileName)),
                                  {SessionContent::Demo, 0, 1})
                    .ok());
    struct BackHome {
        int fd = ::open(".", O_RDONLY | O_DIRECTORY);
        ~BackHome() {
            if (fd >= 0 && ::fchdir(fd) == 0)
                ::close(fd);
        }
    } backHome;
    QVERIFY(::chdir(QFile::encodeName(base.path()).constData()) == 0);
    for (const QByteArray& part : folder.split('/')) {
        QVERIFY(::mkdir(part.constData(), 0755) == 0);
        QVERIFY(::chdir(part.constData()) == 0);
    }
    for (const Session& s : kSessions)
        QCOMPARE(
            ::rename((QFile::encodeName(base.path()) + '/' + s.fileName).constData(), s.fileName),
            0);
    {
        ScriptedPrompts answers; // any failure box fails the test
        AppDriver app;
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        QVERIFY(w);
        w->show();
        QCOMPARE(app.gridRows().size(), 16);
        app.clickCell(0, 0);
        typeInto(lineEdit(w, "Text2"), QStringLiteral("Far Away"));
        AppDriver::click(control<QToolBar>(w, "Toolbar2"), "Save");
        const QString copy = media.filePath(QStringLiteral("SummerSession.mdb"));
        answers.expectMessage(Answer::Ok);
        answers.expectInput(copy);
        answers.expectMessage(Answer::Ok);
        AppDriver::chooseMenu(w, "mnuBackup");
        QCOMPARE(answers.messages.value(1).text, QStringLiteral("Backup was successfull"));
        QCOMPARE(answers.messages.size(), 2);
        sqlite3* db = nullptr;
        QVERIFY(sqlite::open(copy, sqlite::OpenMode::ReadOnly, 1000, &db).ok());
        int found = 0;
        QVERIFY(sqlite::run(db,
                            QStringLiteral("SELECT 1 FROM WeeklyMon WHERE Opponent = 'Far Away'"),
                            {}, [&](sqlite3_stmt*) { ++found; })
                    .ok());
        sqlite::close(db);
        QCOMPARE(found, 1);
    }
#endif
}

void FolderNamesTest::theToolTellsWhatIsNoFolder_data() {
    QTest::addColumn<QString>("out"); // "@" stands for a temporary folder
    QTest::addColumn<QString>("plainWords");
    QTest::newRow("a plain file") << "@/plain.txt"
                                  << "is a file, not a folder";
    QTest::newRow("a named pipe") << "@/pipe"
                                  << "is a named pipe, not a folder";
    QTest::newRow("a device") << "/dev/null"
                              << "is a device, not a folder";
}

void FolderNamesTest::theToolTellsWhatIsNoFolder() {
#ifndef Q_OS_UNIX
    QSKIP("pipes and devices are named by path only on Unix");
#else
    QFETCH(QString, out);
    QFETCH(QString, plainWords);
    LeagueFolder league(SessionContent::Demo);
    QTemporaryDir media;
    QFile plain(media.filePath(QStringLiteral("plain.txt")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QCOMPARE(::mkfifo(QFile::encodeName(media.filePath(QStringLiteral("pipe"))).constData(), 0600),
             0);
    out.replace(QLatin1Char('@'), media.path());
    const QStringList before = QDir(media.path()).entryList(QDir::AllEntries | QDir::System);

    QProcess tool;
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {"export", league.path(), out});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(tool.readAllStandardError());
    QVERIFY2(error.contains(out) && error.contains(plainWords), qPrintable(error));
    QCOMPARE(QDir(media.path()).entryList(QDir::AllEntries | QDir::System), before);
    QCOMPARE(QFileInfo(plain.fileName()).size(), 0);
#endif
}

void FolderNamesTest::theToolTakesAFolderNameThatIsNotUtf8() {
#ifndef Q_OS_LINUX
    QSKIP("folder names are bytes only on Linux");
#else
    QTemporaryDir base;
    const QByteArray folder = QFile::encodeName(base.path()) + "/Liga \xE9t\xE9";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    // The name goes to the tool byte for byte, as a shell gives it.
    QProcess tool;
    tool.start(QStringLiteral("/bin/sh"),
               {"-c", "exec \"$0\" init \"$1/$(printf 'Liga \\351t\\351')\"",
                QStringLiteral(TALLOWBY_SESSIONS_TOOL), base.path()});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    for (const Session& s : kSessions) {
        struct stat st {};
        QCOMPARE(::stat((folder + '/' + s.fileName).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode) && st.st_size > 0);
    }
#endif
}

QTEST_MAIN(FolderNamesTest)
#include "test_foldernames.moc"
