// Printed documents for tests: the real printer with its destination chosen instead of asked
// for, and a PDF's words read back with their places on the page.
#pragma once

#include "reports/printsetup.h"
#include "reports/qtprintsetup.h"

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallowby::test {

// The real printer and its documents, with the destination (and the paper) chosen instead of
// asked for.
class ChosenPrintSetup : public QtPrintSetup {
public:
    ChosenPrintSetup(int copies, QString outputFile,
                     std::optional<QPageSize::PageSizeId> paper = std::nullopt)
        : copies_(copies), outputFile_(std::move(outputFile)), paper_(paper) {
        setPrintSetup(this);
    }
    ~ChosenPrintSetup() override { setPrintSetup(nullptr); }

protected:
    bool runDialog(QPrinter& printer) override {
        printer.setCopyCount(copies_);
        printer.setOutputFileName(outputFile_); // none: the printer
        if (paper_)
            printer.setPageSize(QPageSize(*paper_));
        return true;
    }

private:
    int copies_;
    QString outputFile_;
    std::optional<QPageSize::PageSizeId> paper_;
};

// Runs a program to its end; its standard output.
QString run(const QString& program, const QStringList& args, bool* ok = nullptr);

// A word of a PDF page where pdftotext found it, in points from the page's top left corner.
struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfLine {
    int page = 0; // from 0
    QList<Word> words;

    QString text() const {
        QStringList texts;
        for (const Word& w : words)
            texts << w.text;
        return texts.join(' ');
    }
};

struct PdfPages {
    QList<QSizeF> sizes;
    QList<Word> words; // with the page they are on in `pageOf`
    QList<int> pageOf;
    QList<PdfLine> lines; // every page's lines, top to bottom, page after page

    // Every word lies on its page; an empty text when so, else what lies off it.
    QString offThePage() const {
        QStringList off;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            const QSizeF page = sizes[pageOf[i]];
            if (w.xMin < 0 || w.yMin < 0 || w.xMax > page.width() || w.yMax > page.height())
                off << QStringLiteral("%1 at %2..%3 on page %4 of width %5")
                           .arg(w.text)
                           .arg(w.xMin)
                           .arg(w.xMax)
                           .arg(pageOf[i] + 1)
                           .arg(page.width());
        }
        return off.join('\n');
    }

    int linesReading(const QString& text) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const PdfLine& l) { return l.text() == text; }));
    }
};

// The words of a PDF with their boxes (pdftotext -bbox), gathered into lines.
PdfPages readPages(const QString& path);

} // namespace tallowby::test
