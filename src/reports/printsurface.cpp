#include "reports/printsurface.h"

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
            // A hair's tolerance, so that a position computed as a zone's start counts as
            // lying in that zone.
            if (zone > 0)
                x_ = origin + (std::floor((x_ - origin) / zone + 1e-6) + 1) * zone;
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

void PrintSurface::drawImage(const QRectF& place, const QImage& image) {
    if (!ended_)
        imageOutput(place, image);
}

void PrintSurface::imageOutput(const QRectF&, const QImage&) {}

void PrintSurface::newPage() {
    if (ended_)
        return;
    pageEnded();
    x_ = 0;
    y_ = 0;
}

void PrintSurface::endDoc() {
    if (ended_)
        return;
    ended_ = true;
    documentEnded();
}

} // namespace tallowby
