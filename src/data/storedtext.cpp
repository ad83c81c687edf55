/*
 * Decodes a session file's stored bytes into a QString and encodes such text back into exactly
 * those bytes. textFromStored walks the bytes with validSequence, appending each valid code point
 * and turning each byte it cannot accept into its own escape unit from U+DC80 to U+DCFF.
 * storedFromText checks whether any such unit is present: without one it returns the text's UTF-8;
 * with one it writes the runs between escapes as UTF-8 and each escape as its original byte.
 */
#include "data/storedtext.h"

namespace tallowby {

namespace {

// A rejected byte is always 0x80 or above, because validSequence accepts every byte below 0x80, so
// adding it here gives 0xDC80 to 0xDCFF, the range isEscapedByte tests.
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The length of the valid UTF-8 sequence at p (at most end - p bytes long), or 0 when there is
// none: overlong forms, encoded surrogates and values past U+10FFFF are not valid.
int validSequence(const uchar* p, const uchar* end, char32_t* codePoint) {
    const uchar lead = p[0];
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the buffer is rejected: a final lone 0xE2 comes back as 0
    // and is escaped.
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // The smallest-value test rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

QString textFromStored(const char* bytes, qsizetype size) {
    const auto* p = reinterpret_cast<const uchar*>(bytes);
    const uchar* end = p + size;
    const uchar* ascii = p;
    // An all-ASCII buffer decodes the same as Latin-1, so it skips the per-character loop.
    while (ascii < end && *ascii < 0x80)
        ++ascii;
    if (ascii == end)
        return QString::fromLatin1(bytes, size);
    QString out;
    out.reserve(size);
    out.append(QLatin1String(bytes, ascii - p));
    for (const uchar* at = ascii; at < end;) {
        char32_t codePoint = 0;
        if (const int length = validSequence(at, end, &codePoint); length > 0) {
            const char32_t units[] = {codePoint};
            out.append(QString::fromUcs4(units, 1));
            at += length;
        } else {
            // Only the lead byte is escaped and the scan moves on by one, so each byte after it is
            // judged again: E2 28 gives U+DCE2, then "(".
            out.append(QChar(static_cast<char16_t>(kEscapeBase + *at)));
            ++at;
        }
    }
    return out;
}

QByteArray storedFromText(const QString& text) {
    bool escaped = false;
    // Low surrogates span DC00 to DFFF, which covers the escape range, so the low half of a real
    // pair must be skipped along with its high half and never taken for an escaped byte.
    for (qsizetype i = 0; i < text.size() && !escaped; ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else
            escaped = isEscapedByte(unit);
    }
    if (!escaped)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() * 3);
    qsizetype run = 0; // where the text not yet appended begins
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        if (!isEscapedByte(unit))
            continue;
        // The text since run goes out as UTF-8 first, then the escaped byte itself, which keeps
        // the original byte order.
        out.append(QStringView(text).mid(run, i - run).toUtf8());
        out.append(static_cast<char>(unit - kEscapeBase));
        run = i + 1;
    }
    out.append(QStringView(text).mid(run).toUtf8());
    return out;
}

} // namespace tallowby
