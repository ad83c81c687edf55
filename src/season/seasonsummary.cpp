#include "season/seasonsummary.h"

#include "reports/printsetup.h"

#include <algorithm>

namespace tallowby::season {

namespace {

void printAt(PrintSurface& s, double x, const QString& text) {
    s.setCurrentX(x);
    s.print({PrintItem::literal(text, Separator::Joined)});
}

// Where each column's text ends (the player's where it begins): the player's column takes what
// the figures leave.
QList<double> columnEdges(PrintSurface& s, const SeasonSummary& summary, double width) {
    QList<double> widths;
    for (qsizetype c = 0; c < summary.headings.size(); ++c) {
        double w = s.textWidth(summary.headings.at(c));
        for (const QStringList& row : summary.rows)
            w = std::max(w, s.textWidth(row.value(c)));
        widths << w;
    }
    const double gap = s.textWidth(QStringLiteral("  "));
    QList<double> edges;
    double right = width;
    for (qsizetype c = widths.size() - 1; c >= 1; --c) {
        edges.prepend(right);
        right -= widths.at(c) + gap;
    }
    edges.prepend(0);
    return edges;
}

void printRow(PrintSurface& s, const QList<double>& edges, const QStringList& texts) {
    const double y = s.currentY();
    for (qsizetype c = 0; c < edges.size(); ++c) {
        const QString text = texts.value(c);
        printAt(s, c == 0 ? edges.at(0) : edges.at(c) - s.textWidth(text), text);
        s.setCurrentY(y);
    }
    s.setCurrentY(y + s.lineHeight());
}

// An image scaled to the summary's width, its shape kept, at most maxHeight high.
double drawScaled(PrintSurface& s, const QImage& image, double maxWidth, double maxHeight) {
    if (image.isNull() || maxHeight <= 0)
        return 0;
    double width = maxWidth;
    double height = width * image.height() / image.width();
    if (height > maxHeight) {
        width *= maxHeight / height;
        height = maxHeight;
    }
    s.drawImage(QRectF(0, s.currentY(), width, height), image);
    s.setCurrentY(s.currentY() + height);
    return height;
}

// The text's words in lines no wider than width; a word wider than that has a line of its own.
QStringList wrapped(PrintSurface& s, const QString& text, double width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && s.textWidth(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

void printSeasonSummary(PrintSurface& s, const SeasonSummary& summary) {
    const double bottom = s.scaleTop() + s.scaleHeight();
    // Paper with wide margins (a file keeps half an inch on every side) is narrower than the
    // summary's width; a quarter inch short of the printable edge, figures ending right there
    // are not lost to the least difference between the printer's idea of the paper and the
    // paper's.
    const double width = std::min(kSummaryWidth, s.scaleWidth() - 360);
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(14);
    s.setFontBold(true);
    s.setCurrentY(s.scaleTop());
    printAt(s, 0, summary.title);
    s.setCurrentY(s.currentY() + s.lineHeight() * 1.5);

    s.setFontSize(9);
    const QList<double> edges = columnEdges(s, summary, width);
    printRow(s, edges, summary.headings);
    s.setFontBold(false);

    // The charts keep at least this share of the page; the rows fill the rest.
    const double chartsHeight = std::min(0.5 * s.scaleHeight(), width * 0.7);
    const double lineHeight = s.lineHeight();
    // The note may name many weeks: it takes as many lines as it needs.
    const QStringList noteLines = wrapped(s, summary.note, width);
    const double noteHeight =
        noteLines.isEmpty() ? 0 : lineHeight * (static_cast<double>(noteLines.size()) + 0.5);
    const double rowsRoom = bottom - s.currentY() - chartsHeight - noteHeight - 2 * lineHeight;
    qsizetype fit = static_cast<qsizetype>(std::max(0.0, rowsRoom / lineHeight));
    if (fit < summary.rows.size())
        fit = std::max<qsizetype>(0, fit - 1);
    for (qsizetype r = 0; r < std::min(fit, summary.rows.size()); ++r)
        printRow(s, edges, summary.rows.at(r));
    if (fit < summary.rows.size()) {
        // The line takes a row's room, so at least two rows are left out when any is.
        printAt(s, 0,
                QStringLiteral("(%1 more %2 are not shown.)")
                    .arg(summary.rows.size() - fit)
                    .arg(summary.rowsName));
        s.setCurrentY(s.currentY() + lineHeight);
    }

    s.setCurrentY(s.currentY() + lineHeight);
    const double room = bottom - s.currentY() - noteHeight;
    drawScaled(s, summary.teamChart, width, room / 2 - lineHeight / 2);
    for (const QString& line : noteLines) {
        printAt(s, 0, line);
        s.setCurrentY(s.currentY() + lineHeight);
    }
    if (!noteLines.isEmpty())
        s.setCurrentY(s.currentY() + lineHeight / 2);
    s.setCurrentY(s.currentY() + lineHeight / 2);
    drawScaled(s, summary.playerChart, width, bottom - s.currentY());
}

void printSeasonSummaryCopies(PrintSetup& setup, const SeasonSummary& summary,
                              const QString& dialogTitle) {
    printCopies(
        setup, summary.title,
        [&summary](PrintSurface& surface) { printSeasonSummary(surface, summary); }, dialogTitle);
}

} // namespace tallowby::season
