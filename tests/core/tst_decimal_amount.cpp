// Exact money arithmetic: amounts taken from their shortest decimal text, summed and multiplied without
// binary error, and rounded only when the purchase formatter shows them.
#include "core/utils/decimal_amount.h"
#include "core/utils/purchase_money_formatter.h"

#include "test_metatypes.h"

#include <QtTest>

#include <cmath>
#include <limits>

using porlu::api::Number;
using porlu::core::DecimalAmount;
using porlu::core::PurchaseMoneyFormatter;

namespace {

// The parse result is dereferenced without a check, so the literal must be one that parse accepts;
// use parse itself to try refused input.
DecimalAmount text(const char *value)
{
    return *DecimalAmount::parse(QString::fromLatin1(value));
}

} // namespace

// Expected values are decimal text, not doubles, so a binary rounding error cannot hide in the
// expectation itself. The texts are in reduced form: no trailing zeros in the fraction, no
// exponent and no minus on zero.
class DecimalAmountTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromTheWire_data()
    {
        QTest::addColumn<Number>("number");
        QTest::addColumn<QString>("exact");
        QTest::newRow("integer") << Number(qint64(890)) << u"890"_qs;
        QTest::newRow("negative integer") << Number(qint64(-3)) << u"-3"_qs;
        // The magnitude is one more than the largest qint64, so code that negates the integer
        // first and then writes its digits would overflow.
        QTest::newRow("most negative integer")
            << Number(std::numeric_limits<qint64>::min()) << u"-9223372036854775808"_qs;
        // No double equals 1.115 exactly. The amount comes from the shortest text that reads back
        // as the same double, not from its full binary expansion.
        QTest::newRow("1.115 as written") << Number(1.115) << u"1.115"_qs;
        QTest::newRow("0.1") << Number(0.1) << u"0.1"_qs;
        QTest::newRow("decimal with a zero fraction") << Number(12.0) << u"12"_qs;
        // The shortest text of such values may carry an exponent, which has to be expanded into
        // plain digits: zeros are appended here and put after the point in the next row.
        QTest::newRow("large decimal") << Number(1.5e20) << u"150000000000000000000"_qs;
        QTest::newRow("small decimal") << Number(2.5e-7) << u"0.00000025"_qs;
        // Zero has no sign as an amount, so the minus of the double is dropped.
        QTest::newRow("negative zero") << Number(-0.0) << u"0"_qs;
        QTest::newRow("NaN") << Number(std::nan("")) << u"NaN"_qs;
        QTest::newRow("infinity") << Number(-std::numeric_limits<double>::infinity()) << u"-Infinity"_qs;
    }
    void fromTheWire()
    {
        QFETCH(Number, number);
        QFETCH(QString, exact);
        QCOMPARE(DecimalAmount::from(number).toString(), exact);
    }

    // Each row gives the exact result and the text shown with two places, which keeps an error in
    // the sum apart from an error in the rounding.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<char>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.1 + 0.2") << u"0.1"_qs << '+' << u"0.2"_qs << u"0.3"_qs << u"0.30"_qs;
        // The exact product 3.345 lies halfway between two cents and is shown as 3.35. Rounding
        // happens once, on the result; rounding 1.115 to 1.12 first would give 3.36.
        QTest::newRow("1.115 x 3") << u"1.115"_qs << '*' << u"3"_qs << u"3.345"_qs << u"3.35"_qs;
        QTest::newRow("0.145 x 3") << u"0.145"_qs << '*' << u"3"_qs << u"0.435"_qs << u"0.44"_qs;
        QTest::newRow("carry across the point") << u"9.99"_qs << '+' << u"0.01"_qs << u"10"_qs << u"10.00"_qs;
        QTest::newRow("different signs") << u"1.5"_qs << '+' << u"-2.25"_qs << u"-0.75"_qs << u"-0.75"_qs;
        // The operands have different numbers of places and must be aligned before the
        // subtraction. The result is plain zero, without sign or leftover places.
        QTest::newRow("subtraction to zero") << u"2.10"_qs << '-' << u"2.1"_qs << u"0"_qs << u"0.00"_qs;
        // Halves go away from zero, so -0.005 is shown as -0.01, mirroring the positive case.
        QTest::newRow("negative product") << u"-0.005"_qs << '*' << u"1"_qs << u"-0.005"_qs << u"-0.01"_qs;
        QTest::newRow("fraction by fraction") << u"0.25"_qs << '*' << u"0.2"_qs << u"0.05"_qs << u"0.05"_qs;
        // The sum has 20 significant digits, more than a double can hold, so any detour through a
        // double would change the cents.
        QTest::newRow("beyond a double's digits") << u"123456789012345678.91"_qs << '+' << u"0.01"_qs
                                                  << u"123456789012345678.92"_qs << u"123456789012345678.92"_qs;
    }
    // Shown with its code, the whole part goes in groups of three.
    static QString withCode(const QString &shown)
    {
        // This is the one row whose whole part has more than three digits, so the grouped text is
        // written out; the others just gain the code. A new row of 1000 or more needs its own
        // grouped text here.
        return shown == u"123456789012345678.92" ? u"123,456,789,012,345,678.92 USDT"_qs : shown + u" USDT"_qs;
    }
    void arithmetic()
    {
        QFETCH(QString, a);
        QFETCH(char, op);
        QFETCH(QString, b);
        QFETCH(QString, exact);
        QFETCH(QString, shown);
        const DecimalAmount x = *DecimalAmount::parse(a);
        const DecimalAmount y = *DecimalAmount::parse(b);
        // Any operator other than '+' and '-' is run as a multiplication.
        const DecimalAmount result = op == '+' ? x + y : (op == '-' ? x - y : x * y);
        QCOMPARE(result.toString(), exact);
        QCOMPARE(PurchaseMoneyFormatter::value(result), shown);
        QCOMPARE(PurchaseMoneyFormatter::amount(result), withCode(shown));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("exact"); // empty: refused
        // Spaces around the number are ignored and the trailing zero is dropped, so the text that
        // comes back may differ from what was typed.
        QTest::newRow("plain") << u" 12.50 "_qs << u"12.5"_qs;
        QTest::newRow("sign and leading point") << u"-.5"_qs << u"-0.5"_qs;
        QTest::newRow("plus sign") << u"+007"_qs << u"7"_qs;
        QTest::newRow("two points") << u"1.2.3"_qs << QString();
        // Typed text with an exponent is refused, although a number from the wire such as 1.5e20
        // is accepted and expanded.
        QTest::newRow("exponent") << u"1e3"_qs << QString();
        QTest::newRow("no digits") << u"-."_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void parse()
    {
        QFETCH(QString, input);
        QFETCH(QString, exact);
        const std::optional<DecimalAmount> parsed = DecimalAmount::parse(input);
        // Acceptance is checked first, because a refused input has no value to compare. An empty
        // expected text stands for refusal in both checks.
        QCOMPARE(parsed.has_value(), !exact.isEmpty());
        if (parsed)
            QCOMPARE(parsed->toString(), exact);
    }

    // A whole amount goes back as an integer when it fits in 64 signed bits, and otherwise as a
    // decimal.
    void backToTheWire_data()
    {
        QTest::addColumn<QString>("exact");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<double>("value");
        QTest::newRow("integral") << u"59"_qs << true << 59.0;
        QTest::newRow("a zero fraction is dropped") << u"10.0"_qs << true << 10.0;
        QTest::newRow("decimal") << u"0.3"_qs << false << 0.3;
        QTest::newRow("most negative integer") << u"-9223372036854775808"_qs << true << -9223372036854775808.0;
        // This is one above the largest qint64, so it must become a decimal. As a power of two it
        // is exact in a double, which makes the comparison of values exact as well.
        QTest::newRow("beyond 64 bits") << u"9223372036854775808"_qs << false << 9223372036854775808.0;
    }
    void backToTheWire()
    {
        QFETCH(QString, exact);
        QFETCH(bool, integer);
        QFETCH(double, value);
        const Number number = DecimalAmount::parse(exact)->toNumber();
        QCOMPARE(number.isInteger(), integer);
        QCOMPARE(number.toDouble(), value);
        // The text is compared for integers alone; for decimals the test checks the numeric value.
        if (integer)
            QCOMPARE(number.toString(), DecimalAmount::parse(exact)->toString());
        QVERIFY(std::isnan(DecimalAmount::from(Number(std::nan(""))).toNumber().toDouble()));
    }

    void comparisonAndSigns()
    {
        QVERIFY(text("1.50") == text("1.5"));
        QVERIFY(!(text("1.5") == text("-1.5")));
        // The fractions have different lengths: 3 against 29 as bare digits would give the wrong
        // order, while 0.30 against 0.29 gives 1.
        QCOMPARE(text("0.3").compare(text("0.29")), 1);
        QCOMPARE(text("-2").compare(text("-1.5")), -1);
        QCOMPARE(text("0").compare(DecimalAmount()), 0);
        QVERIFY(text("0.01").isPositive());
        QVERIFY(!DecimalAmount().isPositive() && !DecimalAmount().isNegative() && DecimalAmount().isZero());
        // A missing number counts as zero, not as NaN, so an absent amount does not spoil a sum.
        QVERIFY(DecimalAmount::from(std::optional<Number>()).isZero());
        QCOMPARE(text("2.5").toDouble(), 2.5);
    }

    void orderOfAmounts_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        QTest::newRow("more integer places") << u"100"_qs << u"99.99"_qs << 1;
        // Both fractions have the single significant digit 5, so the order depends on the position
        // of that digit, not on the digits alone.
        QTest::newRow("below one") << u"0.05"_qs << u"0.5"_qs << -1;
        QTest::newRow("zero against a fraction") << u"0"_qs << u"0.0001"_qs << -1;
        QTest::newRow("integer trailing zeros") << u"1000"_qs << u"1000.000"_qs << 0;
        // At the second decimal 4 is below 5, which settles it. Comparing the fractions as whole
        // numbers, 345 against 35, would reverse the order.
        QTest::newRow("same places, later digit") << u"12.345"_qs << u"12.35"_qs << -1;
        QTest::newRow("longer equal prefix") << u"2.5"_qs << u"2.50001"_qs << -1;
        QTest::newRow("leading zeros typed") << u"007.5"_qs << u"7.50"_qs << 0;
        // For two negatives the larger magnitude is the smaller amount, so the result for the
        // magnitudes has to be turned round.
        QTest::newRow("negatives reverse") << u"-0.5"_qs << u"-0.05"_qs << -1;
        QTest::newRow("past 64 bits") << u"123456789012345678901234567890.1"_qs << u"123456789012345678901234567890"_qs
                                      << 1;
    }
    void orderOfAmounts()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const DecimalAmount a = *DecimalAmount::parse(left);
        const DecimalAmount b = *DecimalAmount::parse(right);
        QCOMPARE(a.compare(b), order);
        // Swapping the sides must flip the sign, and equality must agree with a result of 0, so
        // each row also covers the opposite order.
        QCOMPARE(b.compare(a), -order);
        QCOMPARE(a == b, order == 0);
    }

    void nonFiniteSpreads()
    {
        const DecimalAmount nan = DecimalAmount::from(Number(std::nan("")));
        const DecimalAmount infinity = DecimalAmount::from(Number(std::numeric_limits<double>::infinity()));
        QVERIFY(!nan.isFinite());
        QCOMPARE((nan + text("1")).toString(), u"NaN"_qs);
        QCOMPARE((infinity * text("2")).toString(), u"Infinity"_qs);
        // Infinity times zero has no defined value and turns into NaN, as it does with doubles.
        QCOMPARE((infinity * DecimalAmount()).toString(), u"NaN"_qs);
        QCOMPARE(PurchaseMoneyFormatter::amount(infinity), u"Infinity USDT"_qs);
        // Unlike a double, a NaN amount equals itself.
        QVERIFY(nan == nan);
        // Comparing NaN with a number returns 0, so for non-finite amounts a 0 from compare does
        // not mean that the values are the same. Check isFinite first where that matters.
        QCOMPARE(nan.compare(text("1")), 0);
    }
};

QTEST_MAIN(DecimalAmountTest)
#include "tst_decimal_amount.moc"
