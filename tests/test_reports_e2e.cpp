// The three reports printed for real: through the CUPS PDF queue, and to PDF files, read back
// as text.
#include "reports/qtprintsetup.h"
#include "reports/qtprintsurface.h"
#include "support/appdriver.h"
#include "support/needed.h"
#include "support/printedpdf.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// The text of a PDF (or of one page of it), laid out as on paper.
QString pdfText(const QString& path, int page = 0) {
    QStringList args{"-layout"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    return run("pdftotext", args << path << "-");
}

int pdfPages(const QString& path) {
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
            .match(run("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A line of the text that holds the cells in order, separated by blanks only; with `start`, the
// line may go on after them (the match results run past the right edge of the paper).
bool hasLine(const QString& text, const QStringList& cells, bool start = false,
             const QString& gap = QStringLiteral("\\s+")) {
    QStringList escaped;
    for (const QString& c : cells)
        escaped << QRegularExpression::escape(c);
    return QRegularExpression("^\\s*" + escaped.join(gap) + (start ? "(\\s.*)?$" : "\\s*$"),
                              QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

// Where a table stands on the paper: the index of its header line, and where each column begins.
struct PrintedTable {
    qsizetype header = -1;
    QList<double> columns;
    QString error;
};

// Reads the table whose header line reads `headings` (an empty heading prints nothing) and whose
// rows are the next lines, page after page. Every value must stand in its heading's column: it
// begins where the heading begins (under an empty heading, where every row's value there begins),
// it holds exactly the words of the value, and it ends at least `blank` points before the next
// column begins. The header line is the first that reads right, after line `from`.
PrintedTable readTable(const PdfPages& pdf, const QStringList& headings,
                       const QList<QStringList>& rows, double blank, qsizetype from = 0) {
    PrintedTable t;
    QStringList headingWords;
    for (const QString& h : headings)
        headingWords << h.split(' ', Qt::SkipEmptyParts);
    for (qsizetype l = from; l < pdf.lines.size() && t.header < 0; ++l) {
        if (pdf.lines[l].text() == headingWords.join(' '))
            t.header = l;
    }
    if (t.header < 0) {
        t.error = "no header line reads " + headingWords.join(' ');
        return t;
    }
    if (t.header + rows.size() >= pdf.lines.size() + 1) {
        t.error = "fewer lines than rows below the header";
        return t;
    }
    // Every line as its cells' words; the header first.
    QList<QStringList> expected{headings};
    expected << rows;
    QList<QList<QList<Word>>> cells;
    for (qsizetype r = 0; r < expected.size(); ++r) {
        const PdfLine& line = pdf.lines.value(t.header + r);
        qsizetype next = 0;
        QList<QList<Word>> lineCells;
        for (const QString& value : expected[r]) {
            const qsizetype count = value.split(' ', Qt::SkipEmptyParts).size();
            const QList<Word> words = line.words.mid(next, count);
            next += count;
            QStringList texts;
            for (const Word& w : words)
                texts << w.text;
            if (texts.join(' ') != value.simplified()) {
                t.error = QStringLiteral("line \"%1\" does not hold \"%2\" where expected")
                              .arg(line.text(), value);
                return t;
            }
            lineCells << words;
        }
        if (next != line.words.size()) {
            t.error = "line \"" + line.text() + "\" holds more than its values";
            return t;
        }
        cells << lineCells;
    }
    // Where each column begins: at its heading, or at the first value under an empty one.
    const qsizetype n = headings.size();
    t.columns = QList<double>(n, -1);
    for (const QList<QList<Word>>& line : cells) {
        for (qsizetype c = 0; c < n; ++c) {
            if (t.columns[c] < 0 && !line[c].isEmpty())
                t.columns[c] = line[c].first().xMin;
        }
    }
    for (qsizetype r = 0; r < cells.size(); ++r) {
        for (qsizetype c = 0; c < n; ++c) {
            const QList<Word>& cell = cells[r][c];
            if (cell.isEmpty())
                continue;
            const QString where = QStringLiteral("\"%1\" of line \"%2\"")
                                      .arg(expected[r][c], pdf.lines[t.header + r].text());
            if (qAbs(cell.first().xMin - t.columns[c]) > 0.5) {
                t.error = where + QStringLiteral(" begins at %1, its column at %2")
                                      .arg(cell.first().xMin)
                                      .arg(t.columns[c]);
                return t;
            }
            for (qsizetype d = c + 1; d < n; ++d) {
                if (t.columns[d] >= 0 && cell.last().xMax + blank > t.columns[d] + 0.01) {
                    t.error = where + QStringLiteral(" ends at %1, the next column begins at %2")
                                          .arg(cell.last().xMax)
                                          .arg(t.columns[d]);
                    return t;
                }
            }
        }
    }
    return t;
}

// The lines of the table's body alone: without the title line and header repeated on the pages
// after the first, and without the pages' numbers.
PdfPages bodyLines(PdfPages pdf, const QString& title, const QString& header) {
    const QRegularExpression number(QStringLiteral("^Page \\d+ of \\d+$"));
    pdf.lines.removeIf([&](const PdfLine& l) {
        return number.match(l.text()).hasMatch() ||
               (l.page > 0 && (l.text() == title || l.text() == header));
    });
    return pdf;
}

QList<QStringList> splitRows(const QStringList& rows) {
    QList<QStringList> out;
    for (const QString& row : rows)
        out << row.split('|');
    return out;
}

// A copy of a printed document for a person to look at, when TALLOWBY_REPORT_PAGES names a
// folder.
void keepForLooking(const QString& path, const QString& name) {
    const QString folder = qEnvironmentVariable("TALLOWBY_REPORT_PAGES");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath(name + ".pdf"));
    QFile::copy(path, QDir(folder).filePath(name + ".pdf"));
}

// The default CUPS destination when it is a cups-pdf queue, and the folder its files go to.
struct PdfQueue {
    QString folder;
    QString whyNot;

    PdfQueue() {
        bool ok = false;
        if (!run("lpstat", {"-r"}, &ok).contains("is running") || !ok) {
            whyNot = "no CUPS scheduler is running";
            return;
        }
        const QString name =
            run("lpstat", {"-d"}).section(':', 1).trimmed(); // "system default destination: X"
        if (name.isEmpty() || !run("lpstat", {"-v", name}).contains("cups-pdf:")) {
            whyNot = "the default destination is not a cups-pdf queue";
            return;
        }
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf("/etc/cups/cups-pdf.conf");
        if (conf.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(conf.readAll()).split('\n')) {
                const QString l = line.trimmed();
                if (l.startsWith("Out ") || l.startsWith("Out\t"))
                    out = l.mid(4).trimmed();
            }
        }
        const passwd* pw = getpwuid(getuid());
        out.replace("${HOME}", pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath());
        out.replace("${USER}", pw ? QString::fromLocal8Bit(pw->pw_name) : QString());
        if (out.contains("${")) {
            whyNot = "the cups-pdf output folder " + out + " is not understood";
            return;
        }
        folder = out;
    }

    QSet<QString> files() const {
        const QStringList names = QDir(folder).entryList({"*.pdf"}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    }

    static bool idle() { return run("lpstat", {"-o"}).trimmed().isEmpty(); }
};

#define REQUIRE_PRINT_SERVER(queue)                                                                \
    if (!(queue).whyNot.isEmpty())                                                                 \
        SKIP_OR_FAIL_UNDER_CI("The print server is not available (scripts/print-server sets it "   \
                              "up as root): " +                                                    \
                              (queue).whyNot);

// The PDF files that the queue wrote for the jobs a report sent, oldest first; removed again
// when the test is done with them.
struct QueuedFiles {
    QStringList paths;
    ~QueuedFiles() {
        for (const QString& p : paths)
            QFile::remove(p);
    }
};

void printThroughQueue(const PdfQueue& queue, int documents, const std::function<void()>& print,
                       QueuedFiles* out) {
    const QSet<QString> before = queue.files();
    print();
    // The spooler works on its own; wait (boundedly) until it has written every document.
    const auto done = [&] {
        out->paths.clear();
        for (const QString& f : queue.files()) {
            if (!before.contains(f))
                out->paths << QDir(queue.folder).filePath(f);
        }
        return out->paths.size() >= documents && PdfQueue::idle();
    };
    (void)QTest::qWaitFor(done, 120000); // the caller counts what arrived
    std::sort(out->paths.begin(), out->paths.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
    });
}

enum class Report { Weekly, Match, Player };

// Prints a report of the demo league through the queue, on the given paper; nullopt when the
// queue wrote no document.
std::optional<PdfPages> printThroughQueue(const PdfQueue& queue, frmQuillmoor* w, Report report,
                                          QPageSize::PageSizeId paper, const QString& name) {
    ScriptedPrompts answers;
    switch (report) {
    case Report::Weekly:
        answers.expectMessage(Answer::Yes);
        break;
    case Report::Match:
        answers.expectInput("3");
        break;
    case Report::Player:
        answers.expectMessage(Answer::Ok);
        answers.expectMessage(Answer::Yes);
        break;
    }
    // The report's command, as the menu runs it.
    const std::function<void()> commands[] = {[w] { w->printWeeklyReport(); },
                                              [w] { w->printMatchResults(); },
                                              [w] { w->printPlayerReport(); }};
    ChosenPrintSetup setup(1, QString(), paper);
    QueuedFiles files;
    printThroughQueue(queue, 1, commands[int(report)], &files);
    if (files.paths.size() != 1 || !answers.allAnswered())
        return std::nullopt;
    keepForLooking(files.paths[0], name);
    return readPages(files.paths[0]);
}

} // namespace

Q_DECLARE_METATYPE(Report)

class ReportsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void arialPrintsWithArialsWidths();
    void weeklyReportThroughTheQueue();
    void matchResultsThroughTheQueue();
    void playerReportThroughTheQueue();
    void longNightRunsOverSeveralPages();
    void valuesStandUnderTheirHeadings_data();
    void valuesStandUnderTheirHeadings();
    void aNameTooLongForThePaperGoesOnBelow_data();
    void aNameTooLongForThePaperGoesOnBelow();
    void matchResultsOverSeveralPages();
    void copiesToAFileGoToNumberedFiles();
    void cancelInTheRealDialogPrintsNothing();
    void theDialogOffersWhatWasChosenLast();
};

void ReportsEndToEndTest::arialPrintsWithArialsWidths() {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(dir.filePath("metrics.pdf"));
    QtPrintSurface s(&printer);
    QVERIFY(s.isActive());
    s.setFontName("Arial");
    s.setFontSize(12);
    // Arial's advances in units of 2048 to the em (W 1933, e 1139, k 1024); 12 points are 240
    // twips. Its classic average character width is 904 units.
    const double em = 240.0 / 2048;
    QVERIFY2(qAbs(s.textWidth("Week") - 5235 * em) < 2,
             qPrintable(QString::number(s.textWidth("Week"))));
    QVERIFY2(qAbs(s.columnWidth() - 904.463 * em) < 1,
             qPrintable(QString::number(s.columnWidth())));
    s.setFontSize(10);
    QVERIFY(qAbs(s.textWidth("Week") - 5235 * 200.0 / 2048) < 2);
    s.endDoc();
}

void ReportsEndToEndTest::weeklyReportThroughTheQueue() {
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Yes);
    ChosenPrintSetup setup(1, QString());
    QueuedFiles files;
    printThroughQueue(
        queue, 1, [&] { w->printWeeklyReport(); }, &files);
    QCOMPARE(files.paths.size(), 1);

    const QString text = pdfText(files.paths[0]);
    QVERIFY2(hasLine(text, {"Tallowby Weekly Report"}), qPrintable(text));
    QVERIFY(hasLine(text, {"Summer Session - Monday"}));
    QVERIFY(hasLine(text, {"Total Points", label(w, "Label5")->text()}));
    QVERIFY(hasLine(text, {"Average", label(w, "Label29")->text()}));
    QVERIFY(hasLine(text, {"Week", "Opponent", "Score"}));
    const QStringList rows =
        league.rows(SessionId::Summer, "SELECT Week, Opponent, Score FROM WeeklyMon");
    QCOMPARE(rows.size(), 16);
    for (const QString& row : rows)
        QVERIFY2(hasLine(text, row.split('|')), qPrintable(row));
}

void ReportsEndToEndTest::matchResultsThroughTheQueue() {
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    ScriptedPrompts answers;
    answers.expectInput("3");
    ChosenPrintSetup setup(1, QString());
    QueuedFiles files;
    printThroughQueue(
        queue, 1, [&] { w->printMatchResults(); }, &files);
    QCOMPARE(files.paths.size(), 1);

    const QString text = pdfText(files.paths[0]);
    QVERIFY2(hasLine(text, {"Tallowby Weekly Match Report"}), qPrintable(text));
    QVERIFY(hasLine(text, {"Summer Session - Week 3"}));
    QVERIFY(hasLine(text, {"Match", "Rating", "Players", "OP/Rating", "Race", "Score", "Win/Lose"},
                    true));
    // The cells that lie on the paper; a long name runs up to the opponent's.
    const QStringList matches = league.rows(
        SessionId::Summer, "SELECT Match, Rating, Player, Opponent, OPRating, Race, Score "
                           "FROM Wednesday WHERE Week = '3' ORDER BY Match");
    QCOMPARE(matches.size(), 5);
    for (const QString& match : matches)
        QVERIFY2(hasLine(text, match.split('|'), true, "\\s*"), qPrintable(match));
}

void ReportsEndToEndTest::playerReportThroughTheQueue() {
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    const QString player = QStringLiteral("José Núñez");
    control<QComboBox>(w, "Combo1")->setEditText(player);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Ok);
    answers.expectMessage(Answer::Yes);
    ChosenPrintSetup setup(1, QString());
    QueuedFiles files;
    printThroughQueue(
        queue, 1, [&] { w->printPlayerReport(); }, &files);
    QCOMPARE(files.paths.size(), 1);

    const QString text = pdfText(files.paths[0]);
    QVERIFY2(hasLine(text, {"Player Report for José Núñez"}), qPrintable(text));
    QVERIFY(hasLine(text, {"Summer Session - Monday"}));
    QVERIFY(
        hasLine(text, {"Rating", "Opponent", "OP Rating", "Race", "Score", "Win/Lose", "Week"}));
    const QStringList games = league.rows(SessionId::Summer,
                                          "SELECT Rating, Opponent, OPRating, Race, Score, "
                                          "WinLose, Week FROM Monday WHERE Player = ?",
                                          {player});
    QVERIFY(!games.isEmpty());
    for (const QString& game : games)
        QVERIFY2(hasLine(text, game.split('|')), qPrintable(game));
    QVERIFY(hasLine(text, {"Win", "Lose", "Percent", "% Equal", "% Higher", "% Lower"}));
    QStringList values;
    for (const char* label : {"Label23", "Label24", "Label25", "Label26", "Label27", "Label28"})
        values << test::label(w, label)->text();
    QVERIFY(hasLine(text, values));
    QVERIFY(hasLine(text, {"Total Points", label(w, "Label33")->text()}));
    QVERIFY(hasLine(text, {"per/Match", label(w, "Label31")->text()}));
}

void ReportsEndToEndTest::longNightRunsOverSeveralPages() {
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league;
    QStringList rows;
    for (int week = 1; week <= 120; ++week) {
        const QString opponent = QStringLiteral("Team %1").arg(week, 3, 10, QLatin1Char('0'));
        league.exec(SessionId::Fall, "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?,?,?)",
                    {QString::number(week), opponent, week % 17});
        rows << QStringLiteral("%1|%2|%3").arg(week).arg(opponent).arg(week % 17);
    }
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Fall);
    ScriptedPrompts answers;
    answers.expectMessage(Answer::Yes);
    ChosenPrintSetup setup(1, QString());
    QueuedFiles files;
    printThroughQueue(
        queue, 1, [&] { w->printWeeklyReport(); }, &files);
    QCOMPARE(files.paths.size(), 1);

    const int pages = pdfPages(files.paths[0]);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    int next = 0; // every row once, in order, page after page
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdfText(files.paths[0], page);
        const bool first = page == 1;
        // Every page carries the title line, the header and its number; the session line only
        // the first.
        QVERIFY(hasLine(text, {"Tallowby Weekly Report"}));
        QCOMPARE(hasLine(text, {"Fall Session - Monday"}), first);
        QVERIFY(hasLine(text, {"Week", "Opponent", "Score"}));
        QVERIFY2(hasLine(text, {QStringLiteral("Page %1 of %2").arg(page).arg(pages)}),
                 qPrintable(text));
        const int start = next;
        while (next < rows.size() && hasLine(text, rows[next].split('|')))
            ++next;
        QVERIFY2(next > start, qPrintable(QStringLiteral("page %1 has no rows").arg(page)));
        if (!first) {
            // The page begins with the title line and the header, then its first row.
            const QStringList top = text.split('\n', Qt::SkipEmptyParts).mid(0, 3);
            QCOMPARE(top.size(), 3);
            QVERIFY2(hasLine(top[0], {"Tallowby Weekly Report"}), qPrintable(top[0]));
            QVERIFY2(hasLine(top[1], {"Week", "Opponent", "Score"}), qPrintable(top[1]));
            QVERIFY2(hasLine(top[2], rows[start].split('|')), qPrintable(top[2]));
        }
    }
    QCOMPARE(next, int(rows.size()));
    // Page after page the values stand in the header's columns, on the paper.
    const PdfPages pdf =
        bodyLines(readPages(files.paths[0]), "Tallowby Weekly Report", "Week Opponent Score");
    QVERIFY2(pdf.offThePage().isEmpty(), qPrintable(pdf.offThePage()));
    const PrintedTable table = readTable(pdf, {"Week", "Opponent", "Score"}, splitRows(rows), 3.2);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.header + 1 + rows.size(), pdf.lines.size());
}

void ReportsEndToEndTest::valuesStandUnderTheirHeadings_data() {
    QTest::addColumn<Report>("report");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QSizeF>("points"); // the paper's size
    const std::pair<QPageSize::PageSizeId, QSizeF> papers[] = {
        {QPageSize::A4, QSizeF(595.276, 841.89)}, {QPageSize::Letter, QSizeF(612, 792)}};
    for (const auto& [paper, size] : papers) {
        const QString name = paper == QPageSize::A4 ? "A4" : "Letter";
        QTest::newRow(qPrintable("weekly, " + name)) << Report::Weekly << paper << size;
        QTest::newRow(qPrintable("match, " + name)) << Report::Match << paper << size;
        QTest::newRow(qPrintable("player, " + name)) << Report::Player << paper << size;
    }
}

void ReportsEndToEndTest::valuesStandUnderTheirHeadings() {
    QFETCH(Report, report);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QSizeF, points);
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league(SessionContent::Demo);
    // Names longer than a print zone; the match's player reaches past the opponent's column on
    // a grid of equal zones.
    league.exec(SessionId::Summer,
                "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES ('17', ?, 9)",
                {QStringLiteral("Cue Ball Wizards of Eastfield")});
    league.exec(SessionId::Summer,
                "INSERT INTO Wednesday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                "WinLose, Week) VALUES (6, ?, 3, ?, 4, '3/4', 2, 'L', '3')",
                {QStringLiteral("Bartholomew Fairweather"), QStringLiteral("Carl Nunn")});
    league.exec(SessionId::Summer,
                "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                "WinLose, Week) VALUES (4, ?, 6, ?, 4, '5/4', 3, 'W', '12')",
                {QStringLiteral("José Núñez"), QStringLiteral("Maximilian Oberholzer")});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    if (report == Report::Match)
        AppDriver::click(w, "Option3");
    if (report == Report::Player)
        control<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("José Núñez"));
    const std::optional<PdfPages> pdf =
        printThroughQueue(queue, w, report, paper, QTest::currentDataTag());
    QVERIFY(pdf);

    QVERIFY(!pdf->sizes.isEmpty());
    for (const QSizeF& size : pdf->sizes) {
        QVERIFY2(qAbs(size.width() - points.width()) < 1 &&
                     qAbs(size.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }
    QVERIFY2(pdf->offThePage().isEmpty(), qPrintable(pdf->offThePage()));

    QStringList headings;
    QStringList rows;
    double size = 12;
    switch (report) {
    case Report::Weekly:
        headings = QStringList{"Week", "Opponent", "Score"};
        rows = league.rows(SessionId::Summer, "SELECT Week, Opponent, Score FROM WeeklyMon");
        QCOMPARE(rows.size(), 17);
        break;
    case Report::Match:
        headings = QStringList{"Match", "Rating", "Players",  "",    "OP/Rating",
                               "Race",  "Score",  "Win/Lose", "Week"};
        rows = league.rows(SessionId::Summer,
                           "SELECT Match, Rating, Player, Opponent, OPRating, Race, Score, "
                           "WinLose, Week FROM Wednesday WHERE Week = '3' ORDER BY Match");
        QCOMPARE(rows.size(), 6);
        break;
    case Report::Player:
        headings =
            QStringList{"Rating", "Opponent", "OP Rating", "Race", "Score", "Win/Lose", "Week"};
        rows = league.rows(SessionId::Summer,
                           "SELECT Rating, Opponent, OPRating, Race, Score, WinLose, Week "
                           "FROM Monday WHERE Player = ?",
                           {QStringLiteral("José Núñez")});
        QCOMPARE(rows.size(), 15);
        size = 10;
        break;
    }
    // A blank of Arial is 0.278 em.
    const PrintedTable table = readTable(*pdf, headings, splitRows(rows), 0.27 * size);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QVERIFY(qAbs(table.columns.first() - 72) < 0.01); // one inch from the left of the paper
    if (report == Report::Player) {
        // The statistics under their captions, right after the rows.
        QStringList values;
        for (const char* label : {"Label23", "Label24", "Label25", "Label26", "Label27", "Label28"})
            values << test::label(w, label)->text();
        const PrintedTable stats =
            readTable(*pdf, {"Win", "Lose", "Percent", "% Equal", "% Higher", "% Lower"}, {values},
                      0.27 * 12, table.header + rows.size() + 1);
        QVERIFY2(stats.error.isEmpty(), qPrintable(stats.error));
        QCOMPARE(stats.header, table.header + rows.size() + 1);
        QVERIFY(qAbs(stats.columns.first() - 72) < 0.01);
    }
}

void ReportsEndToEndTest::aNameTooLongForThePaperGoesOnBelow_data() {
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::newRow("A4") << QPageSize::A4;
    QTest::newRow("Letter") << QPageSize::Letter;
}

// Names are never cut: one too long for the paper goes on in its column on the lines below its
// row, whole, and the row keeps its match number in front.
void ReportsEndToEndTest::aNameTooLongForThePaperGoesOnBelow() {
    QFETCH(QPageSize::PageSizeId, paper);
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league(SessionContent::Demo);
    const QString name = QStringLiteral("Alexandria Konstantinopoulou-Vanderbilt of Greater "
                                        "Wolverhampton and the Western Isles");
    league.exec(SessionId::Summer,
                "INSERT INTO Wednesday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                "WinLose, Week) VALUES (6, ?, 3, 'Al Ferris', 4, '3/4', 2, 'L', '3')",
                {name});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    const std::optional<PdfPages> pdf = printThroughQueue(
        queue, w, Report::Match, paper, QStringLiteral("too long, ") + QTest::currentDataTag());
    QVERIFY(pdf);
    QVERIFY2(pdf->offThePage().isEmpty(), qPrintable(pdf->offThePage()));

    QStringList rows = league.rows(SessionId::Summer,
                                   "SELECT Match, Rating, Player, Opponent, OPRating, Race, Score, "
                                   "WinLose, Week FROM Wednesday WHERE Week = '3' ORDER BY Match");
    QCOMPARE(rows.size(), 6);
    const QString header = "Match Rating Players OP/Rating Race Score Win/Lose Week";
    const qsizetype at = pdf->linesReading(header);
    QCOMPARE(at, 1);
    // The long name's row is the last: its first line holds the name's beginning between the
    // rating and the opponent, the lines under it the rest, and nothing else.
    qsizetype row = -1;
    for (qsizetype l = 0; l < pdf->lines.size(); ++l) {
        if (pdf->lines[l].text().startsWith("6 3 Alexandria"))
            row = l;
    }
    QVERIFY(row > 0);
    const QList<Word>& first = pdf->lines[row].words;
    qsizetype opponent = 2;
    while (opponent < first.size() && first[opponent].text != QLatin1String("Al"))
        ++opponent;
    QStringList pieces;
    QStringList words;
    for (qsizetype i = 2; i < opponent; ++i)
        words << first[i].text;
    pieces << words.join(' ');
    for (qsizetype l = row + 1; l < pdf->lines.size(); ++l) {
        words.clear();
        for (const Word& word : pdf->lines[l].words)
            words << word.text;
        pieces << words.join(' ');
    }
    QVERIFY2(pieces.size() >= 2, qPrintable(pieces.join('/')));
    QCOMPARE(pieces.join(QString()).remove(' '), QString(name).remove(' '));

    // Every piece in the name's column, every other value in its own, all on the paper.
    QList<QStringList> expected = splitRows(rows);
    expected.last()[2] = pieces.first();
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        QStringList below(9, QString());
        below[2] = pieces[p];
        expected << below;
    }
    const PrintedTable table = readTable(
        *pdf, {"Match", "Rating", "Players", "", "OP/Rating", "Race", "Score", "Win/Lose", "Week"},
        expected, 0.27 * 12);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
}

void ReportsEndToEndTest::matchResultsOverSeveralPages() {
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    LeagueFolder league(SessionContent::Demo);
    for (int match = 6; match <= 60; ++match)
        league.exec(SessionId::Summer,
                    "INSERT INTO Wednesday (Match, Player, Rating, Opponent, OPRating, Race, "
                    "Score, WinLose, Week) VALUES (?, ?, 4, ?, 5, '4/5', ?, 'W', '3')",
                    {match, QStringLiteral("Player Number %1").arg(match),
                     QStringLiteral("Opposing Player %1").arg(match), match % 4});
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    const std::optional<PdfPages> pdf =
        printThroughQueue(queue, w, Report::Match, QPageSize::Letter, "match, several pages");
    QVERIFY(pdf);
    QVERIFY2(pdf->sizes.size() >= 3, qPrintable(QString::number(pdf->sizes.size())));
    QVERIFY2(pdf->offThePage().isEmpty(), qPrintable(pdf->offThePage()));
    const QStringList rows = league.rows(
        SessionId::Summer, "SELECT Match, Rating, Player, Opponent, OPRating, Race, Score, "
                           "WinLose, Week FROM Wednesday WHERE Week = '3' ORDER BY Match");
    QCOMPARE(rows.size(), 60);
    // The header on every page; the rows go on page after page in the same columns, and nothing
    // follows them but the last page's number.
    const QStringList headings{"Match", "Rating", "Players",  "",    "OP/Rating",
                               "Race",  "Score",  "Win/Lose", "Week"};
    const QString header = "Match Rating Players OP/Rating Race Score Win/Lose Week";
    QCOMPARE(pdf->linesReading(header), int(pdf->sizes.size()));
    const PdfPages body = bodyLines(*pdf, "Tallowby Weekly Match Report", header);
    const PrintedTable table = readTable(body, headings, splitRows(rows), 0.27 * 12);
    QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
    QCOMPARE(table.header + 1 + rows.size(), body.lines.size());
    QCOMPARE(body.lines.last().page, int(pdf->sizes.size()) - 1);
    QCOMPARE(pdf->lines.last().text(), QStringLiteral("Page %1 of %1").arg(pdf->sizes.size()));
}

void ReportsEndToEndTest::copiesToAFileGoToNumberedFiles() {
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    AppDriver::click(w, "Option3");
    ScriptedPrompts answers;
    answers.expectInput("5");
    const QString out = league.filePath("out/week.pdf");
    QVERIFY(QDir().mkpath(league.filePath("out")));
    ChosenPrintSetup setup(3, out);
    w->printMatchResults();

    QCOMPARE(QDir(league.filePath("out")).entryList(QDir::Files),
             (QStringList{"week-2.pdf", "week-3.pdf", "week.pdf"}));
    for (const QString name : {"week.pdf", "week-2.pdf", "week-3.pdf"}) {
        const QString text = pdfText(league.filePath(QStringLiteral("out/") + name));
        QVERIFY2(hasLine(text, {"Tallowby Weekly Match Report"}), qPrintable(name));
        QVERIFY(hasLine(text, {"Summer Session - Week 5"}));
        QCOMPARE(text.count("Tallowby Weekly Match Report"), 1);
    }
}

void ReportsEndToEndTest::cancelInTheRealDialogPrintsNothing() {
    QtPrintSetup setup;
    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        dialogShown = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
    QCOMPARE(setup.showPrinter(), std::nullopt);
    QVERIFY(dialogShown);
}

// Answers the print dialog once it shows, as a person would: picks the destination in the
// printers list (and types the file name for a file), then presses the dialog's button. What the
// dialog offered when it came up is noted first.
class DialogAnswer : public QObject {
public:
    QString destination; // an entry of the printers list
    QString file;        // typed when printing to a file
    bool print = true;   // else Cancel
    QString offeredDestination;
    QString offeredFile;
    bool answered = false;

    DialogAnswer() {
        // Posted events come only once the dialog's own loop runs.
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &DialogAnswer::answer);
        timer_.start();
    }

private:
    void answer() {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer_.stop();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* fileName = dialog->findChild<QLineEdit*>("filename");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !fileName || !buttons) {
            dialog->reject();
            return;
        }
        offeredDestination = printers->currentText();
        offeredFile = fileName->text();
        if (print) {
            const int index = printers->findText(destination);
            if (index >= 0)
                printers->setCurrentIndex(index);
            if (!file.isEmpty()) {
                fileName->selectAll();
                QTest::keyClicks(fileName, file);
            }
        }
        QPushButton* button =
            buttons->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        answered = button && button->isVisible() && button->isEnabled();
        if (answered)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            dialog->reject();
    }

    QTimer timer_;
};

void ReportsEndToEndTest::theDialogOffersWhatWasChosenLast() {
    PdfQueue queue;
    REQUIRE_PRINT_SERVER(queue);
    const QString printer = run("lpstat", {"-d"}).section(':', 1).trimmed();
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    const QString file = league.filePath("week.pdf");
    const QString toFile = QStringLiteral("Print to File (PDF)");
    {
        ScriptedPrompts answers;
        answers.expectMessage(Answer::Yes);
        DialogAnswer dialog;
        dialog.destination = toFile;
        dialog.file = file;
        w->printWeeklyReport();
        QVERIFY(dialog.answered);
        QVERIFY(hasLine(pdfText(file), {"Tallowby Weekly Report"}));
    }
    {
        // The file again, in the same folder; this time the user prints on the printer.
        ScriptedPrompts answers;
        answers.expectMessage(Answer::Yes);
        DialogAnswer dialog;
        dialog.destination = printer;
        QueuedFiles files;
        printThroughQueue(
            queue, 1, [&] { w->printWeeklyReport(); }, &files);
        QVERIFY(dialog.answered);
        QCOMPARE(dialog.offeredDestination, toFile);
        QCOMPARE(dialog.offeredFile, file);
        QCOMPARE(files.paths.size(), 1);
    }
    {
        // The printer again, also after the main window was loaded anew; Cancel prints nothing.
        AppDriver again;
        frmQuillmoor* reloaded = again.openSession(SessionId::Spring);
        ScriptedPrompts answers;
        answers.expectMessage(Answer::Ok);
        DialogAnswer dialog;
        dialog.print = false;
        reloaded->printPlayerReport();
        QVERIFY(dialog.answered);
        QCOMPARE(dialog.offeredDestination, printer);
    }
}

QTEST_MAIN(ReportsEndToEndTest)
#include "test_reports_e2e.moc"
