// Players' careers over the league's archive, head-to-head records and playoff eligibility.
#include "support/appdriver.h"
#include "support/csvreadback.h"
#include "support/keyboard.h"
#include "support/matchnightform.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include "careers/careers.h"
#include "careers/eligibility.h"
#include "careers/leaguehistory.h"
#include "careers/leagueodds.h"
#include "careerswindow/frmcareers.h"
#include "data/sqlitehandle.h"
#include "league/leaguerules.h"
#include "matchnight/matchtablemodel.h"
#include "reports/printsetup.h"
#include "reports/recordingsurface.h"
#include "season/teamhistory.h"
#include "seasonwindow/frmoverview.h"

#include <sqlite3.h>

#include <QAbstractItemModel>
#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using namespace tallowby::careers;
using namespace tallowby::test;

namespace {

const QStringList kMatchColumns{"Match", "Player", "Rating",  "Opponent", "OPRating",
                                "Race",  "Score",  "WinLose", "Week"};

QString archivePath(const QString& name) {
    return archiveFolder(QDir::currentPath()) + QLatin1Char('/') + name;
}

// A file of match records on one night: rows of player, rating, opponent, opponent's rating,
// score, result, week.
void writeMatches(const QString& path, const char* table, const QList<QVariantList>& matches) {
    TableRows rows{QLatin1String(table), kMatchColumns, {}};
    int number = 0;
    // Matches are numbered from 1 in the order given, and every row gets the race "5/5". For
    // example, {"Al", 5, "Smith", 5, 2, "W", "1"} becomes the row 1, Al, 5, Smith, 5, 5/5, 2, W,
    // 1, which follows kMatchColumns.
    for (const QVariantList& m : matches)
        rows.rows.push_back({++number, m[0], m[1], m[2], m[3], "5/5", m[4], m[5], m[6]});
    // A failing QVERIFY2 returns from this helper only. The test is marked failed, its caller
    // carries on, and the message names the file.
    QVERIFY2(createFilledSessionFile(path, {rows}).ok(), qPrintable(path));
}

// A SQLite file that is no session file.
void writeForeignFile(const QString& path) {
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(path, sqlite::OpenMode::Create, 1000, &db).ok());
    // The only table is Recipes, so the file opens as SQLite but holds none of the night tables
    // that writeMatches fills.
    QVERIFY(sqlite::run(db, QStringLiteral("CREATE TABLE Recipes (Name TEXT)"), {}).ok());
    sqlite::close(db);
}

// Overwrites the page that holds a table's rows, so that only reading them finds the damage.
void damageTable(const QString& path, const QString& table) {
    qint64 page = 0;
    qint64 pageSize = 0;
    sqlite3* db = nullptr;
    QVERIFY(sqlite::open(path, sqlite::OpenMode::ReadOnly, 1000, &db).ok());
    // rootpage is the table's first page, counted from 1. For a table as small as these, it is the
    // page that holds its rows.
    QVERIFY(sqlite::run(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                        {table}, [&](sqlite3_stmt* st) { page = sqlite3_column_int64(st, 0); })
                .ok());
    QVERIFY(sqlite::run(db, QStringLiteral("PRAGMA page_size"), {}, [&](sqlite3_stmt* st) {
                pageSize = sqlite3_column_int64(st, 0);
            }).ok());
    // The connection is closed before the raw write, so no SQLite handle has the file open while
    // its bytes change.
    sqlite::close(db);
    // Page 1 holds the database header and the schema. Leaving it alone keeps the file openable
    // and its table list readable, so the damage only shows when the rows are read.
    QVERIFY(page > 1 && pageSize > 0);
    QFile f(path);
    // Pages count from 1. With rootpage 3 and 4096-byte pages, the write starts at offset 8192 and
    // covers bytes 8192 to 12287.
    QVERIFY(f.open(QIODevice::ReadWrite) && f.seek((page - 1) * pageSize));
    // The write must report the whole page written, or the damage would be partial.
    QCOMPARE(f.write(QByteArray(pageSize, '\xff')), pageSize);
}

// Reads with no progress callback. Any result other than Complete only warns, so a test works on
// whatever was gathered and checks each file's state itself.
LeagueHistory readHistory(int year) {
    LeagueHistory history;
    const HistoryRead read = readLeagueHistory(QDir::currentPath(), year, &history);
    if (read != HistoryRead::Complete)
        qWarning("the history was not read whole");
    return history;
}

// Matches on the file name alone, whatever folder holds the file, and returns the first hit. The
// pointer points into h.files and stays usable only while h does.
const HistoryFile* fileNamed(const LeagueHistory& h, const QString& name) {
    for (const HistoryFile& f : h.files) {
        if (QFileInfo(f.path).fileName() == name)
            return &f;
    }
    return nullptr;
}

const char* optionOf(NightId night) {
    static const char* const options[] = {"Option1", "Option2", "Option3", "Option4", "Option5"};
    // The index is NightId's integer value, so the night values must run from 0 to 4 to land on
    // one of the five night buttons.
    return options[static_cast<int>(night)];
}

// The figures Player Stats and Player Points show for a name on the chosen night, a percentage
// with nothing to count (told in its tool tip) as no figure, as the standings give it.
QStringList pressedFigures(frmQuillmoor* w, const QString& player) {
    // The name is typed into the box before both commands are pressed, so the eight labels hold
    // both commands' figures for that player on the chosen night.
    typeInto(w->findChild<QWidget*>(QStringLiteral("Combo1")), player);
    AppDriver::click(w, "Command1");
    AppDriver::click(w, "cmdPoints");
    const char* const names[] = {"Label23", "Label24", "Label25", "Label26",
                                 "Label27", "Label28", "Label33", "Label31"};
    QStringList figures;
    // Labels are read in the order standingFigures returns them. Entries 2 to 5 are the four
    // percentages, and a non-empty tool tip on one of them is turned into an empty string,
    // matching a standing that has no figure there.
    for (int i = 0; i < 8; ++i) {
        const auto* label = w->findChild<QLabel*>(QLatin1String(names[i]));
        const bool percent = i >= 2 && i <= 5;
        figures << (percent && !label->toolTip().isEmpty() ? QString() : label->text());
    }
    return figures;
}

QStringList standingFigures(const season::Standing& s) {
    // The order must match the label list in pressedFigures entry for entry, or the two lists
    // would not compare.
    return {s.wins,          s.losses,       s.percentage,  s.percentEqual,
            s.percentHigher, s.percentLower, s.totalPoints, s.perMatch};
}

// A table's rows as shown, top to bottom, columns joined by '|'.
QStringList shownRows(QTableView* table) {
    QAbstractItemModel* m = table->model();
    QStringList rows;
    for (int v = 0; v < m->rowCount(); ++v) {
        // logicalIndex maps the v-th row on screen back to the model row it shows. After a heading
        // is clicked, the list therefore comes out in the sorted order a person sees, while
        // columns keep the model's order.
        const int r = table->verticalHeader()->logicalIndex(v);
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->index(r, c).data().toString();
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// Clicks a table's row whose first cell is the text, as a person does.
void clickRow(QTableView* table, const QString& first) {
    QAbstractItemModel* m = table->model();
    // Only the first row whose first cell equals the text is clicked.
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex index = m->index(r, 0);
        if (index.data().toString() != first)
            continue;
        // Scrolling first puts the row's visualRect inside the viewport, so the click lands on
        // that row and not off screen.
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        return;
    }
    // Reached only when no row matched. QFAIL ends this helper and marks the test failed.
    QFAIL(qPrintable(first + QStringLiteral(" is not in the table")));
}

void clickHeading(QTableView* table, int column) {
    QHeaderView* h = table->horizontalHeader();
    // The click goes to the middle of the column's header section, in viewport coordinates, so a
    // scrolled header still sends it to the right column.
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

template <typename T = QTableView> T* part(QWidget* window, const char* name) {
    // The type defaults to QTableView. The result is null when no child has that name and type.
    return window->findChild<T*>(QLatin1String(name));
}

} // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data supplies
// rows for the slot of the same name, which then runs once per row.
class CareersTest : public QObject {
    Q_OBJECT
private slots:
    void everySeasonOfACareerIsWhatPlayerStatsAndPointsShowOnItsFile();
    void whatIsReadAndWhatIsLeftOut();
    void cancellingLeavesNothingRead();
    void theChancesStandOnTheArchiveToo();
    void headToHead_data();
    void headToHead();
    void eligibility_data();
    void eligibility();
    void theWindowShowsTheChosenPlayersCareer();
    void matchNightShowsEachLinesRecord();
    void theOverviewMarksEachPlayerForThePlayoffs();
    void keyboardAndScreenReaderReachEveryPart();
};

// A league of twenty archived sessions made by the tool's code, one converted from the older
// format by the import and one refused, beside the three current files of a demo season.
void CareersTest::everySeasonOfACareerIsWhatPlayerStatsAndPointsShowOnItsFile() {
    // The Demo content fills the three current session files, and these count for 2026 beside the
    // archive.
    LeagueFolder league(SessionContent::Demo);
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    // place() numbers seasons in sequence, so place + i walks Spring, Summer and Fall year after
    // year. Here i = 7 lands on Summer 2021 and i = 20 lands on Fall 2025.
    const int springOf2019 = SeasonName{SessionId::Spring, 2019}.place();
    // Covers twenty-one places from Spring 2019. The seed advances only for real session files,
    // running 1 to 20, so each archived session holds different demo matches.
    for (int i = 0, seed = 1; i <= 20; ++i) {
        const SeasonName season = SeasonName::atPlace(springOf2019 + i);
        const QString path = archivePath(season.text() + QStringLiteral(".mdb"));
        if (i == 7)
            writeForeignFile(path); // Summer 2021
        else
            QVERIFY(createSessionFile(path, {SessionContent::Demo, 0, unsigned(seed++)}).ok());
    }
    // The import runs the sessions tool as a separate process and converts the old-format fixture
    // into Fall 2018, a season before the generated ones. It gets a minute, and its error output
    // becomes the failure message.
    QProcess import;
    import.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL),
                 {QStringLiteral("import"),
                  fixturesDir() + QStringLiteral("/old-format/SummerSession.mdb"),
                  archivePath(QStringLiteral("Fall 2018.mdb"))});
    QVERIFY(import.waitForFinished(60000));
    QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
    // An empty file with the archive's extension but no season in its name. The history's notes
    // must mention it.
    QVERIFY(QFile(archivePath(QStringLiteral("notes.mdb"))).open(QIODevice::WriteOnly));

    // Fall 2018 to Fall 2026 spans 25 seasons. Summer 2021 is refused, which leaves 24: the
    // converted file, the 20 generated ones and the 3 current files.
    const Careers careers(readHistory(2026));
    const LeagueHistory& history = careers.history();
    QCOMPARE(careers.sourcesText(), QStringLiteral("Fall 2018 - Fall 2026, 24 sessions; Summer "
                                                   "2021 missing"));
    QCOMPARE(careers.refusals().size(), 2);
    // The converted file must be read with matches, while the foreign file must be refused with a
    // reason that names it.
    const HistoryFile* converted = fileNamed(history, QStringLiteral("Fall 2018.mdb"));
    QVERIFY(converted && converted->refused.isEmpty() && converted->matches > 0);
    const HistoryFile* foreign = fileNamed(history, QStringLiteral("Summer 2021.mdb"));
    QVERIFY(foreign && foreign->refused.contains(QStringLiteral("Summer 2021.mdb")));
    QVERIFY(history.notes.join(QLatin1Char('\n')).contains(QStringLiteral("notes.mdb")));

    // Each counted file in the main window's place, its nights and players through the commands.
    int compared = 0;
    // Each file that was read and has matches is copied over the Summer session of a fresh league
    // folder and opened in the main window. This lets the window's own figures for that file be
    // checked against the careers.
    for (size_t f = 0; f < history.files.size(); ++f) {
        const HistoryFile& file = history.files[f];
        if (!file.refused.isEmpty() || file.matches == 0)
            continue;
        LeagueFolder check;
        QVERIFY(QFile::remove(check.sessionPath(SessionId::Summer)));
        QVERIFY(QFile::copy(file.path, check.sessionPath(SessionId::Summer)));
        ScriptedPrompts prompts;
        AppDriver app;
        frmQuillmoor* w = app.openSession(SessionId::Summer);
        // Only nights taken from file f are checked. Each one is chosen by its night button before
        // its players are pressed.
        for (const HistoryNight& night : history.nights) {
            if (night.file != int(f))
                continue;
            AppDriver::click(w, optionOf(night.night));
            // For every player in that night's standings, the career must hold a season for this
            // file's season and night, with the same eight figures as Player Stats and Player
            // Points show.
            for (const season::Standing& s : season::standingsOf(night.records)) {
                const Career career = careers.careerOf(s.player);
                const auto season = std::find_if(
                    career.seasons.begin(), career.seasons.end(), [&](const CareerSeason& c) {
                        return c.season == file.season && c.night == night.night;
                    });
                QVERIFY(season != career.seasons.end());
                QCOMPARE(standingFigures(season->standing), pressedFigures(w, s.player));
                ++compared;
            }
        }
    }
    // Each career's totals must equal the sums over its seasons, and the player list's match count
    // must equal the same sum.
    int seasonsOfCareers = 0;
    for (const PlayerEntry& p : careers.players()) {
        const Career career = careers.careerOf(p.name);
        seasonsOfCareers += int(career.seasons.size());
        int matches = 0, wins = 0, losses = 0;
        for (const CareerSeason& s : career.seasons) {
            matches += s.standing.matches;
            wins += s.standing.wins.toInt();
            losses += s.standing.losses.toInt();
        }
        QCOMPARE(career.total.matches, matches);
        QCOMPARE(career.total.wins.toInt(), wins);
        QCOMPARE(career.total.losses.toInt(), losses);
        // totalDecided.all must equal wins plus losses, so it counts only decided matches, while
        // total.matches counts every match.
        QCOMPARE(career.totalDecided.all, wins + losses);
        QCOMPARE(p.matches, matches);
    }
    // Every comparison above found one career season, so equal counts tie the checks to the
    // careers' seasons. Requiring more than 300 shows that the archive supplied a real volume of
    // matches.
    QCOMPARE(compared, seasonsOfCareers);
    QVERIFY(compared > 300);
}

void CareersTest::whatIsReadAndWhatIsLeftOut() {
    // Without Demo content the current files start with no matches, as the expected
    // SpringSession.mdb and SummerSession.mdb lines with 0 show.
    LeagueFolder league;
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    // A single match in which Al beats Smith in week 1.
    const QList<QVariantList> one{{"Al", 5, "Smith", 5, 2, "W", "1"}};
    // A current file with records stands for its season; the archived copy is not counted.
    league.exec(SessionId::Fall,
                "INSERT INTO Monday (Match, Player, Opponent, WinLose, Week) VALUES (1, 'Al', "
                "'Smith', 'W', '1')");
    writeMatches(archivePath("Fall 2026.mdb"), "Monday", one);
    // A blank current file does not stand for its season: the archived one does.
    writeMatches(archivePath("Spring 2026.mdb"), "Monday", one);
    // Damaged, and another session's log beside a file: refused, naming the file.
    writeMatches(archivePath("Fall 2025.mdb"), "Monday", one);
    // The damage comes after writing, so the file still opens and only reading Monday's rows
    // fails.
    damageTable(archivePath("Fall 2025.mdb"), "Monday");
    writeMatches(archivePath("Summer 2025.mdb"), "Monday", one);
    // A one-byte journal beside Summer 2025.mdb is enough to get that file refused.
    QFile journal(archivePath("Summer 2025.mdb-journal"));
    QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write("x") == 1);
    journal.close();
    // Spring 2025 keeps its match in a Tuesday table. Its line below shows it read with 1 match,
    // so a night other than Monday is counted too.
    writeMatches(archivePath("Spring 2025.mdb"), "Tuesday", one);

    // Each file becomes "name season matches state". A refusal shows as "refused, named" only when
    // its reason contains the file's name; otherwise the reason itself is shown.
    const LeagueHistory h = readHistory(2026);
    QStringList shown;
    for (const HistoryFile& f : h.files)
        shown << QStringLiteral("%1 %2 %3 %4")
                     .arg(QFileInfo(f.path).fileName(), f.season.text())
                     .arg(f.matches)
                     .arg(f.refused.isEmpty() ? QStringLiteral("read")
                          : f.refused.contains(QFileInfo(f.path).fileName())
                              ? QStringLiteral("refused, named")
                              : f.refused);
    // Files come in season order, with a current file before its archived copy. The blank
    // SpringSession.mdb is read with 0 matches while the archived Spring 2026.mdb supplies that
    // season. FallSession.mdb, which has a record, supplies Fall 2026, and its archived copy is
    // refused.
    QCOMPARE(shown, (QStringList{
                        "Spring 2025.mdb Spring 2025 1 read",
                        "Summer 2025.mdb Summer 2025 0 refused, named",
                        "Fall 2025.mdb Fall 2025 0 refused, named",
                        "SpringSession.mdb Spring 2026 0 read",
                        "Spring 2026.mdb Spring 2026 1 read",
                        "SummerSession.mdb Summer 2026 0 read",
                        "FallSession.mdb Fall 2026 1 read",
                        "Fall 2026.mdb Fall 2026 0 refused, named",
                    }));
    const Careers careers(h);
    // Al's three matches come from Spring 2025, the archived Spring 2026 and the current Fall
    // 2026. The refused files add none.
    QCOMPARE(careers.lifetimeMatches("Al"), 3);
    // Spring 2025 to Fall 2026 spans six seasons. Three have matches and three are missing, Summer
    // 2026 among them because its only file is blank.
    QCOMPARE(careers.sourcesText(),
             QStringLiteral("Spring 2025 - Fall 2026, 3 sessions; Summer 2025, Fall 2025, "
                            "Summer 2026 missing"));
    // The three refusals are the journaled file, the damaged file and the archived Fall 2026 copy.
    QCOMPARE(careers.refusals().size(), 3);
}

// The win chances are fitted on the open session and every archived one: an archived copy of the
// open session is not counted twice, a refused file adds nothing, and a changed one is read anew.
void CareersTest::theChancesStandOnTheArchiveToo() {
    LeagueFolder league;
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    // The open Fall session gets one match of its own.
    league.exec(SessionId::Fall,
                "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, WinLose, "
                "Week) VALUES (1, 'Al', 5, 'Smith', 5, '5/5', 'W', '1')");
    const QVariantList match{"Al", 5, "Smith", 4, 2, "L", "1"};
    const QString thisYear = QString::number(QDate::currentDate().year());
    // Named with the current year so that it is the archived copy of the open Fall session, which
    // must not be counted a second time.
    writeMatches(archivePath("Fall " + thisYear + ".mdb"), "Monday", {match});
    // Two matches in another session's Tuesday table, both of which join the fit.
    writeMatches(archivePath("Spring 2020.mdb"), "Tuesday", {match, match});
    // A foreign file that is refused and adds nothing to the fit.
    writeForeignFile(archivePath("Summer 2019.mdb"));

    const QString open = league.sessionPath(SessionId::Fall);
    // Returns the open night's own matches times 100 plus the tally after leagueWinModel adds the
    // archive, or -1 when the night's odds cannot be read. For example, 103 means 1 own match and
    // 1 + 2 = 3 in all.
    const auto fittedOn = [&open] {
        season::NightOdds odds;
        if (!season::readNightOdds(open, std::nullopt, &odds))
            return -1;
        const int own = odds.tally.matches();
        leagueWinModel(open, &odds.tally);
        return own * 100 + odds.tally.matches();
    };
    QCOMPARE(fittedOn(), 103);
    // Spring 2020 is rewritten with four matches. The result 105, meaning 1 own and 1 + 4 in all,
    // shows the new content is read rather than a count kept from the first fit.
    QVERIFY(QFile::remove(archivePath("Spring 2020.mdb")));
    writeMatches(archivePath("Spring 2020.mdb"), "Tuesday", {match, match, match, match});
    QCOMPARE(fittedOn(), 105);
}

void CareersTest::cancellingLeavesNothingRead() {
    // Three current Demo files plus three archived ones make the six files the callback sees as
    // its total.
    LeagueFolder league(SessionContent::Demo);
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    for (const char* name : {"Fall 2020.mdb", "Fall 2021.mdb", "Fall 2022.mdb"})
        QVERIFY(createSessionFile(archivePath(name), {SessionContent::Demo, 0, 3}).ok());
    LeagueHistory h;
    QList<int> calls;
    const HistoryRead read =
        readLeagueHistory(QDir::currentPath(), 2026, &h, [&](int done, int total) {
            calls << done << total;
            return done < 2;
        });
    QCOMPARE(read, HistoryRead::Cancelled);
    QCOMPARE(calls, (QList<int>{1, 6, 2, 6}));
    // A cancelled read leaves the history empty rather than holding the files read before the
    // stop.
    QVERIFY(h.files.empty() && h.nights.empty());
}

void CareersTest::headToHead_data() {
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("opponent");
    QTest::addColumn<QString>("record"); // matches, since, last met, last rating; "-" never met
    // Al against Smith: a W and an L in Fall 2025, a W in Spring 2026, then a W in week 10 and a
    // blank in week 9 of the current Fall. That gives five matches, 3 won and 1 lost. Week 10 was
    // inserted first yet counts as last, so weeks compare as numbers, and "rated 4" is Smith's
    // rating in that row.
    QTest::newRow("across three sessions, week 10 after week 9")
        << "Al"
        << "Smith"
        << "5: 3-1 since Fall 2025, last Fall 2026 week 10 rated 4";
    // A "w" and a null result count as matches but as neither won nor lost. Week 3 is later than
    // week 2, so the last meeting is rated 6.
    QTest::newRow("results in lower case or blank count as neither")
        << "Al"
        << "Jones"
        << "2: 0-0 since Spring 2026, last Spring 2026 week 3 rated 6";
    // Smith never appears as Player, so Smith has no record against Al even though they met.
    QTest::newRow("the other side of a meeting is another player's record") << "Smith"
                                                                            << "Al"
                                                                            << "-";
    // "al" finds nothing, so player names match only with the same case.
    QTest::newRow("names are compared as written") << "al"
                                                   << "Smith"
                                                   << "-";
    // Bo's two matches are in the current Fall's Thursday table, one W and one L, and week 2 is
    // the later of the two.
    QTest::newRow("another night of the same session")
        << "Bo"
        << "Smith"
        << "2: 1-1 since Fall 2026, last Fall 2026 week 2 rated 5";
}

void CareersTest::headToHead() {
    QFETCH(QString, player);
    QFETCH(QString, opponent);
    QFETCH(QString, record);
    LeagueFolder league;
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    // Archived Fall 2025 Monday: Al beat Smith in week 1 and lost in week 2.
    writeMatches(archivePath("Fall 2025.mdb"), "Monday",
                 {{"Al", 5, "Smith", 5, 2, "W", "1"}, {"Al", 5, "Smith", 6, 0, "L", "2"}});
    writeMatches(archivePath("Spring 2026.mdb"), "Wednesday",
                 {{"Al", 5, "Smith", 7, 2, "W", "1"},
                  {"Al", 5, "Jones", 6, 2, "w", "3"},
                  {"Al", 5, "Jones", 5, 0, QVariant(), "2"}});
    // The current Fall session gets Al's rows through bound values with week 10 first, so the last
    // meeting cannot follow insertion order.
    for (const QVariantList& m : QList<QVariantList>{{"Al", 5, "Smith", 4, 2, "W", "10"},
                                                     {"Al", 5, "Smith", 3, 2, "", "9"}})
        league.exec(SessionId::Fall,
                    "INSERT INTO Monday (Player, Rating, Opponent, OPRating, Score, WinLose, "
                    "Week) VALUES (?,?,?,?,?,?,?)",
                    m);
    for (const QVariantList& m : QList<QVariantList>{{"Bo", 5, "Smith", 5, 2, "W", "2"},
                                                     {"Bo", 5, "Smith", 5, 0, "L", "1"}})
        league.exec(SessionId::Fall,
                    "INSERT INTO Thursday (Player, Rating, Opponent, OPRating, Score, WinLose, "
                    "Week) VALUES (?,?,?,?,?,?,?)",
                    m);
    const Careers careers(readHistory(2026));
    // rivalry returns nothing when the player has no rows against that opponent, which is shown as
    // "-".
    const std::optional<Rivalry> r = careers.rivalry(player, opponent);
    const QString shown = r ? QStringLiteral("%1: %2, last %3 week %4 rated %5")
                                  .arg(r->matches)
                                  .arg(r->sinceText(), r->last.text(), r->lastWeek, r->lastRating)
                            : QStringLiteral("-");
    QCOMPARE(shown, record);
}

void CareersTest::eligibility_data() {
    QTest::addColumn<int>("played");
    QTest::addColumn<QStringList>("weeks"); // the night's weeks of results and of matches
    QTest::addColumn<int>("lifetime");
    QTest::addColumn<QString>("shown"); // needed, weeks left, mark, lifetime
    // The rules: 16 weeks, 4 matches for the playoffs, 6 for later rounds.
    QTest::newRow("enough") << 4 << QStringList{"1", "2"} << 9 << "0 14 eligible eligible";
    // Thirteen weeks played leave 3. Two matches needed with three weeks left, one to spare, gets
    // the "in 3 weeks" warning, and the lifetime count reads 2 of 6.
    QTest::newRow("two more in three weeks is tight")
        << 2 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}
        << 2 << "2 3 needs 2 more in 3 weeks 2 of 6";
    // Three needed with six weeks left gets no warning, and 6 lifetime matches are exactly enough.
    QTest::newRow("a week to spare and more is not")
        << 1 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << 6
        << "3 6 needs 3 more eligible";
    // Four matches needed with only two weeks left.
    QTest::newRow("fewer weeks left than matches needed")
        << 0
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"}
        << 0 << "4 2 needs 4 more in 2 weeks 0 of 6";
    // The five texts give 16 - 13 = 3 weeks played. 03 and 3 count once, the blank adds none, and
    // 5 lifetime matches fall one short of 6.
    QTest::newRow("a week written 03 and 3 is one week; a blank week is none")
        << 3 << QStringList{"03", "3", " ", "15", "x"} << 5 << "1 13 needs 1 more 5 of 6";
    // Seventeen weeks against 16 leave 0 weeks, not a negative count, and the mark gets its own
    // wording.
    QTest::newRow("more weeks played than the session has")
        << 3 << QStringList{"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                            "10", "11", "12", "13", "14", "15", "16", "17"}
        << 3 << "1 0 needs 1 more, no weeks left 3 of 6";
    // Fifteen weeks leave one, and "1 week" is written in the singular.
    QTest::newRow("one more in one week")
        << 3 << QStringList{"1", "2",  "3",  "4",  "5",  "6",  "7", "8",
                            "9", "10", "11", "12", "13", "14", "15"}
        << 7 << "1 1 needs 1 more in 1 week eligible";
}

void CareersTest::eligibility() {
    QFETCH(int, played);
    QFETCH(QStringList, weeks);
    QFETCH(int, lifetime);
    QFETCH(QString, shown);
    // Half the weeks as results, half as the weeks of match records.
    season::NightRecords night;
    // Even indices go in as result weeks against Sharks, and odd ones as match records whose last
    // field indexes night.texts. For example, {"1", "2"} gives a result in week 1 and a match in
    // week 2.
    for (int i = 0; i < weeks.size(); ++i) {
        if (i % 2 == 0) {
            night.weeks.push_back({weeks[i], "Sharks", "5"});
        } else {
            night.texts << weeks[i];
            night.matches.push_back({0, 0, 0, int(night.texts.size()) - 1});
        }
    }
    // weeksPlayed counts weeks from both lists. The default LeagueRules supply the 16, 4 and 6
    // that the rows assume.
    const Eligibility e = eligibilityOf(played, weeksPlayed(night), lifetime, LeagueRules{});
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(e.needed)
                 .arg(e.weeksLeft)
                 .arg(e.mark(), e.lifetimeText()),
             shown);
}

// The window over a demo season and two archived ones: every player, the chosen one's seasons
// with how many matches each percentage stands on, the opponents, the marks for the playoffs,
// sorting, the page printed and the CSV files.
void CareersTest::theWindowShowsTheChosenPlayersCareer() {
    LeagueFolder league(SessionContent::Demo);
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    QVERIFY(createSessionFile(archivePath("Fall 2024.mdb"), {SessionContent::Demo, 0, 5}).ok());
    QVERIFY(createSessionFile(archivePath("Spring 2025.mdb"), {SessionContent::Demo, 0, 6}).ok());
    // Rules of 20 weeks and 12 playoff matches are written into the league folder, so the window
    // must take its rules from there and not from the defaults.
    LeagueRules rules;
    rules.weeksInSession = 20;
    rules.playoffMatches = 12;
    QVERIFY(writeLeagueRules(league.path(), rules).ok());
    // Read for the current year, the year the open session belongs to.
    const Careers careers(readHistory(QDate::currentDate().year()));
    const HistoryNight* open = nullptr;
    // The first night found in the current SummerSession.mdb is the open session's night to
    // choose.
    for (const HistoryNight& n : careers.history().nights) {
        if (!open && careers.history().files[n.file].path.endsWith("SummerSession.mdb"))
            open = &n;
    }
    QVERIFY(open);

    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    // Choosing that night before opening Careers decides which night's standings the playoff marks
    // use.
    AppDriver::click(w, optionOf(open->night));
    AppDriver::chooseMenu(w, "mnuCareers");
    auto* window = w->findChild<frmCareers*>(QStringLiteral("frmCareers"));
    QVERIFY(window && window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect free = window->screen()->availableGeometry();
    // The whole frame, title bar included, must fit within the screen's free area.
    QVERIFY(free.contains(window->frameGeometry()));
    for (const char* name : {"cmdPrint", "cmdSavePdf", "cmdExport", "cmdClose"})
        QVERIFY2(AppDriver::whyNotPressable(part<QAbstractButton>(window, name)).isEmpty(), name);
    QCOMPARE(part<QLabel>(window, "lblSources")->text(), careers.sourcesText());

    // Every player, each marked for the playoffs by the open session's night.
    QTableView* players = part(window, "tblPlayers");
    // Every listed player must appear on the open night. A row is the name, lifetime matches, this
    // night's matches, matches needed, weeks left, mark and lifetime. Sixteen weeks played, as
    // passed to eligibilityOf, against the rules' 20 give the fixed 4 weeks left.
    QStringList expectedPlayers;
    const std::vector<season::Standing> openNight = season::standingsOf(open->records);
    for (const PlayerEntry& p : careers.players()) {
        const auto s =
            std::find_if(openNight.begin(), openNight.end(),
                         [&](const season::Standing& st) { return st.player == p.name; });
        QVERIFY(s != openNight.end());
        const Eligibility e = eligibilityOf(s->matches, 16, p.matches, rules);
        expectedPlayers << QStringLiteral("%1|%2|%3|%4|4|%5|%6")
                               .arg(p.name)
                               .arg(p.matches)
                               .arg(s->matches)
                               .arg(e.needed)
                               .arg(e.mark(), e.lifetimeText());
    }
    QCOMPARE(shownRows(players), expectedPlayers);

    const QString kPat = QStringLiteral("Pat O'Neil");
    // The player chosen by clicking is one whose name contains an apostrophe.
    clickRow(players, kPat);
    QCOMPARE(window->chosenPlayer(), kPat);
    const Career career = careers.careerOf(kPat);
    QTableView* seasons = part(window, "tblSeasons");
    QStringList expectedSeasons;
    // A percentage shows with its count of decided matches in parentheses, so figure F over 8
    // decided matches reads "F (8)", and an empty figure shows "-". The equal, higher and lower
    // columns each use their own count.
    const auto percent = [](const QString& figure, int decided) {
        return figure.isEmpty() ? QStringLiteral("-")
                                : QStringLiteral("%1 (%2)").arg(figure).arg(decided);
    };
    for (const CareerSeason& c : career.seasons) {
        const season::Standing& st = c.standing;
        expectedSeasons << QStringList{c.season.text(),
                                       QString::fromLatin1(tallowby::night(c.night).dayName),
                                       QString::number(st.matches),
                                       st.wins,
                                       st.losses,
                                       percent(st.percentage, c.decided.all),
                                       percent(st.percentEqual, c.decided.equal),
                                       percent(st.percentHigher, c.decided.higher),
                                       percent(st.percentLower, c.decided.lower),
                                       st.perMatch}
                               .join(QLatin1Char('|'));
    }
    QCOMPARE(shownRows(seasons), expectedSeasons);
    QVERIFY(
        part<QLabel>(window, "lblTotal")
            ->text()
            .startsWith(QStringLiteral("Career: %1 matches, won %2, lost %3; percent %4 (%5)")
                            .arg(career.total.matches)
                            .arg(career.total.wins, career.total.losses, career.total.percentage)
                            .arg(career.totalDecided.all)));
    // Sorted by the percentage's value, not its text.
    clickHeading(seasons, 5);
    // The number before the space is read from column 5, and "-" reads as 0. Either direction
    // passes, but the first and last values must differ so that a flat column cannot pass.
    QList<double> percents;
    for (const QString& row : shownRows(seasons))
        percents << row.section('|', 5, 5).section(' ', 0, 0).toDouble();
    QVERIFY(percents.size() > 2);
    QVERIFY(std::is_sorted(percents.begin(), percents.end()) ||
            std::is_sorted(percents.rbegin(), percents.rend()));
    QVERIFY(percents.first() != percents.last());

    QStringList expectedRivals;
    // Each opponent row holds the name, the matches, won-lost, the last season with its week, and
    // the last rating.
    for (const Rivalry& r : careers.rivalriesOf(kPat))
        expectedRivals << QStringLiteral("%1|%2|%3|%4, week %5|%6")
                              .arg(r.opponent)
                              .arg(r.matches)
                              .arg(r.wonLost(), r.last.text(), r.lastWeek, r.lastRating);
    QCOMPARE(shownRows(part(window, "tblHeadToHead")), expectedRivals);

    RecordingPrinter printer;
    // The print setup points at the recording printer for this click only and is reset to null
    // right after.
    setPrintSetup(&printer);
    AppDriver::click(window, "cmdPrint");
    setPrintSetup(nullptr);
    QCOMPARE(printer.documents.size(), size_t(1));
    const RecordedDocument& doc = *printer.documents.front();
    QCOMPARE(doc.pages, 1);
    const QString printed = doc.lines().join('\n');
    QVERIFY(printed.startsWith(QStringLiteral("Player Career - ") + kPat));
    // Each season row must appear in the print with its cells on consecutive lines.
    for (const QString& row : shownRows(seasons))
        QVERIFY2(printed.contains(QString(row).replace('|', '\n')), qPrintable(row));
    QVERIFY(printed.contains(QStringLiteral("Career\n\n%1\n%2\n%3\n")
                                 .arg(career.total.matches)
                                 .arg(career.total.wins, career.total.losses)));

    QTemporaryDir out;
    // The first prompt answers the folder choice with the temporary folder and the second answers
    // the closing message with Ok. allAnswered shows that both were asked.
    prompts.expectFileChoice(out.path());
    prompts.expectMessage(Answer::Ok);
    AppDriver::click(window, "cmdExport");
    QVERIFY(prompts.allAnswered());
    const QList<QStringList> csv = parsedCsv(out.filePath(kPat + " career.csv"));
    // One line per season plus two more, the last of which holds the career totals checked in its
    // first eight cells.
    QCOMPARE(csv.size(), int(career.seasons.size()) + 2);
    QCOMPARE(csv.last().mid(0, 8),
             (QStringList{kPat, "Career", "", "", QString::number(career.total.matches),
                          career.total.wins, career.total.losses, career.total.percentage}));
    // The opponents file has one line per opponent plus one more.
    QCOMPARE(parsedCsv(out.filePath(kPat + " opponents.csv")).size(), expectedRivals.size() + 1);
    QCoreApplication::processEvents();
    // A screenshot is saved only when TALLOWBY_LOOK_DIR is set. The events processed just before
    // let the window paint first.
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty())
        window->grab().save(look + "/careers.png");
}

// Once a line has a player and an opponent, it shows their record over every season, also to a
// screen reader; the keyboard still walks the sheet's cells only.
void CareersTest::matchNightShowsEachLinesRecord() {
    LeagueFolder league;
    QVERIFY(QDir().mkdir(QStringLiteral("Archive")));
    // Al and Smith met twice in Fall 2025, one win and one loss.
    writeMatches(archivePath("Fall 2025.mdb"), "Monday",
                 {{"Al", 5, "Smith", 5, 2, "W", "1"}, {"Al", 5, "Smith", 6, 0, "L", "2"}});
    // Summer's Monday gives each side a win in week 1. Only Al's row counts for Al, which together
    // with the archive makes 2-1.
    league.exec(SessionId::Summer, "INSERT INTO Monday (Player, Opponent, WinLose, Week) VALUES "
                                   "('Al', 'Smith', 'W', '1'), ('Smith', 'Al', 'W', '1')");
    league.exec(SessionId::Summer, "INSERT INTO Players (Players) VALUES ('Al'), ('Bo')");
    ScriptedPrompts prompts;
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option1");
    frmMatchNight* form = openMatchNight(w);
    QVERIFY(form);
    using namespace matchnight;
    QCOMPARE(matchTable(form)->model()->headerData(RecordColumn, Qt::Horizontal).toString(),
             QStringLiteral("Record"));
    typeMatchCell(form, 0, Player, "Al");
    QCOMPARE(matchCell(form, 0, RecordColumn), QString());
    typeMatchCell(form, 0, Opponent, "Smith");
    typeMatchCell(form, 1, Player, "Bo");
    typeMatchCell(form, 1, Opponent, "Smith");
    typeMatchCell(form, 2, Opponent, "Smith");
    const QStringList shown{matchCell(form, 0, RecordColumn), matchCell(form, 1, RecordColumn),
                            matchCell(form, 2, RecordColumn)};
    QCOMPARE(shown, (QStringList{"2-1 since Fall 2025", "first meeting", ""}));
    // The text for a screen reader spells out the same record with the line number, both names and
    // the total of 3 matches.
    const QModelIndex first = matchTable(form)->model()->index(0, RecordColumn);
    QCOMPARE(
        first.data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Record 1: Al against Smith: 2 won, 1 lost in 3 matches since Fall 2025"));
    QVERIFY(!(first.flags() & Qt::ItemIsEditable));

    clickMatchCell(form, 0, WinLose);
    QTest::keyClick(matchTable(form), Qt::Key_Tab);
    QCOMPARE(matchTable(form)->currentIndex(), matchTable(form)->model()->index(1, Match));
    QTest::keyClick(matchTable(form), Qt::Key_Backtab);
    QCOMPARE(matchTable(form)->currentIndex(), matchTable(form)->model()->index(0, WinLose));
    if (const QString look = qEnvironmentVariable("TALLOWBY_LOOK_DIR"); !look.isEmpty())
        form->grab().save(look + "/matchnight-record.png");
}

// The overview's designed columns stay as they are; after them, by league.ini's numbers, each
// player's matches still needed, the weeks left and the mark.
void CareersTest::theOverviewMarksEachPlayerForThePlayoffs() {
    LeagueFolder league;
    LeagueRules rules;
    rules.weeksInSession = 8;
    rules.playoffMatches = 4;
    QVERIFY(writeLeagueRules(league.path(), rules).ok());
    // Weeks 1 to 3 have results, week 4 only matches: four weeks played, four left.
    for (const char* week : {"1", "2", "3"})
        league.exec(SessionId::Summer,
                    "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES "
                    "(?, 'Sharks', 5)",
                    {week});
    // Matches go to weeks 1 + m % 4. Al's four fill weeks 1 to 4, which gives week 4 its matches,
    // and Di's six wrap back to weeks 1 and 2.
    const QList<std::pair<QString, int>> played{{"Al", 4}, {"Bo", 1}, {"Cy", 2}, {"Di", 6}};
    for (const auto& [player, matches] : played) {
        for (int m = 0; m < matches; ++m)
            league.exec(SessionId::Summer,
                        "INSERT INTO Monday (Player, Opponent, WinLose, Week) VALUES (?, 'X', "
                        "'W', ?)",
                        {player, QString::number(1 + m % 4)});
    }
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::chooseMenu(w, "mnuOverview");
    auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
    QVERIFY(overview && overview->isVisible());
    QCoreApplication::processEvents();
    QStringList marks;
    // Keeps the first two columns, name and matches, and the last three, matches needed, weeks
    // left and mark. Sorting by name keeps the display order out of the check.
    for (const QString& row : shownRows(part(overview, "tblStandings")))
        marks << row.section('|', 0, 1) + '|' + row.section('|', -3);
    marks.sort();
    // Bo needs 3 with 4 weeks left, one to spare, so gets "in 4 weeks". Cy needs 2 with 4 left and
    // gets no warning. Al with 4 and Di with 6 are eligible.
    QCOMPARE(marks, (QStringList{"Al|4|0|4|eligible", "Bo|1|3|4|needs 3 more in 4 weeks",
                                 "Cy|2|2|4|needs 2 more", "Di|6|0|4|eligible"}));
}

// Tab goes round the window as it reads, each stop named for a screen reader; the arrow keys
// choose a player; Esc closes.
void CareersTest::keyboardAndScreenReaderReachEveryPart() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Ctrl+R in the main window opens Careers.
    QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
    auto* window = w->findChild<frmCareers*>(QStringLiteral("frmCareers"));
    QVERIFY(window && window->isVisible());
    QCoreApplication::processEvents();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTableView* players = part(window, "tblPlayers");
    players->setFocus();
    QStringList stops;
    // Tabs at most 12 times from the players table and stops when focus returns to the first stop.
    // Each stop must lie inside the window and carry a name for a screen reader.
    for (int i = 0; i < 12; ++i) {
        QWidget* stop = QApplication::focusWidget();
        QVERIFY2(stop && window->isAncestorOf(stop),
                 qPrintable(stops.join(',') + " then " + (stop ? stop->objectName() : "none")));
        if (!stops.isEmpty() && stop->objectName() == stops.first())
            break;
        QVERIFY2(!QAccessible::queryAccessibleInterface(stop)->text(QAccessible::Name).isEmpty(),
                 qPrintable(stop->objectName()));
        stops << stop->objectName();
        QTest::keyClick(stop, Qt::Key_Tab);
    }
    // Eight stops in reading order, after which Tab cycles back from cmdClose to the players
    // table.
    QCOMPARE(stops, (QStringList{"tblPlayers", "tblSeasons", "chartCareer", "tblHeadToHead",
                                 "cmdPrint", "cmdSavePdf", "cmdExport", "cmdClose"}));
    players->setFocus();
    const QString first = window->chosenPlayer();
    // The Down arrow chooses the next player, and the player label's text before its colon must be
    // that name.
    QTest::keyClick(players, Qt::Key_Down);
    QVERIFY(window->chosenPlayer() != first);
    QCOMPARE(part<QLabel>(window, "lblPlayer")->text().section(':', 0, 0), window->chosenPlayer());
    // Esc on the players table hides the window.
    QTest::keyClick(players, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// QTEST_MAIN provides the program's main, which runs each slot of CareersTest. The moc include
// supplies the Q_OBJECT code for this class, which is defined in this file.
QTEST_MAIN(CareersTest)
#include "test_careers.moc"
