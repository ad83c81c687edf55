// Times line-up night: ranking the line-ups of a roster of 16 in the window after a box is
// ticked, against one frame; and fitting the chances on 100,000 match records, against raw
// SQLite reading the same columns. Run by `make bench`; not a test.
#include "careers/leagueodds.h"
#include "catalogue/catalogue.h"
#include "lineup/lineups.h"
#include "lineupwindow/frmlineup.h"
#include "season/teamhistory.h"
#include "session/sessioncontext.h"
#include "stresssession.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tallowby;

namespace {

double medianMs(int runs, const std::function<void()>& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// What the fit reads, read by raw SQLite: every night's ratings, race and result.
long long rawRead(const QByteArray& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    long long bytes = 0;
    for (const LeagueNight& n : kNights) {
        const QByteArray sql =
            QByteArray("SELECT Rating, OPRating, Race, WinLose FROM ") + n.matchTable;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c) {
                sqlite3_column_text(st, c);
                bytes += sqlite3_column_bytes(st, c);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return bytes;
}

// A session file with a roster of 16 whose ratings and matches the records hold.
bool makeRosterLeague(const QString& folder) {
    if (!makeStressLeague(folder, 2000))
        return false;
    const QByteArray path = QDir(folder).filePath("SummerSession.mdb").toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN; DELETE FROM Players;", nullptr, nullptr, nullptr);
    sqlite3_stmt* roster = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Players (Players) VALUES (?)", -1, &roster, nullptr);
    sqlite3_stmt* match = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
        "WinLose, Week) VALUES (?, ?, ?, 'Rival', 5, ?, 1, ?, '99')",
        -1, &match, nullptr);
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = "Player " + QByteArray::number(i + 1);
        const int rating = 2 + (i * 5) % 6; // 2 to 7, every rating more than once
        sqlite3_bind_text(roster, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(roster);
        sqlite3_reset(roster);
        const QByteArray race = QByteArray::number(rating) + "/5";
        sqlite3_bind_int(match, 1, i + 1);
        sqlite3_bind_text(match, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(match, 3, rating);
        sqlite3_bind_text(match, 4, race.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(match, 5, i % 2 ? "W" : "L", -1, SQLITE_STATIC);
        sqlite3_step(match);
        sqlite3_reset(match);
    }
    sqlite3_finalize(roster);
    sqlite3_finalize(match);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    std::printf("%-58s %10s %10s %8s\n", "Line-up night (median of 3)", "ours ms", "anchor ms",
                "ratio");

    // Ranking: a box ticked in the window of a roster of 16, to the list shown again.
    {
        QTemporaryDir dir;
        if (!makeRosterLeague(dir.path()))
            return 1;
        SessionContext context;
        context.setSession(SessionId::Summer, QDir(dir.path()).filePath("SummerSession.mdb"));
        context.setSelectedNight(NightId::Monday);
        frmLineup form(context, nullptr);
        form.show();
        QCoreApplication::processEvents();
        auto* list = form.findChild<QTableView*>(QStringLiteral("tblLineups"));
        auto* box = form.findChild<QCheckBox*>(QStringLiteral("chkPlayed0"));
        // Once each way first, as a captain has before the figures settle: fonts and glyphs
        // are made at the first paint.
        for (int i = 0; i < 2; ++i) {
            box->toggle();
            list->viewport()->repaint();
        }
        const double ms = medianMs(3, [&] {
            box->toggle();
            list->viewport()->repaint();
        });
        std::printf("%-58s %10.2f %10.2f %8.2f  (%lld legal line-ups; target 1 frame)\n",
                    "rank the line-ups of a roster of 16, tick to list shown", ms, 16.0, ms / 16.0,
                    static_cast<long long>(form.ranking().legalCount));
        // The ranking alone, without the window.
        std::vector<lineup::Player> roster = form.roster();
        for (lineup::Player& p : roster)
            p.available = true, p.mustPlay = false, p.playedAlready = false;
        long long legal = 0;
        const double core =
            medianMs(3, [&] { legal = lineup::rankLineUps(roster, LeagueRules{}).legalCount; });
        std::printf("%-58s %10.2f %10.2f %8.2f  (%lld legal line-ups)\n",
                    "rank the line-ups of a roster of 16, the ranking alone", core, 16.0,
                    core / 16.0, legal);
    }

    // Fitting: 100,000 match records read and the model fitted, against raw SQLite reading them.
    {
        QTemporaryDir dir;
        if (!makeStressLeague(dir.path(), 100000))
            return 1;
        const QString path = QDir(dir.path()).filePath("SummerSession.mdb");
        const QByteArray raw = path.toUtf8();
        rawRead(raw); // the file in the page cache for both
        int matches = 0;
        const auto fit = [&] {
            season::NightOdds odds;
            if (season::readNightOdds(path, std::nullopt, &odds)) {
                const odds::WinModel model = careers::leagueWinModel(path, &odds.tally);
                matches = model.matches();
            }
        };
        fit();
        std::vector<double> ours, anchor;
        for (int i = 0; i < 3; ++i) {
            ours.push_back(medianMs(1, fit));
            anchor.push_back(medianMs(1, [&] { rawRead(raw); }));
        }
        std::sort(ours.begin(), ours.end());
        std::sort(anchor.begin(), anchor.end());
        std::printf("%-58s %10.2f %10.2f %8.2f  (%d matches fitted; target 1.5)\n",
                    "fit the chances on 100,000 records, read and fitted", ours[1], anchor[1],
                    ours[1] / anchor[1], matches);
        // The overview reads the night's records with their players too.
        const double overview = medianMs(3, [&] {
            season::NightOdds odds;
            if (season::readNightOdds(path, NightId::Monday, &odds))
                (void)season::expectations(odds, careers::leagueWinModel(path, &odds.tally));
        });
        std::printf("%-58s %10.2f %10.2f %8.2f\n",
                    "the same with each player's expected wins, as the overview", overview,
                    anchor[1], overview / anchor[1]);
        // The line-up window reads the records whole (names, weeks, teams) for its roster too.
        const double window = medianMs(3, [&] {
            season::TeamHistory history;
            if (season::readTeamHistory(path, &history)) {
                odds::MatchTally tally = season::tallyOf(history.matches);
                (void)careers::leagueWinModel(path, &tally);
            }
        });
        std::printf("%-58s %10.2f %10.2f %8.2f\n",
                    "the same, read whole as the line-up window reads them", window, anchor[1],
                    window / anchor[1]);
    }
    return 0;
}
