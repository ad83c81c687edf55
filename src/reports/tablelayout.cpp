#include "reports/tablelayout.h"

#include <algorithm>
#include <numeric>

namespace tallowby {

namespace {

constexpr double kEdge = 360; // a quarter of an inch

bool isValue(const PrintItem& item) {
    return item.kind == PrintItem::Kind::Field ||
           (item.kind == PrintItem::Kind::Text && !item.text.isEmpty());
}

QList<int> zoneCells(const PrintList& line) {
    QList<int> cells;
    int cell = 0;
    for (const PrintItem& item : line) {
        cells << (item.kind == PrintItem::Kind::Column ? -1 : cell);
        if (item.after == Separator::Zone)
            ++cell;
    }
    return cells;
}

double sum(const QList<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// Each width at most `cap` but never below its floor.
QList<double> capped(const QList<double>& widths, const QList<double>& floors, double cap) {
    QList<double> out;
    for (qsizetype c = 0; c < widths.size(); ++c)
        out << std::max(floors[c], std::min(widths[c], cap));
    return out;
}

// The widths cut down from the widest on until they fit `room`, none below its floor.
QList<double> cutToFit(const QList<double>& widths, const QList<double>& floors, double room) {
    if (widths.isEmpty())
        return widths;
    double low = 0;
    double high = *std::max_element(widths.begin(), widths.end());
    for (int i = 0; i < 60; ++i) {
        const double middle = (low + high) / 2;
        (sum(capped(widths, floors, middle)) <= room ? low : high) = middle;
    }
    return capped(widths, floors, low);
}

} // namespace

QList<int> tableCells(const PrintList& line, const PrintList& header) {
    if (std::none_of(line.begin(), line.end(),
                     [](const PrintItem& i) { return i.kind == PrintItem::Kind::Column; }))
        return zoneCells(line);
    QList<bool> headed;
    const QList<int> headerCells = zoneCells(header);
    for (qsizetype i = 0; i < header.size(); ++i) {
        const int c = headerCells[i];
        if (c < 0)
            continue;
        headed.resize(std::max<qsizetype>(headed.size(), c + 1));
        headed[c] = headed[c] || isValue(header[i]);
    }

    QList<int> cells;
    int next = 0;     // the first column no value has taken yet
    int current = -1; // the column of the last value
    bool movedTo = false;
    bool joinedToLast = false;
    for (const PrintItem& item : line) {
        int cell = -1;
        if (item.kind == PrintItem::Kind::Column) {
            const int target = (std::max(item.column, 1) - 1) / kColumnsPerZone;
            if (target > current) {
                next = target;
                movedTo = true;
            }
        } else if (isValue(item)) {
            if (joinedToLast && !movedTo) {
                cell = current;
            } else {
                while (!movedTo && next < headed.size() && !headed[next])
                    ++next;
                cell = current = next++;
                movedTo = false;
            }
        }
        if (cell >= 0 || item.kind == PrintItem::Kind::Column)
            joinedToLast = cell >= 0 && item.after == Separator::Joined;
        cells << cell;
    }
    return cells;
}

TableColumns layOutColumns(const QList<ColumnNeed>& needs, const TableRoom& room) {
    qsizetype last = needs.size() - 1; // the last column with a text in it
    while (last >= 0 && needs[last].widest <= 0)
        --last;
    // What each column needs with a blank after it, and what it would have on the zones, where
    // a wider text keeps a few blanks after it to read easily.
    QList<double> least, zoned, headings, marks;
    for (qsizetype c = 0; c < needs.size(); ++c) {
        const bool used = needs[c].widest > 0;
        const bool inner = used && c < last;
        least << (used ? needs[c].widest + (inner ? room.blank : 0) : 0);
        zoned << (inner ? std::max(room.zone, needs[c].widest + 3 * room.blank) : least.back());
        headings << (used ? std::min(least.back(), needs[c].heading + (inner ? room.blank : 0))
                          : 0);
        marks << (used ? std::min(least.back(), room.ellipsis + (inner ? room.blank : 0)) : 0);
    }

    // Too wide for the room: every column gives up the same share of what its text does not
    // need, so that the blanks between the columns stay alike.
    const auto shared = [&](double width) {
        const double spare = sum(zoned) - sum(least);
        const double share = spare > 0 ? std::min(1.0, (width - sum(least)) / spare) : 1.0;
        QList<double> out;
        for (qsizetype c = 0; c < needs.size(); ++c)
            out << least[c] + (zoned[c] - least[c]) * share;
        return out;
    };
    QList<double> widths;
    const double preferred = std::min(room.preferred, room.paper);
    if (sum(zoned) <= preferred) {
        widths = zoned;
    } else if (sum(least) <= preferred) {
        widths = shared(preferred);
    } else if (sum(least) <= room.paper) {
        widths = shared(room.paper);
    } else if (sum(headings) <= room.paper) {
        widths = cutToFit(least, headings, room.paper);
    } else {
        widths = cutToFit(least, marks, room.paper);
    }

    TableColumns columns;
    double start = 0;
    for (qsizetype c = 0; c < needs.size(); ++c) {
        columns.starts << start;
        columns.widths << std::max(0.0, widths[c] - (c < last ? room.blank : 0));
        start += widths[c];
    }
    return columns;
}

TableColumns fitColumns(const PrintSurface& surface, double left, const QList<PrintList>& lines,
                        const QList<QList<int>>& cells) {
    QList<ColumnNeed> needs;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QList<double> widths;
        for (qsizetype i = 0; i < lines[l].size(); ++i) {
            const int c = cells[l].value(i, -1);
            if (c < 0 || lines[l][i].kind != PrintItem::Kind::Text)
                continue;
            widths.resize(std::max<qsizetype>(widths.size(), c + 1));
            widths[c] += surface.textWidth(lines[l][i].text);
        }
        needs.resize(std::max(needs.size(), widths.size()));
        for (qsizetype c = 0; c < widths.size(); ++c) {
            if (l == 0)
                needs[c].heading = widths[c];
            needs[c].widest = std::max(needs[c].widest, widths[c]);
        }
    }
    TableRoom room;
    room.zone = surface.columnWidth() * kColumnsPerZone;
    room.blank = surface.textWidth(QStringLiteral(" "));
    room.ellipsis = surface.textWidth(QString(kEllipsis));
    // A text right at the edge of what the printer says it can print is lost to the least
    // difference between the printer's idea of the paper and the paper's.
    room.paper = surface.scaleWidth() - kEdge - left;
    // As wide a margin on the right as on the left, where the paper has it.
    room.preferred = surface.scaleWidth() - 2 * left;
    return layOutColumns(needs, room);
}

} // namespace tallowby
