// The sandbox's checkout over loopback HTTP: cart lines carry their delivery offers, the plan groups a
// store's lines, the previews weigh stock, address, terms and the USDT balance, and a submission places the
// orders, empties those cart lines and shows the orders to the buyer.
#include "sandbox_test_support.h"

#include "porlu/api/model/cart_checkout_plan_response.h"
#include "porlu/api/model/cart_checkout_preflight_response.h"
#include "porlu/api/model/cart_checkout_submit_response.h"
#include "porlu/api/model/checkout_preflight_response.h"
#include "porlu/api/model/page_cart_item_response.h"

#include <QHash>
#include <QSet>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

// Most requests go through call(), which speaks as whichever account m_token belongs to. The cart
// and order helpers therefore follow the account a test has signed in.
class SandboxCheckoutTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Set to the buyer before each test. A test that needs another account replaces it, and must
    // do so before it fills the cart.
    QString m_token;

    // A null body, the default, sends no body at all. An empty JSON object isn't null and would go
    // out as "{}".
    SandboxAnswer call(const QByteArray &method, const QString &path, const Json &body = Json())
    {
        return m_session.call(method, path, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()),
                              m_token);
    }

    // Returns the id of the cart line, which is not the product's id. A refused request gives -1,
    // so callers check for a value above 0 before they use it.
    qint64 add(qint64 productId, qint64 quantity)
    {
        const Json body = {{"productId", productId}, {"quantity", quantity}};
        const SandboxAnswer answer = call("POST", u"/api/cart/add"_qs, body);
        return answer.status == 200 ? answer.json()["id"].get<qint64>() : -1;
    }

    // Plan, preview and submit name a line by all three values, so a test must repeat the quantity
    // it gave to add().
    static Json item(qint64 cartItemId, qint64 productId, qint64 quantity)
    {
        return {{"cartItemId", cartItemId}, {"productId", productId}, {"quantity", quantity}};
    }

    // totalElements counts beyond the requested page. The count belongs to the account of m_token,
    // so both halves of a before-and-after pair must be read under the same sign-in. An answer
    // without a total gives -1.
    int buyerOrderCount()
    {
        const Json found = call("POST", u"/api/orders/buyer/search"_qs, Json{{"page", 0}, {"size", 100}}).json();
        return found.contains("totalElements") ? found["totalElements"].get<int>() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        // Needs the running server, so it comes after start(). The check that follows stops a test
        // here instead of letting it meet a 401 later.
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void cartLinesCarryDeliveryOffers()
    {
        QVERIFY(add(5001, 1) > 0);
        // The cart's pages count from 1: the only line comes back on page 1.
        const SandboxAnswer answer = call("GET", u"/api/cart?page=1&size=100"_qs);
        QCOMPARE(answer.status, 200);
        const auto page = porlu::api::PageCartItemResponse::fromJson(answer.json());
        QVERIFY(page.has_value());
        QCOMPARE(page->content.size(), 1);
        const auto &options = page->content[0].shippingOptions;
        QVERIFY(options.has_value());
        // The buyer's saved home address is offered; the family-mart offer still needs an address.
        QCOMPARE(options->homeDelivery.size(), 1);
        // The buyer has two saved addresses, and each is offered only under its own method: 7101
        // for home delivery, 7102 for the convenience store.
        QCOMPARE(options->homeDelivery[0].addresses.size(), 1);
        QCOMPARE(options->homeDelivery[0].addresses[0].addressId, std::optional<qint64>(7101));
        QCOMPARE(options->sevenEleven[0].addresses[0].addressId, std::optional<qint64>(7102));
        QCOMPARE(options->familyMart.size(), 1);
        QVERIFY(options->familyMart[0].addresses.isEmpty());
        // A method without a saved address is still listed, and this flag says that one has to be
        // added first.
        QCOMPARE(options->familyMart[0].needsAddress, std::optional<bool>(true));
    }

    // Checkout offers the buyer's address book and nothing else: an address added from checkout is offered at
    // once and takes an order, a deleted one no longer is.
    void checkoutOffersTheAddressBook()
    {
        const qint64 line = add(5001, 1);
        QVERIFY(line > 0);
        // Collects the address ids from all five delivery methods of the first cart line. A set
        // drops order and repeats, so it can be compared directly with the address book. An
        // address without an id becomes -1, which makes that comparison fail. The cart is fetched
        // anew on each call, so later calls see added and deleted addresses.
        const auto offered = [this]() {
            QSet<qint64> ids;
            const auto page =
                porlu::api::PageCartItemResponse::fromJson(call("GET", u"/api/cart?page=1&size=100"_qs).json());
            if (!page || page->content.isEmpty() || !page->content[0].shippingOptions)
                return ids;
            const auto &options = *page->content[0].shippingOptions;
            // Loops over pointers to the five lists, so none of them is copied.
            for (const auto *groups :
                 {&options.homeDelivery, &options.sevenEleven, &options.familyMart, &options.hilife, &options.okMart}) {
                for (const auto &group : *groups) {
                    for (const auto &address : group.addresses)
                        ids.insert(address.addressId.value_or(-1));
                }
            }
            return ids;
        };
        const auto book = [this]() {
            QSet<qint64> ids;
            for (const Json &address : call("GET", u"/api/user-addresses/list"_qs).json())
                ids.insert(address["id"].get<qint64>());
            return ids;
        };
        QCOMPARE(offered(), book());
        // Also pins the ids themselves: the comparison above would hold as well if both sets were
        // empty.
        QCOMPARE(offered(), (QSet<qint64>{7101, 7102}));

        // A pickup address for the one store chain in which the buyer has none yet, so the new
        // address is the only one in its group.
        const Json fresh = {{"recipientName", "Ann"},
                            {"recipientPhone", "0912000333"},
                            {"city", "台北市"},
                            {"district", "大安區"},
                            {"serviceType", "FAMILY_MART"},
                            {"storeName", "全家 大安店"},
                            {"storeCode", "F01234"},
                            {"storeAddress", "台北市大安區復興南路一段300號"},
                            {"isDefault", false}};
        const SandboxAnswer created = call("POST", u"/api/user-addresses/create"_qs, fresh);
        QCOMPARE(created.status, 200);
        const qint64 id = created.json()["id"].get<qint64>();
        QCOMPARE(offered(), book());
        QVERIFY(offered().contains(id));
        const auto page =
            porlu::api::PageCartItemResponse::fromJson(call("GET", u"/api/cart?page=1&size=100"_qs).json());
        QVERIFY(page && page->content[0].shippingOptions);
        // This flag was true with the seeded addresses alone, as cartLinesCarryDeliveryOffers()
        // checks. The new address turns it off.
        QCOMPARE(page->content[0].shippingOptions->familyMart[0].needsAddress, std::optional<bool>(false));
        QCOMPARE(page->content[0].shippingOptions->familyMart[0].addresses[0].storeName,
                 std::optional<QString>(u"全家 大安店"_qs));
        const Json body = {{"productId", 5001}, {"quantity", 1}, {"addressId", id}};
        const SandboxAnswer preview = call("POST", u"/api/orders/checkout-preview"_qs, body);
        QCOMPARE(preview.status, 200);
        // Compared as JSON values: if the field is missing, the lookup gives null, which isn't
        // equal to true, and the check fails with the body printed.
        QVERIFY2(preview.json()["address"]["deliveryEligible"] == Json(true), preview.body.constData());

        // Afterwards the offers must equal the address book again, so the cart line can't be
        // holding on to an address it offered before.
        QCOMPARE(call("DELETE", u"/api/user-addresses/"_qs + QString::number(id)).status, 200);
        QVERIFY(!offered().contains(id));
        QCOMPARE(offered(), book());
    }

    void planGroupsOneStoresLinesAndSubmitPlacesTheOrder()
    {
        const qint64 first = add(5001, 2);
        const qint64 second = add(5002, 1);
        QVERIFY(first > 0 && second > 0);
        // Two real lines of one store and a third with an id that isn't in the cart.
        const Json items = Json::array({item(first, 5001, 2), item(second, 5002, 1), item(999, 5003, 1)});
        const SandboxAnswer planned =
            call("POST", u"/api/orders/cart-checkout/plan"_qs, Json{{"addressId", 7101}, {"items", items}});
        QCOMPARE(planned.status, 200);
        const auto plan = porlu::api::CartCheckoutPlanResponse::fromJson(planned.json());
        QVERIFY(plan.has_value());
        // Products 5001 and 5002 share seller 1002, so the two lines form one group, and one group
        // becomes one order.
        QCOMPARE(plan->groups.size(), 1);
        const auto &group = plan->groups[0];
        QCOMPARE(group.sellerId, std::optional<qint64>(1002));
        QCOMPARE(group.canCheckout, std::optional<bool>(true));
        QCOMPARE(group.canMerge, std::optional<bool>(true));
        QCOMPARE(group.items.size(), 2);
        QCOMPARE(group.addressId, std::optional<qint64>(7101));
        // The line not in the cart is reported, not planned.
        QCOMPARE(plan->unmergeableItems.size(), 1);
        QCOMPARE(plan->unmergeableItems[0].cartItemId, std::optional<qint64>(999));
        QCOMPARE(plan->totalOrderCount, std::optional<qint64>(1));
        QVERIFY(plan->totalAmountUsdt.has_value());
        // Kept for the comparison after the submission: the buyer must be charged what the plan
        // announced.
        const double total = plan->totalAmountUsdt->toDouble();
        QVERIFY(total > 0);

        // The plan's items without the one it couldn't place.
        const Json groupItems = Json::array({item(first, 5001, 2), item(second, 5002, 1)});
        // A preview looks at one store's group, so it names the seller. The submission below sends
        // no sellerId.
        const SandboxAnswer previewed = call("POST", u"/api/orders/cart-checkout/preview"_qs,
                                             Json{{"sellerId", 1002}, {"addressId", 7101}, {"items", groupItems}});
        QCOMPARE(previewed.status, 200);
        const auto preview = porlu::api::CartCheckoutPreflightResponse::fromJson(previewed.json());
        QVERIFY(preview.has_value());
        QCOMPARE(preview->canCheckout, std::optional<bool>(true));
        QVERIFY(preview->blockingReasons.isEmpty());

        const int before = buyerOrderCount();
        const SandboxAnswer submitted =
            call("POST", u"/api/orders/cart-checkout/submit"_qs,
                 Json{{"addressId", 7101}, {"remark", "Order note"}, {"items", groupItems}});
        QCOMPARE(submitted.status, 200);
        const auto result = porlu::api::CartCheckoutSubmitResponse::fromJson(submitted.json());
        QVERIFY(result.has_value());
        QCOMPARE(result->success, std::optional<bool>(true));
        QCOMPARE(result->orders.size(), 1);
        // Counts lines, not pieces: the quantities 2 and 1 add up to 3, but the order has 2 items.
        QCOMPARE(result->orders[0].itemCount, std::optional<qint64>(2));
        QVERIFY(result->orders[0].orderId.value_or(QString()).startsWith(u"SO"));
        QVERIFY(result->totalAmountUsdt.has_value());
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the last
        // digits doesn't matter.
        QCOMPARE(result->totalAmountUsdt->toDouble(), total);
        QCOMPARE(buyerOrderCount(), before + 1);
        // The ordered lines left the cart; submitting them again is refused.
        QCOMPARE(call("GET", u"/api/cart?page=1&size=100"_qs).json()["content"].size(), std::size_t(0));
        QCOMPARE(call("POST", u"/api/orders/cart-checkout/submit"_qs, Json{{"items", groupItems}}).status, 400);
    }

    // Each row breaks one condition and keeps the others met, so the expected reason can only come
    // from that condition. The stock row asks for 6 of a product that has 5.
    void previewsBlock_data()
    {
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<qint64>("productId");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<qint64>("addressId");
        QTest::addColumn<QString>("reason");
        // Product 5001 has 5 in stock; account "admin" holds 1 USDT.
        QTest::newRow("stock") << QByteArray("buyer") << qint64(5001) << qint64(6) << qint64(7101) << u"only 5 left"_qs;
        // Address 7401 is the administrator's. For the buyer it counts as no address, so the
        // reason asks for one.
        QTest::newRow("foreign address") << QByteArray("buyer") << qint64(5001) << qint64(1) << qint64(7401)
                                         << u"Choose a delivery address"_qs;
        // The request carries no acceptance of any terms, and for this product that alone blocks
        // it.
        QTest::newRow("digital terms") << QByteArray("buyer") << qint64(5029) << qint64(1) << qint64(7101)
                                       << u"stored cross-border"_qs;
        // The address is the account's own and one piece is in stock, which leaves the balance as
        // the obstacle.
        QTest::newRow("balance") << QByteArray("admin") << qint64(5001) << qint64(1) << qint64(7401)
                                 << u"USDT balance 1.00 is short"_qs;
    }

    void previewsBlock()
    {
        QFETCH(QByteArray, account);
        QFETCH(qint64, productId);
        QFETCH(qint64, quantity);
        QFETCH(qint64, addressId);
        QFETCH(QString, reason);
        // Replaces the buyer's token from init(), so the preview, the order and both order counts
        // below belong to the row's account.
        m_token = m_session.signIn(account);
        const Json order = {{"productId", productId}, {"quantity", quantity}, {"addressId", addressId}};
        const SandboxAnswer answer = call("POST", u"/api/orders/checkout-preview"_qs, order);
        // A blocked checkout is still a successful preview: the status is 200 and the verdict
        // stands in canCheckout and blockingReasons. Only placing the order, below, answers with
        // 400.
        QCOMPARE(answer.status, 200);
        const auto preview = porlu::api::CheckoutPreflightResponse::fromJson(answer.json());
        QVERIFY(preview.has_value());
        QCOMPARE(preview->canCheckout, std::optional<bool>(false));
        // The reasons are joined so that the expected words may stand in any of them, in any
        // position.
        QVERIFY2(!preview->blockingReasons.isEmpty() && preview->blockingReasons.join(u'|').contains(reason),
                 qPrintable(preview->blockingReasons.join(u'|')));
        // The order itself is refused for the same reason, and none is placed.
        const int before = buyerOrderCount();
        // Exactly the body that was previewed, so preview and order judge the same request.
        const SandboxAnswer placed = call("POST", u"/api/orders"_qs, order);
        QCOMPARE(placed.status, 400);
        QVERIFY(placed.json()["message"].get<std::string>().find(reason.toStdString()) != std::string::npos);
        QCOMPARE(buyerOrderCount(), before);
    }

    // The methods a line offers are the ones its pre-check accepts: for every product of the seed, an address
    // of an offered method is accepted and one of a method not offered is refused once, in words about the
    // method and never about the country of a Taiwan address.
    void theOffersAreWhatThePreCheckAccepts()
    {
        const QList<qint64> products{5001, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009, 5010};
        QHash<qint64, Json> offersOf;
        QHash<QString, qint64> addressOfMethod; // offer key -> one of the buyer's addresses of that method
        for (const qint64 productId : products) {
            const Json detail = call("GET", u"/api/products/%1"_qs.arg(productId)).json();
            // Digital services have no delivery to compare. The check for shippingOptions must
            // come before the reads below, because detail is const and a const lookup needs the
            // key to exist.
            if (detail.value("productType", std::string()) == "DIGITAL_SERVICE" || !detail.contains("shippingOptions"))
                continue;
            offersOf.insert(productId, detail["shippingOptions"]);
            for (const auto &[key, groups] : detail["shippingOptions"].items()) {
                for (const Json &group : groups) {
                    // insert() replaces an earlier entry, so one address is kept for each method,
                    // the last one seen. Any of them would do, since the test is about the method.
                    for (const Json &address : group.value("addresses", Json::array()))
                        addressOfMethod.insert(QString::fromStdString(key), address["addressId"].get<qint64>());
                }
            }
        }
        // With no methods collected, the loops below would check nothing and pass, so the two
        // seeded ones are required first.
        QVERIFY(addressOfMethod.contains(u"sevenEleven"_qs) && addressOfMethod.contains(u"homeDelivery"_qs));
        int refusals = 0;
        for (auto product = offersOf.cbegin(); product != offersOf.cend(); ++product) {
            const qint64 productId = product.key();
            const Json &offers = product.value();
            // Tries each product with each method the buyer has an address for, including methods
            // that the product doesn't offer. Those pairs are the ones that must be refused.
            for (auto method = addressOfMethod.cbegin(); method != addressOfMethod.cend(); ++method) {
                const bool offered = offers.contains(method.key().toStdString());
                const Json order = {{"productId", productId}, {"quantity", 1}, {"addressId", method.value()}};
                const auto preview = porlu::api::CheckoutPreflightResponse::fromJson(
                    call("POST", u"/api/orders/checkout-preview"_qs, order).json());
                QVERIFY(preview && preview->address);
                const QString reasons = preview->blockingReasons.join(u'|');
                // The ! applies before the ==, so this reads: the refusal is absent exactly when
                // the method is offered. An offered method with the text fails, and so does a
                // method not offered without it. Other reasons for blocking are ignored.
                QVERIFY2(!reasons.contains(u"cannot be delivered"_qs) == offered,
                         qPrintable(u"%1 %2: %3"_qs.arg(productId).arg(method.key(), reasons)));
                // Holds for the refused pairs too: the address itself can be delivered to, and it
                // is the method that doesn't fit.
                QCOMPARE(preview->address->deliveryEligible, std::optional<bool>(true));
                refusals += offered ? 0 : 1;
            }
        }
        // If every product offered every method, the refusal side would never have been tried.
        QVERIFY(refusals > 0);
    }

    void groupPreviewWeighsTheBalance()
    {
        // Signs in before add(), so that the line lands in the administrator's cart.
        m_token = m_session.signIn("admin");
        const qint64 line = add(5001, 1);
        QVERIFY(line > 0);
        const SandboxAnswer answer =
            call("POST", u"/api/orders/cart-checkout/preview"_qs,
                 Json{{"sellerId", 1002}, {"addressId", 7401}, {"items", Json::array({item(line, 5001, 1)})}});
        QCOMPARE(answer.status, 200);
        const auto preview = porlu::api::CartCheckoutPreflightResponse::fromJson(answer.json());
        QVERIFY(preview.has_value());
        QCOMPARE(preview->canCheckout, std::optional<bool>(false));
        // Exactly one reason: stock and address are in order, and nothing but the balance may be
        // named.
        QCOMPARE(preview->blockingReasons.size(), 1);
        QVERIFY(preview->blockingReasons[0].startsWith(u"USDT balance 1.00 is short"));
        // The submission weighs the balance again by itself and refuses with a code a client can
        // act on, not just with words.
        QCOMPARE(call("POST", u"/api/orders/cart-checkout/submit"_qs,
                      Json{{"addressId", 7401}, {"items", Json::array({item(line, 5001, 1)})}})
                     .code(),
                 u"INSUFFICIENT_BALANCE"_qs);
    }

    void oneProductOrderIsPlaced()
    {
        const qint64 line = add(5003, 1);
        // The cartItemId ties a single-product order to its cart line. The preview and the order
        // take the same body, and the check at the end expects the line to be gone from the cart.
        const Json order = {
            {"productId", 5003}, {"quantity", 1}, {"cartItemId", line}, {"addressId", 7102}, {"remark", "Order note"}};
        const SandboxAnswer previewed = call("POST", u"/api/orders/checkout-preview"_qs, order);
        const auto preview = porlu::api::CheckoutPreflightResponse::fromJson(previewed.json());
        QVERIFY(preview.has_value());
        QCOMPARE(preview->canCheckout, std::optional<bool>(true));
        QVERIFY(preview->pricing.has_value());
        // Prices are settled in USDT, and the amount in that currency must be present and above
        // zero.
        QCOMPARE(preview->pricing->settlementCurrency, std::optional<QString>(u"USDT"_qs));
        QVERIFY(preview->pricing->orderAmountUsdt.has_value() && preview->pricing->orderAmountUsdt->toDouble() > 0);
        const int before = buyerOrderCount();
        QCOMPARE(call("POST", u"/api/orders"_qs, order).status, 200);
        QCOMPARE(buyerOrderCount(), before + 1);
        // The size is compared with a std::size_t because QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(call("GET", u"/api/cart?page=1&size=100"_qs).json()["content"].size(), std::size_t(0));
    }

    // Bodies are raw bytes, because a broken one such as "[1" can't be built from a Json value. A
    // request that lacks a field gets 400, while one that names a product that doesn't exist gets
    // 404.
    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::newRow("plan signed out") << u"/api/orders/cart-checkout/plan"_qs << QByteArray("{}") << false << 401;
        QTest::newRow("plan not JSON") << u"/api/orders/cart-checkout/plan"_qs << QByteArray("[1") << true << 400;
        QTest::newRow("group preview without seller")
            << u"/api/orders/cart-checkout/preview"_qs << QByteArray("{\"items\":[]}") << true << 400;
        QTest::newRow("preview without product")
            << u"/api/orders/checkout-preview"_qs << QByteArray("{}") << true << 400;
        QTest::newRow("preview of unknown product")
            << u"/api/orders/checkout-preview"_qs << QByteArray("{\"productId\":1}") << true << 404;
        QTest::newRow("order signed out") << u"/api/orders"_qs << QByteArray("{\"productId\":5001}") << false << 401;
        QTest::newRow("empty submit") << u"/api/orders/cart-checkout/submit"_qs << QByteArray("{\"items\":[]}") << true
                                      << 400;
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        // Goes past call(), which would send the token in any case and accepts only well-formed
        // JSON.
        QCOMPARE(m_session.call("POST", path, body, signedIn ? m_token : QString()).status, status);
    }
};

// No window system is needed here, so the test runs with a plain QCoreApplication.
QTEST_GUILESS_MAIN(SandboxCheckoutTest)
#include "tst_sandbox_checkout.moc"
