// Session files, the query catalogue, the engine and the bound sources on real SQLite files.
#include "data/boundsource.h"
#include "data/engine.h"
#include "data/querycatalogue.h"
#include "data/rowtable.h"
#include "data/schema.h"
#include "data/sessionfile.h"
#include "data/storedtext.h"
#include "session/sessiondocument.h"
#include "support/sessionfixture.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <limits>
#include <map>

using namespace tallowby;
using namespace tallowby::test;

// Runs the data layer of the league program against real SQLite files that each test builds in its
// own LeagueFolder. The tests cover the night and session catalogue, RowTable's held rows, the
// text and the selected rows of every catalogue query, and BoundSource's read, edit, write and
// delete cycle, including refusals when the row on file is no longer the one read. They also cover
// the engine's checks on bad files, closing every connection, and the sessions tool as the sqlite3
// shell sees its files. Most tests follow one order: fill the file with league.exec, point a
// BoundSource at it with setDatabaseName and setRecordSource, refresh, act, then check the file
// through league.rows. The cleanup slot closes every engine object after each test, so no
// connection carries over into the next folder.
Q_DECLARE_METATYPE(tallowby::QueryId)
Q_DECLARE_METATYPE(tallowby::NightId)
Q_DECLARE_METATYPE(tallowby::QueryUse)

namespace {

// The query as it reads with each value quoted in place of its placeholder.
QString quotedText(const Query& q) {
    QString text = q.text;
    // Each pass replaces the first '?' still left, so values fill the placeholders in order:
    // "(Player = ?) And (Week = ?)" with {"Al", "4"} becomes "(Player = 'Al') And (Week = '4')",
    // the form the expected texts are written in.
    for (const QString& v : q.values)
        text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v + QLatin1Char('\''));
    return text;
}

// One string per record, in the source's own order, with the cells joined by '|'; a weekly row
// reads like "3|Sharks|12", and a missing value shows as nothing between two bars.
QStringList sourceRows(const BoundSource& s) {
    QStringList out;
    for (int r = 0; r < s.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < s.columns().size(); ++c)
            cells << s.cellText(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Adds one match to the night table named by table, in the Summer session; the table name is
// spliced into the statement text, while the nine values are bound in column order from Match to
// Week.
void addMatch(const LeagueFolder& league, const QString& table, const QVariantList& values) {
    league.exec(SessionId::Summer,
                QStringLiteral("INSERT INTO %1 (Match, Player, Rating, Opponent, OPRating, Race, "
                               "Score, WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)")
                    .arg(table),
                values);
}

// The bytes of a cell of a held table in each of the kinds of columns a file may hold.
enum class CellKind { FewTexts, AllUnique, EmptyAndLong };
// Derives every cell from its row and column alone, so the expected texts can be rebuilt from the
// same call that fed the table.
QByteArray cellBytes(CellKind kind, int row, int column) {
    switch (kind) {
    case CellKind::FewTexts:
        // At most seven distinct texts per column, so most cells repeat a known text; for example,
        // row 4 in column 2 gives (4 * 3) % 7 = 5, which is "name 5".
        return QByteArray("name ") + QByteArray::number((row * (column + 1)) % 7);
    case CellKind::AllUnique:
        // No two cells of a three-column table share a value: row 2, column 1 gives 7, and no
        // other row and column give 7.
        return QByteArray::number(row * 3 + column);
    case CellKind::EmptyAndLong:
        // Empty, the longest kept once per column and one byte more, a length of two bytes,
        // and bytes that are no UTF-8 of every length up to 18 that differ in their last byte.
        switch ((row + column) % 5) {
        case 0:
            return {};
        case 1:
            // The first byte cycles through 'a', 'b' and 'c' with the row, so three different
            // texts share this length.
            return QByteArray(48, 'a' + char(row % 3));
        case 2:
            return QByteArray(49, 'b');
        case 3:
            return QByteArray(300, 'c') + QByteArray::number(row);
        default:
            // row % 15 varies the length and row % 4 the last byte; row 16 gives the two prefix
            // bytes, one 'x' and then '0'.
            return QByteArray("\xff\xfe") + QByteArray(row % 15, 'x') + QByteArray::number(row % 4);
        }
    }
    // Reached only for a value outside the enum; it keeps every path of the function returning.
    return {};
}

} // namespace

// Declared so that QTest::addColumn and QFETCH can carry CellKind through the data rows.
Q_DECLARE_METATYPE(CellKind)

class DataTest : public QObject {
    Q_OBJECT
private slots:
    // A short busy timeout makes a locked file fail the call promptly;
    // failingWriteIsReportedAndTheEditKept relies on that failure to read the "locked" message.
    void initTestCase() { Engine::instance().setBusyTimeout(100); }
    // Runs after every test function, so sources or sessions left open by one test hold no
    // connection into the next.
    void cleanup() { Engine::instance().closeAllEngineObjects(); }

    void catalogueNamesAndPaths();
    // Each _data function fills the rows that the test of the same name reads back with QFETCH,
    // and the test runs once per row.
    void heldRowsKeepEveryCell_data();
    void heldRowsKeepEveryCell();
    void queryTexts_data();
    void queryTexts();
    void queriesSelectTheRightRows_data();
    void queriesSelectTheRightRows();
    void hostileValuesAreJustText_data();
    void hostileValuesAreJustText();
    void editThenMoveWritesThatFieldOnly();
    void addNewIsWrittenByRefreshAndDeleteRemovesTheRow();
    void failingWriteIsReportedAndTheEditKept();
    void editOfARecordRemovedMeanwhileIsReported();
    void writeBackOnlyOnTheRecordRead_data();
    void writeBackOnlyOnTheRecordRead();
    void storedFormIsWhatTheNextEditIsCheckedAgainst();
    void writesOfOneSourceAreKnownToTheOthers();
    void recordsDeletedTogetherGoAllOrNone_data();
    void recordsDeletedTogetherGoAllOrNone();
    void fileProblemsGiveTheirMessageAndCreateNothing_data();
    void fileProblemsGiveTheirMessageAndCreateNothing();
    void closeAllFreesTheFile();
    void toolMakesFilesTheShellOpens_data();
    void toolMakesFilesTheShellOpens();
};

void DataTest::catalogueNamesAndPaths() {
    const LeagueNight& thursday = night(NightId::Thursday);
    QCOMPARE(QString(thursday.caption), QStringLiteral("Thurs"));
    QCOMPARE(QString(thursday.weeklyTable), QStringLiteral("WeeklyThur"));
    QCOMPARE(QString(night(NightId::Tuesday).weeklyTable), QStringLiteral("WeeklyTues"));
    // Listed top to bottom Summer, Fall, Spring; tested Summer, Spring, Fall.
    QVERIFY(session(SessionId::Summer).dialogTop < session(SessionId::Fall).dialogTop);
    QVERIFY(session(SessionId::Fall).dialogTop < session(SessionId::Spring).dialogTop);
    // The folder and the name are joined with one '/' and nothing collapsed, so the root folder
    // "/" gives "//FallSession.mdb".
    QCOMPARE(joinWorkingDirectory(QStringLiteral("/"), QStringLiteral("FallSession.mdb")),
             QStringLiteral("//FallSession.mdb"));
    QCOMPARE(joinWorkingDirectory(QStringLiteral("/league"), QStringLiteral("FallSession.mdb")),
             QStringLiteral("/league/FallSession.mdb"));
    // The path in the program's folder ends in the session's file name and has no doubled
    // separator, unlike the plain join above.
    QVERIFY(programDirectoryPath(session(SessionId::Fall))
                .endsWith(QStringLiteral("/FallSession.mdb")));
    QVERIFY(!programDirectoryPath(session(SessionId::Fall)).contains(QStringLiteral("//")));
    // Each test stands on its own: a later match replaces an earlier one.
    QCOMPARE(findCurrentNight([](const LeagueNight& n) { return n.id != NightId::Monday; }),
             std::optional<NightId>(NightId::Sunday));
    // When the predicate holds for no session, the result is an empty optional rather than some
    // default session.
    QCOMPARE(findCurrentSession([](const Session&) { return false; }), std::nullopt);
}

// The rows cover repeated texts, texts all different, odd bytes, rowids below zero, and rowids
// spread close to the limits of qint64.
void DataTest::heldRowsKeepEveryCell_data() {
    QTest::addColumn<CellKind>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("firstRowid");
    QTest::addColumn<qint64>("step"); // between the rowids read
    QTest::newRow("a few texts repeated") << CellKind::FewTexts << 500 << 1LL << 1LL;
    // More distinct texts than a column keeps known: the rest are held in their cells.
    QTest::newRow("every text unique, rowids with gaps")
        << CellKind::AllUnique << 5000 << 1LL << 2LL;
    QTest::newRow("empty, long and not UTF-8") << CellKind::EmptyAndLong << 400 << 7LL << 1LL;
    // Rowids run from -20 to 29, so they cross zero.
    QTest::newRow("rowids from below zero") << CellKind::FewTexts << 50 << -20LL << 1LL;
    // Starting five above the smallest qint64 keeps firstRowid - 1, looked up later, within range.
    QTest::newRow("rowids far apart")
        << CellKind::FewTexts << 50 << std::numeric_limits<qint64>::min() + 5
        << std::numeric_limits<qint64>::max() / 40;
}

// Builds a RowTable the way a read fills it, then stores, adds and removes rows, then copies two
// columns into another table. Everything is checked against a std::map keyed by rowid, whose
// sorted order is the row order the table is expected to keep.
void DataTest::heldRowsKeepEveryCell() {
    QFETCH(CellKind, kind);
    QFETCH(int, rows);
    QFETCH(qint64, firstRowid);
    QFETCH(qint64, step);
    RowTable table;
    table.columns = {"A", "B", "C"};
    // Space for every row read is reserved up front; rows stored later may still grow the table.
    table.reserve(rows);
    std::map<qint64, QStringList> expected;
    qint64 rowid = firstRowid;
    for (int r = 0; r < rows; ++r) {
        // Stepped rather than multiplied: far-apart rowids run to the edge of what a rowid holds.
        if (r > 0)
            rowid += step;
        // Each row is opened with its rowid and gets exactly three cells, one per entry of
        // table.columns.
        table.beginRow(rowid);
        for (int c = 0; c < 3; ++c) {
            const QByteArray bytes = cellBytes(kind, r, c);
            table.appendCell(bytes.constData(), static_cast<int>(bytes.size()));
            // The expected text goes through the same textFromStored conversion, so bytes that are
            // not UTF-8 are compared in the form the table shows them.
            expected[rowid] << textFromStored(bytes.constData(), bytes.size());
        }
    }
    // Ends the read, before any store or remove touches the table.
    table.finish();
    // Rows as the file then stores them: one edited, one added after the last, one added
    // between two read where there is room, the last and one in the middle removed.
    const qint64 last = rowid;
    // When step is 1, step / 2 is 0 and the third key equals firstRowid, so the map keeps only one
    // entry for that key; a row between two read appears only where step is at least 2.
    const std::map<qint64, QStringList> stored{
        {firstRowid, {"new text", QString(), textFromStored("\xff", 1)}},
        {last + 1, {cellBytes(kind, 3, 0), "added", QString(60, QLatin1Char('x'))}},
        {firstRowid + step / 2, {"between", "", "x"}}};
    // store replaces the row with that rowid or inserts it where its rowid belongs, and the
    // expected map follows suit.
    for (const auto& [rowid, texts] : stored) {
        table.store(rowid, texts);
        expected[rowid] = texts;
    }
    // Removes the last row read and the third, with rowid firstRowid + 2 * step.
    for (const qint64 rowid : {last, firstRowid + 2 * step}) {
        table.remove(rowid);
        expected.erase(rowid);
    }
    // find gives -1 for a rowid removed, for one just past the last added and for one below every
    // rowid held.
    QCOMPARE(table.find(last), -1);
    QCOMPARE(table.find(last + 2), -1);
    QCOMPARE(table.find(firstRowid - 1), -1);
    // The columns taken in another order, as a record source selects them.
    RowTable chosen;
    chosen.columns = {"C", "A"};
    for (int r = 0; r < table.rowCount(); ++r)
        chosen.appendRow(table, r, {2, 0});
    // Checks the count first, so the loop below cannot run past the rows the table holds.
    QCOMPARE(table.rowCount(), static_cast<int>(expected.size()));
    int r = 0;
    for (const auto& [rowid, texts] : expected) {
        QCOMPARE(table.rowid(r), rowid);
        QCOMPARE(table.find(rowid), r);
        QCOMPARE(table.texts(r), texts);
        QCOMPARE(chosen.rowid(r), rowid);
        QCOMPARE(chosen.texts(r), (QStringList{texts.at(2), texts.at(0)}));
        ++r;
    }
}

// Each expected text shows the values quoted in place; the built query itself keeps a '?' for each
// value.
void DataTest::queryTexts_data() {
    QTest::addColumn<QueryId>("id");
    QTest::addColumn<NightId>("night");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QueryUse>("use");
    QTest::addColumn<QString>("expected");
    const auto grid = QueryUse::Grid;
    QTest::newRow("weekly all thurs") << QueryId::WeeklyAll << NightId::Thursday << QStringList{}
                                      << grid << "Select * From WeeklyThur";
    QTest::newRow("week of week tues")
        << QueryId::WeeklyOfWeek << NightId::Tuesday << QStringList{"7"} << grid
        << "Select WeeklyTues.Week,WeeklyTues.Opponent,WeeklyTues.Score From WeeklyTues Where "
           "(WeeklyTues.Week = '7')";
    // In the grid use the qualifier is spelled "sunday." in lower case, while the report use of
    // the same query spells "Sunday."; that spelling is the only difference between the two rows.
    QTest::newRow("matches of week sunday grid")
        << QueryId::MatchesOfWeek << NightId::Sunday << QStringList{"3"} << grid
        << "Select * From Sunday Where (sunday.Week = '3') Order by Match";
    QTest::newRow("matches of week sunday report")
        << QueryId::MatchesOfWeek << NightId::Sunday << QStringList{"3"} << QueryUse::MatchReport
        << "Select * From Sunday Where (Sunday.Week = '3') Order by Match";
    QTest::newRow("player game of week wed")
        << QueryId::PlayerGameOfWeek << NightId::Wednesday << QStringList{"Al", "4"} << grid
        << "Select * From Wednesday Where (Wednesday.Player = 'Al') And (Wednesday.Week = '4')";
    QTest::newRow("player games mon")
        << QueryId::PlayerGames << NightId::Monday << QStringList{"Al"} << grid
        << "Select * From Monday Where (Player = 'Al')";
    QTest::newRow("equal") << QueryId::PlayerGamesEqual << NightId::Monday << QStringList{"Al"}
                           << grid
                           << "Select * From Monday Where (Player = 'Al') And (OpRating = Rating)";
    QTest::newRow("lower") << QueryId::PlayerGamesLower << NightId::Sunday << QStringList{"Al"}
                           << grid
                           << "Select * From Sunday Where (Player = 'Al') And (OpRating < Rating)";
    QTest::newRow("higher")
        << QueryId::PlayerGamesHigher << NightId::Tuesday << QStringList{"Al"} << grid
        << "Select * From Tuesday Where (Player = 'Al') And (OpRating > Rating)";
    QTest::newRow("roster") << QueryId::RosterAll << NightId::Sunday << QStringList{} << grid
                            << "Select * From Players";
    // The clearing queries select the whole night table, with SELECT in upper case, and take no
    // values.
    QTest::newRow("clear weekly") << QueryId::ClearWeekly << NightId::Thursday << QStringList{}
                                  << grid << "SELECT * From WeeklyThur";
    QTest::newRow("clear matches") << QueryId::ClearMatches << NightId::Thursday << QStringList{}
                                   << grid << "SELECT * From Thursday";
}

void DataTest::queryTexts() {
    QFETCH(QueryId, id);
    QFETCH(NightId, night);
    QFETCH(QStringList, values);
    QFETCH(QueryUse, use);
    QFETCH(QString, expected);
    // use defaults when it is left out, as in the other tests, where buildQuery gets only the id,
    // the night and the values.
    const Query q = buildQuery(id, night, values, use);
    QCOMPARE(quotedText(q), expected);
    QVERIFY(!q.text.contains(QLatin1Char('\''))); // values are bound, never spliced in
}

// The weeks are stored as the texts "3", "03" and "4 ", so a week matches only when the text is
// identical: "3" does not find "03", and "4" does not find "4 ".
void DataTest::queriesSelectTheRightRows_data() {
    QTest::addColumn<QueryId>("id");
    QTest::addColumn<NightId>("night");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("weekly all") << QueryId::WeeklyAll << NightId::Monday << QStringList{}
                                << QStringList{"3|Sharks|12", "03|Jets|9", "4 |Cues|7"};
    QTest::newRow("week 3 is not 03") << QueryId::WeeklyOfWeek << NightId::Monday
                                      << QStringList{"3"} << QStringList{"3|Sharks|12"};
    QTest::newRow("trailing blank counts")
        << QueryId::WeeklyOfWeek << NightId::Monday << QStringList{"4"} << QStringList{};
    QTest::newRow("with its blank") << QueryId::WeeklyOfWeek << NightId::Monday << QStringList{"4 "}
                                    << QStringList{"4 |Cues|7"};
    // Match values 2, 9 and 10 come back in number order; in text order 10 would sort before 2.
    QTest::newRow("match order is numeric")
        << QueryId::MatchesOfWeek << NightId::Monday << QStringList{"3"}
        << QStringList{"2|Al|5|X|5|3/3|2|W|3", "9|Bo|4|Y|6|3/4|0|L|3", "10|Al|5|Z|3|3/2|3|W|3"};
    QTest::newRow("drill-down finds no 03 matches from week 03")
        << QueryId::MatchesOfWeek << NightId::Monday << QStringList{"03"} << QStringList{};
    // The lower-case "sunday." qualifier still names the Sunday table, because SQLite does not
    // tell table names apart by case.
    QTest::newRow("sunday lower-case qualifier")
        << QueryId::MatchesOfWeek << NightId::Sunday << QStringList{"1"}
        << QStringList{"1|Al|5|Q|5|3/3|1|L|1"};
    QTest::newRow("player game of week")
        << QueryId::PlayerGameOfWeek << NightId::Monday << QStringList{"Bo", "3"}
        << QStringList{"9|Bo|4|Y|6|3/4|0|L|3"};
    QTest::newRow("player games") << QueryId::PlayerGames << NightId::Monday << QStringList{"Al"}
                                  << QStringList{"10|Al|5|Z|3|3/2|3|W|3", "2|Al|5|X|5|3/3|2|W|3"};
    // The query spells the column OpRating and the table has OPRating; SQLite matches column names
    // without regard to case, so Al's match rated 5 against 5 is found.
    QTest::newRow("equal (OpRating finds OPRating)")
        << QueryId::PlayerGamesEqual << NightId::Monday << QStringList{"Al"}
        << QStringList{"2|Al|5|X|5|3/3|2|W|3"};
    QTest::newRow("lower") << QueryId::PlayerGamesLower << NightId::Monday << QStringList{"Al"}
                           << QStringList{"10|Al|5|Z|3|3/2|3|W|3"};
    // Bo is rated 4 and his opponent 6; the comparison treats them as numbers, so 6 > 4 holds.
    QTest::newRow("higher compares numbers")
        << QueryId::PlayerGamesHigher << NightId::Monday << QStringList{"Bo"}
        << QStringList{"9|Bo|4|Y|6|3/4|0|L|3"};
    QTest::newRow("player without rows")
        << QueryId::PlayerGames << NightId::Monday << QStringList{"Cy"} << QStringList{};
    // The roster table is named Players and holds a single column also named Players.
    QTest::newRow("roster table and column Players")
        << QueryId::RosterAll << NightId::Monday << QStringList{} << QStringList{"Al", "Bo", "Cy"};
}

// Fills the Summer file with three players, three weekly rows whose weeks differ only in zeros and
// blanks, and four matches, then checks what each catalogue query reads.
void DataTest::queriesSelectTheRightRows() {
    QFETCH(QueryId, id);
    QFETCH(NightId, night);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);

    LeagueFolder league;
    // Values are bound, so each name goes in as plain text.
    for (const char* name : {"Al", "Bo", "Cy"})
        league.exec(SessionId::Summer, "INSERT INTO Players VALUES (?)", {name});
    for (const auto& [week, opponent, score] :
         {std::tuple{"3", "Sharks", 12}, {"03", "Jets", 9}, {"4 ", "Cues", 7}})
        league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES (?,?,?)",
                    {week, opponent, score});
    // The Monday matches go in out of order by Match (10, 2, 9), so sorting can be seen in the
    // result.
    addMatch(league, "Monday", {10, "Al", 5, "Z", 3, "3/2", 3, "W", "3"});
    addMatch(league, "Monday", {2, "Al", 5, "X", 5, "3/3", 2, "W", "3"});
    addMatch(league, "Monday", {9, "Bo", 4, "Y", 6, "3/4", 0, "L", "3"});
    addMatch(league, "Sunday", {1, "Al", 5, "Q", 5, "3/3", 1, "L", "1"});

    BoundSource source(QStringLiteral("Data1"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    source.setRecordSource(buildQuery(id, night, values));
    // On failure the message is the error text of a refresh.
    QVERIFY2(source.refresh().ok(), qPrintable(source.refresh().error()));
    QStringList rows = sourceRows(source);
    // These three queries have no Order by clause (see queryTexts), so both lists are sorted
    // before they are compared.
    if (id == QueryId::PlayerGames || id == QueryId::WeeklyAll || id == QueryId::RosterAll) {
        rows.sort(); // no order is asked for
        expected.sort();
    }
    QCOMPARE(rows, expected);
}

void DataTest::hostileValuesAreJustText_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << QStringLiteral("O'Neil");
    QTest::newRow("double quote") << QStringLiteral("Al \"Cue\" Ray");
    QTest::newRow("sql fragment") << QStringLiteral("'); DROP TABLE Players;--");
    QTest::newRow("or always") << QStringLiteral("x' Or '1'='1");
    QTest::newRow("like wildcards") << QStringLiteral("%_");
}

// The value is stored as a player and as the week of that player's match, next to one ordinary row
// in each table. Each query must find exactly the one row holding the value, and the file's bytes
// must be the same after the reads.
void DataTest::hostileValuesAreJustText() {
    QFETCH(QString, value);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES (?)", {value});
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Other')");
    addMatch(league, "Monday", {1, value, 5, "X", 5, "3/3", 2, "W", value});
    addMatch(league, "Monday", {2, "Other", 5, "X", 5, "3/3", 2, "W", "1"});
    // A snapshot of the file before any source reads it, compared at the end.
    const QByteArray before = bytesOf(league.sessionPath(SessionId::Summer));

    BoundSource source(QStringLiteral("Data2"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    // Both matches are rated 5 against 5, so the Equal query selects the same single row as the
    // plain player query.
    for (QueryId id : {QueryId::PlayerGames, QueryId::PlayerGamesEqual}) {
        source.setRecordSource(buildQuery(id, NightId::Monday, {value}));
        QVERIFY(source.refresh().ok());
        QCOMPARE(source.recordCount(), 1);
        QCOMPARE(source.fieldText(QStringLiteral("Player")), value);
    }
    // The value stands for both the player and the week, matching the first match, whose Week was
    // set to the value.
    source.setRecordSource(buildQuery(QueryId::PlayerGameOfWeek, NightId::Monday, {value, value}));
    QVERIFY(source.refresh().ok());
    QCOMPARE(source.recordCount(), 1);
    source.setRecordSource(buildQuery(QueryId::MatchesOfWeek, NightId::Monday, {value}));
    QVERIFY(source.refresh().ok());
    QCOMPARE(source.recordCount(), 1);
    // The source is closed before the bytes are compared again.
    source.close();
    QCOMPARE(bytesOf(league.sessionPath(SessionId::Summer)), before);
}

void DataTest::editThenMoveWritesThatFieldOnly() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',12)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2','Jets',9)");
    BoundSource source(QStringLiteral("Data1"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    source.setRecordSource(buildQuery(QueryId::WeeklyAll, NightId::Monday));
    QVERIFY(source.refresh().ok());
    // Somebody else changes the score meanwhile: the record is no longer the one that was read,
    // so the opponent typed over it is not written, and the other change is not undone.
    league.exec(SessionId::Summer, "UPDATE WeeklyMon SET Score = 15 WHERE Week = '1'");
    // Field names are matched without regard to case: "opponent" edits the Opponent column, and
    // the new text shows at once.
    QVERIFY(source.setFieldText(QStringLiteral("opponent"), QStringLiteral("O'Neil's Cues")));
    QCOMPARE(source.fieldText(QStringLiteral("Opponent")), QStringLiteral("O'Neil's Cues"));
    // Moving on first writes the pending edit; because the row changed meanwhile, the move is
    // refused and the error names the session file.
    const Status refused = source.moveNext();
    QVERIFY(!refused.ok());
    QVERIFY2(refused.error().contains(QStringLiteral("changed or replaced meanwhile")) &&
                 refused.error().contains(QStringLiteral("\"SummerSession.mdb\"")),
             qPrintable(refused.error()));
    // The cursor stays on the record whose edit was refused.
    QCOMPARE(source.position(), 0);
    // The file keeps the other program's score of 15 and the old opponent.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon ORDER BY Week"),
             (QStringList{"1|Sharks|15", "2|Jets|9"}));

    // Read again, the record takes the edit: only the typed field is written.
    QVERIFY(source.refresh().ok());
    QVERIFY(source.setFieldText(QStringLiteral("opponent"), QStringLiteral("O'Neil's Cues")));
    // setFieldText only holds the edit in the source; the file still reads Sharks until the move
    // writes it.
    QVERIFY(league.rows(SessionId::Summer, "SELECT Opponent FROM WeeklyMon WHERE Week='1'")
                .contains("Sharks"));
    QVERIFY(source.moveNext().ok());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon ORDER BY Week"),
             (QStringList{"1|O'Neil's Cues|15", "2|Jets|9"}));
    // A successful write leaves no edit pending.
    QVERIFY(!source.hasPendingEdit());
    // Moving past the second and last record reaches eof.
    QVERIFY(source.moveNext().ok());
    QVERIFY(source.eof());
    QVERIFY(!source.moveNext().ok()); // past the end there is no record
    // At eof there is no record to edit, so the edit is refused.
    QVERIFY(!source.setFieldText(QStringLiteral("Week"), QStringLiteral("9")));
}

void DataTest::addNewIsWrittenByRefreshAndDeleteRemovesTheRow() {
    LeagueFolder league;
    BoundSource source(QStringLiteral("Data3"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    // The record source can be a bare table name instead of a built query.
    source.setRecordSource(QStringLiteral("Players"));
    QVERIFY(source.refresh().ok());
    // An empty table leaves the cursor at both bof and eof.
    QVERIFY(source.eof() && source.bof());

    // The new record is written when the source is refreshed; the count then includes it.
    QVERIFY(source.addNew().ok());
    QVERIFY(source.setFieldText(QStringLiteral("Players"), QStringLiteral("Renée O'Neil")));
    QVERIFY(source.refresh().ok());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Players"), QStringList{"Renée O'Neil"});
    QCOMPARE(source.recordCount(), 1);

    // A new row nobody typed into is not worth a record.
    QVERIFY(source.addNew().ok());
    QVERIFY(source.refresh().ok());
    // The untouched new row left no record in the file.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM Players"), QStringList{"1"});

    // A row added by another connection shows up after a refresh.
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Bo')");
    QVERIFY(source.refresh().ok());
    QVERIFY(source.moveLast().ok());
    QCOMPARE(source.fieldText(QStringLiteral("Players")), QStringLiteral("Bo"));
    // deleteCurrent removes only the current row, Bo, and leaves the earlier record.
    QVERIFY(source.deleteCurrent().ok());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Players"), QStringList{"Renée O'Neil"});
}

void DataTest::failingWriteIsReportedAndTheEditKept() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO Players VALUES ('Al')");
    BoundSource source(QStringLiteral("Data3"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    source.setRecordSource(QStringLiteral("Players"));
    QVERIFY(source.refresh().ok());
    QVERIFY(source.setFieldText(QStringLiteral("Players"), QStringLiteral("Alan")));

    // Another program holds the file locked.
    QSqlDatabase locker =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    locker.setDatabaseName(league.sessionPath(SessionId::Summer));
    QVERIFY(locker.open());
    QSqlQuery(locker).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // The refresh tries to write the pending edit first; the write fails on the lock, and the edit
    // stays pending and visible.
    const Status failed = source.refresh();
    QVERIFY(!failed.ok());
    QVERIFY2(failed.error().contains(QStringLiteral("locked")), qPrintable(failed.error()));
    QVERIFY(source.hasPendingEdit());
    QCOMPARE(source.fieldText(QStringLiteral("Players")), QStringLiteral("Alan"));
    // Moving is refused as well, because the pending edit cannot be written, and the cursor stays
    // on the first record.
    QVERIFY(!source.moveNext().ok());
    QCOMPARE(source.position(), 0);

    // The handle is reset before removeDatabase, since Qt expects no QSqlDatabase object to use a
    // connection when it is removed.
    QSqlQuery(locker).exec(QStringLiteral("ROLLBACK"));
    locker.close();
    locker = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    // With the lock gone, the edit kept from before is written.
    QVERIFY(source.refresh().ok());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM Players"), QStringList{"Alan"});
}

void DataTest::editOfARecordRemovedMeanwhileIsReported() {
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',12)");
    BoundSource source(QStringLiteral("Data1"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    source.setRecordSource(buildQuery(QueryId::WeeklyAll, NightId::Monday));
    QVERIFY(source.refresh().ok());
    QVERIFY(source.setFieldText(QStringLiteral("Score"), QStringLiteral("14")));
    league.exec(SessionId::Summer, "DELETE FROM WeeklyMon"); // Clear Session, meanwhile
    // The edit is refused with a "removed" message and, unlike a locked write, is dropped rather
    // than kept; nothing is written back in its place.
    const Status s = source.moveNext();
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(QStringLiteral("removed")), qPrintable(s.error()));
    QVERIFY(!source.hasPendingEdit());
    QCOMPARE(league.rows(SessionId::Summer, "SELECT count(*) FROM WeeklyMon"), QStringList{"0"});
}

void DataTest::writeBackOnlyOnTheRecordRead_data() {
    QTest::addColumn<int>("row");           // the row edited
    QTest::addColumn<QString>("meanwhile"); // run by another connection after the read
    QTest::addColumn<QString>("refusal");   // empty: the edit is written
    QTest::addColumn<QStringList>("after"); // the table, by rowid
    QTest::newRow("nothing happened")
        << 0 << QString() << QString() << QStringList{"1|Typed|4.5", "2||"};
    QTest::newRow("row deleted") << 0 << "DELETE FROM WeeklyMon WHERE rowid = 1"
                                 << "removed meanwhile" << QStringList{"2||"};
    // The new record gets rowid 1 again but holds other values from those read, so its rowid alone
    // does not pass it as the record edited.
    QTest::newRow("table emptied, rowid given to a new record")
        << 0 << "DELETE FROM WeeklyMon; INSERT INTO WeeklyMon VALUES ('1','Real Opp',4.5)"
        << "changed or replaced meanwhile" << QStringList{"1|Real Opp|4.5"};
    QTest::newRow("another field changed")
        << 0 << "UPDATE WeeklyMon SET Week = '7' WHERE rowid = 1"
        << "changed or replaced meanwhile" << QStringList{"7|Sharks|4.5", "2||"};
    // A missing value counts among the values read, so filling it in counts as a change.
    QTest::newRow("a missing value filled in")
        << 1 << "UPDATE WeeklyMon SET Opponent = 'X' WHERE rowid = 2"
        << "changed or replaced meanwhile" << QStringList{"1|Sharks|4.5", "2|X|"};
    // 4.50 is stored as the real number 4.5, equal to what was read, so the edit goes through.
    QTest::newRow("same value written again by someone")
        << 0 << "UPDATE WeeklyMon SET Score = 4.50 WHERE rowid = 1" << QString()
        << QStringList{"1|Typed|4.5", "2||"};
}

// An edit is written only while its row still holds every value that was read from it; the
// values read include a real number and missing values, which must compare as what was shown.
void DataTest::writeBackOnlyOnTheRecordRead() {
    QFETCH(int, row);
    QFETCH(QString, meanwhile);
    QFETCH(QString, refusal);
    QFETCH(QStringList, after);
    LeagueFolder league;
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('1','Sharks',4.5)");
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('2',NULL,NULL)");
    BoundSource source(QStringLiteral("Data1"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    source.setRecordSource(buildQuery(QueryId::WeeklyAll, NightId::Monday));
    QVERIFY(source.refresh().ok());
    // Moves to the row named by the data row, either 0 or 1.
    for (int i = 0; i < row; ++i)
        QVERIFY(source.moveNext().ok());
    QVERIFY(source.setFieldText(QStringLiteral("Opponent"), QStringLiteral("Typed")));
    // Splitting on ';' runs each statement on its own; an empty meanwhile yields no parts and runs
    // nothing.
    for (const QString& statement : meanwhile.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        league.exec(SessionId::Summer, statement);

    // writePending writes the edit without moving the cursor.
    const Status s = source.writePending();
    const QString table = QStringLiteral("SELECT * FROM WeeklyMon ORDER BY rowid");
    if (refusal.isEmpty()) {
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(league.rows(SessionId::Summer, table), after);
        return;
    }
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(refusal), qPrintable(s.error()));
    // A refused edit is dropped, not kept for another try.
    QVERIFY(!source.hasPendingEdit());
    QCOMPARE(league.rows(SessionId::Summer, table), after);
    // A delete of the row is refused as well while another record holds its place.
    if (refusal.startsWith(QLatin1String("changed"))) {
        const Status deleted = source.deleteCurrent();
        QVERIFY(!deleted.ok());
        QCOMPARE(league.rows(SessionId::Summer, table), after);
    }
}

void DataTest::storedFormIsWhatTheNextEditIsCheckedAgainst() {
    LeagueFolder league;
    BoundSource source(QStringLiteral("Data1"));
    source.setDatabaseName(league.sessionPath(SessionId::Summer));
    source.setRecordSource(buildQuery(QueryId::WeeklyAll, NightId::Monday));
    QVERIFY(source.refresh().ok());
    // A number typed as " 5.0" is stored as 5; later edits of the same row, without reading it
    // again, must still find it as the record they edit.
    QVERIFY(source.addNew().ok());
    QVERIFY(source.setFieldText(QStringLiteral("Week"), QStringLiteral("3")));
    QVERIFY(source.setFieldText(QStringLiteral("Score"), QStringLiteral(" 5.0")));
    QVERIFY(source.writePending().ok());
    // After the write, the source shows the stored form "5", not the text typed.
    QCOMPARE(source.fieldText(QStringLiteral("Score")), QStringLiteral("5"));
    // This edit and the next are checked against the row as stored; checking against " 5.0" would
    // make the unchanged row look changed and refuse them.
    QVERIFY(source.setFieldText(QStringLiteral("Score"), QStringLiteral("6.50")));
    QVERIFY(source.writePending().ok());
    QVERIFY(source.setFieldText(QStringLiteral("Opponent"), QStringLiteral("Jets")));
    QVERIFY(source.writePending().ok());
    // Three writes without a read in between, all on the one row: the week from the first, the
    // opponent from the third and the score from the second, stored as 6.5.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon"), QStringList{"3|Jets|6.5"});
}

// Two sources of the program on the same match (the week's matches and Edit Games): what one
// writes is no change by someone else for the other, whose edit is then written too.
void DataTest::writesOfOneSourceAreKnownToTheOthers() {
    LeagueFolder league;
    league.exec(SessionId::Summer,
                "INSERT INTO Monday (Match, Player, Score, Week) VALUES (1, 'Al', 3, '1')");
    BoundSource week(QStringLiteral("Data1"));
    BoundSource games(QStringLiteral("Data2"));
    // Both sources get their store from this document through setStoreSource, so each one's writes
    // go through one shared store.
    SessionDocument document(league.sessionPath(SessionId::Summer));
    for (BoundSource* source : {&week, &games}) {
        source->setDatabaseName(league.sessionPath(SessionId::Summer));
        source->setStoreSource([&document](Status* s) { return document.sharedStore(s); });
        source->setRecordSource(buildQuery(QueryId::MatchesOfWeek, NightId::Monday, {"1"}));
        QVERIFY(source->refresh().ok());
    }
    QVERIFY(games.setFieldText(QStringLiteral("Score"), QStringLiteral("5.0")));
    QVERIFY(games.writePending().ok());
    // The week source shows the stored score 5 without a refresh, because the write went through
    // the shared store.
    QCOMPARE(week.fieldText(QStringLiteral("Score")), QStringLiteral("5"));
    QVERIFY(week.setFieldText(QStringLiteral("Player"), QStringLiteral("Alan")));
    const Status s = week.writePending();
    // The Player edit is written even though Score changed after this source read the row, since
    // the change came through the same store.
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Match, Player, Score, Week FROM Monday"),
             QStringList{"1|Alan|5|1"});

    // One deletes the match and adds another, which takes the same rowid: the other's edit of the
    // removed match is not written on the new one.
    QVERIFY(games.refresh().ok());
    QVERIFY(week.refresh().ok());
    // The rowid of the match about to be deleted, compared with the new record's rowid below.
    const qint64 rowid = games.currentRowid();
    QVERIFY(games.deleteCurrent().ok());
    QVERIFY(games.addNew().ok());
    QVERIFY(games.setFieldText(QStringLiteral("Player"), QStringLiteral("Bo")));
    QVERIFY(games.setFieldText(QStringLiteral("Week"), QStringLiteral("1")));
    QVERIFY(games.writePending().ok());
    // The new record took the deleted match's rowid.
    QCOMPARE(games.currentRowid(), rowid);
    QVERIFY(week.setFieldText(QStringLiteral("Score"), QStringLiteral("9")));
    // The week source's edit belonged to the deleted match, so it is refused rather than written
    // on the new one.
    QVERIFY(!week.writePending().ok());
    // Only Player and Week were typed for the new match; the other columns read as missing.
    QCOMPARE(league.rows(SessionId::Summer, "SELECT Match, Player, Score, Week FROM Monday"),
             QStringList{"|Bo||1"});
}

void DataTest::recordsDeletedTogetherGoAllOrNone_data() {
    QTest::addColumn<QString>("meanwhile"); // run by another connection before the delete
    QTest::addColumn<bool>("deleted");
    QTest::newRow("nothing changed") << QString() << true;
    // A match already removed by someone else does not stop the delete.
    QTest::newRow("a match already gone") << "DELETE FROM Monday WHERE Player = 'Bo'" << true;
    // The week's result goes first: a match that is no longer the one read undoes it.
    QTest::newRow("a match changed") << "UPDATE Monday SET Score = 9 WHERE Player = 'Bo'" << false;
    QTest::newRow("the result changed") << "UPDATE WeeklyMon SET Score = 1" << false;
}

// A week's result and its matches leave the file in one step: all of them, or none.
void DataTest::recordsDeletedTogetherGoAllOrNone() {
    QFETCH(QString, meanwhile);
    QFETCH(bool, deleted);
    LeagueFolder league;
    // Week 3 has the weekly result and two matches; Cy's match is in week 4 and must stay in every
    // case.
    league.exec(SessionId::Summer, "INSERT INTO WeeklyMon VALUES ('3', 'Jets', 10)");
    league.exec(SessionId::Summer,
                "INSERT INTO Monday (Match, Player, Score, Week) VALUES (1, 'Al', 2, '3'), "
                "(2, 'Bo', 1, '3'), (1, 'Cy', 2, '4')");
    BoundSource weekly(QStringLiteral("Data1"));
    weekly.setDatabaseName(league.sessionPath(SessionId::Summer));
    weekly.setRecordSource(buildQuery(QueryId::WeeklyAll, NightId::Monday));
    QVERIFY(weekly.refresh().ok());
    // removalsOf fills one Removal for each row the matches query reads, here Al's and Bo's.
    std::vector<SessionStore::Removal> matches;
    QVERIFY(weekly.removalsOf(buildQuery(QueryId::MatchesOfWeek, NightId::Monday, {"3"}), &matches)
                .ok());
    QCOMPARE(matches.size(), size_t(2));
    if (!meanwhile.isEmpty())
        league.exec(SessionId::Summer, meanwhile);
    // Taken after the meanwhile statement, so a refused delete must leave exactly this.
    const QStringList before = league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon") +
                               league.rows(SessionId::Summer, "SELECT * FROM Monday");

    // Removes the current weekly record together with the collected matches.
    const Status s = weekly.deleteCurrentWith(matches);
    QCOMPARE(s.ok(), deleted);
    if (deleted) {
        QVERIFY(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon").isEmpty());
        QCOMPARE(league.rows(SessionId::Summer, "SELECT Player FROM Monday"), QStringList{"Cy"});
        // On success the source no longer holds the removed weekly record.
        QCOMPARE(weekly.recordCount(), 0);
    } else {
        QVERIFY2(s.error().contains(QLatin1String("meanwhile")), qPrintable(s.error()));
        QCOMPARE(league.rows(SessionId::Summer, "SELECT * FROM WeeklyMon") +
                     league.rows(SessionId::Summer, "SELECT * FROM Monday"),
                 before);
        QCOMPARE(weekly.recordCount(), 1);
    }
}

void DataTest::fileProblemsGiveTheirMessageAndCreateNothing_data() {
    QTest::addColumn<QByteArray>("content"); // "-" for no file at all
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << QByteArray("-") << QString() << "was not found in the folder";
    QTest::newRow("zero length") << QByteArray() << QString() << "is empty";
    QTest::newRow("text") << QByteArray("Week,Opponent\n1,Sharks\n") << QString()
                          << "is not a Tallowby session file";
    // A file copied from the fixtures; the message points to the import command of the sessions
    // tool.
    QTest::newRow("access format") << QByteArray() << "old-format/SummerSession.mdb"
                                   << "tallowby-sessions import";
    // A valid SQLite file whose only table is unrelated to the league.
    QTest::newRow("other sqlite") << QByteArray("other") << QString()
                                  << "is not a Tallowby session file";
    // Every table of the schema except those whose create statement mentions "Sun"; the message
    // names the two missing tables.
    QTest::newRow("missing tables")
        << QByteArray("partial") << QString() << "lacks the tables WeeklySun, Sunday";
}

void DataTest::fileProblemsGiveTheirMessageAndCreateNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SummerSession.mdb"));
    if (!fixture.isEmpty()) {
        QVERIFY(QFile::copy(fixturesDir() + QLatin1Char('/') + fixture, path));
    } else if (content == "other" || content == "partial") {
        // Its own connection name "mk", closed and removed before the engine opens the file.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mk"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        if (content == "other") {
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Accounts (Id INTEGER)"));
        } else {
            // Skipping every statement containing "Sun" drops the Sunday tables and keeps the
            // rest.
            for (const QString& statement : schema::createStatements()) {
                if (!statement.contains(QStringLiteral("Sun")))
                    QSqlQuery(db).exec(statement);
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mk"));
    } else if (content != "-") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QByteArray before = bytesOf(path);

    Status status;
    // Opening fails with no handle. The message carries the expected text, the file name and the
    // folder with native separators.
    auto db = Engine::instance().openDatabase(path, &status);
    QVERIFY(!db);
    QVERIFY2(status.error().contains(expected), qPrintable(status.error()));
    QVERIFY(status.error().contains(QStringLiteral("SummerSession.mdb")));
    QVERIFY(status.error().contains(QDir::toNativeSeparators(dir.path())));
    // A missing file is not created by the attempt, and an existing one is left byte for byte as
    // it was.
    QCOMPARE(QFile::exists(path), content != "-");
    QCOMPARE(bytesOf(path), before);
}

void DataTest::closeAllFreesTheFile() {
    // A folder with the demo content, whose Fall session holds eight players.
    LeagueFolder league(SessionContent::Demo);
    const QString path = league.sessionPath(SessionId::Summer);
    BoundSource a(QStringLiteral("Data1")), b(QStringLiteral("Data3"));
    SessionDocument document(path);
    for (BoundSource* s : {&a, &b}) {
        s->setDatabaseName(path);
        s->setStoreSource([&document](Status* st) { return document.sharedStore(st); });
        s->setRecordSource(QStringLiteral("Players"));
        QVERIFY(s->refresh().ok());
    }
    // Both read the file through the session's one connection.
    QCOMPARE(Engine::instance().openDatabaseCount(), 1);
    // Closing every engine object closes the shared connection, and the sources that used it
    // become unusable.
    Engine::instance().closeAllEngineObjects();
    QCOMPARE(Engine::instance().openDatabaseCount(), 0);
    QVERIFY(!a.isOpen());
    QVERIFY(!a.moveNext().ok());
    QVERIFY(!a.refresh().ok()); // not usable until the window is loaded again
    QVERIFY(!a.setFieldText(QStringLiteral("Players"), QStringLiteral("x")));

    // The file can now be copied, removed and replaced by the Fall file; a new source reads the
    // replacement.
    QVERIFY(QFile::copy(path, league.filePath(QStringLiteral("copy.mdb"))));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(league.sessionPath(SessionId::Fall), path));
    BoundSource c(QStringLiteral("Data1"));
    c.setDatabaseName(path);
    c.setRecordSource(QStringLiteral("Players"));
    QVERIFY(c.refresh().ok());
    QCOMPARE(c.recordCount(), 8);
}

void DataTest::toolMakesFilesTheShellOpens_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mondayMatches");
    QTest::newRow("init") << QStringList{"init"} << "0";
    QTest::newRow("demo") << QStringList{"demo"} << "80";
    // The stress command takes its match count as options after the folder.
    QTest::newRow("stress") << QStringList{"stress", "--matches", "1000"} << "1000";
}

void DataTest::toolMakesFilesTheShellOpens() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, mondayMatches);
    QTemporaryDir dir;
    QProcess tool;
    // The tool's command line is its command, then the folder, then any further options, for
    // example {"stress", folder, "--matches", "1000"}.
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL),
               QStringList{arguments.first(), dir.path()} + arguments.mid(1));
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);

    QProcess shell;
    // The sqlite3 shell gets the file and two commands as arguments. Its output lists the table
    // names first and the Monday count last, split here on whitespace.
    shell.start(QStringLiteral("sqlite3"),
                {dir.filePath(QStringLiteral("SummerSession.mdb")), QStringLiteral(".tables"),
                 QStringLiteral("SELECT count(*) FROM Monday")});
    QVERIFY(shell.waitForFinished());
    const QStringList words =
        QString::fromUtf8(shell.readAllStandardOutput())
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& table : schema::tableNames())
        QVERIFY2(words.contains(table), qPrintable(table));
    // The last word is the number of Monday matches: 0 after init, 80 for demo and 1000 for
    // stress.
    QCOMPARE(words.last(), mondayMatches);

    // A second run never overwrites.
    const QByteArray before = bytesOf(dir.filePath(QStringLiteral("SummerSession.mdb")));
    // Running init on the same folder again exits with code 1, reports "already exists" and leaves
    // the file's bytes unchanged.
    tool.start(QStringLiteral(TALLOWBY_SESSIONS_TOOL), {QStringLiteral("init"), dir.path()});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().contains("already exists"));
    QCOMPARE(bytesOf(dir.filePath(QStringLiteral("SummerSession.mdb"))), before);
}

// Creates the application object and runs every private slot of DataTest; the moc include provides
// the slot metadata.
QTEST_MAIN(DataTest)
#include "test_data.moc"
