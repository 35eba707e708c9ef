// The sandbox's cart over loopback HTTP: lines added by the product pages, the grouped view the cart page
// asks first, the flat fall-back view, quantity changes within the stock, removal, the badge count in the
// account record, and refusals.
#include "sandbox_test_support.h"

#include "porlu/api/model/cart_group_by_seller.h"
#include "porlu/api/model/page_cart_item_response.h"

#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

class SandboxCartTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    QString m_token;

    // Signed in as the buyer unless another token is given.
    SandboxAnswer call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                       std::optional<QString> token = std::nullopt)
    {
        return m_session.call(method, path, body, token.value_or(m_token));
    }

    qint64 add(qint64 productId, qint64 quantity, const QByteArray &sku = {})
    {
        const QByteArray skuField = sku.isEmpty() ? QByteArray() : ",\"sku\":\"" + sku + "\"";
        const SandboxAnswer answer = call("POST", u"/api/cart/add"_qs,
                                          "{\"productId\":" + QByteArray::number(productId)
                                              + ",\"quantity\":" + QByteArray::number(quantity) + skuField + "}");
        const Json json = answer.json();
        return answer.status == 200 && json.contains("id") ? json["id"].get<qint64>() : -1;
    }

    qint64 badgeCount()
    {
        const Json me = call("GET", u"/api/auth/me"_qs).json();
        return me.contains("cartItemCount") ? me["cartItemCount"].get<qint64>() : -1;
    }

    QList<porlu::api::CartGroupBySeller> groups()
    {
        const SandboxAnswer answer = call("GET", u"/api/cart/grouped-by-seller"_qs);
        QList<porlu::api::CartGroupBySeller> found;
        const Json json = answer.json();
        if (answer.status != 200 || !json.is_array())
            return found;
        for (const Json &each : json)
            found.append(porlu::api::CartGroupBySeller::fromJson(each).value_or(porlu::api::CartGroupBySeller()));
        return found;
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        m_token = m_session.signIn("buyer");
        QVERIFY(!m_token.isEmpty());
    }

    void cleanup() { m_session.stop(); }

    void linesAreGroupedBySellerAndCounted()
    {
        QCOMPARE(groups().size(), 0);
        QVERIFY(add(5001, 2) > 0);
        QVERIFY(add(5017, 1, "Black / 100cm") > 0);
        QVERIFY(add(5002, 1) > 0);
        // The same product and SKU again adds to its line.
        QVERIFY(add(5001, 1) > 0);
        QCOMPARE(badgeCount(), 5);

        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        QCOMPARE(grouped.size(), 2);
        QCOMPARE(grouped[0].sellerId, std::optional<qint64>(1002));
        QCOMPARE(grouped[0].storeId, std::optional<qint64>(1002));
        QCOMPARE(grouped[0].storeCanCheckout, std::optional<bool>(true));
        QVERIFY(!grouped[0].storeName.value_or(QString()).isEmpty());
        QCOMPARE(grouped[0].items.size(), 2);
        QCOMPARE(grouped[0].items[0].productId, std::optional<qint64>(5001));
        QCOMPARE(grouped[0].items[0].quantity, std::optional<qint64>(3));
        double subtotal = 0;
        for (const porlu::api::CartItemResponse &line : grouped[0].items) {
            QCOMPARE(line.subtotal->toDouble(), line.unitPrice->toDouble() * double(*line.quantity));
            QVERIFY(line.productImage.value_or(QString()).startsWith(m_session.origin()));
            subtotal += line.subtotal->toDouble();
        }
        QCOMPARE(grouped[0].sellerSubtotal->toDouble(), subtotal);
        QCOMPARE(grouped[1].sellerId, std::optional<qint64>(1005));
        QCOMPARE(grouped[1].items.size(), 1);
        QCOMPARE(grouped[1].items[0].sku, std::optional<QString>(u"Black / 100cm"_qs));

        const SandboxAnswer flat = call("GET", u"/api/cart?page=1&size=100"_qs);
        QCOMPARE(flat.status, 200);
        const auto page = porlu::api::PageCartItemResponse::fromJson(flat.json());
        QVERIFY(page);
        QCOMPARE(page->content.size(), 3);
        QCOMPARE(page->totalElements, std::optional<qint64>(3));

        // Another account's cart is its own.
        const QString other = m_session.signIn("seller");
        QVERIFY(!other.isEmpty());
        const SandboxAnswer theirs = call("GET", u"/api/cart/grouped-by-seller"_qs, {}, other);
        QCOMPARE(theirs.status, 200);
        QVERIFY(theirs.json().is_array() && theirs.json().empty());
    }

    void quantityChangesStayWithinTheStock_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ownLine");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("quantityAfter");
        // Product 5001 has 5 in stock.
        QTest::newRow("within the stock")
            << QByteArray(R"({"quantity":5,"note":null})") << true << 200 << QString() << qint64(5);
        QTest::newRow("over the stock") << QByteArray(R"({"quantity":6})") << true << 400 << u"INSUFFICIENT_STOCK"_qs
                                        << qint64(2);
        QTest::newRow("zero") << QByteArray(R"({"quantity":0})") << true << 400 << u"BAD_REQUEST"_qs << qint64(2);
        QTest::newRow("not a number") << QByteArray(R"({"quantity":"3"})") << true << 400 << u"BAD_REQUEST"_qs
                                      << qint64(2);
        QTest::newRow("not JSON") << QByteArray("quantity=3") << true << 400 << QString() << qint64(2);
        QTest::newRow("another account's line")
            << QByteArray(R"({"quantity":3})") << false << 404 << u"CART_ITEM_NOT_FOUND"_qs << qint64(2);
    }

    void quantityChangesStayWithinTheStock()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ownLine);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(qint64, quantityAfter);
        const qint64 line = add(5001, 2);
        QVERIFY(line > 0);
        const QString token = ownLine ? m_token : m_session.signIn("seller");
        const SandboxAnswer answer = call("PUT", u"/api/cart/%1"_qs.arg(line), body, token);
        QCOMPARE(answer.status, status);
        if (!code.isEmpty())
            QCOMPARE(answer.code(), code);
        if (status == 200) {
            QCOMPARE(answer.json()["quantity"].get<qint64>(), quantityAfter);
            QCOMPARE(answer.json()["subtotal"].get<double>(),
                     answer.json()["unitPrice"].get<double>() * double(quantityAfter));
        }
        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        QCOMPARE(grouped.size(), 1);
        QCOMPARE(grouped[0].items[0].quantity, std::optional<qint64>(quantityAfter));
        QCOMPARE(badgeCount(), quantityAfter);
    }

    void removedLinesLeaveTheCart()
    {
        const qint64 first = add(5001, 2);
        const qint64 second = add(5017, 1, "Brown / 100cm");
        QVERIFY(first > 0 && second > 0);
        QCOMPARE(call("DELETE", u"/api/cart/%1"_qs.arg(first)).status, 200);
        QCOMPARE(badgeCount(), 1);
        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        QCOMPARE(grouped.size(), 1);
        QCOMPARE(grouped[0].sellerId, std::optional<qint64>(1005));
        const SandboxAnswer again = call("DELETE", u"/api/cart/%1"_qs.arg(first));
        QCOMPARE(again.status, 404);
        QCOMPARE(again.code(), u"CART_ITEM_NOT_FOUND"_qs);
        // A later line gets a new id, never the removed one's.
        QVERIFY(add(5001, 1) > second);
    }

    void signedOutCallsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("grouped") << QByteArray("GET") << u"/api/cart/grouped-by-seller"_qs;
        QTest::newRow("flat") << QByteArray("GET") << u"/api/cart?page=1&size=100"_qs;
        QTest::newRow("add") << QByteArray("POST") << u"/api/cart/add"_qs;
        QTest::newRow("change") << QByteArray("PUT") << u"/api/cart/1"_qs;
        QTest::newRow("remove") << QByteArray("DELETE") << u"/api/cart/1"_qs;
    }

    void signedOutCallsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QCOMPARE(call(method, path, R"({"productId":5001,"quantity":1})", QString()).status, 401);
    }
};

QTEST_MAIN(SandboxCartTest)
#include "tst_sandbox_cart.moc"
