#include "reports/reportframe.h"

#include "reports/tablelayout.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace tallowby {

namespace {

RowReader& rowReader() {
    static RowReader reader;
    return reader;
}

void setFont(PrintSurface& s, double size, bool bold, bool underline) {
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(size);
    s.setFontBold(bold);
    s.setFontItalic(false);
    s.setFontUnderline(underline);
    s.setFontStrikethru(false);
    s.setForeColor(qRgb(0, 0, 0));
}

} // namespace

void setReportRowReader(RowReader reader) {
    rowReader() = std::move(reader);
}

ReportCopy::ReportCopy(PrintSetup& setup, int copy, const QString& documentName) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    surface_ = setup.beginDocument(copy, documentName);
}

ReportCopy::~ReportCopy() {
    end();
}

void ReportCopy::printTitleBlock(const QString& title, const QString& secondTitle) {
    PrintSurface& s = *surface_;
    setFont(s, frame::kTitleSize, true, false);
    const std::pair<const QString&, double> lines[] = {{title, frame::kTitleTop},
                                                       {secondTitle, frame::kSecondTitleTop}};
    for (const auto& [text, top] : lines) {
        s.setCurrentX((frame::kCentringWidth - s.textWidth(text)) / 2);
        s.setCurrentY(top);
        s.print({PrintItem::literal(text, Separator::EndOfLine)});
    }
}

void ReportCopy::openRows(const QString& path, const Query& query) {
    rows_.reset();
    if (path.isEmpty() || query.isEmpty())
        return;
    ResultSet rows;
    const Status s =
        rowReader() ? rowReader()(path, query, &rows) : readSnapshot(path, query, &rows);
    if (s)
        rows_ = std::move(rows);
}

void ReportCopy::closeRows() {
    rows_.reset();
}

void ReportCopy::setBodyFont(double size, bool underline) {
    PrintSurface& s = *surface_;
    setFont(s, size, false, underline);
    bottomLimit_ = s.scaleTop() + s.scaleHeight() - frame::kBottomMargin;
}

void ReportCopy::printAtMargin(const PrintList& list) {
    surface_->setCurrentX(frame::kLeftMargin);
    surface_->print(list);
}

void ReportCopy::emptyLine() {
    surface_->print({PrintItem::literal(QString(), Separator::EndOfLine)});
}

void ReportCopy::layOutTable(const PrintList& header, const PrintList& row) {
    header_ = header;
    row_ = row;
    headerCells_ = tableCells(header, header);
    rowCells_ = tableCells(row, header);
    QList<PrintList> lines{header};
    QList<QList<int>> cells{headerCells_};
    if (rows_) {
        for (const QVariantList& record : rows_->rows) {
            if (std::optional<PrintList> list = resolveFields(row, rows_->columns, record)) {
                lines << *list;
                cells << rowCells_;
            }
        }
    }
    columns_ = fitColumns(*surface_, frame::kLeftMargin, lines, cells);
}

void ReportCopy::printHeader() {
    surface_->setCurrentX(frame::kLeftMargin);
    surface_->printInColumns(header_, headerCells_, columns_);
}

void ReportCopy::printRows(bool emptyLineAfterRow) {
    if (!rows_)
        return;
    for (const QVariantList& record : rows_->rows) {
        surface_->setCurrentX(frame::kLeftMargin);
        if (const std::optional<PrintList> list = resolveFields(row_, rows_->columns, record))
            surface_->printInColumns(*list, rowCells_, columns_);
        if (emptyLineAfterRow)
            emptyLine();
        applyPageBreakRule();
    }
}

void ReportCopy::applyPageBreakRule() {
    if (surface_->currentY() >= bottomLimit_) {
        surface_->newPage();
        surface_->setCurrentY(frame::kBodyTop);
    }
}

void ReportCopy::end() {
    if (ended_)
        return;
    ended_ = true;
    surface_->endDoc();
    rows_.reset();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tallowby
