#include "reports/qtprintsetup.h"

#include "reports/qtprintsurface.h"

#include <QPageLayout>
#include <QPrintDialog>

namespace tallowby {

QtPrintSetup::QtPrintSetup(QWidget* parent) : parent_(parent), printer_(QPrinter::HighResolution) {}

QtPrintSetup::~QtPrintSetup() = default;

bool QtPrintSetup::runDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, parent_);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtPrintSetup::showPrinter() {
    printer_.setCopyCount(1);
    if (!runDialog(printer_))
        return std::nullopt;
    outputFile_ = printer_.outputFileName();
    return printer_.copyCount();
}

std::unique_ptr<PrintSurface> QtPrintSetup::beginDocument(int copy, const QString& name) {
    // Every copy is a document of its own, so the printer makes one copy of each; and the
    // reports are laid out for upright paper, whatever the dialog offered.
    printer_.setCopyCount(1);
    printer_.setPageOrientation(QPageLayout::Portrait);
    // Positions count from the edge of what the printer can print, not from margins of our own.
    const QPageLayout layout = printer_.pageLayout();
    printer_.setPageMargins(layout.minimumMargins(), layout.units());
    printer_.setDocName(name);
    if (!outputFile_.isEmpty())
        printer_.setOutputFileName(numberedCopyPath(outputFile_, copy));
    return std::make_unique<QtPrintSurface>(&printer_);
}

} // namespace tallowby
