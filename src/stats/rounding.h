// Rounding of shown figures to a number of decimal places, decided by the digits of the text.
#pragma once

#include <QtGlobal>

namespace tallowby::Round {

// Rounds to `places` decimal places, half to even. Whether to round away from zero is read from
// the digits of the value's general text, so representation noise (1.005 is stored a hair below)
// cannot flip it; the magnitude comes from the double product. Returns the value unchanged
// whenever it cannot round: places below 1, no more fraction digits than places, exponent form.
double RoundDigits(double value, qint16 places);

bool IsEven(qint16 n);

} // namespace tallowby::Round
