#include "reports/qtprintsurface.h"

#include "maintenance/safecopy.h"
#include "reports/pdfauthor.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tallowby {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;
constexpr qint64 kChunkSize = 64 * 1024;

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

// Writes in chunks and checks every count: a full disk can take part of a write.
Status writeAll(QFile& out, const QByteArray& bytes, const QString& target) {
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 put =
            out.write(bytes.constData() + done, std::min(kChunkSize, bytes.size() - done));
        if (put <= 0)
            return Status::failure(
                QStringLiteral("Writing \"%1\" failed: %2")
                    .arg(QDir::toNativeSeparators(target),
                         out.error() != QFileDevice::NoError
                             ? out.errorString()
                             : QStringLiteral("the disk took only part of the file.")));
        done += put;
    }
    return {};
}

// The glyphs of a text in a font, placed from a baseline at 0. Shaping a text costs more than
// drawing it, and a report prints the same few texts (ratings, results, weeks, names) on every
// page, so each is shaped once per font.
QList<QGlyphRun> glyphRuns(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<qreal>::max());
    line.setPosition(QPointF(0, -line.ascent()));
    layout.endLayout();
    return layout.glyphRuns();
}

// The texts of a line in one font, drawn as one run of glyphs: the PDF writer's cost is by the
// run, and a row of a report holds some ten texts. A text with a line through or under it is
// drawn by itself, so that its line spans that text alone.
class GlyphLine {
public:
    explicit GlyphLine(QPainter* painter) : painter_(painter) {}

    void add(const QPointF& baseline, const QGlyphRun& run) {
        if (run.underline() || run.overline() || run.strikeOut()) {
            flush();
            painter_->drawGlyphRun(baseline, run);
            return;
        }
        if (!glyphs_.isEmpty() && (run.rawFont() != font_ || baseline.y() != y_))
            flush();
        font_ = run.rawFont();
        y_ = baseline.y();
        glyphs_ << run.glyphIndexes();
        for (const QPointF& at : run.positions())
            positions_ << at + baseline;
    }

    void flush() {
        if (glyphs_.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter_->drawGlyphRun(QPointF(0, 0), run);
        glyphs_.clear();
        positions_.clear();
    }

private:
    QPainter* painter_;
    QRawFont font_;
    double y_ = 0;
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

} // namespace

QtPrintSurface::QtPrintSurface(QPrinter* printer)
    : printer_(printer), font_(qtFont(font())), metrics_(font_) {}

QtPrintSurface::~QtPrintSurface() = default;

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
    auto known = widths_.constFind(text);
    if (known == widths_.cend())
        known = widths_.insert(text, metrics_.horizontalAdvance(text));
    return *known;
}

double QtPrintSurface::scaleHeight() const {
    return printer_->pageRect(QPrinter::Inch).height() * kTwipsPerInch;
}

double QtPrintSurface::scaleWidth() const {
    return printer_->pageRect(QPrinter::Inch).width() * kTwipsPerInch;
}

double QtPrintSurface::lineHeight() const {
    return metrics_.lineSpacing();
}

double QtPrintSurface::columnWidth() const {
    if (columnWidth_ > 0)
        return columnWidth_;
    double sum = 0;
    int weights = 0;
    for (const LetterWeight& lw : kLetterWeights) {
        sum += lw.weight * metrics_.horizontalAdvance(QLatin1Char(lw.letter));
        weights += lw.weight;
    }
    columnWidth_ = sum / weights;
    return columnWidth_;
}

void QtPrintSurface::fontChanged() {
    style_ = -1;
    const QFont changed = qtFont(font());
    if (changed == font_)
        return;
    font_ = changed;
    metrics_ = QFontMetricsF(font_);
    widths_.clear();
    columnWidth_ = 0;
}

quint32 QtPrintSurface::currentStyle() {
    if (style_ >= 0)
        return static_cast<quint32>(style_);
    const QRgb color = font().foreColor;
    const auto same = std::find_if(styles_.begin(), styles_.end(), [&](const Style& s) {
        return s.color == color && s.font == font_;
    });
    style_ = static_cast<int>(same - styles_.begin());
    if (same == styles_.end())
        styles_.push_back({font_, color});
    return static_cast<quint32>(style_);
}

void QtPrintSurface::output(const PrintList& items, const QList<QPointF>& positions) {
    const double ascent = metrics_.ascent();
    Page& page = pages_[size_t(this->page() - 1)];
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& text = items[i].text;
        if (items[i].kind != PrintItem::Kind::Text || text.isEmpty())
            continue;
        page.push_back({QPointF(positions[i].x(), positions[i].y() + ascent),
                        static_cast<quint32>(texts_.size()), static_cast<quint32>(text.size()),
                        currentStyle()});
        texts_ += text;
    }
}

void QtPrintSurface::imageOutput(const QRectF& place, const QImage& image) {
    pages_[size_t(page() - 1)].push_back({{}, static_cast<quint32>(images_.size()), 0, kImage});
    images_.push_back({place, image});
}

void QtPrintSurface::pageEnded() {
    pages_.emplace_back();
}

bool QtPrintSurface::paintOn(QPagedPaintDevice* device) {
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const double scale = device->logicalDpiX() / kTwipsPerInch;
    painter.scale(scale, scale);
    QHash<std::pair<quint32, QString>, QList<QGlyphRun>> shaped;
    GlyphLine line(&painter);
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (p > 0)
            device->newPage();
        quint32 style = kImage;
        for (const Drawn& d : pages_[p]) {
            if (d.style == kImage) {
                line.flush();
                const Placed& placed = images_[d.start];
                painter.drawImage(placed.place, placed.image);
                continue;
            }
            if (d.style != style) {
                line.flush();
                style = d.style;
                painter.setFont(styles_[style].font);
                painter.setPen(QColor::fromRgb(styles_[style].color));
            }
            const QString text = QString::fromRawData(texts_.constData() + d.start,
                                                      static_cast<qsizetype>(d.length));
            auto runs = shaped.constFind({style, text});
            if (runs == shaped.cend())
                runs = shaped.insert({style, QString(text.constData(), text.size())},
                                     glyphRuns(text, styles_[style].font));
            for (const QGlyphRun& run : *runs)
                line.add(d.baseline, run);
        }
        line.flush();
    }
    return painter.end();
}

Status QtPrintSurface::writeFile(const QString& path) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer_->resolution());
        writer.setPageLayout(printer_->pageLayout());
        writer.setCreator(printer_->creator());
        writer.setTitle(printer_->docName());
        if (!paintOn(&writer))
            return Status::failure(
                QStringLiteral("\"%1\" could not be saved as \"%2\": the document could not be "
                               "made.")
                    .arg(printer_->docName(), QDir::toNativeSeparators(path)));
    }
    const QByteArray bytes = withPdfAuthor(buffer.data(), author_);
    const Status written =
        writeFileReplacing(path, [&](QFile& out, const QString& target, qint64* expected) {
            *expected = bytes.size();
            return writeAll(out, bytes, target);
        });
    if (written)
        return written;
    return Status::failure(
        QStringLiteral("\"%1\" could not be saved as \"%2\". A file of that "
                       "name that was there before is unchanged.\n%3")
            .arg(printer_->docName(), QDir::toNativeSeparators(path), written.error()));
}

void QtPrintSurface::documentEnded() {
    const QString file =
        printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName() : QString();
    if (!file.isEmpty()) {
        setOutcome(writeFile(file));
    } else if (!paintOn(printer_)) {
        setOutcome(Status::failure(QStringLiteral("The printer \"%1\" did not take the document.")
                                       .arg(printer_->printerName())));
    }
    pages_.assign(1, Page());
    texts_.clear();
    images_.clear();
}

} // namespace tallowby
