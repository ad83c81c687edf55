// The print surface on a QPrinter: a painter whose units are twips from the printable area.
#pragma once

#include "reports/printsurface.h"

#include <QFont>
#include <QPainter>

class QPrinter;

namespace tallowby {

class QtPrintSurface : public PrintSurface {
public:
    // Begins the printer's document; a printer that cannot begin one leaves the surface inert.
    explicit QtPrintSurface(QPrinter* printer);
    ~QtPrintSurface() override;

    bool isActive() const { return painter_.isActive(); }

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
    QPrinter* printer_;
    QPainter painter_;
    QFont font_;
};

} // namespace tallowby
