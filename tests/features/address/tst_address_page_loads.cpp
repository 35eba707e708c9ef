// The loading views of the address area: a load overtaken by a newer one never shows its answer, and a view
// closed while its answer is held neither crashes nor writes anything once the answer arrives.

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/services/geocoder.h"
#include "core/widgets/map_address_picker.h"
#include "core/widgets/tile_map_widget.h"
#include "features/address/presentation/my_addresses_page.h"
#include "features/address/presentation/widgets/pickup_store_search_dialog.h"

#include "address_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "fake_position_source.h"
#include "localizations_scope.h"

#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/api/api_client.h"
#include "porlu/config/app_settings.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::address;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::addressWire::addressJson;
using porlu::test::addressWire::pageOf;
using porlu::test::addressWire::storeJson;
using AddressPageLoadsServiceType = porlu::api::UserAddressServiceTypeEnum;
using namespace std::chrono_literals;

namespace {

const QByteArray kListPath = "/user-addresses/list";
const QByteArray kAddressPageLoadsSearchPath = "/pickup-stores/search";
const QByteArray kReversePath = "/reverse";

// Every canned reply is a 200. With held set, the fake server keeps the request open until
// releaseHeldReplies(), which lets a test choose when the older answer arrives.
CannedReply addressPageLoadsReply(const QByteArray &body, bool held = false)
{
    CannedReply canned;
    canned.status = 200;
    canned.body = body;
    canned.held = held;
    return canned;
}

// Gives an empty string both when there is no list yet and when the list is empty, so a comparison
// with "New" fails cleanly instead of reading a missing first entry.
QString shownName(const MyAddressesPage *page)
{
    return page->addresses() && !page->addresses()->isEmpty() ? page->addresses()->first().recipientName : QString();
}

QString shownName(const PickupStoreSearchDialog *dialog)
{
    return dialog->results().isEmpty() ? QString() : dialog->results().first().storeName;
}

} // namespace

// Each test runs the same course twice: hold the first answer, wait until its request reaches the
// server, then either destroy the view or start a second load that is answered at once. Only then
// is the held answer released, and a further request on the same client marks the point after
// which the checks mean something.
class AddressPageLoadsTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    AppRouter m_router{nullptr, nullptr};
    std::unique_ptr<porlu::api::PickupStoresApi> m_stores;
    std::unique_ptr<QWidget> m_window;
    // Counts errors that reach the uncaught error handler. A late answer that throws inside a
    // detached task would show up here and not in any return value.
    int m_reported = 0;

    // Asked after the held answer was let go, over the same client: once it is answered, the older answer
    // has arrived and been dealt with.
    void awaitSentinel()
    {
        auto &client = porlu::api::ApiClient::defaultApiClient();
        QVERIFY(
            porlu::test::runTask(client.invokeAPI(u"/sentinel"_qs, u"GET"_qs, {}, std::nullopt, {}, {}, std::nullopt))
                .finished);
    }

    // Makes a fresh top-level window on each call, destroying the previous one together with its
    // child widgets. Returns null if the window is not exposed in time, so callers verify the
    // result before using it.
    QWidget *window()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1000);
        // Passing the window to the constructor installs the layout on it, which is why the tests
        // can reach it through host->layout().
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window.get()) ? m_window.get() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // Set before the default client is first asked for and before the router starts, so the
        // requests of both go to the fake server.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        m_stores = std::make_unique<porlu::api::PickupStoresApi>(porlu::api::ApiClient::defaultApiClient());
        const auto started = porlu::test::runTask(m_router.start());
        QVERIFY(started.ok() && *started.value);
    }

    void init()
    {
        m_reported = 0;
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
        // Registered again for each row because cleanup() clears the server's replies.
        m_server.on("GET", "/sentinel", addressPageLoadsReply("{}"));
    }

    void cleanup()
    {
        // A test that stops at a failed check can leave a request held, so held replies are let go
        // first. The error handler captures this and is removed last, so it stays in place while
        // the window is torn down.
        m_server.releaseHeldReplies();
        m_window.reset();
        m_server.clearReplies();
        m_server.clearRequests();
        setUncaughtErrorHandler({});
    }

    void myAddresses_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("overtaken") << false;
        QTest::newRow("closed while loading") << true;
    }

    void myAddresses()
    {
        QFETCH(bool, closed);
        // Must be registered before the page is built: the page starts its first load by itself,
        // without a call to loadAddresses() here.
        m_server.on("GET", kListPath, addressPageLoadsReply("[" + addressJson(1, "Old", true) + "]", true));
        QWidget *host = window();
        QVERIFY(host);
        // The host owns the page as its parent. QPointer turns null when the page is destroyed,
        // which the closed row relies on.
        QPointer<MyAddressesPage> page = new MyAddressesPage(m_router, host);
        host->layout()->addWidget(page);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(page->shown(), LoadState::loading);

        if (closed) {
            // Destroys the page while its request is still open. The release comes afterwards, so
            // the answer finds no page to write to.
            m_window.reset();
            QVERIFY(!page);
            m_server.releaseHeldReplies();
            awaitSentinel();
            QCOMPARE(m_reported, 0);
            return;
        }

        // Applies to later requests; the one already held still carries "Old". Both lists use id
        // 1, so the name alone tells which answer is shown.
        m_server.on("GET", kListPath, addressPageLoadsReply("[" + addressJson(1, "New", true) + "]"));
        page->loadAddresses();
        QTRY_COMPARE(page->shown(), LoadState::content);
        QCOMPARE(shownName(page), u"New"_qs);
        m_server.releaseHeldReplies();
        awaitSentinel();
        // The same check as before the release, now after "Old" has arrived: New is shown, Old
        // comes in late, New must remain.
        QCOMPARE(shownName(page), u"New"_qs);
        QCOMPARE(page->shown(), LoadState::content);
        QCOMPARE(page->selector()->isVisible(), true);
        QCOMPARE(m_reported, 0);
    }

    void pickupStoreSearch_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("overtaken") << false;
        QTest::newRow("closed while loading") << true;
    }

    void pickupStoreSearch()
    {
        QFETCH(bool, closed);
        m_server.on("POST", kAddressPageLoadsSearchPath,
                    addressPageLoadsReply(pageOf({storeJson(1, "886001", "Old", "Road 1")}), true));
        QWidget *host = window();
        QVERIFY(host);
        QPointer<PickupStoreSearchDialog> dialog =
            new PickupStoreSearchDialog(*m_stores, AddressPageLoadsServiceType::SEVEN_ELEVEN, host);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Unlike the address page, the dialog is told explicitly to search, so the held reply only
        // has to be registered before this call.
        dialog->startSearch();
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(dialog->isSearching());

        if (closed) {
            m_window.reset();
            QVERIFY(!dialog);
            m_server.releaseHeldReplies();
            awaitSentinel();
            QCOMPARE(m_reported, 0);
            return;
        }

        m_server.on("POST", kAddressPageLoadsSearchPath,
                    addressPageLoadsReply(pageOf({storeJson(1, "886001", "New", "Road 1")})));
        dialog->startSearch();
        // The flag has to drop while the first search is still held, so it follows the newest
        // search and not the number of open requests.
        QTRY_VERIFY(!dialog->isSearching());
        QCOMPARE(shownName(dialog), u"New"_qs);
        m_server.releaseHeldReplies();
        awaitSentinel();
        QCOMPARE(shownName(dialog), u"New"_qs);
        QVERIFY(!dialog->isSearching());
        // Each answer holds one store, so a count of 1 also rules out the late result being
        // appended next to the new one.
        QCOMPARE(dialog->resultCards().size(), 1);
        QCOMPARE(m_reported, 0);
    }

    // The map picker's address lookup of a tapped position.
    void mapAddressPicker_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("overtaken") << false;
        QTest::newRow("closed while loading") << true;
    }

    void mapAddressPicker()
    {
        QFETCH(bool, closed);
        // Both geocoders share one limiter, and the 1 ms interval keeps successive lookups from
        // slowing the test.
        const auto limiter = std::make_shared<GeocoderRateLimiter>(1ms);
        HttpForwardGeocoder forward(m_server.baseUrl(), 5s, limiter);
        HttpReverseGeocoder reverse(m_server.baseUrl(), 5s, limiter);
        porlu::test::FakePositionSource positions;
        QTemporaryDir tiles;
        m_server.on("GET", kReversePath, addressPageLoadsReply(R"({"display_name":"Old place"})", true));
        QWidget *host = window();
        QVERIFY(host);
        MapAddressPicker::Options options;
        options.initialLocation = GeoPosition{25.0375, 121.5637};
        options.tileCacheDirectory = tiles.path();
        QPointer<MapAddressPicker> picker = new MapAddressPicker(positions, forward, reverse, std::move(options), host);
        host->layout()->addWidget(picker);
        QTest::mouseClick(picker->map(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(picker->isLoading());

        // The geocoder's own client answers in order: once this lookup is answered, the held one was too.
        const auto awaitGeocoder = [&reverse] { return porlu::test::runTask(reverse.reverseGeocode(1, 1)).finished; };
        if (closed) {
            m_window.reset();
            QVERIFY(!picker);
            // Replaces the held reply before the closing lookup is sent. Otherwise that lookup
            // would be held as well and awaitGeocoder() could not finish.
            m_server.on("GET", kReversePath, addressPageLoadsReply(R"({"display_name":"Sentinel"})"));
            m_server.releaseHeldReplies();
            QVERIFY(awaitGeocoder());
            QCOMPARE(m_reported, 0);
            return;
        }

        m_server.on("GET", kReversePath, addressPageLoadsReply(R"({"display_name":"New place"})"));
        // A second tap at another point, made while the first lookup is still held, starts the
        // lookup that overtakes it.
        QTest::mouseClick(picker->map(), Qt::LeftButton, {}, QPoint(200, 120));
        QTRY_COMPARE(picker->selectedAddress(), std::optional<QString>(u"New place"_qs));
        m_server.releaseHeldReplies();
        QVERIFY(awaitGeocoder());
        QCOMPARE(picker->selectedAddress(), std::optional<QString>(u"New place"_qs));
        QVERIFY(!picker->isLoading());
        QCOMPARE(m_reported, 0);
        // The picker goes before the geocoders it holds.
        m_window.reset();
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so the generated .moc file has to be
// included at the end, after the class definition.
QTEST_MAIN(AddressPageLoadsTest)
#include "tst_address_page_loads.moc"
