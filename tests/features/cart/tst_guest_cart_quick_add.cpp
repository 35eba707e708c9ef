// The guest cart as the program registers it: created on first use, found through the kit's interface, counted
// by the cart button, and filled by the quick add of product cards while nobody is signed in.
#include "../product/product_test_support.h"
#include "auth_test_support.h"

#include "core/router/page_registry.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/kit_services.h"
#include "features/cart/cart_feature.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/product/presentation/pages/product_list/product_list_quick_add_controller.h"

#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;
using porlu::features::cart::GuestCartService;
using porlu::features::product::ProductListQuickAddController;
using porlu::test::runTask;
using porlu::test::thaiTea;

namespace {

// Spelled out here instead of being taken from the service, so a changed key would show up as
// seeded lines that are not found.
const QString kKey = u"guest_cart_items_v1"_qs;

// "productId|sku|quantity" of each stored line, read with a plain JSON parser.
QStringList storedLines(const IKeyValueStore &store)
{
    QStringList lines;
    // A missing key reads as an empty list, so an untouched store gives no lines.
    for (const QString &text : store.getStringList(kKey).value_or(QStringList())) {
        // The parsed object is const, so a lookup does not add a missing key: a stored line must
        // hold productId, sku and quantity.
        const porlu::api::Json json = nlohmann::ordered_json::parse(text.toStdString());
        lines.append(u"%1|%2|%3"_qs.arg(json["productId"].get<qint64>())
                         .arg(QString::fromStdString(json["sku"].get<std::string>()))
                         .arg(json["quantity"].get<qint64>()));
    }
    return lines;
}

} // namespace

// Drives the guest cart through the service locator over the store of the harness, which is set up
// anew for each test. The tests follow one cart through its life: registration, quick adds by a
// guest, and the move into the account's cart after a sign-in. Each test registers the cart
// feature itself before it asks the locator for a service.
class GuestCartQuickAddTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;

    UserPreferences &preferences() { return ServiceLocator::instance().get<UserPreferences>(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // When this check fails, Qt Test skips the test function, so no test runs on a harness that is
    // half set up.
    void init() { QVERIFY(m_harness.setUp(m_server)); }
    void cleanup() { m_harness.tearDown(50); }

    void registeredOnceAndCreatedOnFirstUse()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        porlu::features::cart::registerCart(locator, PageRegistry::instance());
        // The second registration is deliberate: it must leave the first one in force and must not
        // create the service.
        porlu::features::cart::registerCart(locator, PageRegistry::instance());
        QVERIFY(locator.isRegistered<GuestCartService>());
        QVERIFY(locator.isRegistered<IGuestCartService>());
        QVERIFY(!locator.isCreated<GuestCartService>());
        // Looking up the interface is what creates the service. The next lookup, by the concrete
        // type, has to return that same object, or a reader and a writer could work on two carts.
        IGuestCartService *seen = locator.tryGet<IGuestCartService>();
        QVERIFY(seen);
        QCOMPARE(seen, static_cast<IGuestCartService *>(&locator.get<GuestCartService>()));
        QVERIFY(locator.isCreated<GuestCartService>());
    }

    void aGuestsQuickAddFillsTheStoredCart()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        porlu::features::cart::registerCart(locator, PageRegistry::instance());
        // A cart left by an earlier run: 2 + 1 units.
        const QStringList earlier{
            QString::fromStdString(porlu::api::dumpJson({{"id", -7}, {"productId", 7}, {"quantity", 2}, {"sku", "7"}})),
            QString::fromStdString(porlu::api::dumpJson({{"id", -8}, {"productId", 8}, {"quantity", 1}, {"sku", "8"}})),
        };
        QVERIFY(runTask(m_harness.store->setStringList(kKey, earlier)).value.value_or(false));

        KitServices services;
        // The service is looked up when the function is called and no pointer is captured, so
        // building the kit services does not create the cart.
        services.guestCart = [] { return ServiceLocator::instance().tryGet<IGuestCartService>(); };
        // Declared after the services, so it is destroyed before them and takes its child widgets
        // along while the services still exist.
        QWidget window;
        window.resize(600, 400);
        auto *layout = new QVBoxLayout(&window);
        auto *cart = new CartButton(preferences(), services, 20, std::nullopt, &window);
        layout->addWidget(cart);
        auto *controller = new ProductListQuickAddController([] { return true; }, [] {}, services,
                                                             porlu::test::productQuickActions, &window);
        controller->cartIconKey().attach(cart);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The button shows units and not lines: the two stored lines hold 2 + 1 = 3. The badge is
        // polled because it may catch up only once the event loop runs.
        QTRY_COMPARE(cart->badge()->count(), 3);

        const porlu::api::Product tea = thaiTea().priceUsdt(0.1).record();
        QVERIFY(runTask(controller->handleQuickAddToCart(&window, tea)).ok());
        // The product has no SKU of its own, so its id 14030 serves as the SKU text. The inner
        // parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(storedLines(*m_harness.store), (QStringList{u"7|7|2"_qs, u"8|8|1"_qs, u"14030|14030|1"_qs}));
        // The preference is compared directly after the task, without polling, so the quick add
        // must have updated it by the time it finishes: 2 + 1 + 1 = 4.
        QCOMPARE(preferences().cartItemCount(), 4);
        QTRY_COMPARE(cart->badge()->count(), 4);

        QVERIFY(runTask(controller->handleQuickAddToCart(&window, tea)).ok());
        // The second add of the same product raises its line from 1 to 2 and appends no fourth
        // line.
        QCOMPARE(storedLines(*m_harness.store), (QStringList{u"7|7|2"_qs, u"8|8|1"_qs, u"14030|14030|2"_qs}));
        QCOMPARE(preferences().cartItemCount(), 5);
        QTRY_COMPARE(cart->badge()->count(), 5);
        const QList<porlu::api::CartItemResponse> lines =
            runTask(locator.get<GuestCartService>().getItems()).value.value();
        // The line is repriced with its quantity: 0.1 × 2 = 0.2.
        QCOMPARE(lines.last().subtotal->toDouble(), 0.2);
        // Nothing went to the server.
        QVERIFY(porlu::test::requestsTo(m_server, "/cart/add").isEmpty());
    }

    // After a sign-in the guest's lines go into the account's cart, one request each with its product, SKU and
    // quantity; a line the server refuses stays on the device. Without a token nothing is sent.
    void aSignInMovesTheGuestLinesIntoTheAccountsCart()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        porlu::features::cart::registerCart(locator, PageRegistry::instance());
        // The second SKU differs from its product id, so the requests below show that the SKU text
        // itself is sent and is not derived from the product.
        const QStringList lines{
            QString::fromStdString(porlu::api::dumpJson({{"id", -7}, {"productId", 7}, {"quantity", 2}, {"sku", "7"}})),
            QString::fromStdString(
                porlu::api::dumpJson({{"id", -8}, {"productId", 8}, {"quantity", 1}, {"sku", "8-red"}})),
        };
        QVERIFY(runTask(m_harness.store->setStringList(kKey, lines)).value.value_or(false));
        IGuestCartTransfer *transfer = locator.tryGet<IGuestCartTransfer>();
        QVERIFY(transfer);
        // No token is set yet. The fallback of -1 keeps a failed task apart from a move that
        // rightly moved 0 lines.
        QCOMPARE(runTask(transfer->moveToAccountCart()).value.value_or(-1), 0);
        QVERIFY(porlu::test::requestsTo(m_server, "/cart/add").isEmpty());

        QVERIFY(runTask(preferences().setToken(u"signed-in"_qs)).value.value_or(false));
        // Replies queued for one path are used up in order, so the first line is accepted and the
        // second refused. The order of the stored lines matters here.
        m_server.enqueue("POST", "/cart/add",
                         porlu::test::CannedReply{.status = 200, .body = R"({"id":71,"productId":7,"quantity":2})"});
        m_server.enqueue(
            "POST", "/cart/add",
            porlu::test::CannedReply{.status = 400, .body = R"({"code":"OUT_OF_STOCK","message":"out of stock"})"});
        // The result counts the lines that were moved, not the requests: two were sent and one was
        // accepted.
        QCOMPARE(runTask(transfer->moveToAccountCart()).value.value_or(-1), 1);
        const auto sent = porlu::test::requestsTo(m_server, "/cart/add");
        QCOMPARE(sent.size(), qsizetype(2));
        const porlu::api::Json first = nlohmann::ordered_json::parse(sent[0].body.toStdString());
        QCOMPARE(first["productId"].get<qint64>(), 7);
        QCOMPARE(first["quantity"].get<qint64>(), 2);
        QCOMPARE(first["sku"].get<std::string>(), std::string("7"));
        const porlu::api::Json second = nlohmann::ordered_json::parse(sent[1].body.toStdString());
        QCOMPARE(second["sku"].get<std::string>(), std::string("8-red"));
        // The accepted line has left the device, so a second move would not add it again. The
        // refused one keeps its SKU and its quantity.
        QCOMPARE(storedLines(*m_harness.store), QStringList{u"8|8-red|1"_qs});
    }
};

QTEST_MAIN(GuestCartQuickAddTest)
#include "tst_guest_cart_quick_add.moc"
