// A print surface and a printer that record every printed item with its place and font, for tests.
#pragma once

#include "reports/printsetup.h"

#include <memory>
#include <vector>

namespace tallowby {

// One print list as it was printed.
struct RecordedList {
    int page = 1;
    PrintFont font;
    PrintList items;
    QList<QPointF> positions; // where each item began
};

struct RecordedDocument {
    QString name;
    std::vector<RecordedList> lists;
    int pages = 1;
    bool ended = false;
    bool waitCursorAtEnd = false;         // the hourglass showed when the document ended
    QList<std::pair<int, QRectF>> images; // the page and place of each image drawn

    // Every list's items as texts joined by '|', in printing order (tabs show as "@n").
    QStringList lines() const;
    // The lists printed on one page.
    std::vector<RecordedList> onPage(int page) const;
};

inline constexpr double kLetterWidth = 12240; // 8.5 inches, printable to the edges

// Metrics that need no font files: every character is half an em wide, a column is half an em
// and a line is 1.2 em (an em is the font size in points times 20 twips).
class RecordingSurface : public PrintSurface {
public:
    RecordingSurface(std::shared_ptr<RecordedDocument> document, double scaleHeight,
                     double scaleWidth = kLetterWidth);

    double textWidth(const QString& text) const override;
    double scaleTop() const override { return 0; }
    double scaleHeight() const override { return scaleHeight_; }
    double scaleWidth() const override { return scaleWidth_; }
    double lineHeight() const override;
    double columnWidth() const override;

protected:
    void output(const PrintList& items, const QList<QPointF>& positions) override;
    void imageOutput(const QRectF& place, const QImage& image) override;
    void pageEnded() override;
    void documentEnded() override;

private:
    std::shared_ptr<RecordedDocument> document_;
    double scaleHeight_;
    double scaleWidth_;
};

// A print setup whose dialog answers with a fixed number of copies (or Cancel) and whose
// documents are recorded.
class RecordingPrinter : public PrintSetup {
public:
    explicit RecordingPrinter(std::optional<int> copies = 1, double scaleHeight = 14400,
                              double scaleWidth = kLetterWidth);

    std::optional<int> showPrinter() override;
    std::unique_ptr<PrintSurface> beginDocument(int copy, const QString& name) override;

    std::optional<int> copies;
    double scaleHeight;
    double scaleWidth;
    int dialogsShown = 0;
    std::vector<std::shared_ptr<RecordedDocument>> documents;
};

} // namespace tallowby
