// Numbers as the labels show them, and the numerals the statistics accept from the fields.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace tallowby {

// The general text of a number: at most 15 significant digits, no trailing zeros, "." as the
// decimal point whatever the locale, "0." below 1, "-" for negatives. Magnitudes below 0.0001
// or from 1E+15 on take the exponent form ("1E-05", "1.5E+15").
QString generalNumberText(double value);

// A numeral as typed into a score: an optional sign, digits with an optional "." fraction,
// blanks around it. Anything else (grouping, exponents, a decimal comma) is no number.
std::optional<double> numeralValue(QStringView text);

// The numeral converted to a 16-bit whole number, a half going to the even neighbour; nothing
// when the text is no numeral or the rounded value lies outside -32768..32767.
std::optional<qint16> numeralToInt16(QStringView text);

// The numeral rounded to a whole number in the same way, of any size.
std::optional<double> numeralToWhole(QStringView text);

} // namespace tallowby
