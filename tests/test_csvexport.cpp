// The CSV export keeps every value as a spreadsheet should read it: texts as texts, even those
// that look like formulas, and numbers as numbers.
#include "support/csvreadback.h"
#include "support/sessionfixture.h"

#include "season/csvexport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

struct Case {
    const char* name;
    QString stored;
    QString written;
};

const QString kLink = QStringLiteral("=HYPERLINK(\"http://example.invalid\",\"Click me\")");

const QList<Case> kCases{
    {"a sum", "=2+3", "'=2+3"},
    {"a link", kLink, QLatin1Char('\'') + kLink},
    {"plus and a word", "+1 team", "'+1 team"},
    {"minus and a name", "-Joe", "'-Joe"},
    {"at", "@sum", "'@sum"},
    {"tab", "\tx", "'\tx"},
    {"carriage return", "\rx", "'\rx"},
    {"a number and a line break", "-3\n", "'-3\n"},
    {"negative whole number", "-3", "-3"},
    {"negative fraction", "-0.5", "-0.5"},
    {"plus number", "+2", "+2"},
    {"empty", "", ""},
    {"a sign inside", "Joe = 3", "Joe = 3"},
    {"accented", QStringLiteral("José Núñez"), QStringLiteral("José Núñez")},
};

} // namespace

class CsvExportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void exportKeepsFormulasAsText_data();
    void exportKeepsFormulasAsText();

private:
    QList<QStringList> matches_, weekly_, standings_, players_;
};

// Every case is one player's match record, one week and one roster name of the same session,
// exported once: player, opponent and week columns all hold the case's text.
void CsvExportTest::initTestCase() {
    LeagueFolder league;
    int number = 0;
    for (const Case& c : kCases) {
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                    "WinLose, Week) VALUES (?, ?, 5, ?, 5, '4/5', 2, 'W', ?)",
                    {++number, c.stored, c.stored, c.stored});
        league.exec(SessionId::Summer,
                    "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,7)",
                    {c.stored, c.stored});
        league.exec(SessionId::Summer, "INSERT INTO Players (Players) VALUES (?)", {c.stored});
    }
    std::vector<season::CsvFile> files;
    QVERIFY(
        season::sessionCsvFiles(league.path() + "/SummerSession.mdb", SessionId::Summer, &files));
    QTemporaryDir out;
    QVERIFY(season::writeCsvFiles(out.path(), files));
    matches_ = parsedCsv(out.filePath("Summer-Monday-matches.csv"));
    weekly_ = parsedCsv(out.filePath("Summer-Monday-weekly.csv"));
    standings_ = parsedCsv(out.filePath("Summer-Monday-standings.csv"));
    players_ = parsedCsv(out.filePath("Summer-players.csv"));
    // A heading, then one row per case: no field's text split or joined a record.
    for (const auto* file : {&matches_, &weekly_, &standings_, &players_})
        QCOMPARE(file->size(), kCases.size() + 1);
}

void CsvExportTest::exportKeepsFormulasAsText_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("written");
    for (qsizetype i = 0; i < kCases.size(); ++i)
        QTest::newRow(kCases[i].name) << static_cast<int>(i + 1) << kCases[i].written;
}

// A text is kept as a spreadsheet would keep it typed, a number as a number.
void CsvExportTest::exportKeepsFormulasAsText() {
    QFETCH(int, row);
    QFETCH(QString, written);
    QCOMPARE(matches_.value(row), (QStringList{QString::number(row), written, "5", written, "5",
                                               "4/5", "2", "W", written}));
    QCOMPARE(weekly_.value(row), (QStringList{written, written, "7"}));
    // All won their one match: the standings keep the order the names first appear in.
    QCOMPARE(standings_.value(row).value(0), written);
    QCOMPARE(standings_.value(row).value(4), QStringLiteral("100"));
    QCOMPARE(players_.value(row), QStringList{written});
}

QTEST_MAIN(CsvExportTest)
#include "test_csvexport.moc"
