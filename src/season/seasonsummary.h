// The one-page season summary: title, standings and the two charts, on a print surface.
#pragma once

#include "reports/printsurface.h"

namespace tallowby {
class PrintSetup;
}

#include <QImage>
#include <QStringList>

namespace tallowby::season {

struct SeasonSummary {
    QString title;
    QStringList headings;
    QList<QStringList> rows; // in the order shown
    QString note;            // under the team chart: the weeks without a number, if any
    // What the rows stand for, in the line that tells of rows left off the page.
    QString rowsName = QStringLiteral("players");
    QImage teamChart;
    QImage playerChart;
};

// Lays the summary out on one page of the surface, from its top; standings that would push the
// charts off the page end with a line that tells how many were left out.
void printSeasonSummary(PrintSurface& surface, const SeasonSummary& summary);
// The summary through the setup's dialog, one document for each copy it asks for.
void printSeasonSummaryCopies(PrintSetup& setup, const SeasonSummary& summary,
                              const QString& dialogTitle);

// The widest the summary is laid out: within the printable width of Letter and A4 paper on a
// printer; narrower paper areas get their own width.
inline constexpr double kSummaryWidth = 10800; // twips

} // namespace tallowby::season
