#include "reports/qtprintsetup.h"

#include "reports/qtprintsurface.h"

#include <QPageLayout>
#include <QPrintDialog>

namespace tallowby {

namespace {

// Where the user printed last in this run: a printer, or a file (the name tells its folder).
struct Destination {
    QString printerName;
    QString outputFile;
};

std::optional<Destination>& lastDestination() {
    static std::optional<Destination> last;
    return last;
}

} // namespace

QtPrintSetup::QtPrintSetup(QWidget* parent) : parent_(parent), printer_(QPrinter::HighResolution) {}

QtPrintSetup::~QtPrintSetup() = default;

bool QtPrintSetup::runDialog(QPrinter& printer) {
    const QString file = printer.outputFileName();
    QPrintDialog dialog(&printer, parent_);
    // Building the dialog puts the printer on the default printer; a file chosen before is
    // offered again.
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtPrintSetup::showPrinter() {
    printer_.setCopyCount(1);
    // The dialog offers where the user printed last, rather than the default printer again.
    if (const std::optional<Destination>& last = lastDestination()) {
        if (last->outputFile.isEmpty()) {
            printer_.setPrinterName(last->printerName);
        } else {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(last->outputFile);
        }
    }
    if (!runDialog(printer_))
        return std::nullopt;
    outputFile_ = printer_.outputFileName();
    lastDestination() = Destination{printer_.printerName(), outputFile_};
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
