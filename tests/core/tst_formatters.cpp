/*
 * Pins the exact text that the date-and-time formatter and the money formatter return, mostly
 * through QtTest data tables: a `_data` slot fills the rows and the slot of the same name fetches
 * one row and compares. The date formatter reads its clock and time zone from static settings, so
 * `init()` fixes both before a row runs and `cleanup()` takes them back. Expected texts therefore
 * depend neither on the machine's zone nor on the hour of the run. The money tests need no such
 * setup: they pass a number and an optional currency code, and look at rounding, sign, grouping
 * and code.
 */
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include <QtTest>

#include <cmath>
#include <limits>

using porlu::api::Number;
using porlu::api::WireDateTime;
using porlu::core::DateTimeFormatter;
using porlu::core::DateTimeFormatType;
using porlu::core::PurchaseMoneyFormatter;

namespace {

// Durations count microseconds, the unit of `microsecondsSinceEpoch()`, so a row's value can be
// subtracted from an instant directly. The 64-bit type matters: seven days are 604,800,000,000,
// far beyond a 32-bit int.
constexpr qint64 kSecond = 1000000;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Looked up by name in the zone data Qt finds at run time; an unknown name would give an invalid
// zone, which `init()` checks for.
const QTimeZone kTaipei("Asia/Taipei"); // UTC+8 all year

// A wall-clock time in the given zone, as the UTC instant the wire would carry.
WireDateTime wallClock(const QTimeZone &zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    // Qt reads the fields as a clock on the wall in `zone` and works out the instant: noon on
    // 2026-03-10 in Taipei becomes 04:00 UTC that day.
    const QDateTime local(QDate(y, mo, d), QTime(h, mi, s), zone);
    return WireDateTime::fromMillisecondsSinceEpoch(local.toMSecsSinceEpoch(), true);
}

// Makes the formatter see one unchanging moment as the present, until the next call or
// `cleanup()`.
void fixClock(const WireDateTime &now)
{
    // The lambda outlives this call, so it captures a copy of the time; a captured reference could
    // dangle once the caller's value is gone.
    DateTimeFormatter::setClock([now] { return now; });
}

} // namespace

// Lets the enum travel through a test table's columns. The declaration stands at global scope,
// outside the unnamed namespace, and ahead of the first `addColumn` or `QFETCH` that uses the
// type.
Q_DECLARE_METATYPE(DateTimeFormatType)
#include "test_metatypes.h"
Q_DECLARE_METATYPE(WireDateTime)

class TestFormatters : public QObject
{
    Q_OBJECT

private:
    // 2026-03-10 12:00:00 in Taipei.
    const WireDateTime m_now = wallClock(kTaipei, 2026, 3, 10, 12, 0);

private Q_SLOTS:
    // QtTest calls this before each data row, not just once per slot, so a row that moves the
    // clock or the zone starts the next one from the same noon in Taipei.
    void init()
    {
        // A check that fails in `init()` keeps the row's test from running, so absent zone data
        // shows up here and not as a puzzling difference in hours.
        QVERIFY(kTaipei.isValid());
        DateTimeFormatter::setTimeZone(kTaipei);
        fixClock(m_now);
    }
    // The settings are static and would otherwise outlast the test object's use of them. An empty
    // function and a default-constructed, hence invalid, zone replace the fixed ones.
    void cleanup()
    {
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    // Crosses the six format types with and without a custom pattern, twelve rows in all.
    void formatOfNoneIsEmpty_data()
    {
        QTest::addColumn<DateTimeFormatType>("type");
        QTest::addColumn<std::optional<QString>>("customFormat");
        for (auto type : {DateTimeFormatType::dateTime, DateTimeFormatType::date, DateTimeFormatType::time,
                          DateTimeFormatType::dateTimeFull, DateTimeFormatType::relative, DateTimeFormatType::smart}) {
            // The enum's own text form names the row, so a failure reads for example
            // "DateTimeFormatType.date custom".
            const QByteArray name = porlu::core::toString(type).toUtf8();
            QTest::newRow(name) << type << std::optional<QString>();
            QTest::newRow(name + " custom") << type << std::optional<QString>(u"yyyy-MM-dd"_qs);
        }
    }
    void formatOfNoneIsEmpty()
    {
        QFETCH(DateTimeFormatType, type);
        QFETCH(std::optional<QString>, customFormat);
        // A missing time wins over both other arguments: even an explicit pattern yields an empty
        // string, not a placeholder.
        QCOMPARE(DateTimeFormatter::format(std::nullopt, type, customFormat), QString());
    }

    void formatShowsLocalWallClock_data()
    {
        QTest::addColumn<DateTimeFormatType>("type");
        // A value streamed into a row must have exactly its column's type, hence the spelled-out
        // optionals below. Plain string literals are the exception: QtTest turns them into a
        // `QString`.
        QTest::addColumn<std::optional<QString>>("customFormat");
        QTest::addColumn<QString>("expected");
        // 2026-03-09 23:05:07 UTC is 07:05:07 on the 10th in Taipei.
        QTest::newRow("dateTime") << DateTimeFormatType::dateTime << std::optional<QString>() << "2026/03/10 07:05";
        QTest::newRow("date") << DateTimeFormatType::date << std::optional<QString>() << "2026/03/10";
        QTest::newRow("time") << DateTimeFormatType::time << std::optional<QString>() << "07:05";
        QTest::newRow("dateTimeFull") << DateTimeFormatType::dateTimeFull << std::optional<QString>()
                                      << "2026-03-10 07:05:07";
        // From 07:05:07 to the fixed noon is 4 h 54 min 53 s; whole hours are cut down, not
        // rounded to 5.
        QTest::newRow("relative") << DateTimeFormatType::relative << std::optional<QString>() << "4 小時前";
        // The time falls on the clock's own calendar day in Taipei, so the smart form leaves the
        // date out.
        QTest::newRow("smart") << DateTimeFormatType::smart << std::optional<QString>() << "07:05";
        QTest::newRow("custom pattern wins over the type")
            << DateTimeFormatType::relative << std::optional<QString>(u"yyyy-MM-dd HH:mm:ss"_qs)
            << "2026-03-10 07:05:07";
    }
    void formatShowsLocalWallClock()
    {
        QFETCH(DateTimeFormatType, type);
        QFETCH(std::optional<QString>, customFormat);
        QFETCH(QString, expected);
        // The instant has different dates in UTC and in Taipei, so text made without the zone
        // conversion would be off in the day as well as the hour.
        const WireDateTime utc = WireDateTime::fromFields(2026, 3, 9, 23, 5, 7, 0, 0, true);
        QCOMPARE(DateTimeFormatter::format(utc, type, customFormat), expected);
    }

    void toLocalTimeKeepsTheInstant()
    {
        // The last three digits, 456, are below a millisecond; a conversion that went through
        // milliseconds would drop them and fail the comparison.
        const WireDateTime utc = WireDateTime::fromMicrosecondsSinceEpoch(1'700'000'000'123'456, true);
        const WireDateTime local = DateTimeFormatter::toLocalTime(utc);
        QVERIFY(!local.isUtc());
        QCOMPARE(local.microsecondsSinceEpoch(), utc.microsecondsSinceEpoch());
        // Converting a value that is already local changes nothing, so applying it twice does not
        // shift the time twice.
        QCOMPARE(DateTimeFormatter::toLocalTime(local), local);
    }

    // Rows sit on both sides of each limit: 60 s, 60 min, 24 h, 48 h and 7 days. `ago` is how far
    // before the fixed clock the time lies; a negative value lies in the future.
    void formatRelative_data()
    {
        QTest::addColumn<qint64>("ago");
        QTest::addColumn<std::optional<QString>>("locale");
        QTest::addColumn<QString>("expected");
        // Without a locale the words are Chinese.
        const std::optional<QString> none;
        const std::optional<QString> en(u"en"_qs);
        QTest::newRow("now") << qint64(0) << none << "剛剛";
        QTest::newRow("59 s") << 59 * kSecond << none << "剛剛";
        QTest::newRow("60 s less 1 us") << 60 * kSecond - 1 << none << "剛剛";
        QTest::newRow("60 s") << 60 * kSecond << none << "1 分鐘前";
        // 3599 s divided by 60 leaves 59 whole minutes; the hour begins only at the full 3600 s.
        QTest::newRow("59 min 59 s") << 60 * kMinute - kSecond << none << "59 分鐘前";
        QTest::newRow("61 min") << 61 * kMinute << none << "1 小時前";
        QTest::newRow("23 h 59 min") << 24 * kHour - kMinute << none << "23 小時前";
        // "Yesterday" here means an age from 24 h up to just under 48 h, whatever the calendar
        // says; `formatSmart` is the one that looks at calendar days.
        QTest::newRow("24 h") << 24 * kHour << none << "昨天";
        QTest::newRow("47 h") << 47 * kHour << none << "昨天";
        QTest::newRow("48 h") << 48 * kHour << none << "2 天前";
        QTest::newRow("6 d 23 h") << 7 * kDay - kHour << none << "6 天前";
        // From seven full days on the age gives way to the plain date, and the English and Thai
        // rows show the same digits.
        QTest::newRow("7 d") << 7 * kDay << none << "2026/03/03";
        // A time even one microsecond ahead gets no relative words but date and minutes.
        QTest::newRow("future by 1 us") << qint64(-1) << none << "2026/03/10 12:00";
        QTest::newRow("en just now") << 59 * kSecond << en << "Just now";
        QTest::newRow("en one minute, no singular") << kMinute << en << "1 minutes ago";
        QTest::newRow("en hours") << 5 * kHour + 59 * kMinute << en << "5 hours ago";
        QTest::newRow("en yesterday") << 30 * kHour << en << "Yesterday";
        QTest::newRow("en days") << 3 * kDay << en << "3 days ago";
        QTest::newRow("en 7 d") << 7 * kDay << en << "2026/03/03";
        // Only the language part before the hyphen or underscore counts, in either letter case.
        QTest::newRow("en-US") << 2 * kMinute << std::optional<QString>(u"en-US"_qs) << "2 minutes ago";
        QTest::newRow("EN_gb") << 2 * kMinute << std::optional<QString>(u"EN_gb"_qs) << "2 minutes ago";
        // A Thai reader gets Thai words; Chinese keeps the given Chinese ones.
        const std::optional<QString> th(u"th"_qs);
        QTest::newRow("th just now") << 59 * kSecond << th << u"เมื่อสักครู่"_qs;
        QTest::newRow("th") << 2 * kMinute << th << u"2 นาทีที่แล้ว"_qs;
        QTest::newRow("th 30 min") << 30 * kMinute << std::optional<QString>(u"th_TH"_qs) << u"30 นาทีที่แล้ว"_qs;
        QTest::newRow("th hours") << 5 * kHour + 59 * kMinute << th << u"5 ชั่วโมงที่แล้ว"_qs;
        // Thai gets no word of its own for yesterday: 30 h make one whole day, shown as a count of
        // 1.
        QTest::newRow("th yesterday") << 30 * kHour << th << u"1 วันที่แล้ว"_qs;
        QTest::newRow("th days") << 3 * kDay << th << u"3 วันที่แล้ว"_qs;
        QTest::newRow("zh") << 30 * kMinute << std::optional<QString>(u"zh"_qs) << u"30 分鐘前"_qs;
        QTest::newRow("zh_TW") << 30 * kMinute << std::optional<QString>(u"zh_TW"_qs) << u"30 分鐘前"_qs;
        QTest::newRow("th 7 d") << 7 * kDay << std::optional<QString>(u"th"_qs) << "2026/03/03";
        // Starting with "en" is not enough: "eng" is an unknown language and falls back to
        // Chinese, as does an empty locale.
        QTest::newRow("eng") << 2 * kMinute << std::optional<QString>(u"eng"_qs) << "2 分鐘前";
        QTest::newRow("empty locale") << 2 * kMinute << std::optional<QString>(QString()) << "2 分鐘前";
    }
    void formatRelative()
    {
        QFETCH(qint64, ago);
        QFETCH(std::optional<QString>, locale);
        QFETCH(QString, expected);
        // Subtracting keeps microsecond precision, which the rows one microsecond off a limit rely
        // on.
        const WireDateTime t = WireDateTime::fromMicrosecondsSinceEpoch(m_now.microsecondsSinceEpoch() - ago, true);
        QCOMPARE(DateTimeFormatter::formatRelative(t, locale), expected);
    }

    // Calendar days in the set zone choose the form first: today gives the time, the day before
    // gives yesterday's word with the time, and a later day gives the full date and time. Two to
    // six days back go to the relative text, which counts elapsed hours instead.
    void formatSmart_data()
    {
        QTest::addColumn<WireDateTime>("now");
        QTest::addColumn<WireDateTime>("time");
        QTest::addColumn<QString>("expected");
        const WireDateTime justAfterMidnight = wallClock(kTaipei, 2026, 3, 10, 0, 2);
        QTest::newRow("same day") << justAfterMidnight << wallClock(kTaipei, 2026, 3, 10, 0, 1) << "00:01";
        // Only three minutes have passed, yet midnight lies between, so it is yesterday.
        QTest::newRow("23:59 the day before")
            << justAfterMidnight << wallClock(kTaipei, 2026, 3, 9, 23, 59) << "昨天 23:59";
        QTest::newRow("next calendar day")
            << justAfterMidnight << wallClock(kTaipei, 2026, 3, 11, 10, 0) << "2026/03/11 10:00";
        // A time still to come on the same day is treated like one already past: no date.
        QTest::newRow("later today") << justAfterMidnight << wallClock(kTaipei, 2026, 3, 10, 18, 0) << "18:00";
        // Two calendar days back but only 24 h 3 min ago: the relative text decides.
        QTest::newRow("two days back, one day ago")
            << justAfterMidnight << wallClock(kTaipei, 2026, 3, 8, 23, 59) << "昨天";
        QTest::newRow("three days back") << wallClock(kTaipei, 2026, 3, 10, 12, 0)
                                         << wallClock(kTaipei, 2026, 3, 7, 11, 0) << "3 天前";
        // Six calendar days back but 5 days 23 h elapsed, so the relative text says 5.
        QTest::newRow("six days back") << wallClock(kTaipei, 2026, 3, 10, 12, 0)
                                       << wallClock(kTaipei, 2026, 3, 4, 13, 0) << "5 天前";
        // Only 6 days 1 h 2 min have elapsed, which `formatRelative` would call six days; seven
        // calendar days back already switches to the date.
        QTest::newRow("seven days back") << justAfterMidnight << wallClock(kTaipei, 2026, 3, 3, 23, 0) << "2026/03/03";
    }
    void formatSmart()
    {
        QFETCH(WireDateTime, now);
        QFETCH(WireDateTime, time);
        QFETCH(QString, expected);
        // Replaces the noon set by `init()` with the row's own present.
        fixClock(now);
        QCOMPARE(DateTimeFormatter::formatSmart(time), expected);
    }

    void formatSmartCountsCalendarDaysAcrossClockChange()
    {
        // Berlin springs forward on 2026-03-29: that day has 23 hours.
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        DateTimeFormatter::setTimeZone(berlin);
        fixClock(wallClock(berlin, 2026, 3, 30, 0, 10));
        // Local midnight to midnight is 23 h here, which divided by 24 h gives zero days. Counting
        // that way would take the time for today's and lose the word for yesterday.
        QCOMPARE(DateTimeFormatter::formatSmart(wallClock(berlin, 2026, 3, 29, 0, 30)), u"昨天 00:30"_qs);
    }

    // The text form is the type's name, a dot and the value's name; the row names of
    // `formatOfNoneIsEmpty` are built from it.
    void formatTypeTextForm()
    {
        QCOMPARE(porlu::core::toString(DateTimeFormatType::dateTimeFull), u"DateTimeFormatType.dateTimeFull"_qs);
        QCOMPARE(porlu::core::toString(DateTimeFormatType::smart), u"DateTimeFormatType.smart"_qs);
    }

    void moneyValue_data()
    {
        QTest::addColumn<Number>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << Number(7) << "7.00";
        QTest::newRow("zero") << Number(0) << "0.00";
        QTest::newRow("negative integer") << Number(-12) << "-12.00";
        // This value has no positive counterpart in 64 bits, so taking its sign off by plain
        // negation would overflow. All its digits must still appear.
        QTest::newRow("most negative integer")
            << Number(std::numeric_limits<qint64>::min()) << "-9223372036854775808.00";
        QTest::newRow("0.1 + 0.2") << Number(0.1 + 0.2) << "0.30";
        // The nearest double lies slightly below 1.005, so rounding the binary value would give
        // 1.00. The expected 1.01 requires rounding the decimal digits as written, with a half
        // going away from zero.
        QTest::newRow("1.005 ties away") << Number(1.005) << "1.01";
        QTest::newRow("2.675 ties away") << Number(2.675) << "2.68";
        QTest::newRow("-1.005 ties away") << Number(-1.005) << "-1.01";
        // 0.125 is exact in binary, a true tie: rounding half to even would give 0.12.
        QTest::newRow("0.125") << Number(0.125) << "0.13";
        QTest::newRow("1.004 down") << Number(1.004) << "1.00";
        // The carry runs through both decimals into the whole part and adds a digit.
        QTest::newRow("9.995 carries") << Number(9.995) << "10.00";
        QTest::newRow("99.995 carries") << Number(99.995) << "100.00";
        QTest::newRow("0.005") << Number(0.005) << "0.01";
        QTest::newRow("0.0049") << Number(0.0049) << "0.00";
        QTest::newRow("tiny") << Number(1e-9) << "0.00";
        // The sign follows the rounded figure, not the input, so nothing is shown as minus zero.
        QTest::newRow("-0.004 shows no minus") << Number(-0.004) << "0.00";
        QTest::newRow("negative zero") << Number(-0.0) << "0.00";
        QTest::newRow("one decimal") << Number(3.5) << "3.50";
        // Beyond the 64-bit integer range, and still written out in full without an exponent.
        QTest::newRow("large") << Number(1e21) << "1000000000000000000000.00";
        // Values that are not finite come out as words, with no decimals attached.
        QTest::newRow("NaN") << Number(std::nan("")) << "NaN";
        QTest::newRow("infinity") << Number(-std::numeric_limits<double>::infinity()) << "-Infinity";
    }
    void moneyValue()
    {
        QFETCH(Number, number);
        QFETCH(QString, expected);
        QCOMPARE(PurchaseMoneyFormatter::value(number), expected);
    }

    // `amount` and `signedAmount` trim the code and put it in upper case. A missing or blank code,
    // TWD and THB are labelled USDT, with the number itself unchanged; the USD and EUR rows keep
    // their code.
    void moneyAmount_data()
    {
        QTest::addColumn<Number>("number");
        QTest::addColumn<std::optional<QString>>("currency");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("signedAmount");
        QTest::newRow("twd, lower case and blanks") << Number(5) << std::optional<QString>(u"  twd "_qs) << "5.00 USDT"
                                                    << "+5.00 USDT";
        QTest::newRow("usd") << Number(5) << std::optional<QString>(u"usd"_qs) << "5.00 USD"
                             << "+5.00 USD";
        QTest::newRow("empty") << Number(5) << std::optional<QString>(QString()) << "5.00 USDT"
                               << "+5.00 USDT";
        QTest::newRow("blanks only") << Number(5) << std::optional<QString>(u"  "_qs) << "5.00 USDT"
                                     << "+5.00 USDT";
        QTest::newRow("none") << Number(5) << std::optional<QString>() << "5.00 USDT"
                              << "+5.00 USDT";
        QTest::newRow("THB") << Number(5) << std::optional<QString>(u"THB"_qs) << "5.00 USDT"
                             << "+5.00 USDT";
        QTest::newRow("zero") << Number(0) << std::optional<QString>() << "0.00 USDT"
                              << "0.00 USDT";
        QTest::newRow("positive") << Number(3) << std::optional<QString>() << "3.00 USDT"
                                  << "+3.00 USDT";
        QTest::newRow("negative") << Number(-3) << std::optional<QString>() << "-3.00 USDT"
                                  << "-3.00 USDT";
        // The plus sign is decided after rounding: 0.004 becomes 0.00 and gets none, while 0.005
        // in the next row becomes 0.01 and does.
        QTest::newRow("rounds to zero") << Number(0.004) << std::optional<QString>() << "0.00 USDT"
                                        << "0.00 USDT";
        QTest::newRow("rounds up to a cent") << Number(0.005) << std::optional<QString>(u"eur"_qs) << "0.01 EUR"
                                             << "+0.01 EUR";
    }
    void moneyAmount()
    {
        QFETCH(Number, number);
        QFETCH(std::optional<QString>, currency);
        QFETCH(QString, amount);
        QFETCH(QString, signedAmount);
        QCOMPARE(PurchaseMoneyFormatter::amount(number, currency), amount);
        QCOMPARE(PurchaseMoneyFormatter::signedAmount(number, currency), signedAmount);
    }

    // Each currency's own decimals, in its own code: the figure a price field, a list and a detail all show.
    void moneyInItsOwnCurrency_data()
    {
        QTest::addColumn<Number>("number");
        QTest::addColumn<std::optional<QString>>("currency");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("ownAmount");
        QTest::addColumn<QString>("signedOwnAmount");
        // Builds the optional the currency column expects, so that a row can give its code as a
        // short literal.
        const auto code = [](const char *text) { return std::optional<QString>(QString::fromLatin1(text)); };
        QTest::newRow("an imported price") << Number(41.903225806451616) << code("USDT") << 2 << "41.90"
                                           << "41.90 USDT"
                                           << "+41.90 USDT";
        QTest::newRow("one decimal written") << Number(386.4) << code("usdt") << 2 << "386.40"
                                             << "386.40 USDT"
                                             << "+386.40 USDT";
        QTest::newRow("a whole amount") << Number(60) << std::optional<QString>() << 2 << "60.00"
                                        << "60.00 USDT"
                                        << "+60.00 USDT";
        QTest::newRow("TRX") << Number(152.4) << code("TRX") << 2 << "152.40"
                             << "152.40 TRX"
                             << "+152.40 TRX";
        // Unlike `amount`, which labels this currency USDT, `ownAmount` keeps the code it was
        // given, after trimming and upper-casing.
        QTest::newRow("TWD keeps its code") << Number(120) << code(" twd ") << 2 << "120.00"
                                            << "120.00 TWD"
                                            << "+120.00 TWD";
        // With no decimals the tie is at the unit: 1499.5 goes to 1500, and no decimal point is
        // left behind.
        QTest::newRow("JPY has no decimals") << Number(1499.5) << code("JPY") << 0 << "1500"
                                             << "1,500 JPY"
                                             << "+1,500 JPY";
        QTest::newRow("KRW negative") << Number(-2500.4) << code("krw") << 0 << "-2500"
                                      << "-2,500 KRW"
                                      << "-2,500 KRW";
        QTest::newRow("zero has no sign") << Number(0) << code("USDT") << 2 << "0.00"
                                          << "0.00 USDT"
                                          << "0.00 USDT";
        QTest::newRow("rounds to zero, no sign") << Number(-0.004) << code("USD") << 2 << "0.00"
                                                 << "0.00 USD"
                                                 << "0.00 USD";
        QTest::newRow("ties away from zero") << Number(-2.675) << code("EUR") << 2 << "-2.68"
                                             << "-2.68 EUR"
                                             << "-2.68 EUR";
        QTest::newRow("large") << Number(qint64(123456789012345)) << code("HKD") << 2 << "123456789012345.00"
                               << "123,456,789,012,345.00 HKD"
                               << "+123,456,789,012,345.00 HKD";
        // An unlisted code is neither refused nor replaced; it is shown as given.
        QTest::newRow("an unknown code has two") << Number(0.125) << code("XYZ") << 2 << "0.13"
                                                 << "0.13 XYZ"
                                                 << "+0.13 XYZ";
        // Shown with its code, the whole part goes in groups of three; the bare value, what a field takes, not.
        QTest::newRow("a seller's balance") << Number(18640.5) << code("USDT") << 2 << "18640.50"
                                            << "18,640.50 USDT"
                                            << "+18,640.50 USDT";
        // Grouping has to follow rounding: 999.995 has three whole digits, and only the carry to
        // 1000.00 calls for a comma.
        QTest::newRow("rounds up to a thousand") << Number(999.995) << code("USDT") << 2 << "1000.00"
                                                 << "1,000.00 USDT"
                                                 << "+1,000.00 USDT";
        // The minus sign does not count towards a group of three, so no comma follows it directly.
        QTest::newRow("a negative million") << Number(-1234567.8) << code("EUR") << 2 << "-1234567.80"
                                            << "-1,234,567.80 EUR"
                                            << "-1,234,567.80 EUR";
        QTest::newRow("below a thousand, no group") << Number(999.99) << code("TWD") << 2 << "999.99"
                                                    << "999.99 TWD"
                                                    << "+999.99 TWD";
    }
    void moneyInItsOwnCurrency()
    {
        QFETCH(Number, number);
        QFETCH(std::optional<QString>, currency);
        QFETCH(int, decimals);
        QFETCH(QString, value);
        QFETCH(QString, ownAmount);
        QFETCH(QString, signedOwnAmount);
        QCOMPARE(PurchaseMoneyFormatter::decimalsOf(currency), decimals);
        QCOMPARE(PurchaseMoneyFormatter::value(number, currency), value);
        QCOMPARE(PurchaseMoneyFormatter::ownAmount(number, currency), ownAmount);
        // The same figure goes in once as a `Number` and once as a `DecimalAmount`; both must give
        // the same bare value. `signedOwnAmount` is checked through the decimal form, `ownAmount`
        // through the number.
        const porlu::core::DecimalAmount exact = porlu::core::DecimalAmount::from(number);
        QCOMPARE(PurchaseMoneyFormatter::value(exact, currency), value);
        QCOMPARE(PurchaseMoneyFormatter::signedOwnAmount(exact, currency), signedOwnAmount);
    }
};

// Runs under a `QCoreApplication`, so these tests need no display or platform plugin.
QTEST_GUILESS_MAIN(TestFormatters)
#include "tst_formatters.moc"
