/*
 * Lays out the one-page line-up sheet from top to bottom on a PrintSurface. It moves currentY by
 * multiples of the line height and places each text by setting currentX before printing a single
 * joined literal. The heading row and each player's row print their cells at fixed fractions of
 * the usable width, all at the same Y. The totals, a write-in line for the team score and the
 * small-print basis follow. percentText and winsText are the shared formats for a chance and for
 * expected wins.
 */
#include "lineup/lineupsheet.h"

#include <algorithm>
#include <cmath>

namespace tallowby::lineup {

namespace {

// Only X is set here, so callers choose the line through currentY.
void printAt(PrintSurface& s, double x, const QString& text) {
    s.setCurrentX(x);
    s.print({PrintItem::literal(text, Separator::Joined)});
}

// lines may be fractional; 1.5 leaves half a line of extra space.
void nextLine(PrintSurface& s, double lines = 1) {
    s.setCurrentY(s.currentY() + s.lineHeight() * lines);
}

// A blank to write a score on.
const QString kWriteIn = QStringLiteral("______________");

} // namespace

// std::lround rounds halves away from zero, so a chance of 0.625 prints as "63%".
QString percentText(double chance) {
    return QStringLiteral("%1%").arg(std::lround(chance * 100));
}

// Always two decimals: 2.7 becomes "2.70".
QString winsText(double wins) {
    return QString::number(wins, 'f', 2);
}

void printLineUpSheet(PrintSurface& s, const LineUpSheet& sheet) {
    // On a surface narrower than the cap plus 360, the width follows the surface: a scaleWidth of
    // 8000 gives 7640.
    const double width = std::min(9360.0, s.scaleWidth() - 360); // six and a half inches
    s.setFontName(QStringLiteral("Arial"));
    s.setCurrentY(s.scaleTop());
    s.setFontSize(16);
    s.setFontBold(true);
    printAt(s, 0, QStringLiteral("Line-up"));
    nextLine(s);
    s.setFontSize(11);
    s.setFontBold(false);
    printAt(s, 0, s.fitted(sheet.title, width));
    nextLine(s);
    printAt(s, 0,
            s.fitted(
                QStringLiteral("Against: %1")
                    .arg(sheet.opponent.isEmpty() ? QStringLiteral("(not known)") : sheet.opponent),
                width));
    nextLine(s, 2);

    // Name, rating, chance, then the score and the result to be written in.
    const QList<double> starts{0, width * 0.42, width * 0.54, width * 0.66, width * 0.88};
    // These five headings line up with the five cells printed for each player below. With a width
    // of 9360 the columns start at 0, about 3931, 5054, 6178 and 8237.
    const QStringList headings{QStringLiteral("Player"), QStringLiteral("Rating"),
                               QStringLiteral("Chance"), QStringLiteral("Score"),
                               QStringLiteral("W/L")};
    s.setFontBold(true);
    // Y is reset before each cell, so every heading sits on the same line, whatever printing one
    // cell does to currentY.
    const double headingY = s.currentY();
    for (qsizetype c = 0; c < headings.size(); ++c) {
        s.setCurrentY(headingY);
        printAt(s, starts[c], headings[c]);
    }
    s.setFontBold(false);
    nextLine(s, 1.5);
    for (const SheetPlayer& p : sheet.players) {
        const double y = s.currentY();
        // The name is fitted to its column less a 120-unit gap, so a long name cannot run into the
        // rating.
        const QStringList cells{s.fitted(p.name, starts[1] - starts[0] - 120),
                                QString::number(p.rating), percentText(p.chance), kWriteIn,
                                QStringLiteral("____")};
        for (qsizetype c = 0; c < cells.size(); ++c) {
            s.setCurrentY(y);
            printAt(s, starts[c], cells[c]);
        }
        // Back to the row's top and then two lines down, leaving room beneath each row to write a
        // score.
        s.setCurrentY(y);
        nextLine(s, 2);
    }

    nextLine(s);
    printAt(s, 0,
            QStringLiteral("Total rating %1 of the cap of %2")
                .arg(sheet.totalRating)
                .arg(sheet.ratingCap));
    nextLine(s);
    printAt(s, 0,
            QStringLiteral("Rated %1 or more: %2 of at most %3")
                .arg(sheet.highRating)
                .arg(sheet.highRated)
                .arg(sheet.maxHighRated));
    nextLine(s);
    printAt(s, 0,
            QStringLiteral("Expected wins: %1 of %2")
                .arg(winsText(sheet.expectedWins))
                .arg(sheet.players.size()));
    nextLine(s, 2);
    printAt(s, 0, QStringLiteral("Team score: %1").arg(kWriteIn));
    nextLine(s, 3);
    s.setFontSize(8);
    // The basis is printed last, in the smallest font, wrapped to the sheet's width.
    for (const QString& line : s.wrapped(sheet.basis, width, width)) {
        printAt(s, 0, line);
        nextLine(s);
    }
}

} // namespace tallowby::lineup
