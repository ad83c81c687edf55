/*
 * Rounds a double to a number of decimal places. The direction comes from the digits of the
 * value's general text, and the magnitude comes from the scaled double.
 */
#include "stats/rounding.h"

#include "stats/numbertext.h"

#include <cmath>

namespace tallowby::Round {

namespace {

// position counts from 1. Anything but an ASCII digit gives -1, and RoundDigits then returns the
// value unrounded.
int digitAt(const QString& digits, qsizetype position) {
    const QChar c = digits.at(position - 1);
    return c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : -1;
}

} // namespace

bool IsEven(qint16 n) {
    return n % 2 == 0;
}

double RoundDigits(double value, qint16 places) {
    const QString text = generalNumberText(value);
    // Exponent forms carry letters and signs where digits are looked for.
    if (text.contains(QLatin1Char('E')))
        return value;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const qsizetype n = places;
    // When places is at least the number of fraction digits, there is nothing to drop: 27.5
    // rounded to 3 places comes back unchanged.
    if (n >= fraction.size() || n < 1)
        return value;

    const int kept = digitAt(fraction, n);
    const int dropped = digitAt(fraction, n + 1);
    if (kept < 0 || dropped < 0)
        return value;

    // Rounds half to even. For 2.675 at 2 places, the kept digit is 7 and the dropped one is 5
    // with no tail; 7 is odd, so it rounds away. 2.665 keeps its even 6 and rounds down.
    bool away = false;
    if (dropped > 5) {
        away = true;
    } else if (dropped == 5) {
        bool tailNonZero = false;
        for (qsizetype i = n + 2; i <= fraction.size(); ++i)
            tailNonZero = tailNonZero || digitAt(fraction, i) > 0;
        away = tailNonZero || !IsEven(static_cast<qint16>(kept));
    }

    // For 2.675 the product truncates to 267, and rounding away adds one, giving 268, which scales
    // back to 2.68.
    double s = std::trunc(value * std::pow(10.0, n));
    if (away)
        s += value < 0 ? -1 : 1;
    return s * std::pow(10.0, -n);
}

} // namespace tallowby::Round
