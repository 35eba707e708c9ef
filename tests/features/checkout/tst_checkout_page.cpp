// The checkout page offscreen through the router against the fake marketplace server, driven as a buyer
// would: the road from opening to a placed order, the pre-payment check's blocks, readiness, the outcomes of
// a submission, late answers, the bottom bar's layouts, the empty state, and its renders.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "checkout_test_support.h"

#include "core/async/detached_task.h"
#include "core/checkout/domain/order_money.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/checkout/checkout_feature.h"
#include "features/checkout/presentation/pages/checkout/checkout_bottom_bar.h"
#include "features/checkout/presentation/pages/checkout_page.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::checkout;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::wire;
using porlu::test::checkoutWire::address;
using porlu::test::checkoutWire::checkoutLine;
using porlu::test::checkoutWire::plan;
using porlu::test::checkoutWire::planGroup;
using porlu::test::checkoutWire::product;

namespace {

// Without `extra` the preview passes: both flags are true and there are no reasons. Entries of
// `extra` replace whole top-level keys and are not merged into them. {{"canCheckout", false}}
// turns that flag and leaves canSubmit true, while an extra "pricing" would drop
// settlementCurrency unless it is given again.
QByteArray checkoutPagePreview(double amount, const Json &extra = Json::object())
{
    Json json = {{"canSubmit", true},
                 {"canCheckout", true},
                 {"blockingReasons", Json::array()},
                 {"warnings", Json::array()},
                 {"pricing", {{"settlementCurrency", "USDT"}, {"orderAmountUsdt", amount}}}};
    for (const auto &[key, value] : extra.items())
        json[key] = value;
    return wire(json);
}

// Works like checkoutPagePreview, for the preview of a whole shipping group. It carries no
// pricing, so a test that looks at totals has to get them from the plan.
QByteArray groupPreview(const Json &extra = Json::object())
{
    Json json = {{"canSubmit", true}, {"canCheckout", true}, {"sellerId", 1002}, {"blockingReasons", Json::array()}};
    for (const auto &[key, value] : extra.items())
        json[key] = value;
    return wire(json);
}

// A held answer stays on the server until releaseHeldReplies(), which lets a test act while the
// page is still waiting. The body is sent as given: an empty QByteArray with status 200 is a case
// of its own in several tests, neither an error nor a usable answer.
porlu::test::CannedReply checkoutPageReply(QByteArray body, int status = 200, bool held = false, int delayMs = 0)
{
    porlu::test::CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.held = held;
    canned.headDelayMs = delayMs;
    return canned;
}

// A body that does not parse becomes a null Json, so a comparison with an expected value fails.
// Callers that keep the result in a const Json may use [] for keys that are there; a key that may
// be left out, such as remark, is read through value() with a null default.
Json checkoutPageBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

} // namespace

// One fake server serves the whole run, while the router's view is made anew for each test that
// calls setUp(). The usual order is setUp(), canned replies, open(), a click on the pay button,
// then checks on the page, the toast and the requests the server recorded. Replies must be in
// place before open(), since opening the page already sends the product lookups and the first
// plan. cleanup() undoes the global state, also when a check has left the test early.
class CheckoutPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Null before setUp() and after cleanup(). barLayouts() shows the bar by itself and leaves
    // this null, so cleanup() checks it before use.
    std::unique_ptr<RouterView> m_view;
    // Handed to the router set-up by address, so it belongs to the test object and outlives each
    // view.
    AppToastErrorPresenter m_errorPresenter;
    QString m_renders;
    // The page's own client, for the test that stops the server between two requests.
    std::unique_ptr<porlu::api::ApiClient> m_ownClient;
    // Both APIs are built over *m_ownClient. They are declared after it because members are
    // destroyed in reverse order, so the client is still there when they go.
    std::unique_ptr<porlu::api::MemberOrdersApi> m_ownOrders;
    std::unique_ptr<porlu::api::ProductsApi> m_ownProducts;

    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    // The page the router shows now. Comparing this pointer with the one from open() proves that
    // the page stayed and was not replaced by a new one.
    CheckoutPage *page() const { return porlu::test::shownCheckoutPage(m_view.get()); }
    // No toast reads as an empty string, so the waiting checks can poll this before a toast
    // exists, and closingWhilePreviewsRun() can compare with QString() to show that nothing was
    // told.
    QString toastText() const
    {
        AppToastWidget *toast = AppToast::current(m_view.get());
        return toast ? toast->message() : QString();
    }

    // Returns a bool instead of checking by itself: QVERIFY only returns from the function it
    // stands in, so the caller has to wrap this in its own QVERIFY for the test to stop.
    bool setUp(int width = 900)
    {
        m_view = porlu::test::showCheckoutRouter(m_auth, m_server, &m_errorPresenter, width);
        return m_view != nullptr;
    }

    // Opens "/checkout" with the lines and waits until the first plan and the product lookups are in.
    CheckoutPage *open(const QList<Json> &lines, bool waitForPlan = true)
    {
        QList<Json> items(lines.begin(), lines.end());
        // The push is started and not awaited. What tells that the page is there is the polling
        // below.
        startDetached(porlu::test::pushRouteAndForget(&router(), CheckoutRoute(items)), u"test push"_qs);
        CheckoutPage *checkout = nullptr;
        // With waitForPlan false the page is taken as soon as it is shown. Pages without lines, or
        // with a held plan, need that, since no plan gets applied and the wait would run out. The
        // readiness rows with a 503 or an empty plan do wait here, so a plan that came back
        // without a usable result has to raise appliedPlanCount() too.
        const bool opened = porlu::test::waitFor([&] {
            checkout = page();
            return checkout && (!waitForPlan || (checkout->appliedPlanCount() > 0 && checkout->digitalLookupsDone()));
        });
        // Null when the wait ran out, even if the page did show, so a caller's QVERIFY also covers
        // a plan or a product lookup that did not finish.
        return opened ? checkout : nullptr;
    }

    // The default road's replies: products 501 and 502, one shared plan group, previews and a submit.
    // Without `withPlan` the test queues the plans itself.
    void cannedRoad(bool withPlan = true)
    {
        // A test that wants another answer registers the same method and path again after this
        // call, as aFailingGroupPreviewIsTold() does with the group preview; registering it before
        // would have it replaced here.
        m_server.onJson("GET", "/products/501", wire(product(501)));
        m_server.onJson("GET", "/products/502", wire(product(502)));
        if (withPlan)
            m_server.onJson("POST", "/orders/cart-checkout/plan", plan({planGroup(u"G1"_qs, {1, 2})}, 12.5));
        // One answer for both lines: a page with two lines asks for two previews and gets the same
        // body twice.
        m_server.onJson("POST", "/orders/checkout-preview", checkoutPagePreview(6));
        m_server.onJson("POST", "/orders/cart-checkout/preview", groupPreview());
        m_server.onJson(
            "POST", "/orders/cart-checkout/submit",
            wire({{"success", true},
                  {"orders", Json::array({{{"orderId", "SO1"}, {"sellerName", "Mumu"}, {"itemCount", 2}}})}}));
    }

    // Null when the page shows no pay button. anUnclearSubmitLeavesThePageAsTheServerHasIt()
    // relies on that to see that the button has gone.
    static QPushButton *confirmButton(CheckoutPage *checkout)
    {
        return checkout->findChild<QPushButton *>(u"checkoutConfirmPaymentButton"_qs);
    }
    // This and totalText() use the label they find without a check, so call them on a page with
    // lines, not in the empty state.
    static QString readinessText(CheckoutPage *checkout)
    {
        return checkout->findChild<QLabel *>(u"checkoutReadinessText"_qs)->text();
    }
    static QString totalText(CheckoutPage *checkout)
    {
        return checkout->findChild<QLabel *>(u"checkoutTotalAmount"_qs)->text();
    }
    // Requests in the order they arrived, written as "POST /orders/checkout-preview". Reads of the
    // account are left out: they happen beside the checkout, and one of them would upset the exact
    // lists that road() and emptyState() compare with.
    QStringList paths() const
    {
        QStringList found;
        for (const porlu::test::RecordedRequest &request : m_server.requests())
            if (request.path != "/auth/me")
                found << QString::fromLatin1(request.method + ' ' + request.path);
        return found;
    }
    // Accepts null because callers pass a QPointer that may have been cleared. findChild also
    // finds hidden children, so waiting for this to turn null waits until the dialog is destroyed
    // or leaves the page, not merely until it is hidden.
    QDialog *blockDialog(CheckoutPage *checkout) const
    {
        return checkout ? checkout->findChild<QDialog *>(u"checkoutPrePaymentCheckFailed"_qs) : nullptr;
    }
    static QStringList dialogLines(QDialog *dialog)
    {
        QStringList lines;
        for (QLabel *label : dialog->findChildren<QLabel *>(u"checkoutPrePaymentCheckMessage"_qs))
            lines << label->text();
        return lines;
    }
    // Chooses the card of the option with this address id in the selector.
    static bool chooseAddress(ShippingSelector *selector, qint64 addressId)
    {
        // Options and cards are matched by position, so this holds as long as the selector creates
        // its cards in the order of getAvailableOptions(). The second bound of the loop keeps the
        // index valid if there are fewer cards than options. An option without an address id does
        // not match any number.
        const QList<porlu::api::ShippingAddressOption> options = selector->getAvailableOptions();
        const QList<ShippingOptionCard *> cards = selector->findChildren<ShippingOptionCard *>();
        for (qsizetype i = 0; i < options.size() && i < cards.size(); ++i) {
            if (options[i].addressId == addressId) {
                cards[i]->choose();
                return true;
            }
        }
        // No option has that address. aSharedCardOffersWhatEveryLineIsSentBy() uses this result to
        // show that 7102 is not offered.
        return false;
    }
    // The orders tab has to be the one entry on the stack. A home page pushed on top of the
    // checkout would fail here, because the buyer could then go back to a page whose lines are
    // already ordered.
    bool onOrdersTab()
    {
        const QList<AppRouter::StackEntry> &stack = router().stack();
        if (stack.size() != 1 || stack.first().data.name() != UserHomeRoute::name)
            return false;
        const auto *args = stack.first().data.route.argsAs<UserHomeRouteArgs>();
        return args && args->initialTab == UnifiedTabType::orders;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode comes first, so that standard paths asked for from here on, by the logger as
        // well, point to Qt's test locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Many expected texts are written out in English, such as "Mumu · 2 items - delivery
        // method", and readiness() picks out a row by the word "Agree". Another locale would break
        // those checks.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_renders = QDir(QCoreApplication::applicationDirPath()).filePath(u"checkout_page_renders"_qs);
        QVERIFY(QDir().mkpath(m_renders));
    }

    void init()
    {
        // Tests count requests from zero, for instance one plan after opening, so what an earlier
        // test left must be gone. The account answer is put back afterwards because clearReplies()
        // drops it too.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
    }

    void cleanup()
    {
        // Runs after a failed test as well, so it may find a held answer, an open dialog or a page
        // in the middle of an order. Held answers are let go first, so that no request of this
        // test is left waiting when its page is taken down.
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        if (m_view) {
            // Open dialogs are closed before the routes change, while the page they belong to
            // still exists.
            for (QDialog *dialog : m_view->findChildren<QDialog *>())
                dialog->reject();
        }
        if (m_view) {
            // Going home and waiting for it takes the checkout page off the stack through the
            // router, the same way it leaves in use, before the view itself is destroyed.
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(router().replaceAll(home));
        }
        // The presenter is taken away before the view, so an error reported during the teardown is
        // not presented on a view that is going.
        ErrorDisplayHelper::setPresenter(nullptr);
        m_view.reset();
        m_auth.tearDown();
        // renders() sets a dark palette and theme for the whole application. Without this the
        // tests after it would run in dark colours.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }

    // ---- the road

    void road()
    {
        QVERIFY(setUp());
        cannedRoad();
        CheckoutPage *checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        // One lookup per product, then the plan for the default choice.
        QCOMPARE(requestsTo(m_server, "/products/501").size(), 1);
        QCOMPARE(requestsTo(m_server, "/products/502").size(), 1);
        const QList<porlu::test::RecordedRequest> plans = requestsTo(m_server, "/orders/cart-checkout/plan");
        QCOMPARE(plans.size(), 1);
        const Json planBody = checkoutPageBodyOf(plans.first());
        QVERIFY(planBody["addressId"] == Json(7101));
        QCOMPARE(planBody["items"].size(), std::size_t(2));
        QVERIFY(planBody["items"][0]["cartItemId"] == Json(1));
        QVERIFY(planBody["items"][0]["productId"] == Json(501));
        QVERIFY(planBody["items"][0]["quantity"] == Json(1));
        QVERIFY(planBody["items"][0]["selectedSku"] == Json("501"));
        // Neither product here asks for an agreement, so the field goes out as null and not as
        // false or as an answer the buyer did not give.
        QVERIFY(planBody["items"][0]["acceptedDataResidency"].is_null());
        // One card for the plan's group, with the store's name and the count.
        QWidget *card = checkout->findChild<QWidget *>(checkoutShippingCardKey(u"G1"_qs));
        QVERIFY(card);
        QCOMPARE(checkout->shippingSelectors().size(), 1);
        QCOMPARE(card->findChild<QLabel *>(u"checkoutShippingTitle"_qs)->text(),
                 u"Mumu · 2 items - delivery method"_qs);
        QCOMPARE(card->findChild<QLabel *>(u"checkoutSharedShippingItems"_qs)->text(), u"Product 1, Product 2"_qs);
        // The total is the plan's own 12.5, written with two decimals.
        QCOMPARE(totalText(checkout), u"12.50 USDT"_qs);
        QCOMPARE(readinessText(checkout), catalog().checkoutReadinessReady());
        // The group ships once: its fee, not one per line.
        QCOMPARE(checkout->findChild<QLabel *>(u"checkoutShippingFeeIncluded"_qs)->text(),
                 u"(Includes shipping 2.00 USDT)"_qs);

        // Another option in the shared card: one new plan for both lines, previews dropped.
        QVERIFY(chooseAddress(checkout->shippingSelectors().first(), 7102));
        QTRY_COMPARE(checkout->appliedPlanCount(), 2);
        QCOMPARE(requestsTo(m_server, "/orders/cart-checkout/plan").size(), 2);
        QVERIFY(checkoutPageBodyOf(requestsTo(m_server, "/orders/cart-checkout/plan").last())["addressId"]
                == Json(7102));
        QVERIFY(checkout->itemPreviews().isEmpty());
        // The pickup at 7102 costs 1, home delivery costs 2. The server answered the same plan
        // both times, so the changed fee can only come from the option the buyer chose.
        QCOMPARE(checkout->shippingFee(), DecimalAmount(1));

        // From here paths() lists just what the confirmation sends.
        m_server.clearRequests();
        QVERIFY(confirmButton(checkout)->isEnabled());
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QTRY_VERIFY(onOrdersTab());
        // The whole sequence after the click, in order: a preview for each line, one after the
        // other, a fresh plan, the preview of the plan's group, then the submission. The plan has
        // to come before the group preview, since the group's seller, address and items are taken
        // from it.
        QCOMPARE(paths(), (QStringList{u"POST /orders/checkout-preview"_qs, u"POST /orders/checkout-preview"_qs,
                                       u"POST /orders/cart-checkout/plan"_qs, u"POST /orders/cart-checkout/preview"_qs,
                                       u"POST /orders/cart-checkout/submit"_qs}));
        const QList<porlu::test::RecordedRequest> previews = requestsTo(m_server, "/orders/checkout-preview");
        const Json first = checkoutPageBodyOf(previews[0]);
        QVERIFY(first["productId"] == Json(501));
        QVERIFY(first["cartItemId"] == Json(1));
        QVERIFY(first["addressId"] == Json(7102));
        // The page has no remark field: no remark goes out, not a made-up one.
        QVERIFY(first.value("remark", Json()).is_null());
        QVERIFY(checkoutPageBodyOf(previews[1])["productId"] == Json(502));
        const Json group = checkoutPageBodyOf(requestsTo(m_server, "/orders/cart-checkout/preview").first());
        // The group preview follows the plan's group, canned with 7101, while the line previews
        // and the submission carry the buyer's choice, 7102. The two addresses differ here, which
        // shows where each request takes its own from.
        QVERIFY(group["sellerId"] == Json(1002));
        QVERIFY(group["addressId"] == Json(7101));
        QCOMPARE(group["items"].size(), std::size_t(2));
        QVERIFY(group.value("remark", Json()).is_null());
        const Json submit = checkoutPageBodyOf(requestsTo(m_server, "/orders/cart-checkout/submit").first());
        QVERIFY(submit["addressId"] == Json(7102));
        QVERIFY(submit.value("remark", Json()).is_null());
        QCOMPARE(submit["items"].size(), std::size_t(2));
        QVERIFY(submit["items"][1]["cartItemId"] == Json(2));
        // The text is put together from the submit answer: sellerName "Mumu", orderId "SO1" and
        // itemCount 2.
        QCOMPARE(toastText(), u"Order created: Mumu #SO1 2 items"_qs);
    }

    // One order's money on every screen of the cart checkout: each shipping group's fee counts once, and the
    // bottom bar, the order summary and the cart bar's subtotal read one model of it.
    void oneOrdersMoneyOnEveryScreen_data()
    {
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("homeFee");   // home delivery to 7101, the default
        QTest::addColumn<double>("pickupFee"); // 7-ELEVEN at 7102
        QTest::addColumn<QByteArray>("checkPlan");
        QTest::addColumn<qint64>("pickup"); // 7-ELEVEN chosen in the first card; 0: home delivery
        // A plain decimal, parsed and compared as an exact amount. The next two columns are texts
        // as the page shows them, with two decimals and the currency.
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("shipping");
        QTest::addColumn<QString>("total");
        // Two lines of one store.
        QTest::newRow("one group, home delivery") << 5.0 << 2.0 << 1.0 << plan({planGroup(u"G1"_qs, {1, 2})}, 12)
                                                  << qint64(0) << u"10"_qs << u"2.00 USDT"_qs << u"12.00 USDT"_qs;
        // Both groups go by home delivery and each pays its own fee: 10 for the lines + 2 + 2 =
        // 14.
        QTest::newRow("two groups") << 5.0 << 2.0 << 1.0
                                    << plan({planGroup(u"G1"_qs, {1}), planGroup(u"G2"_qs, {2})}, 14) << qint64(0)
                                    << u"10"_qs << u"4.00 USDT"_qs << u"14.00 USDT"_qs;
        // The pickup replaces the home fee: 10 + 1 = 11. The canned group carries 7102 as well, so
        // the plan agrees with the choice made in the card.
        QTest::newRow("one group, pickup")
            << 5.0 << 2.0 << 1.0 << plan({planGroup(u"G1"_qs, {1, 2}, {{"addressId", 7102}})}, 11) << qint64(7102)
            << u"10"_qs << u"1.00 USDT"_qs << u"11.00 USDT"_qs;
        // The plan states its own figures and they win over the option's: shipping reads 3.20, not
        // the 2.00 offered. 10 + 3.2 would be 13.2, and the order amount of 12.2 leaves a discount
        // of 1.
        QTest::newRow("the plan's own figures, with a discount")
            << 5.0 << 2.0 << 1.0
            << plan({planGroup(u"G1"_qs, {1, 2},
                               {{"productSubtotalUsdt", 10}, {"shippingFeeUsdt", 3.2}, {"orderAmountUsdt", 12.2}})},
                    12.2)
            << qint64(0) << u"10"_qs << u"3.20 USDT"_qs << u"12.20 USDT"_qs;
        // The figures of a buyer's walk: home delivery 3.20 read 6.40, 7-ELEVEN 1.90 read 3.80.
        QTest::newRow("the walk, home delivery") << 26.58 << 3.2 << 1.9 << plan({planGroup(u"G1"_qs, {1, 2})}, 56.36)
                                                 << qint64(0) << u"53.16"_qs << u"3.20 USDT"_qs << u"56.36 USDT"_qs;
        // 2 x 26.58 = 53.16, and 53.16 + 1.90 = 55.06. With the fee counted once per line the
        // total would read 56.96.
        QTest::newRow("the walk, 7-ELEVEN")
            << 26.58 << 3.2 << 1.9 << plan({planGroup(u"G1"_qs, {1, 2}, {{"addressId", 7102}})}, 55.06) << qint64(7102)
            << u"53.16"_qs << u"1.90 USDT"_qs << u"55.06 USDT"_qs;
    }
    void oneOrdersMoneyOnEveryScreen()
    {
        QFETCH(double, unitPrice);
        QFETCH(double, homeFee);
        QFETCH(double, pickupFee);
        QFETCH(QByteArray, checkPlan);
        QFETCH(qint64, pickup);
        QFETCH(QString, lines);
        QFETCH(QString, shipping);
        QFETCH(QString, total);
        QVERIFY(setUp());
        cannedRoad(false);
        // The same plan answers the opening request and, in the pickup rows, the one after the
        // choice. The figures on the page are compared once the last of them is in.
        m_server.onJson("POST", "/orders/cart-checkout/plan", checkPlan);
        const Json offers = {{"homeDelivery", Json::array({{{"shippingFee", homeFee},
                                                            {"estimatedDays", 3},
                                                            {"addresses", Json::array({address(7101, true)})}}})},
                             {"sevenEleven", Json::array({{{"shippingFee", pickupFee},
                                                           {"estimatedDays", 2},
                                                           {"addresses", Json::array({address(7102, false)})}}})}};
        // Both lines offer the same two services, so a card shared by them can offer both as well.
        const QList<Json> wireLines{checkoutLine(1, {{"unitPrice", unitPrice}, {"shippingOptions", offers}}),
                                    checkoutLine(2, {{"unitPrice", unitPrice}, {"shippingOptions", offers}})};
        CheckoutPage *checkout = open(wireLines);
        QVERIFY(checkout);
        if (pickup) {
            // Choosing in the first card is enough, since the pickup rows have one group. The
            // change asks for a new plan, and the checks below must not read the page before that
            // plan is applied.
            QVERIFY(chooseAddress(checkout->shippingSelectors().first(), pickup));
            QTRY_COMPARE(checkout->appliedPlanCount(), 2);
        }
        QCOMPARE(checkout->findChild<QLabel *>(u"checkoutShippingFeeIncluded"_qs)->text(),
                 catalog().checkoutShippingFeeIncluded(shipping));
        QCOMPARE(totalText(checkout), total);
        QCOMPARE(checkout->findChild<QLabel *>(u"checkoutOrderSummaryTotal"_qs)->text(), total);
        // The same figures read from the model behind the labels, so a label that works out its
        // own amount shows up as a difference between the two sets of checks.
        const OrderMoney money = checkout->money();
        QCOMPARE(PurchaseMoneyFormatter::amount(money.shippingFee()), shipping);
        QCOMPARE(PurchaseMoneyFormatter::amount(money.total()), total);
        QCOMPARE(money.lines(), DecimalAmount::parse(lines).value());
        // The cart bar's subtotal of the same lines.
        QList<porlu::api::CartItemResponse> records;
        for (const Json &line : wireLines)
            records.append(porlu::api::CartItemResponse::fromJson(line).value());
        // The cart side is built from the same wire lines through CartItemResponse. Shipping is
        // left out of the comparison: just the sums of the lines have to match.
        QCOMPARE(cartSelectionMoney(records).lines(), money.lines());
    }

    // The bar counts units as the cart does: two of one product and one of another are three items.
    void theBarCountsUnitsAsTheCartDoes()
    {
        QVERIFY(setUp());
        cannedRoad();
        CheckoutPage *checkout = open({checkoutLine(1, {{"quantity", 2}}), checkoutLine(2)});
        QVERIFY(checkout);
        QCOMPARE(checkout->findChild<QLabel *>(u"checkoutTotalLabel"_qs)->text(), catalog().checkoutItemTotal(3));
    }

    // A delivery option's fee reads as the fee the total includes does: one amount form, cents then currency.
    void deliveryFeesShowTheirCents_data()
    {
        QTest::addColumn<double>("fee");
        QTest::addColumn<QString>("shown");
        // The rows cover an amount that needs a zero (1.9 reads 1.90), one that already has its
        // cents (2.49) and one without any (60 reads 60.00).
        QTest::newRow("1.9") << 1.9 << u"1.90 USDT"_qs;
        QTest::newRow("12.5") << 12.5 << u"12.50 USDT"_qs;
        QTest::newRow("2.49") << 2.49 << u"2.49 USDT"_qs;
        QTest::newRow("whole") << 60.0 << u"60.00 USDT"_qs;
    }
    void deliveryFeesShowTheirCents()
    {
        QFETCH(double, fee);
        QFETCH(QString, shown);
        QVERIFY(setUp());
        cannedRoad();
        // Replaces the plan that cannedRoad() has just set: one line in the group, and a total
        // that follows the fee, for example 5 + 1.9 = 6.9.
        m_server.onJson("POST", "/orders/cart-checkout/plan", plan({planGroup(u"G1"_qs, {1})}, 5 + fee));
        const Json offers = {{"homeDelivery", Json::array({{{"shippingFee", fee},
                                                            {"estimatedDays", 3},
                                                            {"addresses", Json::array({address(7101, true)})}}})}};
        CheckoutPage *checkout = open({checkoutLine(1, {{"shippingOptions", offers}})});
        QVERIFY(checkout);
        QCOMPARE(checkout->shippingSelectors().size(), 1);
        // The line offers one address, so the first card found is the option whose fee is checked.
        auto *card = checkout->shippingSelectors().first()->findChild<ShippingOptionCard *>();
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel *>(u"shippingOptionFee"_qs)->text(), shown);
        QCOMPARE(checkout->shippingFee(), DecimalAmount::from(porlu::api::Number(fee)));
        QCOMPARE(checkout->findChild<QLabel *>(u"checkoutShippingFeeIncluded"_qs)->text(),
                 catalog().checkoutShippingFeeIncluded(shown));
    }

    // A shared card offers the services every line of it is sent by: the second line has no 7-ELEVEN pickup,
    // so the card offers home delivery alone, which the check of each line accepts.
    void aSharedCardOffersWhatEveryLineIsSentBy()
    {
        QVERIFY(setUp());
        cannedRoad();
        const Json homeOnly = {{"homeDelivery", Json::array({{{"shippingFee", 2},
                                                              {"estimatedDays", 3},
                                                              {"addresses", Json::array({address(7101, true)})}}})}};
        CheckoutPage *checkout = open({checkoutLine(1), checkoutLine(2, {{"shippingOptions", homeOnly}})});
        QVERIFY(checkout);
        QCOMPARE(checkout->shippingSelectors().size(), 1);
        const QList<porlu::api::ShippingAddressOption> options =
            checkout->shippingSelectors().first()->getAvailableOptions();
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first().addressId, std::optional<qint64>(7101));
        QVERIFY(!chooseAddress(checkout->shippingSelectors().first(), 7102));
    }

    // ---- blocking

    void blocking_data()
    {
        QTest::addColumn<QByteArray>("itemPreview");
        QTest::addColumn<QByteArray>("cartPreview");
        QTest::addColumn<QByteArray>("checkPlan");
        QTest::addColumn<QString>("message");
        // The answers that pass. Each row spoils one of the three checks, or two where the same
        // reason should be merged, and leaves the rest like these. The checked plan totals 20
        // against 12.5 at opening, so blocking() can tell which plan the page shows afterwards.
        const QByteArray good = checkoutPagePreview(6);
        const QByteArray checked = plan({planGroup(u"G1"_qs, {1, 2})}, 20);
        QTest::newRow("a line's reasons carry its title")
            << checkoutPagePreview(6, {{"canCheckout", false}, {"blockingReasons", Json::array({"Out of stock"})}})
            << groupPreview() << checked << u"• Product 1: Out of stock"_qs;
        // A reason about a line is told with the product's title in front; a reason about the
        // group concerns the whole order and stands alone after the bullet.
        QTest::newRow("a group preview's USDT shortfall has no prefix")
            << good
            << groupPreview(
                   {{"canCheckout", false}, {"blockingReasons", Json::array({"USDT balance 1.00 is short of 12.00"})}})
            << checked << u"• USDT balance 1.00 is short of 12.00"_qs;
        // nullptr sends the flags as JSON null. A group that says neither yes nor no must block,
        // and as it gives no reason the page names the store instead.
        QTest::newRow("a plan group with both flags absent")
            << good << groupPreview()
            << plan({planGroup(u"G1"_qs, {1, 2}, {{"canSubmit", nullptr}, {"canCheckout", nullptr}})}, 20)
            << u"• Mumu cannot be submitted yet"_qs;
        // The blanks in front of the first reason have to be trimmed, or the text after the bullet
        // would not match.
        QTest::newRow("unmergeable reasons")
            << good << groupPreview()
            << plan({planGroup(u"G1"_qs, {1, 2})}, 20,
                    Json::array({{{"cartItemId", 2}, {"reasonMessage", "  Ships from abroad  "}},
                                 {{"cartItemId", 1}, {"reasonMessage", "   "}}}))
            << u"• Ships from abroad"_qs;
        // The flags of this preview are still true: the block comes from the address part alone.
        // The row looks just for the country code, not for the whole sentence.
        QTest::newRow("a delivery country mismatch")
            << checkoutPagePreview(6, {{"address", {{"deliveryEligible", false}, {"requiredDeliveryCountry", "TH"}}}})
            << groupPreview() << checked << u"TH"_qs;
        // The group's preview and the plan say the same of one store's order: one bullet.
        QTest::newRow("one reason from two checks")
            << good
            << groupPreview(
                   {{"canCheckout", false},
                    {"blockingReasons", Json::array({"Kettle cannot be delivered by the chosen delivery method"})}})
            << plan({planGroup(u"G1"_qs, {1, 2},
                               {{"canSubmit", false},
                                {"canCheckout", false},
                                {"blockingReasons",
                                 Json::array({"Kettle cannot be delivered by the chosen delivery method"})}})},
                    20)
            << u"• Kettle cannot be delivered by the chosen delivery method"_qs;
        // The proxy order has no pricingBreakdown, so its price cannot be shown and the payment is
        // stopped although canCheckout is true. In renders() the same kind of order has its
        // breakdown.
        QTest::newRow("a proxy preview without price breakdown")
            << wire({{"canCheckout", true}, {"proxyOrder", {{"sourcePlatform", "COSTCO_TW"}}}}) << groupPreview()
            << checked << catalog().checkoutMissingProxyPriceBreakdown(u"Product 1"_qs);
    }
    void blocking()
    {
        QFETCH(QByteArray, itemPreview);
        QFETCH(QByteArray, cartPreview);
        QFETCH(QByteArray, checkPlan);
        QFETCH(QString, message);
        QVERIFY(setUp());
        cannedRoad(false);
        // Answers queued for one path go out in the order they were added: this one when the page
        // opens, the next one when the check after the click asks for a plan again.
        m_server.enqueue("POST", "/orders/cart-checkout/plan",
                         checkoutPageReply(plan({planGroup(u"G1"_qs, {1, 2})}, 12.5)));
        m_server.enqueue("POST", "/orders/cart-checkout/plan", checkoutPageReply(checkPlan));
        m_server.onJson("POST", "/orders/checkout-preview", itemPreview);
        m_server.onJson("POST", "/orders/cart-checkout/preview", cartPreview);
        QPointer<CheckoutPage> checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        // If the page went on and ordered, it would close and the QPointer would turn null. That
        // ends the wait too, so the next check fails at once instead of after a timeout.
        QTRY_VERIFY(!checkout || blockDialog(checkout));
        QVERIFY(checkout);
        QDialog *dialog = blockDialog(checkout);
        QCOMPARE(dialog->windowTitle(), catalog().checkoutPrePaymentCheckFailed());
        const QStringList lines = dialogLines(dialog);
        // Both lines get the same item preview, so a row may produce a second bullet, for Product
        // 2. Therefore the expected text is looked for among the lines and is not compared with
        // the whole list.
        QVERIFY2(!lines.isEmpty() && lines.join(u'\n').contains(message), qPrintable(lines.join(u'\n')));
        for (const QString &each : lines)
            QVERIFY(each.startsWith(u"• "_qs));
        // Each message once, whichever checks said it.
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
        // A block ends the attempt before anything is ordered.
        QCOMPARE(requestsTo(m_server, "/orders/cart-checkout/submit").size(), 0);
        // Totals from the check's answers; the buyer closes the dialog and may try again.
        QCOMPARE(totalText(checkout), u"20.00 USDT"_qs);
        QPushButton *gotIt = dialog->findChild<QPushButton *>(u"checkoutPrePaymentCheckGotIt"_qs);
        QCOMPARE(gotIt->text(), catalog().gotIt());
        QCOMPARE(gotIt->accessibleName(), catalog().checkoutClosePrePaymentCheckResult());
        QTest::mouseClick(gotIt, Qt::LeftButton);
        QTRY_VERIFY(!blockDialog(checkout));
        QVERIFY(confirmButton(checkout)->isEnabled());
        QVERIFY(!checkout->isPlacingOrder());
    }

    // ---- readiness

    void readiness_data()
    {
        QTest::addColumn<QList<Json>>("lines");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<int>("planStatus");
        QTest::addColumn<QByteArray>("planBody");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QStringList>("issues");
        const QByteArray goodPlan = plan({planGroup(u"G1"_qs, {1})}, 5);
        const QByteArray physical = wire(product(501));
        // The plan answer is held in this row, so the page stays in its loading state for all the
        // checks.
        QTest::newRow("plan loading") << QList<Json>{checkoutLine(1)} << physical << 200 << goodPlan << true
                                      << QStringList{catalog().checkoutPlanLoadingTryAgain()};
        // Status 200 with an empty body is not an error, but there is no plan either, so the page
        // has a message of its own for it.
        QTest::newRow("plan not loaded") << QList<Json>{checkoutLine(1)} << physical << 200 << QByteArray() << false
                                         << QStringList{catalog().checkoutPlanNotLoadedTryAgain()};
        // The error body has both texts; "details" is shown and "message" is not.
        QTest::newRow("plan failed") << QList<Json>{checkoutLine(1)} << physical << 503
                                     << QByteArray(R"({"message":"m","details":"Planner is down"})") << false
                                     << QStringList{u"Planner is down"_qs};
        QTest::newRow("a line without its product")
            << QList<Json>{checkoutLine(1, {{"productId", nullptr}})} << physical << 200 << goodPlan << false
            << QStringList{catalog().checkoutProductMissingInformation(u"Product 1"_qs)};
        QTest::newRow("no option") << QList<Json>{checkoutLine(1, {{"shippingOptions", nullptr}})} << physical << 200
                                   << goodPlan << false
                                   << QStringList{catalog().checkoutProductNoDeliveryMethodSelected(u"Product 1"_qs)};
        // The option exists but cannot be used yet. Its own message is shown after the product's
        // title, in place of the general text about a missing delivery method.
        QTest::newRow("an option needing an address")
            << QList<Json>{checkoutLine(
                   1, {{"shippingOptions",
                        {{"familyMart", Json::array({{{"shippingFee", 1},
                                                      {"needsAddress", true},
                                                      {"message", "Add a FamilyMart store first"}}})}}}})}
            << physical << 200 << goodPlan << false << QStringList{u"Product 1 Add a FamilyMart store first"_qs};
        // The order of the issues matters: the agreements come before the product's fields, and
        // the bar shows the first one.
        QTest::newRow("digital agreements and a field of blanks")
            << QList<Json>{checkoutLine(1)}
            << wire(product(501, true, R"([{"key":"mail","label":"E-mail","required":true}])")) << 200 << goodPlan
            << false
            << QStringList{catalog().checkoutAgreeDataResidencyRequired(),
                           catalog().checkoutAgreeNoRefundAfterProofRequired(),
                           catalog().checkoutDigitalProductRequiresField(u"Product 1"_qs, u"E-mail"_qs)};
    }
    void readiness()
    {
        QFETCH(QList<Json>, lines);
        // Inside this function the name hides the product() helper, so the product bodies are
        // built in the data function.
        QFETCH(QByteArray, product);
        QFETCH(int, planStatus);
        QFETCH(QByteArray, planBody);
        QFETCH(bool, held);
        QFETCH(QStringList, issues);
        QVERIFY(setUp());
        m_server.onJson("GET", "/products/501", product);
        m_server.on("POST", "/orders/cart-checkout/plan", checkoutPageReply(planBody, planStatus, held));
        // A held plan is not applied while the checks run, so that row must not wait for it.
        CheckoutPage *checkout = open(lines, !held);
        QVERIFY(checkout);
        if (held) {
            QVERIFY(m_server.waitForHeldReplies(1));
            QTRY_VERIFY(checkout->isLoadingPlan());
        }
        // The row with a required field gets three blanks typed in. They must not count as an
        // answer, so the field's issue has to stay in the list.
        if (QLineEdit *field = checkout->findChild<QLineEdit *>())
            QTest::keyClicks(field, u"   "_qs);
        QTRY_COMPARE(checkout->collectCheckoutReadinessIssues(), issues);
        // The bar tells how many issues there are and spells out the first one.
        QCOMPARE(readinessText(checkout), catalog().checkoutReadinessIssues(issues.size(), issues.first()));
        QVERIFY(!confirmButton(checkout)->isEnabled());
        // At most the first plan and the one after the selector's own first choice.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/orders/cart-checkout/plan").size() <= 2);
        // Picks out the digital row by its first issue; the other rows end here, as the buyer
        // cannot clear them on this page in the test. It depends on the English texts and on the
        // agreements coming first.
        if (!issues.first().startsWith(u"Agree"_qs))
            return;
        // Ticking both agreements and answering leaves nothing pending.
        for (QCheckBox *box : checkout->findChildren<QCheckBox *>())
            box->click();
        QLineEdit *field = checkout->findChild<QLineEdit *>();
        QVERIFY(field);
        QTest::keyClicks(field, u"me@example.com"_qs);
        QTRY_VERIFY(checkout->collectCheckoutReadinessIssues().isEmpty());
        QVERIFY(confirmButton(checkout)->isEnabled());
    }

    // ---- outcomes

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("checkPlan");
        QTest::addColumn<QByteArray>("submit");
        QTest::addColumn<QList<int>>("orderStatuses"); // per-line submissions when the plan comes back empty
        QTest::addColumn<QByteArray>("itemPreview");
        QTest::addColumn<int>("previewStatus");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("leaves");
        // A plan that can be submitted. Rows with an empty plan instead make the page order line
        // by line through "/orders", and orderStatuses then gives the answer for each line in
        // turn.
        const QByteArray checked = plan({planGroup(u"G1"_qs, {1, 2})}, 12.5);
        const Json order1 = {{"orderId", "SO1"}, {"sellerName", "Mumu"}, {"itemCount", 1}};
        // Blanks around the id are trimmed, and a blank store name is replaced by the word
        // "Order": the toast reads "Order #SO2 1 item".
        const Json order2 = {{"orderId", " SO2 "}, {"sellerName", " "}, {"itemCount", 1}};
        QTest::newRow("success absent with two orders")
            << checked << wire({{"orders", Json::array({order1, order2})}}) << QList<int>() << checkoutPagePreview(6)
            << 200 << u"2 orders created: Mumu #SO1 1 item, Order #SO2 1 item"_qs << true;
        // An explicit false wins even though the answer lists an order. In the row above the flag
        // is missing, and the listed orders are enough to count as success.
        QTest::newRow("success false") << checked << wire({{"success", false}, {"orders", Json::array({order1})}})
                                       << QList<int>() << checkoutPagePreview(6) << 200
                                       << catalog().checkoutOrderCreateFailed(
                                              catalog().checkoutBackendInvalidCheckoutResult())
                                       << false;
        // The opposite case: success is true but no order is named, so there is nothing to show
        // the buyer and it is told as a failure.
        QTest::newRow("no orders") << checked << wire({{"success", true}}) << QList<int>() << checkoutPagePreview(6)
                                   << 200
                                   << catalog().checkoutOrderCreateFailed(catalog().checkoutBackendNoCreatedOrders())
                                   << false;
        // The group has no seller, so it cannot be submitted, and the plan holds no other group.
        QTest::newRow("no submittable group")
            << plan({planGroup(u"G1"_qs, {1, 2}, {{"sellerId", nullptr}})}, 12.5) << QByteArray() << QList<int>()
            << checkoutPagePreview(6) << 200
            << catalog().checkoutOrderCreateFailed(catalog().checkoutBackendPlanNoSubmittableOrders()) << false;
        QTest::newRow("empty plan, one line failing")
            << QByteArray() << QByteArray() << QList<int>{200, 400} << checkoutPagePreview(6) << 200
            << catalog().checkoutPartialOrdersCreated(1, 1, u"Product 2: Sold out"_qs) << true;
        // Nothing was placed, so the page stays. The reasons are joined with a line break, each
        // with its product's title.
        QTest::newRow("empty plan, every line failing")
            << QByteArray() << QByteArray() << QList<int>{400, 400} << checkoutPagePreview(6) << 200
            << catalog().checkoutOrderCreateFailed(u"Product 1: Sold out\nProduct 2: Sold out"_qs) << false;
        QTest::newRow("a preview failing with details")
            << checked << QByteArray() << QList<int>()
            << QByteArray(R"({"code":"X","message":"m","details":"Price changed, look again"})") << 409
            << u"Price changed, look again"_qs << false;
        // A preview without content cannot confirm anything, so it stops the order even with
        // status 200.
        QTest::newRow("an empty preview") << checked << QByteArray() << QList<int>() << QByteArray() << 200
                                          << catalog().checkoutPreviewNoContent() << false;
    }
    void outcomes()
    {
        QFETCH(QByteArray, checkPlan);
        QFETCH(QByteArray, submit);
        QFETCH(QList<int>, orderStatuses);
        QFETCH(QByteArray, itemPreview);
        QFETCH(int, previewStatus);
        QFETCH(QString, toast);
        QFETCH(bool, leaves);
        QVERIFY(setUp());
        cannedRoad(false);
        m_server.enqueue("POST", "/orders/cart-checkout/plan",
                         checkoutPageReply(plan({planGroup(u"G1"_qs, {1, 2})}, 12.5)));
        m_server.enqueue("POST", "/orders/cart-checkout/plan", checkoutPageReply(checkPlan));
        m_server.on("POST", "/orders/checkout-preview", checkoutPageReply(itemPreview, previewStatus));
        m_server.onJson("POST", "/orders/cart-checkout/submit", submit);
        // Queued in the order of the lines, which is the order the page sends them in. A refusal
        // carries "Sold out", a success has no body.
        for (const int status : orderStatuses)
            m_server.enqueue(
                "POST", "/orders",
                checkoutPageReply(status == 200 ? QByteArray() : QByteArray(R"({"message":"Sold out"})"), status));
        CheckoutPage *checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        // When the order succeeds the page is destroyed, so the branch that leaves may look at
        // this guard but must not touch the raw pointer.
        QPointer<CheckoutPage> guard(checkout);
        // The badge still counts the two lines; the server's cart keeps one after any order.
        UserPreferences &preferences = ServiceLocator::instance().get<UserPreferences>();
        preferences.updateCartItemCount(2);
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":1})");
        // Taken after opening, so that reads belonging to the login do not count as the refresh
        // after an order.
        const qsizetype accountReads = requestsTo(m_server, "/auth/me").size();
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QTRY_COMPARE(toastText(), toast);
        if (leaves) {
            QTRY_VERIFY(onOrdersTab());
            QTRY_VERIFY(!guard);
            // Placed orders: the badge shows the cart as the server now has it.
            QTRY_COMPARE(preferences.cartItemCount(), 1);
            QVERIFY(requestsTo(m_server, "/auth/me").size() > accountReads);
        } else {
            // Without an order the cart has not changed: the badge keeps its 2 and the account is
            // not read again, although the server would now answer 1.
            QCOMPARE(preferences.cartItemCount(), 2);
            QCOMPARE(requestsTo(m_server, "/auth/me").size(), accountReads);
            QTRY_VERIFY(!checkout->isPlacingOrder());
            QCOMPARE(page(), checkout);
            // Enabled again unless a readiness issue is left (an empty plan is one).
            QCOMPARE(confirmButton(checkout)->isEnabled(), checkout->collectCheckoutReadinessIssues().isEmpty());
            // Of the rows that stay, the one with an empty plan keeps an issue, because the page
            // is left without a plan; the others are ready again at once.
            QCOMPARE(checkout->collectCheckoutReadinessIssues().isEmpty(), !checkPlan.isEmpty());
            // The checkout is still on top of the two pages beneath it; closingWhilePreviewsRun()
            // shows that the cart is the one directly under it.
            QCOMPARE(router().stack().size(), 3);
        }
        // The whole path is matched, so previews and cart submissions under "/orders/" do not
        // count. With a plan at hand the expected number is zero.
        QCOMPARE(requestsTo(m_server, "/orders").size(), orderStatuses.size());
        if (!orderStatuses.isEmpty())
            QVERIFY(checkoutPageBodyOf(requestsTo(m_server, "/orders").first()).value("remark", Json()).is_null());
    }

    // A submission the server may have carried out although it answered with a failure: the buyer is told the
    // order may have been placed and is offered the orders; the account (the cart badge) and the plan are read
    // again, and the plan's line that left the cart reads in the buyer's words. A refusal stays a refusal.
    void anUnclearSubmitSaysTheOrderMayHaveBeenPlaced_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<bool>("unclear");
        // What makes an outcome unclear is that the answer does not say the order was refused: a
        // 5xx, a success without a body, or no answer. A 400 with its message does say so.
        QTest::newRow("a server error") << 500 << QByteArray(R"({"message":"Internal error"})") << false << true;
        QTest::newRow("a gateway's page") << 502 << QByteArray("<html>Bad gateway</html>") << false << true;
        // Differs from ordering line by line, where outcomes() takes a 200 without a body as a
        // placed order. The cart submission has to name the orders it made.
        QTest::newRow("an answer without a body") << 200 << QByteArray() << false << true;
        QTest::newRow("the connection dropped") << 200 << QByteArray() << true << true;
        QTest::newRow("a refusal") << 400 << QByteArray(R"({"message":"Sold out"})") << false << false;
    }
    void anUnclearSubmitSaysTheOrderMayHaveBeenPlaced()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropped);
        QFETCH(bool, unclear);
        QVERIFY(setUp());
        cannedRoad(false);
        m_server.on("POST", "/orders/cart-checkout/plan", checkoutPageReply(plan({planGroup(u"G1"_qs, {1, 2})}, 12.5)));
        // The server placed the order: its plan no longer finds the lines in the cart.
        const Json gone = Json::array({{{"cartItemId", 1},
                                        {"productId", 501},
                                        {"reasonCode", "CART_ITEM_NOT_FOUND"},
                                        {"reasonMessage", "Cette ligne n'est plus dans le panier"}},
                                       {{"cartItemId", 2},
                                        {"productId", 502},
                                        {"reasonCode", "PRODUCT_NOT_FOUND"},
                                        {"reasonMessage", "Ce produit n'est plus vendu"}}});
        porlu::test::CannedReply submitted = checkoutPageReply(body, status);
        submitted.closeAbruptly = dropped;
        // The toolkit may send a request again on a new connection when the first one closes before any answer.
        porlu::test::CannedReply first = submitted;
        // Holding the first answer stops the page between sending and learning the result, which
        // is when the plan's reply is changed below. A repeated request would get the second,
        // unheld answer, so the test does not hang on it.
        first.held = true;
        m_server.on("POST", "/orders/cart-checkout/submit", first);
        m_server.enqueue("POST", "/orders/cart-checkout/submit", submitted);
        QPointer<CheckoutPage> checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        const qsizetype accountReads = requestsTo(m_server, "/auth/me").size();
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        const qsizetype plansBefore = requestsTo(m_server, "/orders/cart-checkout/plan").size();
        // Changed only now that the check has passed. Set any earlier, the check itself would read
        // a plan without the lines and stop the order before it was sent.
        m_server.on("POST", "/orders/cart-checkout/plan", checkoutPageReply(plan({}, 0, gone)));
        m_server.releaseHeldReplies();
        if (!unclear) {
            QTRY_COMPARE(toastText(), catalog().checkoutOrderCreateFailed(u"Sold out"_qs));
            // A refusal changed nothing on the server, so neither the dialog nor a new read of the
            // account follows.
            QVERIFY(!checkout->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
            QCOMPARE(requestsTo(m_server, "/auth/me").size(), accountReads);
            return;
        }
        QDialog *dialog = nullptr;
        // The assignment inside the condition keeps the dialog from the round that finds it. The
        // extra parentheses mark it as meant.
        QTRY_VERIFY((dialog = checkout->findChild<QDialog *>(u"outcomeUnclearDialog"_qs)));
        QCOMPARE(dialog->windowTitle(), catalog().checkoutOrderNotConfirmedTitle());
        QCOMPARE(dialog->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                 catalog().checkoutOrderMayHaveBeenPlaced());
        QVERIFY(!checkout->isPlacingOrder());
        QTRY_VERIFY(requestsTo(m_server, "/auth/me").size() > accountReads);
        // The plan as the server now has it, each reason in the buyer's words.
        QTRY_COMPARE(requestsTo(m_server, "/orders/cart-checkout/plan").size(), plansBefore + 1);
        QTRY_VERIFY(checkout->findChild<QWidget *>(u"checkoutUnmergeableItems"_qs));
        QStringList reasons;
        for (QLabel *label : checkout->findChildren<QLabel *>(u"checkoutUnmergeableReason"_qs))
            reasons << label->text();
        // The server's sentences are in French while the page is in English. The texts therefore
        // have to be chosen by reasonCode, and passing reasonMessage through would fail here.
        QCOMPARE(reasons,
                 (QStringList{catalog().checkoutLineNoLongerInCart(), catalog().checkoutProductNoLongerOffered()}));
        QCOMPARE(CheckoutPage::collectCheckoutPlanBlockingMessages(checkout->checkoutPlan()), reasons);
        // The line the server bought has left the page; the one it no longer offers stays, said why.
        QCOMPARE(checkout->items().size(), 1);
        QCOMPARE(checkout->items().first().item.id, std::optional<qint64>(2));
        auto *orders = dialog->findChild<QPushButton *>(u"outcomeUnclearCheck"_qs);
        QCOMPARE(orders->text(), catalog().checkoutViewMyOrders());
        QTest::mouseClick(orders, Qt::LeftButton);
        QTRY_VERIFY(onOrdersTab());
        QTRY_VERIFY(!checkout);
    }

    // After an outcome left open the page is the cart as the server has it: the lines it bought are gone, the
    // total follows, and the pay button is there only for what is left. One order placed while another's answer
    // was lost (an empty plan submits line by line) shows the dialog too, and the page stays.
    void anUnclearSubmitLeavesThePageAsTheServerHasIt_data()
    {
        QTest::addColumn<QList<int>>("orderStatuses"); // empty: one cart checkout, answered 502
        QTest::addColumn<QList<int>>("gone");          // the lines the plan read afterwards no longer finds
        QTest::newRow("every line bought") << QList<int>() << QList<int>{1, 2};
        QTest::newRow("one line bought") << QList<int>() << QList<int>{1};
        // The first order is certain and the second is not. The lost answer decides: the buyer
        // sees the dialog, not the toast for a partial success.
        QTest::newRow("one order placed, the other's answer lost") << QList<int>{200, 502} << QList<int>{1, 2};
    }
    void anUnclearSubmitLeavesThePageAsTheServerHasIt()
    {
        QFETCH(QList<int>, orderStatuses);
        QFETCH(QList<int>, gone);
        QVERIFY(setUp());
        cannedRoad(false);
        const bool perLine = !orderStatuses.isEmpty();
        m_server.enqueue("POST", "/orders/cart-checkout/plan",
                         checkoutPageReply(plan({planGroup(u"G1"_qs, {1, 2})}, 12.5)));
        // An empty plan at the check is what sends the page down the line-by-line road; a plan
        // with a group leads to one cart submission.
        m_server.enqueue("POST", "/orders/cart-checkout/plan",
                         checkoutPageReply(perLine ? QByteArray() : plan({planGroup(u"G1"_qs, {1, 2})}, 12.5)));
        if (perLine) {
            m_server.enqueue("POST", "/orders", checkoutPageReply(QByteArray(), orderStatuses[0]));
            // Just the second order's answer is held. Once the server holds a reply, the first
            // order has therefore been answered with 200.
            m_server.enqueue("POST", "/orders", checkoutPageReply("<html>Bad gateway</html>", orderStatuses[1], true));
        } else {
            m_server.on("POST", "/orders/cart-checkout/submit",
                        checkoutPageReply("<html>Bad gateway</html>", 502, true));
        }
        QPointer<CheckoutPage> checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        const QString totalBefore = totalText(checkout);
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        Json unmergeable = Json::array();
        for (const int line : gone)
            unmergeable.push_back(
                {{"cartItemId", line}, {"productId", 500 + line}, {"reasonCode", "CART_ITEM_NOT_FOUND"}});
        const QList<Json> left = gone.size() == 2 ? QList<Json>() : QList<Json>{planGroup(u"G1"_qs, {2})};
        const qsizetype plansBefore = requestsTo(m_server, "/orders/cart-checkout/plan").size();
        m_server.on("POST", "/orders/cart-checkout/plan",
                    checkoutPageReply(plan(left, left.isEmpty() ? 0 : 6, unmergeable)));
        m_server.releaseHeldReplies();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = checkout->findChild<QDialog *>(u"outcomeUnclearDialog"_qs)));
        QCOMPARE(dialog->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                 catalog().checkoutOrderMayHaveBeenPlaced());
        QTRY_COMPARE(requestsTo(m_server, "/orders/cart-checkout/plan").size(), plansBefore + 1);
        // A line named as gone is removed, so two gone lines leave 0 and one leaves 1.
        QTRY_COMPARE(checkout->items().size(), qsizetype(2 - gone.size()));
        QCOMPARE(page(), checkout.data());
        if (left.isEmpty()) {
            // Nothing is left to pay: the empty state, and no pay button.
            QTRY_VERIFY(checkout->findChild<QWidget *>(u"checkoutEmptyStatePanel"_qs));
            QVERIFY(!checkout->bottomBar());
            QTRY_VERIFY(!confirmButton(checkout));
        } else {
            QTRY_VERIFY(!checkout->isLoadingPlan());
            // The total goes from 12.50 to the new plan's 6.00. It is read after loading has
            // ended, as the old amount may still stand until then.
            QVERIFY(totalText(checkout) != totalBefore);
            QCOMPARE(confirmButton(checkout)->isEnabled(), checkout->collectCheckoutReadinessIssues().isEmpty());
        }
        // The page must not send an unclear order again by itself: two requests for two lines, or
        // one for the cart.
        QCOMPARE(requestsTo(m_server, perLine ? "/orders" : "/orders/cart-checkout/submit").size(), perLine ? 2 : 1);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"outcomeUnclearClose"_qs), Qt::LeftButton);
        QTRY_VERIFY(!checkout->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QCOMPARE(page(), checkout.data());
    }

    // A submission that never left (the connection was refused) is a plain failure, safe to try again: no dialog,
    // the lines and the pay button stay. The page talks through a client of its own whose every answer closes its
    // connection, so once the server stops listening the submission finds no connection to reuse.
    void aSubmissionNeverSentIsAPlainFailure()
    {
        QVERIFY(setUp());
        cannedRoad(false);
        // Runs on every way out, also when a check fails after the server was stopped, so the
        // tests that follow find it listening.
        auto relisten = qScopeGuard([this] {
            if (!m_server.isListening())
                m_server.listen();
        });
        // Kept by the test object: the page may outlive this function until cleanup.
        m_ownClient = std::make_unique<porlu::api::ApiClient>(m_server.baseUrl());
        m_ownOrders = std::make_unique<porlu::api::MemberOrdersApi>(*m_ownClient);
        m_ownProducts = std::make_unique<porlu::api::ProductsApi>(*m_ownClient);
        // Done after setUp() and before open(), so that the checkout route builds its page over
        // the test's own APIs. The API members must be filled before the route is opened, because
        // the function reads them at that moment.
        PageRegistry::instance().registerPage<CheckoutRoute>([this](const CheckoutRouteArgs &args, AppRouter &router,
                                                                    QWidget *parent) -> QWidget * {
            return new CheckoutPage(router, CheckoutPageServices{.orders = *m_ownOrders, .products = *m_ownProducts},
                                    CheckoutPage::decodeRouteItems(args.items), parent);
        });
        // "Connection: close" ends the connection after each answer. A kept connection could still
        // carry the submission after the server has stopped listening, and the refusal would not
        // happen.
        const auto closing = [](QByteArray body, bool held = false) {
            porlu::test::CannedReply reply = checkoutPageReply(std::move(body), 200, held);
            reply.headers = {{"Connection", "close"}};
            return reply;
        };
        m_server.on("GET", "/products/501", closing(wire(product(501))));
        m_server.on("GET", "/products/502", closing(wire(product(502))));
        m_server.on("POST", "/orders/cart-checkout/plan", closing(plan({planGroup(u"G1"_qs, {1, 2})}, 12.5)));
        m_server.on("POST", "/orders/checkout-preview", closing(checkoutPagePreview(6)));
        // The last request before the submission.
        m_server.on("POST", "/orders/cart-checkout/preview", closing(groupPreview(), true));
        QPointer<CheckoutPage> checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        // The group preview is held, so everything before the submission is done and the
        // submission is not yet sent. Stopping the server in this gap and then letting the answer
        // go leaves the submission as the first request without a server.
        QVERIFY(m_server.waitForHeldReplies(1));
        m_server.stopListening();
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!checkout->isPlacingOrder());
        // The reason comes from the network layer and is not spelled out here. Building the
        // message with an empty reason gives its fixed beginning, which works because the reason
        // stands at the end.
        QTRY_VERIFY(toastText().startsWith(catalog().checkoutOrderCreateFailed(QString())));
        QVERIFY(!checkout->findChild<QDialog *>(u"outcomeUnclearDialog"_qs));
        QVERIFY(requestsTo(m_server, "/orders/cart-checkout/submit").isEmpty());
        QCOMPARE(checkout->items().size(), 2);
        QVERIFY(confirmButton(checkout)->isEnabled());
        QCOMPARE(page(), checkout.data());
    }

    // An error status from the group preview is a failed request, not a reason to block: the buyer
    // gets a toast with the "details" text, no dialog, and can press the button again.
    void aFailingGroupPreviewIsTold()
    {
        QVERIFY(setUp());
        cannedRoad();
        m_server.on("POST", "/orders/cart-checkout/preview",
                    checkoutPageReply(R"({"message":"m","details":"Merging is paused"})", 503));
        CheckoutPage *checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QTRY_COMPARE(toastText(), u"Merging is paused"_qs);
        QTRY_VERIFY(!checkout->isPlacingOrder());
        QVERIFY(confirmButton(checkout)->isEnabled());
        QCOMPARE(requestsTo(m_server, "/orders/cart-checkout/submit").size(), 0);
    }

    // ---- late answers

    void onlyTheNewestPlanApplies()
    {
        QVERIFY(setUp());
        cannedRoad(false);
        // The three plans total 5, 1 and 2, so the amount on the page tells which of them was
        // applied.
        m_server.enqueue("POST", "/orders/cart-checkout/plan", checkoutPageReply(plan({planGroup(u"G1"_qs, {1})}, 5)));
        // The first change's answer comes late, after the second's.
        m_server.enqueue("POST", "/orders/cart-checkout/plan",
                         checkoutPageReply(plan({planGroup(u"G1"_qs, {1})}, 1), 200, true));
        m_server.enqueue("POST", "/orders/cart-checkout/plan", checkoutPageReply(plan({planGroup(u"G1"_qs, {1})}, 2)));
        CheckoutPage *checkout = open({checkoutLine(1)});
        QVERIFY(checkout);
        QVERIFY(chooseAddress(checkout->shippingSelectors().first(), 7102));
        QVERIFY(m_server.waitForRequests(3));
        QVERIFY(chooseAddress(checkout->shippingSelectors().first(), 7101));
        // Two applied out of three sent: the opening plan and the newest one. The held answer,
        // with a total of 1, is still on the server.
        QTRY_COMPARE(checkout->appliedPlanCount(), 2);
        QCOMPARE(totalText(checkout), u"2.00 USDT"_qs);
        // The overtaken answer arrives and changes nothing.
        porlu::test::ApiReplies replies;
        // The reply watcher above is created before the release, or the late answer could come in
        // before anyone was looking for it.
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/orders/cart-checkout/plan"));
        QCOMPARE(checkout->appliedPlanCount(), 2);
        QVERIFY(!checkout->isLoadingPlan());
        QCOMPARE(totalText(checkout), u"2.00 USDT"_qs);
        QVERIFY(checkoutPageBodyOf(requestsTo(m_server, "/orders/cart-checkout/plan").last())["addressId"]
                == Json(7101));
    }

    // Leaving the page in the middle of the check has to end the attempt: the answers that come in
    // later find no page, and there must be no toast, no submission and no change of route.
    void closingWhilePreviewsRun()
    {
        QVERIFY(setUp());
        cannedRoad();
        m_server.on("POST", "/orders/checkout-preview", checkoutPageReply(checkoutPagePreview(6), 200, true));
        CheckoutPage *checkout = open({checkoutLine(1), checkoutLine(2)});
        QVERIFY(checkout);
        QPointer<CheckoutPage> guard(checkout);
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(checkout->isPlacingOrder());
        QVERIFY(checkout->findChild<QWidget *>(u"checkoutLoadingIndicator"_qs)->isVisible());
        QVERIFY(router().pop());
        QTRY_VERIFY(!guard);
        porlu::test::ApiReplies replies;
        // The number of held answers is read before they are released, since it is the number that
        // has to arrive.
        int released = m_server.heldReplies();
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/orders/checkout-preview", released));
        // A preview that followed the first is answered too, and nothing goes out after it.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // Another preview may have been sent and held in the meantime. The watcher counts all
        // replies since it was made, so the new ones are added to the earlier number.
        released += m_server.heldReplies();
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/orders/checkout-preview", released));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(toastText(), QString());
        QCOMPARE(router().stack().size(), 2);
        QCOMPARE(router().stack().last().data.name(), CartRoute::name);
        QCOMPARE(requestsTo(m_server, "/orders/cart-checkout/submit").size(), 0);
    }

    // ---- the bar and the empty state

    // Every card of the page keeps its contents 16 inside its edges, as the program's other cards do.
    void theCardsHaveTheirInnerPadding()
    {
        QVERIFY(setUp());
        // A digital product, so that the card with the digital terms is on the page and can be
        // measured with the others.
        m_server.onJson("GET", "/products/501", wire(product(501, true)));
        m_server.onJson("POST", "/orders/cart-checkout/plan", plan({planGroup(u"G1"_qs, {1})}, 5));
        CheckoutPage *checkout = open({checkoutLine(1)});
        QVERIFY(checkout);
        const QStringList names = {u"checkoutProductList"_qs, checkoutShippingCardKey(u"G1"_qs),
                                   u"checkoutDigitalTerms"_qs, u"checkoutOrderSummary"_qs};
        for (const QString &name : names) {
            auto *card = checkout->findChild<FrontstageCard *>(name);
            QVERIFY2(card, qPrintable(name));
            // A card has no usable geometry until it has been laid out, so the test waits for its
            // content to have a width.
            QTRY_VERIFY(card->isVisible() && card->child()->width() > 0);
            const QRect inside = card->child()->geometry();
            const QRect edges = card->rect();
            // QRect's right() and bottom() are one less than left + width and top + height. Both
            // rectangles are read the same way, so the differences are the true margins.
            QVERIFY2(inside.left() - edges.left() >= 16 && inside.top() - edges.top() >= 16
                         && edges.right() - inside.right() >= 16 && edges.bottom() - inside.bottom() >= 16,
                     qPrintable(u"%1: %2,%3 %4x%5 in %6x%7"_qs.arg(name)
                                    .arg(inside.left())
                                    .arg(inside.top())
                                    .arg(inside.width())
                                    .arg(inside.height())
                                    .arg(edges.width())
                                    .arg(edges.height())));
            // An upper limit as well: 16 to 18 passes, while a padding applied twice, 32, does
            // not.
            QVERIFY(inside.left() - edges.left() <= 18);
        }
    }

    // The two widths on either side of the switch: 419 still stacks the bar in a column, 420 is
    // the first width with a row.
    void barLayouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        QTest::newRow("419") << 419 << u"checkoutBottomBarColumn"_qs;
        QTest::newRow("420") << 420 << u"checkoutBottomBarRow"_qs;
    }
    void barLayouts()
    {
        QFETCH(int, width);
        QFETCH(QString, layout);
        int placed = 0;
        // The bar is tested without a page or router. Its callback counts the clicks, and the
        // counter is declared first so that it outlives the bar.
        CheckoutBottomBar bar([&placed] { ++placed; });
        bar.setData({.total = DecimalAmount(7), .shippingFee = DecimalAmount(), .itemCount = 0, .readinessIssues = {}});
        bar.resize(width, 160);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(bar.findChild<QBoxLayout *>(layout));
        QCOMPARE(bar.isRowLayout(), width >= 420);
        // With no items to count the label falls back to the plain word for a total, and a fee of
        // zero hides its line instead of showing 0.00.
        QCOMPARE(bar.findChild<QLabel *>(u"checkoutTotalLabel"_qs)->text(), catalog().productImportStatTotal());
        QVERIFY(bar.findChild<QLabel *>(u"checkoutShippingFeeIncluded"_qs)->isHidden());
        QPushButton *button = bar.confirmButton();
        QVERIFY(button->width() >= 144 && button->height() >= 44);
        // In a column the button stretches over more than half of the bar; in a row just the
        // minimum size of 144 by 44 is required.
        if (width < 420)
            QVERIFY(button->width() > width / 2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(placed, 1);
        // There is no readiness issue here, so loading alone has to disable the button.
        bar.setData({.total = DecimalAmount(7), .isLoading = true, .itemCount = 2, .readinessIssues = {}});
        QVERIFY(!button->isEnabled());
        QCOMPARE(bar.findChild<QLabel *>(u"checkoutTotalLabel"_qs)->text(), catalog().checkoutItemTotal(2));
    }

    void emptyState_data()
    {
        QTest::addColumn<QList<Json>>("lines");
        QTest::newRow("no lines") << QList<Json>();
        // Neither an array nor a plain string is a cart line. Such entries are dropped when the
        // route is decoded, and a page left with none behaves as if it had been opened empty.
        QTest::newRow("lines that do not decode") << QList<Json>{Json::array({1, 2}), Json("a line")};
    }
    void emptyState()
    {
        QFETCH(QList<Json>, lines);
        QVERIFY(setUp());
        CheckoutPage *checkout = open(lines, false);
        QVERIFY(checkout);
        QVERIFY(checkout->findChild<QWidget *>(u"checkoutEmptyStatePanel"_qs));
        QVERIFY(!checkout->findChild<CheckoutBottomBar *>());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // An empty page has nothing to look up or to plan, so it must not ask the server for
        // products or for a plan.
        QCOMPARE(paths(), QStringList());
        QTest::mouseClick(checkout->findChild<QPushButton *>(u"checkoutEmptyBackButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(router().stack().last().data.name(), CartRoute::name);
    }

    // ---- renders

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Four rows, each theme at each width: 400 is below the bar's limit of 420 and 1000 is
        // above it.
        for (const bool dark : {false, true})
            for (const int width : {400, 1000})
                QTest::newRow(qPrintable(u"%1 %2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width))) << dark << width;
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is set before setUp(), so the widgets are built with it from the start.
        // cleanup() puts the light one back.
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QVERIFY(setUp(width));
        m_server.onJson("GET", "/products/501", wire(product(501, true)));
        m_server.onJson("GET", "/products/502", wire(product(502)));
        m_server.onJson("GET", "/products/503", wire(product(503)));
        m_server.onJson("POST", "/orders/cart-checkout/plan",
                        plan({planGroup(u"D1"_qs, {1}), planGroup(u"P1"_qs, {2, 3})}, 31.4));
        // The previews carry a quote to show and also a reason that blocks. Without the reason the
        // check would pass, the order would be submitted and the page would be gone before its
        // picture was taken.
        m_server.onJson(
            "POST", "/orders/checkout-preview",
            checkoutPagePreview(
                10.5, {{"canCheckout", false},
                       {"blockingReasons", Json::array({"The quote expires soon"})},
                       {"proxyOrder",
                        {{"sourcePlatform", "COSTCO_TW"},
                         {"pricingBreakdown", {{"externalPlatform", "COSTCO_TW"}, {"expectedTotalCost", 9.8}}}}}}));
        m_server.onJson("POST", "/orders/cart-checkout/preview", groupPreview());
        CheckoutPage *checkout = open({checkoutLine(1), checkoutLine(2), checkoutLine(3)});
        QVERIFY(checkout);
        QCOMPARE(kitIsDark(checkout), dark);
        QVERIFY(checkout->findChild<QWidget *>(u"checkoutDigitalTerms"_qs));
        QCOMPARE(checkout->shippingSelectors().size(), 2);
        // The check's quotes show under the lines once the buyer has confirmed.
        for (QCheckBox *box : checkout->findChildren<QCheckBox *>())
            box->click();
        QTRY_VERIFY(confirmButton(checkout)->isEnabled());
        QTest::mouseClick(confirmButton(checkout), Qt::LeftButton);
        QTRY_VERIFY(blockDialog(checkout));
        blockDialog(checkout)->accept();
        QTRY_VERIFY(!blockDialog(checkout));
        // A short pause after the dialog has gone, so that pending layout and painting are done
        // before the view is grabbed.
        QTest::qWait(50);
        // The picture is saved for looking at and is not compared with a stored one. grab() works
        // in device pixels, so the width check at the end holds at a device pixel ratio of 1.
        const QImage image = m_view->grab().toImage();
        const QString file =
            QDir(m_renders).filePath(u"checkout_%1_%2.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width));
        QVERIFY(image.save(file));
        QCOMPARE(image.width(), width);
    }
};

// The class with Q_OBJECT stands in this source file and not in a header, so its generated moc
// file has to be included after it.
QTEST_MAIN(CheckoutPageTest)
#include "tst_checkout_page.moc"
