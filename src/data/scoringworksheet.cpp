// The scoring form as a Lotus 1-2-3 worksheet (.wks), the plain format every spreadsheet
// program reads: a few record types, each a type, a length and its bytes, little-endian.
#include "data/scoringsheet.h"

#include <QtEndian>

namespace tallowby {

namespace {

// Type codes that open each record. record() writes the code as two little-endian bytes, followed
// by the data's length and the data.
enum Record : quint16 {
    BeginningOfFile = 0x0000,
    EndOfFile = 0x0001,
    Range = 0x0006,
    ColumnWidth = 0x0008,
    Integer = 0x000D,
    Label = 0x000F,
};

constexpr quint16 kWorksheetVersion = 0x0404; // the .wks release
constexpr quint8 kDefaultFormat = 0xFF;       // the sheet's default format, as 1-2-3 writes it

// Builds the whole file in memory. The constructor writes the opening records, each later call
// appends one record in call order, and finish appends the end record and returns the bytes, so it
// must be the last call.
class Worksheet {
public:
    // Readers expect the range that holds data right after the beginning.
    Worksheet(int lastColumn, int lastRow) {
        record(BeginningOfFile, le16(kWorksheetVersion));
        record(Range, le16(0) + le16(0) + le16(lastColumn) + le16(lastRow));
    }

    void columnWidth(int column, int characters) {
        // The width is a single byte, so a width above 255 keeps only its low byte.
        record(ColumnWidth, le16(column) + QByteArray(1, static_cast<char>(characters)));
    }
    void label(int column, int row, const char* text) {
        // The apostrophe aligns the label to the left; labels end with a zero byte.
        record(Label, cell(column, row) + '\'' + QByteArray(text) + '\0');
    }
    void integer(int column, int row, int value) {
        record(Integer, cell(column, row) + le16(value));
    }

    QByteArray finish() {
        record(EndOfFile, {});
        return bytes_;
    }

private:
    // Only the low 16 bits survive: 70000 is written as 4464, and -1 as 0xFFFF.
    static QByteArray le16(int value) {
        char b[2];
        qToLittleEndian<quint16>(static_cast<quint16>(value), b);
        return QByteArray(b, 2);
    }
    // A cell address is five bytes: the format byte, then the column and the row, two bytes each.
    static QByteArray cell(int column, int row) {
        return QByteArray(1, static_cast<char>(kDefaultFormat)) + le16(column) + le16(row);
    }
    // An Integer record at a cell carries 5 address bytes plus 2 value bytes, so it takes 2 + 2 +
    // 7 = 11 bytes in all.
    void record(Record type, const QByteArray& data) {
        bytes_ += le16(type) + le16(static_cast<int>(data.size())) + data;
    }

    QByteArray bytes_;
};

// The headings sit on row 5 and matches 1 to 5 on rows 6 to 10, which puts the totals on row 11
// and the captain lines on row 19, the last row.
constexpr int kMatches = 5;
constexpr int kColumns = 11;
constexpr int kTotalsRow = 6 + kMatches;
constexpr int kLastRow = kTotalsRow + 8;

} // namespace

QByteArray scoringWorksheetWks() {
    // The declared range, columns 0 to 10 and rows 0 to 19, covers every cell written below.
    Worksheet sheet(kColumns - 1, kLastRow);
    // Widths are in characters, one for each heading column in the same order.
    const int widths[kColumns] = {7, 16, 7, 7, 14, 7, 16, 7, 14, 7, 10};
    for (int c = 0; c < kColumns; ++c)
        sheet.columnWidth(c, widths[c]);

    sheet.label(0, 0, "Tallowby Scoring Form");
    sheet.label(0, 2, "Session:");
    sheet.label(3, 2, "Night:");
    sheet.label(6, 2, "Week:");
    sheet.label(8, 2, "Date:");
    sheet.label(0, 3, "Our team:");
    sheet.label(6, 3, "Opposing team:");

    const char* headings[kColumns] = {"Match",     "Player", "Rating",   "Race",
                                      "Games won", "Score",  "Opponent", "Rating",
                                      "Games won", "Score",  "Win/Lose"};
    for (int c = 0; c < kColumns; ++c)
        sheet.label(c, 5, headings[c]);
    // Match numbers are stored as integers, not labels, in column 0.
    for (int match = 1; match <= kMatches; ++match) {
        sheet.integer(0, 5 + match, match);
        sheet.label(10, 5 + match, "W   L");
    }
    const int totals = kTotalsRow;
    sheet.label(0, totals, "Team totals");
    sheet.label(6, totals, "Opposing team totals");
    sheet.label(10, totals, "W __ L __");

    sheet.label(0, totals + 2, "Week");
    sheet.label(1, totals + 2, "Opponent");
    sheet.label(2, totals + 2, "Score");

    sheet.label(0, totals + 5,
                "Circle W or L for our player in every match. Race: the games "
                "each player needs, for example 5-4.");
    sheet.label(0, totals + 6,
                "Enter each match in Edit Games and the night's result in Edit "
                "Weekly; write the Week the same way in both.");
    sheet.label(0, totals + 8, "Captain:");
    sheet.label(6, totals + 8, "Opposing captain:");
    return sheet.finish();
}

} // namespace tallowby
