// The frame every report prints on: one document per copy with its title block, the copy's own
// rows, the body margins, the page-break rule and, on a report of several pages, the title line
// and headings again on every page and the pages' numbers.
#pragma once

#include "data/engine.h"
#include "reports/printsetup.h"

#include <functional>

namespace tallowby {

class SessionStore;

namespace frame {
inline constexpr double kCentringWidth = 11700; // whatever the paper
inline constexpr double kTitleTop = 100;
inline constexpr double kSecondTitleTop = 400;
inline constexpr double kBodyTop = 1440; // also the top of every page after a break
inline constexpr double kLeftMargin = 1440;
inline constexpr double kBottomMargin = 1440;
inline constexpr double kTitleSize = 14;
// The page number's line stands this far above the bottom of the printable area, below the
// lowest a row can reach (a row begins above the bottom limit).
inline constexpr double kPageNumberRise = 720;
inline constexpr double kPageNumberSize = 10;
} // namespace frame

// Told of every read of a copy's rows (for the tests: which file, which query).
using ReportReadObserver = std::function<void(const QString& path, const Query& query)>;
void setReportReadObserver(ReportReadObserver observer);

// One copy of a report, from the hourglass to EndDoc. A copy whose rows cannot be read is not
// begun: nothing is printed, and its outcome says why. Otherwise whether the document reached its
// printer or file is known once it has ended.
class ReportCopy {
public:
    // Shows the hourglass and lets the window system process pending events once.
    ReportCopy(PrintSetup& setup, int copy, const QString& documentName);
    ~ReportCopy(); // ends the copy if end() was not called

    ReportCopy(const ReportCopy&) = delete;
    ReportCopy& operator=(const ReportCopy&) = delete;

    // Reads the copy's rows and, when they could be read, begins the document; false when not
    // (then no other member may be used but outcome()).
    // Reads the rows from the session's store of the file while it is open, otherwise from the
    // file at path as it is.
    bool begin(const QString& path, const Query& query, SessionStore* store);
    PrintSurface& surface() { return *surface_; }

    // Two lines in the title font, each centred on the centring width (as far as the printable
    // area reaches).
    void printTitleBlock(const QString& title, const QString& secondTitle);
    void closeRows();
    // Sets the body font and takes the bottom limit of this copy.
    void setBodyFont(double size, bool underline);

    void printAtMargin(const PrintList& list);
    void emptyLine();

    // Lays the header and the rows of this copy out as one table in the current font, so that
    // every value stands under its heading: the columns are as wide as their texts need, as far
    // as the paper allows; a text wider still goes on in its column on the lines below, so that
    // no name is cut.
    void layOutTable(const PrintList& header, const PrintList& row);
    // At the margin, underlined or not, then underline off and, when asked, an empty line at
    // the margin; every later page begins with the same.
    void printHeader(bool underlined, bool emptyLineAfter);
    // One row print list per row at the margin, an empty line after each when asked, and the
    // page-break rule after each row.
    void printRows(bool emptyLineAfterRow);
    // A page that reached the bottom limit ends; the next page begins only when something is
    // printed on it, so a report never ends on a page of headings alone.
    void applyPageBreakRule();
    // Output of this height that follows stays on one page: a new page begins first when it
    // would run into the page number's line.
    void keepTogether(double height);

    // The pages' numbers (when there are several), EndDoc, the rows let go, the default pointer
    // back.
    void end();
    const Status& outcome() const { return surface_ ? surface_->outcome() : unread_; }

private:
    void centre(const QString& text, double top);
    bool continuePage(); // begins the page a break left pending; true when it did
    double pageNumberTop() const;

    PrintSetup& setup_;
    int copy_;
    QString documentName_;
    std::unique_ptr<PrintSurface> surface_;
    Status unread_; // why the rows could not be read
    QString title_;
    PrintFont headerFont_;
    bool headerPrinted_ = false;
    bool emptyLineAfterHeader_ = false;
    bool breakPending_ = false;
    std::optional<ResultSet> rows_;
    PrintList header_;
    PrintList row_;
    QList<int> headerCells_;
    QList<int> rowCells_;
    TableColumns columns_;
    double bottomLimit_ = 0;
    bool ended_ = false;
};

} // namespace tallowby
