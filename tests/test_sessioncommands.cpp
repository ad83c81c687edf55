// The main window's commands on the session run without any window: writing what was typed
// first under each policy, Clear of a night, Backup and Restore, and a report's preamble.
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include "data/boundsource.h"
#include "reports/recordingsurface.h"
#include "reports/recordreports.h"
#include "session/failures.h"
#include "session/filecommands.h"
#include "session/recordcommands.h"
#include "session/sessioncontext.h"
#include "session/sessiondocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

struct NoPanels : PanelView {
    void showWeeklyPanel() override {}
    void hideWeeklyPanel() override {}
    void showGamesPanel() override {}
    void hideGamesPanel() override {}
};

// The counted Summer Monday, a Tuesday week beside it, and the commands over the file as the
// window would hold them: the context, its three sources and no widget at all.
struct OpenSession {
    OpenSession() {
        fillCountedMonday(league);
        league.exec(SessionId::Summer, "INSERT INTO WeeklyTues VALUES ('1', 'Rays', 7)");
        const QString path = league.sessionPath(SessionId::Summer);
        context.setSession(SessionId::Summer, path);
        context.setSelectedNight(NightId::Monday);
        for (BoundSource* source : {&weekly, &games, &roster}) {
            source->setDatabaseName(path);
            source->setStoreSource(
                [this](Status* status) { return context.document().sharedStore(status); });
        }
        games.setRecordSource(buildQuery(QueryId::PlayerGames, NightId::Monday, {"Al"}));
        roster.setRecordSource(QStringLiteral("Players"));
    }

    int count(const char* table) const {
        return static_cast<int>(
            league.rows(SessionId::Summer, QStringLiteral("SELECT * FROM %1").arg(table)).size());
    }
    // A value typed into the first weekly row that the file refuses.
    void typeRefusedScore() {
        weekly.setValueCheck(
            [](const QString&, QString*) { return Status::failure(QStringLiteral("refused")); });
        QVERIFY(weekly.moveFirst().ok());
        QVERIFY(weekly.setFieldText(QStringLiteral("Score"), QStringLiteral("12")));
    }

    LeagueFolder league;
    SessionContext context;
    BoundSource weekly{QStringLiteral("Data1")};
    BoundSource games{QStringLiteral("Data2")};
    BoundSource roster{QStringLiteral("Data3")};
    NoPanels panels;
    RecordCommands records{context, weekly, games, panels, [] { return QStringList{"Al"}; }};
    QList<bool> busy;
    FileCommands files{context, records, weekly, games, roster, [this](bool on) { busy << on; }};
};

const QString kKept =
    QStringLiteral("Your change could not be saved:\nrefused\n\nWhat you typed is "
                   "still in the fields.");

} // namespace

class SessionCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void pendingEditsUnderEachPolicy_data();
    void pendingEditsUnderEachPolicy();
    void clearNight_data();
    void clearNight();
    void backupThenRestore();
    void copyThatEndsEarly_data();
    void copyThatEndsEarly();
    void weeklyReportPreamble_data();
    void weeklyReportPreamble();
};

// A refused edit first, a good one after it: the policy decides whether the second is written,
// and whether the command that asked goes on.
void SessionCommandsTest::pendingEditsUnderEachPolicy_data() {
    QTest::addColumn<OnRefusedEdit>("policy");
    QTest::addColumn<int>("answer"); // to the message about the refused edit
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("refusedStays");
    QTest::addColumn<bool>("secondWritten");
    QTest::addColumn<QString>("message");
    const QString asked = QStringLiteral("An edit could not be saved:\nrefused\n\nGo on?");
    QTest::newRow("stop") << OnRefusedEdit::Stop << int(Answer::Ok) << false << true << false
                          << kKept;
    QTest::newRow("go on") << OnRefusedEdit::GoOn << int(Answer::Ok) << true << true << true
                           << kKept;
    QTest::newRow("ask, yes drops it")
        << OnRefusedEdit::Ask << int(Answer::Yes) << true << false << true << asked;
    QTest::newRow("ask, no stays")
        << OnRefusedEdit::Ask << int(Answer::No) << false << true << false << asked;
}

void SessionCommandsTest::pendingEditsUnderEachPolicy() {
    QFETCH(OnRefusedEdit, policy);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, refusedStays);
    QFETCH(bool, secondWritten);
    QFETCH(QString, message);
    OpenSession s;
    QVERIFY(s.records.weeklyView().ok());
    s.typeRefusedScore();
    QVERIFY(s.roster.refresh().ok());
    QVERIFY(s.roster.moveFirst().ok());
    QVERIFY(s.roster.setFieldText(QStringLiteral("Players"), QStringLiteral("Alf")));
    ScriptedPrompts prompts;
    prompts.expectMessage(Answer(answer));

    const CommandOutcome outcome =
        writeEdits({&s.weekly, &s.roster}, policy, QStringLiteral("Go on?"));
    QCOMPARE(outcome.ok(), goesOn);
    QCOMPARE(outcome.wasTold(), !goesOn);
    QCOMPARE(s.weekly.hasPendingEdit(), refusedStays);
    QCOMPARE(s.roster.hasPendingEdit(), !secondWritten);
    QCOMPARE(s.league.rows(SessionId::Summer, "SELECT * FROM Players"),
             QStringList{secondWritten ? "Alf" : "Al"});
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, message);
    // What was told is not told again by the command that ends on it.
    showFailure(outcome);
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY(prompts.unexpected.isEmpty());
}

void SessionCommandsTest::clearNight_data() {
    QTest::addColumn<bool>("named"); // the dialog names a session and night
    QTest::addColumn<int>("answer"); // to the refused edit's question; -1: nothing is typed
    QTest::addColumn<FileCommands::ClearEnd>("end");
    QTest::addColumn<QString>("message");
    using End = FileCommands::ClearEnd;
    const QString asked =
        QStringLiteral("An edit could not be saved:\nrefused\n\nClear anyway and lose the edit?");
    QTest::newRow("cleared") << true << -1 << End::Cleared << QString();
    QTest::newRow("no session named")
        << false << -1 << End::Ended
        << QStringLiteral("The records could not be removed.\nNo session is open.");
    QTest::newRow("refused edit, user stays") << true << int(Answer::No) << End::Stayed << asked;
    QTest::newRow("refused edit dropped") << true << int(Answer::Yes) << End::Cleared << asked;
}

void SessionCommandsTest::clearNight() {
    QFETCH(bool, named);
    QFETCH(int, answer);
    QFETCH(FileCommands::ClearEnd, end);
    QFETCH(QString, message);
    OpenSession s;
    QVERIFY(s.records.weeklyView().ok());
    s.records.teamPoints();
    ScriptedPrompts prompts;
    if (answer >= 0) {
        s.typeRefusedScore();
        prompts.expectMessage(Answer(answer));
    } else if (!message.isEmpty()) {
        prompts.expectMessage(Answer::Ok);
    }

    const auto target =
        named ? std::optional(std::pair(SessionId::Summer, NightId::Monday)) : std::nullopt;
    QCOMPARE(s.files.clearNight(target), end);
    QCOMPARE(prompts.messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(prompts.messages[0].text, message);
    const bool cleared = end == FileCommands::ClearEnd::Cleared;
    QCOMPARE(s.count("WeeklyMon"), cleared ? 0 : 3);
    QCOMPARE(s.count("Monday"), cleared ? 0 : 10);
    QCOMPARE(s.count("WeeklyTues"), 1);
    QCOMPARE(s.busy, cleared ? (QList<bool>{true, false}) : QList<bool>{});
    QCOMPARE(s.weekly.hasPendingEdit(), end == FileCommands::ClearEnd::Stayed);
    if (!cleared)
        return;
    QCOMPARE(s.context.document().undoName(), QStringLiteral("Clear Monday"));
    // The emptied night is shown, and no figure of the removed records stays.
    s.files.showClearedNight();
    QCOMPARE(s.weekly.recordCount(), 0);
    QCOMPARE(s.context.figures().teamPointsTotal, QString());
    QCOMPARE(prompts.messages.size(), message.isEmpty() ? 0 : 1);
    QVERIFY(prompts.unexpected.isEmpty());
}

// Backup writes the file elsewhere and Restore puts it back, each taking the steps to undo with
// it; Restore offers the backup just written.
void SessionCommandsTest::backupThenRestore() {
    OpenSession s;
    QVERIFY(s.records.weeklyView().ok());
    QTemporaryDir elsewhere;
    const QString backup = QDir::toNativeSeparators(elsewhere.filePath("summer.bak"));
    ScriptedPrompts prompts;
    QCOMPARE(s.files.clearNight(std::pair(SessionId::Summer, NightId::Tuesday)),
             FileCommands::ClearEnd::Cleared);
    QVERIFY(s.context.document().canUndo());

    prompts.expectMessage(Answer::Ok);
    prompts.expectInput(backup);
    prompts.expectMessage(Answer::Ok);
    QVERIFY(s.files.backup());
    QCOMPARE(prompts.messages.last().text, QStringLiteral("Backup was successfull"));
    QVERIFY(QFileInfo::exists(backup));
    QVERIFY(!s.context.document().canUndo());

    s.league.exec(SessionId::Summer, "DELETE FROM WeeklyMon");
    prompts.expectMessage(Answer::Ok);
    prompts.expectInput(backup);
    prompts.expectMessage(Answer::Ok);
    QVERIFY(s.files.restore());
    QCOMPARE(prompts.inputs.last().defaultText, backup);
    QCOMPARE(prompts.messages.last().text, QStringLiteral("Restore was successfull"));
    QCOMPARE(s.count("WeeklyMon"), 3);
    QCOMPARE(s.count("WeeklyTues"), 0);
    QVERIFY(!s.context.document().canUndo());
    QCOMPARE(s.busy, (QList<bool>{true, false, true, false, true, false}));
    QVERIFY(prompts.unexpected.isEmpty());
}

// A copy that ends before it is in place leaves the session open as it was, the user told why
// when something failed.
void SessionCommandsTest::copyThatEndsEarly_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QList<int>>("answers"); // messages, in turn, around the path
    QTest::addColumn<QString>("path");       // typed; empty: Cancel (or nothing asked)
    QTest::addColumn<QString>("failureTitle");
    QTest::addColumn<bool>("closesFile"); // the copy was tried: the file closed for it
    const QList<int> ok{int(Answer::Ok), int(Answer::Ok)};
    QTest::newRow("backup cancelled")
        << false << QList<int>{int(Answer::Cancel)} << QString() << QString() << false;
    QTest::newRow("no path typed")
        << false << QList<int>{int(Answer::Ok)} << "" << QString() << false;
    QTest::newRow("backup over the session file")
        << false << ok << "Summer.ses" << QStringLiteral("Backup Failed") << false;
    QTest::newRow("restore of no backup")
        << true << ok << "missing.bak" << QStringLiteral("Restore Failed") << false;
    QTest::newRow("backup into no folder")
        << false << ok << "gone/summer.bak" << QStringLiteral("Backup Failed") << true;
}

void SessionCommandsTest::copyThatEndsEarly() {
    QFETCH(bool, restore);
    QFETCH(QList<int>, answers);
    QFETCH(QString, path);
    QFETCH(QString, failureTitle);
    QFETCH(bool, closesFile);
    OpenSession s;
    QVERIFY(s.records.weeklyView().ok());
    ScriptedPrompts prompts;
    QCOMPARE(s.files.clearNight(std::pair(SessionId::Summer, NightId::Tuesday)),
             FileCommands::ClearEnd::Cleared);
    const QByteArray before = bytesOf(s.league.sessionPath(SessionId::Summer));
    prompts.expectMessage(Answer(answers.value(0)));
    if (answers.value(0) == int(Answer::Ok))
        prompts.expectInput(path == "Summer.ses" ? s.league.sessionPath(SessionId::Summer) : path);
    if (answers.size() > 1)
        prompts.expectMessage(Answer::Ok);

    QVERIFY(!(restore ? s.files.restore() : s.files.backup()));
    QVERIFY(prompts.allAnswered());
    QCOMPARE(prompts.messages.last().title,
             failureTitle.isEmpty() ? prompts.messages.first().title : failureTitle);
    QCOMPARE(bytesOf(s.league.sessionPath(SessionId::Summer)), before);
    // A copy that closed the file has taken its steps with it, even one that then failed; its
    // sources are open on the file again.
    QCOMPARE(s.context.document().canUndo(), !closesFile);
    QCOMPARE(s.weekly.recordCount(), 3);
    QVERIFY(!s.weekly.isClosed());
    QVERIFY(prompts.unexpected.isEmpty());
}

// The weekly report runs Weekly View and Team Points before it asks; what it prints is what they
// counted, and a No prints nothing.
void SessionCommandsTest::weeklyReportPreamble_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("printed") << true;
    QTest::newRow("declined") << false;
}

void SessionCommandsTest::weeklyReportPreamble() {
    QFETCH(bool, yes);
    OpenSession s;
    s.context.setSelectedNight(NightId::Tuesday);
    QVERIFY(s.records.weeklyView().ok());
    s.context.setSelectedNight(NightId::Monday);
    ScriptedPrompts prompts;
    prompts.expectMessage(yes ? Answer::Yes : Answer::No);
    RecordingPrinter printer;
    RecordReports report(s.context, s.records);

    printWeeklyReport(report, printer);
    QCOMPARE(s.context.shownNight(), NightId::Monday);
    QCOMPARE(s.context.figures().teamPointsTotal, QStringLiteral("32"));
    QCOMPARE(printer.documents.size(), size_t(yes ? 1 : 0));
    if (yes) {
        const QStringList lines = printer.documents[0]->lines();
        QCOMPARE(lines.mid(1, 3),
                 (QStringList{"Summer Session - Monday", "Total Points|32", "Average|10.667"}));
    }
    QVERIFY(prompts.unexpected.isEmpty());
}

// An application that can draw, as a printed report needs, though no window is ever made.
QTEST_MAIN(SessionCommandsTest)
#include "test_sessioncommands.moc"
