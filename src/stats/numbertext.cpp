#include "stats/numbertext.h"

#include <cmath>
#include <limits>

namespace tallowby {

namespace {

constexpr int kSignificantDigits = 15;

// Pads the exponent's magnitude to at least two digits: -5 gives "E-05", 15 gives "E+15" and 123
// gives "E+123".
QString exponentText(int exponent) {
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < 2)
        digits.prepend(QLatin1Char('0'));
    return QLatin1String(exponent < 0 ? "E-" : "E+") + digits;
}

} // namespace

QString generalNumberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Both zeros compare equal here, so -0.0 also shows as "0".
    if (value == 0)
        return QStringLiteral("0");

    // QString::number always writes the C locale's form: "d.dddddddddddddde+XX".
    const QString scientific = QString::number(std::abs(value), 'e', kSignificantDigits - 1);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    // Drops the trailing zeros but keeps at least one digit: 1234.5 gives "123450000000000", which
    // is cut to "12345" with exponent 3.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString out;
    if (value < 0)
        out += QLatin1Char('-');
    // Exponent form applies below 1E-04 and from 1E+15 on; 1.5e15 gives "1.5E+15".
    if (exponent < -4 || exponent >= kSignificantDigits) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += exponentText(exponent);
    } else if (exponent < 0) {
        // Below 1: 0.00012 has exponent -4 and digits "12", so three zeros follow "0." to give
        // "0.00012".
        out += QLatin1String("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else {
        const int whole = exponent + 1;
        // The whole part takes exponent + 1 digits. For 1234.5, whole is 4 and the five digits
        // give "1234.5". For 1200, the digits "12" are padded with two zeros to give "1200".
        if (digits.size() <= whole) {
            out += digits + QString(whole - digits.size(), QLatin1Char('0'));
        } else {
            out += digits.left(whole) + QLatin1Char('.') + digits.mid(whole);
        }
    }
    return out;
}

std::optional<double> numeralValue(QStringView text) {
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    // Allows one leading sign at most; any later sign fails in the loop below.
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    bool anyDigit = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Empty text, a lone sign or a lone "." has no digit, so it is no number.
    if (!anyDigit)
        return std::nullopt;
    bool ok = false;
    // toDouble reads the C locale's form, which is exactly what was checked above.
    const double value = t.toString().toDouble(&ok);
    // A digit string too large for a double is refused rather than passed on as infinity.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> numeralToWhole(QStringView text) {
    const std::optional<double> value = numeralValue(text);
    if (!value)
        return std::nullopt;
    const double x = *value;
    double whole = std::floor(x);
    const double fraction = x - whole; // exact for every double
    // Rounds half to even through floor. 3.5 has floor 3, which is odd, so it becomes 4, while 2.5
    // stays 2. -2.5 has floor -3, fraction 0.5 and fmod -1, so it becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0))
        whole += 1;
    return whole;
}

std::optional<qint16> numeralToInt16(QStringView text) {
    const std::optional<double> whole = numeralToWhole(text);
    // The range is checked on the rounded value: 32767.4 passes as 32767, but 32767.5 rounds to
    // 32768 and is refused.
    if (!whole || *whole < std::numeric_limits<qint16>::min() ||
        *whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(*whole);
}

} // namespace tallowby
