#include "reports/qtprintsetup.h"

#include "platform/registry.h"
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

// A PDF file has no unprintable edge of its own, yet a file printed at actual size loses the
// edge a printer cannot reach: a file gets at least this margin on every side.
constexpr double kFileMarginInches = 0.5;

QMarginsF atLeast(const QMarginsF& margins, double least) {
    return {std::max(margins.left(), least), std::max(margins.top(), least),
            std::max(margins.right(), least), std::max(margins.bottom(), least)};
}

// The owner the About window names: every document says who made it. A store that cannot be
// read names nobody (the About window says "Error" then, which is no author).
QString registeredOwner() {
    const QString owner = Registry::GetStringValue(
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
        QStringLiteral("RegisteredOwner"));
    return owner == QLatin1String("Error") ? QString() : owner;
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
    QPageLayout inches = layout;
    inches.setUnits(QPageLayout::Inch);
    const QMarginsF least = inches.minimumMargins();
    printer_.setPageMargins(outputFile_.isEmpty() ? least : atLeast(least, kFileMarginInches),
                            QPageLayout::Inch);
    printer_.setDocName(name);
    printer_.setCreator(QStringLiteral("Tallowby 1.0"));
    if (!outputFile_.isEmpty())
        printer_.setOutputFileName(numberedCopyPath(outputFile_, copy));
    auto surface = std::make_unique<QtPrintSurface>(&printer_);
    surface->setAuthor(registeredOwner());
    return surface;
}

PdfFileSetup::PdfFileSetup(QWidget* parent, QString path)
    : QtPrintSetup(parent), path_(std::move(path)) {}

bool PdfFileSetup::runDialog(QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path_);
    return true;
}

void printWithSetup(QWidget* parent, const std::function<void(PrintSetup&)>& print) {
    if (PrintSetup* setup = printSetupOverride()) {
        print(*setup);
        return;
    }
    QtPrintSetup setup(parent);
    print(setup);
}

} // namespace tallowby
