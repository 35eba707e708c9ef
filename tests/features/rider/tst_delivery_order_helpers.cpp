// The rider's order helpers: the list state, the working-disabled classification and its panel copy, the
// delivery time text, the distance and the fee estimate by a fixed clock.
#include "features/rider/domain/delivery_order_helpers.h"

#include "core/utils/date_time_formatter.h"
#include "localizations_scope.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include <QTest>

#include <cmath>
#include <stdexcept>

using namespace porlu::features::rider;
using porlu::api::DeliveryDetail;
using porlu::api::WireDateTime;

namespace {

// The fixed instant that the clock of initTestCase returns and that riderOrder counts back from,
// so an order's age is exactly its minutesAgo, whatever the real time. Changing it is harmless as
// long as both keep using it.
const WireDateTime kDeliveryOrderHelpersNow = WireDateTime::fromFields(2026, 3, 1, 10, 0, 0, 0, 0, true);

// Every coordinate is optional, so a row can leave one out by passing an empty optional. The
// argument order is latitude then longitude, pickup first, then shipping; all four share one type,
// so a swapped pair still compiles.
DeliveryDetail riderOrder(std::optional<double> pickupLat, std::optional<double> pickupLon,
                          std::optional<double> shipLat, std::optional<double> shipLon, qint64 minutesAgo)
{
    DeliveryDetail order;
    order.orderId = u"SO1"_qs;
    order.shippingAddress = u"Somewhere"_qs;
    order.pickupLatitude = pickupLat;
    order.pickupLongitude = pickupLon;
    order.shippingLatitude = shipLat;
    order.shippingLongitude = shipLon;
    // Minutes become microseconds in 64-bit arithmetic: 180 minutes are 10'800'000'000
    // microseconds, more than 32 bits hold. A negative minutesAgo moves the creation time past the
    // clock, as the row with -600 does: ten hours ahead.
    order.createdAt = WireDateTime::fromMicrosecondsSinceEpoch(
        kDeliveryOrderHelpersNow.microsecondsSinceEpoch() - minutesAgo * 60 * 1'000'000LL, true);
    return order;
}

// The helpers take a std::exception_ptr, so the exception is wrapped directly and nothing has to
// be thrown and caught to get one.
std::exception_ptr apiFailure(int code, const QString &body)
{
    return std::make_exception_ptr(porlu::api::ApiException(code, body));
}

} // namespace

#include "test_metatypes.h"

// Each slot with a _data partner runs once per row of it. The helpers depend on process-wide
// settings (locale, clock and time zone), so the fixture sets these before the first slot and the
// expected texts and fees hold only under them.
class DeliveryOrderHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The panel copy is compared with English literals, so the locale is fixed before any
        // helper builds a text.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::core::DateTimeFormatter::setClock([] { return kDeliveryOrderHelpersNow; });
        // With UTC for display, a time given in UTC is formatted with the same hour on every
        // machine; a local zone would shift the 14:05 that deliveryTimeText expects.
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone::utc());
    }
    void cleanupTestCase()
    {
        // An empty function and a default-constructed QTimeZone take the place of the fixed
        // values, so the test clock does not stay installed once the slots have run.
        porlu::core::DateTimeFormatter::setClock({});
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone());
    }

    void listStateFromOrders_data()
    {
        QTest::addColumn<int>("count"); // -1: no list
        QTest::addColumn<int>("status");
        QTest::newRow("no list") << -1 << int(DeliveryOrderListStatus::empty);
        QTest::newRow("empty list") << 0 << int(DeliveryOrderListStatus::empty);
        QTest::newRow("one order") << 1 << int(DeliveryOrderListStatus::ready);
        QTest::newRow("three orders") << 3 << int(DeliveryOrderListStatus::ready);
    }
    void listStateFromOrders()
    {
        QFETCH(int, count);
        QFETCH(int, status);
        // The optional stays without a value for a count of -1 and holds an empty list for 0. Both
        // must give the empty status, but they reach fromOrders as different inputs.
        std::optional<QList<DeliveryDetail>> orders;
        if (count >= 0) {
            orders.emplace();
            for (int i = 0; i < count; ++i) {
                DeliveryDetail order = riderOrder({}, {}, {}, {}, 0);
                order.orderId = u"SO%1"_qs.arg(i);
                orders->append(order);
            }
        }
        const DeliveryOrderListState state = DeliveryOrderListState::fromOrders(orders);
        QCOMPARE(int(state.status()), status);
        // A count of -1 is raised to 0 here, since a state built from no list still has to offer
        // an empty one.
        QCOMPARE(state.orders().size(), qsizetype(std::max(count, 0)));
        QVERIFY(!state.error());
        if (count > 0) {
            // A copy: what the caller does to its list later does not show through.
            orders->clear();
            QCOMPARE(state.orders().size(), qsizetype(count));
            QCOMPARE(state.orders().first().orderId, u"SO0"_qs);
        }
    }

    void workingDisabledKeywords_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<bool>("disabled");
        // A null exception_ptr is a legal input: it is not classified as disabled, and
        // deliveryOrderLoadFailureCopy must still return the general copy for it.
        QTest::newRow("none") << std::exception_ptr() << false;
        const char *keywords[] = {"未開啟接單",
                                  "未开启接单",
                                  "暫停接單",
                                  "暂停接单",
                                  "外送員未啟用",
                                  "外送员未启用",
                                  "deliveryer is disabled",
                                  "deliveryer disabled",
                                  "delivery is disabled",
                                  "working status disabled",
                                  "not enabled",
                                  "not accepting orders"};
        // Each keyword follows the prefix "refused: ", so the classification has to find it inside
        // a longer text and cannot compare whole messages. The exception is a plain
        // std::runtime_error, so it must not depend on ApiException either.
        for (const char *keyword : keywords)
            QTest::addRow("plain text: %s", keyword)
                << std::make_exception_ptr(std::runtime_error(std::string("refused: ") + keyword)) << true;
        // The listed keyword is lower case, so this row passes only if the comparison ignores
        // case.
        QTest::newRow("upper case") << std::make_exception_ptr(std::runtime_error("Rider NOT ENABLED")) << true;
        // The keyword sits within the JSON message and is followed by two more characters, so it
        // has to be found inside the body as well as in a plain text.
        QTest::newRow("inside a JSON error body")
            << apiFailure(400, uR"({"code":"BAD_REQUEST","message":"外送員未啟用接單"})"_qs) << true;
        QTest::newRow("mixed case in a body") << apiFailure(400, uR"({"message":"Deliveryer Is Disabled"})"_qs) << true;
        QTest::newRow("a network time-out") << apiFailure(408, u"Connection timed out"_qs) << false;
        QTest::newRow("another refusal") << apiFailure(500, uR"({"message":"Internal error"})"_qs) << false;
    }
    void workingDisabledKeywords()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, disabled);
        // The predicate and the flag in the copy are checked against the same expectation, because
        // a panel that disagreed with the classification would offer the wrong action.
        QCOMPARE(isDeliveryWorkingDisabledError(error), disabled);
        const DeliveryOrderLoadFailureCopy copy = deliveryOrderLoadFailureCopy(error);
        QCOMPARE(copy.isWorkingDisabled, disabled);
        if (disabled) {
            QCOMPARE(copy.title, u"Order-taking is not enabled"_qs);
            QCOMPARE(copy.primaryActionLabel, u"Start accepting orders"_qs);
            // Only the disabled case has two actions: enabling is the primary one and refreshing
            // moves to second place. In the other branch refreshing is primary and the secondary
            // label holds no value.
            QCOMPARE(copy.secondaryActionLabel, std::optional<QString>(u"Refresh"_qs));
        } else {
            QCOMPARE(copy.title, u"Available orders cannot be loaded right now"_qs);
            QCOMPARE(copy.primaryActionLabel, u"Refresh"_qs);
            QVERIFY(!copy.secondaryActionLabel);
        }
    }

    // A server that never answered reads as such on the offers' failure panel; any other failure keeps the
    // panel's own advice.
    void theFailureMessageTellsASilentServer_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("message");
        // The outer exception carries code 400 and a general socket text; the transport failure is
        // nested inside it. The row therefore covers an error whose cause lies one level down.
        const std::exception_ptr timedOut = std::make_exception_ptr(
            porlu::api::ApiException::withInner(400, u"Socket operation failed"_qs,
                                                std::make_exception_ptr(porlu::api::TransportException(
                                                    porlu::api::TransportException::Kind::Socket, u"x"_qs, true)),
                                                QString()));
        QTest::newRow("no answer in time")
            << timedOut << u"The server took too long to answer. Try again in a moment."_qs;
        QTest::newRow("a refusal") << apiFailure(500, uR"({"message":"Internal error"})"_qs)
                                   << u"Refresh again later. If the problem continues, check your network or sign in "
                                      "again."_qs;
    }
    void theFailureMessageTellsASilentServer()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, message);
        QCOMPARE(deliveryOrderLoadFailureCopy(error).message, message);
    }

    void deliveryTimeText()
    {
        // A missing time gives an empty text, not a placeholder or the current time.
        QCOMPARE(formatDeliveryDateTime(std::nullopt), QString());
        // The full date is shown with zero-padded fields and a 24-hour clock, and the seconds are
        // dropped.
        QCOMPARE(formatDeliveryDateTime(WireDateTime::fromFields(2025, 3, 1, 14, 5, 0, 0, 0, true)),
                 u"2025-03-01 14:05"_qs);
    }

    void distanceAndFee_data()
    {
        QTest::addColumn<std::optional<double>>("shippingLongitude");
        QTest::addColumn<double>("pickupLatitude");
        QTest::addColumn<qint64>("minutesAgo");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("fee");
        // With one coordinate missing the distance falls back to 3.5 and the fee is built on that:
        // 30 + 3.5 × 5 = 47.5. An age of one hour adds nothing.
        QTest::newRow("a missing coordinate") << std::optional<double>() << 0.0 << qint64(60) << 3.5 << 47.5;
        // One degree along the equator equals 6371 × π / 180 = 111.1949..., and the fee is 30 +
        // 111.1949... × 5 = 585.9746....
        QTest::newRow("one degree of longitude, an hour ago")
            << std::optional<double>(1) << 0.0 << qint64(60) << 111.19492664455873 << 585.9746332227937;
        QTest::newRow("the same point") << std::optional<double>(0) << 0.0 << qint64(10) << 0.0 << 30.0;
        // This row and the next enclose the boundary: 179 minutes cost the bare 30, and 180
        // minutes already cost 32.
        QTest::newRow("2 h 59 min: no surcharge") << std::optional<double>(0) << 0.0 << qint64(179) << 0.0 << 30.0;
        QTest::newRow("3 h: a surcharge of 2") << std::optional<double>(0) << 0.0 << qint64(180) << 0.0 << 32.0;
        // The expected values fit 2 for each whole hour beyond the second: 330 minutes are 5 whole
        // hours, so (5 - 2) × 2 = 6. Counting the half hour would give 7.
        QTest::newRow("5 h 30 min: a surcharge of 6") << std::optional<double>(0) << 0.0 << qint64(330) << 0.0 << 36.0;
        // A negative age must not turn into a discount, so the fee stays at the base of 30.
        QTest::newRow("created in the future") << std::optional<double>(0) << 0.0 << qint64(-600) << 0.0 << 30.0;
    }
    void distanceAndFee()
    {
        QFETCH(std::optional<double>, shippingLongitude);
        QFETCH(double, pickupLatitude);
        QFETCH(qint64, minutesAgo);
        QFETCH(double, distance);
        QFETCH(double, fee);
        // The pickup longitude and the shipping latitude are fixed at 0, so with a pickup latitude
        // of 0 the two points differ only by the shipping longitude.
        const DeliveryDetail order = riderOrder(pickupLatitude, 0, 0, shippingLongitude, minutesAgo);
        // An absolute tolerance is used because several rows expect a distance of exactly 0, where
        // a relative comparison of doubles is of no use.
        QVERIFY(std::abs(calculateDistance(order) - distance) < 1e-9);
        QVERIFY(std::abs(calculateDeliveryFee(order) - fee) < 1e-9);
    }
};

QTEST_MAIN(DeliveryOrderHelpersTest)
#include "tst_delivery_order_helpers.moc"
