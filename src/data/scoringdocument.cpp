// The scoring form as a word-processor document (RTF), laid out like the HTML sheet.
#include "data/scoringsheet.h"

#include <QStringList>

namespace tallowby {

namespace {

// The number of match rows on the form; the HTML sheet also prints five.
constexpr int kMatches = 5;
constexpr int kGameBoxes = 11; // as on the HTML sheet: enough for the longest race

// Widths are in twips (1440 to the inch). The eleven widths add up to 14000, which stays inside
// the 14400 of ten inches.
struct Column {
    const char* heading;
    int width; // twips
};

// Ten inches of landscape Letter or A4 less half-inch margins.
const Column kMatchColumns[] = {
    {"Match", 700},      {"Player", 1900}, {"Rating", 800},    {"Race", 800},
    {"Games won", 2300}, {"Score", 800},   {"Opponent", 1900}, {"Rating", 800},
    {"Games won", 2300}, {"Score", 800},   {"Win/Lose", 900},
};

// One table row: every cell framed, at least minHeight twips high, texts already in RTF.
QByteArray row(const QList<int>& widths, const QStringList& cells, int minHeight, bool bold) {
    // \trrh with a positive value makes minHeight a least height, so a row grows when its text
    // needs more room. \trgaph60 leaves 60 twips of space on each side of a cell's text.
    QByteArray out = "\\trowd\\trgaph60\\trrh" + QByteArray::number(minHeight) + "\n";
    int right = 0;
    // \cellx takes each cell's right edge measured from the row's left edge, so the widths are
    // added up. For the match columns the edges are 700, 2600, 3400 and so on up to 14000.
    for (int w : widths) {
        right += w;
        out += "\\clvertalc\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
               "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               QByteArray::number(right) + "\n";
    }
    out += "\\pard\\intbl";
    out += bold ? "\\b " : "\\b0 ";
    // toLatin1 turns any character it cannot hold into "?", so cells must already be RTF in
    // Latin-1. They also need one text per width; every call here passes as many cells as widths.
    for (const QString& c : cells)
        out += c.toLatin1() + "\\cell ";
    // \b0 before \row keeps the bold of a heading row from spilling into the paragraphs after it.
    out += "\\b0\\row\n";
    return out;
}

QString gameBoxes() {
    QString boxes;
    for (int i = 0; i < kGameBoxes; ++i)
        boxes += QStringLiteral("\\u9744?"); // a ballot box; "?" where it cannot be drawn
    // \fs counts half-points: the boxes print at 13pt, as on the HTML sheet, and the cell then
    // returns to the 10pt of the rest of the table.
    return QStringLiteral("\\fs26 %1\\fs20 ").arg(boxes);
}

} // namespace

QByteArray scoringDocumentRtf() {
    // The paper is 15840 by 12240 twips, which is 11 by 8.5 inches, set to landscape. The 720-twip
    // margins are half an inch.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
                     "{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                     "{\\info{\\title Tallowby Scoring Form}}\n"
                     "\\paperw15840\\paperh12240\\margl720\\margr720\\margt720\\margb720"
                     "\\landscape\\viewkind1\n"
                     "\\pard\\plain\\f0\\fs36\\b Tallowby Scoring Form\\b0\\par\n"
                     "\\pard\\fs22\\sb120 Session: ______________________\\tab "
                     "Night: ______________________\\tab Week: __________\\tab "
                     "Date: ______________\\par\n"
                     "\\pard\\sb120\\sa200 Our team: ______________________________________"
                     "\\tab Opposing team: ______________________________________\\par\n"
                     "\\pard\\fs20\n";

    QList<int> widths;
    QStringList headings;
    for (const Column& c : kMatchColumns) {
        widths << c.width;
        headings << QLatin1String(c.heading);
    }
    rtf += row(widths, headings, 400, true);
    for (int match = 1; match <= kMatches; ++match) {
        QStringList cells{
            QString::number(match), {}, {}, {}, gameBoxes(), {}, {}, {}, gameBoxes(), {},
            QStringLiteral("W   L")};
        rtf += row(widths, cells, 620, false);
    }
    // The totals label spans the first five match columns (6500 twips). The opposing label spans
    // Opponent, Rating and Games won (5000 twips). With 800, 800 and 900 the row ends at 14000, as
    // the match rows do. These sums must be changed by hand whenever kMatchColumns changes.
    const int leftTotals = 700 + 1900 + 800 + 800 + 2300;
    const int rightTotals = 1900 + 800 + 2300;
    rtf += row({leftTotals, 800, rightTotals, 800, 900},
               {QStringLiteral("Team totals"),
                {},
                QStringLiteral("Opposing team totals"),
                {},
                QStringLiteral("W __ L __")},
               560, true);

    rtf += "\\pard\\sb240\\par\n";
    // The weekly table is 7200 twips, five inches wide, with one heading row and one blank row to
    // write in.
    rtf += row({1600, 4400, 1200},
               {QStringLiteral("Week"), QStringLiteral("Opponent"), QStringLiteral("Score")}, 400,
               true);
    rtf += row({1600, 4400, 1200}, {{}, {}, {}}, 500, false);

    rtf += "\\pard\\sb200\\fs17 Circle W or L for our player in every match. Race: the games each "
           "player needs, for example 5-4. Enter each match in Edit Games (Match, Player, Rating, "
           "Opponent, Rating, Race, Score, Win/Lose, Week) and the night's result in Edit Weekly "
           "(Week, Opponent, Score); the Week must be written the same way in both.\\par\n"
           "\\pard\\sb480\\fs20\\tx7200 ______________________________________\\tab "
           "______________________________________\\par\n"
           "\\pard\\tx7200 Captain\\tab Opposing captain\\par\n"
           "}\n";
    return rtf;
}

} // namespace tallowby
