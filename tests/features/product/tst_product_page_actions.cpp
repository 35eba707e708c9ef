// The product page's buying actions offscreen against the fake marketplace server: one unit to the server
// cart or the guest cart with the badge and the flight, the sign-in refusal and the waiting toast, buy now
// through the purchase overlay into the confirmation route, contacting the seller with prepared messages,
// back to the right list, and a creator subscription's access, contents, subscribing and content dialog.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/favorite_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_services.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/features.h"
#include "features/product/presentation/pages/product_detail/product_action_panels.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/widgets/product_bottom_action_bar.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"

#include "porlu/api/api/creator_content_controller_api.h"
#include "porlu/api/api/creator_subscription_controller_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

#include "test_metatypes.h"

namespace {

constexpr qint64 kBuyer = 1001;
constexpr qint64 kSeller = 1002;

// The kettle the page opens: 890 TWD, 28.90 USDT.
Json productPageActionsProductJson(qint64 id, porlu::test::WireKeys keys = {})
{
    return porlu::test::ProductWire(id)
        .title("Pour-over kettle")
        .description("A kettle.")
        .price(890)
        .priceUsdt(28.9)
        .with(keys);
}

CannedReply productPageActionsReply(const Json &json, int status = 200, bool held = false)
{
    CannedReply canned;
    canned.status = status;
    canned.body = QByteArray::fromStdString(json.dump());
    canned.held = held;
    return canned;
}

QByteArray path(qint64 id)
{
    return "/products/" + QByteArray::number(id);
}

Json contentsPage(std::initializer_list<Json> contents = {})
{
    Json list = Json::array();
    for (const Json &content : contents)
        list.push_back(content);
    return Json{{"content", list}, {"number", 0}, {"size", 20}, {"last", true}};
}

class RecordingPresenter final : public IErrorPresenter
{
public:
    QStringList errors;
    QStringList successes;
    void showError(QString text, int) override { errors << text; }
    void showSuccess(QString text, int) override { successes << text; }
};

QStringList productPageActionsLabelTexts(QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

QCoro::Task<> openProduct(AppRouter *router)
{
    co_await router->push(UserProductDetailRoute(5001));
}

} // namespace

class ProductPageActionsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    porlu::test::RecordingGuestCart m_guestCart;
    RecordingPresenter m_presenter;
    std::unique_ptr<QWidget> m_window;
    MemoryKeyValueStore m_favoritesStore;
    std::unique_ptr<FavoriteService> m_favorites;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }
    UserPreferences &preferences() { return locator().get<UserPreferences>(); }

    // The program's services over the fake server; a signed-in buyer has a token and the user id.
    bool start(bool signedIn, qint64 userId = kBuyer, const QString &role = u"USER"_qs)
    {
        QHash<QString, QString> secrets;
        if (signedIn)
            secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(userId, 3600, role));
        if (!m_harness.setUp(m_server, secrets))
            return false;
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        if (signedIn && !runTask(preferences().setUserId(userId)).ok())
            return false;
        m_guestCart = porlu::test::RecordingGuestCart();
        m_favorites = std::make_unique<FavoriteService>(m_favoritesStore);
        ErrorDisplayHelper::setPresenter(&m_presenter);
        ErrorDisplayHelper::clearRecentMessages();
        m_presenter.errors.clear();
        m_presenter.successes.clear();
        porlu::core::QuickMessageStore::instance().removeQuickMessages(kSeller);
        QList<PageRouteInfo> home;
        home.append(UserHomeRoute());
        if (!runTask(router().replaceAll(home)).ok())
            return false;
        m_server.clearRequests();
        return true;
    }

    UserProductDetailPageServices services()
    {
        KitServices kit = locator().get<KitServices>();
        kit.guestCart = [this]() -> IGuestCartService * { return &m_guestCart; };
        return UserProductDetailPageServices{
            .products = locator().get<porlu::api::ProductsApi>(),
            .preferences = preferences(),
            .favorites = *m_favorites,
            .recommendations = porlu::test::productRecommendations(),
            .tokens = nullptr,
            .kit = kit,
            .cartApi = &locator().get<porlu::api::DefaultApi>(),
            .auth = locator().tryGet<IAuthService>(),
            .creatorSubscriptions = &locator().get<porlu::api::CreatorSubscriptionControllerApi>(),
            .creatorContents = &locator().get<porlu::api::CreatorContentControllerApi>(),
        };
    }

    UserProductDetailPage *openPage(qint64 id, int width = 600, bool fromSellerManagement = false)
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new UserProductDetailPage(router(), id, fromSellerManagement, services());
        layout->addWidget(page);
        m_window->resize(width, 800);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return page;
    }

    static bool shown(UserProductDetailPage *page)
    {
        return page && page->finishedLoads() > 0 && page->state().product;
    }

    ProductActionButton *actionButton(UserProductDetailPage *page, const QString &key)
    {
        return page->findChild<ProductActionButton *>(key);
    }

    QList<porlu::test::RecordedRequest> cartAdds() const { return requestsTo(m_server, "/cart/add"); }

    QString sentSku() const
    {
        const Json body = porlu::api::tryParseJson(cartAdds().value(0).body).value_or(Json());
        return body.is_object() && body.contains("sku") && body["sku"].is_string()
                   ? QString::fromStdString(body["sku"].get<std::string>())
                   : u"(none)"_qs;
    }

    int badge(UserProductDetailPage *page) const
    {
        return qobject_cast<CartButton *>(page->cartButton())->badge()->count();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/products/recommendations", R"({"scene":"DETAIL","items":[]})");
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":9})");
        m_server.onJson("POST", "/cart/add", R"({"id":91,"productId":5001,"quantity":1})");
    }

    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        m_window.reset();
        QTest::qWait(20);
        ErrorDisplayHelper::setPresenter(nullptr);
        m_harness.tearDown(50);
        m_favorites.reset();
    }

    // ---- add to cart ----

    void signedInAddsTheFirstSku_data()
    {
        QTest::addColumn<Json>("skus");
        QTest::addColumn<QString>("sku");
        QTest::newRow("several SKUs: the first") << porlu::test::skus({"Natural", "Grey", "Black"}) << u"Natural"_qs;
        QTest::newRow("no SKUs: the product id") << Json() << u"5001"_qs;
    }
    void signedInAddsTheFirstSku()
    {
        QFETCH(Json, skus);
        QFETCH(QString, sku);
        QVERIFY(start(true));
        m_server.on(
            "GET", path(5001),
            productPageActionsReply(productPageActionsProductJson(5001, {{"skus", skus}, {"viewerLoggedIn", true}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(shown(page));
        preferences().updateCartItemCount(4);
        // The refreshed account waits at the server: first the count rises by one.
        m_server.on(
            "GET", "/auth/me",
            productPageActionsReply(Json{{"id", kBuyer}, {"username", "buyer"}, {"role", "USER"}, {"cartItemCount", 9}}, 200, true));
        QTest::mouseClick(actionButton(page, u"addToCartButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(cartAdds().size(), 1);
        QCOMPARE(sentSku(), sku);
        QTRY_COMPARE(m_presenter.successes, QStringList{u"Added to cart"_qs});
        QCOMPARE(preferences().cartItemCount(), 5);
        QCOMPARE(badge(page), 5);
        QVERIFY(page->addToCartAnimation()->isAnimating());
        QVERIFY(!page->state().isAddingToCart);
        QVERIFY(m_server.waitForHeldReplies(1));
        m_server.releaseHeldReplies();
        QTRY_COMPARE(preferences().cartItemCount(), 9);
        QCOMPARE(badge(page), 9);
    }

    void aGuestFillsTheGuestCart()
    {
        QVERIFY(start(false));
        m_server.on("GET", path(5001),
                    productPageActionsReply(
                        productPageActionsProductJson(5001, {{"skus", porlu::test::skus({"Natural", "Grey"})}})));
        m_guestCart.count = 2;
        UserProductDetailPage *page = openPage(5001, 1100);
        QTRY_VERIFY(shown(page));
        QTest::mouseClick(actionButton(page, u"desktopAddToCartButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_presenter.successes, QStringList{u"Added to cart"_qs});
        QCOMPARE(m_guestCart.added.size(), 1);
        QCOMPARE(m_guestCart.added.first().first, 5001);
        QCOMPARE(m_guestCart.added.first().second, (QMap<QString, QString>{{u"SKU"_qs, u"Natural"_qs}}));
        QCOMPARE(m_guestCart.count, 3);
        QCOMPARE(preferences().cartItemCount(), 3);
        QCOMPARE(badge(page), 3);
        QVERIFY(page->addToCartAnimation()->isAnimating());
        QVERIFY(cartAdds().isEmpty());
    }

    void aRefusedTokenAsksToSignIn()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(5001),
                    productPageActionsReply(productPageActionsProductJson(5001, {{"viewerLoggedIn", true}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(shown(page));
        m_server.on("POST", "/cart/add", productPageActionsReply(Json{{"message", "Unauthorized"}}, 401));
        const int before = preferences().cartItemCount();
        QTest::mouseClick(actionButton(page, u"addToCartButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        QCOMPARE(AppToast::current(page)->message(), u"Please sign in before add to cart"_qs);
        QVERIFY(m_presenter.successes.isEmpty());
        QVERIFY(m_presenter.errors.isEmpty());
        QVERIFY(!page->state().isAddingToCart);
        QVERIFY(!actionButton(page, u"addToCartButton"_qs)->isLoading());
        QVERIFY(actionButton(page, u"addToCartButton"_qs)->isEnabled());
        QCOMPARE(preferences().cartItemCount(), before);
    }

    void aPressWhileBusyOnlyAsksToWait_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("key");
        QTest::newRow("bottom bar") << 600 << u"addToCartButton"_qs;
        QTest::newRow("desktop panel") << 1100 << u"desktopAddToCartButton"_qs;
    }
    void aPressWhileBusyOnlyAsksToWait()
    {
        QFETCH(int, width);
        QFETCH(QString, key);
        QVERIFY(start(true));
        m_server.on("GET", path(5001),
                    productPageActionsReply(productPageActionsProductJson(5001, {{"viewerLoggedIn", true}})));
        UserProductDetailPage *page = openPage(5001, width);
        QTRY_VERIFY(shown(page));
        m_server.on("POST", "/cart/add", productPageActionsReply(Json{{"id", 91}}, 200, true));
        QTest::mouseClick(actionButton(page, key), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->state().isAddingToCart);
        ProductActionButton *busy = actionButton(page, key);
        QVERIFY(busy->isLoading());
        QVERIFY(busy->isEnabled());
        QTest::mouseClick(busy, Qt::LeftButton);
        QVERIFY(AppToast::current(page));
        QCOMPARE(AppToast::current(page)->kind(), ToastKind::info);
        QCOMPARE(AppToast::current(page)->message(), u"Adding to cart, please wait..."_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(cartAdds().size(), 1);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->state().isAddingToCart);
        QVERIFY(!actionButton(page, key)->isLoading());
        QCOMPARE(m_presenter.successes.size(), 1);
    }

    void closingThePageDuringAnAddLeavesNothing()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(5001),
                    productPageActionsReply(productPageActionsProductJson(5001, {{"viewerLoggedIn", true}})));
        QPointer<UserProductDetailPage> page = openPage(5001);
        QTRY_VERIFY(shown(page));
        m_server.on("POST", "/cart/add", productPageActionsReply(Json{{"id", 91}}, 200, true));
        const int before = preferences().cartItemCount();
        QTest::mouseClick(actionButton(page, u"addToCartButton"_qs), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        m_window.reset();
        QTRY_VERIFY(!page);
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/cart/add"));
        QVERIFY(m_presenter.successes.isEmpty());
        QCOMPARE(preferences().cartItemCount(), before);
    }

    // ---- buy now ----

    void buyNowSignedOut_data()
    {
        QTest::addColumn<bool>("viewerSaysGuest");
        QTest::newRow("viewerLoggedIn false: sign-in page at once") << true;
        QTest::newRow("viewerLoggedIn absent, no token: the sign-in toast") << false;
    }
    void buyNowSignedOut()
    {
        QFETCH(bool, viewerSaysGuest);
        QVERIFY(start(false));
        m_server.on("GET", path(5001),
                    productPageActionsReply(productPageActionsProductJson(
                        5001, {{"viewerLoggedIn", viewerSaysGuest ? Json(false) : Json()}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(shown(page));
        QTest::mouseClick(actionButton(page, u"buyNowButton"_qs), Qt::LeftButton);
        if (viewerSaysGuest) {
            QTRY_COMPARE(porlu::test::currentPath(), u"/login"_qs);
            QVERIFY(!AppToast::current(page));
        } else {
            QTRY_VERIFY(AppToast::current(page));
            QCOMPARE(AppToast::current(page)->message(), u"Please sign in before Buy"_qs);
            QCOMPARE(porlu::test::currentPath(), u"/home"_qs);
        }
        QVERIFY(!page->purchaseOverlay());
        QVERIFY(!m_window->findChild<BottomSheetOverlay *>());
    }

    void buyNowThroughTheOverlay()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(5001),
                    productPageActionsReply(productPageActionsProductJson(
                        5001, {{"viewerLoggedIn", true}, {"skus", porlu::test::skus({"A", "B"})}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(shown(page));
        QTest::mouseClick(actionButton(page, u"buyNowButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(page->purchaseOverlay());
        BottomSheetOverlay *overlay = page->purchaseOverlay();
        QCOMPARE(overlay->style().scrimOpacity, 0.1);
        QCOMPARE(overlay->maxHeightFraction(), 0.8);
        auto *popup = overlay->findChild<PurchaseConfirmPopup *>();
        QVERIFY(popup && !popup->isAddToCart());
        QCOMPARE(popup->selectedSku(), (QMap<QString, QString>{{u"SKU"_qs, u"A"_qs}}));
        QVERIFY(popup->height() <= int(m_window->height() * 0.8) + 1);
        // A click on the backdrop closes it and nothing else happens.
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!page->purchaseOverlay());
        QCOMPARE(porlu::test::currentPath(), u"/home"_qs);

        QTest::mouseClick(actionButton(page, u"buyNowButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(page->purchaseOverlay());
        overlay = page->purchaseOverlay();
        QTest::mouseClick(overlay->findChild<QPushButton *>(u"purchaseSkuChip_B"_qs), Qt::LeftButton);
        auto *plus = overlay->findChild<QToolButton *>(u"purchaseQuantityPlus"_qs);
        QTest::mouseClick(plus, Qt::LeftButton);
        QTest::mouseClick(plus, Qt::LeftButton);
        QTest::mouseClick(overlay->findChild<QPushButton *>(u"purchaseConfirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/purchase-confirm"_qs);
        const auto *args =
            dynamic_cast<const ProductPurchaseConfirmRouteArgs *>(router().stack().last().data.route.args().get());
        QVERIFY(args);
        QCOMPARE(args->quantity, 3);
        QCOMPARE(args->selectedSku, (QMap<QString, QString>{{u"SKU"_qs, u"B"_qs}}));
        QCOMPARE(args->product.at("id").get<qint64>(), 5001);
        QCOMPARE(args->product.at("title").get<std::string>(), std::string("Pour-over kettle"));
        QTRY_VERIFY(!page->purchaseOverlay());
    }

    // ---- contact ----

    void contactTheSeller_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("another buyer") << true << kBuyer << u"Pour-over kettle"_qs << u"/chat/new/1002"_qs << QString();
        QTest::newRow("an empty title: no product") << true << kBuyer << QString() << u"/chat/new/1002"_qs << QString();
        QTest::newRow("one's own product")
            << true << kSeller << u"Pour-over kettle"_qs << u"/home"_qs << u"You cannot chat with yourself"_qs;
        QTest::newRow("a guest") << false << kBuyer << u"Pour-over kettle"_qs << u"/home"_qs << QString();
    }
    void contactTheSeller()
    {
        QFETCH(bool, signedIn);
        QFETCH(qint64, userId);
        QFETCH(QString, title);
        QFETCH(QString, path);
        QFETCH(QString, error);
        QVERIFY(start(signedIn, userId));
        m_server.on(
            "GET", ::path(5001),
            productPageActionsReply(productPageActionsProductJson(
                5001, {{"title", title.toStdString()}, {"viewerLoggedIn", signedIn ? Json(true) : Json(false)}})));
        UserProductDetailPage *page = openPage(5001);
        QTRY_VERIFY(shown(page));
        QCOMPARE(page->canContactSeller(), userId != kSeller);
        QCOMPARE(actionButton(page, u"contactSellerButton"_qs) != nullptr, userId != kSeller);
        runTask(page->handleContact());
        QTRY_COMPARE(porlu::test::currentPath(), path);
        const auto &store = porlu::core::QuickMessageStore::instance();
        if (path.startsWith(u"/chat")) {
            QCOMPARE(*store.getQuickMessages(kSeller),
                     (QStringList{u"Hi, I would like to ask a question."_qs, u"Is this product still available?"_qs,
                                  u"Is the price negotiable?"_qs, u"When can this be shipped?"_qs,
                                  u"Could you send more product photos?"_qs}));
            if (title.isEmpty()) {
                QVERIFY(!store.getProductInfo(kSeller));
            } else {
                QCOMPARE(store.getProductInfo(kSeller)->productId, 5001);
                QCOMPARE(store.getProductInfo(kSeller)->productName, title);
            }
        } else {
            QVERIFY(!store.getQuickMessages(kSeller));
        }
        QCOMPARE(m_presenter.errors, error.isEmpty() ? QStringList() : QStringList{error});
        if (!signedIn) {
            QVERIFY(AppToast::current(page));
            QCOMPARE(AppToast::current(page)->message(), u"Please sign in before Contact Seller"_qs);
        }
    }

    // ---- back ----

    void backGoesToTheRightList_data()
    {
        QTest::addColumn<bool>("fromSellerManagement");
        QTest::addColumn<QString>("path");
        QTest::newRow("seller management") << true << u"/seller"_qs;
        QTest::newRow("buyer") << false << u"/home"_qs;
    }
    void backGoesToTheRightList()
    {
        QFETCH(bool, fromSellerManagement);
        QFETCH(QString, path);
        QVERIFY(start(true, kSeller, u"SELLER"_qs));
        // The page lies on the buyer home, as opened from a list.
        startDetached(openProduct(&router()), u"open"_qs);
        QTRY_COMPARE(router().stack().size(), 2);
        m_server.on("GET", ::path(5001),
                    productPageActionsReply(productPageActionsProductJson(5001, {{"viewerLoggedIn", true}})));
        UserProductDetailPage *page = openPage(5001, 600, fromSellerManagement);
        QTRY_VERIFY(shown(page));
        page->handleBackNavigation();
        QTRY_VERIFY(porlu::test::currentPath().startsWith(path));
        QCOMPARE(router().stack().size(), fromSellerManagement ? 2 : 1);
        const PageRouteInfo &top = router().stack().last().data.route;
        if (fromSellerManagement) {
            QCOMPARE(top.routeName(), u"SellerHomeRoute"_qs);
            QCOMPARE(top.queryParams().value(u"tab"_qs).toString(), u"products"_qs);
        } else {
            const auto *args = dynamic_cast<const UserHomeRouteArgs *>(top.args().get());
            QVERIFY(args);
            QCOMPARE(args->initialTab, std::optional<UnifiedTabType>(UnifiedTabType::product));
        }
    }

    // ---- creator subscription ----

    void aFailedAccessStillListsTheContents()
    {
        QVERIFY(start(false));
        m_server.on(
            "GET", path(6001),
            productPageActionsReply(productPageActionsProductJson(6001, {{"productType", "CREATOR_SUBSCRIPTION"}})));
        m_server.on("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"message", "Sign in"}}, 401));
        m_server.on("GET", "/creator-contents",
                    productPageActionsReply(contentsPage({{{"id", 1}, {"title", "One"}}, {{"id", 2}, {"title", "Two"}}})));
        UserProductDetailPage *page = openPage(6001);
        QTRY_VERIFY(shown(page));
        QSignalSpy finished(page, &UserProductDetailPage::creatorExtrasFinished);
        QTRY_VERIFY(!page->isLoadingCreatorContents() && page->creatorContents().size() == 2);
        QVERIFY(!page->creatorContentError());
        QVERIFY(!page->creatorAccess());
        QCOMPARE(page->creatorContentSection()->tiles().size(), 2);
        const auto request = requestsTo(m_server, "/creator-contents").first();
        QVERIFY2(request.query.contains("productId=6001"), request.query.constData());
        QVERIFY2(request.query.contains("pageable=Pageable%5Bpage%3D0%2C+size%3D20%2C+sort%3D%5B%5D%5D"),
                 request.query.constData());
        QCOMPARE(actionButton(page, u"creatorSubscribeButton"_qs)->label(), u"Subscribe"_qs);
    }

    void aShortWalletOffersTheDeposit()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(6001),
                    productPageActionsReply(productPageActionsProductJson(
                        6001, {{"productType", "CREATOR_SUBSCRIPTION"}, {"viewerLoggedIn", true}})));
        m_server.on("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"hasAccess", false}}));
        m_server.on("GET", "/creator-contents", productPageActionsReply(contentsPage()));
        m_server.on("POST", "/creator-subscriptions/products/6001/subscribe",
                    productPageActionsReply(Json{{"message", "Wallet balance is too low"}}, 400));
        UserProductDetailPage *page = openPage(6001);
        QTRY_VERIFY(shown(page) && !page->isLoadingCreatorContents());
        QTest::mouseClick(actionButton(page, u"creatorSubscribeButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        AppToastWidget *toast = AppToast::current(page);
        QCOMPARE(toast->kind(), ToastKind::warning);
        QCOMPARE(toast->message(), u"Insufficient wallet balance. Deposit funds before subscribing."_qs);
        QVERIFY(m_presenter.errors.isEmpty());
        QTest::qWait(50);
        QCOMPARE(porlu::test::currentPath(), u"/home"_qs);
        QPushButton *deposit = nullptr;
        for (QPushButton *button : toast->findChildren<QPushButton *>()) {
            if (button->text() == u"Deposit"_qs)
                deposit = button;
        }
        QVERIFY(deposit);
        QTest::mouseClick(deposit, Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/wallet/deposit"_qs);
        QTRY_VERIFY(!page->isSubscribing());
    }

    // A subscription whose answer is lost may have been charged: the dialog says so and offers the history, and
    // the button stays busy until the access is read again, then shows what the server says.
    void aSubscriptionWhoseAnswerIsLost_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("the server took it") << true;
        QTest::newRow("the server did not") << false;
    }
    void aSubscriptionWhoseAnswerIsLost()
    {
        QFETCH(bool, granted);
        QVERIFY(start(true));
        m_server.on("GET", path(6001),
                    productPageActionsReply(productPageActionsProductJson(
                        6001, {{"productType", "CREATOR_SUBSCRIPTION"}, {"viewerLoggedIn", true}})));
        m_server.enqueue("GET", "/creator-subscriptions/products/6001/access",
                         productPageActionsReply(Json{{"hasAccess", false}}));
        m_server.enqueue("GET", "/creator-subscriptions/products/6001/access",
                         productPageActionsReply(Json{{"hasAccess", granted}}, 200, true));
        m_server.on("GET", "/creator-contents", productPageActionsReply(contentsPage()));
        porlu::test::CannedReply lost;
        lost.status = 502;
        lost.body = "<html>Bad gateway</html>";
        lost.contentType = "text/html";
        m_server.on("POST", "/creator-subscriptions/products/6001/subscribe", lost);
        UserProductDetailPage *page = openPage(6001, 1100);
        QTRY_VERIFY(shown(page) && !page->isLoadingCreatorContents());
        const qsizetype accessReads = requestsTo(m_server, "/creator-subscriptions/products/6001/access").size();
        QTest::mouseClick(actionButton(page, u"desktopCreatorSubscribeButton"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = page->findChild<QDialog *>(u"outcomeUnclearDialog"_qs)));
        QCOMPARE(dialog->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(),
                 porlu::l10n::catalogue().outcomeUnclearWalletMessage());
        QVERIFY(m_presenter.errors.isEmpty());
        // Busy while the access is read again: no second payment can start.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isSubscribing());
        QCOMPARE(requestsTo(m_server, "/creator-subscriptions/products/6001/access").size(), accessReads + 1);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isSubscribing());
        QTRY_VERIFY(!page->isLoadingCreatorContents());
        QCOMPARE(page->creatorAccess() && page->creatorAccess()->hasAccess == true, granted);
        QCOMPARE(actionButton(page, u"desktopCreatorSubscribeButton"_qs)->label(),
                 granted ? u"Renew"_qs : u"Subscribe"_qs);
        QCOMPARE(requestsTo(m_server, "/creator-subscriptions/products/6001/subscribe").size(), 1);
    }

    void anAnswerWithoutValidUntilGivesAccessAtOnce()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(6001),
                    productPageActionsReply(productPageActionsProductJson(
                        6001, {{"productType", "CREATOR_SUBSCRIPTION"}, {"viewerLoggedIn", true}})));
        m_server.enqueue("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"hasAccess", false}}));
        m_server.enqueue("GET", "/creator-subscriptions/products/6001/access",
                         productPageActionsReply(Json{{"hasAccess", true}}, 200, true));
        m_server.on("GET", "/creator-contents", productPageActionsReply(contentsPage()));
        m_server.on("POST", "/creator-subscriptions/products/6001/subscribe", productPageActionsReply(Json{{"id", 3}}));
        UserProductDetailPage *page = openPage(6001, 1100);
        QTRY_VERIFY(shown(page) && !page->isLoadingCreatorContents());
        QCOMPARE(actionButton(page, u"desktopCreatorSubscribeButton"_qs)->label(), u"Subscribe"_qs);
        QTest::mouseClick(actionButton(page, u"desktopCreatorSubscribeButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        QCOMPARE(AppToast::current(page)->kind(), ToastKind::success);
        QCOMPARE(AppToast::current(page)->message(), u"Subscription is active"_qs);
        // Access shows before the reload, which waits at the server, confirms it.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->creatorAccess() && page->creatorAccess()->hasAccess == true);
        QCOMPARE(page->creatorAccess()->productId, 6001);
        QVERIFY(!page->creatorAccess()->buyerId);
        QCOMPARE(actionButton(page, u"desktopCreatorSubscribeButton"_qs)->label(), u"Renew"_qs);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isLoadingCreatorContents());
        QCOMPARE(actionButton(page, u"desktopCreatorSubscribeButton"_qs)->label(), u"Renew"_qs);
    }

    void theContentDialog_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("media");
        QTest::newRow("blank title, no body") << Json{{"id", 7}, {"title", "   "}} << u"Creator content"_qs << QString()
                                              << u"Subscribe to read the full content."_qs << QString();
        QTest::newRow("all, with a media address")
            << Json{{"id", 7},
                    {"title", " <b>Intro</b> "},
                    {"summary", " In short "},
                    {"body", "The whole text."},
                    {"mediaUrl", " https://media.example/v.mp4 "}}
            << u"<b>Intro</b>"_qs << u"In short"_qs << u"The whole text."_qs << u"https://media.example/v.mp4"_qs;
    }
    void theContentDialog()
    {
        QFETCH(Json, detail);
        QFETCH(QString, title);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(QString, media);
        QVERIFY(start(true));
        m_server.on("GET", path(6001),
                    productPageActionsReply(productPageActionsProductJson(
                        6001, {{"productType", "CREATOR_SUBSCRIPTION"}, {"viewerLoggedIn", true}})));
        m_server.on("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"hasAccess", true}}));
        m_server.on("GET", "/creator-contents", productPageActionsReply(contentsPage({{{"id", 7}, {"title", "Listed"}}})));
        m_server.on("GET", "/creator-contents/7", productPageActionsReply(detail));
        UserProductDetailPage *page = openPage(6001);
        QTRY_VERIFY(shown(page) && !page->isLoadingCreatorContents());
        QSignalSpy dialogs(page, &UserProductDetailPage::creatorContentDialogShown);
        QTRY_COMPARE(page->creatorContentSection()->tiles().size(), 1);
        QTest::mouseClick(page->creatorContentSection()->tiles().first(), Qt::LeftButton);
        QTRY_COMPARE(dialogs.size(), 1);
        auto *dialog = qvariant_cast<QWidget *>(dialogs.first().first());
        QVERIFY(dialog);
        auto text = [dialog](const char *name) {
            auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
            return label ? label->text() : QString();
        };
        QCOMPARE(text("creatorContentDialogTitle"), title);
        QCOMPARE(dialog->findChild<QLabel *>(u"creatorContentDialogTitle"_qs)->textFormat(), Qt::PlainText);
        QCOMPARE(text("creatorContentDialogSummary"), summary);
        QCOMPARE(text("creatorContentDialogBody"), body);
        QCOMPARE(text("creatorContentDialogMedia"), media);
        if (!media.isEmpty()) {
            QLabel *address = dialog->findChild<QLabel *>(u"creatorContentDialogMedia"_qs);
            QVERIFY(address->textInteractionFlags() & Qt::TextSelectableByMouse);
            QVERIFY(!address->openExternalLinks());
            QVERIFY(m_harness.launcher->opened.isEmpty());
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"creatorContentDialogClose"_qs), Qt::LeftButton);
        QTRY_VERIFY(!m_window->findChild<QDialog *>(u"creatorContentDialog"_qs)
                    || !m_window->findChild<QDialog *>(u"creatorContentDialog"_qs)->isVisible());
    }

    void aLockedContentWarns()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(6001),
                    productPageActionsReply(productPageActionsProductJson(
                        6001, {{"productType", "CREATOR_SUBSCRIPTION"}, {"viewerLoggedIn", true}})));
        m_server.on("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"hasAccess", false}}));
        m_server.on("GET", "/creator-contents", productPageActionsReply(contentsPage({{{"id", 7}, {"accessible", false}}})));
        m_server.on("GET", "/creator-contents/7", productPageActionsReply(Json{{"message", "Subscription required"}}, 403));
        UserProductDetailPage *page = openPage(6001);
        QTRY_VERIFY(shown(page) && !page->isLoadingCreatorContents());
        QTRY_COMPARE(page->creatorContentSection()->tiles().size(), 1);
        QVERIFY(!page->creatorContentSection()->tiles().first()->open());
        QTest::mouseClick(page->creatorContentSection()->tiles().first(), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(page));
        QCOMPARE(AppToast::current(page)->kind(), ToastKind::warning);
        QCOMPARE(AppToast::current(page)->message(), u"Subscribe to view the full content."_qs);
        QVERIFY(!m_window->findChild<QDialog *>());
    }

    void anOlderExtrasAnswerIsDropped()
    {
        QVERIFY(start(true));
        m_server.on("GET", path(6001),
                    productPageActionsReply(productPageActionsProductJson(
                        6001, {{"productType", "CREATOR_SUBSCRIPTION"}, {"viewerLoggedIn", true}})));
        m_server.on("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"hasAccess", false}}));
        m_server.enqueue("GET", "/creator-contents", productPageActionsReply(contentsPage({{{"id", 1}, {"title", "older"}}}), 200, true));
        m_server.enqueue("GET", "/creator-contents", productPageActionsReply(contentsPage({{{"id", 2}, {"title", "newer"}}})));
        UserProductDetailPage *page = openPage(6001);
        QTRY_VERIFY(shown(page));
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(page->isLoadingCreatorContents());
        startDetached(page->loadCreatorSubscriptionExtras(*page->state().product), u"second"_qs);
        QTRY_COMPARE(page->creatorContents().size(), 1);
        QCOMPARE(page->creatorContents().first().title, std::optional<QString>(u"newer"_qs));
        // The newer load ends the loading state, although the older one still waits.
        QVERIFY(!page->isLoadingCreatorContents());
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/creator-contents"));
        QCOMPARE(page->creatorContents().first().title, std::optional<QString>(u"newer"_qs));
        QVERIFY(!page->isLoadingCreatorContents());
        QVERIFY(productPageActionsLabelTexts(page->creatorContentSection()).contains(u"newer"_qs));
    }

    void aFailedListShowsTheErrorThenARefreshTheList()
    {
        QVERIFY(start(false));
        m_server.on(
            "GET", path(6001),
            productPageActionsReply(productPageActionsProductJson(6001, {{"productType", "CREATOR_SUBSCRIPTION"}})));
        m_server.on("GET", "/creator-subscriptions/products/6001/access", productPageActionsReply(Json{{"hasAccess", false}}));
        m_server.enqueue("GET", "/creator-contents", productPageActionsReply(Json{{"message", "boom"}}, 500));
        m_server.enqueue("GET", "/creator-contents", productPageActionsReply(contentsPage({{{"id", 2}, {"title", "back"}}})));
        UserProductDetailPage *page = openPage(6001);
        QTRY_VERIFY(shown(page) && page->creatorContentError());
        QCOMPARE(*page->creatorContentError(), u"Failed to load creator content"_qs);
        QVERIFY(
            productPageActionsLabelTexts(page->creatorContentSection()).contains(u"Failed to load creator content"_qs));
        QToolButton *refresh = page->creatorContentSection()->refreshButton();
        QVERIFY(refresh->isEnabled());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(page->creatorContentSection()->tiles().size(), 1);
        QVERIFY(!page->creatorContentError());
    }

    void datesInFourLanguages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << u"en"_qs << u"Mar 5, 2026 14:07"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"2026年3月5日 14:07"_qs;
        QTest::newRow("zh") << u"zh"_qs << u"2026年3月5日 14:07"_qs;
        QTest::newRow("th") << u"th"_qs << u"5 มี.ค. 2026 14:07 น."_qs;
    }
    void datesInFourLanguages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        DateTimeFormatter::setTimeZone(QTimeZone::utc());
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        const auto instant = porlu::api::WireDateTime::fromMillisecondsSinceEpoch(
            QDateTime(QDate(2026, 3, 5), QTime(14, 7, 30), QTimeZone::utc()).toMSecsSinceEpoch(), true);
        const QString shown = UserProductDetailPage::formatDate(instant);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        DateTimeFormatter::setTimeZone(QTimeZone());
        QCOMPARE(shown, text);
    }
};

QTEST_MAIN(ProductPageActionsTest)
#include "tst_product_page_actions.moc"
