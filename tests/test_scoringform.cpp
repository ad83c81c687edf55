// The scoring form's documents in every format the dialog offers, and the platform's opener:
// what the user is told when the system cannot open a form.
#include "support/needed.h"
#include "support/recordingopener.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include "data/scoringsheet.h"
#include "dialogs/formdialog.h"
#include "platform/documentopener.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

#if defined(Q_OS_MACOS)
const QString kLauncher = QStringLiteral("open");
#else
const QString kLauncher = QStringLiteral("xdg-open");
#endif

// The search path holds only a stand-in for the platform's launcher, which notes its working
// directory and arguments and ends with the given code; without a code there is no launcher.
class FakeLauncher {
public:
    // Saves PATH before anything else so the destructor can put it back. With an exit code, it
    // writes a shell script named as the launcher into the temporary folder. The script writes its
    // working directory and then each argument, one per line, into the notes file, and exits with
    // that code. ok_ turns false if the open, the write or the permission change fails.
    explicit FakeLauncher(std::optional<int> exitCode) : oldPath_(qgetenv("PATH")) {
        if (exitCode) {
            QFile script(dir_.filePath(kLauncher));
            ok_ = script.open(QIODevice::WriteOnly) &&
                  script.write(QStringLiteral("#!/bin/sh\n{ pwd; for a; do echo \"$a\"; done; } "
                                              "> '%1'\nexit %2\n")
                                   .arg(notesPath())
                                   .arg(*exitCode)
                                   .toUtf8()) > 0 &&
                  script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        // PATH is replaced, not extended, so only the fake can be found; with no script written,
        // no launcher of that name is on the search path at all.
        qputenv("PATH", QFile::encodeName(dir_.path()));
    }
    // Restores PATH so later tests find the real programs again; the temporary folder and its
    // script go away with dir_ afterwards.
    ~FakeLauncher() { qputenv("PATH", oldPath_); }

    bool ok() const { return ok_; }
    // The launcher's working directory, then its arguments, one a line.
    QStringList notes() const {
        QFile f(notesPath());
        // A missing or unreadable notes file gives an empty list. Because the script ends every
        // line with a newline, the split leaves a trailing empty entry: for example, "/tmp/a" and
        // "/tmp/a/Scoring Form.doc" give three entries, the last one "".
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n')
                                           : QStringList();
    }

private:
    QString notesPath() const { return dir_.filePath(QStringLiteral("notes")); }
    QTemporaryDir dir_;
    QByteArray oldPath_;
    // Stays true when no script is asked for, so a missing launcher is not taken for a failed
    // setup.
    bool ok_ = true;
};

// answered tells a callback that never ran apart from one that delivered a default Status.
struct Outcome {
    bool answered = false;
    Status status;
};

// The callback fills outcome by reference. qWaitFor keeps the event loop running for up to 30
// seconds so that an answer delivered later still arrives. On timeout it only warns, and callers
// check answered themselves.
Outcome openWithPlatform(const QString& path, const QString& workingDirectory) {
    Outcome outcome;
    documentOpener().open(0, path, workingDirectory, [&outcome](const Status& st) {
        outcome.answered = true;
        outcome.status = st;
    });
    if (!QTest::qWaitFor([&outcome] { return outcome.answered; }, 30000))
        qWarning("the opener never answered");
    return outcome;
}

// A failed QVERIFY2 here returns from click alone, while the test records the failure. The click
// lands 4 pixels from the left at half height, inside even a narrow radio button's indicator.
void click(QWidget* window, const char* name) {
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b && b->isVisible(), name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

} // namespace

class ScoringFormTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void everyChoiceFindsTheFormInitWrote_data();
    void everyChoiceFindsTheFormInitWrote();
    void formsReadBackInAnotherReader_data();
    void formsReadBackInAnotherReader();
    void platformOpenerSaysWhyItFailed_data();
    void platformOpenerSaysWhyItFailed();
    void missingLauncherIsReported();
    void dialogTellsWhyTheFormCannotBeOpened();
};

// Deletes the dialog a test left behind, then delivers pending deferred deletions so that objects
// queued with deleteLater are gone before the next test starts.
void ScoringFormTest::cleanup() {
    delete FormDialog::loaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each row gives the dialog's option button, the file init should write, the MIME type the file
// command should report, and the exact first and last bytes of that file.
void ScoringFormTest::everyChoiceFindsTheFormInitWrote_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mimeType"); // as the desktop picks the program by it
    QTest::addColumn<QByteArray>("begins");
    QTest::addColumn<QByteArray>("ends");
    QTest::newRow("Word") << "Option1"
                          << "Scoring Form.doc"
                          << "text/rtf" << QByteArray("{\\rtf1") << QByteArray("}\n");
    QTest::newRow("Works") << "Option2"
                           << "Scoring Form.wks"
                           << "application/vnd.lotus-1-2-3" << QByteArray("\0\0\2\0\4\4", 6)
                           << QByteArray("\1\0\0\0", 4);
    QTest::newRow("HTML") << "Option3"
                          << "SCORING.html"
                          << "text/html" << QByteArray("<!DOCTYPE html>")
                          << QByteArray("</html>\n");
}

// Runs the sessions tool's init on an existing league folder and checks three things. The form
// file exists with the expected bytes, the Summer session file is byte-for-byte unchanged, and
// choosing the row's option in the dialog sends one open request for that same file with no
// message shown.
void ScoringFormTest::everyChoiceFindsTheFormInitWrote() {
    QFETCH(QString, option);
    QFETCH(QString, fileName);
    QFETCH(QString, mimeType);
    QFETCH(QByteArray, begins);
    QFETCH(QByteArray, ends);

    // A league folder from before the forms came in every format: init adds what it lacks and
    // keeps the session files (which it reports, hence its exit code).
    LeagueFolder league;
    const QByteArray summer = bytesOf(league.sessionPath(SessionId::Summer));
    QProcess tool;
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {QStringLiteral("init"), league.path()});
    QVERIFY(tool.waitForFinished(-1));
    QCOMPARE(tool.exitCode(), 1);
    const QString form = league.filePath(fileName);
    QVERIFY2(QString::fromLocal8Bit(tool.readAllStandardOutput())
                 .contains(QStringLiteral("Created ") + QDir::toNativeSeparators(form)),
             qPrintable(fileName));
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), summer);

    const QByteArray bytes = bytesOf(form);
    QVERIFY(bytes.startsWith(begins));
    QVERIFY(bytes.endsWith(ends));
    const QString file = QStandardPaths::findExecutable(QStringLiteral("file"));
    // The MIME check runs only where the file command is installed.
    if (!file.isEmpty()) {
        QProcess sniff;
        sniff.start(file, {QStringLiteral("--brief"), QStringLiteral("--mime-type"), form});
        QVERIFY(sniff.waitForFinished(-1));
        QCOMPARE(QString::fromUtf8(sniff.readAllStandardOutput()).trimmed(), mimeType);
    }

    ScriptedPrompts prompts;
    RecordingOpener opener;
    FormDialog* d = FormDialog::showDialog();
    click(d, qPrintable(option));
    click(d, "OKButton");
    QCOMPARE(opener.requests.size(), 1);
    // Canonical paths are compared so that a temporary folder reached through a symbolic link
    // still matches; both files exist, so neither path comes back empty.
    QCOMPARE(QFileInfo(opener.requests[0].path).canonicalFilePath(),
             QFileInfo(form).canonicalFilePath());
    QVERIFY(prompts.messages.isEmpty());
}

void ScoringFormTest::formsReadBackInAnotherReader_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("headings"); // the match table's heading row, as the reader gives it
    QTest::addColumn<QString>("firstMatch");
    QTest::newRow("word processor")
        << kScoringDocumentName << "unrtf" << QStringList{"--text"}
        << "Match\tPlayer\tRating\tRace\tGames won\tScore\tOpponent\tRating\tGames won\tScore\t"
           "Win/Lose"
        << "\t1\t";
    // "\n\"1\"," matches a line whose first CSV field is the match number 1; the word processor
    // row looks for 1 between tabs instead.
    QTest::newRow("spreadsheet")
        << kScoringWorksheetName << "wks2csv" << QStringList{}
        << "\"Match\",\"Player\",\"Rating\",\"Race\",\"Games won\",\"Score\",\"Opponent\","
           "\"Rating\",\"Games won\",\"Score\",\"Win/Lose\""
        << "\n\"1\",";
}

void ScoringFormTest::formsReadBackInAnotherReader() {
    QFETCH(QString, form);
    QFETCH(QString, reader);
    QFETCH(QStringList, options);
    QFETCH(QString, headings);
    QFETCH(QString, firstMatch);
    const QString program = QStandardPaths::findExecutable(reader);
    if (program.isEmpty())
        SKIP_OR_FAIL_UNDER_CI(reader + QStringLiteral(" is not installed"));

    QTemporaryDir folder;
    // All forms are written into the folder, but only the one named by the row is read back; the
    // first write that fails stops the test.
    for (const ScoringFormFile& f : scoringFormFiles())
        QVERIFY(writeScoringForm(folder.path(), f));
    QProcess p;
    p.start(program, options + QStringList{folder.filePath(form)});
    QVERIFY(p.waitForFinished(-1));
    QCOMPARE(p.exitCode(), 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Tallowby Scoring Form")), qPrintable(text));
    QVERIFY2(text.contains(headings), qPrintable(text));
    QVERIFY2(text.contains(firstMatch), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Team totals")), qPrintable(text));
}

// Exit code 0 means opened, shown by an empty reason. Code 9 belongs to no known case, so its
// message must carry the number itself.
void ScoringFormTest::platformOpenerSaysWhyItFailed_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason"); // empty: opened
    QTest::newRow("opened") << 0 << "";
    QTest::newRow("nothing opens the type") << 3 << "no program on this computer is set up";
    QTest::newRow("the viewer failed") << 4 << "reported a failure";
    QTest::newRow("file gone meanwhile") << 2 << "the file is not there";
    QTest::newRow("not readable") << 5 << "no permission to read";
    QTest::newRow("any other code") << 9 << "gave up with the code 9";
}

void ScoringFormTest::platformOpenerSaysWhyItFailed() {
#if defined(Q_OS_WIN)
    QSKIP("the shell answers on Windows");
#endif
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString form = folder.filePath(QStringLiteral("Scoring Form.doc"));
    // Opening for writing creates an empty file, so the document exists when the launcher is
    // called.
    QVERIFY(QFile(form).open(QIODevice::WriteOnly));
    FakeLauncher launcher(exitCode);
    QVERIFY(launcher.ok());

    const Outcome outcome = openWithPlatform(form, folder.path());
    QVERIFY(outcome.answered);
    // The launcher got the document as its one argument, in the working directory asked for.
    QCOMPARE(launcher.notes().mid(0, 2), (QStringList{folder.path(), form}));
    if (reason.isEmpty()) {
        QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
        return;
    }
    QVERIFY(!outcome.status.ok());
    const QString text = outcome.status.error();
    // For example: "/tmp/a/Scoring Form.doc" in quotes, followed by " could not be opened: " and
    // the reason for the code.
    QVERIFY2(text.startsWith(QLatin1Char('"') + form + QStringLiteral("\" could not be opened: ")),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
}

// The search path holds no launcher here, and the form file is never created. The error must name
// the launcher in quotes, for example "xdg-open" on Linux.
void ScoringFormTest::missingLauncherIsReported() {
#if defined(Q_OS_WIN)
    QSKIP("the shell answers on Windows");
#endif
    QTemporaryDir folder;
    const QString form = folder.filePath(QStringLiteral("SCORING.html"));
    FakeLauncher none(std::nullopt);
    const Outcome outcome = openWithPlatform(form, folder.path());
    QVERIFY(outcome.answered);
    QVERIFY(!outcome.status.ok());
    QVERIFY2(outcome.status.error().contains(QLatin1Char('"') + kLauncher +
                                             QStringLiteral("\", which opens documents")),
             qPrintable(outcome.status.error()));
}

void ScoringFormTest::dialogTellsWhyTheFormCannotBeOpened() {
#if defined(Q_OS_WIN)
    QSKIP("the shell answers on Windows");
#endif
    LeagueFolder league;
    QVERIFY(writeScoringSheet(league.path()));
    // Exit code 3 is the one the platform test maps to "no program on this computer is set up",
    // which is the reason this message must begin with.
    FakeLauncher launcher(3);
    QVERIFY(launcher.ok());
    ScriptedPrompts prompts;
    prompts.expectMessage(Answer::Ok);

    FormDialog* d = FormDialog::showDialog();
    click(d, "Option3");
    click(d, "OKButton");
    QVERIFY(!d->isVisible()); // the window is never held up while the system answers

    // The answer arrives through the event loop after the click has returned, so the count is
    // polled rather than read once.
    QTRY_COMPARE(prompts.messages.size(), 1);
    const MessageBoxSpec& m = prompts.messages[0];
    QVERIFY2(m.text.contains(QStringLiteral("SCORING.html\" could not be opened: no program")),
             qPrintable(m.text));
    QCOMPARE(m.title, QStringLiteral("Scoring Form"));
    QCOMPARE(m.buttons, Buttons::Ok);
    QCOMPARE(m.icon, Icon::Exclamation);
}

// QTEST_MAIN builds the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ScoringFormTest)
#include "test_scoringform.moc"
