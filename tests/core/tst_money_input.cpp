// Typed amounts of money: what a field of money takes as it is typed, with the currency's decimals.
#include "core/ui_kit/money_input_validator.h"
#include "core/utils/money_input.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using porlu::core::MoneyInputFault;
using porlu::core::MoneyInputReading;
using porlu::core::MoneyInputValidator;
using porlu::core::readMoneyInput;
using porlu::core::readMoneyInputFault;

// Registers the reading with Qt's meta type system, through which addColumn() and QFETCH check
// that a column and the variable fetched from it have the same type.
Q_DECLARE_METATYPE(MoneyInputReading)
Q_DECLARE_METATYPE(MoneyInputFault)

class MoneyInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this table with reading() by the _data suffix and runs reading() once for each
    // row. The values of a row must follow the order of the columns.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<MoneyInputReading>("reading");
        QTest::newRow("empty") << QString() << 2 << MoneyInputReading::unfinished;
        QTest::newRow("point alone") << u"."_qs << 2 << MoneyInputReading::unfinished;
        QTest::newRow("whole") << u"12"_qs << 2 << MoneyInputReading::amount;
        QTest::newRow("cents") << u"12.50"_qs << 2 << MoneyInputReading::amount;
        // With two decimals a point at either end still makes an amount, while the point alone is
        // unfinished: a digit is needed on one side of it.
        QTest::newRow("trailing point") << u"12."_qs << 2 << MoneyInputReading::amount;
        QTest::newRow("leading point") << u".5"_qs << 2 << MoneyInputReading::amount;
        QTest::newRow("third decimal") << u"0.001"_qs << 2 << MoneyInputReading::tooManyDecimals;
        QTest::newRow("yen whole") << u"1500"_qs << 0 << MoneyInputReading::amount;
        // With no decimals the point itself is already too much, though no digit follows it; the
        // same trailing point after 12 is fine with two decimals.
        QTest::newRow("yen point") << u"1500."_qs << 0 << MoneyInputReading::tooManyDecimals;
        QTest::newRow("letters") << u"abc"_qs << 2 << MoneyInputReading::notAmount;
        QTest::newRow("12a") << u"12a"_qs << 2 << MoneyInputReading::notAmount;
        QTest::newRow("two points") << u"1.2.3"_qs << 2 << MoneyInputReading::notAmount;
        QTest::newRow("minus") << u"-5"_qs << 2 << MoneyInputReading::notAmount;
        QTest::newRow("blank") << u"1 2"_qs << 2 << MoneyInputReading::notAmount;
        QTest::newRow("exponent") << u"1e3"_qs << 2 << MoneyInputReading::notAmount;
        // These are digits to Unicode, so the row holds the reader to more than a general digit
        // test: Thai digits are refused.
        QTest::newRow("Thai digits") << u"\u0E51\u0E52"_qs << 2 << MoneyInputReading::notAmount;
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(MoneyInputReading, reading);
        QCOMPARE(readMoneyInput(text, decimals), reading);
    }

    // The word under a field names the first fault from the left.
    void fault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<MoneyInputFault>("fault");
        QTest::newRow("12a") << u"12a"_qs << 2 << MoneyInputFault::letter;
        QTest::newRow("exponent") << u"1e3"_qs << 2 << MoneyInputFault::letter;
        QTest::newRow("minus") << u"-5"_qs << 2 << MoneyInputFault::minus;
        // U+2212, the typographic minus, counts as the same fault as the ASCII hyphen in the row
        // above.
        QTest::newRow("minus sign") << u"\u22125"_qs << 2 << MoneyInputFault::minus;
        QTest::newRow("two points") << u"1.2.3"_qs << 2 << MoneyInputFault::secondPoint;
        // The second point stands before the x, so it is the fault named. The next row turns this
        // round: its x comes first and hides both the second point and the third decimal.
        QTest::newRow("two points, then a letter") << u"1.2.x"_qs << 2 << MoneyInputFault::secondPoint;
        QTest::newRow("a letter, then two points") << u"x1.2.345"_qs << 2 << MoneyInputFault::letter;
        QTest::newRow("third decimal") << u"12.345"_qs << 2 << MoneyInputFault::tooManyDecimals;
        QTest::newRow("yen point") << u"1500."_qs << 0 << MoneyInputFault::tooManyDecimals;
        QTest::newRow("blank") << u"1 2"_qs << 2 << MoneyInputFault::otherCharacter;
        QTest::newRow("comma") << u"12,50"_qs << 2 << MoneyInputFault::otherCharacter;
        QTest::newRow("plus") << u"+5"_qs << 2 << MoneyInputFault::otherCharacter;
        QTest::newRow("Thai digits") << u"\u0E51\u0E52"_qs << 2 << MoneyInputFault::otherCharacter;
    }
    void fault()
    {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(MoneyInputFault, fault);
        QCOMPARE(readMoneyInputFault(text, decimals), fault);
    }

    // A line edit with the validator: typing is refused where the text would stop being an amount, each
    // refusal reported with its reason; a new currency's decimals apply to what is typed next.
    void lineEditTakesOnlyAnAmount()
    {
        QLineEdit edit;
        MoneyInputValidator *validator = MoneyInputValidator::install(&edit, 2);
        QCOMPARE(edit.validator(), validator);
        QSignalSpy rejected(&edit, &QLineEdit::inputRejected);
        // Typed key by key: the a is refused after 1, the second point after 12.3, and the 5 after
        // 12.34. The other keys go in, which leaves 12.34 and three refusals, the last one for a
        // third decimal.
        QTest::keyClicks(&edit, u"1a2.3.45"_qs);
        QCOMPARE(edit.text(), u"12.34"_qs);
        QCOMPARE(rejected.size(), 3);
        QCOMPARE(validator->lastRefusal(), MoneyInputReading::tooManyDecimals);
        // The minus lands behind the full 12.34. It is reported as a minus and not as one decimal
        // too many, and the text stays as it was.
        QTest::keyClick(&edit, Qt::Key_Minus);
        QCOMPARE(validator->lastRefusal(), MoneyInputReading::notAmount);
        QCOMPARE(validator->lastFault(), MoneyInputFault::minus);
        QCOMPARE(edit.text(), u"12.34"_qs);

        validator->setDecimals(0);
        QCOMPARE(validator->decimals(), 0);
        edit.clear();
        // The point is refused at once under the new setting and the 5 after it joins the 15. That
        // accepted 5 leaves the last refusal in place, so the reason can still be read afterwards.
        QTest::keyClicks(&edit, u"15.5"_qs);
        QCOMPARE(edit.text(), u"155"_qs);
        QCOMPARE(validator->lastRefusal(), MoneyInputReading::tooManyDecimals);
    }
};

// QLineEdit and the simulated keys need a widget application, which this main creates.
QTEST_MAIN(MoneyInputTest)
#include "tst_money_input.moc"
