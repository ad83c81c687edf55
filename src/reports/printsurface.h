// The drawing surface a report prints on: fonts, the print position and print lists, in twips.
#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/status.h"

#include <optional>

class QImage;

namespace tallowby {

// What follows an item of a print list.
enum class Separator {
    Zone,      // the next item starts at the next print zone
    Joined,    // the next item starts where this one ended
    EndOfLine, // back to the left edge, one line lower
};

// One item of a print list: a text, a field of the current record, or a move to a column.
struct PrintItem {
    enum class Kind { Text, Field, Column };
    Kind kind = Kind::Text;
    QString text; // the text, or the name of the field
    int column = 0;
    Separator after = Separator::EndOfLine;

    static PrintItem literal(QString text, Separator after);
    static PrintItem field(QString name, Separator after);
    static PrintItem tab(int column, Separator after);

    bool operator==(const PrintItem&) const = default;
};

using PrintList = QList<PrintItem>;

// The list with every field replaced by the text of its value in the record (a field without a
// value gives an empty text); nothing when a field names no column, so the list is not printed.
std::optional<PrintList> resolveFields(const PrintList& list, const QStringList& columns,
                                       const QVariantList& record);

struct PrintFont {
    QString name;
    double size = 0; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
    QRgb foreColor = qRgb(0, 0, 0);

    bool operator==(const PrintFont&) const = default;
};

// Print zones are this many columns wide; a column is the current font's average character width.
inline constexpr int kColumnsPerZone = 14;

// The columns of a table in place of the print zones: where each begins, from the left edge its
// lines start at, and the room its texts may take (a longer text is shortened with an ellipsis).
struct TableColumns {
    QList<double> starts;
    QList<double> widths;

    bool operator==(const TableColumns&) const = default;
};

// What ends a text that had to be shortened to fit its column.
inline constexpr QChar kEllipsis = QChar(0x2026);

// Positions are twips from the top left of the printable area. A font setting holds for all later
// output until it is changed.
class PrintSurface {
public:
    virtual ~PrintSurface();

    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontStrikethru(bool on);
    void setForeColor(QRgb color);
    void setFont(const PrintFont& font); // every setting at once
    const PrintFont& font() const { return font_; }

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    virtual double textWidth(const QString& text) const = 0;
    virtual double scaleTop() const = 0;
    virtual double scaleHeight() const = 0;
    virtual double scaleWidth() const = 0;
    // The height of a line and the width of a column of the print zones, in the current font.
    virtual double lineHeight() const = 0;
    virtual double columnWidth() const = 0;

    // Prints the items from the print position; fields must have been resolved. Zone separators
    // move on to the next print zone that leaves at least a blank after the text.
    void print(const PrintList& list);
    // What becomes of a text longer than its column: shortened with an ellipsis, or carried on
    // in the same column on the lines below, the line then ending below the lowest of them.
    enum class Overflow { Shorten, Wrap };
    // Prints the items as a line of a table whose left edge is the print position: item i in
    // column cells[i] (-1: nowhere, it takes no room), the items of a column one after another.
    void printInColumns(const PrintList& list, const QList<int>& cells, const TableColumns& columns,
                        Overflow overflow = Overflow::Shorten);
    // The text as it fits into `room`: whole, or cut and ended with an ellipsis.
    QString fitted(const QString& text, double room) const;
    // The text in pieces, the first no wider than `firstRoom` and each after it no wider than
    // `room`, broken after a blank where there is one (the blank dropped), else between two
    // characters; a piece holds at least one character.
    QStringList wrapped(const QString& text, double firstRoom, double room) const;

    // Draws an image scaled into a rectangle, in twips; a surface that cannot draw one skips it.
    void drawImage(const QRectF& place, const QImage& image);

    // Ends the page; output goes on at the top of the next one.
    void newPage();
    int page() const { return page_; }   // the page output goes to, from 1
    int pages() const { return pages_; } // the pages begun so far
    // Later output goes to an earlier page (1 to pages()), so that a page can be given what is
    // known only once the last one is done, such as the number of pages.
    void turnToPage(int page);
    // Ends the document and hands it to the printer; later output is ignored.
    void endDoc();
    bool ended() const { return ended_; }
    // Whether the ended document reached its destination, and if not, why.
    const Status& outcome() const { return outcome_; }

protected:
    virtual void fontChanged() {}
    // One laid-out print list: positions[i] is where items[i] begins.
    virtual void output(const PrintList& items, const QList<QPointF>& positions) = 0;
    virtual void imageOutput(const QRectF& place, const QImage& image);
    virtual void pageEnded() = 0;
    virtual void documentEnded() = 0;
    void setOutcome(Status outcome) { outcome_ = std::move(outcome); }

private:
    PrintFont font_;
    double x_ = 0;
    double y_ = 0;
    bool ended_ = false;
    int page_ = 1;
    int pages_ = 1;
    Status outcome_;
};

} // namespace tallowby
