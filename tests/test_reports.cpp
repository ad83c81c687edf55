// The print list layout and the three reports, printed on recording surfaces from the real window.
#include "data/sessionstore.h"
#include "reports/recordingsurface.h"
#include "reports/reportframe.h"
#include "reports/tablelayout.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Selects which of the main window's three print commands print() calls; it is also a QTest data
// column, hence the Q_DECLARE_METATYPE further down.
enum class Report { Weekly, Match, Player };

// Puts a recording printer in place of the real one and notes every opening of the session file.
struct ReportRun {
    // copies and scaleHeight are passed to the recording printer; 14400 twips is the default page
    // height, and the page-break tests pass smaller heights. declinedReportsPrintNothing passes
    // std::nullopt and expects no document even when the setup dialog is shown.
    explicit ReportRun(std::optional<int> copies = 1, double scaleHeight = 14400)
        : printer(copies, scaleHeight) {
        setPrintSetup(&printer);
        // Each read of the session file appends its path and query, so the tests can count reads
        // per copy and compare the exact query a report ran.
        setReportReadObserver([this](const QString& path, const Query& query) {
            paths << path;
            queries << query;
        });
    }
    // Unregisters the printer and the observer so that no later test prints to this object or
    // calls a lambda that captures this.
    ~ReportRun() {
        setPrintSetup(nullptr);
        setReportReadObserver({});
    }
    const RecordedDocument& document(size_t i = 0) const { return *printer.documents.at(i); }

    RecordingPrinter printer;
    QStringList paths;
    QList<Query> queries;
};

void print(frmQuillmoor* w, Report report) {
    switch (report) {
    case Report::Weekly:
        w->printWeeklyReport();
        break;
    case Report::Match:
        w->printMatchResults();
        break;
    case Report::Player:
        w->printPlayerReport();
        break;
    }
}

// Text of a named label on the main window; the tests compare printed figures with what the window
// shows.
QString caption(frmQuillmoor* w, const char* name) {
    return label(w, name)->text();
}

// Synthetic metrics of the recording surface, in twips.
double charWidth(double size) {
    return size * 10;
}
double zoneWidth(double size) {
    return charWidth(size) * 14;
}
double lineHeight(double size) {
    return size * 24;
}

// A surface in 12 points with the print position at (1440, 1000).
struct Sheet {
    std::shared_ptr<RecordedDocument> document = std::make_shared<RecordedDocument>();
    RecordingSurface surface{document, 14400};

    Sheet() {
        surface.setFontSize(12);
        surface.setCurrentX(1440);
        surface.setCurrentY(1000);
    }
};

struct Item {
    QString text;
    Separator after;
};

// Checks the count, then that every item is plain text (no tab), with the expected text and the
// expected separator after it.
void compareItems(const PrintList& actual, const QList<Item>& expected) {
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual[i].kind, PrintItem::Kind::Text);
        QCOMPARE(actual[i].text, expected[i].text);
        QCOMPARE(actual[i].after, expected[i].after);
    }
}

// The expected font as a whole PrintFont, so a QCOMPARE fails on any one differing field.
PrintFont arial(double size, bool bold, bool underline) {
    PrintFont f;
    f.name = QStringLiteral("Arial");
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

constexpr auto Zone = Separator::Zone;
constexpr auto Joined = Separator::Joined;
constexpr auto EOL = Separator::EndOfLine;

} // namespace

Q_DECLARE_METATYPE(Report)
Q_DECLARE_METATYPE(ColumnNeed)

class ReportsTest : public QObject {
    Q_OBJECT
private slots:
    void printListLayout_data();
    void printListLayout();
    void fieldsResolveToTheirTexts();
    void tableCells_data();
    void tableCells();
    void columnsFromTheirTexts_data();
    void columnsFromTheirTexts();
    void aTextTooLongForItsColumnIsShortened_data();
    void aTextTooLongForItsColumnIsShortened();
    void aTextTooLongForItsColumnGoesOnBelow_data();
    void aTextTooLongForItsColumnGoesOnBelow();
    void numberedCopies_data();
    void numberedCopies();

    void titleBlock_data();
    void titleBlock();
    void weeklyReportBody();
    void matchReportListsAndSundayQuery();
    void playerReportFontsAndStatistics();
    void nightWithoutRecords_data();
    void nightWithoutRecords();
    void pageBreaksOnlyBetweenRows_data();
    void pageBreaksOnlyBetweenRows();
    void everyCopyIsADocumentOfItsOwn_data();
    void everyCopyIsADocumentOfItsOwn();
    void pendingEventsAreProcessedOncePerCopy();
    void declinedReportsPrintNothing_data();
    void declinedReportsPrintNothing();
    void unreadableRecordsPrintNothing_data();
    void unreadableRecordsPrintNothing();
    void pointsQuestionIsAskedInEveryCopy();
    void playerStatisticsStayTogether();
    void sessionSwitchWaitsForTheReport_data();
    void sessionSwitchWaitsForTheReport();
};

// With 12 points: c = 120, z = 1680, h = 288. A zone separator moves the next item to the next
// zone start; "Week" ends at 480, so "3" begins at 1440 + 1680. Fifteen characters end at 1800,
// past the first zone, so the next item goes to 2z. Thirteen characters end at 1560, and the next
// item still goes to 2z.
void ReportsTest::printListLayout_data() {
    QTest::addColumn<PrintList>("list");
    QTest::addColumn<QList<double>>("xs"); // where each item begins, from 1440
    QTest::addColumn<double>("endX");
    QTest::addColumn<double>("endY"); // from 1000

    const double c = charWidth(12);
    const double z = zoneWidth(12);
    const double h = lineHeight(12);
    QTest::newRow("zone after a short text")
        << PrintList{PrintItem::literal("Week", Zone), PrintItem::literal("3", EOL)}
        << QList<double>{1440, 1440 + z} << 0.0 << 1000 + h;
    QTest::newRow("a text wider than a zone goes on to the zone after")
        << PrintList{PrintItem::literal(QString(15, 'x'), Zone), PrintItem::literal("y", EOL)}
        << QList<double>{1440, 1440 + 2 * z} << 0.0 << 1000 + h;
    QTest::newRow("a text that leaves less than a blank before a zone goes on to the next")
        << PrintList{PrintItem::literal(QString(13, 'x'), Zone), PrintItem::literal("y", EOL)}
        << QList<double>{1440, 1440 + 2 * z} << 0.0 << 1000 + h;
    // An empty text at a zone start still occupies that zone: the three items begin at 0, z and 2z
    // from the margin.
    QTest::newRow("an empty text at a zone's start skips a whole zone")
        << PrintList{PrintItem::literal("", Zone), PrintItem::literal("", Zone),
                     PrintItem::literal("a", EOL)}
        << QList<double>{1440, 1440 + z, 1440 + 2 * z} << 0.0 << 1000 + h;
    QTest::newRow("joined items follow on")
        << PrintList{PrintItem::literal("ab", Joined), PrintItem::literal("cde", EOL)}
        << QList<double>{1440, 1440 + 2 * c} << 0.0 << 1000 + h;
    // A tab to column 30 places the next item at 29 character widths from the margin, since
    // columns count from 1: 1440 + 29 × 120 = 4920.
    QTest::newRow("a column ahead is tabbed to")
        << PrintList{PrintItem::literal("ab", Joined), PrintItem::tab(30, Joined),
                     PrintItem::literal("x", EOL)}
        << QList<double>{1440, 1440 + 2 * c, 1440 + 29 * c} << 0.0 << 1000 + h;
    // After 25 characters, ending at 1440 + 3000, tab(20) goes back to 1440 + 2280, and the empty
    // item is recorded there. In the next row a non-empty text after the same tab starts at 1440 +
    // 3000 instead, so it does not print over the line.
    QTest::newRow("a column behind is gone back to")
        << PrintList{PrintItem::literal(QString(25, 'a'), Joined), PrintItem::tab(20, Joined),
                     PrintItem::literal("", Zone), PrintItem::literal("x", EOL)}
        << QList<double>{1440, 1440 + 25 * c, 1440 + 19 * c, 1440 + 2 * z} << 0.0 << 1000 + h;
    QTest::newRow("a text after it does not print over the line")
        << PrintList{PrintItem::literal(QString(25, 'a'), Joined), PrintItem::tab(20, Joined),
                     PrintItem::literal("x", Zone), PrintItem::literal("y", EOL)}
        << QList<double>{1440, 1440 + 25 * c, 1440 + 25 * c, 1440 + 2 * z} << 0.0 << 1000 + h;
    // Without an end-of-line separator, the position stays on the line at the next zone start and
    // y does not move; after one, currentX becomes 0 and y advances one line.
    QTest::newRow("a list that does not end its line stays on it")
        << PrintList{PrintItem::literal("ab", Zone)} << QList<double>{1440} << 1440 + z << 1000.0;
}

void ReportsTest::printListLayout() {
    QFETCH(PrintList, list);
    QFETCH(QList<double>, xs);
    QFETCH(double, endX);
    QFETCH(double, endY);
    Sheet sheet;
    RecordingSurface& s = sheet.surface;
    const auto& doc = sheet.document;
    s.print(list);
    // Each print call records one list, and every item of it lies on the starting line.
    QCOMPARE(doc->lists.size(), size_t(1));
    QList<double> actual;
    for (const QPointF& p : doc->lists[0].positions) {
        actual << p.x();
        QCOMPARE(p.y(), 1000.0);
    }
    QCOMPARE(actual, xs);
    QCOMPARE(s.currentX(), endX);
    QCOMPARE(s.currentY(), endY);
}

// Field names are matched to columns ignoring case ("OpRating" to "OPRating"); a null QVariant
// becomes an empty text and 5 becomes "5", while tabs and literals pass through unchanged.
void ReportsTest::fieldsResolveToTheirTexts() {
    const PrintList list{PrintItem::field("OpRating", Zone), PrintItem::field("Score", Zone),
                         PrintItem::tab(20, Joined), PrintItem::literal("W", EOL)};
    const QStringList columns{"OPRating", "Score"};

    const std::optional<PrintList> resolved = resolveFields(list, columns, {5, QVariant()});
    QVERIFY(resolved);
    QCOMPARE(*resolved, (PrintList{PrintItem::literal("5", Zone), PrintItem::literal("", Zone),
                                   PrintItem::tab(20, Joined), PrintItem::literal("W", EOL)}));
    // A field that names no column leaves the whole list unprinted.
    QVERIFY(!resolveFields(list, {"OPRating", "Points"}, {5, 2}));
}

// tableCells gives, for each item of a line, the header column it stands under, or -1 for tabs and
// padding. Each zone item of the header is one column, an empty heading included; Joined items
// stay in one column.
void ReportsTest::tableCells_data() {
    QTest::addColumn<PrintList>("line");
    QTest::addColumn<PrintList>("header");
    QTest::addColumn<QList<int>>("cells");
    using I = PrintItem;
    const PrintList weeklyHeader{I::literal("Week", Zone), I::literal("Opponent", Zone),
                                 I::literal("Score", EOL)};
    const PrintList matchHeader{I::literal("Rating", Zone),   I::literal("Players", Zone),
                                I::literal("", Zone),         I::literal("OP/Rating", Zone),
                                I::literal("Race", Zone),     I::literal("Score", Zone),
                                I::literal("Win/Lose", Zone), I::literal("Week", EOL)};
    PrintList playerHeader = matchHeader;
    playerHeader[1].text = "Opponent";
    playerHeader[3].text = "OP Rating";
    const PrintList tail{I::field("OpRating", Zone), I::field("Race", Zone),
                         I::field("Score", Zone), I::field("WinLose", Zone), I::field("Week", EOL)};
    QTest::newRow("a header: one column per zone, an empty heading too")
        << matchHeader << matchHeader << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("a row without positioning items counts its zones")
        << PrintList{I::field("Week", Zone), I::field("Opponent", Zone), I::field("Score", EOL)}
        << weeklyHeader << QList<int>{0, 1, 2};
    // A match row: Rating and Player take columns 0 and 1, the first tab gives -1, and Opponent
    // goes under the empty heading at 2; the second tab and the three empty padding items give -1,
    // and the five tail fields take 3 to 7.
    QTest::newRow("match row: the opponent under the empty heading, the padding nowhere")
        << (PrintList{I::field("Rating", Zone), I::field("Player", Joined), I::tab(30, Joined),
                      I::field("Opponent", Joined), I::tab(20, Joined), I::literal("", Zone),
                      I::literal("", Zone), I::literal("", Zone)}
            << tail)
        << matchHeader << QList<int>{0, 1, -1, 2, -1, -1, -1, -1, 3, 4, 5, 6, 7};
    // In a player row nothing lands in column 2: Opponent is in column 1, the tab and the padding
    // give -1, and the tail again takes 3 to 7.
    QTest::newRow("player row: the empty heading is passed over")
        << (PrintList{I::field("Rating", Zone), I::field("Opponent", Joined), I::tab(20, Joined),
                      I::literal("", Zone), I::literal("", Zone), I::literal("", Zone)}
            << tail)
        << playerHeader << QList<int>{0, 1, -1, -1, -1, -1, 3, 4, 5, 6, 7};
    QTest::newRow("joined values share a column; a positioning item moves on")
        << PrintList{I::field("A", Joined), I::literal("-", Joined), I::tab(15, Joined),
                     I::field("B", EOL)}
        << weeklyHeader << QList<int>{0, 0, -1, 1};
}

void ReportsTest::tableCells() {
    QFETCH(PrintList, line);
    QFETCH(PrintList, header);
    QFETCH(QList<int>, cells);
    QCOMPARE(tallowby::tableCells(line, header), cells);
}

// Each ColumnNeed is a pair of widths per column, and the second may be larger than the first. In
// the first row all fit in a zone: non-last columns take the zone less a blank (90) and the last
// takes its need (40). In the second, 150 exceeds 90, so that column gets 170 and the next begins
// a blank later, at 100 + 170 + 10 = 280.
void ReportsTest::columnsFromTheirTexts_data() {
    QTest::addColumn<QList<ColumnNeed>>("needs");
    QTest::addColumn<QList<double>>("starts");
    QTest::addColumn<QList<double>>("widths");
    // Zones of 100, a blank of 10; a balanced line is 1000 long, the paper allows 1200.
    QTest::newRow("short texts keep the zones")
        << QList<ColumnNeed>{{20, 20}, {30, 30}, {40, 40}} << QList<double>{0, 100, 200}
        << QList<double>{90, 90, 40};
    QTest::newRow("a long text widens its column, with a few blanks after it")
        << QList<ColumnNeed>{{20, 20}, {30, 150}, {40, 40}} << QList<double>{0, 100, 280}
        << QList<double>{90, 170, 40};
    QTest::newRow("an empty heading without values takes no room")
        << QList<ColumnNeed>{{20, 20}, {0, 0}, {30, 30}} << QList<double>{0, 100, 100}
        << QList<double>{90, 0, 30};
    // Eleven zones of 100 would make 1100 against a balanced line of 1000, so each start moves 98
    // apart: ten columns of 88 and a last of 20 end at 10 × 98 + 20 = 1000.
    QList<ColumnNeed> eleven(11, ColumnNeed{20, 20});
    QList<double> starts, widths;
    for (int c = 0; c < 11; ++c) {
        starts << 98 * c;
        widths << (c < 10 ? 88 : 20);
    }
    QTest::newRow("more zones than the line holds: each gives up the same")
        << eleven << starts << widths;
    // Needs of 600 and 500 exceed the balanced 1000, so the paper is used: 620, a blank, then 500
    // at 630, ending at 1130 within 1200.
    QTest::newRow("texts wider than a balanced line take the paper")
        << QList<ColumnNeed>{{50, 600}, {50, 500}} << QList<double>{0, 630}
        << QList<double>{620, 500};
    // Keeping the two smaller columns at 100 and 60 leaves the widest 1020 instead of 1100, so the
    // last column ends exactly at 1200.
    QTest::newRow("too wide for the paper: only the widest column is cut")
        << QList<ColumnNeed>{{40, 1100}, {40, 100}, {40, 60}} << QList<double>{0, 1030, 1140}
        << QList<double>{1020, 100, 60};
    QTest::newRow("the headings are cut last") << QList<ColumnNeed>{{800, 900}, {600, 700}}
                                               << QList<double>{0, 600} << QList<double>{590, 600};
}

void ReportsTest::columnsFromTheirTexts() {
    QFETCH(QList<ColumnNeed>, needs);
    QFETCH(QList<double>, starts);
    QFETCH(QList<double>, widths);
    TableRoom room;
    room.zone = 100;
    room.blank = 10;
    room.ellipsis = 10;
    room.preferred = 1000;
    room.paper = 1200;
    const TableColumns columns = layOutColumns(needs, room);
    QCOMPARE(columns.starts, starts);
    QCOMPARE(columns.widths, widths);
    // Whatever the rows, the last column must end within the paper, with a small tolerance for
    // floating-point sums.
    const double end = columns.starts.last() + columns.widths.last();
    QVERIFY(end <= room.paper + 1e-9);
}

// Column 0 is 360 twips, three 12-point characters, and column 1 is 300, two and a half. "abcd"
// becomes two letters and the mark, and "xyzxyz" becomes "x" and the mark; for "a bcdef", the
// blank before the mark is dropped.
void ReportsTest::aTextTooLongForItsColumnIsShortened_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Columns of 360 and 300 twips: three characters of 12 points, and two and a half.
    QTest::newRow("fits") << "abc"
                          << "abc";
    QTest::newRow("one too many") << "abcd" << QStringLiteral("ab\u2026");
    QTest::newRow("no blank before the mark") << "a bcdef" << QStringLiteral("a\u2026");
}

void ReportsTest::aTextTooLongForItsColumnIsShortened() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Sheet sheet;
    RecordingSurface& s = sheet.surface;
    const auto& doc = sheet.document;
    // The cells list assigns item i to column cells[i]; positions come from the column starts, so
    // the second item begins at 1440 + 480.
    s.printInColumns({PrintItem::literal(text, Zone), PrintItem::literal("xyzxyz", EOL)}, {0, 1},
                     TableColumns{{0, 480}, {360, 300}});
    QCOMPARE(doc->lists.size(), size_t(1));
    compareItems(doc->lists[0].items, {{shown, Zone}, {QStringLiteral("x\u2026"), EOL}});
    QCOMPARE(doc->lists[0].positions, (QList<QPointF>{{1440, 1000}, {1920, 1000}}));
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 1000 + lineHeight(12));
}

// Column 0 is 480 twips, four 12-point characters. A text breaks after a blank and the blanks at
// the break are dropped; a word longer than the column is cut every four characters.
void ReportsTest::aTextTooLongForItsColumnGoesOnBelow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // A column of 480 twips: four characters of 12 points.
    QTest::newRow("fits") << "abcd" << QStringList{"abcd"};
    QTest::newRow("broken after a blank") << "ab cdef" << QStringList{"ab", "cdef"};
    QTest::newRow("the blanks of the break dropped") << "ab   cd" << QStringList{"ab", "cd"};
    QTest::newRow("a word longer than the column")
        << "abcdefghij" << QStringList{"abcd", "efgh", "ij"};
}

// In a report's table nothing is cut: what does not fit its column goes on in that column on
// the lines below, and the next row begins under the lowest of them.
void ReportsTest::aTextTooLongForItsColumnGoesOnBelow() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Sheet sheet;
    RecordingSurface& s = sheet.surface;
    const auto& doc = sheet.document;
    s.printInColumns({PrintItem::literal(text, Zone), PrintItem::literal("xyz", EOL)}, {0, 1},
                     TableColumns{{0, 600}, {480, 360}}, PrintSurface::Overflow::Wrap);
    QCOMPARE(doc->lists.size(), size_t(1));
    const double h = lineHeight(12);
    QStringList printed;
    // The first line of each item is on the starting line; the continuation lines follow "xyz" in
    // the same recorded list, at the margin and one line lower each.
    QList<QPointF> expected{{1440, 1000}, {2040, 1000}};
    for (const PrintItem& item : doc->lists[0].items)
        printed << item.text;
    for (qsizetype i = 1; i < lines.size(); ++i)
        expected << QPointF(1440, 1000 + i * h);
    QCOMPARE(printed, QStringList{lines.first()} << "xyz" << lines.mid(1));
    QCOMPARE(doc->lists[0].positions, expected);
    QCOMPARE(s.currentX(), 0.0);
    // The next row starts under the lowest continuation line: 1000 plus one line height for each
    // line of the wrapped text.
    QCOMPARE(s.currentY(), 1000 + lines.size() * h);
}

// Copy 1 keeps the path; later copies insert "-N" before the last suffix only, so "my.week.pdf"
// becomes "my.week-3.pdf", and a path with no suffix gets "-N" at its end.
void ReportsTest::numberedCopies_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first copy") << "/tmp/out/report.pdf" << 1 << "/tmp/out/report.pdf";
    QTest::newRow("second copy") << "/tmp/out/report.pdf" << 2 << "/tmp/out/report-2.pdf";
    QTest::newRow("dots in the name") << "/tmp/my.week.pdf" << 3 << "/tmp/my.week-3.pdf";
    QTest::newRow("no suffix") << "/tmp/report" << 2 << "/tmp/report-2";
    QTest::newRow("relative") << "report.pdf" << 2 << "report-2.pdf";
}

void ReportsTest::numberedCopies() {
    QFETCH(QString, path);
    QFETCH(int, copy);
    QFETCH(QString, expected);
    QCOMPARE(numberedCopyPath(path, copy), expected);
}

// Option buttons choose the night (Option3 Wednesday, Option2 Tuesday, Option1 Monday, Option5
// Sunday). The weekly and player reports name that night in the second title, while the match
// report names the week exactly as typed, blanks included, so " 3 " gives "Week  3 ".
void ReportsTest::titleBlock_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<int>("sessionId");
    QTest::addColumn<QString>("nightOption");
    QTest::addColumn<QString>("typed"); // the week, or the player in the roster list
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("secondTitle");
    QTest::newRow("weekly") << Report::Weekly << int(SessionId::Fall) << "Option3"
                            << ""
                            << "Tallowby Weekly Report"
                            << "Fall Session - Wednesday";
    QTest::newRow("match") << Report::Match << int(SessionId::Spring) << "Option2"
                           << "7"
                           << "Tallowby Weekly Match Report"
                           << "Spring Session - Week 7";
    QTest::newRow("match keeps the week as typed")
        << Report::Match << int(SessionId::Summer) << "Option1"
        << " 3 "
        << "Tallowby Weekly Match Report"
        << "Summer Session - Week  3 ";
    QTest::newRow("player") << Report::Player << int(SessionId::Summer) << "Option5"
                            << "Pat O'Neil"
                            << "Player Report for Pat O'Neil"
                            << "Summer Session - Sunday";
    QTest::newRow("player, empty roster list")
        << Report::Player << int(SessionId::Spring) << "Option1"
        << ""
        << "Player Report for "
        << "Spring Session - Monday";
}

// The prompts are scripted per report: the weekly report asks one yes/no question, the match
// report asks for the week, and the player report asks for confirmation and then whether to print
// points, which is declined here.
void ReportsTest::titleBlock() {
    QFETCH(Report, report);
    QFETCH(int, sessionId);
    QFETCH(QString, nightOption);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, secondTitle);

    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId(sessionId));
    AppDriver::click(w, nightOption.toLatin1().constData());
    ScriptedPrompts answers;
    if (report == Report::Weekly)
        answers.expectMessage(Answer::Yes);
    if (report == Report::Match)
        answers.expectInput(typed);
    if (report == Report::Player) {
        control<QComboBox>(w, "Combo1")->setEditText(typed);
        answers.expectMessage(Answer::Ok);
        answers.expectMessage(Answer::No);
    }
    ReportRun run;
    print(w, report);

    QCOMPARE(run.printer.documents.size(), size_t(1));
    const RecordedDocument& doc = run.document();
    QCOMPARE(doc.name, title);
    QVERIFY(doc.lists.size() >= 2);
    // Both title lines are 14-point bold and centred on 11700 twips: for a 22-character title,
    // (11700 − 22 × 140) / 2 = 4310; the lines sit at y 100 and 400.
    const std::pair<QString, double> lines[] = {{title, 100}, {secondTitle, 400}};
    for (size_t i = 0; i < 2; ++i) {
        const RecordedList& line = doc.lists[i];
        compareItems(line.items, {{lines[i].first, EOL}});
        QCOMPARE(line.font, arial(14, true, false));
        QCOMPARE(line.positions[0],
                 QPointF((11700 - lines[i].first.size() * charWidth(14)) / 2, lines[i].second));
    }
    // Every scripted answer must have been used, so a question the report skipped fails too.
    QVERIFY(answers.allAnswered());
}

// Prints the weekly report for Monday and checks its question, totals, body rows in storage order,
// positions, fonts, and that each value stands under its heading.
void ReportsTest::weeklyReportBody() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Yes);
    ReportRun run;
    w->printWeeklyReport();

    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(
        answers.messages[0],
        (MessageBoxSpec{"This will print the Weekly Report currently visible. Is this correct?",
                        "Weekly Report", Buttons::YesNo, Icon::None, DefaultButton::First}));
    // Team Points ran before the question; the report prints its figures.
    QVERIFY(!caption(w, "Label5").isEmpty());
    QVERIFY(!caption(w, "Label29").isEmpty());

    const QStringList rows = league.rows(
        SessionId::Summer, "SELECT Week, Opponent, Score FROM WeeklyMon ORDER BY rowid");
    QCOMPARE(rows.size(), 16);
    QStringList expected{"Tallowby Weekly Report",
                         "Summer Session - Monday",
                         "Total Points|" + caption(w, "Label5"),
                         "Average|" + caption(w, "Label29"),
                         "",
                         "",
                         "Week|Opponent|Score"};
    expected << rows;
    const RecordedDocument& doc = run.document();
    QCOMPARE(doc.lines(), expected);
    QVERIFY(doc.ended);
    QCOMPARE(doc.pages, 1);

    const std::vector<RecordedList>& l = doc.lists;
    compareItems(l[2].items, {{"Total Points", Zone}, {caption(w, "Label5"), EOL}});
    compareItems(l[6].items, {{"Week", Zone}, {"Opponent", Zone}, {"Score", EOL}});
    const double h = lineHeight(12);
    // Body lines at the margin; the two empty lines are printed from where the line before left.
    const QList<QPointF> starts{
        {1440, 1440}, {1440, 1440 + h}, {0, 1440 + 2 * h}, {0, 1440 + 3 * h}, {1440, 1440 + 4 * h}};
    for (int i = 0; i < starts.size(); ++i)
        QCOMPARE(l[2 + i].positions[0], starts[i]);
    // The opponents' column is widened for the longest name, with a few blanks after it.
    qsizetype longest = 0;
    for (const QString& row : rows)
        longest = std::max(longest, row.section('|', 1, 1).size());
    QVERIFY(longest * charWidth(12) > zoneWidth(12));
    QCOMPARE(l[6].positions[1].x(), 1440 + zoneWidth(12));
    QCOMPARE(l[6].positions[2].x(), 1440 + zoneWidth(12) + (longest + 3) * charWidth(12));
    for (size_t i = 2; i < l.size(); ++i)
        QCOMPARE(l[i].font, arial(12, false, false));
    for (size_t r = 0; r < 16; ++r) {
        const RecordedList& row = l[7 + r];
        QCOMPARE(row.positions[0], QPointF(1440, 1440 + (5 + r) * h));
        // Every value stands under its heading.
        for (int i = 1; i < 3; ++i)
            QCOMPARE(row.positions[i].x(), l[6].positions[i].x());
        QCOMPARE(row.items[0].after, Zone);
        QCOMPARE(row.items[1].after, Zone);
        QCOMPARE(row.items[2].after, EOL);
    }
}

// Three Sunday records are inserted: two of week 4, stored with match 2 first, and one of week 5
// that must not appear. The report prints match 1 before match 2, and the NULL score prints as an
// empty text.
void ReportsTest::matchReportListsAndSundayQuery() {
    LeagueFolder league(SessionContent::Demo);
    // Sunday has no demo season; two matches of week 4, stored out of match order.
    league.exec(SessionId::Summer,
                "INSERT INTO Sunday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                "WinLose, Week) VALUES (2, 'Pat O''Neil', 4, 'Ed Pike', 5, '4/4', NULL, 'L', '4'),"
                "(1, 'Lenny Brooks', 7, 'Fay Lund', 6, '5/5', 3, 'W', '4'),"
                "(1, 'Tina Mayfield', 4, 'Bev Tran', 4, '4/4', 2, 'W', '5')");
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option5");
    ScriptedPrompts answers;
    answers.expectInput("4");
    ReportRun run;
    w->printMatchResults();

    QCOMPARE(answers.inputs.size(), 1);
    QCOMPARE(answers.inputs[0].prompt,
             QStringLiteral("Enter the Week Number you would like to Print."));
    QCOMPARE(answers.inputs[0].title, QStringLiteral("Print Team Results"));
    QCOMPARE(answers.inputs[0].defaultText, QString());
    QCOMPARE(run.paths, QStringList{league.sessionPath(SessionId::Summer)});
    QCOMPARE(run.queries, QList<Query>{buildQuery(QueryId::MatchesOfWeek, NightId::Sunday, {"4"},
                                                  QueryUse::MatchReport)});

    const RecordedDocument& doc = run.document();
    QCOMPARE(doc.lines(), (QStringList{"Tallowby Weekly Match Report", "Summer Session - Week 4",
                                       "Match|Rating|Players||OP/Rating|Race|Score|Win/Lose|Week",
                                       "", "1|7|Lenny Brooks|@44|Fay Lund|@34||||6|5/5|3|W|4", "",
                                       "2|4|Pat O'Neil|@44|Ed Pike|@34||||5|4/4||L|4", ""}));
    compareItems(doc.lists[2].items, {{"Match", Zone},
                                      {"Rating", Zone},
                                      {"Players", Zone},
                                      {"", Zone},
                                      {"OP/Rating", Zone},
                                      {"Race", Zone},
                                      {"Score", Zone},
                                      {"Win/Lose", Zone},
                                      {"Week", EOL}});
    // Each record is 14 items: match, rating, player, tab 44, opponent, tab 34, three empty
    // paddings, then the five tail fields.
    const QList<Separator> rowSeparators{Zone, Zone, Joined, Joined, Joined, Joined, Zone,
                                         Zone, Zone, Zone,   Zone,   Zone,   Zone,   EOL};
    QList<Separator> actual;
    for (const PrintItem& item : doc.lists[4].items)
        actual << item.after;
    QCOMPARE(actual, rowSeparators);
    QCOMPARE(doc.lists[4].items[3], PrintItem::tab(44, Joined));
    QCOMPARE(doc.lists[4].items[5], PrintItem::tab(34, Joined));
    // Every value stands under its heading (the opponent under the empty third one), a blank at
    // least after the one before; the line ends inside the paper.
    const QList<qsizetype> values{0, 1, 2, 4, 9, 10, 11, 12, 13};
    const QList<QPointF>& heads = doc.lists[2].positions;
    for (const size_t row : {size_t(4), size_t(6)}) {
        const RecordedList& l = doc.lists[row];
        for (qsizetype c = 0; c < values.size(); ++c) {
            QCOMPARE(l.positions[values[c]].x(), heads[c].x());
            if (c > 0) {
                const PrintItem& before = l.items[values[c - 1]];
                // Each value must start at least one blank after the previous value's text ends.
                QVERIFY(l.positions[values[c - 1]].x() + (before.text.size() + 1) * charWidth(12) <=
                        heads[c].x() + 1e-9);
            }
        }
    }
    // The last heading, "Week", must end within the letter width.
    QVERIFY(heads.last().x() + 4 * charWidth(12) <= kLetterWidth);
    const double h = lineHeight(12);
    QCOMPARE(doc.lists[2].positions[0], QPointF(1440, 1440));
    QCOMPARE(doc.lists[3].positions[0], QPointF(1440, 1440 + h));
    QCOMPARE(doc.lists[4].positions[0], QPointF(1440, 1440 + 2 * h));
    QCOMPARE(doc.lists[6].positions[0], QPointF(1440, 1440 + 4 * h));
    for (size_t i = 2; i < doc.lists.size(); ++i)
        QCOMPARE(doc.lists[i].font, arial(12, false, false));
    // The window shows the weekly view of the night the report printed.
    QCOMPARE(lineEdit(w, "Text18")->text(), QStringLiteral("Sunday"));
}

// Prints the player report for the default Monday night and checks the confirmation text, the
// query, the rows, the statistics lines, their fonts and their alignment under the headings.
void ReportsTest::playerReportFontsAndStatistics() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    const QString player = QStringLiteral("Dale Whitcombe");
    control<QComboBox>(w, "Combo1")->setEditText(player);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectMessage(Answer::No);
    ReportRun run;
    w->printPlayerReport();

    QCOMPARE(
        answers.messages[0],
        (MessageBoxSpec{"This will print the Player Report for the Player shown in the drop "
                        "down box (Dale Whitcombe) for the Summer Session.",
                        "Player Report", Buttons::OkCancel, Icon::None, DefaultButton::First}));
    QCOMPARE(run.queries,
             QList<Query>{buildQuery(QueryId::PlayerGames, NightId::Monday, {player})});

    // The SQL selects the same columns as a printed row, including the tab rendered as "@20" and
    // three empty paddings, so its rows compare directly with the printed lines.
    const QStringList games = league.rows(
        SessionId::Summer,
        "SELECT Rating, Opponent, '@20', '', '', '', OPRating, Race, Score, WinLose, Week "
        "FROM Monday WHERE Player = ? ORDER BY rowid",
        {player});
    QVERIFY(!games.isEmpty());
    QStringList expected{"Player Report for Dale Whitcombe", "Summer Session - Monday",
                         "Rating|Opponent||OP Rating|Race|Score|Win/Lose|Week", ""};
    for (const QString& game : games)
        expected << game << "";
    const QString values =
        QStringList{caption(w, "Label23"), caption(w, "Label24"), caption(w, "Label25"),
                    caption(w, "Label26"), caption(w, "Label27"), caption(w, "Label28")}
            .join('|');
    expected << ""
             << ""
             << "Win|Lose|Percent|% Equal|% Higher|% Lower" << values;
    const RecordedDocument& doc = run.document();
    QCOMPARE(doc.lines(), expected);
    // Player Stats ran inside the copy: the wins and losses add up to the games printed.
    QCOMPARE(caption(w, "Label23").toInt() + caption(w, "Label24").toInt(), games.size());

    const std::vector<RecordedList>& l = doc.lists;
    QCOMPARE(l[2].font, arial(10, false, true));  // header
    QCOMPARE(l[3].font, arial(10, false, false)); // the empty line under it
    QCOMPARE(l[4].font, arial(10, false, false)); // a row
    const size_t n = l.size();
    QCOMPARE(l[n - 2].font, arial(12, false, true));  // captions
    QCOMPARE(l[n - 1].font, arial(12, false, false)); // values
    QCOMPARE(l[n - 2].positions[0].x(), 1440.0);
    QCOMPARE(l[n - 1].positions[0].x(), 1440.0);
    QCOMPARE(l[n - 2].positions[1].x(), 1440 + zoneWidth(12));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(l[n - 1].positions[i].x(), l[n - 2].positions[i].x());
    QCOMPARE(l[4].items[2], PrintItem::tab(20, Joined));
    // Every value of a row under its heading; the empty heading's column holds nothing.
    const QList<qsizetype> rowValues{0, 1, 6, 7, 8, 9, 10};
    const QList<qsizetype> heads{0, 1, 3, 4, 5, 6, 7};
    // Rows are every second list from 4, skipping each game's empty line, and stop before the last
    // four lists: the two empty lines, the captions and the values.
    for (size_t row = 4; row < n - 4; row += 2) {
        for (qsizetype c = 0; c < rowValues.size(); ++c)
            QCOMPARE(l[row].positions[rowValues[c]].x(), l[2].positions[heads[c]].x());
    }
    // The empty heading has the same x as the next heading, so its column takes no width.
    QCOMPARE(l[2].positions[2].x(), l[2].positions[3].x());
}

void ReportsTest::nightWithoutRecords_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("body"); // after the title block
    QTest::newRow("weekly") << Report::Weekly << ""
                            << QStringList{"Total Points|0", "Average|0", "", "",
                                           "Week|Opponent|Score"};
    QTest::newRow("match") << Report::Match << "3"
                           << QStringList{
                                  "Match|Rating|Players||OP/Rating|Race|Score|Win/Lose|Week", ""};
    QTest::newRow("player")
        << Report::Player << "Dale Whitcombe"
        << QStringList{"Rating|Opponent||OP Rating|Race|Score|Win/Lose|Week", "",           "", "",
                       "Win|Lose|Percent|% Equal|% Higher|% Lower",           "0|0|0|0|0|0"};
}

// Tuesday has no records, so each report prints its title block and headers with zero figures and
// fits on one page.
void ReportsTest::nightWithoutRecords() {
    QFETCH(Report, report);
    QFETCH(QString, typed);
    QFETCH(QStringList, body);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option2"); // the Summer demo season has no Tuesday
    ScriptedPrompts answers;
    if (report == Report::Weekly)
        answers.expectMessage(Answer::Yes);
    if (report == Report::Match)
        answers.expectInput(typed);
    if (report == Report::Player) {
        control<QComboBox>(w, "Combo1")->setEditText(typed);
        answers.expectMessage(Answer::Ok);
        answers.expectMessage(Answer::No);
    }
    ReportRun run;
    print(w, report);
    const QStringList lines = run.document().lines();
    QCOMPARE(lines.size(), body.size() + 2);
    QCOMPARE(lines.mid(2), body);
    QCOMPARE(run.document().pages, 1);
}

// Each row counts as one record line.
void ReportsTest::pageBreaksOnlyBetweenRows_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<double>("scaleHeight");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::addColumn<int>("pages");
    // Weekly rows begin at 1440 + 5 lines of 288 on the first page and under the repeated header
    // (1440 + 288) on the others; the bottom limit is the height less 1440.
    QTest::newRow("weekly, a row ends on the limit")
        << Report::Weekly << 1440 + 2880 + 3 * 288.0 << QList<int>{3, 7, 6} << 3;
    // One twip more: three rows end short of the limit, so a fourth starts and runs past it; later
    // pages take eight, and the last page takes 16 − 12 = 4.
    QTest::newRow("weekly, a row ends short of it: the next runs past")
        << Report::Weekly << 1440 + 2880 + 3 * 288.0 + 1 << QList<int>{4, 8, 4} << 3;
    // Match records take two lines each and begin at 1440 + 2 lines on every page.
    QTest::newRow("match, the test follows the empty line")
        << Report::Match << 1440 + 2016 + 2 * 576.0 << QList<int>{2, 2, 1} << 3;
    // The last record reaches the limit: no page of headings alone follows it.
    QTest::newRow("match, the last record fills the page")
        << Report::Match << 1440 + 2016 + 5 * 576.0 << QList<int>{5} << 1;
}

void ReportsTest::pageBreaksOnlyBetweenRows() {
    QFETCH(Report, report);
    QFETCH(double, scaleHeight);
    QFETCH(QList<int>, rowsPerPage);
    QFETCH(int, pages);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    ScriptedPrompts answers;
    if (report == Report::Weekly)
        answers.expectMessage(Answer::Yes);
    else
        answers.expectInput("3");
    ReportRun run(1, scaleHeight);
    print(w, report);

    const RecordedDocument& doc = run.document();
    QCOMPARE(doc.pages, pages);
    const QString title =
        report == Report::Weekly ? "Tallowby Weekly Report" : "Tallowby Weekly Match Report";
    const QString header = report == Report::Weekly
                               ? "Week|Opponent|Score"
                               : "Match|Rating|Players||OP/Rating|Race|Score|Win/Lose|Week";
    // Weekly rows have 3 items and match records 14. The weekly header also has 3 items, so it is
    // excluded by its first text, "Week"; the match header has nine items.
    const qsizetype rowItems = report == Report::Weekly ? 3 : 14;
    const auto isRow = [&](const RecordedList& l) {
        return l.items.size() == rowItems && l.items[0].text != QLatin1String("Week");
    };
    const auto text = [](const RecordedList& l) {
        QStringList texts;
        for (const PrintItem& item : l.items)
            texts << item.text;
        return texts.join('|');
    };
    QList<int> rows;
    for (int page = 1; page <= pages; ++page) {
        std::vector<RecordedList> lists = doc.onPage(page);
        rows << int(std::count_if(lists.begin(), lists.end(), isRow));
        // A report of several pages numbers every page at its foot.
        if (pages > 1) {
            QVERIFY(!lists.empty());
            const RecordedList number = lists.back();
            lists.pop_back();
            QCOMPARE(text(number), QStringLiteral("Page %1 of %2").arg(page).arg(pages));
            QCOMPARE(number.font, arial(10, false, false));
            // The page number sits 720 twips above the page bottom.
            QCOMPARE(number.positions[0].y(), scaleHeight - 720);
        }
        if (page == 1)
            continue;
        // The title line and the header again, then the rows in the body font.
        QVERIFY(lists.size() >= 3);
        QCOMPARE(text(lists[0]), title);
        QCOMPARE(lists[0].font, arial(14, true, false));
        QCOMPARE(lists[0].positions[0].y(), 100.0);
        QCOMPARE(text(lists[1]), header);
        QCOMPARE(lists[1].positions[0], QPointF(1440, 1440));
        // On later pages the first row follows the title and header for weekly reports; match
        // reports put an empty line between the header and the first row.
        const size_t firstRow = report == Report::Weekly ? 2 : 3;
        QVERIFY(isRow(lists[firstRow]));
        QCOMPARE(lists[firstRow].positions[0].x(), 1440.0);
        for (size_t i = 1; i < lists.size(); ++i) {
            QCOMPARE(lists[i].font, arial(12, false, false));
            QVERIFY(i == 1 || isRow(lists[i]) ||
                    (lists[i].items.size() == 1 && lists[i].items[0].text.isEmpty()));
        }
    }
    QCOMPARE(rows, rowsPerPage);
}

void ReportsTest::everyCopyIsADocumentOfItsOwn_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("secondTitle");
    QTest::newRow("weekly") << Report::Weekly << "Summer Session - Wednesday";
    QTest::newRow("match") << Report::Match << "Summer Session - Week 2";
}

// With three copies, the setup dialog appears once, but the session file is read once per copy,
// and every copy is a complete document ending with the wait cursor shown; the override cursor is
// gone afterwards.
void ReportsTest::everyCopyIsADocumentOfItsOwn() {
    QFETCH(Report, report);
    QFETCH(QString, secondTitle);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    ScriptedPrompts answers;
    if (report == Report::Weekly)
        answers.expectMessage(Answer::Yes);
    else
        answers.expectInput("2"); // asked once for every copy
    ReportRun run(3);
    print(w, report);

    QCOMPARE(run.printer.dialogsShown, 1);
    QCOMPARE(run.printer.documents.size(), size_t(3));
    QCOMPARE(run.paths, QStringList(3, league.sessionPath(SessionId::Summer)));
    const QStringList first = run.document(0).lines();
    QCOMPARE(first[1], secondTitle);
    QVERIFY(first.size() > 10);
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(run.document(i).lines(), first);
        QVERIFY(run.document(i).ended);
        QVERIFY(run.document(i).waitCursorAtEnd);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(answers.allAnswered());
}

// Records how many documents had begun each time the posted call ran; {0, 1, 2} means events were
// processed once before each of the three copies and not again before printWeeklyReport returned.
void ReportsTest::pendingEventsAreProcessedOncePerCopy() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Yes);
    ReportRun run(3);

    // A posted call that posts itself again notes how many documents had begun each time the
    // window system got its turn.
    QList<int> seen;
    bool watching = true;
    std::function<void()> watch = [&] {
        if (!watching)
            return;
        seen << int(run.printer.documents.size());
        QMetaObject::invokeMethod(qApp, watch, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, watch, Qt::QueuedConnection);
    w->printWeeklyReport();
    watching = false;
    // Runs the last re-posted call, which returns without recording because watching is false.
    QCoreApplication::processEvents();
    QCOMPARE(seen, (QList<int>{0, 1, 2}));
}

// A report whose records cannot be read says so, naming the file, and prints no copy at all
// rather than its headings alone.
void ReportsTest::unreadableRecordsPrintNothing_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("title");
    QTest::newRow("weekly") << Report::Weekly << "Weekly Report";
    QTest::newRow("match") << Report::Match << "Print Team Results";
    QTest::newRow("player") << Report::Player << "Player Report";
}

// Index 0 of Combo1 gives the player report a player, and deleting the session file makes the
// records unreadable. After the usual prompt, one OK answers the error, which must be critical,
// name the file, and leave no document and no wait cursor.
void ReportsTest::unreadableRecordsPrintNothing() {
    QFETCH(Report, report);
    QFETCH(QString, title);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    control<QComboBox>(w, "Combo1")->setCurrentIndex(0);
    QVERIFY(QFile::remove(league.sessionPath(SessionId::Summer)));
    ScriptedPrompts answers;
    if (report == Report::Match)
        answers.expectInput("1");
    else
        answers.expectMessage(report == Report::Weekly ? Answer::Yes : Answer::Ok);
    answers.expectMessage(Answer::Ok);
    ReportRun run(2);
    print(w, report);

    QVERIFY(answers.allAnswered());
    QVERIFY(run.printer.documents.empty());
    const MessageBoxSpec& told = answers.messages.last();
    QCOMPARE(told.title, title);
    QCOMPARE(told.icon, Icon::Critical);
    QVERIFY2(told.text.contains(QStringLiteral("nothing was printed")) &&
                 told.text.contains(QStringLiteral("SummerSession.mdb")),
             qPrintable(told.text));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// When goOn is false, the question (or the empty week) stops the report; when it is true, the
// print setup is cancelled through ReportRun(std::nullopt). viewChanged says whether the report
// switched to Weekly View before it stopped.
void ReportsTest::declinedReportsPrintNothing_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<bool>("goOn");        // the question or the week answered so as to go on
    QTest::addColumn<bool>("viewChanged"); // Weekly View (and for the weekly report Team Points)
    QTest::newRow("weekly, No") << Report::Weekly << false << true;
    QTest::newRow("weekly, setup cancelled") << Report::Weekly << true << true;
    QTest::newRow("match, empty week") << Report::Match << false << true;
    QTest::newRow("match, setup cancelled") << Report::Match << true << true;
    QTest::newRow("player, Cancel") << Report::Player << false << false;
    QTest::newRow("player, setup cancelled") << Report::Player << true << false;
}

void ReportsTest::declinedReportsPrintNothing() {
    QFETCH(Report, report);
    QFETCH(bool, goOn);
    QFETCH(bool, viewChanged);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    // Double-clicking the first cell enters a week's match list, so leaving it shows whether the
    // report switched views.
    app.doubleClickCell(0, 0); // a week's matches, which Weekly View would leave
    const QStringList weekRows = app.gridRows();
    QVERIFY(w->state().weekMatches);
    ScriptedPrompts answers;
    switch (report) {
    case Report::Weekly:
        answers.expectMessage(goOn ? Answer::Yes : Answer::No);
        break;
    case Report::Match:
        answers.expectInput(goOn ? "3" : "");
        break;
    case Report::Player:
        answers.expectMessage(goOn ? Answer::Ok : Answer::Cancel);
        break;
    }
    ReportRun run(std::nullopt);
    print(w, report);

    QVERIFY(answers.allAnswered());
    // The setup dialog appears only when the question was answered so as to go on.
    QCOMPARE(run.printer.dialogsShown, goOn ? 1 : 0);
    QVERIFY(run.printer.documents.empty());
    QVERIFY(run.paths.isEmpty());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(lineEdit(w, "Text18")->text(), QStringLiteral("Wednesday"));
    if (!viewChanged) {
        QCOMPARE(app.gridRows(), weekRows);
        return;
    }
    QCOMPARE(lineEdit(w, "Text18")->text(), QStringLiteral("Wednesday"));
    QCOMPARE(app.gridRows(),
             league.rows(SessionId::Summer, "SELECT Week, Opponent, Score FROM WeeklyWed"));
    if (report == Report::Weekly) {
        int total = 0;
        // Team Points has run as well: Label5 must equal the sum of the Wednesday scores.
        for (const QString& score : league.rows(SessionId::Summer, "SELECT Score FROM WeeklyWed"))
            total += score.toInt();
        QCOMPARE(caption(w, "Label5"), QString::number(total));
    }
}

// Checks that the statistics and points are not split from each other when they do not fit below
// the games on page 1.
void ReportsTest::playerStatisticsStayTogether() {
    LeagueFolder league(SessionContent::Demo);
    const QString player = QStringLiteral("Dale Whitcombe");
    const int games =
        int(league.rows(SessionId::Summer, "SELECT Week FROM Monday WHERE Player = ?", {player})
                .size());
    QVERIFY(games > 2);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    control<QComboBox>(w, "Combo1")->setEditText(player);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectMessage(Answer::Yes);
    // Every game fits on the first page (each takes two lines of 240 below the header and its
    // empty line), but the statistics and points after them (two lines of 240 and five of 288)
    // would reach the page number's line 720 above the bottom.
    const double height = 1440 + 480 + games * 480.0 + 2100;
    ReportRun run(1, height);
    w->printPlayerReport();

    const RecordedDocument& doc = run.document();
    QCOMPARE(doc.pages, 2);
    QStringList second;
    for (const RecordedList& l : doc.onPage(2)) {
        QStringList items;
        for (const PrintItem& item : l.items)
            items << item.text;
        second << items.join('|');
    }
    QCOMPARE(second, (QStringList{"Player Report for Dale Whitcombe",
                                  "Rating|Opponent||OP Rating|Race|Score|Win/Lose|Week", "", "", "",
                                  "Win|Lose|Percent|% Equal|% Higher|% Lower",
                                  QStringList{caption(w, "Label23"), caption(w, "Label24"),
                                              caption(w, "Label25"), caption(w, "Label26"),
                                              caption(w, "Label27"), caption(w, "Label28")}
                                      .join('|'),
                                  "", "Total Points|" + caption(w, "Label33"),
                                  "per/Match|" + caption(w, "Label31"), "Page 2 of 2"}));
    const std::vector<RecordedList> first = doc.onPage(1);
    QCOMPARE(first.back().items[0].text, QStringLiteral("Page 1 of 2"));
    // The last game and its empty line end the first page.
    QCOMPARE(first[first.size() - 3].items.size(), 11);
    QCOMPARE(first[first.size() - 2].items.size(), 1);
    QVERIFY(doc.onPage(2).back().positions[0].y() == height - 720);
    // The last line on page 2 before the page number must end, one 288-twip line down, within the
    // limit.
    QVERIFY(doc.onPage(2)[doc.onPage(2).size() - 2].positions[0].y() + 288 <= height - 720);
}

// The points question is asked in each of the two copies: Yes for the first, which gains an empty
// line and the two points lines, and No for the second, which is the same document without them
// and ends on the six-value line.
void ReportsTest::pointsQuestionIsAskedInEveryCopy() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    control<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("Lenny Brooks"));
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectMessage(Answer::Yes);
    answers.expectMessage(Answer::No);
    ReportRun run(2);
    w->printPlayerReport();

    QVERIFY(answers.allAnswered());
    const MessageBoxSpec question{"Do you want to print the players Points? (Usually 9-Ball only)",
                                  "Players Average", Buttons::YesNo, Icon::None,
                                  DefaultButton::First};
    QCOMPARE(answers.messages.size(), 3);
    QCOMPARE(answers.messages[1], question);
    QCOMPARE(answers.messages[2], question);
    QCOMPARE(run.printer.documents.size(), size_t(2));
    QCOMPARE(run.paths.size(), 2);

    const QStringList first = run.document(0).lines();
    const QStringList second = run.document(1).lines();
    QVERIFY(!caption(w, "Label33").isEmpty());
    QCOMPARE(first.mid(first.size() - 3), (QStringList{"", "Total Points|" + caption(w, "Label33"),
                                                       "per/Match|" + caption(w, "Label31")}));
    QCOMPARE(first.mid(0, first.size() - 3), second);
    QVERIFY(second.last().count('|') == 5); // the values line ends the second copy
    const RecordedList& perMatch = run.document(0).lists.back();
    QCOMPARE(perMatch.font, arial(12, false, false));
    QCOMPARE(perMatch.positions[0].x(), 1440.0);
}

// A click on a button that waits in the event queue, as a click made while a command runs does.
void queueClick(QWidget* button) {
    const QPointF at(4, button->height() / 2);
    const QPointF global = button->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            button,
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
}

void ReportsTest::sessionSwitchWaitsForTheReport_data() {
    QTest::addColumn<QString>("button"); // in the Select Session dialog
    QTest::newRow("OK with Spring chosen") << "OKButton";
    QTest::newRow("Exit") << "CancelButton";
}

// OK (or Exit) in the Select Session dialog of Change Session, clicked while copy 1 of the player
// report prints: the report prints both copies from the window it began on, and only then is
// that window replaced (or the program ended).
void ReportsTest::sessionSwitchWaitsForTheReport() {
    QFETCH(QString, button);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    QVERIFY(w);
    control<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("Pat O'Neil"));
    AppDriver::chooseMenu(w, "mnuSession");
    OpenDialog* dialog = app.dialog();
    QVERIFY(dialog);
    AppDriver::click(dialog, "Option2");
    queueClick(dialog->findChild<QPushButton*>(button));

    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectMessage(Answer::Yes);
    answers.expectMessage(Answer::Yes);
    ReportRun run(2);
    // A QPointer becomes null when the window is deleted, so the later checks can tell whether the
    // window was replaced.
    QPointer<frmQuillmoor> printing(w);
    AppDriver::chooseMenu(w, "mnuPrintPlayer");

    QVERIFY(answers.allAnswered());
    QVERIFY(printing);
    QCOMPARE(app.window(), w);
    QCOMPARE(run.printer.documents.size(), size_t(2));
    const QStringList first = run.document(0).lines();
    QCOMPARE(run.document(1).lines(), first);
    QVERIFY(run.document(1).ended);
    QVERIFY2(first.join(QLatin1Char('\n')).contains(QStringLiteral("Total Points")),
             qPrintable(first.join(QLatin1Char('\n'))));
    QCoreApplication::processEvents();
    if (button == QLatin1String("OKButton")) {
        QVERIFY(!printing);
        QVERIFY(!app.dialog());
        QVERIFY(app.window());
        QCOMPARE(app.window()->windowTitle(), QStringLiteral("Tallowby Spring Session"));
        QCOMPARE(app.quitCount, 0);
    } else {
        QCOMPARE(app.quitCount, 1);
        QCOMPARE(Engine::instance().openDatabaseCount(), 0);
    }
}

QTEST_MAIN(ReportsTest)
#include "test_reports.moc"
