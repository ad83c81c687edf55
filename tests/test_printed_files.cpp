// Reports and the season summary printed to PDF files for real: the margins a file keeps, the
// title line, headings and number on every page, who made the document, and a file written whole
// or not at all, with the reason told when it cannot be.
#include "platform/settingsstore.h"
#include "seasonwindow/frmoverview.h"
#include "support/appdriver.h"
#include "support/disk.h"
#include "support/printedpdf.h"
#include "support/scriptedprompts.h"
#include "support/sessionfixture.h"
#include "support/windowparts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace tallowby;
using namespace tallowby::test;

namespace {

// Brackets a PDF string would have to escape, and a character beyond 16 bits.
const QByteArray kOwner = QByteArrayLiteral("Ren\xc3\xa9\x65 (Eight-Ball) Keeper \xf0\x9f\x8e\xb1");

// A settings store that names the registered owner, as the About window reads it.
class OwnerStore : public SettingsStore {
public:
    // Registers itself as the global settings store for as long as it lives and clears it on
    // destruction. A test must keep one alive across the whole print, so that the Author field can
    // be read from it.
    OwnerStore() { setSettingsStore(this); }
    ~OwnerStore() override { setSettingsStore(nullptr); }
    // Ignores the key and the path and answers only the name RegisteredOwner, matched without
    // regard to case. Every other name gets nullopt, so kOwner is the only owner text the program
    // can find.
    std::optional<QByteArray> stringValue(KeyHandle, const QString&, const QString& name) override {
        if (name.compare(QLatin1String("RegisteredOwner"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return kOwner;
    }
};

// The order must match kNames, because data tags index that array with int(what).
enum class Printed { Weekly, Match, Player, Summary, SummaryPdf };

// Indexed by int(Printed): SummaryPdf is 4 and gives "summary saved as PDF".
const char* const kNames[] = {"weekly report", "match results", "player report",
                              "summary printed to a file", "summary saved as PDF"};

// A league whose weekly report, match results of week 3 (Wednesday) and player report run over
// several pages.
void fillLongNight(const LeagueFolder& league) {
    // Adds seventy weekly rows, with Week written as text from 101 to 170 and Score as week % 17,
    // which stays within 0..16. That is enough rows to push the weekly report past one page.
    for (int week = 1; week <= 70; ++week)
        league.exec(SessionId::Summer,
                    "INSERT INTO WeeklyMon (Week, Opponent, Score) VALUES (?, ?, ?)",
                    {QString::number(100 + week), QStringLiteral("Team %1").arg(week), week % 17});
    // Adds 45 matches, numbered 6 to 50, to each of two tables. Every Wednesday row has Week '3',
    // which is the week the Match case later types in. Every Monday row belongs to José Núñez, so
    // the player report fills several pages.
    for (int match = 6; match <= 50; ++match) {
        league.exec(SessionId::Summer,
                    "INSERT INTO Wednesday (Match, Player, Rating, Opponent, OPRating, Race, "
                    "Score, WinLose, Week) VALUES (?, ?, 4, ?, 5, '4/5', ?, 'W', '3')",
                    {match, QStringLiteral("Player Number %1").arg(match),
                     QStringLiteral("Opposing Player %1").arg(match), match % 4});
        league.exec(SessionId::Summer,
                    "INSERT INTO Monday (Match, Player, Rating, Opponent, OPRating, Race, Score, "
                    "WinLose, Week) VALUES (?, ?, 6, ?, 4, '5/4', 3, 'W', ?)",
                    {match, QStringLiteral("José Núñez"), QStringLiteral("Rival %1").arg(match),
                     QString::number(match)});
    }
}

// Returns nullptr if the menu action is missing or disabled, or if no visible frmOverview is found
// after triggering it. The caller checks the result with QVERIFY.
frmOverview* openOverview(frmQuillmoor* w) {
    auto* action = w->findChild<QAction*>(QStringLiteral("mnuOverview"));
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    auto* overview = w->findChild<frmOverview*>(QStringLiteral("frmOverview"));
    return overview && overview->isVisible() ? overview : nullptr;
}

// Prints one of the documents to `file` through the real printer and its dialog's choices, as
// the user's command runs it; the questions on the way are answered here, and a message that the
// file could not be saved when one is expected.
void printToFile(frmQuillmoor* w, Printed what, const QString& file,
                 std::optional<QPageSize::PageSizeId> paper, ScriptedPrompts& answers,
                 bool failureExpected = false) {
    // Stays alive until printToFile returns, so every print command below runs while it is in
    // place. The SummaryPdf path clears the print setup before it clicks.
    ChosenPrintSetup setup(1, file, paper);
    // Queues the answers before the command runs, because the prompts appear during the call, in
    // this order. Match picks Option3 and types week 3. Player picks José Núñez first and then
    // answers Ok and Yes.
    switch (what) {
    case Printed::Weekly:
        answers.expectMessage(Answer::Yes);
        break;
    case Printed::Match:
        AppDriver::click(w, "Option3");
        answers.expectInput("3");
        break;
    case Printed::Player:
        control<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("José Núñez"));
        answers.expectMessage(Answer::Ok);
        answers.expectMessage(Answer::Yes);
        break;
    case Printed::Summary:
        break;
    case Printed::SummaryPdf:
        answers.expectFileChoice(file);
        break;
    }
    // Queued after the command's own answers, because the failure box is the last prompt. The
    // failure test reads it with messages.last().
    if (failureExpected)
        answers.expectMessage(Answer::Ok);
    switch (what) {
    case Printed::Weekly:
        w->printWeeklyReport();
        break;
    case Printed::Match:
        w->printMatchResults();
        break;
    case Printed::Player:
        w->printPlayerReport();
        break;
    case Printed::Summary:
    case Printed::SummaryPdf: {
        // Both summary kinds go through the overview window that the menu opens. Closing it after
        // each click leaves no window open for the checks that follow.
        frmOverview* overview = openOverview(w);
        QVERIFY(overview);
        if (what == Printed::SummaryPdf) {
            setPrintSetup(nullptr); // Save as PDF asks for a file, not for a printer
            AppDriver::click(overview, "cmdSavePdf");
        } else {
            AppDriver::click(overview, "cmdPrint");
        }
        overview->close();
        break;
    }
    }
}

// The title line and the headings each printed report shows on every page.
std::pair<QString, QString> titleAndHeadings(Printed what) {
    // Both summary kinds share the default case. Headings are compared with startsWith against one
    // whole line of a page.
    switch (what) {
    case Printed::Weekly:
        return {"Tallowby Weekly Report", "Week Opponent Score"};
    case Printed::Match:
        return {"Tallowby Weekly Match Report",
                "Match Rating Players OP/Rating Race Score Win/Lose Week"};
    case Printed::Player:
        return {"Player Report for José Núñez",
                "Rating Opponent OP Rating Race Score Win/Lose Week"};
    default:
        return {"Season Summary - Summer Session, Monday",
                "Player Matches Win Lose Percent % Equal % Higher % Lower Total Points per/Match"};
    }
}

// What of the pages, drawn at 72 dots to the inch, is not white within `band` points of an edge.
QString inkNearTheEdges(const QString& pdf, int band) {
    // pdftoppm renders each page in grayscale at 72 dpi, so one pixel is one point and pixel
    // coordinates line up with PDF points. For example, on Letter (612 by 792) with band 35, the
    // tested columns are x < 35 and x >= 577.
    QTemporaryDir dir;
    bool ok = false;
    run("pdftoppm", {"-r", "72", "-gray", pdf, dir.filePath("page")}, &ok);
    // A failed run returns a non-empty text, so QVERIFY2(ink.isEmpty()) fails and shows why.
    if (!ok)
        return "pdftoppm failed";
    QStringList found;
    // Sorted by name, so hits are reported page by page.
    const QStringList pages = QDir(dir.path()).entryList({"page*.pgm"}, QDir::Files, QDir::Name);
    for (const QString& name : pages) {
        const QImage page(dir.filePath(name));
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const bool edge =
                    x < band || y < band || x >= page.width() - band || y >= page.height() - band;
                // Any gray below 250 counts as ink.
                if (edge && qGray(page.pixel(x, y)) < 250) {
                    found << QStringLiteral("%1 at %2,%3").arg(name).arg(x).arg(y);
                    // Leaves only the x loop, so each row reports at most one pixel.
                    break;
                }
            }
            // Stops once four hits are found, which keeps the failure message short.
            if (found.size() > 3)
                return found.join(", ");
        }
    }
    // A render that produced no page files returns a non-empty text, so the check fails instead of
    // passing on nothing.
    return pages.isEmpty() ? QStringLiteral("no pages drawn") : found.join(", ");
}

// Runs pdfinfo and captures the rest of the line that begins with "field:". If the field is
// absent, captured(1) is empty. The field is put into the pattern as it is, so callers pass plain
// words.
QString pdfInfo(const QString& path, const QString& field) {
    const QRegularExpressionMatch m =
        QRegularExpression("^" + field + ":\\s+(.*)$", QRegularExpression::MultilineOption)
            .match(run("pdfinfo", {path}));
    return m.captured(1).trimmed();
}

} // namespace

// Lets Printed serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(Printed)

class PrintedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void everyPageKeepsItsMarginsAndHeadings_data();
    void everyPageKeepsItsMarginsAndHeadings();
    void aFailedSaveSaysWhyAndKeepsTheEarlierFile_data();
    void aFailedSaveSaysWhyAndKeepsTheEarlierFile();
};

// Makes eight rows, from two papers times four documents; SummaryPdf is not among them. Sizes are
// in points of 1/72 inch: A4's 210 by 297 mm gives 595.276 by 841.89.
void PrintedFilesTest::everyPageKeepsItsMarginsAndHeadings_data() {
    QTest::addColumn<Printed>("what");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QSizeF>("points");
    const std::pair<QPageSize::PageSizeId, QSizeF> papers[] = {
        {QPageSize::A4, QSizeF(595.276, 841.89)}, {QPageSize::Letter, QSizeF(612, 792)}};
    for (const auto& [paper, size] : papers) {
        for (const Printed what :
             {Printed::Weekly, Printed::Match, Printed::Player, Printed::Summary}) {
            // Tags such as "weekly report, A4" also name the copy kept in TALLOWBY_REPORT_PAGES.
            QTest::addRow("%s, %s", kNames[int(what)], paper == QPageSize::A4 ? "A4" : "Letter")
                << what << paper << size;
        }
    }
}

void PrintedFilesTest::everyPageKeepsItsMarginsAndHeadings() {
    QFETCH(Printed, what);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QSizeF, points);
    // Declared before the app, so it is destroyed after it and the settings store outlives every
    // print.
    OwnerStore owner;
    LeagueFolder league(SessionContent::Demo);
    fillLongNight(league);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);
    const QString file = league.filePath("printed.pdf");
    ScriptedPrompts answers;
    printToFile(w, what, file, paper, answers);
    QVERIFY(answers.allAnswered());
    // Keeps a copy named after the data tag when the variable is set. The old copy is removed
    // first because QFile::copy does not overwrite an existing file.
    if (const QString folder = qEnvironmentVariable("TALLOWBY_REPORT_PAGES"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString kept = QDir(folder).filePath(QTest::currentDataTag() + QString(".pdf"));
        QFile::remove(kept);
        QFile::copy(file, kept);
    }

    const PdfPages pdf = readPages(file);
    const int pages = int(pdf.sizes.size());
    // The summary must fit on exactly one page. Every other report needs at least two, so that the
    // repeated title, headings and page numbers are really tested.
    QVERIFY2(what == Printed::Summary ? pages == 1 : pages >= 2,
             qPrintable(QString::number(pages)));
    // Each page must be within one point of the paper that was chosen.
    for (const QSizeF& size : pdf.sizes)
        QVERIFY(qAbs(size.width() - points.width()) < 1 &&
                qAbs(size.height() - points.height()) < 1);
    // Half an inch clear on every side: no word there, and no ink of the charts either.
    for (qsizetype i = 0; i < pdf.words.size(); ++i) {
        const Word& word = pdf.words[i];
        const QSizeF page = pdf.sizes[pdf.pageOf[i]];
        QVERIFY2(word.xMin >= 36 && word.yMin >= 36 && word.xMax <= page.width() - 36 &&
                     word.yMax <= page.height() - 36,
                 qPrintable(QStringLiteral("\"%1\" at %2,%3 .. %4,%5 on page %6")
                                .arg(word.text)
                                .arg(word.xMin)
                                .arg(word.yMin)
                                .arg(word.xMax)
                                .arg(word.yMax)
                                .arg(pdf.pageOf[i] + 1)));
    }
    // Scans the outer 35 pixels, one less than the 36-point margin that words must keep.
    const QString ink = inkNearTheEdges(file, 35);
    QVERIFY2(ink.isEmpty(), qPrintable(ink));

    // Every page begins with the title line and shows the headings; a report of several pages
    // numbers each at its foot.
    const auto [title, headings] = titleAndHeadings(what);
    // Gathers each page's lines by scanning them all. For example, on a three-page report, page
    // index 1 must end with "Page 2 of 3".
    for (int page = 0; page < pages; ++page) {
        QList<PdfLine> lines;
        for (const PdfLine& l : pdf.lines) {
            if (l.page == page)
                lines << l;
        }
        // At least three lines are needed: the title, the headings and one more line.
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.first().text(), title);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const PdfLine& l) { return l.text().startsWith(headings); }),
                 qPrintable(QStringLiteral("page %1").arg(page + 1)));
        if (pages > 1)
            QCOMPARE(lines.last().text(), QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }

    // Who made the document.
    QCOMPARE(pdfInfo(file, "Creator"), QStringLiteral("Tallowby 1.0"));
    // Compared after UTF-8 decoding, so the brackets and the character beyond 16 bits must survive
    // being written as a PDF string.
    QCOMPARE(pdfInfo(file, "Author"), QString::fromUtf8(kOwner));
    bool sound = false;
    // qpdf --check sets sound only when the file's structure passes its check.
    run("qpdf", {"--check", file}, &sound);
    QVERIFY(sound);
}

// Makes ten rows: five documents, each on a full disk and on a read-only disk. SummaryPdf is
// included here.
void PrintedFilesTest::aFailedSaveSaysWhyAndKeepsTheEarlierFile_data() {
    QTest::addColumn<Printed>("what");
    QTest::addColumn<bool>("readOnly"); // else full
    for (const Printed what : {Printed::Weekly, Printed::Match, Printed::Player, Printed::Summary,
                               Printed::SummaryPdf}) {
        QTest::addRow("%s, full disk", kNames[int(what)]) << what << false;
        QTest::addRow("%s, read-only disk", kNames[int(what)]) << what << true;
    }
}

void PrintedFilesTest::aFailedSaveSaysWhyAndKeepsTheEarlierFile() {
    QFETCH(Printed, what);
    QFETCH(bool, readOnly);
    Disk disk(1024 * 1024);
    // Skipped, with the disk's own reason, wherever it cannot be mounted.
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    LeagueFolder league(SessionContent::Demo);
    AppDriver app;
    frmQuillmoor* w = app.openSession(SessionId::Summer);

    // Last week's file stays as it was.
    const QString file = disk.filePath("week.pdf");
    const QByteArray earlier = QByteArrayLiteral("%PDF-1.4 last week's report\n");
    {
        // Closed by the end of the block, before the disk is made read-only or filled.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }
    if (readOnly)
        QVERIFY(disk.setReadOnly(true));
    else
        disk.fill();
    {
        ScriptedPrompts answers;
        // No paper choice is made; true queues the Ok for the failure box.
        printToFile(w, what, file, std::nullopt, answers, true);
        QVERIFY(answers.allAnswered());
        // The last message, because the failure's Ok was queued after all the others.
        const MessageBoxSpec failure = answers.messages.last();
        QCOMPARE(failure.icon, Icon::Critical);
        QCOMPARE(failure.buttons, Buttons::Ok);
        // The message must quote the path in double quotes, have a line break, and carry the
        // system's error wording for the case.
        QVERIFY2(failure.text.contains(QLatin1Char('"') + file + QLatin1Char('"')) &&
                     failure.text.contains(QLatin1Char('\n')) &&
                     failure.text.contains(readOnly ? "Read-only file system"
                                                    : "No space left on device"),
                 qPrintable(failure.text));
    }
    // The earlier file is unchanged, so a failed save leaves no partly written document behind.
    QCOMPARE(bytesOf(file), earlier);
    // Lists hidden and system files too, so a leftover temporary file would show up. The entry
    // named "filler" is dropped, and only week.pdf may remain.
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll("filler");
    QCOMPARE(left, QStringList{"week.pdf"});

    // With room again the same command replaces it.
    QVERIFY(readOnly ? disk.setReadOnly(false) : (disk.makeRoom(), true));
    ScriptedPrompts answers;
    printToFile(w, what, file, std::nullopt, answers);
    QVERIFY(answers.allAnswered());
    // The same file is now replaced by a real PDF from the program.
    QVERIFY(bytesOf(file).startsWith("%PDF"));
    QCOMPARE(pdfInfo(file, "Creator"), QStringLiteral("Tallowby 1.0"));
}

QTEST_MAIN(PrintedFilesTest)
#include "test_printed_files.moc"
