// Times every command on the real windows against raw SQLite doing the same reads.
// Run with `make bench`; prints a table. Not a test: nothing here asserts anything.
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
#include <QTemporaryDir>
#include <QWidget>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tallowby;

namespace {

double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        before();
        QElapsedTimer t;
        t.start();
        f();
        QCoreApplication::processEvents(); // the grid shows what changed
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    if (qEnvironmentVariableIsSet("TALLOWBY_BENCH_RSS")) {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        std::fprintf(stderr, "peak after a measurement: %ld kB\n", u.ru_maxrss);
    }
    return times[times.size() / 2];
}

// Raw SQLite: prepare each query, bind its values, step to the end reading every column.
class Raw {
public:
    explicit Raw(const QString& path) : path_(path.toUtf8()) { open(); }
    ~Raw() { sqlite3_close(db_); }
    void open() { sqlite3_open_v2(path_.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    void reopen() {
        sqlite3_close(db_);
        open();
    }
    void read(const Query& q) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = q.text.toUtf8();
        sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < q.values.size(); ++i) {
            const QByteArray v = q.values[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), static_cast<int>(v.size()),
                              SQLITE_TRANSIENT);
        }
        const int n = sqlite3_column_count(st);
        size_t sink = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                sink += t ? t[0] : 0;
            }
        }
        sqlite3_finalize(st);
        sink_ += sink;
    }
    size_t sink() const { return sink_; }
    // The pages the comparison read stay in its connection's cache; given back after each
    // measurement, they are not counted as the program's memory.
    void release() { sqlite3_db_release_memory(db_); }

private:
    QByteArray path_;
    sqlite3* db_ = nullptr;
    size_t sink_ = 0; // keeps the reads from being optimised away
};

class NoPrompts : public Prompts {
public:
    Answer message(const MessageBoxSpec& spec) override {
        return spec.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const InputBoxSpec&) override { return QStringLiteral("1"); }
};

// The print setup answered with one copy to a PDF file, as a user printing to a file would.
class PdfSetup : public QtPrintSetup {
public:
    explicit PdfSetup(QString path) : path_(std::move(path)) {}

protected:
    bool runDialog(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_);
        printer.setCopyCount(1);
        return true;
    }

private:
    QString path_;
};

void click(QWidget* w, const char* name) {
    w->findChild<QAbstractButton*>(QLatin1String(name))->click();
}

struct Row {
    int records;
    const char* command;
    double ours;
    double raw;
};

long currentRssKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLong() * 4;
}

long maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QWidget bare;
    bare.show();
    QCoreApplication::processEvents();
    const long baselineKb = maxRssKb();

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
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    for (int records : sizes) {
        QTemporaryDir dir;
        if (!makeStressLeague(dir.path(), records))
            return 1;
        largestFile = QFileInfo(dir.filePath("SummerSession.mdb")).size();
        QDir::setCurrent(dir.path());
        const QString path = workingDirectoryPath(session(SessionId::Summer));
        Raw raw(path);
        const int runs = records >= 100000 ? 5 : 9;
        const QString player = demoRoster().first();

        startProgram();
        auto load = [&] {
            if (app.mainWindow())
                app.mainWindow()->changeSession();
            click(app.openDialog(), "Option1");
        };
        const double loadMs = medianMs(runs, load, [&] { click(app.openDialog(), "OKButton"); });
        // Each row's raw reads come after the program's, and their cache goes before the next.
        const auto add = [&](const Row& row) {
            rows.push_back(row);
            raw.release();
        };
        const double loadRaw = medianMs(
            runs, [] {},
            [&] {
                raw.reopen();
                raw.read(buildQuery(QueryId::RosterAll, NightId::Monday));
                raw.read(buildQuery(QueryId::WeeklyAll, NightId::Monday));
                raw.read(tableQuery("Players"));
            });
        add({records, "session load", loadMs, loadRaw});
        if (qEnvironmentVariableIsSet("TALLOWBY_BENCH_RSS"))
            std::fprintf(stderr, "rss after load %ld kB\n", currentRssKb());

        frmQuillmoor* w = app.mainWindow();
        const auto q = [](QueryId id, const QStringList& v = {}) {
            return buildQuery(id, NightId::Monday, v);
        };
        add({records, "Weekly View",
             medianMs(
                 runs, [] {}, [&] { (void)w->weeklyView(); }),
             medianMs(
                 runs, [] {}, [&] { raw.read(q(QueryId::WeeklyAll)); })});
        // A click stands for its row: the grid row whose column holds the value.
        const auto rowWith = [&](const QString& column, const QString& value) {
            auto* data1 = w->findChild<BoundSource*>(QStringLiteral("Data1"));
            const int c = data1->columnIndex(column);
            for (int r = 0; r < data1->recordCount(); ++r)
                if (data1->cellText(r, c) == value)
                    return r;
            return 0;
        };
        add({records, "week drill-down",
             medianMs(
                 runs, [&] { (void)w->weeklyView(); },
                 [&] {
                     (void)w->gridClick(rowWith("Week", "26"), 0);
                     (void)w->gridDoubleClick();
                 }),
             medianMs(
                 runs, [] {},
                 [&] {
                     raw.read(q(QueryId::WeeklyOfWeek, {"26"}));
                     raw.read(q(QueryId::MatchesOfWeek, {"26"}));
                 })});
        const int playerRow = rowWith("Player", player);
        const int playerColumn =
            w->findChild<BoundSource*>(QStringLiteral("Data1"))->columnIndex("Player");
        add({records, "player's match",
             medianMs(
                 runs, [] {}, [&] { (void)w->gridClick(playerRow, playerColumn); }),
             medianMs(
                 runs, [] {},
                 [&] {
                     raw.read(q(QueryId::PlayerGameOfWeek, {player, "26"}));
                 })});
        (void)w->weeklyView();
        add({records, "Team Points",
             medianMs(
                 runs, [] {}, [&] { w->teamPoints(); }),
             medianMs(
                 runs, [] {}, [&] { raw.read(q(QueryId::WeeklyAll)); })});
        w->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEditText(player);
        add({records, "Player Stats",
             medianMs(
                 runs, [&] { (void)w->weeklyView(); }, [&] { w->playerStats(); }),
             medianMs(
                 runs, [] {},
                 [&] {
                     for (QueryId id : {QueryId::PlayerGamesEqual, QueryId::PlayerGamesLower,
                                        QueryId::PlayerGamesHigher, QueryId::PlayerGames})
                         for (int twice = 0; twice < 2; ++twice)
                             raw.read(q(id, {player}));
                     raw.read(q(QueryId::PlayerGames, {player}));
                     raw.read(q(QueryId::PlayerGames, {player}));
                 })});
        if (qEnvironmentVariableIsSet("TALLOWBY_BENCH_RSS"))
            std::fprintf(stderr, "rss after stats %ld kB\n", currentRssKb());
        add({records, "Player Points",
             medianMs(
                 runs, [] {}, [&] { w->playerPoints(); }),
             medianMs(
                 runs, [] {},
                 [&] {
                     raw.read(q(QueryId::PlayerGames, {player}));
                     raw.read(q(QueryId::PlayerGames, {player}));
                 })});
        // The overview opened on the night: made, read and painted.
        frmOverview* overview = nullptr;
        const auto rawOverview = [&] {
            raw.reopen();
            raw.read(q(QueryId::WeeklyAll));
            raw.read(q(QueryId::NightPlayerRecords));
        };
        add({records, "Season overview, opened",
             medianMs(
                 runs,
                 [&] {
                     delete overview;
                     overview = nullptr;
                 },
                 [&] {
                     w->findChild<QAction*>(QStringLiteral("mnuOverview"))->trigger();
                     overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
                 }),
             medianMs(
                 runs, [] {}, rawOverview)});
        // After a write or Weekly View it reads the night anew: every match record, the
        // standings and both charts.
        add({records, "Season overview",
             medianMs(
                 runs, [] {}, [&] { overview->refresh(); }),
             medianMs(
                 runs, [] {}, rawOverview)});
        delete overview;
        PdfSetup pdf(dir.filePath("report.pdf"));
        setPrintSetup(&pdf);
        add({records, "Weekly Report",
             medianMs(
                 3, [] {}, [&] { w->printWeeklyReport(); }),
             medianMs(
                 3, [] {}, [&] { raw.read(q(QueryId::WeeklyAll)); })});
        add({records, "Match Results",
             medianMs(
                 3, [] {}, [&] { w->printMatchResults(); }),
             medianMs(
                 3, [] {},
                 [&] {
                     raw.read(buildQuery(QueryId::MatchesOfWeek, NightId::Monday, {"1"},
                                         QueryUse::MatchReport));
                 })});
        add({records, "Player Report",
             medianMs(
                 3, [] {}, [&] { w->printPlayerReport(); }),
             medianMs(
                 3, [] {}, [&] { raw.read(q(QueryId::PlayerGames, {player})); })});
        setPrintSetup(nullptr);
        if (records == sizes.front())
            windowKb = maxRssKb();
        if (qEnvironmentVariableIsSet("TALLOWBY_BENCH_RSS"))
            std::fprintf(stderr, "peak after every command at %d records: %ld kB\n", records,
                         maxRssKb());
        app.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    std::printf("%-8s %-24s %10s %10s %7s\n", "records", "command", "ours ms", "raw ms", "ratio");
    for (const Row& r : rows)
        std::printf("%-8d %-24s %10.2f %10.2f %7.2f\n", r.records, r.command, r.ours, r.raw,
                    r.raw > 0 ? r.ours / r.raw : 0.0);
    const long peakKb = maxRssKb();
    std::printf("\npeak memory above a bare window: %.1f MiB; largest session file: %.1f MiB "
                "(ratio %.2f)\n",
                (peakKb - baselineKb) / 1024.0, largestFile / 1048576.0,
                (peakKb - baselineKb) * 1024.0 / static_cast<double>(largestFile));
    std::printf("the main window on a season's file, every command run: %.1f MiB above a bare "
                "window; the records of the largest file: %.1f MiB above that (ratio %.2f)\n",
                (windowKb - baselineKb) / 1024.0, (peakKb - windowKb) / 1024.0,
                (peakKb - windowKb) * 1024.0 / static_cast<double>(largestFile));
    return 0;
}
