// The three reports printed for real: through the CUPS PDF queue, and to PDF files, read back
// as text.
#include "reports/qtprintsetup.h"
#include "reports/qtprintsurface.h"
#include "support/appdriver.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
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

// The real printer and its documents, with the destination chosen instead of asked for.
class ChosenPrintSetup : public QtPrintSetup {
public:
    ChosenPrintSetup(int copies, QString outputFile)
        : copies_(copies), outputFile_(std::move(outputFile)) {
        setPrintSetup(this);
    }
    ~ChosenPrintSetup() override { setPrintSetup(nullptr); }

protected:
    bool runDialog(QPrinter& printer) override {
        printer.setCopyCount(copies_);
        if (!outputFile_.isEmpty())
            printer.setOutputFileName(outputFile_);
        return true;
    }

private:
    int copies_;
    QString outputFile_;
};

QString run(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
        QSKIP(qPrintable("The print server is not available (scripts/print-server sets it up as "  \
                         "root): " +                                                               \
                         (queue).whyNot));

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

} // namespace

class ReportsEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void arialPrintsWithArialsWidths();
    void weeklyReportThroughTheQueue();
    void matchResultsThroughTheQueue();
    void playerReportThroughTheQueue();
    void longNightRunsOverSeveralPages();
    void copiesToAFileGoToNumberedFiles();
    void cancelInTheRealDialogPrintsNothing();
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
    QVERIFY(hasLine(text, {"Total Points", w->label("Label5")->text()}));
    QVERIFY(hasLine(text, {"Average", w->label("Label29")->text()}));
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
    QVERIFY(hasLine(text, {"Rating", "Players", "OP/Rating", "Race", "Score", "Win/Lose"}, true));
    // The cells that lie on the paper; a long name runs up to the opponent's.
    const QStringList matches =
        league.rows(SessionId::Summer, "SELECT Rating, Player, Opponent, OPRating, Race, Score "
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
    w->control<QComboBox>("Combo1")->setEditText(player);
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
        values << w->label(label)->text();
    QVERIFY(hasLine(text, values));
    QVERIFY(hasLine(text, {"Total Points", w->label("Label33")->text()}));
    QVERIFY(hasLine(text, {"per/Match", w->label("Label31")->text()}));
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
        QCOMPARE(hasLine(text, {"Tallowby Weekly Report"}), first);
        QCOMPARE(hasLine(text, {"Fall Session - Monday"}), first);
        QCOMPARE(hasLine(text, {"Week", "Opponent", "Score"}), first);
        const int start = next;
        while (next < rows.size() && hasLine(text, rows[next].split('|')))
            ++next;
        QVERIFY2(next > start, qPrintable(QStringLiteral("page %1 has no rows").arg(page)));
        if (!first) {
            // The page begins with its first row: nothing stands above it.
            const QString top = text.section('\n', 0, 0, QString::SectionSkipEmpty);
            QVERIFY2(hasLine(top, rows[start].split('|')), qPrintable(top));
        }
    }
    QCOMPARE(next, int(rows.size()));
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

QTEST_MAIN(ReportsEndToEndTest)
#include "test_reports_e2e.moc"
