// Reports' headers and rows as tables: which column each item prints in and how wide each
// column is made from the texts that fill it.
#pragma once

#include "reports/printsurface.h"

namespace tallowby {

// The table column each item of `line` prints in, -1 for an item that takes no room.
//
// A line without positioning items counts its columns by its zone separators, one column per
// zone, as a header does. The rows that carry positioning items were padded with empty zone
// items to reach their header's columns on a grid of equal zones, and the padding does not add
// up (one zone too many in every such row); on a table it is not needed. So in such a row every
// value (a field, or a text that is not empty) takes the next column that has a heading in
// `header`, a positioning item moves on to the column its character column lies in on that
// grid (also one without a heading, never back), and values joined to the one before share its
// column.
QList<int> tableCells(const PrintList& line, const PrintList& header);

// How much room one column's texts need, in twips.
struct ColumnNeed {
    double heading = 0; // the header's text
    double widest = 0;  // the widest text of the column, the heading included
};

// What a table may take of the line.
struct TableRoom {
    double zone = 0;      // the width of a print zone, the narrowest a column is made
    double blank = 0;     // the least room between the texts of neighbouring columns
    double ellipsis = 0;  // the width of the mark of a shortened text
    double preferred = 0; // from the table's left edge to where a balanced right margin begins
    double paper = 0;     // from the table's left edge to the edge of the printable area
};

// The columns for texts that need `needs`: a zone each, or for a wider text its width and a few
// blanks. When the line would run into a right margin as wide as the left one, every column gives
// up the same share of its room beyond its text and a blank, to fit within that margin or else up
// to the edge of the paper; only when even the paper is too narrow are the widest columns cut down
// (headings last), and their texts are shortened or carried onto the lines below as they are
// printed. A column that nothing is printed in takes no room.
TableColumns layOutColumns(const QList<ColumnNeed>& needs, const TableRoom& room);

// The columns for resolved lines printed from `left` in the surface's current font; the first
// line is the header.
TableColumns fitColumns(const PrintSurface& surface, double left, const QList<PrintList>& lines,
                        const QList<QList<int>>& cells);

} // namespace tallowby
