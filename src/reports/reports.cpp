/*
 * Prints the three reports from a ReportWindow: each asks its question (or for the week), takes a
 * copy count from the print setup and prints one ReportCopy per copy. A copy is begun on its night
 * query's rows through begun(), given its title block, body font and body top, laid out as one
 * table from a header and a row print list, printed and ended. reached() then checks the copy's
 * outcome, and the first failure ends the loop. The helpers take the session prefix, the session
 * file's path and the night's query from the window's context. The player report also prints the
 * window's figures as a two-line table kept on one page.
 */
#include "reports/reports.h"

#include "session/sessiondocument.h"

#include "data/querycatalogue.h"
#include "platform/prompts.h"
#include "reports/reportframe.h"
#include "reports/tablelayout.h"

namespace tallowby {

namespace {

// Short names for the separators, so that the print lists below read as lines of items.
constexpr auto Zone = Separator::Zone;
constexpr auto Joined = Separator::Joined;
constexpr auto EndOfLine = Separator::EndOfLine;

PrintItem text(const char* t, Separator after) {
    return PrintItem::literal(QString::fromUtf8(t), after);
}
PrintItem text(const QString& t, Separator after) {
    return PrintItem::literal(t, after);
}
PrintItem field(const char* name, Separator after) {
    return PrintItem::field(QString::fromLatin1(name), after);
}

struct SessionPrefixes {
    SessionId session;
    const char* weeklyAndPlayer;
    const char* match;
};

// One entry per session; the match prefix ends in "Week " so that the typed week follows it, e.g.
// "Fall Session - Week 3" for "3".
const SessionPrefixes kPrefixes[] = {
    {SessionId::Summer, "Summer Session - ", "Summer Session - Week "},
    {SessionId::Spring, "Spring Session - ", "Spring Session - Week "},
    {SessionId::Fall, "Fall Session - ", "Fall Session - Week "},
};

enum class PrefixKind { WeeklyAndPlayer, Match };

QString sessionPrefix(const ReportWindow& w, PrefixKind kind) {
    const std::optional<SessionId> open = w.context().session();
    // An empty optional compares unequal to every SessionId, so with no session open the prefix is
    // an empty string.
    for (const SessionPrefixes& p : kPrefixes) {
        if (open == p.session)
            return QString::fromLatin1(kind == PrefixKind::Match ? p.match : p.weeklyAndPlayer);
    }
    return {};
}

// The session file the window shows and edits, so that a report prints what the user sees
// wherever the program itself is installed.
QString reportPath(const ReportWindow& w) {
    const std::optional<SessionId> open = w.context().session();
    // With no session open the path is empty.
    return open ? workingDirectoryPath(session(*open)) : QString();
}

Query nightQuery(const ReportWindow& w, QueryId id, const QStringList& values = {},
                 QueryUse use = QueryUse::Grid) {
    const std::optional<NightId> n = w.context().selectedNight();
    // With no night selected a default-constructed Query is returned instead of one built for a
    // night.
    return n ? buildQuery(id, *n, values, use) : Query();
}

// A copy whose records could not be read, or that did not reach its printer or file, is told to
// the user, and no further copy is printed: the next would fail the same way.
bool reached(const ReportCopy& copy, const QString& dialogTitle) {
    // A Status tests true on success; outcome() is the surface's once the copy has begun,
    // otherwise the reason the rows were not read.
    if (copy.outcome())
        return true;
    prompts().message({copy.outcome().error(), dialogTitle, Buttons::Ok, Icon::Critical});
    return false;
}

// Begins the copy on its records; when they could not be read the user is told why.
bool begun(ReportCopy& copy, const ReportWindow& w, const Query& query,
           const QString& dialogTitle) {
    // reached() runs only when begin() returned false, and the copy's outcome then says why the
    // rows were not read, which is what the user is shown.
    return copy.begin(reportPath(w), query, w.context().document().openedStore()) ||
           reached(copy, dialogTitle);
}

const char* const kWeeklyTitle = "Tallowby Weekly Report";
const char* const kMatchTitle = "Tallowby Weekly Match Report";
const char* const kPlayerTitle = "Player Report for ";

// The header and row print lists of each report.
PrintList weeklyHeader() {
    return {text("Week", Zone), text("Opponent", Zone), text("Score", EndOfLine)};
}

PrintList weeklyRow() {
    return {field("Week", Zone), field("Opponent", Zone), field("Score", EndOfLine)};
}

// The match number leads each row, so that two matches of the same players can be told apart;
// its zone moves the opponent's column, and the positions that reach it, on by one zone.
PrintList matchHeader() {
    // The fourth heading is empty, so tableCells never gives a row value that column as the next
    // headed one; a value reaches it only through a positioning item.
    return {text("Match", Zone), text("Rating", Zone),    text("Players", Zone),
            text("", Zone),      text("OP/Rating", Zone), text("Race", Zone),
            text("Score", Zone), text("Win/Lose", Zone),  text("Week", EndOfLine)};
}

PrintList matchRow() {
    // The empty text items are no values to tableCells, so they take no column; Player and
    // Opponent are joined to the positioning items after them.
    return {field("Match", Zone),
            field("Rating", Zone),
            field("Player", Joined),
            PrintItem::tab(30 + kColumnsPerZone, Joined),
            field("Opponent", Joined),
            PrintItem::tab(20 + kColumnsPerZone, Joined),
            text("", Zone),
            text("", Zone),
            text("", Zone),
            field("OpRating", Zone),
            field("Race", Zone),
            field("Score", Zone),
            field("WinLose", Zone),
            field("Week", EndOfLine)};
}

PrintList playerHeader() {
    return {text("Rating", Zone),    text("Opponent", Zone), text("", Zone),
            text("OP Rating", Zone), text("Race", Zone),     text("Score", Zone),
            text("Win/Lose", Zone),  text("Week", EndOfLine)};
}

PrintList playerRow() {
    // The player's own row without the match column, so its positioning item stays at character
    // column 20.
    return {field("Rating", Zone),
            field("Opponent", Joined),
            PrintItem::tab(20, Joined),
            text("", Zone),
            text("", Zone),
            text("", Zone),
            field("OpRating", Zone),
            field("Race", Zone),
            field("Score", Zone),
            field("WinLose", Zone),
            field("Week", EndOfLine)};
}

// The title line under the report's name: the session, and the night the grid shows.
QString shownNightTitle(const ReportWindow& w) {
    // With no night shown the title is the prefix alone.
    const std::optional<NightId> shown = w.context().shownNight();
    return sessionPrefix(w, PrefixKind::WeeklyAndPlayer) +
           (shown ? QString::fromLatin1(night(*shown).dayName) : QString());
}

// The player figures with their captions, as the window shows them.
const std::pair<const char*, QString Figures::*> kStatistics[] = {
    {"Win", &Figures::wins},
    {"Lose", &Figures::losses},
    {"Percent", &Figures::percentage},
    {"% Equal", &Figures::percentageEqual},
    {"% Higher", &Figures::percentageHigher},
    {"% Lower", &Figures::percentageLower},
};

} // namespace

// The view and the team points are brought up to date before the question, so the totals printed
// are the ones the window shows; a No leaves them updated and prints nothing.
void printWeeklyReport(ReportWindow& w, PrintSetup& setup) {
    w.weeklyView();
    w.teamPoints();
    const Answer answer = prompts().message(
        {QStringLiteral("This will print the Weekly Report currently visible. Is this correct?"),
         QStringLiteral("Weekly Report"), Buttons::YesNo, Icon::None, DefaultButton::First});
    if (answer != Answer::Yes)
        return;
    const std::optional<int> copies = setup.showPrinter();
    // No copy count (the dialog gave none) ends the report before any copy.
    if (!copies)
        return;
    const QString title = QString::fromLatin1(kWeeklyTitle);
    for (int c = 1; c <= *copies; ++c) {
        // Each copy is its own document; a copy left by an early return is ended by its
        // destructor.
        ReportCopy copy(setup, c, title);
        if (!begun(copy, w, nightQuery(w, QueryId::WeeklyAll), QStringLiteral("Weekly Report")))
            return;
        const Figures& figures = w.context().figures();
        copy.printTitleBlock(title, shownNightTitle(w));
        copy.setBodyFont(12, false);
        // The body starts below the two title lines printed at kTitleTop and kSecondTitleTop.
        copy.surface().setCurrentY(frame::kBodyTop);
        copy.printAtMargin({text("Total Points", Zone), text(figures.teamPointsTotal, EndOfLine)});
        copy.printAtMargin({text("Average", Zone), text(figures.teamPointsAverage, EndOfLine)});
        copy.emptyLine();
        copy.emptyLine();
        copy.layOutTable(weeklyHeader(), weeklyRow());
        // A plain header with no empty line after it, and the rows with none between them.
        copy.printHeader(false, false);
        copy.printRows(false);
        copy.end();
        if (!reached(copy, QStringLiteral("Weekly Report")))
            return;
    }
}

void printMatchResults(ReportWindow& w, PrintSetup& setup) {
    w.weeklyView();
    const QString week =
        prompts().input({QStringLiteral("Enter the Week Number you would like to Print."),
                         QStringLiteral("Print Team Results"), QString()});
    // An empty answer ends the report; otherwise the typed week goes both into the query's values
    // and after the match prefix in the second title.
    if (week.isEmpty())
        return;
    const std::optional<int> copies = setup.showPrinter();
    if (!copies)
        return;
    const QString title = QString::fromLatin1(kMatchTitle);
    for (int c = 1; c <= *copies; ++c) {
        ReportCopy copy(setup, c, title);
        if (!begun(copy, w, nightQuery(w, QueryId::MatchesOfWeek, {week}, QueryUse::MatchReport),
                   QStringLiteral("Print Team Results")))
            return;
        copy.printTitleBlock(title, sessionPrefix(w, PrefixKind::Match) + week);
        copy.setBodyFont(12, false);
        copy.surface().setCurrentY(frame::kBodyTop);
        copy.layOutTable(matchHeader(), matchRow());
        // An empty line after the header and after each row spaces the match rows apart.
        copy.printHeader(false, true);
        copy.printRows(true);
        copy.end();
        if (!reached(copy, QStringLiteral("Print Team Results")))
            return;
    }
}

void printPlayerReport(ReportWindow& w, PrintSetup& setup) {
    const SessionContext& context = w.context();
    const Answer answer = prompts().message(
        {QStringLiteral("This will print the Player Report for the Player shown in the drop down "
                        "box") +
             QStringLiteral(" (") + context.player() + QStringLiteral(")") +
             QStringLiteral(" for the ") + context.displayName() + QStringLiteral("."),
         QStringLiteral("Player Report"), Buttons::OkCancel, Icon::None, DefaultButton::First});
    if (answer != Answer::Ok)
        return;
    const std::optional<int> copies = setup.showPrinter();
    if (!copies)
        return;
    for (int c = 1; c <= *copies; ++c) {
        // The title is built again for each copy from the player the context shows.
        const QString title = QString::fromLatin1(kPlayerTitle) + context.player();
        ReportCopy copy(setup, c, title);
        // The view and the statistics run again for every copy, before its rows are read.
        w.weeklyView();
        // The statistics write an edit still pending first: the rows printed then include it.
        w.playerStats();
        if (!begun(copy, w, nightQuery(w, QueryId::PlayerGames, {context.player()}),
                   QStringLiteral("Player Report")))
            return;
        copy.printTitleBlock(title, shownNightTitle(w));
        // A 10-point underlined body font; printHeader(true, …) underlines the header and then
        // turns underlining off for the rows.
        copy.setBodyFont(10, true);
        PrintSurface& s = copy.surface();
        s.setCurrentY(frame::kBodyTop);
        copy.layOutTable(playerHeader(), playerRow());
        copy.printHeader(true, true);
        copy.printRows(true);
        copy.closeRows();

        // The statistics, and the points if they are asked for, stay together on one page.
        const double bodyLine = s.lineHeight();
        s.setFontSize(12);
        const double statisticsLine = s.lineHeight();
        s.setFontSize(10);
        // Two empty body lines, then five 12-point lines: captions, values, and with the points an
        // empty line, Total Points and per/Match.
        copy.keepTogether(2 * bodyLine + 5 * statisticsLine);

        s.setCurrentX(frame::kLeftMargin);
        copy.emptyLine();
        s.setCurrentX(frame::kLeftMargin);
        copy.emptyLine();
        s.setCurrentX(frame::kLeftMargin);
        s.setFontSize(12);
        s.setFontUnderline(true);
        PrintList captions;
        PrintList values;
        for (const auto& [caption, value] : kStatistics) {
            // Zone between the captions and EndOfLine after the last, "% Lower", so each list
            // prints as one line.
            const Separator after = value == &Figures::percentageLower ? EndOfLine : Zone;
            captions << text(caption, after);
            values << text(context.figures().*value, after);
        }
        // Each value under its caption, however long either is.
        const QList<int> captionCells = tableCells(captions, captions);
        const QList<int> valueCells = tableCells(values, captions);
        const TableColumns columns =
            fitColumns(s, frame::kLeftMargin, {captions, values}, {captionCells, valueCells});
        // Captions underlined, then X back at the margin and underlining off before the values
        // beneath them.
        s.printInColumns(captions, captionCells, columns);
        s.setCurrentX(frame::kLeftMargin);
        s.setFontUnderline(false);
        s.printInColumns(values, valueCells, columns);

        // Asked for each copy after its statistics are printed; playerPoints() runs only on Yes,
        // before the points are read from the figures.
        const Answer points = prompts().message(
            {QStringLiteral("Do you want to print the players Points? (Usually 9-Ball only)"),
             QStringLiteral("Players Average"), Buttons::YesNo, Icon::None, DefaultButton::First});
        if (points == Answer::Yes) {
            w.playerPoints();
            copy.emptyLine();
            copy.printAtMargin(
                {text("Total Points", Zone), text(context.figures().pointsTotal, EndOfLine)});
            copy.printAtMargin(
                {text("per/Match", Zone), text(context.figures().pointsPerMatch, EndOfLine)});
            // The page-break rule is applied only after the points lines; with a No the copy ends
            // right after the statistics.
            copy.applyPageBreakRule();
        }
        copy.end();
        // Checked after end(), once it is known whether the document reached its printer or file.
        if (!reached(copy, QStringLiteral("Player Report")))
            return;
    }
}

} // namespace tallowby
