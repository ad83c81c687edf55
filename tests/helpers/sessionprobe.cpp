// Uses a league folder's Summer session the way a person does, for the fuzz run over damaged
// session files: opens it through the Select Session dialog, then shows every night, drills into
// a week, counts figures for each player, prints the three reports, shows the overview and saves
// its PDF, exports the CSV files and backs the session up. Every message the program shows is
// printed as one line "MESSAGE <text>" (line breaks as "\n"), then "OPENED" or "REFUSED".
// Usage: session-probe LEAGUE-FOLDER SCRATCH-FOLDER
#include "data/engine.h"
#include "mainwindow/frmquillmoor.h"
#include "platform/prompts.h"
#include "reports/printsetup.h"
#include "reports/recordingsurface.h"
#include "seasonwindow/frmoverview.h"
#include "support/appdriver.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <cstdio>

using namespace tallowby;

namespace {

QString scratch;

void say(const char* kind, const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::printf("%s %s\n", kind, line.toUtf8().constData());
    std::fflush(stdout);
}

// Answers every question the way that goes on: OK, Yes, the first week, a path in scratch.
class AnsweringPrompts : public Prompts {
public:
    Answer message(const MessageBoxSpec& spec) override {
        say("MESSAGE", spec.text);
        return spec.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const InputBoxSpec& spec) override {
        if (spec.defaultText.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            return QDir(scratch).filePath(QStringLiteral("backup.mdb"));
        return QStringLiteral("1");
    }
    QString chooseFile(const FileChoiceSpec& spec) override {
        return spec.kind == FileChoiceSpec::Kind::Folder
                   ? scratch
                   : QDir(scratch).filePath(QStringLiteral("summary.pdf"));
    }
};

// Prints to pages kept in memory.
class MemoryPrintSetup : public PrintSetup {
public:
    std::optional<int> showPrinter() override { return 1; }
    std::unique_ptr<PrintSurface> beginDocument(int, const QString&) override {
        return std::make_unique<RecordingSurface>(std::make_shared<RecordedDocument>(), 15840);
    }
};

void useWindow(frmQuillmoor* w) {
    auto* roster = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QStringList players;
    for (int i = 0; roster && i < roster->count() && i < 3; ++i)
        players << roster->itemText(i);
    for (const char* option : {"Option1", "Option2", "Option3", "Option4", "Option5"}) {
        test::AppDriver::click(w, option);
        (void)w->weeklyView();
        (void)w->gridClick(0, 0);
        (void)w->gridDoubleClick();
        w->teamPoints();
        for (const QString& player : players) {
            roster->setEditText(player);
            w->playerStats();
            w->playerPoints();
        }
        (void)w->weeklyView();
    }
    test::AppDriver::click(w, "Option1");
    (void)w->weeklyView();
    w->printWeeklyReport();
    w->printMatchResults();
    if (!players.isEmpty())
        roster->setEditText(players.first());
    w->printPlayerReport();
    w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
    if (auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"))) {
        overview->refresh();
        overview->saveSummaryAsPdf();
        overview->close();
    }
    w->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
    // The careers read the same file as a session of the league's history.
    w->findChild<QAction*>(QStringLiteral("mnuCareers"))->trigger();
    if (auto* careers = w->findChild<QWidget*>(QStringLiteral("frmCareers")))
        careers->close();
    w->backupSession();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: session-probe LEAGUE-FOLDER SCRATCH-FOLDER\n");
        return 2;
    }
    scratch = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    AnsweringPrompts answers;
    MemoryPrintSetup printer;
    setPrintSetup(&printer);
    bool opened = false;
    {
        test::AppDriver driver;
        setPrompts(&answers);
        frmQuillmoor* w = driver.openSession(SessionId::Summer);
        opened = w != nullptr;
        if (w)
            useWindow(w);
    }
    setPrompts(nullptr);
    setPrintSetup(nullptr);
    Engine::instance().closeAllEngineObjects();
    std::printf(opened ? "OPENED\n" : "REFUSED\n");
    return 0;
}
