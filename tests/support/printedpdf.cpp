/*
 * Runs external tools and reads a PDF's text back with positions. run collects a program's
 * standard output. readPages parses the page and word boxes that pdftotext -bbox prints, sorts
 * each page's words by top and then left, and groups them into lines.
 */
#include "support/printedpdf.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace tallowby::test {

// ok is true only when the process finished within 60 seconds, exited normally and returned 0; the
// output is returned either way.
QString run(const QString& program, const QStringList& args, bool* ok) {
    QProcess p;
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput());
}

namespace {

// &amp; is undone last, so an escaped "&amp;lt;" ends as "&lt;" rather than "<".
QString unescaped(QString text) {
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
    text.replace("&apos;", "'").replace("&#39;", "'");
    return text.replace("&amp;", "&");
}

} // namespace

PdfPages readPages(const QString& path) {
    PdfPages out;
    const QString html = run("pdftotext", {"-bbox", path, "-"});
    const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
    const QRegularExpression word(R"re(<word xMin="([\d.-]+)" yMin="([\d.-]+)" )re"
                                  R"re(xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re");
    QList<QList<Word>> pages;
    // Each page tag opens a new word list; a word line seen before any page tag is skipped.
    for (const QString& line : html.split('\n')) {
        if (const QRegularExpressionMatch m = page.match(line); m.hasMatch()) {
            out.sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            pages.append(QList<Word>());
        } else if (const QRegularExpressionMatch w = word.match(line);
                   w.hasMatch() && !pages.isEmpty()) {
            pages.last() << Word{unescaped(w.captured(5)), w.captured(1).toDouble(),
                                 w.captured(2).toDouble(), w.captured(3).toDouble(),
                                 w.captured(4).toDouble()};
            out.words << pages.last().last();
            out.pageOf << int(pages.size() - 1);
        }
    }
    for (int p = 0; p < pages.size(); ++p) {
        QList<Word> words = pages[p];
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
            return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        QList<PdfLine> lines;
        for (const Word& w : words) {
            // Words of one line share their top, whatever their font's underline.
            if (lines.isEmpty() || qAbs(lines.last().words.first().yMin - w.yMin) > 1)
                lines << PdfLine{p, {}};
            lines.last().words << w;
        }
        for (PdfLine& l : lines) {
            // Tops within a line differ by up to a point, so the words are re-sorted by left edge
            // alone.
            std::sort(l.words.begin(), l.words.end(),
                      [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
            out.lines << l;
        }
    }
    return out;
}

} // namespace tallowby::test
