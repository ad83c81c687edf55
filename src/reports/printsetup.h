// The print setup dialog and the printer behind it: the seam between the reports and a printer.
#pragma once

#include "reports/printsurface.h"

#include <functional>
#include <memory>
#include <optional>

namespace tallowby {

class PrintSetup {
public:
    virtual ~PrintSetup() = default;
    // Shows the modal setup dialog: the number of copies, or nothing on Cancel or failure.
    virtual std::optional<int> showPrinter() = 0;
    // Begins copy number `copy` (from 1) as a document of its own, named for the print queue.
    virtual std::unique_ptr<PrintSurface> beginDocument(int copy, const QString& name) = 0;
};

// The setup the reports use when a test has put one in place; nullptr otherwise.
PrintSetup* printSetupOverride();
void setPrintSetup(PrintSetup* setup); // nullptr restores the real one

// Where copy `copy` of a document printed to `path` goes: copy 1 to the path itself, later copies
// to numbered files beside it (report.pdf, report-2.pdf, report-3.pdf), so none overwrites another.
QString numberedCopyPath(const QString& path, int copy);

// The setup's dialog, then one document per copy drawn by draw. A document that does not reach
// its printer or file is told in a message titled dialogTitle, and no further copy is tried.
void printCopies(PrintSetup& setup, const QString& documentName,
                 const std::function<void(PrintSurface&)>& draw, const QString& dialogTitle);

} // namespace tallowby
