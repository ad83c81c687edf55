/*
 * Works on the newest trailer, the one before the last startxref. It reads /Size, /Info, /Root, an
 * optional /ID and the previous startxref from that trailer, then finds the information object
 * through the cross-reference table. It appends a copy of that object with /Author put first, a
 * one-entry cross-reference section for it, and a new trailer whose /Prev points at the old table.
 * Any step whose pattern does not match returns the input untouched.
 */
#include "reports/pdfauthor.h"

#include <QRegularExpression>

namespace tallowby {

namespace {

// A text string as PDF defines it: UTF-16 with its byte-order mark, in hex, so that no
// character needs escaping.
QByteArray pdfText(const QString& text) {
    // For example "Bé" becomes "<FEFF004200E9>": one four-digit group for each UTF-16 unit.
    QByteArray out("<FEFF");
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

} // namespace

QByteArray withPdfAuthor(const QByteArray& pdf, const QString& author) {
    if (author.isEmpty())
        return pdf;
    const qsizetype start = pdf.lastIndexOf("startxref");
    const qsizetype trailer = start < 0 ? -1 : pdf.lastIndexOf("trailer", start);
    if (trailer < 0)
        return pdf;
    // Made once: every report printed to a file passes here.
    static const QRegularExpression kSize(R"(/Size\s+(\d+))");
    static const QRegularExpression kInfo(R"(/Info\s+(\d+)\s+(\d+)\s+R)");
    static const QRegularExpression kRoot(R"(/Root\s+(\d+)\s+(\d+)\s+R)");
    static const QRegularExpression kId(R"(/ID\s*\[[^\]]*\])");
    static const QRegularExpression kPrevious(R"(startxref\s+(\d+))");
    static const QRegularExpression kSection(R"(^xref\s+0\s+\d+\r?\n)");
    const QString tail = QString::fromLatin1(pdf.mid(trailer));
    const QRegularExpressionMatch size = kSize.match(tail);
    const QRegularExpressionMatch info = kInfo.match(tail);
    const QRegularExpressionMatch root = kRoot.match(tail);
    const QRegularExpressionMatch id = kId.match(tail);
    const QRegularExpressionMatch previous = kPrevious.match(tail);
    // /ID is optional; it is copied into the new trailer only when present.
    if (!size.hasMatch() || !info.hasMatch() || !root.hasMatch() || !previous.hasMatch())
        return pdf;

    // The information object as it stands, found where the cross-reference table says it is
    // (one section from object 0, as Qt writes it): its entries are kept and the author put
    // before them.
    const QByteArray object = info.captured(1).toLatin1() + ' ' + info.captured(2).toLatin1();
    const qsizetype xref = previous.captured(1).toLongLong();
    // The table must open with one section starting at object 0, such as "xref\n0 12\n", within
    // its first 64 bytes.
    const QRegularExpressionMatch section = kSection.match(QString::fromLatin1(pdf.mid(xref, 64)));
    if (!section.hasMatch())
        return pdf;
    // Each table entry is 20 bytes. With the table at 1000, a 10-byte header "xref\n0 12\n" and
    // the information object numbered 11, its entry sits at 1000 + 10 + 11 * 20 = 1230.
    const qsizetype entry = xref + section.capturedLength() + info.captured(1).toLongLong() * 20;
    // The entry's first ten digits are the object's byte offset.
    const qsizetype objectStart = pdf.mid(entry, 10).toLongLong();
    if (objectStart <= 0 || !pdf.mid(objectStart).startsWith(object + " obj"))
        return pdf;
    // Plus 4 skips " obj".
    const qsizetype body = objectStart + object.size() + 4;
    const qsizetype open = pdf.indexOf("<<", body);
    const qsizetype end = pdf.indexOf("endobj", body);
    // The last ">>" before endobj closes the outer dictionary, so any nested dictionaries stay
    // inside the entries kept.
    const qsizetype close = end < 0 ? -1 : pdf.lastIndexOf(">>", end);
    if (open < 0 || close < open)
        return pdf;
    const QByteArray entries = pdf.mid(open + 2, close - open - 2);
    if (entries.contains("/Author"))
        return pdf;

    QByteArray out = pdf;
    // The appended object must start on a line of its own.
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objectAt = out.size();
    out += object + " obj\n<<\n/Author " + pdfText(author) + entries + ">>\nendobj\n";
    const qsizetype xrefAt = out.size();
    // A one-entry section: a ten-digit offset, a five-digit generation and " n \n" fill the 20
    // bytes an entry takes.
    out += "xref\n" + info.captured(1).toLatin1() + " 1\n" +
           QByteArray::number(objectAt).rightJustified(10, '0') + ' ' +
           info.captured(2).toLatin1().rightJustified(5, '0') + " n \n";
    // /Size stays as it was because the object number is reused, not added.
    out += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Root " +
           root.captured(1).toLatin1() + ' ' + root.captured(2).toLatin1() + " R\n/Info " + object +
           " R\n/Prev " + previous.captured(1).toLatin1() + '\n';
    if (id.hasMatch())
        out += id.captured(0).toLatin1() + '\n';
    // The new startxref points at the appended section, which chains to the old table through
    // /Prev.
    out += ">>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace tallowby
