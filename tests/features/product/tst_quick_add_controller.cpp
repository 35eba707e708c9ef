// Quick add from product cards in a small host with real cards and a cart button, against the fake
// marketplace server: one add per product at a time, the SKU picker sheet, the toasts of every outcome,
// the fly-to-cart ball driven through its animation's clock, and a host that closes while an add runs.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_card.h"
#include "features/product/presentation/pages/product_list/product_list_quick_add_controller.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"

#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QDir>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::skus;
using porlu::test::thaiTea;

namespace {

// The short form for the expected texts, read at the time of the call and so in the locale that
// initTestCase sets.
const porlu::l10n::AppLocalizations &quickAddControllerL()
{
    return porlu::l10n::catalogue();
}

// A feed in small: a cart button in its bar and a row of product cards whose quick-add buttons the
// controller knows. Cards show the busy mark by being built again.
class QuickAddHost : public QWidget
{
public:
    // The order matters: the cart button exists before the controller's cart key is attached to
    // it, and the controller exists before the first rebuildCards, which asks it about every
    // product.
    QuickAddHost(QList<porlu::api::Product> products, UserPreferences &preferences, KitServices services,
                 QWidget *parent)
        : QWidget(parent)
        , m_products(std::move(products))
    {
        setObjectName(u"quickAddHost"_qs);
        auto *column = new QVBoxLayout(this);
        auto *bar = new QHBoxLayout;
        bar->addStretch(1);
        cart = new CartButton(preferences, services, 20, std::nullopt, this);
        bar->addWidget(cart);
        column->addLayout(bar);
        m_row = new QHBoxLayout;
        m_row->setSpacing(12);
        // This stretch stays the last item of the row; cards are inserted in front of it and so
        // stay on the left in the order of the products.
        m_row->addStretch(1);
        column->addLayout(m_row);
        column->addStretch(1);
        // The controller may ask whether its host is still there after the host was deleted. The
        // guarded pointer is null by then and the answer is false; a captured this would be
        // dangling.
        QPointer<QuickAddHost> self(this);
        // The second callback is how the busy mark reaches the screen: the controller calls it,
        // and the cards are built again from the controller's current answers.
        controller =
            new ProductListQuickAddController([self] { return self && self->isVisible(); }, [this] { rebuildCards(); },
                                              services, porlu::test::productQuickActions, this);
        // The key lets the controller find the cart button, whose centre is where the ball lands.
        controller->cartIconKey().attach(cart);
        rebuildCards();
    }

    // Throws the cards away and builds new ones from the controller's state, so pointers to a card
    // or its button do not last beyond a rebuild. Tests look them up again by product id.
    void rebuildCards()
    {
        ++rebuilds;
        for (UIProductCard *old : std::as_const(m_cards)) {
            // A tap can lead here from inside the old card's own button, so deleting the card at
            // once would destroy the button while it is still handling the click. It is hidden now
            // and deleted later by the event loop.
            old->hide();
            old->deleteLater();
        }
        m_cards.clear();
        for (const porlu::api::Product &product : std::as_const(m_products)) {
            UIProductCardData shown;
            shown.name = product.title;
            shown.price = product.price;
            shown.stock = product.stock;
            shown.isCreatorSubscription =
                product.productType == porlu::api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION;
            shown.isQuickAdding = controller->isAdding(product);
            shown.canQuickAdd = controller->canQuickPurchase(product);
            shown.requiresSkuSelection = controller->requiresSkuSelection(product);
            shown.quickAddButtonKey = controller->buttonKeyFor(product).name();
            // The lambda keeps its own copy of the product, so it does not depend on the loop
            // variable or on the list.
            shown.onQuickAdd = [this, product] {
                // A click handler cannot await, so the add runs on as a detached task after the
                // handler has returned.
                startDetached(controller->handleQuickAddToCart(this, product), u"quickAdd"_qs);
            };
            shown.onQuickAddUnavailable = [this] { controller->showQuickAddUnavailable(this); };
            shown.key = u"productItem_"_qs + QString::number(product.id);
            auto *card = new UIProductCard(shown, this);
            card->setFixedWidth(180);
            m_row->insertWidget(m_row->count() - 1, card, 0, Qt::AlignTop);
            // Attached again after each rebuild, because the button known under this key until now
            // belongs to a card that is about to be deleted. The ball starts from this button.
            controller->buttonKeyFor(product).attach(card->quickAddButton());
            m_cards.append(card);
        }
    }

    // Finds the card by the key that rebuildCards gave it, for instance productItem_14030. It
    // returns null for a product that has no card here.
    UIProductCard *card(qint64 id) const
    {
        for (UIProductCard *each : m_cards) {
            if (each->data().key == u"productItem_"_qs + QString::number(id))
                return each;
        }
        return nullptr;
    }

    ProductListQuickAddController *controller = nullptr;
    CartButton *cart = nullptr;
    int rebuilds = 0;

private:
    QList<porlu::api::Product> m_products;
    QHBoxLayout *m_row = nullptr;
    // Holds the cards of the latest rebuild. The host owns them as their parent, and those of
    // earlier rebuilds may still be waiting for their deletion.
    QList<UIProductCard *> m_cards;
};

// Counts the toasts a window shows, including those replaced at once.
class ToastCounter : public QObject
{
public:
    int count = 0;

protected:
    // Watches ChildPolished rather than ChildAdded: when a child is added its constructor may
    // still be running and the cast to the toast type would fail. Returning false lets the event
    // go on to the window.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished
            && qobject_cast<AppToastWidget *>(static_cast<QChildEvent *>(event)->child()))
            ++count;
        return false;
    }
};

// Product 14030, without SKUs, so a tap adds it directly. Tests build a new record for each
// question to the controller, so the busy mark must not depend on which object is passed.
porlu::api::Product plain()
{
    return thaiTea().record();
}

// Product 14031 has two SKUs, so a tap opens the picker first.
porlu::api::Product twoSkus()
{
    return thaiTea(14031).title("Tote bag").skus({"Red", "Blue"}).record();
}

// The expected progress at a given share of the time. OutCubic is 1 - (1 - p)^3, so halfway
// through the time the ball has covered 0.875 of the way.
qreal eased(qreal progress)
{
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
}

} // namespace

// Each test calls start with its products, taps through the real card and reads the result from
// the server's requests, the toast and the cart count. Held answers let a test look at the time
// between a tap and its reply.
class QuickAddControllerTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    porlu::test::RecordingGuestCart m_guestCart;
    ManualKitClock m_clock;
    AppRouter m_router{nullptr, nullptr};
    // Parent of the host. Sheet, ball and toasts are looked up below this window and not below the
    // host.
    std::unique_ptr<QWidget> m_window;
    // Turns null when a test deletes the host, so a later use can be checked instead of reading
    // freed memory.
    QPointer<QuickAddHost> m_host;
    ToastCounter m_toasts;

    // Services come first, then the optional guest cart, then the host, because the host reads its
    // preferences from the locator. It returns false if the harness or the window does not come
    // up.
    bool start(bool signedIn, bool withGuestCart, QList<porlu::api::Product> products)
    {
        QHash<QString, QString> secrets;
        // The token is stored before the harness starts, so the session begins signed in. Its id
        // 1001 matches the user that /auth/me returns.
        if (signedIn)
            secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(1001));
        if (!m_harness.setUp(m_server, secrets))
            return false;
        m_guestCart = porlu::test::RecordingGuestCart();
        // Registered just when wanted; otherwise tryGet finds no guest cart, which is the case the
        // guest test needs.
        if (withGuestCart)
            ServiceLocator::instance().registerInstance<IGuestCartService>(m_guestCart);
        KitServices services;
        services.router = [this] { return &m_router; };
        // Looked up at the time of use, so the answer is the one that holds when the add runs.
        services.guestCart = [] { return ServiceLocator::instance().tryGet<IGuestCartService>(); };
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(u"testWindow"_qs);
        m_window->resize(900, 600);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_host = new QuickAddHost(std::move(products), preferences(), services, m_window.get());
        layout->addWidget(m_host);
        // The count starts at zero and the filter is in place before the window shows, so a toast
        // from the first moment on is counted.
        m_toasts.count = 0;
        m_window->installEventFilter(&m_toasts);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    UserPreferences &preferences() { return ServiceLocator::instance().get<UserPreferences>(); }
    QList<porlu::test::RecordedRequest> cartAdds() const { return porlu::test::requestsTo(m_server, "/cart/add"); }
    // Not to be kept across a tap, since the rebuild that follows replaces the button. The card
    // must exist.
    QToolButton *quickAdd(qint64 id) const { return m_host->card(id)->quickAddButton(); }
    QuickAddFlyingBall *ball() const { return m_window->findChild<QuickAddFlyingBall *>(); }
    BottomSheetOverlay *sheet() const { return m_window->findChild<BottomSheetOverlay *>(); }
    AppToastWidget *toast() const { return AppToast::current(m_window.get()); }

    // Replaces the immediate answer from init by one that waits for releaseHeldReplies. Call it
    // before the tap, or the add is answered at once and the busy state is gone before a test can
    // look at it.
    void holdCartAdds(int status = 200, QByteArray body = R"({"id":91,"productId":14030,"quantity":1})")
    {
        porlu::test::CannedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.held = true;
        m_server.on("POST", "/cart/add", reply);
    }

    // Reads the SKU of the first add. Without a request, value(0) is an empty record, its body
    // does not parse, and the result is "(none)"; a missing or non-text sku gives the same.
    QString sentSku() const
    {
        const Json body = porlu::api::tryParseJson(cartAdds().value(0).body).value_or(Json());
        return body.is_object() && body.contains("sku") && body["sku"].is_string()
                   ? QString::fromStdString(body["sku"].get<std::string>())
                   : u"(none)"_qs;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        AppToast::setClock(&m_clock);
    }

    void cleanupTestCase() { AppToast::setClock(nullptr); }

    // By default the user is known and an add succeeds at once; tests that need a delay or a
    // refusal replace the second answer.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER","cartItemCount":1})");
        m_server.onJson("POST", "/cart/add", R"({"id":91,"productId":14030,"quantity":1})");
    }

    void cleanup()
    {
        // No add may outlive the services it runs on: later requests get no held answer, held ones are let go.
        m_server.clearReplies();
        // Held answers are let go while the services still exist, so that a running add can
        // finish.
        m_server.releaseHeldReplies();
        // The widgets use preferences and services of the harness, so they go first.
        m_window.reset();
        m_harness.tearDown(100);
        // The router lives as long as the test object. A login route pushed by the 401 case would
        // otherwise still be on it in the next test.
        while (m_router.pop()) {
        }
    }

    void twoQuickTapsAddOneUnitAndShowOneToast()
    {
        QVERIFY(start(true, true, {plain()}));
        holdCartAdds();
        QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        // The mark is set during the click itself, before an answer can arrive; that is what shuts
        // out a quick second tap.
        QVERIFY(m_host->controller->isAdding(plain()));
        // The card shows it is busy and takes no second tap; a tap that still reached the controller is dropped.
        QVERIFY(m_host->card(14030)->data().isQuickAdding);
        QVERIFY(!quickAdd(14030)->isEnabled());
        QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        // Goes past the disabled button straight to the controller, which must refuse the second
        // add by itself.
        startDetached(m_host->controller->handleQuickAddToCart(m_host, plain()), u"secondTap"_qs);
        QVERIFY(m_server.waitForHeldReplies(1));
        // Counting comes after the barrier, so that a second request already on its way would be
        // seen.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(cartAdds().size(), 1);
        QVERIFY(!toast());
        QVERIFY(m_host->controller->isAdding(plain()));

        m_server.releaseHeldReplies();
        QTRY_VERIFY(toast());
        QCOMPARE(toast()->kind(), ToastKind::success);
        QCOMPARE(toast()->message(), quickAddControllerL().quickAddSuccess());
        QVERIFY(!m_host->controller->isAdding(plain()));
        QTRY_VERIFY(m_host->card(14030) && !m_host->card(14030)->data().isQuickAdding);
        QVERIFY(quickAdd(14030)->isEnabled());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(cartAdds().size(), 1);
        // The counter also sees a toast that another one replaced at once, which looking at the
        // current toast would miss.
        QCOMPARE(m_toasts.count, 1);
        // A product without SKUs is sent with its own id as the SKU text.
        QCOMPARE(sentSku(), u"14030"_qs);
        QVERIFY(preferences().cartItemCount() >= 1);
        QCOMPARE(m_host->cart->badge()->count(), preferences().cartItemCount());
    }

    // An open picker is not yet an add: the product stays unmarked, and neither a request nor a
    // ball nor a toast follows when the sheet is dismissed.
    void aDismissedSheetAddsNothing()
    {
        QVERIFY(start(true, true, {twoSkus()}));
        QTest::mouseClick(quickAdd(14031), Qt::LeftButton);
        QTRY_VERIFY(sheet());
        auto *popup = sheet()->findChild<PurchaseConfirmPopup *>();
        QVERIFY(popup && popup->isAddToCart());
        QVERIFY(!popup->findChild<QWidget *>(u"purchaseConfirmQuantity"_qs));
        QVERIFY(popup->height() <= int(m_window->height() * ProductListQuickAddController::kSheetHeightFraction));
        QVERIFY(!m_host->controller->isAdding(twoSkus()));
        // The panel stands at the bottom of the sheet, so a point near the upper left corner hits
        // the area outside it, which closes the sheet.
        QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(!sheet());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(cartAdds().isEmpty());
        QVERIFY(!ball());
        QVERIFY(!toast());
        QVERIFY(!m_host->controller->isAdding(twoSkus()));
    }

    void theChosenSkuGoesIntoTheRequest()
    {
        QVERIFY(start(true, true, {twoSkus()}));
        QTest::mouseClick(quickAdd(14031), Qt::LeftButton);
        QTRY_VERIFY(sheet());
        auto *confirm = sheet()->findChild<QPushButton *>(u"purchaseConfirmButton"_qs);
        QCOMPARE(confirm->text(), quickAddControllerL().addToCart());
        // Confirming without a choice must warn and leave the sheet open. That no chip is checked
        // at this point also shows that the picker preselects nothing.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(toast() && toast()->message() == quickAddControllerL().pleaseSelectProductSpecs());
        QVERIFY(sheet());
        for (const char *value : {"Red", "Blue"})
            QVERIFY(!sheet()->findChild<QPushButton *>(u"purchaseSkuChip_"_qs + QLatin1String(value))->isChecked());
        QTest::mouseClick(sheet()->findChild<QPushButton *>(u"purchaseSkuChip_Blue"_qs), Qt::LeftButton);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(!sheet());
        QTRY_COMPARE(cartAdds().size(), 1);
        // The picked SKU is sent, not the product id as for a product without SKUs.
        QCOMPARE(sentSku(), u"Blue"_qs);
        QTRY_VERIFY(toast() && toast()->kind() == ToastKind::success);
    }

    void aProductThatCannotBeBoughtWarns_data()
    {
        QTest::addColumn<bool>("throughCard");
        QTest::newRow("creator subscription with stock, asked directly") << false;
        QTest::newRow("no stock: the card's unavailable tap") << true;
    }
    void aProductThatCannotBeBoughtWarns()
    {
        QFETCH(bool, throughCard);
        // This product is in stock and still cannot be added, because of its type. It has no card
        // in the host, so the controller is asked directly.
        const porlu::api::Product creator = thaiTea(14040).productType("CREATOR_SUBSCRIPTION").record();
        const porlu::api::Product soldOut = thaiTea(14041).stock(0).record();
        QVERIFY(start(true, true, {plain(), soldOut}));
        if (throughCard) {
            QVERIFY(!quickAdd(14041)->isEnabled() || m_host->card(14041)->data().onQuickAddUnavailable);
            // A disabled button takes no click, so the card is asked as a tap on it would.
            m_host->card(14041)->data().onQuickAddUnavailable();
        } else {
            startDetached(m_host->controller->handleQuickAddToCart(m_host, creator), u"quickAdd"_qs);
        }
        QTRY_VERIFY(toast());
        QCOMPARE(toast()->kind(), ToastKind::warning);
        // Both cases show the same out-of-stock text. The checks below make sure the refusal comes
        // before the ball and before the request.
        QCOMPARE(toast()->message(), quickAddControllerL().quickAddOutOfStock());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(cartAdds().isEmpty());
        QVERIFY(!ball());
        QVERIFY(!m_host->controller->isAdding(creator) && !m_host->controller->isAdding(soldOut));
    }

    void refusalsShowTheirTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<QString>("text");
        QTest::newRow("401: the sign-in prompt")
            << 401 << QByteArray(R"({"code":"UNAUTHORIZED","message":"Sign-in required"})") << true
            << quickAddControllerL().productAuthRequiredForAction(quickAddControllerL().addToCart());
        // 14030 holds "403", but not as a status of its own.
        QTest::newRow("out of stock naming product 14030")
            << 400 << QByteArray(R"({"code":"INSUFFICIENT_STOCK","message":"Product 14030 is out of stock"})") << false
            << quickAddControllerL().quickAddOutOfStock();
        // The server's words, shown as plain text; never the failure's program text.
        QTest::newRow("another failure, as plain text") << 409 << QByteArray(R"({"message":"<b>busy</b>"})") << false
                                                        << quickAddControllerL().quickAddToCartFailed(u"<b>busy</b>"_qs);
        QTest::newRow("another failure without words") << 409 << QByteArray(R"({"code":"CONFLICT"})") << false
                                                       << quickAddControllerL().quickAddToCartFailed(quickAddControllerL().pleaseTryAgainLater());
    }
    void refusalsShowTheirTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, signIn);
        QFETCH(QString, text);
        QVERIFY(start(true, true, {plain()}));
        // Registered after init's answer for the same path and before the tap, so the add meets
        // the refusal.
        m_server.onJson("POST", "/cart/add", body, status);
        QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        QTRY_VERIFY(toast());
        QCOMPARE(toast()->message(), text);
        auto *label = toast()->findChild<QLabel *>(u"appToastMessage"_qs);
        // Plain text keeps a server message such as <b>busy</b> from being shown in bold.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QTRY_VERIFY(!m_host->controller->isAdding(plain()));
        // The ball had already flown; a refusal does not count the cart up.
        QCOMPARE(preferences().cartItemCount(), 0);
        // The button belongs to the sign-in prompt alone. In the other rows it must be missing,
        // and the test ends there.
        auto *action = toast()->findChild<QPushButton *>(u"appToastAction"_qs);
        if (!signIn) {
            QCOMPARE(toast()->kind(), ToastKind::error);
            QVERIFY(!action);
            return;
        }
        QCOMPARE(toast()->kind(), ToastKind::info);
        QCOMPARE(toast()->background(), toastLook(ToastKind::info).background);
        QCOMPARE(toast()->durationMs(), 6000);
        QVERIFY(toast()->isPersistent());
        QVERIFY(action);
        QCOMPARE(action->text(), quickAddControllerL().login());
        // The prompt's button has to lead somewhere: the router ends on the login route.
        QTest::mouseClick(action, Qt::LeftButton);
        QTRY_VERIFY(!m_router.stack().isEmpty());
        QCOMPARE(m_router.stack().last().data.path, u"/login"_qs);
    }

    // The rows cover both ends of the flight, each with its fallback: a card or none for the
    // start, a visible or a hidden cart button for the landing.
    void theBallFliesIntoTheCart_data()
    {
        QTest::addColumn<bool>("cartShown");
        QTest::addColumn<bool>("fromCard");
        QTest::newRow("from the card into the cart icon") << true << true;
        QTest::newRow("cart icon hidden: the top right corner") << false << true;
        QTest::newRow("no card: from the right edge") << true << false;
    }
    void theBallFliesIntoTheCart()
    {
        QFETCH(bool, cartShown);
        QFETCH(bool, fromCard);
        // No card was built for this product, so there is no button to start from.
        const porlu::api::Product offScreen = thaiTea(14050).record();
        QVERIFY(start(true, true, {plain()}));
        holdCartAdds();
        if (!cartShown)
            m_host->cart->hide();
        QWidget *window = m_window.get();
        QToolButton *button = quickAdd(14030);
        // Both centres are measured in window coordinates, where the ball moves, and before the
        // tap, because the tap rebuilds the cards and replaces this button.
        const QPointF buttonCentre =
            QPointF(button->mapTo(window, QPoint(0, 0))) + QPointF(button->width() / 2.0, button->height() / 2.0);
        const QPointF cartCentre = QPointF(m_host->cart->mapTo(window, QPoint(0, 0)))
                                   + QPointF(m_host->cart->width() / 2.0, m_host->cart->height() / 2.0);
        if (fromCard)
            QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        else
            startDetached(m_host->controller->handleQuickAddToCart(m_host, offScreen), u"quickAdd"_qs);
        QPointer<QuickAddFlyingBall> flying = ball();
        QVERIFY(flying);
        QCOMPARE(flying->parentWidget(), window);
        // The ball passes over cards and bar and must let clicks through to them.
        QVERIFY(flying->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(flying->size(), QSize(44, 44));
        // In the 900 by 600 window the fallback start is (836, 216), near the right edge at 0.36
        // of the height; the fallback end is (832, 28).
        const QPointF start = fromCard ? buttonCentre : QPointF(900 - 64, 600 * 0.36);
        const QPointF end = cartShown ? cartCentre : QPointF(900 - 68, 28);
        QCOMPARE(flying->startPoint(), start);
        QCOMPARE(flying->endPoint(), end);
        // The flight starts before the request and does not wait for it.
        QVERIFY(m_server.waitForHeldReplies(1));

        QVariantAnimation *flight = flying->animation();
        QCOMPARE(flight->duration(), 560);
        QCOMPARE(flight->easingCurve().type(), QEasingCurve::OutCubic);
        for (int ms : {0, 140, 280, 420, 500}) {
            // Setting the time by hand moves the ball at once, so the path is checked at exact
            // moments without waiting. At 280 of 560 ms the eased progress is 0.875.
            flight->setCurrentTime(ms);
            const qreal t = eased(ms / 560.0);
            QVERIFY(qAbs(flying->progress() - t) < 1e-9);
            const QPointF centre = QuickAddFlyingBall::centreAt(t, start, end);
            // The ball is 44 pixels wide, so its centre lies 22 from its corner. Widget positions
            // are whole pixels, hence the tolerance of 2.
            QVERIFY2((QPointF(flying->geometry().topLeft()) + QPointF(22, 22) - centre).manhattanLength() <= 2,
                     qPrintable(u"at %1 ms"_qs.arg(ms)));
        }
        flight->setCurrentTime(560);
        // The ball removes itself at the end of the flight, through the event loop, so the test
        // waits for the pointer to turn null.
        QTRY_VERIFY(!flying);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(toast() && toast()->kind() == ToastKind::success);
    }

    void flightCurves()
    {
        const QPointF start(100, 300);
        const QPointF end(700, 300);
        QCOMPARE(QuickAddFlyingBall::centreAt(0, start, end), start);
        QCOMPARE(QuickAddFlyingBall::centreAt(1, start, end), end);
        // Halfway the ball is at the middle in x and 55 above the straight line: 300 - 55 = 245.
        QCOMPARE(QuickAddFlyingBall::centreAt(0.5, start, end), QPointF(400, 245));
        QCOMPARE(QuickAddFlyingBall::scaleAt(0), 1.0);
        QCOMPARE(QuickAddFlyingBall::scaleAt(1), 0.55);
        QCOMPARE(QuickAddFlyingBall::opacityAt(0.5), 1.0);
        QCOMPARE(QuickAddFlyingBall::opacityAt(0.719), 1.0);
        // The ball stays opaque up to 0.72 and then fades evenly: at 0.86 there is 0.14 of the
        // remaining 0.28 left, which is 0.5.
        QVERIFY(qAbs(QuickAddFlyingBall::opacityAt(0.86) - 0.5) < 1e-9);
        QCOMPARE(QuickAddFlyingBall::opacityAt(1), 0.0);
    }

    // The add is already on its way when the host goes. It may finish and change the cart count,
    // but nothing of it may reach the window as a toast.
    void closingTheHostDuringAnAddShowsNothing()
    {
        QVERIFY(start(true, true, {plain()}));
        holdCartAdds();
        QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        // The controller is a child of the host and goes with it, while the request is still
        // unanswered.
        delete m_host.data();
        QVERIFY(!m_host);
        m_server.releaseHeldReplies();
        // The add itself ends: the service counts the cart up.
        QTRY_COMPARE(preferences().cartItemCount(), 1);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(m_window->findChildren<AppToastWidget *>().isEmpty());
        // The list above shows what is there now; the counter also rules out a toast that came and
        // went.
        QCOMPARE(m_toasts.count, 0);
        // The ball is a child of the window and may outlive the host. If it is still flying, it is
        // brought to its end and must then remove itself.
        if (QuickAddFlyingBall *flying = ball()) {
            QPointer<QuickAddFlyingBall> alive(flying);
            flying->animation()->setCurrentTime(560);
            QTRY_VERIFY(!alive);
        }
    }

    // Here the host goes before a SKU was chosen, so its sheet must close with it and no add may
    // start.
    void closingTheHostWithItsSheetOpenAddsNothing()
    {
        QVERIFY(start(true, true, {twoSkus()}));
        QTest::mouseClick(quickAdd(14031), Qt::LeftButton);
        QTRY_VERIFY(sheet());
        delete m_host.data();
        QTRY_VERIFY(!sheet());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(cartAdds().isEmpty());
        QVERIFY(!ball());
        QCOMPARE(m_toasts.count, 0);
    }

    // A guest's add goes to the local guest cart and not to the server. Without such a cart the
    // tap must end in an error toast with the general text, and the count stays 0.
    void guestQuickAdd_data()
    {
        QTest::addColumn<bool>("withGuestCart");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("fills the guest cart") << true << true;
        QTest::newRow("no guest cart yet: the failure toast") << false << false;
    }
    void guestQuickAdd()
    {
        QFETCH(bool, withGuestCart);
        QFETCH(bool, succeeds);
        QVERIFY(start(false, withGuestCart, {plain()}));
        QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        QTRY_VERIFY(toast());
        // The busy mark must be lifted after a failure as well, or the product could not be added
        // again.
        QTRY_VERIFY(!m_host->controller->isAdding(plain()));
        QVERIFY(cartAdds().isEmpty());
        if (succeeds) {
            QCOMPARE(toast()->kind(), ToastKind::success);
            QCOMPARE(toast()->message(), quickAddControllerL().quickAddSuccess());
            QCOMPARE(m_guestCart.added.size(), 1);
            QCOMPARE(m_guestCart.added.first().first, qint64(14030));
            QCOMPARE(preferences().cartItemCount(), 1);
            QTRY_COMPARE(m_host->cart->badge()->count(), 1);
        } else {
            QCOMPARE(toast()->kind(), ToastKind::error);
            QCOMPARE(toast()->message(), quickAddControllerL().quickAddToCartFailed(quickAddControllerL().pleaseTryAgainLater()));
            QCOMPARE(preferences().cartItemCount(), 0);
        }
    }

    void renderTheBallMidFlight_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renderTheBallMidFlight()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QVERIFY(start(true, true, {plain(), twoSkus()}));
        m_window->setPalette(theme.palette());
        m_window->setAutoFillBackground(true);
        // The answer is held back so that no success toast gets into the picture.
        holdCartAdds();
        QTest::mouseClick(quickAdd(14030), Qt::LeftButton);
        QuickAddFlyingBall *flying = ball();
        QVERIFY(flying);
        // Still whole and fully opaque, a fifth of the way.
        flying->animation()->setCurrentTime(100);
        QTest::qWait(10);
        // The animation kept running during the wait, so the time is set once more just before the
        // picture is taken.
        flying->animation()->setCurrentTime(100);
        // 100 of 560 ms is an eased progress of about 0.45, well below the 0.72 at which the
        // fading begins.
        QCOMPARE(QuickAddFlyingBall::opacityAt(flying->progress()), 1.0);
        QCOMPARE(kitIsDark(flying), dark);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_window->grab().toImage();
        QVERIFY(image.save(
            QDir(out).filePath(u"quick_add_ball_mid_flight_%1.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs))));
        // The ball's centre is drawn in the primary colour.
        const QPoint centre = flying->geometry().center();
        // Samples 14 pixels below the centre, less than the 22 from the centre to the edge of the
        // widget. The ball's geometry is in window coordinates, as is the picture.
        QCOMPARE(image.pixelColor(centre + QPoint(0, 14)).rgb(), kitScheme(flying).primary.rgb());
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(QuickAddControllerTest)
#include "tst_quick_add_controller.moc"
