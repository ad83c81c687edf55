// The print surface on a QPrinter: a painter whose units are twips from the printable area.
#pragma once

#include "reports/printsurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <vector>

class QPagedPaintDevice;
class QPrinter;

namespace tallowby {

// Pages are kept until the document ends and only then painted, so that every page can still be
// given what only the last one knows. A printer that writes a PDF file gets it whole or not at
// all: the file is written beside its place and renamed into it once complete.
class QtPrintSurface : public PrintSurface {
public:
    explicit QtPrintSurface(QPrinter* printer);
    ~QtPrintSurface() override;

    // False once the document could not be begun or written.
    bool isActive() const { return outcome().ok(); }

    // Written into a PDF file's document information (the printer's own engine has no place
    // for it).
    void setAuthor(const QString& author) { author_ = author; }

    double textWidth(const QString& text) const override;
    double scaleTop() const override { return 0; }
    double scaleHeight() const override;
    double scaleWidth() const override;
    double lineHeight() const override;
    double columnWidth() const override;

    // The font as the painter uses it: its pixel size is in twips.
    static QFont qtFont(const PrintFont& font);

protected:
    void fontChanged() override;
    void output(const PrintList& items, const QList<QPointF>& positions) override;
    void imageOutput(const QRectF& place, const QImage& image) override;
    void pageEnded() override;
    void documentEnded() override;

private:
    // A report of many pages holds every text it printed until the document ends: each is a
    // place, a run of the document's one text buffer and the font it was printed in.
    struct Drawn {
        QPointF baseline;
        quint32 start = 0; // in texts_; for an image: its index in images_
        quint32 length = 0;
        quint32 style = 0; // in styles_; kImage for an image
    };
    static constexpr quint32 kImage = 0xffffffff;
    struct Style {
        QFont font;
        QRgb color = 0;
    };
    struct Placed {
        QRectF place;
        QImage image;
    };
    using Page = std::vector<Drawn>;
    quint32 currentStyle();

    // Paints every page on the device; false when the device would not begin.
    bool paintOn(QPagedPaintDevice* device);
    Status writeFile(const QString& path);

    QPrinter* printer_;
    QFont font_;
    QFontMetricsF metrics_{font_};
    // The rows of a table measure the same texts over and over (results, ratings, weeks): each
    // is measured once per font.
    mutable QHash<QString, double> widths_;
    mutable double columnWidth_ = 0; // of the current font, once asked for
    QString author_;
    std::vector<Page> pages_{1};
    QString texts_;
    std::vector<Style> styles_;
    std::vector<Placed> images_;
    int style_ = -1; // the current font's place in styles_ once output used it
};

} // namespace tallowby
