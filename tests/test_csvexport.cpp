// The CSV export keeps every value as a spreadsheet should read it: texts as texts, even those
// that look like formulas, and numbers as numbers.
#include "support/csvreadback.h"
#include "support/sessionfixture.h"

#include "season/csvexport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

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
    void spreadsheetKeepsTextsAsTyped();
    void pandasKeepsTextsAsTyped();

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

namespace {

// The filter options the help page gives LibreOffice, by the kind of file ("matches", ...).
QMap<QString, QString> documentedFilters(const QString& page) {
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression command(QStringLiteral(
        "soffice --headless --convert-to ods --infilter=(CSV:\\S+) \\S+-(\\w+)\\.csv"));
    QMap<QString, QString> filters;
    for (auto m = command.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
        const auto match = m.next();
        filters.insert(match.captured(2), match.captured(1));
    }
    return filters;
}

struct Cell {
    QString type; // office:value-type, empty for an empty cell
    QString value;
    QString text;
};

// The rows of the first sheet of a flat OpenDocument spreadsheet, empty cells at a row's end
// and empty rows at the sheet's end left out.
QList<QList<Cell>> sheetRows(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    QList<QList<Cell>> rows;
    int tables = 0;
    while (!xml.atEnd() && tables < 2) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.qualifiedName() == QLatin1String("table:table")) {
            ++tables;
        } else if (xml.qualifiedName() == QLatin1String("table:table-row") && tables == 1) {
            rows.append(QList<Cell>());
        } else if (xml.qualifiedName() == QLatin1String("table:table-cell") && !rows.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            Cell cell{a.value(QLatin1String("office:value-type")).toString(),
                      a.value(QLatin1String("office:value")).toString(), QString()};
            const int repeated =
                std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
            cell.text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            for (int i = 0; i < std::min(repeated, 64); ++i)
                rows.last() << cell;
        }
    }
    for (QList<Cell>& row : rows) {
        while (!row.isEmpty() && row.last().type.isEmpty() && row.last().text.isEmpty())
            row.removeLast();
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// A session whose texts look like something else to a spreadsheet (a race as a date, weeks
// "03", "3" and "1e3" as numbers, a name "NA" as nothing), exported into `folder`.
bool exportLookalikes(const QString& folder, std::vector<season::CsvFile>* files) {
    LeagueFolder league;
    const char* insertMatch = "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, "
                              "Race, Score, WinLose, Week) VALUES (?,?,?,?,?,?,?,?,?)";
    league.exec(SessionId::Summer, insertMatch, {1, "1e3", 5, "NA", 4.5, "5/4", 2, "W", "03"});
    league.exec(SessionId::Summer, insertMatch,
                {2, "Bo", 4, "Jan 5", 4, "5/5", "forfeit", "L", "3"});
    league.exec(SessionId::Summer, insertMatch,
                {3, "0012", 3, "TRUE", 3, "4/5", QVariant(), "W", "1e3"});
    const char* insertWeek = "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)";
    league.exec(SessionId::Summer, insertWeek, {"03", "5/4", 7.5});
    league.exec(SessionId::Summer, insertWeek, {"3", "12-3", "forfeit"});
    league.exec(SessionId::Summer, insertWeek, {"1e3", "Sharks", 10});
    for (const char* name : {"1e3", "5/5", "0012"})
        league.exec(SessionId::Summer, "INSERT INTO Players (Players) VALUES (?)", {name});
    return season::sessionCsvFiles(league.path() + "/SummerSession.mdb", SessionId::Summer,
                                   files) &&
           season::writeCsvFiles(folder, *files);
}

// The help page's pandas lines, run on a file: each value of the frame as "type:value".
QList<QStringList> readByPandas(const QString& python, const QString& page, const QString& csv) {
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression snippet(
        QStringLiteral("<pre>(texts = [^<]*pandas\\.read_csv\\(\"[^\"]+\"[^<]*)</pre>"));
    QString code = snippet.match(QString::fromUtf8(f.readAll())).captured(1);
    if (code.isEmpty())
        return {};
    code.replace(QRegularExpression(QStringLiteral("read_csv\\(\"[^\"]+\"")),
                 QStringLiteral("read_csv(sys.argv[1]"));
    QProcess run;
    run.start(python, {QStringLiteral("-c"),
                       QStringLiteral("import json, sys, pandas\n") + code +
                           QStringLiteral("\nprint(json.dumps([[type(v).__name__ + ':' + str(v) "
                                          "for v in row] for row in matches.values.tolist()]))"),
                       csv});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(run.readAllStandardOutput()).array()) {
        QStringList values;
        for (const QJsonValue& v : row.toArray())
            values << v.toString();
        rows << values;
    }
    return rows;
}

} // namespace

// LibreOffice, given the filter options the help names for each file, reads every text as typed
// (a race "5/4" no date, weeks "03", "3" and "1e3" three texts, a name "NA" a name) and every
// number as that number. It runs where LibreOffice is installed.
void CsvExportTest::spreadsheetKeepsTextsAsTyped() {
    QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed");
    const QMap<QString, QString> filters =
        documentedFilters(QFINDTESTDATA("../help/pages/export.html"));
    QCOMPARE(filters.keys(), (QStringList{"matches", "players", "standings", "weekly"}));
    // The README's example is one of them.
    QFile readme(QFINDTESTDATA("../README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QVERIFY(readme.readAll().contains(filters.value("matches").toUtf8() +
                                      " Fall-Wednesday-matches.csv"));

    QTemporaryDir out;
    std::vector<season::CsvFile> files;
    QVERIFY(exportLookalikes(out.path(), &files));

    // The columns that hold texts, whatever they look like; the others hold numbers, or a text
    // where a number was not typed.
    const QMap<QString, QStringList> texts{
        {"weekly", {"Week", "Opponent"}},
        {"matches", {"Player", "Opponent", "Race", "WinLose", "Week"}},
        {"standings", {"Player"}},
        {"players", {"Players"}}};
    for (const season::CsvFile& file : files) {
        const QString kind = file.fileName.section(QLatin1Char('-'), -1).section('.', 0, 0);
        QProcess convert;
        convert.start(soffice, {"-env:UserInstallation=file://" + out.filePath("profile"),
                                "--headless", "--convert-to", "fods", "--outdir", out.path(),
                                "--infilter=" + filters.value(kind), out.filePath(file.fileName)});
        QVERIFY2(convert.waitForFinished(180000) && convert.exitCode() == 0,
                 qPrintable(convert.readAllStandardError()));
        const QList<QStringList> csv = parsedCsv(out.filePath(file.fileName));
        QString sheet = out.filePath(file.fileName);
        sheet.replace(QLatin1String(".csv"), QLatin1String(".fods"));
        const QList<QList<Cell>> rows = sheetRows(sheet);
        QCOMPARE(rows.size(), csv.size());
        for (qsizetype r = 1; r < csv.size(); ++r) {
            for (qsizetype c = 0; c < csv[r].size(); ++c) {
                const QString where = file.fileName + QStringLiteral(" row %1 ").arg(r) + csv[0][c];
                const QString typed = csv[r][c];
                const Cell cell = rows[r].value(c);
                bool number = false;
                const double value = typed.toDouble(&number);
                if (typed.isEmpty()) {
                    QVERIFY2(cell.type.isEmpty() && cell.text.isEmpty(), qPrintable(where));
                } else if (texts.value(kind).contains(csv[0][c]) || !number) {
                    QVERIFY2(cell.type == QLatin1String("string") && cell.text == typed,
                             qPrintable(where + ": " + cell.type + " " + cell.text));
                } else {
                    QVERIFY2(cell.type == QLatin1String("float") && cell.value.toDouble() == value,
                             qPrintable(where + ": " + cell.type + " " + cell.value));
                }
            }
        }
    }
}

// The help's pandas lines read every text column as typed and the numbers as numbers. They run
// where a Python with pandas is installed.
void CsvExportTest::pandasKeepsTextsAsTyped() {
    QString python;
    for (const QString& candidate :
         {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import pandas")});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    if (python.isEmpty())
        QSKIP("pandas is not installed");
    QTemporaryDir out;
    std::vector<season::CsvFile> files;
    QVERIFY(exportLookalikes(out.path(), &files));
    const QList<QStringList> matches =
        readByPandas(python, QFINDTESTDATA("../help/pages/export.html"),
                     out.filePath("Summer-Monday-matches.csv"));
    // Match, Player, Rating, Opponent, OPRating, Race, Score, WinLose, Week; the score column
    // holds a word, so pandas keeps all of it as typed.
    QCOMPARE(matches, (QList<QStringList>{{"int:1", "str:1e3", "int:5", "str:NA", "float:4.5",
                                           "str:5/4", "str:2", "str:W", "str:03"},
                                          {"int:2", "str:Bo", "int:4", "str:Jan 5", "float:4.0",
                                           "str:5/5", "str:forfeit", "str:L", "str:3"},
                                          {"int:3", "str:0012", "int:3", "str:TRUE", "float:3.0",
                                           "str:4/5", "float:nan", "str:W", "str:1e3"}}));
}

QTEST_MAIN(CsvExportTest)
#include "test_csvexport.moc"
