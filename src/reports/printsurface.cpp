#include "reports/printsurface.h"

#include <algorithm>
#include <cmath>

namespace tallowby {

PrintItem PrintItem::literal(QString text, Separator after) {
    return {Kind::Text, std::move(text), 0, after};
}

PrintItem PrintItem::field(QString name, Separator after) {
    return {Kind::Field, std::move(name), 0, after};
}

PrintItem PrintItem::tab(int column, Separator after) {
    return {Kind::Column, QString(), column, after};
}

std::optional<PrintList> resolveFields(const PrintList& list, const QStringList& columns,
                                       const QVariantList& record) {
    PrintList out;
    for (const PrintItem& item : list) {
        if (item.kind != PrintItem::Kind::Field) {
            out << item;
            continue;
        }
        // Column names match without regard to case (OpRating finds OPRating).
        qsizetype c = 0;
        while (c < columns.size() && columns[c].compare(item.text, Qt::CaseInsensitive) != 0)
            ++c;
        if (c == columns.size())
            return std::nullopt;
        const QVariant& value = record.value(c);
        out << PrintItem::literal(value.isNull() ? QString() : value.toString(), item.after);
    }
    return out;
}

PrintSurface::~PrintSurface() = default;

void PrintSurface::setFontName(const QString& name) {
    font_.name = name;
    fontChanged();
}
void PrintSurface::setFontSize(double points) {
    font_.size = points;
    fontChanged();
}
void PrintSurface::setFontBold(bool on) {
    font_.bold = on;
    fontChanged();
}
void PrintSurface::setFontItalic(bool on) {
    font_.italic = on;
    fontChanged();
}
void PrintSurface::setFontUnderline(bool on) {
    font_.underline = on;
    fontChanged();
}
void PrintSurface::setFontStrikethru(bool on) {
    font_.strikethru = on;
    fontChanged();
}
void PrintSurface::setForeColor(QRgb color) {
    font_.foreColor = color;
    fontChanged();
}
void PrintSurface::setFont(const PrintFont& font) {
    font_ = font;
    fontChanged();
}

// Zones and columns count from where the list begins, so that lines started at the same margin
// line up whatever that margin is. A positioning item goes to its column on the same line, also
// when that lies behind the print position, so that the zones after it do not depend on how long
// the text before it was; but a text never starts over text the line already holds.
void PrintSurface::print(const PrintList& list) {
    if (ended_ || list.isEmpty())
        return;
    const double origin = x_;
    const double column = columnWidth();
    const double zone = column * kColumnsPerZone;
    const double blank = textWidth(QStringLiteral(" "));
    double printedTo = x_; // the end of the text printed so far on this line
    QList<QPointF> positions;
    for (const PrintItem& item : list) {
        if (item.kind == PrintItem::Kind::Column) {
            positions << QPointF(x_, y_);
            x_ = origin + (std::max(item.column, 1) - 1) * column;
        } else {
            if (!item.text.isEmpty())
                x_ = std::max(x_, printedTo);
            positions << QPointF(x_, y_);
            x_ += textWidth(item.text);
            if (!item.text.isEmpty())
                printedTo = x_;
        }
        switch (item.after) {
        case Separator::Zone:
            // A text that ends right at a zone's start would touch the next one: it keeps a
            // blank's room. A hair's tolerance, so that a position computed as a zone's start
            // counts as lying in that zone.
            if (zone > 0) {
                const double end =
                    x_ + (item.kind == PrintItem::Kind::Text && !item.text.isEmpty() ? blank : 0);
                x_ = origin + (std::floor((end - origin) / zone + 1e-6) + 1) * zone;
            }
            break;
        case Separator::Joined:
            break;
        case Separator::EndOfLine:
            x_ = 0;
            printedTo = 0;
            y_ += lineHeight();
            break;
        }
    }
    output(list, positions);
}

void PrintSurface::printInColumns(const PrintList& list, const QList<int>& cells,
                                  const TableColumns& columns, Overflow overflow) {
    if (ended_ || list.isEmpty())
        return;
    const double origin = x_;
    const double line = lineHeight();
    PrintList shown = list;
    QList<QPointF> positions;
    PrintList below; // the pieces of wrapped texts on the lines under this one
    QList<QPointF> belowPositions;
    int lines = 1;
    int current = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int cell = cells.value(i, -1);
        const bool placed = cell >= 0 && cell < columns.starts.size();
        if (placed && cell != current) {
            x_ = origin + columns.starts[cell];
            current = cell;
        }
        if (placed && list[i].kind == PrintItem::Kind::Text) {
            const double start = origin + columns.starts[cell];
            const double width = columns.widths.value(cell);
            const QStringList pieces = overflow == Overflow::Wrap
                                           ? wrapped(list[i].text, start + width - x_, width)
                                           : QStringList{fitted(list[i].text, start + width - x_)};
            shown[i].text = pieces.value(0);
            for (qsizetype p = 1; p < pieces.size(); ++p) {
                below << PrintItem::literal(pieces[p], Separator::Joined);
                belowPositions << QPointF(start, y_ + p * line);
            }
            lines = std::max(lines, static_cast<int>(pieces.size()));
        }
        positions << QPointF(x_, y_);
        if (placed && list[i].kind == PrintItem::Kind::Text)
            x_ += textWidth(shown[i].text);
        if (list[i].after == Separator::EndOfLine) {
            x_ = 0;
            y_ += lines * line;
            lines = 1;
        }
    }
    output(shown + below, positions + belowPositions);
}

QStringList PrintSurface::wrapped(const QString& text, double firstRoom, double room) const {
    QStringList pieces;
    QString rest = text;
    double width = firstRoom;
    // A hair's tolerance, as fitted() has.
    while (textWidth(rest) > width + 1e-6) {
        qsizetype fits = 1;
        qsizetype tooLong = rest.size();
        while (tooLong - fits > 1) {
            const qsizetype middle = (fits + tooLong) / 2;
            if (textWidth(rest.left(middle)) <= width + 1e-6)
                fits = middle;
            else
                tooLong = middle;
        }
        if (fits < rest.size() && rest.at(fits - 1).isHighSurrogate())
            fits = fits > 1 ? fits - 1 : fits + 1;
        qsizetype cut = fits;
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fits);
        if (blank > 0)
            cut = blank;
        QString piece = rest.left(cut);
        while (!piece.isEmpty() && piece.back().isSpace())
            piece.chop(1);
        rest = rest.mid(cut);
        while (!rest.isEmpty() && rest.front().isSpace())
            rest.remove(0, 1);
        if (!piece.isEmpty() || pieces.isEmpty())
            pieces << piece;
        width = room;
        if (rest.isEmpty())
            return pieces;
    }
    pieces << rest;
    return pieces;
}

QString PrintSurface::fitted(const QString& text, double room) const {
    // A hair's tolerance: a column made exactly as wide as its widest text holds it.
    if (textWidth(text) <= room + 1e-6)
        return text;
    // The longest beginning that fits with the ellipsis after it.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (textWidth(text.left(middle) + kEllipsis) <= room + 1e-6)
            fits = middle;
        else
            tooLong = middle;
    }
    QString kept = text.left(fits);
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    return kept + kEllipsis;
}

void PrintSurface::drawImage(const QRectF& place, const QImage& image) {
    if (!ended_)
        imageOutput(place, image);
}

void PrintSurface::imageOutput(const QRectF&, const QImage&) {}

void PrintSurface::newPage() {
    if (ended_)
        return;
    pageEnded();
    page_ = ++pages_;
    x_ = 0;
    y_ = 0;
}

void PrintSurface::turnToPage(int page) {
    page_ = std::clamp(page, 1, pages_);
}

void PrintSurface::endDoc() {
    if (ended_)
        return;
    ended_ = true;
    documentEnded();
}

} // namespace tallowby
