/*
 * Prints one copy of a report. ReportCopy reads the records, begins a document on the print setup,
 * and prints a title, a table and page numbers on it. Calls go in this order: the constructor,
 * begin, the title, the body font, layOutTable, the header and then the rows. end runs once, from
 * the destructor at the latest, and numbers the pages before ending the document. A page break is
 * only marked when a row reaches the bottom limit; it is made before the next row, with the title
 * and header printed again.
 */
#include "reports/reportframe.h"

#include "data/sessionstore.h"
#include "reports/tablelayout.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace tallowby {

namespace {

// Lasts for the whole run and is told the path and query of every read that begin makes; while it
// is empty, begin skips it.
ReportReadObserver& readObserver() {
    static ReportReadObserver observer;
    return observer;
}

// Sets every font attribute, so nothing of the font used before carries over.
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

void setReportReadObserver(ReportReadObserver observer) {
    readObserver() = std::move(observer);
}

// unread_ holds a failure until begin reads the records. The wait cursor is set here and restored
// in end, whatever begin does.
ReportCopy::ReportCopy(PrintSetup& setup, int copy, const QString& documentName)
    : setup_(setup), copy_(copy), documentName_(documentName),
      unread_(Status::failure(QStringLiteral("The copy was not begun."))) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
}

// Reads from the open store when it holds this same path, and otherwise from a snapshot of the
// file; a missing path or query fails before any read. On failure no document is begun, so
// surface_ stays null and end only restores the cursor.
bool ReportCopy::begin(const QString& path, const Query& query, SessionStore* store) {
    ResultSet rows;
    if (path.isEmpty())
        unread_ = Status::failure(QStringLiteral("No session is open."));
    else if (query.isEmpty())
        unread_ = Status::failure(QStringLiteral("No league night is selected."));
    else {
        if (readObserver())
            readObserver()(path, query);
        unread_ = store && store->path() == path ? store->copy(query, &rows)
                                                 : readSnapshot(path, query, &rows);
    }
    if (!unread_) {
        unread_ = Status::failure(
            QStringLiteral("The records could not be read, so nothing was printed.\n%1")
                .arg(unread_.error()));
        return false;
    }
    rows_ = std::move(rows);
    surface_ = setup_.beginDocument(copy_, documentName_);
    return true;
}

ReportCopy::~ReportCopy() {
    end();
}

// A line wider than the printable area is shortened to it, and one that would run past its right
// edge is moved back inside: what a printer cannot reach is lost.
void ReportCopy::centre(const QString& text, double top) {
    PrintSurface& s = *surface_;
    const QString shown = s.fitted(text, s.scaleWidth());
    const double width = s.textWidth(shown);
    // The text is centred on the centring width, then held between 0 and the right edge less its
    // own width: a 3000-twip text on a 12240-twip page can start no further right than 9240.
    s.setCurrentX(
        std::max(0.0, std::min((frame::kCentringWidth - width) / 2, s.scaleWidth() - width)));
    s.setCurrentY(top);
    s.print({PrintItem::literal(shown, Separator::EndOfLine)});
}

void ReportCopy::printTitleBlock(const QString& title, const QString& secondTitle) {
    setFont(*surface_, frame::kTitleSize, true, false);
    title_ = title;
    centre(title, frame::kTitleTop);
    centre(secondTitle, frame::kSecondTitleTop);
}

void ReportCopy::closeRows() {
    rows_.reset();
}

void ReportCopy::setBodyFont(double size, bool underline) {
    PrintSurface& s = *surface_;
    setFont(s, size, false, underline);
    // Rows are printed until the pen passes this line, which is the bottom of the printable area
    // less the bottom margin.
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
    // Every row is also resolved against the records now, so the columns fit the widest text of
    // header and rows alike; a record that resolveFields gives nothing for is left out.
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

void ReportCopy::printHeader(bool underlined, bool emptyLineAfter) {
    PrintSurface& s = *surface_;
    s.setFontUnderline(underlined);
    // Kept so that continuePage prints the same header, underlined or not, at the top of every
    // later page.
    headerFont_ = s.font();
    headerPrinted_ = true;
    emptyLineAfterHeader_ = emptyLineAfter;
    s.setCurrentX(frame::kLeftMargin);
    s.printInColumns(header_, headerCells_, columns_, PrintSurface::Overflow::Wrap);
    s.setFontUnderline(false);
    if (emptyLineAfter) {
        s.setCurrentX(frame::kLeftMargin);
        emptyLine();
    }
}

bool ReportCopy::continuePage() {
    if (!breakPending_)
        return false;
    // The break marked by applyPageBreakRule is made here, before the next row, so the last row
    // never leaves an empty page behind it. The caller's font is kept across the title and header
    // and then put back.
    breakPending_ = false;
    PrintSurface& s = *surface_;
    const PrintFont font = s.font();
    s.newPage();
    setFont(s, frame::kTitleSize, true, false);
    centre(title_, frame::kTitleTop);
    s.setCurrentY(frame::kBodyTop);
    if (headerPrinted_) {
        s.setFont(headerFont_);
        printHeader(headerFont_.underline, emptyLineAfterHeader_);
    }
    s.setFont(font);
    return true;
}

void ReportCopy::printRows(bool emptyLineAfterRow) {
    if (!rows_)
        return;
    for (const QVariantList& record : rows_->rows) {
        continuePage();
        surface_->setCurrentX(frame::kLeftMargin);
        if (const std::optional<PrintList> list = resolveFields(row_, rows_->columns, record))
            surface_->printInColumns(*list, rowCells_, columns_, PrintSurface::Overflow::Wrap);
        if (emptyLineAfterRow)
            emptyLine();
        applyPageBreakRule();
    }
}

void ReportCopy::applyPageBreakRule() {
    if (surface_->currentY() >= bottomLimit_)
        breakPending_ = true;
}

double ReportCopy::pageNumberTop() const {
    return surface_->scaleTop() + surface_->scaleHeight() - frame::kPageNumberRise;
}

void ReportCopy::keepTogether(double height) {
    // A block taller than a page starts at the top of one, and no further page is begun for it.
    if (!continuePage() && surface_->currentY() + height > pageNumberTop()) {
        breakPending_ = true;
        continuePage();
    }
}

void ReportCopy::end() {
    if (ended_)
        return;
    ended_ = true;
    if (!surface_) {
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    PrintSurface& s = *surface_;
    // Page numbers go on only when there is more than one page, and they are added after all the
    // pages are printed, because only then is the count known.
    if (const int pages = s.pages(); pages > 1) {
        for (int page = 1; page <= pages; ++page) {
            s.turnToPage(page);
            setFont(s, frame::kPageNumberSize, false, false);
            centre(QStringLiteral("Page %1 of %2").arg(page).arg(pages), pageNumberTop());
        }
    }
    s.endDoc();
    rows_.reset();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tallowby
