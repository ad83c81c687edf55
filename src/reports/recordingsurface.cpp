/*
 * Records what reports print, for tests. RecordingPrinter counts the dialogs it is asked for and
 * answers with a fixed number of copies. Each beginDocument makes a RecordedDocument shared with
 * the RecordingSurface it returns, and that surface appends every list, image and page end to it,
 * so a test can still read the document once the surface is gone. Widths and heights come from the
 * font size alone.
 */
#include "reports/recordingsurface.h"

#include <QCursor>
#include <QGuiApplication>

namespace tallowby {

// Column items carry no text, so they show as '@' and their column number: a list of the text
// "Total" and then column 3 reads "Total|@3".
QStringList RecordedDocument::lines() const {
    QStringList out;
    for (const RecordedList& list : lists) {
        QStringList items;
        for (const PrintItem& item : list.items)
            items << (item.kind == PrintItem::Kind::Column
                          ? QLatin1Char('@') + QString::number(item.column)
                          : item.text);
        out << items.join(QLatin1Char('|'));
    }
    return out;
}

// Copies the matching lists in printing order; a page with nothing printed on it gives an empty
// vector.
std::vector<RecordedList> RecordedDocument::onPage(int page) const {
    std::vector<RecordedList> out;
    for (const RecordedList& list : lists) {
        if (list.page == page)
            out.push_back(list);
    }
    return out;
}

RecordingSurface::RecordingSurface(std::shared_ptr<RecordedDocument> document, double scaleHeight,
                                   double scaleWidth)
    : document_(std::move(document)), scaleHeight_(scaleHeight), scaleWidth_(scaleWidth) {}

// Every character counts as one column: at size 10 a column is 100 twips, so "abc" is 300 wide and
// a line is 240 high.
double RecordingSurface::textWidth(const QString& text) const {
    return text.size() * columnWidth();
}

double RecordingSurface::lineHeight() const {
    return font().size * 24;
}

double RecordingSurface::columnWidth() const {
    return font().size * 10;
}

void RecordingSurface::output(const PrintList& items, const QList<QPointF>& positions) {
    document_->lists.push_back({page(), font(), items, positions});
}

void RecordingSurface::imageOutput(const QRectF& place, const QImage&) {
    document_->images.append({page(), place});
}

void RecordingSurface::pageEnded() {
    ++document_->pages;
}

// The override cursor is read at the moment the document ends, so a test sees whether the
// hourglass was still showing then.
void RecordingSurface::documentEnded() {
    document_->ended = true;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    document_->waitCursorAtEnd = cursor && cursor->shape() == Qt::WaitCursor;
}

RecordingPrinter::RecordingPrinter(std::optional<int> copies, double scaleHeight, double scaleWidth)
    : copies(copies), scaleHeight(scaleHeight), scaleWidth(scaleWidth) {}

std::optional<int> RecordingPrinter::showPrinter() {
    ++dialogsShown;
    return copies;
}

std::unique_ptr<PrintSurface> RecordingPrinter::beginDocument(int, const QString& name) {
    auto document = std::make_shared<RecordedDocument>();
    document->name = name;
    documents.push_back(document);
    return std::make_unique<RecordingSurface>(document, scaleHeight, scaleWidth);
}

} // namespace tallowby
