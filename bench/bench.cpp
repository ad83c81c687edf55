// Times every command on the real windows against the toolkit doing the same work.
// Run with `make bench`; prints a table. Not a test: nothing here asserts anything.
#include "anchors.h"
#include "archive/archivecopy.h"
#include "catalogue/catalogue.h"
#include "data/engine.h"
#include "data/querycatalogue.h"
#include "data/sessionfactory.h"
#include "mainwindow/app.h"
#include "mainwindow/frmquillmoor.h"
#include "mainwindow/opendialog.h"
#include "platform/prompts.h"
#include "program/program.h"
#include "reports/qtprintsetup.h"
#include "seasonwindow/frmoverview.h"
#include "stresssession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace tallowby;

namespace {

class NoPrompts : public Prompts {
public:
    Answer message(const MessageBoxSpec& spec) override {
        return spec.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const InputBoxSpec&) override { return QStringLiteral("1"); }
};

void click(QWidget* w, const char* name) {
    w->findChild<QAbstractButton*>(QLatin1String(name))->click();
}

// A command against the toolkit doing the same work, and where that is more than reading, also
// against the reads alone (raw < 0: the anchor is the reads).
struct Row {
    int records;
    const char* command;
    double ours;
    double anchor = 0;
    double raw = -1;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QWidget bare;
    bare.show();
    QCoreApplication::processEvents();
    const long baselineKb = bench::peakRssKb();

    NoPrompts answers;
    setPrompts(&answers);
    Application& app = Application::instance();
    app.setQuitHandler([] {});

    std::vector<Row> rows;
    qint64 largestFile = 0;
    // The window on a season's file after every command ran once: the charts, the printer and
    // the fonts they load are the window's cost, whatever the size of the file.
    long windowKb = 0;
    // Sizes may be given on the command line; by default a season, ten and a hundred times it.
    // With --memory, only the program's commands run, once each, for the memory figures: the
    // anchors' own allocations would count in the peak otherwise. The default run asks a second
    // process of itself for them.
    const bool memoryOnly = argc > 1 && QByteArray(argv[1]) == "--memory";
    std::vector<int> sizes;
    for (int i = memoryOnly ? 2 : 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    using bench::TextTable;
    const auto medianMs = [memoryOnly](int runs, const std::function<void()>& before,
                                       const std::function<void()>& f) {
        return bench::medianMs(memoryOnly ? 1 : runs, before, f);
    };
    // An anchor's time; none when only the memory is wanted.
    const auto anchorMs = [&](int runs, const std::function<void()>& before,
                              const std::function<void()>& f) {
        return memoryOnly ? 0.0 : medianMs(runs, before, f);
    };
    for (int records : sizes) {
        QTemporaryDir dir;
        if (!makeStressLeague(dir.path(), records))
            return 1;
        largestFile = QFileInfo(dir.filePath("SummerSession.mdb")).size();
        QDir::setCurrent(dir.path());
        const QString path = workingDirectoryPath(session(SessionId::Summer));
        bench::Raw raw(path);
        const int runs = records >= 100000 ? 5 : 9;
        const QString player = demoRoster().first();
        const auto add = [&](const Row& row) {
            rows.push_back(row);
            // Each row's raw reads come after the program's, and their cache goes before the
            // next.
            raw.release();
        };

        startProgram();
        auto load = [&] {
            if (app.mainWindow())
                app.mainWindow()->changeSession();
            click(app.openDialog(), "Option1");
        };
        const double loadMs = medianMs(runs, load, [&] { click(app.openDialog(), "OKButton"); });
        add({records, "session load", loadMs,
             anchorMs(
                 runs, [] {},
                 [&] {
                     raw.reopen();
                     raw.readEveryTable();
                 })});

        frmQuillmoor* w = app.mainWindow();
        const auto q = [](QueryId id, const QStringList& v = {}) {
            return buildQuery(id, NightId::Monday, v);
        };
        // The grid's views against a bare table view of the grid's size showing the same rows.
        std::optional<bench::BareGrid> grid;
        if (!memoryOnly)
            grid.emplace(w->findChild<QTableView*>()->size());
        const auto reads = [&](std::initializer_list<Query> queries) {
            return [&raw, list = std::vector<Query>(queries)] {
                for (const Query& query : list)
                    raw.read(query);
            };
        };
        const auto shown = [&](std::initializer_list<Query> queries, Query listed) {
            return [&raw, &grid, list = std::vector<Query>(queries), listed] {
                for (const Query& query : list)
                    raw.read(query);
                TextTable rowsRead;
                raw.read(listed, &rowsRead);
                grid->show(std::move(rowsRead));
            };
        };
        const auto gridRow = [&](const char* command, const std::function<void()>& before,
                                 const std::function<void()>& ours,
                                 std::initializer_list<Query> queries, const Query& listed) {
            Row row{records, command, medianMs(runs, before, ours)};
            row.anchor = anchorMs(
                runs, [] {}, shown(queries, listed));
            std::vector<Query> all(queries);
            all.push_back(listed);
            row.raw = anchorMs(
                runs, [] {},
                [&] {
                    for (const Query& query : all)
                        raw.read(query);
                });
            add(row);
        };
        gridRow(
            "Weekly View", [] {}, [&] { (void)w->weeklyView(); }, {}, q(QueryId::WeeklyAll));
        // A click stands for its row: the grid row whose column holds the value.
        const auto rowWith = [&](const QString& column, const QString& value) {
            auto* data1 = w->findChild<BoundSource*>(QStringLiteral("Data1"));
            const int c = data1->columnIndex(column);
            for (int r = 0; r < data1->recordCount(); ++r)
                if (data1->cellText(r, c) == value)
                    return r;
            return 0;
        };
        gridRow(
            "week drill-down", [&] { (void)w->weeklyView(); },
            [&] {
                (void)w->gridClick(rowWith("Week", "26"), 0);
                (void)w->gridDoubleClick();
            },
            {q(QueryId::WeeklyOfWeek, {"26"})}, q(QueryId::MatchesOfWeek, {"26"}));
        const int playerRow = rowWith("Player", player);
        const int playerColumn =
            w->findChild<BoundSource*>(QStringLiteral("Data1"))->columnIndex("Player");
        add({records, "player's match",
             medianMs(
                 runs, [] {}, [&] { (void)w->gridClick(playerRow, playerColumn); }),
             anchorMs(
                 runs, [] {}, reads({q(QueryId::PlayerGameOfWeek, {player, "26"})}))});
        (void)w->weeklyView();
        add({records, "Team Points",
             medianMs(
                 runs, [] {}, [&] { w->teamPoints(); }),
             anchorMs(
                 runs, [] {}, reads({q(QueryId::WeeklyAll)}))});
        w->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(player);
        gridRow(
            "Player Stats", [&] { (void)w->weeklyView(); }, [&] { w->playerStats(); },
            {q(QueryId::PlayerGamesEqual, {player}), q(QueryId::PlayerGamesEqual, {player}),
             q(QueryId::PlayerGamesLower, {player}), q(QueryId::PlayerGamesLower, {player}),
             q(QueryId::PlayerGamesHigher, {player}), q(QueryId::PlayerGamesHigher, {player}),
             q(QueryId::PlayerGames, {player}), q(QueryId::PlayerGames, {player}),
             q(QueryId::PlayerGames, {player})},
            q(QueryId::PlayerGames, {player}));
        gridRow(
            "Player Points", [] {}, [&] { w->playerPoints(); }, {q(QueryId::PlayerGames, {player})},
            q(QueryId::PlayerGames, {player}));

        // The overview opened on the night: made, read and painted; against a bare window with
        // a table of the same standings and two charts of the same series, shown.
        frmOverview* overview = nullptr;
        // Its reads: the night's results and records with their ratings and races, and the
        // other nights' ratings, races and results for the fit of the expected wins.
        std::vector<Query> overviewReads{q(QueryId::WeeklyAll), q(QueryId::NightPlayerOdds)};
        for (const LeagueNight& n : kNights) {
            if (n.id == NightId::Monday)
                continue;
            const QString table = QString::fromLatin1(n.matchTable);
            overviewReads.push_back(
                {QStringLiteral("Select Rating, OPRating, Race, WinLose From %1").arg(table),
                 {},
                 table});
        }
        const auto rawOverview = [&raw, &overviewReads] {
            for (const Query& query : overviewReads)
                raw.read(query);
        };
        const auto dropOverview = [&] {
            delete overview;
            overview = nullptr;
        };
        const double openMs = medianMs(runs, dropOverview, [&] {
            w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
            overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
        });
        const bench::OverviewShown seen =
            memoryOnly ? bench::OverviewShown() : bench::overviewShown(overview);
        std::unique_ptr<bench::BareOverview> bareOverview;
        Row opened{records, "Season overview, opened", openMs,
                   anchorMs(
                       runs, [&] { bareOverview.reset(); },
                       [&] {
                           raw.reopen();
                           rawOverview();
                           bareOverview = std::make_unique<bench::BareOverview>(seen);
                       })};
        opened.raw = anchorMs(
            runs, [] {},
            [&] {
                raw.reopen();
                rawOverview();
            });
        add(opened);
        // After another program changed a record it reads the night anew: every match record,
        // the standings and both charts. The change (untimed) is a record's result turned.
        int turned = 0;
        const auto change = [&] {
            raw.write(QStringLiteral("UPDATE Monday SET WinLose = '%1' WHERE rowid = 1")
                          .arg(++turned % 2 ? "L" : "W"));
        };
        Row reread{records, "Season overview, re-read",
                   medianMs(runs, change, [&] { overview->refresh(); }),
                   anchorMs(runs, change, [&] {
                       rawOverview();
                       // The turned result changes a player's row of the standings.
                       bareOverview->fill(seen, true);
                   })};
        reread.raw = anchorMs(
            runs, [] {}, rawOverview);
        add(reread);
        bareOverview.reset();
        // While the overview is open, a drill-down makes it read again.
        gridRow(
            "drill-down, overview open", [&] { (void)w->weeklyView(); },
            [&] {
                (void)w->gridClick(rowWith("Week", "26"), 0);
                (void)w->gridDoubleClick();
            },
            {q(QueryId::WeeklyOfWeek, {"26"})}, q(QueryId::MatchesOfWeek, {"26"}));
        dropOverview();

        // Each report to a PDF file against a bare PDF writer drawing the texts it printed, in
        // its fonts on its pages, after the same reads.
        const QString pdfPath = dir.filePath("report.pdf");
        const auto report = [&](const char* command, void (frmQuillmoor::*print)(),
                                const Query& read) {
            bench::RecordingPdfSetup noted(pdfPath);
            if (!memoryOnly) {
                setPrintSetup(&noted);
                (w->*print)();
            }
            bench::PdfSetup pdf(pdfPath);
            setPrintSetup(&pdf);
            Row row{records, command,
                    medianMs(
                        3, [] {}, [&] { (w->*print)(); })};
            setPrintSetup(nullptr);
            const std::shared_ptr<bench::PrintedDocument> doc = noted.document;
            const QString barePath = dir.filePath("bare.pdf");
            row.anchor = anchorMs(
                3, [] {},
                [&] {
                    raw.read(read);
                    if (doc)
                        bench::writeBarePdf(*doc, barePath);
                });
            row.raw = anchorMs(
                3, [] {}, [&] { raw.read(read); });
            add(row);
        };
        report("Weekly Report", &frmQuillmoor::printWeeklyReport, q(QueryId::WeeklyAll));
        report("Match Results", &frmQuillmoor::printMatchResults,
               buildQuery(QueryId::MatchesOfWeek, NightId::Monday, {"1"}, QueryUse::MatchReport));
        report("Player Report", &frmQuillmoor::printPlayerReport,
               q(QueryId::PlayerGames, {player}));
        // The archive copy (one consistent state, written, forced to the disk and checked as a
        // backup is) against a plain copy of the same file.
        const QString archivedName = QStringLiteral("Summer 2026.mdb");
        const QString archivedPath = QDir(archiveFolderOf(dir.path())).filePath(archivedName);
        const QString plainPath = dir.filePath("plain copy.mdb");
        Row archived{records, "Archive Session (copy)",
                     medianMs(
                         3, [&] { QFile::remove(archivedPath); },
                         [&] { (void)archiveSessionFile(path, dir.path(), archivedName); })};
        archived.anchor = anchorMs(
            3, [&] { QFile::remove(plainPath); }, [&] { (void)QFile::copy(path, plainPath); });
        // A second anchor: the plain copy forced to the disk by the caller too.
        archived.raw = anchorMs(
            3, [&] { QFile::remove(plainPath); },
            [&] {
                (void)QFile::copy(path, plainPath);
                QFile copy(plainPath);
                if (copy.open(QIODevice::ReadWrite))
                    (void)::fsync(copy.handle());
            });
        add(archived);
        if (records == sizes.front())
            windowKb = bench::peakRssKb();
        app.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    if (memoryOnly) {
        const long peakKb = bench::peakRssKb();
        std::printf("peak memory above a bare window: %.1f MiB; largest session file: %.1f MiB "
                    "(ratio %.2f)\n",
                    (peakKb - baselineKb) / 1024.0, largestFile / 1048576.0,
                    (peakKb - baselineKb) * 1024.0 / static_cast<double>(largestFile));
        std::printf("the main window on a season's file, every command run: %.1f MiB above a "
                    "bare window; the records of the largest file: %.1f MiB above that (ratio "
                    "%.2f)\n",
                    (windowKb - baselineKb) / 1024.0, (peakKb - windowKb) / 1024.0,
                    (peakKb - windowKb) * 1024.0 / static_cast<double>(largestFile));
        return 0;
    }
    std::printf("%-8s %-26s %9s %9s %6s %9s %6s\n", "records", "command", "ours ms", "anchor",
                "ratio", "raw ms", "ratio");
    for (const Row& r : rows) {
        std::printf("%-8d %-26s %9.2f %9.2f %6.2f", r.records, r.command, r.ours, r.anchor,
                    r.anchor > 0 ? r.ours / r.anchor : 0.0);
        if (r.raw >= 0)
            std::printf(" %9.2f %6.2f", r.raw, r.raw > 0 ? r.ours / r.raw : 0.0);
        std::printf("\n");
    }
    std::printf(
        "\nanchors: session load, player's match, Team Points: raw SQLite (every table for a "
        "load); the grid's views: a bare QTableView of the grid's size over the rows read "
        "raw; the overview: its reads (the night's records with their ratings and races, the "
        "other nights' for the fit) and a bare table and QChartView pair of the same rows "
        "and series, shown; reports: a bare QPdfWriter drawing the same texts in the same fonts on "
        "the same pages; Archive Session: QFile::copy of the same file (raw: that copy "
        "and an fsync of it); raw: the reads alone\n");
    std::fflush(stdout);
    QStringList memoryRun{QStringLiteral("--memory")};
    for (int records : sizes)
        memoryRun << QString::number(records);
    QProcess memory;
    memory.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    memory.start(QCoreApplication::applicationFilePath(), memoryRun);
    memory.waitForFinished(600000);
    std::printf("\n%s", memory.readAllStandardOutput().constData());
    return 0;
}
