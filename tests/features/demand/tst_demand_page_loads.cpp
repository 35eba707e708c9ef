// Every list of the demand pool (the buyer's requests, the public pool, the seller's open requests and the
// administrators' desk): a load overtaken by a newer one never shows its answer, and a page closed while its
// answer is held neither crashes nor reports anything once the answer arrives.
#include "auth_test_support.h"

#include "features/admin/demand_pool/admin_demand_pool_page.h"
#include "features/demand/presentation/buyer_demand_detail_sheet.h"
#include "features/demand/presentation/buyer_demand_pool_page.h"
#include "features/demand/presentation/public_demand_pool_page.h"
#include "features/demand/presentation/seller_demand_pool_page.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/user_preferences.h"

#include "porlu/api/api/admin_demand_pool_api.h"
#include "porlu/api/api/demand_pool_api.h"
#include "porlu/api/api/seller_demand_pool_api.h"
#include "porlu/api/api_client.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace porlu::core;
using namespace porlu::features::demand;
using porlu::features::admin::AdminDemandPoolPage;
using porlu::features::admin::AdminDemandPoolServices;
using porlu::test::CannedReply;

namespace {

// Counts the answers to one path that reached the API client: once it moved, the awaiting code has run on
// the answer (or was dropped at its await).
class DemandRepliesDelivered
{
public:
    // The path is taken by value and copied into the lambda, so a caller may pass a temporary.
    // Counting starts at construction: replies that finished earlier are not included.
    explicit DemandRepliesDelivered(QByteArray path)
    {
        // m_context is the receiver of the connection, so Qt drops the connection when the counter
        // is destroyed and the lambda cannot touch a dead m_count.
        QObject::connect(porlu::api::ApiClient::defaultApiClient().networkAccessManager(),
                         &QNetworkAccessManager::finished, &m_context, [this, path](QNetworkReply *reply) {
                             // Comparing the end of the URL path leaves any prefix of the base URL
                             // out of account. It also means that "/demands/open/search" would
                             // match "/seller/demands/open/search", so a test should have one of
                             // these lists open at a time.
                             if (reply->url().path().endsWith(QString::fromLatin1(path)))
                                 ++m_count;
                         });
    }
    int count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

// The title is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
// demandListOf("old") gives one OPEN item with id 1 and the title "old", and the title is what
// tells the two answers apart.
QByteArray demandListOf(const QByteArray &title)
{
    return R"({"content":[{"id":1,"title":")" + title + R"(","status":"OPEN"}],"totalElements":1})";
}

// One list: where it loads from, how it is built, the title it shows first, how it reloads.
struct DemandListCase {
    QByteArray path;
    // Returns a new widget without a parent; the caller owns it and has to delete it.
    std::function<QWidget *()> make;
    std::function<QString(QWidget *)> firstTitle;
    // Hands out a reference to the page's own load, valid while the page lives. The lambdas spell
    // out their return type because a deduced one would drop the reference.
    std::function<const PageLoad &(QWidget *)> load;
    std::function<void(QWidget *)> reload;
};

// A template because the four pages list different item types. An empty list or a missing title
// gives an empty string, so the result can be polled before the first answer is in.
template<class Items>
QString firstTitleOf(const Items &items)
{
    return items.isEmpty() ? QString() : items.first().title.value_or(QString());
}

// Picks the list by the row's name. The casts in the accessors are unchecked, so they may be given
// only a widget that came from the same case's make(). The last return takes every name not
// matched above it, which is how "admin desk" gets there.
DemandListCase demandListCase(const QString &name)
{
    ServiceLocator &locator = ServiceLocator::instance();
    // The struct holds plain pointers to services owned elsewhere. The lambdas copy the struct, so
    // make() still works after this function has returned. The router is null, so a case must not
    // lead to navigation.
    const DemandPageServices buyer{
        .router = nullptr, .api = &locator.get<porlu::api::DemandPoolApi>(), .auth = &locator.get<IAuthService>()};
    if (name == u"buyer requests") {
        return {"/demands/my/search", [buyer] { return new BuyerDemandPoolPage(buyer, {}); },
                [](QWidget *page) { return firstTitleOf(static_cast<BuyerDemandPoolPage *>(page)->demands()); },
                [](QWidget *page) -> const PageLoad & { return static_cast<BuyerDemandPoolPage *>(page)->load(); },
                [](QWidget *page) { static_cast<BuyerDemandPoolPage *>(page)->reload(); }};
    }
    if (name == u"public pool") {
        return {"/demands/open/search", [buyer] { return new PublicDemandPoolPage(buyer, u"buyer"_qs); },
                [](QWidget *page) { return firstTitleOf(static_cast<PublicDemandPoolPage *>(page)->items()); },
                [](QWidget *page) -> const PageLoad & { return static_cast<PublicDemandPoolPage *>(page)->load(); },
                [](QWidget *page) { static_cast<PublicDemandPoolPage *>(page)->reload(); }};
    }
    if (name == u"seller requests") {
        const SellerDemandServices seller{.router = nullptr,
                                          .api = &locator.get<porlu::api::SellerDemandPoolApi>(),
                                          .auth = &locator.get<IAuthService>()};
        return {"/seller/demands/open/search", [seller] { return new SellerDemandPoolPage(seller); },
                [](QWidget *page) { return firstTitleOf(static_cast<SellerDemandPoolPage *>(page)->items()); },
                [](QWidget *page) -> const PageLoad & { return static_cast<SellerDemandPoolPage *>(page)->load(); },
                [](QWidget *page) { static_cast<SellerDemandPoolPage *>(page)->reload(); }};
    }
    const AdminDemandPoolServices admin{
        .router = nullptr, .api = &locator.get<porlu::api::AdminDemandPoolApi>(), .auth = &locator.get<IAuthService>()};
    return {"/admin/demands/search", [admin] { return new AdminDemandPoolPage(admin); },
            [](QWidget *page) { return firstTitleOf(static_cast<AdminDemandPoolPage *>(page)->items()); },
            [](QWidget *page) -> const PageLoad & { return static_cast<AdminDemandPoolPage *>(page)->load(); },
            [](QWidget *page) { static_cast<AdminDemandPoolPage *>(page)->reload(); }};
}

} // namespace

class DemandPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Errors that reached the uncaught error handler since init(); a dropped load must leave it at
    // 0.
    int m_reported = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The profile answer, the token and the stored user id all name user 7, so the pages meet one
    // consistent signed-in user. The error handler goes in last, after the counter is reset, so
    // that it counts what the test itself causes.
    void init()
    {
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(7));
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(porlu::test::runTask(ServiceLocator::instance().get<UserPreferences>().setUserId(7)).ok());
        m_reported = 0;
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    // The handler goes first because it captures this test object and its count is no longer
    // wanted. Held replies are let go before the canned ones are cleared and the services are torn
    // down.
    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        m_server.clearRequests();
        m_auth.tearDown(100);
    }

    // Four lists times two endings give eight rows, such as "public pool: overtaken" and "public
    // pool: closed while loading".
    void loads_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("overtaken");
        for (const char *list : {"buyer requests", "public pool", "seller requests", "admin desk"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(list) + u": overtaken"_qs))
                << QString::fromLatin1(list) << true;
            QTest::newRow(qPrintable(QString::fromLatin1(list) + u": closed while loading"_qs))
                << QString::fromLatin1(list) << false;
        }
    }
    void loads()
    {
        QFETCH(QString, list);
        QFETCH(bool, overtaken);
        const DemandListCase target = demandListCase(list);
        // Queued replies are used in order: the page's first load gets "old", which the server
        // holds back, and a reload gets "new" at once. In the closing rows the second reply stays
        // unused until cleanup() clears it.
        m_server.enqueue("POST", target.path, CannedReply{.body = demandListOf("old"), .held = true});
        m_server.enqueue("POST", target.path, CannedReply{.body = demandListOf("new")});
        // The test deletes the page itself in both branches. A QPointer also becomes null if
        // something else destroys the page first, and deleting null does nothing.
        QPointer<QWidget> page = target.make();
        page->resize(1000, 800);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        // The first request must have reached the server before the reload or the deletion.
        // Otherwise the reload could be given the held reply, and there would be nothing in flight
        // to overtake.
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(target.load(page).state(), LoadState::loading);
        DemandRepliesDelivered delivered(target.path);

        if (overtaken) {
            target.reload(page);
            // "new" has to appear while "old" is still held, so the newer load does not wait for
            // the older one.
            QTRY_COMPARE(target.firstTitle(page), u"new"_qs);
            m_server.releaseHeldReplies();
            // The old answer arrives and is dropped at its await.
            QTRY_COMPARE(delivered.count(), 2);
            // Two deliveries are the new answer and the released old one. The title is compared
            // after the second, when a late overwrite would already be visible.
            QCOMPARE(target.firstTitle(page), u"new"_qs);
            QCOMPARE(target.load(page).state(), LoadState::content);
            delete page.data();
        } else {
            // The page goes while its request is in flight, and the answer is released after that.
            // One delivery shows that the answer did arrive with no page left to take it.
            delete page.data();
            m_server.releaseHeldReplies();
            QTRY_COMPARE(delivered.count(), 1);
        }
        QCOMPARE(m_reported, 0);
    }
};

QTEST_MAIN(DemandPageLoadsTest)
#include "tst_demand_page_loads.moc"
