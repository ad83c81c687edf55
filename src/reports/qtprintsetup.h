// The print setup dialog on QPrintDialog, and the QPrinter that prints each copy.
#pragma once

#include "reports/printsetup.h"

#include <QPrinter>

#include <functional>

class QWidget;

namespace tallowby {

class QtPrintSetup : public PrintSetup {
public:
    explicit QtPrintSetup(QWidget* parent = nullptr);
    ~QtPrintSetup() override;

    std::optional<int> showPrinter() override;
    std::unique_ptr<PrintSurface> beginDocument(int copy, const QString& name) override;

    QPrinter& printer() { return printer_; }

protected:
    // Shows the dialog on the printer; false on Cancel. Tests choose the destination here.
    virtual bool runDialog(QPrinter& printer);

private:
    QWidget* parent_;
    QPrinter printer_;
    QString outputFile_; // the file the dialog chose, if any
};

// Prints to a PDF file at a path chosen beforehand, without a dialog.
class PdfFileSetup : public QtPrintSetup {
public:
    PdfFileSetup(QWidget* parent, QString path);

protected:
    bool runDialog(QPrinter& printer) override;

private:
    QString path_;
};

// Runs print on the print setup the user prints through: the one tests put in place, or else the
// print dialog over parent.
void printWithSetup(QWidget* parent, const std::function<void(PrintSetup&)>& print);

} // namespace tallowby
