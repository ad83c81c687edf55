// Decimal rounding, the general number text and the numerals read from score fields.
#include "stats/numbertext.h"
#include "stats/rounding.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace tallowby;

class RoundingTest : public QObject {
    Q_OBJECT
private slots:
    void roundDigits_data();
    void roundDigits();
    void resultIsWholeNumberTimesPowerOfTen();
    void isEven_data();
    void isEven();
    void generalText_data();
    void generalText();
    void generalTextIgnoresTheLocale();
    void numerals_data();
    void numerals();
};

// An empty expected text means RoundDigits must return the very same double. The rows cover sign
// symmetry, exact halves going to the even kept digit and carries. They also cover the cases left
// alone: no excess fraction digits, places of zero or less, exponent-form values and zero.
void RoundingTest::roundDigits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("expected"); // general text of the result; empty: unchanged

    // Apart from halves, digits past the kept place round to nearest: 2.6667 to 3 places gives
    // 2.667.
    QTest::newRow("6/7 rounds away") << 2.6667 << 3 << "2.667";
    QTest::newRow("negative rounds away from zero") << -2.6667 << 3 << "-2.667";
    QTest::newRow("4/4 truncates") << 1.2344 << 3 << "1.234";
    QTest::newRow("half to even kept digit") << 0.125 << 2 << "0.12";
    QTest::newRow("half to odd kept digit") << 0.135 << 2 << "0.14";
    QTest::newRow("negative half to even") << -0.125 << 2 << "-0.12";
    QTest::newRow("negative half to odd") << -0.135 << 2 << "-0.14";
    QTest::newRow("five then non-zero tail") << 0.1251 << 2 << "0.13";
    // A non-zero digit twelve places past the five still makes the dropped part more than a half,
    // so the value rounds up to 0.13.
    QTest::newRow("five then far non-zero tail") << 0.125000000000001 << 2 << "0.13";
    QTest::newRow("3 places half even") << 12.3465 << 3 << "12.346";
    QTest::newRow("3 places half odd") << 12.3455 << 3 << "12.346";
    QTest::newRow("half to even at one place") << 1.45 << 1 << "1.4";
    // Halves are judged on the number's decimal text, so 1.005 counts as an exact half with kept
    // digit 0, which is even, giving 1.00 shown as 1. For 1.015 the kept digit 1 is odd, so it
    // goes up to 1.02.
    QTest::newRow("text digits decide, not the product") << 1.005 << 2 << "1";
    QTest::newRow("text digits decide, product below half") << 1.015 << 2 << "1.02";
    QTest::newRow("carry into the whole part") << 0.995 << 2 << "1";
    // 9.9996 to 3 places carries through every nine to 10.000, shown as 10.
    QTest::newRow("carry across digits") << 9.9996 << 3 << "10";
    QTest::newRow("17/3 to 3") << 17.0 / 3 << 3 << "5.667";
    QTest::newRow("17/3 to 4") << 17.0 / 3 << 4 << "5.6667";
    QTest::newRow("1/12*100 to 3") << 1.0 / 12 * 100 << 3 << "8.333";
    QTest::newRow("2/3 to 4") << 2.0 / 3 << 4 << "0.6667";
    QTest::newRow("200/3 to 3") << 200.0 / 3 << 3 << "66.667";
    // Places count after the point, not significant digits: 0.00012345 to 6 places keeps 0.000123.
    QTest::newRow("leading fraction zeros") << 0.00012345 << 6 << "0.000123";
    QTest::newRow("large whole part") << 1234567.891 << 2 << "1234567.89";
    QTest::newRow("fewer fraction digits than places") << 2.5 << 3 << "";
    QTest::newRow("as many fraction digits as places") << 0.12 << 2 << "";
    QTest::newRow("whole number") << 7.0 << 3 << "";
    QTest::newRow("whole number, one place") << 7.0 << 1 << "";
    QTest::newRow("whole number, no places") << 7.0 << 0 << "";
    QTest::newRow("no places") << 1.5 << 0 << "";
    QTest::newRow("negative places") << 1.25 << -1 << "";
    QTest::newRow("most negative places") << 1.25 << -32768 << "";
    // 0.00001234 is written 1.234E-05 in the general text, so it comes back unrounded rather than
    // becoming 0 at 2 places.
    QTest::newRow("exponent form below 0.0001") << 0.00001234 << 2 << "";
    QTest::newRow("exponent form, digits to spare") << 1.23456e-7 << 1 << "";
    QTest::newRow("exponent form from 1E+15") << 1.5e15 << 3 << "";
    QTest::newRow("zero") << 0.0 << 3 << "";
}

void RoundingTest::roundDigits() {
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, expected);
    // The cast matches the qint16 places RoundDigits takes, which is why -32768 is the most
    // negative row.
    const double result = Round::RoundDigits(value, static_cast<qint16>(places));
    if (expected.isEmpty())
        QVERIFY2(result == value, qPrintable(generalNumberText(result)));
    else
        QCOMPARE(generalNumberText(result), expected);
}

void RoundingTest::resultIsWholeNumberTimesPowerOfTen() {
    // Multiplying by 10^-3 lands a hair above 2.667, where dividing by 1000 would not; the shown
    // text is the same either way.
    const double result = Round::RoundDigits(2.6667, 3);
    QVERIFY(result == 2667 * std::pow(10.0, -3));
    QVERIFY(result != 2.667);
    QCOMPARE(generalNumberText(result), QStringLiteral("2.667"));
    // Negative values keep their sign and the same whole-number-times-power-of-ten product.
    QVERIFY(Round::RoundDigits(-2.6667, 3) == -2667 * std::pow(10.0, -3));
}

// Covers both ends of qint16: -32768 is even and 32767 is odd.
void RoundingTest::isEven_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("even");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("-2") << -2 << true;
    QTest::newRow("max") << 32767 << false;
    QTest::newRow("min") << -32768 << true;
}

void RoundingTest::isEven() {
    QFETCH(int, n);
    QFETCH(bool, even);
    QCOMPARE(Round::IsEven(static_cast<qint16>(n)), even);
}

// General text keeps 15 significant digits, drops trailing zeros and writes negative zero as 0. It
// switches to exponent form below 0.0001 and from 1E+15 up, with a signed exponent of at least two
// digits. Rounding to 15 digits is why 0.1 + 0.2 prints 0.3 and sixteen nines print 1.
void RoundingTest::generalText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("17/3") << 17.0 / 3 << "5.66666666666667";
    QTest::newRow("2/3") << 2.0 / 3 << "0.666666666666667";
    QTest::newRow("1/12*100") << 1.0 / 12 * 100 << "8.33333333333333";
    QTest::newRow("1/12") << 1.0 / 12 << "0.0833333333333333";
    QTest::newRow("whole") << 7.0 << "7";
    QTest::newRow("whole with zeros") << 100.0 << "100";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("fraction") << 0.125 << "0.125";
    QTest::newRow("negative fraction") << -0.5 << "-0.5";
    QTest::newRow("negative") << -2.667 << "-2.667";
    QTest::newRow("representation noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("rounded product") << 2667 * std::pow(10.0, -3) << "2.667";
    QTest::newRow("rounds up to a whole") << 0.9999999999999999 << "1";
    // Fifteen digits leave 123456789.123456 with a 7 next, so the last kept digit rounds up to 7.
    QTest::newRow("fifteen digits kept") << 123456789.123456789 << "123456789.123457";
    QTest::newRow("smallest plain") << 0.0001 << "0.0001";
    QTest::newRow("below 0.0001") << 0.00001 << "1E-05";
    QTest::newRow("below 0.0001, fraction") << 0.000015 << "1.5E-05";
    QTest::newRow("negative exponent form") << -0.00001 << "-1E-05";
    QTest::newRow("three-digit exponent") << 1e-100 << "1E-100";
    QTest::newRow("largest plain") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("above 1E+15") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("1E+100") << 1e100 << "1E+100";
}

void RoundingTest::generalText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(generalNumberText(value), text);
}

// Both results are captured before the default locale is restored. A failing QCOMPARE returns at
// once and would otherwise leave German, with its decimal comma, as the default for the tests that
// follow.
void RoundingTest::generalTextIgnoresTheLocale() {
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = generalNumberText(17.0 / 3);
    const QString big = generalNumberText(1234567.5);
    const std::optional<double> comma = numeralValue(u"2,5");
    const std::optional<double> point = numeralValue(u"2.5");
    QLocale::setDefault(previous);
    QCOMPARE(text, QStringLiteral("5.66666666666667"));
    QCOMPARE(big, QStringLiteral("1234567.5"));
    QVERIFY(!comma);
    QCOMPARE(point, std::optional<double>(2.5));
}

// numeralValue accepts surrounding blanks, tabs and newlines, one leading sign, and a point with
// digits on at least one side. It refuses grouping, a decimal comma, exponents, &H forms, inner
// blanks, trailing letters, inf and nan. numeralToInt16 rounds that value half to even and then
// checks the qint16 range.
void RoundingTest::numerals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("number"); // invalid: not a number
    QTest::addColumn<QVariant>("int16");  // invalid: does not convert

    // A default QVariant is invalid and marks an expected failure in either column.
    const QVariant none;
    QTest::newRow("whole") << "12" << QVariant(12.0) << QVariant(12);
    QTest::newRow("leading zeros") << "0012" << QVariant(12.0) << QVariant(12);
    QTest::newRow("blanks around") << " 12 " << QVariant(12.0) << QVariant(12);
    QTest::newRow("tab and newline") << "\t8\n" << QVariant(8.0) << QVariant(8);
    QTest::newRow("plus sign") << "+7" << QVariant(7.0) << QVariant(7);
    QTest::newRow("minus sign") << "-3" << QVariant(-3.0) << QVariant(-3);
    QTest::newRow("half up to even") << "7.5" << QVariant(7.5) << QVariant(8);
    QTest::newRow("half down to even") << "6.5" << QVariant(6.5) << QVariant(6);
    QTest::newRow("negative half to even") << "-6.5" << QVariant(-6.5) << QVariant(-6);
    QTest::newRow("negative half away") << "-7.5" << QVariant(-7.5) << QVariant(-8);
    QTest::newRow("below half") << "2.4999" << QVariant(2.4999) << QVariant(2);
    QTest::newRow("above half") << "2.5001" << QVariant(2.5001) << QVariant(3);
    QTest::newRow("half of zero") << "0.5" << QVariant(0.5) << QVariant(0);
    QTest::newRow("no whole digits") << ".5" << QVariant(0.5) << QVariant(0);
    QTest::newRow("point without fraction") << "5." << QVariant(5.0) << QVariant(5);
    QTest::newRow("top of range") << "32767" << QVariant(32767.0) << QVariant(32767);
    // The range is checked after rounding: 32767.5 rounds to the even 32768, which is too big,
    // while -32768.5 rounds to the even -32768 and fits.
    QTest::newRow("rounds past the top") << "32767.5" << QVariant(32767.5) << none;
    QTest::newRow("rounds to the top") << "32766.5" << QVariant(32766.5) << QVariant(32766);
    QTest::newRow("bottom of range") << "-32768" << QVariant(-32768.0) << QVariant(-32768);
    QTest::newRow("half at the bottom") << "-32768.5" << QVariant(-32768.5) << QVariant(-32768);
    QTest::newRow("below the range") << "-32769" << QVariant(-32769.0) << none;
    QTest::newRow("above the range") << "40000" << QVariant(40000.0) << none;
    QTest::newRow("empty") << "" << none << none;
    QTest::newRow("blank") << " " << none << none;
    QTest::newRow("letters") << "xx" << none << none;
    QTest::newRow("grouping") << "1,000" << none << none;
    QTest::newRow("decimal comma") << "2,5" << none << none;
    QTest::newRow("exponent") << "1e3" << none << none;
    QTest::newRow("hexadecimal") << "&H10" << none << none;
    QTest::newRow("inner blank") << "1 2" << none << none;
    QTest::newRow("two signs") << "--1" << none << none;
    QTest::newRow("sign alone") << "+" << none << none;
    QTest::newRow("point alone") << "." << none << none;
    QTest::newRow("two points") << "1.2.3" << none << none;
    QTest::newRow("trailing letter") << "12a" << none << none;
    QTest::newRow("infinity") << "inf" << none << none;
    QTest::newRow("not a number") << "nan" << none << none;
}

// Presence is compared first and the value only when present, so a missing result is never
// dereferenced.
void RoundingTest::numerals() {
    QFETCH(QString, text);
    QFETCH(QVariant, number);
    QFETCH(QVariant, int16);
    const std::optional<double> value = numeralValue(text);
    QCOMPARE(value.has_value(), number.isValid());
    if (value)
        QCOMPARE(*value, number.toDouble());
    const std::optional<qint16> whole = numeralToInt16(text);
    QCOMPARE(whole.has_value(), int16.isValid());
    if (whole)
        QCOMPARE(int(*whole), int16.toInt());
}

QTEST_MAIN(RoundingTest)
#include "test_rounding.moc"
