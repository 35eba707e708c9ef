// The sandbox's cart over loopback HTTP: lines added by the product pages, the grouped view the cart page
// asks first, the flat fall-back view, quantity changes within the stock, removal, the badge count in the
// account record, refusals, and the variant a line was added with as the cart's line shows it, signed in and as
// a guest.
#include "coro_test.h"
#include "sandbox_test_support.h"

#include "core/product/domain/product_sku_helper.h"
#include "core/services/key_value_store.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/cart/presentation/widgets/cart_item_card.h"

#include "porlu/api/model/cart_group_by_seller.h"
#include "porlu/api/model/page_cart_item_response.h"
#include "porlu/api/model/product.h"

#include "localizations_scope.h"

#include <QLabel>
#include <QTest>

using porlu::api::Json;
using porlu::features::cart::CartItemCard;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// What the real cart line shows as its chosen variant: the text after "Style: ", empty when it shows none.
QString shownVariant(const porlu::api::CartItemResponse &item)
{
    // The image is not what is looked at; without it the card loads nothing.
    porlu::api::CartItemResponse shown = item;
    // Done on a copy, so the caller's item keeps its image.
    shown.productImage.reset();
    CartItemCard card(shown, {}, std::nullopt, {});
    card.resize(420, card.sizeHint().height());
    card.show();
    // The label is found by its object name. If the card renames it, this function returns an
    // empty string, and the rows that expect a variant fail.
    const auto *text = card.findChild<QLabel *>(u"cartItemSpecificationText"_qs);
    // Visibility is asked relative to the card, so a label the card itself has hidden counts as no
    // variant, even if it still holds text.
    return text && text->isVisibleTo(&card) ? text->text() : QString();
}

} // namespace

// Runs the cart as the buyer: lines go in through the add route, and their effect is read back
// from the grouped view, the flat view and the badge count, so that these have to agree. The
// session is started anew for each test and row, and the tests rely on the buyer's cart being
// empty then.
class SandboxCartTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // The buyer's token, renewed by init along with the session it belongs to.
    QString m_token;

    // Signed in as the buyer unless another token is given.
    SandboxAnswer call(const QByteArray &method, const QString &path, const QByteArray &body = {},
                       std::optional<QString> token = std::nullopt)
    {
        // No value and an empty string differ here: leaving the token out means the buyer, while
        // an explicit QString() is passed on as it is and makes the call signed out.
        return m_session.call(method, path, body, token.value_or(m_token));
    }

    // Returns the id of the cart line, or -1 when the call is refused or the answer has no id,
    // which is why the tests check for a value above 0.
    qint64 add(qint64 productId, qint64 quantity, const QByteArray &sku = {})
    {
        // The SKU is put between quotes without escaping, so it must hold no quote or backslash.
        // Without one, the field is left out altogether: add(5001, 2) sends
        // {"productId":5001,"quantity":2}.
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
        // -1 stands for a record without the count, so it cannot be taken for an empty cart, which
        // is 0.
        return me.contains("cartItemCount") ? me["cartItemCount"].get<qint64>() : -1;
    }

    QList<porlu::api::CartGroupBySeller> groups()
    {
        const SandboxAnswer answer = call("GET", u"/api/cart/grouped-by-seller"_qs);
        QList<porlu::api::CartGroupBySeller> found;
        const Json json = answer.json();
        // A failed call and an empty cart both give an empty list; a test that must tell them
        // apart has to look at the status itself.
        if (answer.status != 200 || !json.is_array())
            return found;
        // A group that cannot be read stays in the list as an empty record, so the number of
        // groups is right and the checks of its fields fail.
        for (const Json &each : json)
            found.append(porlu::api::CartGroupBySeller::fromJson(each).value_or(porlu::api::CartGroupBySeller()));
        return found;
    }

private Q_SLOTS:
    // The card's texts depend on the language, so it is fixed once, before any card is made.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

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
        // Shows that the cart starts empty, without which the sums below would mean nothing.
        QCOMPARE(groups().size(), 0);
        QVERIFY(add(5001, 2) > 0);
        QVERIFY(add(5017, 1, "Black / 100cm") > 0);
        QVERIFY(add(5002, 1) > 0);
        // The same product and SKU again adds to its line.
        QVERIFY(add(5001, 1) > 0);
        // The badge counts pieces and not lines: 2 + 1 + 1 + 1 = 5, in three lines.
        QCOMPARE(badgeCount(), 5);

        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        // Products 5001 and 5002 belong to seller 1002 and 5017 to seller 1005, so three lines
        // make two groups. The checks below also rely on the order of the groups and of the lines
        // in them.
        QCOMPARE(grouped.size(), 2);
        QCOMPARE(grouped[0].sellerId, std::optional<qint64>(1002));
        QCOMPARE(grouped[0].storeId, std::optional<qint64>(1002));
        QCOMPARE(grouped[0].storeCanCheckout, std::optional<bool>(true));
        QVERIFY(!grouped[0].storeName.value_or(QString()).isEmpty());
        QCOMPARE(grouped[0].items.size(), 2);
        QCOMPARE(grouped[0].items[0].productId, std::optional<qint64>(5001));
        // The two calls for 5001 gave 2 and 1 pieces, merged into one line of 3.
        QCOMPARE(grouped[0].items[0].quantity, std::optional<qint64>(3));
        double subtotal = 0;
        for (const porlu::api::CartItemResponse &line : grouped[0].items) {
            // Doubles are compared by QCOMPARE with a small tolerance, so rounding in the product
            // does not fail the test.
            QCOMPARE(line.subtotal->toDouble(), line.unitPrice->toDouble() * double(*line.quantity));
            // Images come as full addresses on the session's own origin, not as bare paths.
            QVERIFY(line.productImage.value_or(QString()).startsWith(m_session.origin()));
            subtotal += line.subtotal->toDouble();
        }
        // The seller's subtotal has to be the sum of the lines just added up.
        QCOMPARE(grouped[0].sellerSubtotal->toDouble(), subtotal);
        QCOMPARE(grouped[1].sellerId, std::optional<qint64>(1005));
        QCOMPARE(grouped[1].items.size(), 1);
        QCOMPARE(grouped[1].items[0].sku, std::optional<QString>(u"Black / 100cm"_qs));

        const SandboxAnswer flat = call("GET", u"/api/cart?page=1&size=100"_qs);
        QCOMPARE(flat.status, 200);
        const auto page = porlu::api::PageCartItemResponse::fromJson(flat.json());
        QVERIFY(page);
        QCOMPARE(page->content.size(), 3);
        // The flat view counts lines across all sellers: 3, where the grouped view had 2 entries
        // and the badge 5.
        QCOMPARE(page->totalElements, std::optional<qint64>(3));

        // Another account's cart is its own.
        const QString other = m_session.signIn("seller");
        QVERIFY(!other.isEmpty());
        const SandboxAnswer theirs = call("GET", u"/api/cart/grouped-by-seller"_qs, {}, other);
        QCOMPARE(theirs.status, 200);
        // The status and the array are checked directly here, because groups() would also return
        // an empty list for a refusal, and always asks as the buyer.
        QVERIFY(theirs.json().is_array() && theirs.json().empty());
    }

    void quantityChangesStayWithinTheStock_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ownLine");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // What the line holds after the request. The test starts each row with 2 pieces, so a
        // refused change has to leave 2.
        QTest::addColumn<qint64>("quantityAfter");
        // Product 5001 has 5 in stock.
        QTest::newRow("within the stock")
            << QByteArray(R"({"quantity":5,"note":null})") << true << 200 << QString() << qint64(5);
        // One more than the stock of 5, against the row above that takes exactly all of it.
        QTest::newRow("over the stock") << QByteArray(R"({"quantity":6})") << true << 400 << u"INSUFFICIENT_STOCK"_qs
                                        << qint64(2);
        QTest::newRow("zero") << QByteArray(R"({"quantity":0})") << true << 400 << u"BAD_REQUEST"_qs << qint64(2);
        // The right number in the wrong type: a string is refused and not converted.
        QTest::newRow("not a number") << QByteArray(R"({"quantity":"3"})") << true << 400 << u"BAD_REQUEST"_qs
                                      << qint64(2);
        // An empty code means that the test does not check the code of this row, just its status.
        QTest::newRow("not JSON") << QByteArray("quantity=3") << true << 400 << QString() << qint64(2);
        // The line exists but belongs to the buyer. The seller gets the same answer as for a line
        // that does not exist.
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
        // For a row about a line that is not one's own, the request goes out as the seller, while
        // the line was added as the buyer.
        const QString token = ownLine ? m_token : m_session.signIn("seller");
        const SandboxAnswer answer = call("PUT", u"/api/cart/%1"_qs.arg(line), body, token);
        QCOMPARE(answer.status, status);
        if (!code.isEmpty())
            QCOMPARE(answer.code(), code);
        if (status == 200) {
            QCOMPARE(answer.json()["quantity"].get<qint64>(), quantityAfter);
            // The subtotal in the answer has to follow the new quantity, not the 2 pieces the line
            // had before.
            QCOMPARE(answer.json()["subtotal"].get<double>(),
                     answer.json()["unitPrice"].get<double>() * double(quantityAfter));
        }
        // Read back as the buyer in every row, so a refusal that had changed the cart all the same
        // would show here.
        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        QCOMPARE(grouped.size(), 1);
        QCOMPARE(grouped[0].items[0].quantity, std::optional<qint64>(quantityAfter));
        // The cart holds this one line, so the badge equals its quantity.
        QCOMPARE(badgeCount(), quantityAfter);
    }

    void removedLinesLeaveTheCart()
    {
        const qint64 first = add(5001, 2);
        const qint64 second = add(5017, 1, "Brown / 100cm");
        QVERIFY(first > 0 && second > 0);
        QCOMPARE(call("DELETE", u"/api/cart/%1"_qs.arg(first)).status, 200);
        // Removing the line takes both its pieces away: 2 + 1 = 3 becomes 1.
        QCOMPARE(badgeCount(), 1);
        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        // The removed line was the only one of its seller, and the group goes with it; no empty
        // group stays behind.
        QCOMPARE(grouped.size(), 1);
        QCOMPARE(grouped[0].sellerId, std::optional<qint64>(1005));
        // Removing the same line twice is an error the second time, not a silent success.
        const SandboxAnswer again = call("DELETE", u"/api/cart/%1"_qs.arg(first));
        QCOMPARE(again.status, 404);
        QCOMPARE(again.code(), u"CART_ITEM_NOT_FOUND"_qs);
        // A later line gets a new id, never the removed one's.
        QVERIFY(add(5001, 1) > second);
    }

    // Product 5012 comes in "Cream / 14cm" and "Mint / 14cm"; 5001 has no SKUs and is added with its id.
    void aLineShowsTheVariantItWasAddedWith_data()
    {
        QTest::addColumn<qint64>("productId");
        QTest::addColumn<QByteArray>("sku");
        QTest::addColumn<QString>("variant");
        QTest::newRow("first of two") << qint64(5012) << QByteArray("Cream / 14cm") << u"Cream / 14cm"_qs;
        QTest::newRow("second of two") << qint64(5012) << QByteArray("Mint / 14cm") << u"Mint / 14cm"_qs;
        // The product's id sent as SKU is accepted, but must not be shown to the user as a
        // variant.
        QTest::newRow("no SKUs") << qint64(5001) << QByteArray("5001") << QString();
    }
    void aLineShowsTheVariantItWasAddedWith()
    {
        QFETCH(qint64, productId);
        QFETCH(QByteArray, sku);
        QFETCH(QString, variant);
        // Written out instead of using add(), because the answer itself is checked, and add()
        // returns just the id.
        const SandboxAnswer added =
            call("POST", u"/api/cart/add"_qs,
                 "{\"productId\":" + QByteArray::number(productId) + ",\"quantity\":1,\"sku\":\"" + sku + "\"}");
        QCOMPARE(added.status, 200);
        const std::optional<porlu::api::CartItemResponse> answered =
            porlu::api::CartItemResponse::fromJson(added.json());
        QVERIFY(answered);
        QCOMPARE(answered->specificationDescription.value_or(QString()), variant);
        // A missing entry reads as an empty string, so the row without SKUs passes whether the
        // entry is absent or empty.
        QCOMPARE(answered->selectedSpecifications.value(u"SKU"_qs), variant);

        const QList<porlu::api::CartGroupBySeller> grouped = groups();
        QCOMPARE(grouped.size(), 1);
        QCOMPARE(grouped[0].items.size(), 1);
        // The variant is checked on the card for the grouped view, the flat view and the answer to
        // a change, as each brings its own record of the line.
        QCOMPARE(shownVariant(grouped[0].items[0]), variant);
        const auto page =
            porlu::api::PageCartItemResponse::fromJson(call("GET", u"/api/cart?page=1&size=100"_qs).json());
        QVERIFY(page && page->content.size() == 1);
        QCOMPARE(shownVariant(page->content[0]), variant);
        // A change of quantity keeps the variant.
        const SandboxAnswer changed = call("PUT", u"/api/cart/%1"_qs.arg(*answered->id), R"({"quantity":2})");
        QCOMPARE(changed.status, 200);
        QCOMPARE(shownVariant(*porlu::api::CartItemResponse::fromJson(changed.json())), variant);
    }

    // A guest's line of the product as the sandbox serves it, added with the product page's choice.
    void aGuestLineShowsTheVariantItWasAddedWith()
    {
        // The explicit empty token makes this a guest's request; a product can be read signed out.
        const SandboxAnswer served = call("GET", u"/api/products/5012"_qs, {}, QString());
        QCOMPARE(served.status, 200);
        const std::optional<porlu::api::Product> product = porlu::api::Product::fromJson(served.json());
        QVERIFY(product);
        // Keeps the guest's cart in memory, so the test leaves nothing behind on the device.
        porlu::core::MemoryKeyValueStore store;
        porlu::features::cart::GuestCartService guest(store);
        // The service is asynchronous; runTask gives its result to this plain test function. The
        // default selection of product 5012 is its first variant, "Cream / 14cm", as the checks
        // below expect.
        const auto added = porlu::test::runTask(guest.addProduct(
            *product,
            std::optional<porlu::core::ProductSelection>(porlu::core::ProductSkuHelper::defaultSelection(*product))));
        QVERIFY(added.ok());
        // Read back from the device, as the cart page reads it.
        const auto items = porlu::test::runTask(guest.getItems());
        // The list is looked into after both the result and its size are known to be good; first()
        // on an empty list is not allowed.
        QVERIFY(items.ok() && items.value->size() == 1);
        QCOMPARE(items.value->first().sku, std::optional<QString>(u"Cream / 14cm"_qs));
        QCOMPARE(shownVariant(items.value->first()), u"Cream / 14cm"_qs);
    }

    // Covers each cart route used in this class, reading as well as changing.
    void signedOutCallsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("grouped") << QByteArray("GET") << u"/api/cart/grouped-by-seller"_qs;
        QTest::newRow("flat") << QByteArray("GET") << u"/api/cart?page=1&size=100"_qs;
        QTest::newRow("add") << QByteArray("POST") << u"/api/cart/add"_qs;
        // No line was added, so 1 need not be a real line: the missing sign-in has to be answered
        // before the line is looked up, or the status would be 404.
        QTest::newRow("change") << QByteArray("PUT") << u"/api/cart/1"_qs;
        QTest::newRow("remove") << QByteArray("DELETE") << u"/api/cart/1"_qs;
    }

    void signedOutCallsAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // One body serves all rows. It is valid for adding, so that row is refused for the missing
        // sign-in and not for its content.
        QCOMPARE(call(method, path, R"({"productId":5001,"quantity":1})", QString()).status, 401);
    }
};

// The cards are widgets and need a QApplication, which this macro creates when the test is built
// with Qt Widgets.
QTEST_MAIN(SandboxCartTest)
#include "tst_sandbox_cart.moc"
