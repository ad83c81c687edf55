#include "reports/qtprintsurface.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <cmath>

namespace tallowby {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;

// The average character width as fonts once defined it: the lower-case letters and the blank,
// weighted by how often they occur in English text (per thousand). Computed from the glyphs'
// advances, it is the same for every font with Arial's metrics, whereas the average stored in a
// font file depends on which glyphs the font happens to hold.
struct LetterWeight {
    char letter;
    int weight;
};
constexpr LetterWeight kLetterWeights[] = {
    {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14},
    {'h', 42}, {'i', 63}, {'j', 3},  {'k', 6},  {'l', 35},  {'m', 20}, {'n', 56},
    {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49}, {'s', 56},  {'t', 71}, {'u', 31},
    {'v', 10}, {'w', 18}, {'x', 3},  {'y', 18}, {'z', 2},   {' ', 166}};

} // namespace

QtPrintSurface::QtPrintSurface(QPrinter* printer) : printer_(printer) {
    font_ = qtFont(font());
    if (painter_.begin(printer_)) {
        const double scale = printer_->resolution() / kTwipsPerInch;
        painter_.scale(scale, scale);
        painter_.setFont(font_);
    }
}

QtPrintSurface::~QtPrintSurface() {
    if (painter_.isActive())
        painter_.end();
}

QFont QtPrintSurface::qtFont(const PrintFont& f) {
    QFont q(f.name.isEmpty() ? QStringLiteral("Arial") : f.name);
    // Whole twips: every size the reports use (and any of a twentieth of a point) is exact.
    q.setPixelSize(
        std::max(1, static_cast<int>(std::lround((f.size > 0 ? f.size : 10) * kTwipsPerPoint))));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikethru);
    // Widths on paper follow the font's design, not a screen's pixel grid.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    return q;
}

double QtPrintSurface::textWidth(const QString& text) const {
    return QFontMetricsF(font_).horizontalAdvance(text);
}

double QtPrintSurface::scaleHeight() const {
    return printer_->pageRect(QPrinter::Inch).height() * kTwipsPerInch;
}

double QtPrintSurface::scaleWidth() const {
    return printer_->pageRect(QPrinter::Inch).width() * kTwipsPerInch;
}

double QtPrintSurface::lineHeight() const {
    return QFontMetricsF(font_).lineSpacing();
}

double QtPrintSurface::columnWidth() const {
    const QFontMetricsF metrics(font_);
    double sum = 0;
    int weights = 0;
    for (const LetterWeight& lw : kLetterWeights) {
        sum += lw.weight * metrics.horizontalAdvance(QLatin1Char(lw.letter));
        weights += lw.weight;
    }
    return sum / weights;
}

void QtPrintSurface::fontChanged() {
    font_ = qtFont(font());
    if (painter_.isActive())
        painter_.setFont(font_);
}

void QtPrintSurface::output(const PrintList& items, const QList<QPointF>& positions) {
    if (!painter_.isActive())
        return;
    painter_.setPen(QColor::fromRgb(font().foreColor));
    const double ascent = QFontMetricsF(font_).ascent();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].kind == PrintItem::Kind::Text && !items[i].text.isEmpty())
            painter_.drawText(QPointF(positions[i].x(), positions[i].y() + ascent), items[i].text);
    }
}

void QtPrintSurface::imageOutput(const QRectF& place, const QImage& image) {
    if (painter_.isActive())
        painter_.drawImage(place, image);
}

void QtPrintSurface::pageEnded() {
    if (painter_.isActive())
        printer_->newPage();
}

void QtPrintSurface::documentEnded() {
    if (painter_.isActive())
        painter_.end();
}

} // namespace tallowby
