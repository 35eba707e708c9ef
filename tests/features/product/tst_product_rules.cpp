// The product rules behind quick add: whether a product can be quick-purchased, the SKU and USDT price
// rules, the buyer's texts for failures, the recognition of sign-in failures, and one unit to the cart
// against the fake marketplace server, signed in and as a guest.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/product/domain/product_price_helper.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/router/page_registry.h"
#include "core/services/product/product_quick_actions.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/utils/product_auth_prompt.h"
#include "features/product/product_feature.h"
#include "features/product/services/product_quick_action_service.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include <QTest>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::runTask;
using porlu::test::skus;
using porlu::test::thaiTea;

namespace {

using Selection = QMap<QString, QString>;

// Builds the failure a table row describes, as a row carries only numbers and text. Kind 2 has no
// case and lands in the default, as would any unlisted number, so a new kind needs its own case
// before a row uses it. The code counts for kinds 1 and 4 only; kind 3 ignores the text as well.
std::exception_ptr failureOf(int kind, int code, const QString &text)
{
    switch (kind) {
    case 0: return std::make_exception_ptr(ProductQuickActionException(text));
    case 1: return std::make_exception_ptr(porlu::api::ApiException(code, text));
    case 3: return std::make_exception_ptr(porlu::core::GuestCartUnknownCurrency());
    // A client failure: an inner one and the stack trace, whose addresses hold any digits.
    case 4:
        // In this trace 401 follows the letter e, so a search that only rules out neighbouring
        // digits would take it for a status. The row built on this kind expects "no sign-in
        // needed", which holds only while the trace stays out of that search.
        return std::make_exception_ptr(porlu::api::ApiException::withInner(
            code, text, std::make_exception_ptr(std::runtime_error("SocketException: no answer within 1500 ms")),
            u"#0 tests(+0x12ee401) [0x555663de7403]"_qs));
    default: return std::make_exception_ptr(std::runtime_error(text.toStdString()));
    }
}

// A member of a JSON object as it went over the wire; "absent" when missing.
QString ruleWireField(const Json &object, const char *key)
{
    // A body that did not parse arrives here as a null Json and also reads "absent", so the
    // comparison fails with a readable value.
    if (!object.is_object() || !object.contains(key))
        return u"absent"_qs;
    // Dumping keeps the JSON type visible: the number 14030 gives 14030, while the string gives
    // "14030" with its quotes.
    return QString::fromStdString(porlu::api::dumpJson(object[key]));
}

// Asks for the catalogue on each call. The tables use it for their expected texts, and QTest fills
// them after initTestCase, when the locale is already set.
const porlu::l10n::AppLocalizations &l()
{
    return porlu::l10n::catalogue();
}

} // namespace

// Lets a Selection travel through the QTest columns as a meta type. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace closes.
Q_DECLARE_METATYPE(Selection)
#include "test_metatypes.h"

class ProductRulesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server, so it is destroyed before it. Each test that needs a session
    // fills it through setUpSession, and cleanup empties it.
    porlu::test::AuthHarness m_harness;
    // The locator works on this very object: tests change its count after registration and read
    // the adds back from it. As a member it outlives each session.
    porlu::test::RecordingGuestCart m_guestCart;

    // The locator over in-memory stores; a signed-in buyer when `signedIn`.
    bool setUpSession(bool signedIn, bool withGuestCart)
    {
        // An empty secret store is what makes the session a guest's; the token below carries the
        // same user id, 1001, as the /auth/me reply.
        QHash<QString, QString> secrets;
        if (signedIn)
            secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(1001));
        // Failure goes back as a bool, because a QVERIFY in here would leave only this helper and
        // let the test run on. Callers wrap the call in QVERIFY instead.
        if (!m_harness.setUp(m_server, secrets))
            return false;
        // QTest runs all rows on one test object, so adds and count from an earlier row would
        // still be here. Assigning a fresh value clears them and keeps the object's address.
        m_guestCart = porlu::test::RecordingGuestCart();
        // Left out on request, so that a test can show what happens when the guest path finds no
        // cart service.
        if (withGuestCart)
            ServiceLocator::instance().registerInstance<IGuestCartService>(m_guestCart);
        registerProduct(ServiceLocator::instance(), PageRegistry::instance());
        return true;
    }

    // The quick add as the product area registers it.
    static const IProductQuickActions &quickActions() { return ServiceLocator::instance().get<IProductQuickActions>(); }

    // Looked up on each call instead of being kept, so no reference survives into the next
    // session. The tests call it only after setUpSession.
    UserPreferences &preferences() { return ServiceLocator::instance().get<UserPreferences>(); }

    // Counts from the last clearRequests in init, so a row sees its own adds only.
    QList<porlu::test::RecordedRequest> cartAdds() const { return porlu::test::requestsTo(m_server, "/cart/add"); }

private Q_SLOTS:
    void initTestCase()
    {
        // Listening comes first, since the base URL set next is taken from the running server.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Pins the language, so the expected texts do not depend on the machine's locale.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        LoggerConfig::configure();
    }

    // QTest runs this before each data row, not just each test function, so a reply replaced by
    // one test, such as the 400 in serverRefusalPassesUnchanged, does not reach the next.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        // The count 7 is chosen apart from what local counting gives (2 + 1 = 3), so a 7 in the
        // preferences can only have come from this reply.
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":7})");
        m_server.onJson("POST", "/cart/add", R"({"id":91,"productId":14030,"quantity":1,"sku":"14030"})");
    }

    // Also runs after a check that left the test early, and after the table tests that never call
    // setUpSession, so tearing down an unused harness has to work.
    void cleanup() { m_harness.tearDown(50); }

    // The type is weighed before the stock: a creator subscription stays false with 50 in stock
    // and negative stock allowed. For other types stock above 0 is enough, and at 0 only an
    // explicit true for allowNegativeStock helps; a null Json stands for unset and counts as
    // false.
    void canQuickPurchase_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("stock");
        QTest::addColumn<Json>("negativeStock");
        QTest::addColumn<bool>("can");
        QTest::newRow("physical in stock") << u"PHYSICAL"_qs << 3 << Json() << true;
        QTest::newRow("creator subscription with stock") << u"CREATOR_SUBSCRIPTION"_qs << 50 << Json(true) << false;
        QTest::newRow("stock 0 without negative stock") << u"PHYSICAL"_qs << 0 << Json(false) << false;
        QTest::newRow("stock 0, negative stock unset") << u"PHYSICAL"_qs << 0 << Json() << false;
        QTest::newRow("stock 0 with negative stock") << u"PHYSICAL"_qs << 0 << Json(true) << true;
        QTest::newRow("digital service in stock") << u"DIGITAL_SERVICE"_qs << 1 << Json() << true;
    }
    void canQuickPurchase()
    {
        QFETCH(QString, type);
        QFETCH(int, stock);
        QFETCH(Json, negativeStock);
        QFETCH(bool, can);
        const porlu::api::Product product =
            thaiTea().productType(type.toStdString()).stock(stock).with("allowNegativeStock", negativeStock).record();
        QCOMPARE(ProductQuickActionService::canQuickPurchase(product), can);
    }

    // Each row pins four answers for one product and choice. The defaults depend on the product
    // alone, the selected SKU prefers the choice, and the visible SKU needs both a choice and more
    // than one SKU.
    void skuRules_data()
    {
        QTest::addColumn<Json>("productSkus");
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<bool>("needsChoice");
        QTest::addColumn<Selection>("defaults");
        QTest::addColumn<QString>("selectedOrDefault");
        QTest::addColumn<std::optional<QString>>("visible");
        const Selection none;
        const Selection chosen{{u"SKU"_qs, u"Blue / L"_qs}};
        // With no SKU to fall back on, the product id as text, "14030", serves as the SKU.
        QTest::newRow("no SKU, nothing chosen")
            << Json() << none << false << none << u"14030"_qs << std::optional<QString>();
        QTest::newRow("no SKU, a choice")
            << Json() << chosen << false << none << u"Blue / L"_qs << std::optional<QString>();
        QTest::newRow("one SKU, nothing chosen")
            << skus({"Red / M"}) << none << false << Selection{{u"SKU"_qs, u"Red / M"_qs}} << u"Red / M"_qs
            << std::optional<QString>();
        // The choice "Blue / L" is not among the product's SKUs and is still returned: these
        // helpers do not validate, which is left to the add itself.
        QTest::newRow("one SKU, a choice: never shown")
            << skus({"Red / M"}) << chosen << false << Selection{{u"SKU"_qs, u"Red / M"_qs}} << u"Blue / L"_qs
            << std::optional<QString>();
        QTest::newRow("two SKUs, nothing chosen")
            << skus({"Red / M", "Blue / L"}) << none << true << Selection{{u"SKU"_qs, u"Red / M"_qs}} << u"Red / M"_qs
            << std::optional<QString>();
        QTest::newRow("two SKUs, a choice")
            << skus({"Red / M", "Blue / L"}) << chosen << true << Selection{{u"SKU"_qs, u"Red / M"_qs}}
            << u"Blue / L"_qs << std::optional<QString>(u"Blue / L"_qs);
    }
    void skuRules()
    {
        QFETCH(Json, productSkus);
        QFETCH(Selection, selection);
        QFETCH(bool, needsChoice);
        QFETCH(Selection, defaults);
        QFETCH(QString, selectedOrDefault);
        QFETCH(std::optional<QString>, visible);
        const porlu::api::Product product = thaiTea().skus(productSkus).record();
        QCOMPARE(ProductSkuHelper::requiresSelection(product), needsChoice);
        QCOMPARE(ProductSkuHelper::defaultSelection(product), defaults);
        QCOMPARE(ProductSkuHelper::selectedOrDefaultSku(product, selection), selectedOrDefault);
        QCOMPARE(ProductSkuHelper::visibleBuyerSku(product, selection), visible);
    }

    // The fallback takes the price as it stands, with no conversion: 12.5 TWD comes out as 12.5.
    void usdtPrice_data()
    {
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("warns");
        QTest::newRow("with priceUsdt") << Json(0.39) << 0.39 << false;
        QTest::newRow("without: the price unchanged") << Json() << 12.5 << true;
    }
    void usdtPrice()
    {
        QFETCH(Json, priceUsdt);
        QFETCH(double, expected);
        QFETCH(bool, warns);
        const porlu::api::Product product = thaiTea().priceUsdt(priceUsdt).record();
        // The captured messages are static and would otherwise carry over from the previous row.
        porlu::test::MessageCapture::messages().clear();
        // Capture covers the two price calls only, and ends before the comparisons, so messages
        // printed for a failed check are not swallowed.
        porlu::test::MessageCapture::install();
        const porlu::api::Number price = ProductPriceHelper::getUsdtPrice(product);
        const double asDouble = ProductPriceHelper::getUsdtPriceAsDouble(product);
        porlu::test::MessageCapture::uninstall();
        QCOMPARE(price.toDouble(), expected);
        QCOMPARE(asDouble, expected);
        const QString warning =
            u"Product 14030 (泰式奶茶 Thai tea) 缺少 priceUsdt 字段，使用 price 作為 fallback。幣種: "
            "TWD, 價格: 12.5"_qs;
        const QStringList lines = porlu::test::MessageCapture::messages();
        // The filter matches part of a line, so a prefix added by the logger does no harm. Two
        // warnings are expected because both getters are called and each warns; with priceUsdt
        // present there are none.
        QCOMPARE(lines.filter(warning).size(), warns ? 2 : 0);
    }

    // The rows fix an order of rules: a quick-add refusal is matched by its exact text, other
    // failures by words in any case, with SKU tried before stock and stock before the server
    // error. A new rule has to be placed with the rows for mixed texts in mind.
    void messageForError_data()
    {
        QTest::addColumn<int>("kind"); // 0 refusal, 1 ApiException, 2 any other failure, 3 the guest cart's refusal
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the guest cart refuses an unknown currency")
            << 3 << 0 << QString() << l().guestCartUnknownCurrency();
        QTest::newRow("refusal: out of stock") << 0 << 0 << u"Product is out of stock"_qs << l().quickAddOutOfStock();
        QTest::newRow("refusal: choose first")
            << 0 << 0 << u"Select product specifications first"_qs << l().quickAddSelectSkuFirst();
        QTest::newRow("refusal: invalid") << 0 << 0 << u"Invalid product specification"_qs << l().quickAddInvalidSku();
        // The lower-case p is enough to miss the exact match, and an unmatched refusal is shown
        // with its own text. The same words in an ApiException would match the stock rule.
        QTest::newRow("refusal text compared exactly")
            << 0 << 0 << u"product is out of stock"_qs << u"product is out of stock"_qs;
        QTest::newRow("server's Chinese SKU refusal, case ignored")
            << 1 << 400 << u"{\"message\":\"選擇的SKU不存在或無效\"}"_qs << l().quickAddInvalidSku();
        QTest::newRow("invalid sku") << 2 << 0 << u"Invalid SKU"_qs << l().quickAddInvalidSku();
        QTest::newRow("invalid product specification")
            << 1 << 400 << u"INVALID PRODUCT SPECIFICATION"_qs << l().quickAddInvalidSku();
        // The two words need not be adjacent or in a fixed order: "SKU" and "Invalid" stand apart
        // here and the rule still applies.
        QTest::newRow("SKU and, elsewhere, invalid")
            << 1 << 400 << u"the SKU you sent is Invalid"_qs << l().quickAddInvalidSku();
        QTest::newRow("Chinese stock refusal") << 1 << 400 << u"商品庫存不足"_qs << l().quickAddOutOfStock();
        QTest::newRow("out of stock") << 1 << 400 << u"Product 14030 is Out Of Stock"_qs << l().quickAddOutOfStock();
        QTest::newRow("insufficient stock") << 1 << 400 << u"INSUFFICIENT STOCK"_qs << l().quickAddOutOfStock();
        QTest::newRow("stock and, elsewhere, insufficient")
            << 1 << 400 << u"stock left: 1, insufficient"_qs << l().quickAddOutOfStock();
        QTest::newRow("internal server error in capitals")
            << 1 << 500 << u"INTERNAL SERVER ERROR"_qs << l().serverErrorTryAgainLater();
        // This text satisfies both the SKU and the stock rule, so only their order decides the
        // result.
        QTest::newRow("first rule wins: SKU before stock")
            << 1 << 400 << u"invalid sku, out of stock"_qs << l().quickAddInvalidSku();
        QTest::newRow("first rule wins: stock before server")
            << 1 << 500 << u"Internal Server Error: insufficient stock"_qs << l().quickAddOutOfStock();
        // Anything else in words: the server's, else a plea to try later; never the failure's own text.
        QTest::newRow("anything else: the server's words")
            << 1 << 409 << u"{\"message\":\"Cart Is Busy\"}"_qs << l().quickAddToCartFailed(u"Cart Is Busy"_qs);
        // Same words as the row above but without the JSON "message" member, so they are not
        // passed on to the buyer.
        QTest::newRow("anything else: a body that is no JSON")
            << 1 << 409 << u"Cart Is Busy"_qs << l().quickAddToCartFailed(l().pleaseTryAgainLater());
        QTest::newRow("another failure") << 2 << 0 << u"Boom"_qs << l().quickAddToCartFailed(l().pleaseTryAgainLater());
    }
    void messageForError()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ProductQuickActionService::messageForError(failureOf(kind, code, text), l()), expected);
    }

    // Three ways lead to true: a known phrase in any case, the status 401 or 403, or one of those
    // numbers standing alone in the text. Digits inside a longer number do not count: 14030 and
    // 1403 contain 403, and 4010 contains 401, yet all three rows expect false.
    void authRequiredError_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("required");
        QTest::newRow("尚未登入") << 2 << 0 << u"您尚未登入"_qs << true;
        QTest::newRow("請先登入") << 2 << 0 << u"請先登入再加入購物車"_qs << true;
        QTest::newRow("未登入") << 2 << 0 << u"用戶未登入"_qs << true;
        QTest::newRow("登入已過期") << 2 << 0 << u"登入已過期，請重新登入"_qs << true;
        QTest::newRow("not logged in") << 2 << 0 << u"User Not Logged In"_qs << true;
        // The status is 400, so the word alone has to bring the match.
        QTest::newRow("unauthorized") << 1 << 400 << u"UNAUTHORIZED"_qs << true;
        QTest::newRow("ApiException 401") << 1 << 401 << u"{\"code\":\"TOKEN_EXPIRED\"}"_qs << true;
        // With an empty text, nothing but the status can decide this row.
        QTest::newRow("ApiException 403 without a text") << 1 << 403 << QString() << true;
        QTest::newRow("a 403 in the text") << 2 << 0 << u"request refused (403)"_qs << true;
        QTest::newRow("a 401 on its own") << 2 << 0 << u"401"_qs << true;
        QTest::newRow("product 14030 out of stock") << 1 << 400 << u"Product 14030 is out of stock"_qs << false;
        QTest::newRow("order 4010") << 2 << 0 << u"order 4010 not found"_qs << false;
        QTest::newRow("1403 items") << 2 << 0 << u"only 1403 left"_qs << false;
        QTest::newRow("another refusal") << 1 << 400 << u"invalid sku"_qs << false;
        QTest::newRow("no answer, 401 in the trace") << 4 << 400 << u"Socket operation failed"_qs << false;
    }
    void authRequiredError()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, required);
        QCOMPARE(isProductAuthRequiredError(failureOf(kind, code, text)), required);
    }

    // ---- one unit to the cart ----

    void signedInAddSendsOneUnit_data()
    {
        // An empty optional means the caller passed no selection at all, which differs from
        // passing an empty one.
        QTest::addColumn<Json>("productSkus");
        QTest::addColumn<std::optional<Selection>>("selection");
        QTest::addColumn<QString>("sku");
        QTest::newRow("no SKU: the product id as text") << Json() << std::optional<Selection>() << u"14030"_qs;
        QTest::newRow("one SKU, nothing chosen") << skus({"Red / M"}) << std::optional<Selection>() << u"Red / M"_qs;
        QTest::newRow("two SKUs, the chosen one")
            << skus({"Red / M", "Blue / L"}) << std::optional<Selection>(Selection{{u"SKU"_qs, u"Blue / L"_qs}})
            << u"Blue / L"_qs;
        // Without SKUs there is nothing to check the choice against, so "x" goes out as it is.
        // With one SKU, a foreign value is refused instead, as refusalsSendNothing shows.
        QTest::newRow("no SKU, a choice is sent as chosen")
            << Json() << std::optional<Selection>(Selection{{u"SKU"_qs, u"x"_qs}}) << u"x"_qs;
    }
    // The guest cart is registered although the buyer is signed in, so that the last check can
    // prove the add did not go there.
    void signedInAddSendsOneUnit()
    {
        QFETCH(Json, productSkus);
        QFETCH(std::optional<Selection>, selection);
        QFETCH(QString, sku);
        QVERIFY(setUpSession(true, true));
        // Starting from 2 keeps the stages apart: 2 before the add, 3 after it, 7 once the account
        // record has arrived.
        preferences().updateCartItemCount(2);
        const IProductQuickActions &service = quickActions();
        const auto added = runTask(service.addOneToCart(thaiTea().skus(productSkus).record(), selection));
        QVERIFY2(added.ok(), qPrintable(added.errorText()));
        // The task's value is itself optional: a signed-in add fills it with the server's cart
        // item, a guest add leaves it empty.
        QVERIFY(*added.value);
        QCOMPARE((*added.value)->id, std::optional<qint64>(91));
        QCOMPARE(cartAdds().size(), 1);
        const porlu::test::RecordedRequest request = cartAdds().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("Authorization").startsWith("Bearer "));
        const Json body = porlu::api::tryParseJson(request.body).value_or(Json());
        QCOMPARE(ruleWireField(body, "productId"), u"14030"_qs);
        QCOMPARE(ruleWireField(body, "quantity"), u"1"_qs);
        // The added quotes demand a JSON string, whereas the product id and the quantity above
        // must be bare numbers.
        QCOMPARE(ruleWireField(body, "sku"), u"\""_qs + sku + u"\""_qs);
        // Raised at once by one; the refreshed account record then brings the server's count.
        QCOMPARE(preferences().cartItemCount(), 3);
        // The two requests are the add and the account refresh, which the finished task does not
        // wait for.
        QVERIFY(m_server.waitForRequests(2));
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/me").size(), 1);
        // The server having seen the request does not mean the reply has been applied, so this
        // check retries while events are processed.
        QTRY_COMPARE(preferences().cartItemCount(), 7);
        QVERIFY(m_guestCart.added.isEmpty());
    }

    // Expected refusals are the exception's own constants, not the buyer's translated texts, since
    // the test looks at the thrown message before messageForError maps it.
    void refusalsSendNothing_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("withGuestCart");
        QTest::addColumn<Json>("productSkus");
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<Selection>>("selection");
        QTest::addColumn<QString>("refusal");
        const auto pick = [](const char *value) {
            return std::optional<Selection>(Selection{{u"SKU"_qs, QString::fromUtf8(value)}});
        };
        const QString invalid = ProductQuickActionException::kInvalidSku.toString();
        const QString chooseFirst = ProductQuickActionException::kSelectSkuFirst.toString();
        const QString outOfStock = ProductQuickActionException::kOutOfStock.toString();
        QTest::newRow("signed in, a value outside the SKUs")
            << true << true << skus({"Red", "Blue"}) << u"PHYSICAL"_qs << pick("Green") << invalid;
        QTest::newRow("signed in, one SKU and another value")
            << true << true << skus({"Red"}) << u"PHYSICAL"_qs << pick("Green") << invalid;
        QTest::newRow("signed in, two SKUs and no choice")
            << true << true << skus({"Red", "Blue"}) << u"PHYSICAL"_qs << std::optional<Selection>() << chooseFirst;
        // A token check first would have found no guest cart and failed otherwise.
        QTest::newRow("signed out, two SKUs and an empty choice, before any token check")
            << false << false << skus({"Red", "Blue"}) << u"PHYSICAL"_qs << std::optional<Selection>(Selection())
            << chooseFirst;
        // canQuickPurchase turns this type down whatever its stock, and the refusal is still the
        // out-of-stock one.
        QTest::newRow("creator subscription with stock")
            << true << true << Json() << u"CREATOR_SUBSCRIPTION"_qs << std::optional<Selection>() << outOfStock;
    }
    void refusalsSendNothing()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, withGuestCart);
        QFETCH(Json, productSkus);
        QFETCH(QString, type);
        QFETCH(std::optional<Selection>, selection);
        QFETCH(QString, refusal);
        QVERIFY(setUpSession(signedIn, withGuestCart));
        const IProductQuickActions &service = quickActions();
        const auto added = runTask(
            service.addOneToCart(thaiTea().skus(productSkus).productType(type.toStdString()).record(), selection));
        QVERIFY(added.finished);
        // Null when the task succeeded or failed with another type, so the next check reports the
        // actual error instead of following a null pointer.
        const auto *thrown = added.errorAs<ProductQuickActionException>();
        QVERIFY2(thrown, qPrintable(added.errorText()));
        QCOMPARE(thrown->message(), refusal);
        // An empty list straight after the call would prove little, as a stray request could still
        // be under way. The barrier has to be crossed before the lists are checked.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(cartAdds().isEmpty());
        QVERIFY(m_guestCart.added.isEmpty());
        QCOMPARE(preferences().cartItemCount(), 0);
    }

    void guestAddFillsTheGuestCart_data()
    {
        QTest::addColumn<Json>("productSkus");
        QTest::addColumn<std::optional<Selection>>("selection");
        QTest::addColumn<Selection>("stored");
        // A missing selection is stored as an empty map, not refused, when the product has no SKU.
        QTest::newRow("no SKU") << Json() << std::optional<Selection>() << Selection();
        // Only the server checks a choice against the SKUs for a guest.
        QTest::newRow("a value outside the SKUs")
            << skus({"Red", "Blue"}) << std::optional<Selection>(Selection{{u"SKU"_qs, u"Green"_qs}})
            << Selection{{u"SKU"_qs, u"Green"_qs}};
    }
    void guestAddFillsTheGuestCart()
    {
        QFETCH(Json, productSkus);
        QFETCH(std::optional<Selection>, selection);
        QFETCH(Selection, stored);
        QVERIFY(setUpSession(false, true));
        // Set after setUpSession, which resets the cart. The preferences end at 3, not 1, so their
        // count follows the guest cart's rather than being raised from their own.
        m_guestCart.count = 2;
        const IProductQuickActions &service = quickActions();
        const auto added = runTask(service.addOneToCart(thaiTea().skus(productSkus).record(), selection));
        QVERIFY2(added.ok(), qPrintable(added.errorText()));
        // Success with an empty value: the add worked, but there is no server cart item to return.
        QVERIFY(!*added.value);
        QCOMPARE(m_guestCart.added.size(), 1);
        QCOMPARE(m_guestCart.added.first().first, qint64(14030));
        QCOMPARE(m_guestCart.added.first().second, stored);
        QCOMPARE(preferences().cartItemCount(), 3);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // Checks all requests, not just the adds: a guest's add must not refresh the account
        // either.
        QVERIFY(m_server.requests().isEmpty());
    }

    // A missing guest cart has to surface as a failed task, neither hanging nor passing for
    // success, and the buyer gets the general plea to try later with no internal detail.
    void guestAddWithoutAGuestCartFails()
    {
        QVERIFY(setUpSession(false, false));
        const IProductQuickActions &service = quickActions();
        const auto added = runTask(service.addOneToCart(thaiTea().record(), std::nullopt));
        QVERIFY(added.finished && added.failed());
        QCOMPARE(ProductQuickActionService::messageForError(added.error, l()),
                 l().quickAddToCartFailed(l().pleaseTryAgainLater()));
        QCOMPARE(preferences().cartItemCount(), 0);
    }

    void serverRefusalPassesUnchanged()
    {
        QVERIFY(setUpSession(true, true));
        // Overrides the reply from init for this row, with status 400 as the last argument.
        m_server.onJson("POST", "/cart/add", R"({"code":"INSUFFICIENT_STOCK","message":"商品庫存不足"})", 400);
        const IProductQuickActions &service = quickActions();
        const auto added = runTask(service.addOneToCart(thaiTea().record(), std::nullopt));
        // The server's refusal must come through as the ApiException itself, not wrapped in a
        // quick-add refusal, because messageForError and the sign-in check both rely on its status
        // and body.
        const auto *thrown = added.errorAs<porlu::api::ApiException>();
        QVERIFY2(thrown, qPrintable(added.errorText()));
        QCOMPARE(thrown->code(), 400);
        QCOMPARE(ProductQuickActionService::messageForError(added.error, l()), l().quickAddOutOfStock());
        // A raise made before the server's answer would show as 1 here.
        QCOMPARE(preferences().cartItemCount(), 0);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // The account refresh follows a successful add only; the barrier above gives a wrongly
        // sent one time to be recorded.
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/me").isEmpty());
    }
};

// Supplies main() with an application object, which the retrying check needs to process events.
QTEST_MAIN(ProductRulesTest)
#include "tst_product_rules.moc"
