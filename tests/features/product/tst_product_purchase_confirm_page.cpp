// The buy-now page offscreen, opened through the router against the fake marketplace server: how it opens
// (recipient texts, the default delivery option, the error body and its reload, the background preview, the
// amounts and warnings), what confirming sends and shows, late and overtaken answers, the add-address round
// trip, and renders of the page into PNG files in the build tree.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/error_display_helper.h"
#include "core/widgets/shipping_selector.h"
#include "features/product/presentation/pages/product_purchase_confirm_page.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"
#include "features/product/presentation/widgets/purchase_confirm_sections.h"
#include "features/product/product_feature.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu::core;
using porlu::api::Json;
using porlu::features::product::ProductPurchaseConfirmPage;
using porlu::test::requestsTo;
using porlu::test::runTask;
using Body = ProductPurchaseConfirmPage::Body;

namespace {

// Asked in the background once an option with an address is selected, and again as the required
// check when the buyer confirms. Tests that count one of the two clear the recorded requests in
// between.
const QByteArray kPreview = "/orders/checkout-preview";
const QByteArray kOrders = "/orders";
// Read by the reload button, after an added address and after an order with an open outcome. The
// id 14030 is also that of the base route in init() and the productId expected in the preview
// body.
const QByteArray kProductPurchaseConfirmPageProduct = "/products/14030";

// Expected texts come from the same catalogue as the page's, so they follow the locale set in
// initTestCase().
const porlu::l10n::AppLocalizations &purchaseConfirmL10n()
{
    return porlu::l10n::catalogue();
}

// Covers status, body and delay; tests that need a held reply, a dropped connection, a content
// type or headers set those on the result before handing it to the server.
porlu::test::CannedReply productPurchaseConfirmPageReply(QByteArray body, int status = 200, int delayMs = 0)
{
    porlu::test::CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.headDelayMs = delayMs;
    return canned;
}

// A body that cannot be parsed becomes a null value, so a comparison with an expected object fails
// and the test can still print what was sent.
Json productPurchaseConfirmPageBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

// The body's remark; null when it is null or left out.
Json remarkOf(const Json &body)
{
    return body.contains("remark") ? body["remark"] : Json();
}

// Two options of fees 60 and 80: 7-ELEVEN at address 5 and home delivery at address 9, the latter the default.
const char *const kTwoOptions = R"({
  "sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":60,
                  "addresses":[{"addressId":5,"fullAddress":"7-ELEVEN Xinyi store","isDefault":false}]}],
  "homeDelivery":[{"shippingCompany":"BLACK_CAT","shippingFee":80,
                   "addresses":[{"addressId":9,"recipientName":"Lin","recipientPhone":"0912000111",
                                 "fullAddress":"No. 1, Zhongshan Rd, Taipei","isDefault":true}]}]})";

// The product of the tests in the wire format: 12.5 a piece, the given delivery offers (JSON text, empty for
// none), over the given keys.
Json productPurchaseConfirmPageProductJson(const QByteArray &shippingOptions = kTwoOptions,
                                           std::initializer_list<std::pair<const char *, Json>> keys = {})
{
    // The delivery offers are written after the given keys, so a non-empty argument wins over a
    // shippingOptions entry among the keys.
    Json json = porlu::test::thaiTea().with(keys);
    if (!shippingOptions.isEmpty())
        json["shippingOptions"] = Json::parse(shippingOptions.toStdString());
    return json;
}

QByteArray dump(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// Product and sku are taken by value so the coroutine owns them: open() starts it detached and may
// return while the push is still pending. The router is held by pointer and has to outlive the
// push.
QCoro::Task<> pushPurchase(AppRouter *router, Json product, QMap<QString, QString> sku, qint64 quantity)
{
    co_await router->push(ProductPurchaseConfirmRoute(std::move(product), std::move(sku), quantity));
}

// The product page under the buy-now page: what a successful order returns to.
class ProductStandIn final : public QLabel
{
public:
    using QLabel::QLabel;
};

// A session whose profile cannot be had: the page falls back to the stored recipient.
class NoProfileAuth final : public IAuthService
{
public:
    QCoro::Task<> logout() override { co_return; }
    // Answers without a profile whatever the flag says, and without a request to the server.
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override { co_return std::nullopt; }
};

// Stands in for the add-address page; the test closes it with its result.
class AddAddressStandIn final : public QLabel
{
public:
    using QLabel::QLabel;
};

} // namespace

// The server listens for the whole run, while init() and cleanup() give each row its own session,
// page registrations, base route and view. Tests change the standing replies before the step that
// asks for them and then count the recorded requests.
class ProductPurchaseConfirmPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Provides the session, the preference store behind the stored recipient, and the clock that
    // lets a test get past the navigation guard.
    porlu::test::AuthHarness m_auth;
    // A member, not a local of the page builder, so that it outlives the page that is built over
    // it.
    NoProfileAuth m_noProfile;
    // The page's own client, for the test that stops the server between two requests.
    std::unique_ptr<porlu::api::ApiClient> m_ownClient;
    // Both APIs are built over the client above them and are declared after it, so they are
    // destroyed first.
    std::unique_ptr<porlu::api::MemberOrdersApi> m_ownOrders;
    std::unique_ptr<porlu::api::ProductsApi> m_ownProducts;
    // Installed in init() and removed in cleanup(); it has to exist for as long as
    // ErrorDisplayHelper points to it.
    AppToastErrorPresenter m_presenter;
    // Created by the first open() of a row and destroyed in cleanup(). As the last member it also
    // goes before the clients and services its pages may use.
    std::unique_ptr<RouterView> m_view;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    // Searches the view's widget tree, so it gives null before the first open() and once the page
    // has been destroyed. Tests use it to ask whether the page is still there.
    ProductPurchaseConfirmPage *page() const
    {
        return m_view ? m_view->findChild<ProductPurchaseConfirmPage *>() : nullptr;
    }
    QList<porlu::test::RecordedRequest> previews() const { return requestsTo(m_server, kPreview); }
    // Only a POST counts as a placed order; a read of the same path is left out.
    QList<porlu::test::RecordedRequest> orders() const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : requestsTo(m_server, kOrders))
            if (request.method == "POST")
                found.append(request);
        return found;
    }

    // Empty when there is no view or no toast, so tests can poll it and can also check that
    // nothing was said.
    QString toastText() const
    {
        AppToastWidget *toast = m_view ? AppToast::current(m_view.get()) : nullptr;
        return toast ? toast->message() : QString();
    }

    // Returns null when the window is not exposed or the page does not become visible in time, so
    // callers verify the pointer first. The page may still be on its loading body when it is
    // returned.
    ProductPurchaseConfirmPage *open(const Json &product, QMap<QString, QString> sku = {}, qint64 quantity = 1)
    {
        if (!m_view) {
            m_view = std::make_unique<RouterView>(router());
            m_view->resize(1000, 900);
            m_view->show();
            if (!QTest::qWaitForWindowExposed(m_view.get()))
                return nullptr;
        }
        // Started detached instead of awaited, since the test has to go on working with the page
        // while it is open.
        startDetached(pushPurchase(&router(), product, std::move(sku), quantity), u"test push"_qs);
        if (!porlu::test::waitFor([this] { return page() && page()->isVisible(); }))
            return nullptr;
        return page();
    }

    // Opened, past the loading body, with no preview running.
    ProductPurchaseConfirmPage *openSettled(const Json &product, QMap<QString, QString> sku = {}, qint64 quantity = 1)
    {
        // An error body counts as settled too, so tests that need the content check body()
        // themselves. It cannot be used while a preview reply is held, because it waits for the
        // preview to end.
        ProductPurchaseConfirmPage *opened = open(product, std::move(sku), quantity);
        if (!opened || !porlu::test::waitFor([opened] {
                return opened->body() != Body::loading && !opened->isPreviewLoading() && !opened->isLoading();
            }))
            return nullptr;
        // The selector's first choice after its frame, where it makes one.
        QTest::qWait(0);
        // A choice the selector makes late may start a preview of its own, so the events are
        // handled first and the preview is then waited for once more.
        QCoreApplication::processEvents();
        if (!porlu::test::waitFor([opened] { return !opened->isPreviewLoading(); }))
            return nullptr;
        return opened;
    }

    // Collected afresh at each call and limited to visible cards. After a choice, callers wait for
    // the expected count before they take first() or last() again.
    QList<ShippingOptionCard *> cards() const
    {
        QList<ShippingOptionCard *> shown;
        if (!page() || !page()->shippingSelector())
            return shown;
        for (auto *card : page()->shippingSelector()->findChildren<ShippingOptionCard *>())
            if (card->isVisible())
                shown.append(card);
        return shown;
    }

    // Clicks the real button, so a disabled or missing one fails the test. A failing QVERIFY
    // leaves this helper only; the calling test goes on to its next line.
    void confirm()
    {
        QPushButton *button = page()->confirmButton();
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Replaces the standing preview answer. Called before opening, it serves the background
    // preview; called after openSettled(), it serves the required one.
    void onPreview(const QByteArray &body, int status = 200)
    {
        m_server.on("POST", kPreview, productPurchaseConfirmPageReply(body, status));
    }

    // The page built over a session that has no profile to give.
    void useTheSessionWithoutProfile()
    {
        // Takes the place of the page registration made in init(), so it must be called before
        // open(). The next row's init() registers the usual page again.
        PageRegistry::instance().registerPage<ProductPurchaseConfirmRoute>(
            [this](const ProductPurchaseConfirmRouteArgs &given, AppRouter &router, QWidget *parent) -> QWidget * {
                ServiceLocator &locator = ServiceLocator::instance();
                // Everything but the session comes from the locator, so a difference in the
                // recipient texts can be put down to the missing profile.
                return new ProductPurchaseConfirmPage(router, given.product, given.selectedSku, given.quantity,
                                                      porlu::features::product::ProductPurchaseConfirmPageServices{
                                                          .ordersApi = locator.get<porlu::api::MemberOrdersApi>(),
                                                          .productsApi = locator.get<porlu::api::ProductsApi>(),
                                                          .auth = m_noProfile,
                                                          .preferences = locator.get<IKeyValueStore>(),
                                                      },
                                                      parent);
            });
    }

    // The guard refuses a navigation that follows the last one too closely.
    [[nodiscard]] bool letTheGuardRest() { return m_auth.guardClock.letTheGuardRest(); }

    // Turns "75.90" into "75.90 USDT", the form in which the page and the sheet write such
    // amounts.
    static QString usdt(const char *amount) { return QString::fromLatin1(amount) + u" USDT"_qs; }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Qt Test calls a _data function before init(), so the locale has to be set here for the
        // catalogue texts in the rows to be English.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The defaults describe the smooth case: a known buyer, a preview that lets the order
        // through without pricing, and an order that succeeds. Each test replaces just the answers
        // it is about.
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","email":"buyer@example.com","role":"USER"})");
        onPreview(R"({"canCheckout":true,"canSubmit":true,"warnings":[]})");
        m_server.on("POST", kOrders, productPurchaseConfirmPageReply(R"({"success":true})"));
        // The token is made for user 7, the same id that /auth/me returns.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        porlu::features::product::registerProduct(ServiceLocator::instance(), PageRegistry::instance());
        // Registered after registerProduct(), so this plain label is what the product route shows
        // and no real product page sends requests into the counts.
        PageRegistry::instance().registerPage<UserProductDetailRoute>(
            [](const UserProductDetailRouteArgs &, AppRouter &, QWidget *parent) -> QWidget * {
                auto *standIn = new ProductStandIn(u"product page"_qs, parent);
                standIn->setObjectName(u"productStandIn"_qs);
                return standIn;
            });
        PageRegistry::instance().registerPage<AddAddressRoute>(
            [](const AddAddressRouteArgs &, AppRouter &, QWidget *parent) -> QWidget * {
                auto *standIn = new AddAddressStandIn(u"add address"_qs, parent);
                standIn->setObjectName(u"addAddressStandIn"_qs);
                return standIn;
            });
        ErrorDisplayHelper::setPresenter(&m_presenter);
        // What the helper remembers of the previous row's messages is dropped, so one row's errors
        // have no bearing on the next row's toast.
        ErrorDisplayHelper::clearRecentMessages();
        QList<PageRouteInfo> base;
        // The product page lies at the bottom of the stack, so the purchase page has something to
        // return to when it is popped or an order succeeds.
        base.append(UserProductDetailRoute(14030));
        QVERIFY(runTask(router().replaceAll(base)).ok());
        // Comes last, so requests made while the session and the base route were set up are not
        // counted by the tests.
        m_server.clearRequests();
    }

    void cleanup()
    {
        // Held replies are let go first, so no request stays open while the pages are torn down.
        m_server.releaseHeldReplies();
        QList<PageRouteInfo> base;
        base.append(UserProductDetailRoute(14030));
        // The result is left unchecked so that the rest of the cleanup runs whatever state the
        // test ended in. The pages go before the view, and the view before the session.
        runTask(router().replaceAll(base));
        m_view.reset();
        ErrorDisplayHelper::setPresenter(nullptr);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_auth.tearDown();
    }

    // ---- opening ----

    void recipientTexts_data()
    {
        QTest::addColumn<QByteArray>("profile"); // empty: /auth/me answers 204
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        // The address has a text but no recipient, so name and phone have to come from the profile
        // or the store.
        const QByteArray withoutRecipient(
            R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":5,"fullAddress":"Store A"}]}]})");
        QTest::newRow("the cached profile under an option without recipient")
            << QByteArray(R"({"id":7,"username":"buyer","email":"buyer@example.com","role":"USER"})")
            << withoutRecipient << u"buyer"_qs << u"buyer@example.com"_qs << u"Store A"_qs;
        // The default option, address 9, carries Lin and 0912000111, and these win over the
        // profile's buyer and email.
        QTest::newRow("the option's recipient over the profile")
            << QByteArray(R"({"id":7,"username":"buyer","email":"buyer@example.com","role":"USER"})")
            << QByteArray(kTwoOptions) << u"Lin"_qs << u"0912000111"_qs << u"No. 1, Zhongshan Rd, Taipei"_qs;
        QTest::newRow("the preference store without a profile")
            << QByteArray() << withoutRecipient << u"Mei"_qs << u"0933000222"_qs << u"Store A"_qs;
        // A group that still needs an address gives no delivery address, so the page shows the
        // prompt to select one.
        QTest::newRow("the preference store and no option")
            << QByteArray() << QByteArray(R"({"familyMart":[{"needsAddress":true}]})") << u"Mei"_qs << u"0933000222"_qs
            << purchaseConfirmL10n().selectDeliveryAddress();
    }
    void recipientTexts()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, options);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        // An empty profile is played by the session that returns none; the /auth/me answer from
        // init() is left as it is.
        if (profile.isEmpty())
            useTheSessionWithoutProfile();
        else
            m_server.onJson("GET", "/auth/me", profile);
        // Stored in the profile rows as well, so those rows also show that the stored recipient
        // gives way to the profile.
        runTask(m_auth.store->setString(u"receiverName"_qs, u"Mei"_qs));
        runTask(m_auth.store->setString(u"receiverPhone"_qs, u"0933000222"_qs));
        // No row expects this text: the delivery address is taken from the selected option or is
        // the prompt, even when an address is stored.
        runTask(m_auth.store->setString(u"selectedAddress"_qs, u"Stored address"_qs));
        ProductPurchaseConfirmPage *opened = open(productPurchaseConfirmPageProductJson(options));
        QVERIFY(opened);
        QTRY_COMPARE(opened->body(), Body::content);
        // Retried because the recipient may arrive after the content body is already shown; the
        // phone is compared once the name is in place.
        QTRY_COMPARE(opened->recipientName(), name);
        QCOMPARE(opened->recipientPhone(), phone);
        QTRY_COMPARE(opened->deliveryAddress(), address);
    }

    void theDefaultOption_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<qint64>("addressId");  // -1: an option without address, 0: none
        QTest::addColumn<QString>("onConfirm"); // the toast of a confirm refused on the page; empty: no refusal
        QTest::newRow("the default selectable one") << QByteArray(kTwoOptions) << qint64(9) << QString();
        // Address 9 is marked as default but has an empty fullAddress, so it cannot be selected
        // and the choice falls to address 5.
        QTest::newRow("the first selectable when the default has no address text") << QByteArray(R"({
              "sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":5,"fullAddress":"Store A"}]}],
              "homeDelivery":[{"shippingFee":80,"addresses":[{"addressId":9,"fullAddress":"","isDefault":true}]}]})")
                                                                                   << qint64(5) << QString();
        // The text is present this time, but isAvailable is false, which rules the default out
        // just the same.
        QTest::newRow("an unavailable default is passed over") << QByteArray(R"({
              "sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":5,"fullAddress":"Store A"}]}],
              "homeDelivery":[{"shippingFee":80,
                 "addresses":[{"addressId":9,"fullAddress":"Home","isDefault":true,"isAvailable":false}]}]})")
                                                               << qint64(5) << QString();
        // A group with needsAddress and no address is still selected, as an option without an id.
        // Confirming is then refused with a text that names the group, here FamilyMart.
        QTest::newRow("none: the needs-address remark on confirm")
            << QByteArray(R"({"familyMart":[{"shippingFee":45,"needsAddress":true}]})") << qint64(-1)
            << u"Please add a FamilyMart pickup address first"_qs;
        // The group's own message takes the place of the text the page would otherwise make up.
        QTest::newRow("the group's own message as remark")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":45,"needsAddress":true,"message":"Pick a store first"}]})")
            << qint64(-1) << u"Pick a store first"_qs;
        // Neither an address nor needsAddress leaves nothing to select. The group itself is there,
        // though, so the page shows its content and not the error body.
        QTest::newRow("no option at all") << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[]}]})")
                                          << qint64(0) << u"Please select shipping method"_qs;
    }
    void theDefaultOption()
    {
        QFETCH(QByteArray, options);
        QFETCH(qint64, addressId);
        QFETCH(QString, onConfirm);
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson(options));
        QVERIFY(opened);
        QCOMPARE(opened->body(), Body::content);
        if (addressId == 0) {
            QVERIFY(!opened->selectedShippingOption());
        } else if (addressId < 0) {
            QTRY_VERIFY(opened->selectedShippingOption());
            QVERIFY(!opened->selectedShippingOption()->addressId);
        } else {
            QVERIFY(opened->selectedShippingOption());
            QCOMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(addressId));
        }
        // Only an option with an address is previewed.
        QTRY_COMPARE(previews().size(), addressId > 0 ? 1 : 0);
        // Rows without a refusal end here, since confirming in them would place an order.
        if (onConfirm.isEmpty())
            return;
        // The button is enabled even when nothing usable is selected; the refusal comes as a toast
        // after the click.
        confirm();
        QTRY_COMPARE(toastText(), onConfirm);
        // The barrier comes before the checks for absence, so that a request still on its way
        // would have been recorded by then.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(previews().isEmpty());
        QVERIFY(orders().isEmpty());
    }

    // The Buy Now sheet priced the order with the product's own shipping fee; the page starts on the option of
    // that fee, so the total confirmed is the total the sheet showed.
    void theOptionTheSheetPriced_data()
    {
        QTest::addColumn<int>("productFee"); // the product's own fee; 0: none given
        QTest::addColumn<qint64>("addressId");
        QTest::addColumn<QString>("total");
        // 15.90 USDT a piece; 7-ELEVEN costs 60 at address 5, home delivery 80 at address 9 (the default).
        QTest::newRow("the store's fee, not the default's") << 60 << qint64(5) << usdt("75.90");
        QTest::newRow("the default's own fee") << 80 << qint64(9) << usdt("95.90");
        // A fee of 70 matches neither 60 nor 80, so the default's 80 is charged: 15.90 + 80 =
        // 95.90, not 85.90.
        QTest::newRow("a fee no option has: the default, its total shown") << 70 << qint64(9) << usdt("95.90");
        QTest::newRow("no fee of its own: the default") << 0 << qint64(9) << usdt("95.90");
    }
    void theOptionTheSheetPriced()
    {
        QFETCH(int, productFee);
        QFETCH(qint64, addressId);
        QFETCH(QString, total);
        Json product = productPurchaseConfirmPageProductJson(kTwoOptions, {{"priceUsdt", 15.9}});
        if (productFee > 0)
            product["shippingFee"] = productFee;
        // The preview answer from init() has no pricing, so the total is the page's own sum, for
        // example 15.90 + 60 = 75.90.
        ProductPurchaseConfirmPage *opened = openSettled(product);
        QVERIFY(opened);
        QVERIFY(opened->selectedShippingOption());
        QCOMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(addressId));
        QCOMPARE(opened->orderSummary()->totalText(), total);
        QCOMPARE(opened->confirmButton()->text(), purchaseConfirmL10n().confirmPurchaseWithAmount(total));
        QTRY_COMPARE(previews().size(), 1);
        // The preview and the order must name the address whose fee was shown; otherwise the buyer
        // would confirm one total and order another.
        QVERIFY(productPurchaseConfirmPageBodyOf(previews().first())["addressId"] == Json(addressId));
        confirm();
        QTRY_COMPARE(orders().size(), 1);
        QVERIFY(productPurchaseConfirmPageBodyOf(orders().first())["addressId"] == Json(addressId));
    }

    // One order's money on both screens of buying now: the sheet prices shipping with the option the page will
    // start with, so its total is the page's total and confirm button; where that option is not the method of
    // the product's own fee (no address for it), the sheet says which method the page uses.
    void theSheetAndThePageReadOneTotal_data()
    {
        QTest::addColumn<double>("priceUsdt");
        QTest::addColumn<double>("productFee");
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("shipping");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("method"); // empty: the sheet names none
        // 15.90 USDT a piece and the product's own fee 60 (7-ELEVEN); home delivery costs 80.
        QTest::newRow("an address for the method of the product's fee")
            << 15.9 << 60.0 << QByteArray(kTwoOptions) << usdt("60.00") << usdt("75.90") << QString();
        // 7-ELEVEN matches the product's fee of 60 but has no address, so address 9 is what
        // remains: 15.90 + 80 = 95.90, and the sheet has to name home delivery.
        QTest::newRow("no address for it: home delivery")
            << 15.9 << 60.0 << QByteArray(R"({
  "sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":60,"addresses":[]}],
  "homeDelivery":[{"shippingCompany":"BLACK_CAT","shippingFee":80,
                   "addresses":[{"addressId":9,"recipientName":"Lin","recipientPhone":"0912000111",
                                 "fullAddress":"No. 1, Zhongshan Rd, Taipei","isDefault":true}]}]})")
            << usdt("80.00") << usdt("95.90") << purchaseConfirmL10n().shippingHomeDelivery();
        // A buyer's walk: the sheet read 63.78 (7-ELEVEN 1.90) and the page's button 65.08 (home delivery 3.20).
        QTest::newRow("the walk") << 61.88 << 1.9 << QByteArray(R"({
  "sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":1.9,"addresses":[]}],
  "homeDelivery":[{"shippingCompany":"BLACK_CAT","shippingFee":3.2,
                   "addresses":[{"addressId":9,"recipientName":"Lin","recipientPhone":"0912000111",
                                 "fullAddress":"No. 1, Zhongshan Rd, Taipei","isDefault":true}]}]})")
                                  << usdt("3.20") << usdt("65.08") << purchaseConfirmL10n().shippingHomeDelivery();
    }
    void theSheetAndThePageReadOneTotal()
    {
        QFETCH(double, priceUsdt);
        QFETCH(double, productFee);
        QFETCH(QByteArray, options);
        QFETCH(QString, shipping);
        QFETCH(QString, total);
        QFETCH(QString, method);
        Json product =
            productPurchaseConfirmPageProductJson(options, {{"priceUsdt", priceUsdt}, {"shippingFee", productFee}});
        // The sheet takes a decoded product and the page takes the JSON, so both are fed from the
        // same record here.
        const std::optional<porlu::api::Product> record = porlu::api::Product::fromJson(product);
        QVERIFY(record);
        porlu::features::product::PurchaseConfirmPopup sheet(*record, false, {});
        const auto sheetText = [&sheet](const QString &name) {
            auto *label = sheet.findChild<QLabel *>(name);
            return label ? label->text() : u"<none>"_qs;
        };
        QCOMPARE(sheetText(u"purchaseShippingFeeValue"_qs), shipping);
        QCOMPARE(sheetText(u"purchaseTotalValue"_qs), total);
        auto *note = sheet.findChild<QLabel *>(u"purchaseShippingMethodNote"_qs);
        QVERIFY(note);
        // isHidden() is asked and not isVisible(), because the sheet itself is not shown and
        // isVisible() would be false for the note in any row.
        QCOMPARE(!note->isHidden(), !method.isEmpty());
        if (!method.isEmpty())
            QCOMPARE(note->text(), purchaseConfirmL10n().purchaseShippingMethodUsed(method));

        ProductPurchaseConfirmPage *opened = openSettled(product);
        QVERIFY(opened);
        QCOMPARE(opened->orderSummary()->totalText(), total);
        QCOMPARE(opened->confirmButton()->text(), purchaseConfirmL10n().confirmPurchaseWithAmount(total));
        // The number is cut from the expected text, so "60.00 USDT" gives 60.00. The page's
        // amounts must equal what buyNowMoney works out for one piece with that shipping fee.
        QCOMPARE(opened->money(),
                 porlu::core::buyNowMoney(*record, 1,
                                          porlu::core::DecimalAmount::parse(shipping.section(u' ', 0, 0)).value()));
    }

    void theBackgroundPreviewsBody()
    {
        // Quantity 3 and the sku Large are unlike the defaults, so a value that was not passed on
        // would show in the body.
        ProductPurchaseConfirmPage *opened =
            openSettled(productPurchaseConfirmPageProductJson(kTwoOptions), {{u"SKU"_qs, u"Large"_qs}}, 3);
        QVERIFY(opened);
        QCOMPARE(previews().size(), 1);
        // The whole object is compared, so the unused fields must be sent as null and not left
        // out, and no further field may appear. Address 9 is the default option's.
        const Json expected = Json::parse(R"({"productId":14030,"quantity":3,"selectedSku":"Large","cartItemId":null,
            "addressId":9,"remark":null,"buyerProvidedInfoJson":null,"acceptedDataResidency":null,
            "acceptedNoRefundAfterProof":null,"termsVersion":null})");
        QVERIFY2(productPurchaseConfirmPageBodyOf(previews().first()) == expected,
                 productPurchaseConfirmPageBodyOf(previews().first()).dump().c_str());
        QCOMPARE(previews().first().method, QByteArray("POST"));
    }

    void theSkuSent_data()
    {
        QTest::addColumn<QByteArray>("skus"); // JSON list, empty: none
        QTest::addColumn<QString>("chosen");  // empty: no selection
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("chipShown");
        QTest::newRow("the chosen one of several") << QByteArray(R"(["S","M"])") << u"M"_qs << u"M"_qs << true;
        // The first sku is sent because the server needs one, but the page shows no sku chip,
        // since the buyer chose none.
        QTest::newRow("nothing chosen: the first") << QByteArray(R"(["S","M"])") << QString() << u"S"_qs << false;
        // The product id is sent as the text "14030", not as a number; the test reads the field as
        // a string.
        QTest::newRow("no skus: the product id") << QByteArray() << QString() << u"14030"_qs << false;
    }
    void theSkuSent()
    {
        QFETCH(QByteArray, skus);
        QFETCH(QString, chosen);
        QFETCH(QString, sent);
        QFETCH(bool, chipShown);
        Json product = productPurchaseConfirmPageProductJson(kTwoOptions);
        if (!skus.isEmpty())
            product["skus"] = Json::parse(skus.toStdString());
        QMap<QString, QString> selection;
        if (!chosen.isEmpty())
            selection.insert(u"SKU"_qs, chosen);
        ProductPurchaseConfirmPage *opened = openSettled(product, selection);
        QVERIFY(opened);
        QCOMPARE(QString::fromStdString(
                     productPurchaseConfirmPageBodyOf(previews().first())["selectedSku"].get<std::string>()),
                 sent);
        auto *chip = opened->findChild<QLabel *>(u"checkoutSku"_qs);
        // Without a selection the chip must not exist at all; a hidden label would fail this
        // check.
        QCOMPARE(chip != nullptr, chipShown);
        if (chip)
            QCOMPARE(chip->text(), u"SKU: "_qs + chosen);
    }

    void theErrorBodyAndItsReload_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("reloadStatus");
        QTest::addColumn<bool>("reloadShowsContent");
        QTest::newRow("no delivery options, reloaded with options")
            << QByteArray() << u"This item has no delivery options yet"_qs << 200 << true;
        // The postal group has a selectable address and still counts as no delivery option, so the
        // message is the same as for a product without offers.
        QTest::newRow("only postal groups, reload fails and keeps the product")
            << QByteArray(R"({"postal":[{"shippingFee":10,"addresses":[{"addressId":3,"fullAddress":"P"}]}]})")
            << u"This item has no delivery options yet"_qs << 500 << false;
    }
    void theErrorBodyAndItsReload()
    {
        QFETCH(QByteArray, options);
        QFETCH(QString, message);
        QFETCH(int, reloadStatus);
        QFETCH(bool, reloadShowsContent);
        ProductPurchaseConfirmPage *opened = open(productPurchaseConfirmPageProductJson(options));
        QVERIFY(opened);
        QTRY_COMPARE(opened->body(), Body::error);
        QCOMPARE(opened->errorMessage(), std::optional<QString>(message));
        auto *shown = opened->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs);
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->text(), message);
        // The error body has no confirm button, so an order cannot be started from it.
        QVERIFY(!opened->confirmButton());
        // Opening on the error body must not fetch the product by itself; the request waits for
        // the reload button.
        QVERIFY(requestsTo(m_server, kProductPurchaseConfirmPageProduct).isEmpty());

        const porlu::test::CannedReply held = [&] {
            // The body is a good product even with status 500, so in that row the reload fails
            // because of the status alone.
            porlu::test::CannedReply canned =
                productPurchaseConfirmPageReply(dump(productPurchaseConfirmPageProductJson(kTwoOptions)), reloadStatus);
            canned.held = true;
            return canned;
        }();
        m_server.on("GET", kProductPurchaseConfirmPageProduct, held);
        QVERIFY(opened->reloadButton());
        QTest::mouseClick(opened->reloadButton(), Qt::LeftButton);
        // Holding the reply keeps the reload in progress long enough to see the loading body,
        // which could otherwise pass between two checks.
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(opened->body(), Body::loading);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(requestsTo(m_server, kProductPurchaseConfirmPageProduct).size(), 1);
        QTRY_VERIFY(opened->body() != Body::loading);
        // After a failed reload the page is back on the error body. After a good one it shows the
        // content and starts on the default, address 9, as on a first opening.
        QCOMPARE(opened->body(), reloadShowsContent ? Body::content : Body::error);
        if (reloadShowsContent)
            QTRY_COMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(9));
    }

    void aProductRecordThatDoesNotDecode_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The three rows break the record in different places: a required key is missing, a value
        // has the wrong type, and the outer value is a list.
        QTest::newRow("no title") << dump([] {
            Json json = productPurchaseConfirmPageProductJson();
            json.erase("title");
            return json;
        }());
        QTest::newRow("a stock as text") << dump([] {
            Json json = productPurchaseConfirmPageProductJson();
            json["stock"] = "many";
            return json;
        }());
        QTest::newRow("not an object") << QByteArray(R"(["product"])");
    }
    void aProductRecordThatDoesNotDecode()
    {
        QFETCH(QByteArray, json);
        ProductPurchaseConfirmPage *opened = open(Json::parse(json.toStdString()));
        QVERIFY(opened);
        // Compared without a retry: the record is decoded without asking the server, so the error
        // is there as soon as the page is open.
        QCOMPARE(opened->body(), Body::error);
        QVERIFY(opened->errorMessage() && !opened->errorMessage()->isEmpty());
        auto *shown = opened->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs);
        QVERIFY(shown);
        QCOMPARE(shown->text(), *opened->errorMessage());
        // Unlike a product without delivery options, a record that does not decode offers no
        // reload, and neither the product nor a preview is requested.
        QVERIFY(!opened->reloadButton());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(previews().isEmpty());
        QVERIFY(requestsTo(m_server, kProductPurchaseConfirmPageProduct).isEmpty());
    }

    void theAmounts_data()
    {
        QTest::addColumn<QByteArray>("pricing"); // the preview's pricing; empty: none
        QTest::addColumn<int>("fee");            // the chosen option's fee
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("shipping");
        QTest::addColumn<QString>("total");
        // 12.5 TWD a piece, two pieces; the local subtotal keeps the listing's currency.
        QTest::newRow("no pricing: the local amounts")
            << QByteArray() << 80 << u"25.00 TWD"_qs << usdt("80.00") << usdt("105.00");
        // The preview's amounts take the place of the local ones: shipping reads 2.20 although the
        // option costs 80, and the total is 32.30.
        QTest::newRow("full pricing") << QByteArray(
            R"({"priceUsdt":30.1,"shippingFeeUsdt":2.2,"orderAmountUsdt":32.3})")
                                      << 80 << usdt("30.10") << usdt("2.20") << usdt("32.30");
        // With no total in the pricing, the page adds up what it shows: the preview's price of 20
        // and the option's fee of 80 make 100.00.
        QTest::newRow("only the price") << QByteArray(R"({"priceUsdt":20})") << 80 << usdt("20.00") << usdt("80.00")
                                        << usdt("100.00");
        // A total from the preview is shown as given, 99.99, even though the local lines of 25.00
        // and 80.00 would add up to 105.00.
        QTest::newRow("only the total") << QByteArray(R"({"orderAmountUsdt":99.99})") << 80 << u"25.00 TWD"_qs
                                        << usdt("80.00") << usdt("99.99");
        // The total is the sum of the two given amounts, 0.1 + 0.2 = 0.30; the option's fee of 80
        // has no part in it.
        QTest::newRow("exact decimals") << QByteArray(R"({"priceUsdt":0.1,"shippingFeeUsdt":0.2})") << 80
                                        << usdt("0.10") << usdt("0.20") << usdt("0.30");
        // A fee of zero counts as given. It replaces the option's 80, is written with the word for
        // free, and leaves a total of 25.00.
        QTest::newRow("free by the preview") << QByteArray(R"({"shippingFeeUsdt":0})") << 80 << u"25.00 TWD"_qs
                                             << purchaseConfirmL10n().free() << usdt("25.00");
        QTest::newRow("free by the option")
            << QByteArray() << 0 << u"25.00 TWD"_qs << purchaseConfirmL10n().free() << usdt("25.00");
    }
    void theAmounts()
    {
        QFETCH(QByteArray, pricing);
        QFETCH(int, fee);
        QFETCH(QString, subtotal);
        QFETCH(QString, shipping);
        QFETCH(QString, total);
        Json preview = {{"canCheckout", true}};
        if (!pricing.isEmpty())
            preview["pricing"] = Json::parse(pricing.toStdString());
        // Set before the page opens, because the background preview that brings the pricing is
        // sent while it opens.
        onPreview(dump(preview));
        const QByteArray options = u"{\"homeDelivery\":[{\"shippingFee\":%1,\"addresses\":[{\"addressId\":9,"
                                   "\"fullAddress\":\"Home\",\"isDefault\":true}]}]}"_qs.arg(fee)
                                       .toUtf8();
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson(options), {}, 2);
        QVERIFY(opened);
        // The amounts depend on the preview, so they are compared only once the page holds one.
        QTRY_VERIFY(opened->checkoutPreview());
        QCOMPARE(opened->orderSummary()->subtotalText(), subtotal);
        QCOMPARE(opened->orderSummary()->shippingFeeText(), shipping);
        QCOMPARE(opened->orderSummary()->totalText(), total);
        QCOMPARE(opened->confirmButton()->text(), purchaseConfirmL10n().confirmPurchaseWithAmount(total));
        QVERIFY(opened->confirmButton()->isEnabled());
        auto *card = opened->findChild<QLabel *>(u"checkoutPrice"_qs);
        QVERIFY(card);
        // The card keeps the listing's price for one piece in every row, whatever pricing the
        // preview returned.
        QCOMPARE(card->text(), u"12.50 TWD"_qs);
    }

    // The product card's unit price and the local subtotal name the listing's own currency: a listing
    // without a USDT price is never labelled USDT.
    void theListingsCurrency_data()
    {
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<Json>("currency");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("subtotal");
        // A null priceUsdt stands for a listing without a USDT price, so the amounts stay in the
        // listing's currency: two pieces of 12.50 make 25.00 TWD.
        QTest::newRow("a TWD price") << Json() << Json("TWD") << u"12.50 TWD"_qs << u"25.00 TWD"_qs;
        QTest::newRow("a THB price") << Json() << Json("THB") << u"12.50 THB"_qs << u"25.00 THB"_qs;
        // With both prices present, USDT is used throughout: 0.40 a piece and 2 × 0.40 = 0.80.
        QTest::newRow("a USDT price beside it") << Json(0.4) << Json("TWD") << usdt("0.40") << usdt("0.80");
        QTest::newRow("a USDT listing") << Json() << Json("USDT") << usdt("12.50") << usdt("25.00");
    }
    void theListingsCurrency()
    {
        QFETCH(Json, priceUsdt);
        QFETCH(Json, currency);
        QFETCH(QString, unit);
        QFETCH(QString, subtotal);
        // The preview is left without pricing, so the subtotal checked below is the local one.
        onPreview(dump(Json{{"canCheckout", true}}));
        ProductPurchaseConfirmPage *opened = openSettled(
            productPurchaseConfirmPageProductJson(kTwoOptions, {{"priceUsdt", priceUsdt}, {"currency", currency}}), {},
            2);
        QVERIFY(opened);
        QTRY_VERIFY(opened->checkoutPreview());
        auto *card = opened->findChild<QLabel *>(u"checkoutPrice"_qs);
        QVERIFY(card);
        QCOMPARE(card->text(), unit);
        QCOMPARE(opened->orderSummary()->subtotalText(), subtotal);
        // States the rule apart from the rows' texts: the unit price ends in USDT exactly when the
        // listing is in USDT or has a USDT price.
        QCOMPARE(unit.endsWith(u"USDT"_qs), currency == Json("USDT") || !priceUsdt.is_null());
    }

    void theWarnings_data()
    {
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << QStringList() << QStringList();
        // The snapshot warning is kept from the buyer. The other one contains tags on purpose, to
        // show that they come out as typed.
        QTest::newRow("a stale snapshot hidden, another shown")
            << QStringList{u"Cart snapshot changed since the preview"_qs, u"Delivery may take <b>longer</b>"_qs}
            << QStringList{u"Delivery may take <b>longer</b>"_qs};
        QTest::newRow("a price drift hidden") << QStringList{u"Source price drift detected"_qs} << QStringList();
        QTest::newRow("two kept in order")
            << QStringList{u"First"_qs, u"Second"_qs} << QStringList{u"First"_qs, u"Second"_qs};
    }
    void theWarnings()
    {
        QFETCH(QStringList, warnings);
        QFETCH(QStringList, shown);
        Json list = Json::array();
        for (const QString &warning : warnings)
            list.push_back(warning.toStdString());
        // Set before opening, as the warnings come with the background preview.
        onPreview(dump(Json{{"canCheckout", true}, {"warnings", list}}));
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        QTRY_VERIFY(opened->checkoutPreview());
        QCOMPARE(opened->orderSummary()->warningTexts(), shown);
        const auto labels = opened->findChildren<QLabel *>(u"purchasePreviewWarningText"_qs);
        // One label for each warning shown: a suppressed warning must not leave an empty label
        // behind.
        QCOMPARE(labels.size(), shown.size());
        for (QLabel *label : labels)
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // ---- confirming ----

    void recipientGapsRefuseOnThePage_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("toast");
        // The option below has no recipient either, so without a username there is no name left to
        // use.
        QTest::newRow("no name") << QByteArray(R"({"id":7,"email":"buyer@example.com","role":"USER"})")
                                 << u"Please set recipient name"_qs;
        // Both phone and email are missing here; an email alone would have filled the phone's
        // place.
        QTest::newRow("no phone") << QByteArray(R"({"id":7,"username":"buyer","role":"USER"})")
                                  << u"Please set phone number"_qs;
    }
    void recipientGapsRefuseOnThePage()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, toast);
        m_server.onJson("GET", "/auth/me", profile);
        // This option has no recipient, because one given there would win over the profile and
        // close the gap.
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson(
            R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":5,"fullAddress":"A"}]}]})"));
        QVERIFY(opened);
        // Removes the background preview from the record, so the checks below speak only of what
        // the click sent.
        m_server.clearRequests();
        confirm();
        QTRY_COMPARE(toastText(), toast);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // The recipient is checked before the required preview, so a gap costs no request at all.
        QVERIFY(previews().isEmpty());
        QVERIFY(orders().isEmpty());
        QVERIFY(!opened->isLoading());
    }

    void theRequiredPreview_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("toast");
        // Of several reasons the toast gives the first one, not the whole list.
        QTest::newRow("blocked with reasons: the first")
            << QByteArray(R"({"canCheckout":false,"blockingReasons":["Out of stock","Seller on leave"]})") << false
            << u"Out of stock"_qs;
        QTest::newRow("blocked without reasons")
            << QByteArray(R"({"canCheckout":false})") << false << u"Pre-payment check failed"_qs;
        // With canCheckout absent, canSubmit decides, and false stops the order.
        QTest::newRow("canSubmit false without canCheckout")
            << QByteArray(R"({"canSubmit":false,"blockingReasons":["Wallet too low"]})") << false
            << u"Wallet too low"_qs;
        // canCheckout has the last word when both flags are given, so canSubmit false does not
        // stop this order.
        QTest::newRow("canCheckout true over canSubmit false")
            << QByteArray(R"({"canCheckout":true,"canSubmit":false})") << true
            << purchaseConfirmL10n().orderSubmittedSuccessfully();
        // Missing flags do not block: the order goes out unless a flag says no.
        QTest::newRow("both flags absent")
            << QByteArray(R"({"warnings":["x"]})") << true << purchaseConfirmL10n().orderSubmittedSuccessfully();
        // Confirming does not stop at an ineligible address when no flag blocks, although
        // previewBlockingMessages() does list it, as the blockingMessages rows show.
        QTest::newRow("deliveryEligible false alone")
            << QByteArray(R"({"address":{"deliveryEligible":false,"buyerMessage":"Not to this island"}})") << true
            << purchaseConfirmL10n().orderSubmittedSuccessfully();
        QTest::newRow("clean") << QByteArray(R"({"canCheckout":true,"canSubmit":true})") << true
                               << purchaseConfirmL10n().orderSubmittedSuccessfully();
    }
    void theRequiredPreview()
    {
        QFETCH(QByteArray, preview);
        QFETCH(bool, placed);
        QFETCH(QString, toast);
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        // The badge counts 2; once an order is placed the server's cart holds 1.
        UserPreferences &preferences = ServiceLocator::instance().get<UserPreferences>();
        preferences.updateCartItemCount(2);
        // Changed after the page has opened, so a badge of 1 can only come from a new read of the
        // profile.
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER","cartItemCount":1})");
        // The background preview is forgotten here, so the single preview counted below is the
        // required one.
        m_server.clearRequests();
        onPreview(preview);
        opened->remarkField()->setText(u"Ring twice"_qs);
        confirm();
        QTRY_COMPARE(toastText(), toast);
        QTRY_COMPARE(previews().size(), 1);
        if (!placed) {
            // The barrier gives a wrongly sent order time to be recorded before the test claims
            // there is none.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(orders().isEmpty());
            // A blocked order leaves the badge at 2 and does not read the profile again.
            QCOMPARE(preferences.cartItemCount(), 2);
            QVERIFY(porlu::test::requestsTo(m_server, "/auth/me").isEmpty());
            QVERIFY(page());
            QTRY_VERIFY(!page()->isLoading());
            QCOMPARE(page()->body(), Body::content);
            QVERIFY(page()->confirmButton()->isEnabled());
            // The blocking preview is the one the page keeps.
            QVERIFY(page()->checkoutPreview());
            return;
        }
        QTRY_COMPARE(orders().size(), 1);
        // The check and the order must describe the same purchase; if the bodies differed, the
        // preview would have approved something else.
        QVERIFY(productPurchaseConfirmPageBodyOf(orders().first())
                == productPurchaseConfirmPageBodyOf(previews().first()));
        QVERIFY(productPurchaseConfirmPageBodyOf(orders().first())["remark"] == Json("Ring twice"));
        // The badge re-read the cart as it now is.
        QTRY_COMPARE(preferences.cartItemCount(), 1);
        // Back on the product page.
        QTRY_VERIFY(!page());
        QTRY_COMPARE(router().currentRouteName(), UserProductDetailRoute::name.toString());
        QVERIFY(m_view->findChild<ProductStandIn *>());
    }

    void blockingMessages_data()
    {
        QTest::addColumn<QByteArray>("preview");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none blocks") << QByteArray(R"({"canCheckout":true})") << QStringList();
        // The server's reasons keep their order, and the address message is added after them.
        QTest::newRow("reasons then the address") << QByteArray(R"({"canCheckout":false,"blockingReasons":["A","B"],
                             "address":{"deliveryEligible":false,"buyerMessage":"Not here"}})")
                                                  << QStringList{u"A"_qs, u"B"_qs, u"Not here"_qs};
        // An ineligible address without a buyerMessage gets the page's own text, so the list is
        // not left with an empty entry.
        QTest::newRow("the address alone, without its message")
            << QByteArray(R"({"address":{"deliveryEligible":false}})")
            << QStringList{purchaseConfirmL10n().currentShippingMethodUnsupportedAddress()};
        QTest::newRow("absent canSubmit does not block") << QByteArray(R"({})") << QStringList();
    }
    void blockingMessages()
    {
        QFETCH(QByteArray, preview);
        QFETCH(QStringList, messages);
        // The static function is called on decoded answers, so no page has to be opened for these
        // rows.
        const auto decoded = porlu::api::CheckoutPreflightResponse::fromJson(Json::parse(preview.toStdString()));
        QVERIFY(decoded);
        QCOMPARE(ProductPurchaseConfirmPage::previewBlockingMessages(decoded), messages);
        // No preview yet means nothing to report, which is different from a preview that blocks.
        QVERIFY(ProductPurchaseConfirmPage::previewBlockingMessages(std::nullopt).isEmpty());
    }

    void aFailedSubmission_data()
    {
        QTest::addColumn<int>("previewStatus");
        QTest::addColumn<QByteArray>("previewBody");
        QTest::addColumn<int>("orderStatus");
        QTest::addColumn<QByteArray>("orderBody");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("toast");
        // The order is refused with a 4xx status in these rows, which means it was not placed.
        // Answers that leave this open are covered by anOrderWhoseOutcomeIsOpen. Here details win
        // over message.
        QTest::newRow("the order refused with details")
            << 200 << QByteArray(R"({"canCheckout":true})") << 400
            << QByteArray(R"({"code":400,"message":"Bad request","details":"Stock ran out"})") << true
            << u"Stock ran out"_qs;
        QTest::newRow("the order refused with a message only")
            << 200 << QByteArray(R"({"canCheckout":true})") << 409 << QByteArray(R"({"message":"Duplicate order"})")
            << true << u"Duplicate order"_qs;
        // With nothing to quote from the answer, the toast falls back to the general text.
        QTest::newRow("the order refused without a body") << 200 << QByteArray(R"({"canCheckout":true})") << 422
                                                          << QByteArray() << true << u"Order submission failed"_qs;
        // The preview's details, "Pricing offline", are not passed on to the buyer; a failing
        // check gives the general text and no order is posted.
        QTest::newRow("the preview failing") << 500 << QByteArray(R"({"details":"Pricing offline"})") << 200
                                             << QByteArray() << false << u"Order submission failed"_qs;
        QTest::newRow("the preview empty")
            << 204 << QByteArray() << 200 << QByteArray() << false << u"Order submission failed"_qs;
        QTest::newRow("the preview not JSON")
            << 200 << QByteArray("<html>") << 200 << QByteArray() << false << u"Order submission failed"_qs;
    }
    void aFailedSubmission()
    {
        QFETCH(int, previewStatus);
        QFETCH(QByteArray, previewBody);
        QFETCH(int, orderStatus);
        QFETCH(QByteArray, orderBody);
        QFETCH(bool, posted);
        QFETCH(QString, toast);
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        // The page already holds a good background preview. The rows with a failing check thus
        // show that it is not used in place of the required one.
        QVERIFY(opened->checkoutPreview());
        m_server.clearRequests();
        porlu::test::CannedReply previewReply = productPurchaseConfirmPageReply(previewBody, previewStatus);
        // The type says JSON even for the HTML body, so that row fails on the content and not on
        // the header.
        previewReply.contentType = "application/json";
        m_server.on("POST", kPreview, previewReply);
        porlu::test::CannedReply orderReply = productPurchaseConfirmPageReply(orderBody, orderStatus);
        orderReply.contentType = "application/json";
        m_server.on("POST", kOrders, orderReply);
        confirm();
        QTRY_COMPARE(toastText(), toast);
        QTRY_VERIFY(!opened->isLoading());
        QCOMPARE(orders().size(), posted ? 1 : 0);
        QVERIFY(page());
        QCOMPARE(opened->body(), Body::content);
        // After a refusal the page stays open on its content with the button enabled, so the buyer
        // can try again.
        QVERIFY(opened->confirmButton()->isEnabled());
    }

    // A check before the order that gets no answer says the server took too long, places nothing, and leaves the
    // button to press again; pressed once the server answers, the order is placed.
    void aPreviewWithNoAnswerSaysSo()
    {
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        // The client is shared with the other tests, so its limits are remembered and put back
        // when this function is left, also on a failed check.
        const porlu::api::AnswerLimits limits = client.answerLimits();
        // The preview is a POST, so the shorter write limit of 1.5 seconds ends the wait; the read
        // limit stays as it was. It is set after opening, so the opening requests run under the
        // usual limits.
        client.setAnswerLimits({.read = limits.read, .write = std::chrono::milliseconds(1500)});
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        m_server.clearRequests();
        porlu::test::CannedReply silent = productPurchaseConfirmPageReply(R"({"canCheckout":true})");
        // A held reply stands for a server that accepts the request and then says nothing.
        silent.held = true;
        m_server.on("POST", kPreview, silent);
        confirm();
        QVERIFY(m_server.waitForHeldReplies(1));
        // The timeout has a text of its own. The order has not been sent at this point, so nothing
        // is left unclear.
        QTRY_COMPARE(toastText(), purchaseConfirmL10n().failureServerTimedOut());
        QTRY_VERIFY(!opened->isLoading());
        QVERIFY(orders().isEmpty());
        QCOMPARE(opened->body(), Body::content);
        QVERIFY(opened->confirmButton()->isEnabled());

        m_server.releaseHeldReplies();
        // The usual limit is back before the second attempt, so that one is not cut off after 1.5
        // seconds.
        client.setAnswerLimits(limits);
        onPreview(R"({"canCheckout":true,"canSubmit":true})");
        confirm();
        QTRY_COMPARE(toastText(), purchaseConfirmL10n().orderSubmittedSuccessfully());
        // One order over both attempts: the one that timed out must not have been sent late.
        QCOMPARE(orders().size(), 1);
    }

    // An order whose answer is lost may have been placed: the dialog says so and offers the orders, the product is
    // read again from the server, and the button leads to the orders instead of placing the same order again.
    void anOrderWhoseOutcomeIsOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("a server error") << 500 << QByteArray(R"({"message":"Internal"})") << false;
        QTest::newRow("a gateway's page") << 502 << QByteArray("<html>Bad gateway</html>") << false;
        // Even a 200 leaves the outcome open when its body does not hold the order.
        QTest::newRow("an answer without the order") << 200 << QByteArray() << false;
        QTest::newRow("the connection dropped") << 200 << QByteArray() << true;
    }
    void anOrderWhoseOutcomeIsOpen()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropped);
        PageRegistry::instance().registerPage<UserHomeRoute>(
            [](const UserHomeRouteArgs &, AppRouter &, QWidget *parent) -> QWidget * {
                auto *standIn = new ProductStandIn(u"home"_qs, parent);
                standIn->setObjectName(u"homeStandIn"_qs);
                return standIn;
            });
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        m_server.clearRequests();
        porlu::test::CannedReply lost = productPurchaseConfirmPageReply(body, status);
        // With this set the server closes the connection instead of answering; the status and the
        // body then play no part.
        lost.closeAbruptly = dropped;
        m_server.on("POST", kOrders, lost);
        // The product has to be readable again, or the page could not get back to its content
        // after the unclear order.
        m_server.onJson("GET", kProductPurchaseConfirmPageProduct,
                        dump(productPurchaseConfirmPageProductJson(kTwoOptions, {{"stock", 3}})));
        confirm();
        QDialog *dialog = nullptr;
        // The dialog is assigned inside the retried condition, so the pointer is the one found in
        // the last, successful try.
        QTRY_VERIFY((dialog = opened->findChild<QDialog *>(u"outcomeUnclearDialog"_qs)));
        QCOMPARE(dialog->windowTitle(), purchaseConfirmL10n().checkoutOrderNotConfirmedTitle());
        QCOMPARE(dialog->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                 purchaseConfirmL10n().checkoutOrderMayHaveBeenPlaced());
        // Neither text would be true: the page does not know whether the order was placed, so it
        // may claim neither success nor failure.
        QVERIFY(toastText() != purchaseConfirmL10n().orderSubmittedSuccessfully());
        QVERIFY(toastText() != purchaseConfirmL10n().orderSubmissionFailed());
        QVERIFY(opened->outcomeUnclear());
        // The product as the server has it now, and a button that places nothing.
        QTRY_VERIFY(!requestsTo(m_server, kProductPurchaseConfirmPageProduct).isEmpty());
        // The reloaded product is previewed again, after the preview the order itself needed.
        QTRY_COMPARE(previews().size(), 2);
        // The reload and its preview must be over before the button is read, as both change what
        // it shows.
        QTRY_VERIFY(!opened->isLoading() && !opened->isPreviewLoading() && opened->body() == Body::content);
        QTRY_COMPARE(opened->confirmButton()->text(), purchaseConfirmL10n().checkoutViewMyOrders());
        // The count is remembered and not fixed at one; what matters is that it does not grow from
        // here on.
        const qsizetype placed = orders().size();
        QVERIFY(placed >= 1);
        // Called directly, past the button, to show that the method itself refuses to send the
        // order a second time.
        QVERIFY(runTask(opened->confirmPurchase()).ok());
        QCOMPARE(orders().size(), placed);
        // The dialog is closed and gone before the page's own button is clicked.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"outcomeUnclearClose"_qs), Qt::LeftButton);
        QTRY_VERIFY(!opened->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QVERIFY(opened->confirmButton()->isEnabled());
        QTest::mouseClick(opened->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(m_view->findChild<QWidget *>(u"homeStandIn"_qs));
        // The way to the orders has not placed anything either.
        QCOMPARE(orders().size(), placed);
    }

    // An order that never left (the connection was refused) is a plain failure, safe to try again: no dialog, and
    // the button places the order again. The page talks through a client of its own whose every answer closes its
    // connection, so once the server stops listening the order finds no connection to reuse.
    void anOrderNeverSentIsAPlainFailure()
    {
        // A separate client keeps the connections of the shared one out of this test; a connection
        // left open there could carry the order even after the server stopped listening.
        m_ownClient = std::make_unique<porlu::api::ApiClient>(m_server.baseUrl());
        m_ownOrders = std::make_unique<porlu::api::MemberOrdersApi>(*m_ownClient);
        m_ownProducts = std::make_unique<porlu::api::ProductsApi>(*m_ownClient);
        PageRegistry::instance().registerPage<ProductPurchaseConfirmRoute>(
            [this](const ProductPurchaseConfirmRouteArgs &given, AppRouter &router, QWidget *parent) -> QWidget * {
                ServiceLocator &locator = ServiceLocator::instance();
                return new ProductPurchaseConfirmPage(router, given.product, given.selectedSku, given.quantity,
                                                      porlu::features::product::ProductPurchaseConfirmPageServices{
                                                          .ordersApi = *m_ownOrders,
                                                          .productsApi = *m_ownProducts,
                                                          .auth = locator.get<IAuthService>(),
                                                          .preferences = locator.get<IKeyValueStore>(),
                                                      },
                                                      parent);
            });
        // Later tests use the same server, so it has to listen again even if a check below fails
        // and leaves the function early.
        auto relisten = qScopeGuard([this] {
            if (!m_server.isListening())
                m_server.listen();
        });
        porlu::test::CannedReply preview = productPurchaseConfirmPageReply(R"({"canCheckout":true})");
        // Tells the client to drop the connection after the preview, so the order has to open a
        // new one.
        preview.headers = {{"Connection", "close"}};
        m_server.on("POST", kPreview, preview);
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        // The preview the order needs is the last answer before it.
        preview.held = true;
        m_server.on("POST", kPreview, preview);
        confirm();
        QVERIFY(m_server.waitForHeldReplies(1));
        // The order of these steps matters: the preview has already been received, the server then
        // stops accepting connections, and only then is the passing preview released. The order
        // that follows is refused before it is sent.
        m_server.stopListening();
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!opened->isLoading());
        // The wording is left open here; the checks that follow require that it is not the success
        // text and that no dialog appears.
        QTRY_VERIFY(!toastText().isEmpty());
        QVERIFY(toastText() != purchaseConfirmL10n().orderSubmittedSuccessfully());
        QVERIFY(!opened->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QVERIFY(!opened->outcomeUnclear());
        QVERIFY(orders().isEmpty());
        QVERIFY(opened->confirmButton()->isEnabled());
        // The button still offers to place the order, whereas an open outcome would have turned it
        // into the way to the orders.
        QVERIFY(opened->confirmButton()->text() != purchaseConfirmL10n().checkoutViewMyOrders());
        QCOMPARE(page(), opened);
    }

    void theRemark_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("emojiTyped"); // typed as one key press after the text; empty: none
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("counter");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character of two UTF-16 units
        // An empty field sends no remark (null), never a made-up one.
        QTest::newRow("empty: none") << QString() << QString() << QString() << u"0/200"_qs;
        // Blanks are sent as typed: the remark is neither trimmed nor taken for empty.
        QTest::newRow("blanks as typed") << u"   "_qs << QString() << u"   "_qs << u"3/200"_qs;
        QTest::newRow("200 characters") << QString(200, u'a') << QString() << QString(200, u'a') << u"200/200"_qs;
        QTest::newRow("201 characters are cut")
            << QString(201, u'a') << QString() << QString(200, u'a') << u"200/200"_qs;
        // The limit counts characters and not UTF-16 units: 199 letters and the emoji are 200
        // characters but 201 units, and all of it is kept.
        QTest::newRow("199 letters and an emoji")
            << QString(199, u'a') + emoji << QString() << QString(199, u'a') + emoji << u"200/200"_qs;
        // At 200 characters the emoji is refused whole; half of its pair must not stay behind in
        // the text.
        QTest::newRow("an emoji typed at the limit")
            << QString(200, u'a') << emoji << QString(200, u'a') << u"200/200"_qs;
        QTest::newRow("an emoji typed below the limit")
            << QString(199, u'a') << emoji << QString(199, u'a') + emoji << u"200/200"_qs;
    }
    void theRemark()
    {
        QFETCH(QString, typed);
        QFETCH(QString, emojiTyped);
        QFETCH(QString, sent);
        QFETCH(QString, counter);
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        AppTextField *field = opened->remarkField();
        QVERIFY(field && field->textEdit());
        field->setText(typed);
        if (!emojiTyped.isEmpty()) {
            field->textEdit()->setFocus();
            // The cursor is put at the end, so the typed emoji follows the text as the rows
            // expect.
            field->textEdit()->moveCursor(QTextCursor::End);
            // One key event carries both halves of the emoji, as an input method would deliver it;
            // two events would test the limit on each half.
            QTest::sendKeyEvent(QTest::Click, field->textEdit(), Qt::Key_unknown, emojiTyped, Qt::NoModifier);
        }
        QCOMPARE(field->counter()->text(), counter);
        QCOMPARE(field->text(), sent.isEmpty() ? typed : sent);
        // Clears the background preview, which went out before the remark was typed and so had
        // none.
        m_server.clearRequests();
        confirm();
        QTRY_COMPARE(orders().size(), 1);
        const Json expected = sent.isEmpty() ? Json() : Json(sent.toStdString());
        QVERIFY2(remarkOf(productPurchaseConfirmPageBodyOf(orders().first())) == expected,
                 productPurchaseConfirmPageBodyOf(orders().first()).dump().c_str());
        // The required preview has to carry the same remark as the order, null included.
        QVERIFY2(remarkOf(productPurchaseConfirmPageBodyOf(previews().first())) == expected,
                 productPurchaseConfirmPageBodyOf(previews().first()).dump().c_str());
    }

    // ---- late answers ----

    void onlyTheNewestPreviewApplies()
    {
        ProductPurchaseConfirmPage *opened = openSettled(productPurchaseConfirmPageProductJson());
        QVERIFY(opened);
        QCOMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(9));
        QTRY_COMPARE(cards().size(), 2);
        // The standing preview answer must go, so that the two queued ones are what the next
        // requests get. The profile is put back because it was cleared too.
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","email":"b@example.com","role":"USER"})");
        // The first change's preview answers late, the second's at once.
        porlu::test::CannedReply late =
            productPurchaseConfirmPageReply(R"({"canCheckout":true,"pricing":{"orderAmountUsdt":111}})");
        late.held = true;
        // Queue order is request order: the first choice gets the held total of 111, the second
        // the immediate 222.
        m_server.enqueue("POST", kPreview, late);
        m_server.enqueue("POST", kPreview,
                         productPurchaseConfirmPageReply(R"({"canCheckout":true,"pricing":{"orderAmountUsdt":222}})"));
        m_server.clearRequests();
        cards().first()->choose(); // 7-ELEVEN, address 5
        QCOMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(5));
        // While a preview runs the total is not settled, so the button is disabled.
        QVERIFY(!opened->confirmButton()->isEnabled());
        // The first request must have reached the server before the second choice is made, or it
        // might not take the held reply.
        QTRY_COMPARE(previews().size(), 1);
        QTRY_COMPARE(cards().size(), 2);
        cards().last()->choose(); // home delivery, address 9
        QCOMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(9));
        QVERIFY(!opened->confirmButton()->isEnabled());
        // The newer answer counts at once; the page does not wait for the older request to end.
        QTRY_COMPARE(opened->orderSummary()->totalText(), usdt("222.00"));
        QVERIFY(opened->confirmButton()->isEnabled());
        QCOMPARE(previews().size(), 2);
        // The late answer lands and changes nothing.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        // Waits until the late answer has come in, so the checks below see the page after it and
        // not before.
        QVERIFY(replies.waitFor(kPreview));
        QCOMPARE(opened->orderSummary()->totalText(), usdt("222.00"));
        QCOMPARE(opened->confirmButton()->text(), purchaseConfirmL10n().confirmPurchaseWithAmount(usdt("222.00")));
        QVERIFY(opened->confirmButton()->isEnabled());
        QVERIFY(!opened->isPreviewLoading());
        // The amount itself is 222; the two decimals belong to the display text.
        QCOMPARE(opened->displayTotal().toString(), u"222"_qs);
    }

    void closedWhileAPreviewRuns_data()
    {
        QTest::addColumn<bool>("confirming");
        QTest::addColumn<int>("placed");
        QTest::newRow("the background preview") << false << 0;
        // Closing the page does not take back a confirmed purchase: once the check passes, the
        // order is still posted.
        QTest::newRow("the required preview, which passes: the order still goes") << true << 1;
    }
    void closedWhileAPreviewRuns()
    {
        QFETCH(bool, confirming);
        QFETCH(int, placed);
        ProductPurchaseConfirmPage *opened = nullptr;
        porlu::test::CannedReply held = productPurchaseConfirmPageReply(R"({"canCheckout":true})");
        held.held = true;
        if (confirming) {
            // Opened with the usual preview first, so the reply held afterwards is that of the
            // required check.
            opened = openSettled(productPurchaseConfirmPageProductJson());
            QVERIFY(opened);
            m_server.clearRequests();
            m_server.on("POST", kPreview, held);
            confirm();
        } else {
            // Held before opening, so the background preview is caught. open() is used because
            // openSettled() would wait for a preview that cannot finish.
            m_server.on("POST", kPreview, held);
            opened = open(productPurchaseConfirmPageProductJson());
            QVERIFY(opened);
        }
        QVERIFY(m_server.waitForHeldReplies(1));
        QPointer<ProductPurchaseConfirmPage> gone = opened;
        QVERIFY(router().pop());
        // The answer is released only after the page has been destroyed, otherwise it could still
        // find a living page.
        QTRY_VERIFY(!gone);
        // Clears a toast that is already up, so one found at the end must have come from the late
        // answer.
        AppToast::dismissCurrent(m_view.get());
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kPreview));
        // The order follows the preview's answer, so it is waited for before the requests are
        // counted.
        if (placed)
            QVERIFY(replies.waitFor(kOrders, placed));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(previews().size(), 1);
        QCOMPARE(orders().size(), placed);
        // A closed page says nothing, even when its order went through.
        QVERIFY(!AppToast::current(m_view.get()));
    }

    // ---- the selector's add-address round trip ----

    void anAddedAddressReloadsTheProduct_data()
    {
        QTest::addColumn<QByteArray>("reloaded"); // the product's delivery offers as the server has them now
        QTest::addColumn<int>("body");
        QTest::newRow("the new address chosen") << QByteArray(R"({"homeDelivery":[{"shippingFee":80,
                 "addresses":[{"addressId":21,"fullAddress":"New home","isDefault":true}]}]})")
                                                << int(Body::content);
        // The server now gives no delivery offers, so the page ends on the error body although the
        // address was saved.
        QTest::newRow("the reload ends on the error body") << QByteArray() << int(Body::error);
    }
    void anAddedAddressReloadsTheProduct()
    {
        QFETCH(QByteArray, reloaded);
        QFETCH(int, body);
        ProductPurchaseConfirmPage *opened = openSettled(
            productPurchaseConfirmPageProductJson(R"({"homeDelivery":[{"shippingFee":80,"needsAddress":true}]})"));
        QVERIFY(opened);
        QTRY_VERIFY(opened->selectedShippingOption());
        QVERIFY(!opened->selectedShippingOption()->addressId);
        // The new title shows that the page took over the fresh record, also in the row that ends
        // on the error body.
        Json fresh = productPurchaseConfirmPageProductJson(reloaded, {{"title", "Thai tea, new batch"}});
        m_server.on("GET", kProductPurchaseConfirmPageProduct, productPurchaseConfirmPageReply(dump(fresh)));
        m_server.clearRequests();
        QVERIFY(letTheGuardRest());
        auto *add = opened->shippingSelector()->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs);
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(router().currentRouteName(), AddAddressRoute::name.toString());
        // The value true is how the address page reports a saved address; leaving without it is
        // covered by the next test.
        QVERIFY(router().pop(QVariant(true)));
        QTRY_COMPARE(toastText(), purchaseConfirmL10n().deliveryAddressUpdated());
        // One saved address causes one read of the product, not one for each part of the page that
        // depends on it.
        QCOMPARE(requestsTo(m_server, kProductPurchaseConfirmPageProduct).size(), 1);
        QCOMPARE(requestsTo(m_server, kProductPurchaseConfirmPageProduct).first().method, QByteArray("GET"));
        QTRY_VERIFY(!opened->isLoading());
        QCOMPARE(int(opened->body()), body);
        QCOMPARE(opened->product()->title, u"Thai tea, new batch"_qs);
        if (body != int(Body::content))
            return;
        QCOMPARE(opened->selectedShippingOption()->addressId, std::optional<qint64>(21));
        QCOMPARE(opened->deliveryAddress(), u"New home"_qs);
        QTRY_COMPARE(cards().size(), 1);
        QVERIFY(cards().first()->isChosen());
        // The option without an address was not previewed, so the single request is the one for
        // the new address 21.
        QTRY_COMPARE(previews().size(), 1);
        QVERIFY(productPurchaseConfirmPageBodyOf(previews().first())["addressId"] == Json(21));
        auto *name = opened->findChild<QWidget *>(u"checkoutProductName"_qs);
        QVERIFY(name);
    }

    void anAddressPageLeftWithoutSavingChangesNothing()
    {
        ProductPurchaseConfirmPage *opened = openSettled(
            productPurchaseConfirmPageProductJson(R"({"homeDelivery":[{"shippingFee":80,"needsAddress":true}]})"));
        QVERIFY(opened);
        QVERIFY(letTheGuardRest());
        m_server.clearRequests();
        QTest::mouseClick(opened->shippingSelector()->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(router().currentRouteName(), AddAddressRoute::name.toString());
        // Popped without a value, as when the buyer just goes back.
        QVERIFY(router().pop());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // No reload and no toast: the page treats a missing result as nothing changed.
        QVERIFY(requestsTo(m_server, kProductPurchaseConfirmPageProduct).isEmpty());
        QVERIFY(toastText().isEmpty());
    }

    // ---- renders ----

    void render_data()
    {
        // Light and dark, each with and without warnings, give four pictures whose file names are
        // built from the same two flags.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("warnings");
        for (const bool dark : {false, true})
            for (const bool warnings : {false, true})
                QTest::newRow(qPrintable(
                    u"%1 %2"_qs.arg(dark ? u"dark"_qs : u"light"_qs, warnings ? u"warnings"_qs : u"plain"_qs)))
                    << dark << warnings;
    }
    void render()
    {
        QFETCH(bool, dark);
        QFETCH(bool, warnings);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Both the application's palette and the app theme are set before the page is built, and
        // kitIsDark() below confirms that the page picked them up.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        Json preview = {{"canCheckout", true},
                        {"pricing", {{"priceUsdt", 25}, {"shippingFeeUsdt", 2.5}, {"orderAmountUsdt", 27.5}}}};
        if (warnings)
            preview["warnings"] = {"Delivery to outlying islands may take two extra days", "Cart snapshot changed"};
        onPreview(dump(preview));
        ProductPurchaseConfirmPage *opened =
            openSettled(productPurchaseConfirmPageProductJson(kTwoOptions, {{"brand", "Cha Tra Mue"}}),
                        {{u"SKU"_qs, u"Large"_qs}}, 2);
        QVERIFY(opened);
        QTRY_VERIFY(opened->checkoutPreview());
        QCOMPARE(kitIsDark(opened), dark);
        opened->remarkField()->setText(u"Leave it at the front desk"_qs);
        // A narrow, tall window brings the page's sections into one picture without scrolling; the
        // short wait lets the new layout settle before the grab.
        m_view->resize(480, 1400);
        QTest::qWait(50);
        // The pictures go beside the test program, and a later run overwrites them.
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"purchase_confirm_renders"_qs);
        QVERIFY(QDir().mkpath(out));
        const QImage image = m_view->grab().toImage();
        const QString file = QDir(out).filePath(u"purchase_confirm_%1_%2.png"_qs.arg(
            dark ? u"dark"_qs : u"light"_qs, warnings ? u"warnings"_qs : u"plain"_qs));
        QVERIFY(image.save(file));
        // A pixel at the right edge, halfway down, serves as the background colour to compare
        // with.
        const QRgb background = image.pixel(image.width() - 1, image.height() / 2);
        // Every second pixel in both directions is compared, which at 480 × 1400 is 240 × 700 =
        // 168000 samples. More than 2000 must differ, so an empty picture fails.
        int different = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                different += image.pixel(x, y) != background;
        QVERIFY2(different > 2000, qPrintable(file));
        // Two warnings were sent, but the one about the cart snapshot is hidden, so one remains.
        QCOMPARE(opened->orderSummary()->warningTexts().size(), warnings ? 1 : 0);
        // The style sheet and the palette belong to the whole application, so they are reset for
        // the next row.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(ProductPurchaseConfirmPageTest)
#include "tst_product_purchase_confirm_page.moc"
