// The Player Careers window over a league of 60 archived sessions (24,000 match records): its
// opening against raw SQLite reading the same rows, and the choice of another player. Prints
// the median of three runs of each. Not a test.
#include "careerswindow/frmcareers.h"
#include "catalogue/catalogue.h"
#include "data/querycatalogue.h"
#include "session/sessioncontext.h"
#include "stresssession.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tallowby;

namespace {

constexpr int kArchived = 60;
constexpr int kMatchesEach = 400;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every row the careers read, read bare: each file opened read-only, each night's weekly
// results, match records with their rating comparisons, and the meetings' columns, every column
// taken as text. Plainly, a statement each in its own transaction; or as the careers read them,
// in one transaction per file and one pass over each night's match records.
qint64 rawRead(const QStringList& paths, bool asTheCareers = false) {
    qint64 cells = 0;
    for (const QString& path : paths) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        if (asTheCareers)
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const LeagueNight& n : kNights) {
            const QStringList plainly{
                buildQuery(QueryId::WeeklyAll, n.id).text,
                buildQuery(QueryId::NightPlayerRecords, n.id).text,
                QStringLiteral("Select Player, Opponent, OPRating, WinLose, Week From %1")
                    .arg(QLatin1String(n.matchTable))};
            const QStringList onePass{buildQuery(QueryId::WeeklyAll, n.id).text,
                                      buildQuery(QueryId::NightPlayerMeetings, n.id).text};
            for (const QString& sql : asTheCareers ? onePass : plainly) {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                    continue;
                while (sqlite3_step(st) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        cells += sqlite3_column_text(st, c) != nullptr;
                }
                sqlite3_finalize(st);
            }
        }
        if (asTheCareers)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    return cells;
}

// The toolkit showing the same parts bare: three tables of the window's sizes filled with texts
// and a chart of one line, in one shown window.
QWidget* bareWindow(int players, int seasons, int rivals) {
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    const auto table = [&](int rows, int columns) {
        auto* model = new QStandardItemModel(rows, columns, window);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                model->setItem(r, c, new QStandardItem(QString::number(r * 7 + c)));
        auto* view = new QTableView;
        view->setModel(model);
        view->resizeColumnsToContents();
        layout->addWidget(view);
    };
    table(players, 7);
    table(seasons, 10);
    table(rivals, 5);
    auto* line = new QLineSeries;
    for (int i = 0; i < seasons; ++i)
        line->append(i, 40 + i % 30);
    auto* chart = new QChart;
    chart->addSeries(line);
    chart->createDefaultAxes();
    auto* view = new QChartView(chart);
    layout->addWidget(view);
    window->resize(1000, 760);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QTemporaryDir league;
    if (!makeStressLeague(league.path(), kMatchesEach))
        return 1;
    // The three current files are blank; the archive holds the stress file once per session.
    QDir folder(league.path());
    QDir().mkpath(folder.filePath(QStringLiteral("Archive")));
    const QString stress = folder.filePath(QStringLiteral("SummerSession.mdb"));
    QStringList paths;
    const char* names[] = {"Spring", "Summer", "Fall"};
    for (int i = 0; i < kArchived; ++i) {
        const QString archived = folder.filePath(
            QStringLiteral("Archive/%1 %2.mdb").arg(names[i % 3]).arg(2000 + i / 3));
        QFile::copy(stress, archived);
        paths << archived;
    }
    for (const Session& s : kSessions) {
        QFile::remove(folder.filePath(QLatin1String(s.fileName)));
        QFile::copy(folder.filePath(QStringLiteral("Archive/Spring 2000.mdb")),
                    folder.filePath(QLatin1String(s.fileName)));
    }
    // The current files hold a session of the current year too: 63 files in all.
    for (const Session& s : kSessions)
        paths << folder.filePath(QLatin1String(s.fileName));
    QDir::setCurrent(league.path());

    std::vector<double> raw, rawAsOurs, bare, opening, choosing, painting;
    QStringList players;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const qint64 cells = rawRead(paths);
        raw.push_back(t.nsecsElapsed() / 1e6);
        if (cells == 0)
            return 1;

        t.restart();
        rawRead(paths, true);
        rawAsOurs.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        rawRead(paths);
        delete bareWindow(8, 63, 12);
        bare.push_back(t.nsecsElapsed() / 1e6);

        SessionContext context;
        t.restart();
        auto* window = new frmCareers(context, nullptr);
        window->scheduleRefresh();
        window->show();
        QCoreApplication::processEvents();
        opening.push_back(t.nsecsElapsed() / 1e6);

        // Another player, each run a different one, with the window's repainting.
        const QString next =
            run % 2 == 0 ? QStringLiteral("Pat O'Neil") : QStringLiteral("Lenny Brooks");
        const QString other = run == 2 ? QStringLiteral("Tina Mayfield") : next;
        t.restart();
        window->choosePlayer(other);
        QCoreApplication::processEvents();
        choosing.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        window->repaint();
        painting.push_back(t.nsecsElapsed() / 1e6);
        delete window;
    }
    const double rawMs = median(raw);
    const double openMs = median(opening);
    std::printf("%-58s %10s %10s %7s\n", "Player Careers, 60 archived sessions, 24,000 matches",
                "ours ms", "anchor ms", "ratio");
    std::printf("%-58s %10.1f %10.1f %7.2f\n",
                "  opening the window vs raw SQLite running the same reads", openMs, rawMs,
                openMs / rawMs);
    std::printf("%-58s %10.1f %10.1f %7.2f\n",
                "  opening vs raw SQLite reading as the careers read", openMs, median(rawAsOurs),
                openMs / median(rawAsOurs));
    std::printf("%-58s %10.1f %10.1f %7.2f\n",
                "  opening vs the same reads and a bare window of its parts", openMs, median(bare),
                openMs / median(bare));
    std::printf("%-58s %10.1f %10s %7s\n", "  choosing another player, shown (one frame: 16 ms)",
                median(choosing), "-", "-");
    std::printf("%-58s %10.1f %10s %7s\n", "  of which a whole repaint of the window takes",
                median(painting), "-", "-");
    std::printf("  runs (ms): raw %.1f %.1f %.1f; opening %.1f %.1f %.1f; choosing %.1f %.1f %.1f; "
                "repaint %.1f %.1f %.1f\n",
                raw[0], raw[1], raw[2], opening[0], opening[1], opening[2], choosing[0],
                choosing[1], choosing[2], painting[0], painting[1], painting[2]);
    return 0;
}
