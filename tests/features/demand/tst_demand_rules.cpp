// The demand pool's texts and rules: the status, requirement and severity labels, amounts,
// dates in a fixed zone, the blank test, the failure texts in their test order, the typed-number rules, and
// the buyer sheet's progress, next-update line, timeline order and offer comparison, and the missing-requirement
// sheet's options, default severities and the request it completes with.
#include "features/demand/presentation/buyer_demand_detail_sheet.h"
#include "features/demand/presentation/public_demand_pool_page.h"

#include "core/auth/auth_errors.h"
#include "core/demand/domain/demand_labels.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/json_parse.h"

#include "localizations_scope.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

using namespace porlu::core::demand;
using namespace porlu::features::demand;
using porlu::api::DemandDetailResponse;
using porlu::api::DemandOfferResponse;
using porlu::api::Number;
using porlu::api::WireDateTime;

// Makes the optional number usable as a test-table column: addColumn and QFETCH in the money test
// need its metatype. The macro specialises a Qt template, so it has to stand at global scope and
// before the first use of the type in the class below.
Q_DECLARE_METATYPE(std::optional<Number>)
#include "test_metatypes.h"

namespace {

// Builds a demand from a literal that names just the fields a rule looks at, so a row also shows
// what happens when the others are absent. value() insists on a parsed result: a literal that
// yields none throws here instead of handing an empty demand to the rule.
DemandDetailResponse rulesDemand(const char *json)
{
    return DemandDetailResponse::fromJson(porlu::api::parseJson(QByteArray(json))).value();
}

DemandOfferResponse rulesOffer(const char *json)
{
    return DemandOfferResponse::fromJson(porlu::api::parseJson(QByteArray(json))).value();
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row of
// that table. Values are streamed in the order of the addColumn calls, and QFETCH finds them by
// column name and exact type, so a renamed or retyped column has to change in both slots. The
// locale and the time zone are process-wide state shared by the tests.
class DemandRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected texts are compared as English sentences, so the locale is set once before the first
    // test; none of the tests changes it afterwards.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }
    // Runs after every test row, not just at the end of a test. The zone lives in the formatter,
    // so the Bangkok zone set by one test would otherwise carry over into the next.
    void cleanup() { porlu::core::DateTimeFormatter::setTimeZone(QTimeZone()); }

    void labels_data()
    {
        // Picks the label function under test: 0 status, 1 missing requirement, 2 severity, 3
        // category.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        // An absent code has its own wording, unlike an unknown one, which comes back as it was
        // sent. The rows keep the two apart for status, requirement and severity.
        QTest::newRow("no status") << 0 << QString() << u"Processing"_qs;
        QTest::newRow("open") << 0 << u"OPEN"_qs << u"Waiting for supply"_qs;
        QTest::newRow("searching") << 0 << u"SEARCHING"_qs << u"Sourcing"_qs;
        QTest::newRow("closed") << 0 << u"CLOSED"_qs << u"Closed by platform"_qs;
        QTest::newRow("offers ready") << 0 << u"OFFERS_READY"_qs << u"Has offers"_qs;
        // CLOSED, CLOSED_EXPIRED and CLOSED_MERGED give three different results, so codes are
        // matched whole and not by their common beginning.
        QTest::newRow("expired") << 0 << u"CLOSED_EXPIRED"_qs << u"Expired"_qs;
        QTest::newRow("cancelled by buyer") << 0 << u"CANCELLED_BY_BUYER"_qs << u"Cancelled"_qs;
        QTest::newRow("merged unchanged") << 0 << u"CLOSED_MERGED"_qs << u"CLOSED_MERGED"_qs;
        // Matching is case-sensitive: "open" is not taken for OPEN and falls through as an unknown
        // code.
        QTest::newRow("lower case unchanged") << 0 << u"open"_qs << u"open"_qs;
        QTest::newRow("offer status unchanged") << 0 << u"VISIBLE_TO_BUYER"_qs << u"VISIBLE_TO_BUYER"_qs;
        QTest::newRow("no requirement") << 1 << QString() << u"Unspecified"_qs;
        QTest::newRow("other") << 1 << u"OTHER"_qs << u"Other"_qs;
        QTest::newRow("slow") << 1 << u"DELIVERY_TOO_SLOW"_qs << u"Delivery too slow"_qs;
        QTest::newRow("unknown requirement") << 1 << u"TOO_HEAVY"_qs << u"TOO_HEAVY"_qs;
        // No severity reads the same as MEDIUM, which is also the level the missing-requirement
        // sheet starts with.
        QTest::newRow("no severity") << 2 << QString() << u"Medium"_qs;
        QTest::newRow("medium") << 2 << u"MEDIUM"_qs << u"Medium"_qs;
        QTest::newRow("low") << 2 << u"LOW"_qs << u"Low"_qs;
        QTest::newRow("blocking") << 2 << u"BLOCKING"_qs << u"Blocking"_qs;
        QTest::newRow("unknown severity") << 2 << u"URGENT"_qs << u"URGENT"_qs;
        // A wish's category reads by its name, never as the wire's code.
        QTest::newRow("home") << 3 << u"HOME"_qs << u"Home & Living"_qs;
        QTest::newRow("electronics") << 3 << u"ELECTRONICS"_qs << u"Electronics"_qs;
        QTest::newRow("pet supplies") << 3 << u"PET_SUPPLIES"_qs << u"Pet Supplies"_qs;
        QTest::newRow("unknown category") << 3 << u"SPACESHIPS"_qs << u"SPACESHIPS"_qs;
    }
    void labels()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, label);
        // The last branch takes every kind that is not 0, 1 or 2, so a new kind needs its own
        // branch here or its rows will be read as categories.
        const QString shown = kind == 0   ? statusLabel(value)
                              : kind == 1 ? missingRequirementLabel(value)
                              : kind == 2 ? severityLabel(value)
                                          : categoryLabel(value);
        QCOMPARE(shown, label);
    }

    void money_data()
    {
        QTest::addColumn<std::optional<Number>>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // Every sum with its currency's decimals, as the one formatter shows it: "12.00 USDT", never "12 USDT".
        QTest::newRow("whole") << std::optional<Number>(12) << u"USDT"_qs << u"12.00 USDT"_qs;
        // 12 and 12.0 reach Number as an integer and as a double; both have to give the same text.
        QTest::newRow("whole decimal") << std::optional<Number>(12.0) << u"USDT"_qs << u"12.00 USDT"_qs;
        QTest::newRow("grouped") << std::optional<Number>(1250) << u"USDT"_qs << u"1,250.00 USDT"_qs;
        QTest::newRow("fraction") << std::optional<Number>(12.5) << u"USDT"_qs << u"12.50 USDT"_qs;
        // Without a currency the amount stands alone, with no trailing space, and still has two
        // decimals.
        QTest::newRow("no currency") << std::optional<Number>(12.5) << QString() << u"12.50"_qs;
        // 0.125 is exact in binary, so it is a true tie at two decimals: half up gives 0.13, where
        // rounding half to even would give 0.12.
        QTest::newRow("tie rounds up") << std::optional<Number>(0.125) << QString() << u"0.13"_qs;
        // Rounding goes by magnitude and the sign is put back: 2.345 becomes 2.35, hence -2.35.
        // Rounding towards positive infinity would give -2.34.
        QTest::newRow("negative tie away from zero") << std::optional<Number>(-2.345) << QString() << u"-2.35"_qs;
        // Rounding the decimals can carry into the whole part: 9.999 turns into 10.00, not 9.100
        // or 9.99.
        QTest::newRow("carry") << std::optional<Number>(9.999) << u"USDT"_qs << u"10.00 USDT"_qs;
        // A missing amount becomes a dash and the currency is dropped with it, so it can't be
        // mistaken for a sum of zero.
        QTest::newRow("no amount") << std::optional<Number>() << u"USDT"_qs << u"-"_qs;
    }
    void money()
    {
        QFETCH(std::optional<Number>, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        // The qualified name is needed: inside the class, plain money would find this test slot
        // and hide the function under test.
        QCOMPARE(porlu::core::demand::money(amount, currency), text);
    }

    void datesInAFixedZone()
    {
        // Bangkok is UTC+7 with no daylight saving, so the expected times hold whatever zone the
        // machine running the test is in.
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone(QByteArray("Asia/Bangkok")));
        // 09:05 in Bangkok is 02:05 UTC.
        const WireDateTime utc = WireDateTime::fromFields(2025, 3, 7, 2, 5, 0, 0, 0, true);
        // dateTime moves the value into the formatter's zone (02:05 + 7 h = 09:05) and leaves out
        // the year, whereas date below keeps the value's own day.
        QCOMPARE(dateTime(utc), u"03-07 09:05"_qs);
        QCOMPARE(date(WireDateTime::fromFields(2025, 3, 7, 9, 5, 0, 0, 0, true)), u"2025-03-07"_qs);
        // The date is read in the value's own zone: 23:30 UTC stays on the 6th.
        QCOMPARE(date(WireDateTime::fromFields(2025, 3, 6, 23, 30, 0, 0, 0, true)), u"2025-03-06"_qs);
        // No time gives an empty text and not a dash, unlike a missing amount. QString comparison
        // treats null and empty as equal, so either passes.
        QCOMPARE(dateTime(std::nullopt), QString());
    }

    void blanks()
    {
        // Spaces alone, no value and a null string all count as blank. Callers such as the
        // timeline and the offer comparison depend on this kind of test to skip padded but empty
        // fields.
        QVERIFY(!hasText(u"   "_qs));
        QVERIFY(!hasText(std::nullopt));
        QVERIFY(!hasText(QString()));
        QVERIFY(hasText(u" a "_qs));
    }

    void friendlyErrors_data()
    {
        // 0 a server's answer (ApiException), 1 a plain exception, 2 no answer to a request never sent, 3 no answer
        // to a request that left (its connection closed)
        QTest::addColumn<int>("kind");
        // Used by kind 0 alone; the rows of the other kinds put 0 here as a filler.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString signIn =
            u"You are not signed in or do not have permission. Switch to the correct identity and try again."_qs;
        const QString database =
            u"The request pool cannot complete this operation right now. Please try again later."_qs;
        const QString notThere = u"The request pool service is not available yet. Please try again later."_qs;
        // The status decides before the text is looked at: the body mentions 500, yet a 401 still
        // gives the sign-in sentence.
        QTest::newRow("unauthorised") << 0 << 401 << u"{\"message\":\"Error 500 in token\"}"_qs << signIn;
        QTest::newRow("forbidden") << 0 << 403 << u"{}"_qs << signIn;
        // The body here is neither JSON nor English, so the result can't depend on recognising
        // words in it.
        QTest::newRow("not signed in, Chinese") << 0 << 401 << u"未登入"_qs << signIn;
        QTest::newRow("never sent")
            << 2 << 0 << u"Connection refused"_qs
            << u"The request pool service cannot be reached right now. Please try again later."_qs;
        // Differs from the row above in whether the request had left. Once it has, the server may
        // have acted on it, so the text says the connection broke and not that the service can't
        // be reached.
        QTest::newRow("sent, no answer")
            << 3 << 0 << u"Remote host closed"_qs
            << u"The connection to the server broke before it answered. Try again in a moment."_qs;
        QTest::newRow("database") << 0 << 500 << u"{\"code\":\"DATABASE_ERROR\"}"_qs << database;
        // The code in the body counts as well as the status: a 400 carrying DATABASE_ERROR reads
        // like the 500 above.
        QTest::newRow("database code on a refusal") << 0 << 400 << u"{\"code\":\"DATABASE_ERROR\"}"_qs << database;
        QTest::newRow("server fault") << 0 << 503 << u"Service Unavailable"_qs << database;
        QTest::newRow("not there") << 0 << 404 << u"{}"_qs << notThere;
        // Numbers in a text are no status: an id, an amount.
        const QString ownWords = database;
        QTest::newRow("digits in an id") << 0 << 400 << u"Demand 14045 failed"_qs << ownWords;
        // With a JSON body of this shape the server's message is shown word for word. The 500
        // inside it is a budget, and reading it as a status would replace the message with the
        // server-fault sentence.
        QTest::newRow("an amount, the server's words")
            << 0 << 400 << u"{\"code\":\"BUSINESS_ERROR\",\"message\":\"The budget must stay under 500 USDT\"}"_qs
            << u"The budget must stay under 500 USDT"_qs;
        QTest::newRow("an id, the server's words")
            << 0 << 409 << u"{\"code\":\"BUSINESS_ERROR\",\"message\":\"Offer 401 was already taken\"}"_qs
            << u"Offer 401 was already taken"_qs;
        // What no rule recognises is never the failure's text form: the server's words meant for a user, else
        // the pool's own.
        QTest::newRow("plain exception") << 1 << 0 << u"Please sign in before using the request pool."_qs << ownWords;
        // The same words as in the next row, but as bare text and not in the message field of a
        // JSON body, so they are not shown to the user.
        QTest::newRow("bad request text") << 0 << 400 << u"Only an open request can be joined"_qs << ownWords;
        QTest::newRow("bad request, the server's words")
            << 0 << 400 << u"{\"code\":\"BUSINESS_ERROR\",\"message\":\"Only an open request can be joined\"}"_qs
            << u"Only an open request can be joined"_qs;
        // An object stands where a text might be expected; it must lead to the fallback and not to
        // raw JSON on the screen.
        QTest::newRow("bad request, an object for details")
            << 0 << 400 << u"{\"details\":{\"field\":\"title\"}}"_qs << ownWords;
    }
    void friendlyErrors()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Checks the table itself. As the result is compared with this text below, the words shown
        // to a user are held to the same rule: no exception type name in them.
        QVERIFY(!shown.contains(u"Exception"_qs));
        // friendlyError takes an exception_ptr, so failures are built without being thrown, and
        // their dynamic type is kept for the function to tell them apart.
        std::exception_ptr failure;
        if (kind == 0) {
            failure = std::make_exception_ptr(porlu::api::ApiException(code, message));
        } else if (kind == 1) {
            // The message talks about signing in, but the expected text is the pool's fallback:
            // the wording of a plain exception doesn't select the sign-in sentence.
            failure = std::make_exception_ptr(porlu::core::AuthException(message));
        } else {
            using porlu::api::TransportException;
            // The last argument is true for kind 2 alone and marks a request that never left;
            // together with the message it is what separates kinds 2 and 3.
            const auto inner = std::make_exception_ptr(
                TransportException(TransportException::Kind::Socket, message, false, kind == 2));
            // The wrapper carries status 400, the same as the refusal rows. The expected texts
            // therefore require the inner transport failure to be considered ahead of the outer
            // status, and the method and path in the wrapper's text to stay hidden.
            failure = std::make_exception_ptr(porlu::api::ApiException::withInner(
                400, u"Socket operation failed: POST /demands/7/offers"_qs, inner, QString()));
        }
        QCOMPARE(friendlyError(failure), shown);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        // For refused texts the 0.0 is a filler: the comparison is skipped when nothing was read.
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << u"12"_qs << true << 12.0;
        // Spaces around the number are ignored.
        QTest::newRow("fraction") << u" 12.5 "_qs << true << 12.5;
        QTest::newRow("sign") << u"-3"_qs << true << -3.0;
        QTest::newRow("bare fraction") << u".5"_qs << true << 0.5;
        QTest::newRow("letters") << u"abc"_qs << false << 0.0;
        QTest::newRow("exponent") << u"1e3"_qs << false << 0.0;
        QTest::newRow("not a number") << u"NaN"_qs << false << 0.0;
        QTest::newRow("infinity") << u"Infinity"_qs << false << 0.0;
        QTest::newRow("hex") << u"0x10"_qs << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<Number> read = readPlainNumber(text);
        QCOMPARE(read.has_value(), number);
        if (read)
            QCOMPARE(read->toDouble(), value);
        QCOMPARE(readPlainNumber(u"12"_qs)->isInteger(), true);
    }

    void progress_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("next");
        // When both are given, status decides the step: MATCHED is step 4, counted from 0.
        QTest::newRow("matched") << QByteArray(R"({"status":"MATCHED","buyerFacingStatus":"PRODUCT_AVAILABLE"})") << 4
                                 << u"We will update this section when there is progress."_qs;
        QTest::newRow("status before buyer-facing")
            << QByteArray(R"({"status":"OPEN","buyerFacingStatus":"REQUEST_RECEIVED"})") << 0
            << u"The first update is expected within 2 hours."_qs;
        // Without a status the buyer-facing one is read; its words are outside the table.
        QTest::newRow("buyer-facing alone") << QByteArray(R"({"buyerFacingStatus":"SEARCHING"})") << 1
                                            << u"We will update this section when there is progress."_qs;
        // CLOSED_MERGED has no step of its own, so the offers decide: with one offer the buyer is
        // at step 2, with none, in the next row, at step 1. The line below the steps follows the
        // same split.
        QTest::newRow("outside the table, offers")
            << QByteArray(R"({"status":"CLOSED_MERGED","offers":[{"id":1}]})") << 2
            << u"Candidate offers are available. Select one or report what is missing."_qs;
        QTest::newRow("outside the table, none") << QByteArray(R"({"status":"CLOSED_MERGED"})") << 1
                                                 << u"We will update this section when there is progress."_qs;
        // Shows the order of precedence for the line: nextUpdateAt comes before
        // expectedFirstResponseAt, and the next row shows that one coming before the offers text.
        // The offer doesn't move the step either, since OPEN is in the table and stays at 0.
        QTest::newRow("next update wins")
            << QByteArray(R"({"status":"OPEN","offers":[{"id":1}],"nextUpdateAt":"2025-03-07T02:05:00Z",)"
                          R"("expectedFirstResponseAt":"2025-03-08T02:05:00Z"})")
            << 0 << u"Next update: 03-07 09:05"_qs;
        QTest::newRow("expected first update") << QByteArray(
            R"({"status":"SOURCING","offers":[{"id":1}],"expectedFirstResponseAt":"2025-03-08T02:05:00Z"})")
                                               << 1 << u"Expected first update: 03-08 09:05"_qs;
    }
    void progress()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, index);
        QFETCH(QString, next);
        // Set again for each row because cleanup() resets it after each one. The times in the rows
        // are UTC, so 02:05 has to come out as 09:05.
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone(QByteArray("Asia/Bangkok")));
        const DemandDetailResponse demand = rulesDemand(json.constData());
        QCOMPARE(buyerProgressIndex(demand), index);
        QCOMPARE(buyerNextUpdateLabel(demand), next);
    }

    void timelineOrder()
    {
        // One demand that sets off every kind of event checked here, with blanks put in on
        // purpose: an empty keyword, a requirement text of two spaces and a buyer message of one
        // space each have to fall back to something else.
        const DemandDetailResponse demand = rulesDemand(
            R"({"title":"Kettle","sourceSearchKeyword":"","status":"MATCHED","selectedOfferId":7,"matchedProductId":5,)"
            R"("matchedOrderId":"SO-9","offers":[{"id":7}],)"
            R"("missingRequirements":[{"missingRequirementType":"OTHER","missingRequirementText":"  ","appliesToAllOffers":true},)"
            R"({"missingRequirementType":"WRONG_SIZE","missingRequirementText":"too big"}],)"
            R"("history":[{"newStatus":"SOURCING","buyerMessage":" ","internalNote":"note"},{"newStatus":"MATCHED"}]})");
        QStringList titles;
        QStringList descriptions;
        for (const TimelineEvent &event : timelineEvents(demand)) {
            titles << event.title;
            descriptions << event.description;
        }
        // The steps derived from the demand's fields come first, in a fixed order, followed by the
        // history entries in the order they were sent. Comparing whole lists also catches an extra
        // or missing event, and a failure leaves the test here, so indexes 0 to 8 below are in
        // range.
        QCOMPARE(titles, (QStringList{u"Request created"_qs, u"Sourcing candidate offers"_qs,
                                      u"1 candidate offer available"_qs, u"Reported all offers as not matching"_qs,
                                      u"Reported missing requirement"_qs, u"Candidate offer selected"_qs,
                                      u"Purchasable result created"_qs, u"Sourcing"_qs, u"Matched"_qs}));
        QCOMPARE(descriptions[0], u"Kettle"_qs); // an empty keyword falls back to the title
        // The text is blank, so the type's label stands alone without a separator; the next entry
        // has both parts and joins them.
        QCOMPARE(descriptions[3], u"Other"_qs);
        QCOMPARE(descriptions[4], u"Wrong size · too big"_qs);
        // The selected offer carries nothing but its id, so the id is what identifies it in the
        // text.
        QVERIFY(descriptions[5].contains(u"#7"_qs));
        // Both a product id and an order id are set; the order is the one described.
        QCOMPARE(descriptions[6], u"Order #SO-9 created"_qs);
        // A blank buyerMessage gives way to internalNote. The last history entry has neither, so
        // its description is empty.
        QCOMPARE(descriptions[7], u"note"_qs);
        QCOMPARE(descriptions[8], QString());
    }

    void comparisonPicks_data()
    {
        QTest::addColumn<QList<QByteArray>>("offers");
        // The three picks are positions in the offers list, with -1 for no pick.
        QTest::addColumn<int>("cheapest");
        QTest::addColumn<int>("fastest");
        QTest::addColumn<int>("recommended");
        QTest::newRow("none") << QList<QByteArray>{} << -1 << -1 << -1;
        // A single offer is the cheapest and the recommended one without any comparison, but
        // without a delivery time it can't be the fastest.
        QTest::newRow("one without delivery") << QList<QByteArray>{R"({"priceAmount":5})"} << 0 << -1 << 0;
        // The first offer's delivery time is a single space and counts as none, so the fastest is
        // the second. With no amounts at all, cheapest falls back to position 0.
        QTest::newRow("no amounts: the first")
            << QList<QByteArray>{R"({"estimatedDeliveryTime":" "})", R"({"estimatedDeliveryTime":"2 days"})"} << 0 << 1
            << 0;
        // The estimated total takes precedence over the price: the amounts compared are 9, 4 and
        // 4. The second offer's price of 99 is ignored, and it wins the tie by coming first. With
        // no label or score, the recommendation follows the cheapest.
        QTest::newRow("equal lowest: the first")
            << QList<QByteArray>{R"({"priceAmount":9})", R"({"totalEstimatedAmount":4,"priceAmount":99})",
                                 R"({"priceAmount":4})"}
            << 1 << -1 << 1;
        QTest::newRow("a label wins over a score")
            << QList<QByteArray>{R"({"priceAmount":3,"recommendationScore":99})",
                                 R"({"priceAmount":8,"recommendationLabel":"Best fit"})"}
            << 0 << -1 << 1;
        // A score outweighs a lower price: the offer at 3 has none, so the choice is between the
        // two at 70, and the earlier one wins.
        QTest::newRow("highest score, first on ties")
            << QList<QByteArray>{R"({"priceAmount":3})", R"({"priceAmount":8,"recommendationScore":70})",
                                 R"({"priceAmount":9,"recommendationScore":70})"}
            << 0 << -1 << 1;
    }
    void comparisonPicks()
    {
        QFETCH(QList<QByteArray>, offers);
        QFETCH(int, cheapest);
        QFETCH(int, fastest);
        QFETCH(int, recommended);
        QList<DemandOfferResponse> list;
        for (const QByteArray &json : offers)
            list.append(rulesOffer(json.constData()));
        // Turns an empty pick into the table's -1, so that "no pick" can be compared as a plain
        // int.
        const auto index = [](std::optional<qsizetype> pick) { return pick ? int(*pick) : -1; };
        QCOMPARE(index(cheapestOffer(list)), cheapest);
        QCOMPARE(index(fastestOffer(list)), fastest);
        QCOMPARE(index(recommendedOffer(list)), recommended);
    }

    void roleWords_data()
    {
        QTest::addColumn<std::optional<QString>>("role");
        QTest::addColumn<int>("mode"); // -1: none
        // The role is trimmed and compared without regard to case; "store" and "seller" lead to
        // the same mode, as do "deliveryer" and "delivery".
        QTest::newRow("store in capitals") << std::optional<QString>(u"  STORE "_qs) << int(PublicViewerMode::seller);
        QTest::newRow("seller") << std::optional<QString>(u"seller"_qs) << int(PublicViewerMode::seller);
        QTest::newRow("deliveryer") << std::optional<QString>(u"deliveryer"_qs) << int(PublicViewerMode::delivery);
        QTest::newRow("delivery") << std::optional<QString>(u"Delivery"_qs) << int(PublicViewerMode::delivery);
        QTest::newRow("admin") << std::optional<QString>(u"admin"_qs) << int(PublicViewerMode::admin);
        QTest::newRow("user") << std::optional<QString>(u"user"_qs) << int(PublicViewerMode::buyer);
        // An unrecognised role gives no mode, just like an absent one. This differs from the
        // profile rule further down, which falls back to buyer.
        QTest::newRow("guest") << std::optional<QString>(u"guest"_qs) << -1;
        QTest::newRow("none") << std::optional<QString>() << -1;
    }
    void roleWords()
    {
        QFETCH(std::optional<QString>, role);
        QFETCH(int, mode);
        const auto read = viewerModeFromRole(role);
        QCOMPARE(read ? int(*read) : -1, mode);
    }

    // ---- the missing-requirement sheet ---------------------------------------------------------------

    void missingOptionsAndTheirSeverities_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("severity");
        QTest::addColumn<int>("position");
        // The order matters as well as the pairs: the index becomes the position column and is
        // checked against the list the sheet offers. An option added or moved there needs the same
        // change here.
        const QList<std::pair<const char *, const char *>> options{{"PRICE_TOO_HIGH", "MEDIUM"},
                                                                   {"DELIVERY_TOO_SLOW", "HIGH"},
                                                                   {"WRONG_VERSION", "HIGH"},
                                                                   {"WRONG_SIZE", "MEDIUM"},
                                                                   {"WRONG_COLOR", "MEDIUM"},
                                                                   {"MISSING_WARRANTY", "HIGH"},
                                                                   {"MISSING_COMPATIBILITY", "HIGH"},
                                                                   {"MISSING_PROOF", "MEDIUM"},
                                                                   {"QUALITY_TOO_LOW", "HIGH"},
                                                                   {"NOT_MATCHING_USE_CASE", "HIGH"},
                                                                   {"OTHER", "MEDIUM"}};
        for (int i = 0; i < options.size(); ++i)
            QTest::newRow(options[i].first)
                << QString::fromLatin1(options[i].first) << QString::fromLatin1(options[i].second) << i;
    }
    void missingOptionsAndTheirSeverities()
    {
        QFETCH(QString, type);
        QFETCH(QString, severity);
        QFETCH(int, position);
        // A fresh sheet for each row, so an earlier choice can't influence the defaults being
        // checked.
        MissingRequirementSheet sheet(std::nullopt, true);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Checked before at(position), so a shorter list fails as a comparison instead of an
        // out-of-range access.
        QCOMPARE(missingRequirementOptions().size(), 11);
        QCOMPARE(missingRequirementOptions().at(position).type.wireText(), type);
        // The starting state: a severity is already set, but submitting stays disabled until an
        // option is picked.
        QCOMPARE(sheet.severity().wireText(), u"MEDIUM"_qs);
        QVERIFY(!sheet.findChild<QPushButton *>(u"missingRequirementSubmit"_qs)->isEnabled());
        // Widgets are found by object name, built from the option's wire code; renaming one in the
        // sheet makes the lookup return null.
        auto *chip = sheet.findChild<QPushButton *>(u"missingOption_"_qs + type);
        QVERIFY(chip);
        QCOMPARE(chip->text(), missingRequirementLabel(type));
        QTest::mouseClick(chip, Qt::LeftButton);
        // For an option whose default is MEDIUM this click changes nothing visible, since the
        // sheet starts at MEDIUM. The detour through BLOCKING below is what shows that a tap
        // really sets the default.
        QCOMPARE(sheet.severity().wireText(), severity);
        // A severity chosen by hand goes back to the default when the option is tapped again.
        QTest::mouseClick(sheet.findChild<QPushButton *>(u"missingSeverity_BLOCKING"_qs), Qt::LeftButton);
        QCOMPARE(sheet.severity().wireText(), u"BLOCKING"_qs);
        QTest::mouseClick(chip, Qt::LeftButton);
        QCOMPARE(sheet.severity().wireText(), severity);
        // Tapping a chosen option again keeps it chosen; it doesn't toggle off and disable
        // submitting.
        QVERIFY(chip->isChecked());
        QVERIFY(sheet.findChild<QPushButton *>(u"missingRequirementSubmit"_qs)->isEnabled());
    }

    void theReportedRequirement_data()
    {
        QTest::addColumn<bool>("withOffer");
        QTest::addColumn<bool>("allOffers");
        QTest::addColumn<QString>("note");
        QTest::addColumn<std::optional<qint64>>("offerId");
        QTest::addColumn<std::optional<QString>>("text");
        // The note is sent without its surrounding spaces, and the offer's id goes with it.
        QTest::newRow("one offer, padded note")
            << true << false << u"  needs the 2024 model  "_qs << std::optional<qint64>(7)
            << std::optional<QString>(u"needs the 2024 model"_qs);
        // The sheet is given offer 7 here, but a report on all offers must not name one, so
        // offerId stays absent. A note of spaces is sent as no text and not as an empty one.
        QTest::newRow("all offers, blank note")
            << true << true << u"   "_qs << std::optional<qint64>() << std::optional<QString>();
        QTest::newRow("no offer given") << false << false << QString() << std::optional<qint64>()
                                        << std::optional<QString>();
    }
    void theReportedRequirement()
    {
        QFETCH(bool, withOffer);
        QFETCH(bool, allOffers);
        QFETCH(QString, note);
        QFETCH(std::optional<qint64>, offerId);
        QFETCH(std::optional<QString>, text);
        std::optional<DemandOfferResponse> offer;
        if (withOffer)
            offer = rulesOffer(R"({"id":7,"candidateProductTitle":"Camera"})");
        MissingRequirementSheet sheet(offer, allOffers);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QList<porlu::api::DemandMissingRequirementCreateRequest> submitted;
        // Sheet and test share a thread, so the slot runs directly within the emit. The list can
        // be checked right after the click, without waiting for the event loop.
        connect(&sheet, &MissingRequirementSheet::submitted, this,
                [&submitted](const porlu::api::DemandMissingRequirementCreateRequest &request) {
                    submitted.append(request);
                });
        // The option has to come first: submitting is disabled until one is chosen, and a click on
        // a disabled button does nothing.
        QTest::mouseClick(sheet.findChild<QPushButton *>(u"missingOption_OTHER"_qs), Qt::LeftButton);
        sheet.findChild<QPlainTextEdit *>(u"missingRequirementNote"_qs)->setPlainText(note);
        QTest::mouseClick(sheet.findChild<QPushButton *>(u"missingRequirementSubmit"_qs), Qt::LeftButton);
        // Exactly one request for one click; this also guards first() below against an empty list.
        QCOMPARE(submitted.size(), 1);
        const auto &request = submitted.first();
        QCOMPARE(request.offerId, offerId);
        QCOMPARE(request.missingRequirementText, text);
        QCOMPARE(request.appliesToAllOffers, std::optional<bool>(allOffers));
        QCOMPARE(request.missingRequirementType.wireText(), u"OTHER"_qs);
        // No severity was chosen by hand, so the request carries the default that came with OTHER.
        QCOMPARE(wireTextOf(request.severity), u"MEDIUM"_qs);
    }

    void profileModes_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("mode");
        QTest::newRow("seller") << QByteArray(R"({"id":1,"defaultHomePage":"SELLER"})")
                                << int(PublicViewerMode::seller);
        QTest::newRow("rider") << QByteArray(R"({"id":1,"defaultHomePage":"DELIVERYER"})")
                               << int(PublicViewerMode::delivery);
        QTest::newRow("admin") << QByteArray(R"({"id":1,"defaultHomePage":"ADMIN"})") << int(PublicViewerMode::admin);
        QTest::newRow("buyer") << QByteArray(R"({"id":1,"defaultHomePage":"BUYER"})") << int(PublicViewerMode::buyer);
        // A profile without a home page and no profile at all both end as buyer, so this rule
        // gives a mode in every row, unlike the one for role words.
        QTest::newRow("no home page") << QByteArray(R"({"id":1})") << int(PublicViewerMode::buyer);
        QTest::newRow("no profile") << QByteArray() << int(PublicViewerMode::buyer);
    }
    void profileModes()
    {
        QFETCH(QByteArray, profile);
        QFETCH(int, mode);
        // Empty bytes stand for "no profile" and are not handed to the JSON parser; the other rows
        // go through the parser like a server's answer.
        const std::optional<porlu::api::UserInfo> user =
            profile.isEmpty() ? std::nullopt : porlu::api::UserInfo::fromJson(porlu::api::parseJson(profile));
        QCOMPARE(int(viewerModeFromProfile(user)), mode);
    }
};

// Supplies main() with the application object the sheet's widgets need. The .moc include after it
// is required because a class with Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_MAIN(DemandRulesTest)
#include "tst_demand_rules.moc"
