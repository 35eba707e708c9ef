// Every store page that loads, against held replies of the fake server: a load overtaken by a newer one never
// shows its late answer, and a page closed while its reply is held takes the answer without touching anything
// (AddressSanitizer watches) and without a reported failure.
#include "store_test_support.h"

#include "core/async/detached_task.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/logger_config.h"
#include "features/store/presentation/public_store_preview_page.h"
#include "features/store/presentation/public_storefront_home_page.h"
#include "features/store/presentation/store_settings/seller_store_settings_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/user_store_page.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/seller_posts_list.h"

#include "porlu/api/api/default_api.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QStandardPaths>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::test::CannedReply;

namespace {

// The store, home and posts paths name seller 1002 outright, while the my- paths carry no id and
// depend on who is signed in. Each one serves both as the address whose reply is held and as the
// filter of DeliveredReplies.
const QByteArray kStorePageLoadsStorePath = "/stores/1002";
const QByteArray kStorePageLoadsHomePath = "/storefront/home/1002";
const QByteArray kStorePageLoadsPostsPath = "/posts/store/1002";
const QByteArray kMyStorePath = "/stores/my-store";
const QByteArray kMyHomePath = "/stores/my-storefront-home";
const QByteArray kMyHomePreviewPath = "/stores/my-storefront-home/preview";

// Two bodies made here differ in the store's name, which is the field shownAnswer() reads back.
QByteArray storeNamed(const char *name)
{
    return porlu::test::wire(porlu::test::storeWire({{"name", name}}));
}

// The opening paragraph tag is three characters long and so are the texts "old" and "new", so
// shownAnswer() can cut the text out with mid(3, 3). A longer text would be cut short there and a
// shorter one would run into the closing tag.
QByteArray storePageLoadsHomeWith(const char *text)
{
    return porlu::test::wire({{"sellerId", 1002}, {"html", std::string("<p>") + text + "</p>"}});
}

// The text goes into draftHtml, which the status page and the editor are asked for; the same body
// also answers the preview's own path.
QByteArray myHomeWith(const char *text)
{
    return porlu::test::wire(
        {{"sellerId", 1002}, {"status", "DRAFT"}, {"draftHtml", std::string("<p>") + text + "</p>"}});
}

// The seller's own storefront-home pages: the status page, the editor and the preview.
bool isMyHomePage(const QString &page)
{
    // Matches by prefix, so a new row whose name starts with "my home" is signed in as the seller
    // by loads().
    return page.startsWith(u"my home");
}

// What each page loads, how it loads again, and which answer it shows.
struct Target {
    // The page names are plain strings repeated in targetOf(), currentPage(), reload(),
    // shownAnswer() and stateOf(), so a new page needs a branch in each of them.
    QString path; // empty: a section made by the test
    // The GET whose first answer the server keeps back until the test releases it.
    QByteArray heldPath;
    QByteArray oldBody;
    // Answers the second load. It is queued in the overtaken rows, so the seller posts target can
    // leave it empty.
    QByteArray newBody;
};

// A name that matches no branch is taken for the seller posts here, but for the user store page in
// currentPage(), so a misspelled row is not reported as such.
Target targetOf(const QString &page)
{
    if (page == u"storefront home")
        return {u"/storefront/home/1002"_qs, kStorePageLoadsHomePath, storePageLoadsHomeWith("old"),
                storePageLoadsHomeWith("new")};
    // The public preview and the user store ask for the same store and differ in route and page
    // class.
    if (page == u"store preview")
        return {u"/preview/store/1002"_qs, kStorePageLoadsStorePath, storeNamed("old"), storeNamed("new")};
    if (page == u"user store")
        return {u"/store/1002"_qs, kStorePageLoadsStorePath, storeNamed("old"), storeNamed("new")};
    if (page == u"store settings")
        return {u"/seller/store-settings"_qs, kMyStorePath, storeNamed("old"), storeNamed("new")};
    if (page == u"my home status")
        return {u"/seller/storefront-home"_qs, kMyHomePath, myHomeWith("old"), myHomeWith("new")};
    // The editor loads the same home as the status page; the preview below has a path of its own.
    if (page == u"my home editor")
        return {u"/seller/storefront-home/edit"_qs, kMyHomePath, myHomeWith("old"), myHomeWith("new")};
    if (page == u"my home preview")
        return {u"/seller/storefront-home/preview"_qs, kMyHomePreviewPath, myHomeWith("old"), myHomeWith("new")};
    // The empty path tells loads() to build the list itself instead of opening a route.
    return {QString(), kStorePageLoadsPostsPath, porlu::test::postPage({porlu::test::postWire(1)}, true), QByteArray()};
}

} // namespace

class StorePageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    // Counts the errors that reach the handler set in init(). It starts again at 0 for each row
    // and loads() expects it to stay there.
    int m_reported = 0;

    // The router's page, or the page inside the route's wrapper.
    template<class Page>
    Page *shownPage() const
    {
        // No view and no page yet both give nullptr, so a caller can poll this until the page
        // appears.
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        if (auto *page = qobject_cast<Page *>(top))
            return page;
        return top ? top->findChild<Page *>() : nullptr;
    }

    // The last return serves "user store" and also "seller posts", for which no route is opened
    // and loads() expects no page at the end.
    QWidget *currentPage(const QString &page) const
    {
        if (page == u"storefront home")
            return shownPage<PublicStorefrontHomePage>();
        if (page == u"store preview")
            return shownPage<PublicStorePreviewPage>();
        if (page == u"store settings")
            return shownPage<SellerStoreSettingsPage>();
        if (page == u"my home status")
            return shownPage<SellerStorefrontHomePage>();
        if (page == u"my home editor")
            return shownPage<SellerStorefrontHomeEditPage>();
        if (page == u"my home preview")
            return shownPage<SellerStorefrontHomePreviewPage>();
        return shownPage<UserStorePage>();
    }

    // Starts a second load without waiting for it, so that it overlaps the one still held. The
    // casts are unchecked: widget must be the page that currentPage() gave for the same name. A
    // seller posts list would end in the last branch as the wrong type, which is why its row is
    // never an overtaken one.
    static void reload(const QString &page, QWidget *widget)
    {
        if (page == u"storefront home")
            startDetached(static_cast<PublicStorefrontHomePage *>(widget)->loadHome(), u"test reload"_qs);
        else if (page == u"store preview")
            startDetached(static_cast<PublicStorePreviewPage *>(widget)->loadStoreData(), u"test reload"_qs);
        else if (page == u"store settings")
            startDetached(static_cast<SellerStoreSettingsPage *>(widget)->loadStoreData(), u"test reload"_qs);
        else if (page == u"my home status")
            startDetached(static_cast<SellerStorefrontHomePage *>(widget)->loadHome(), u"test reload"_qs);
        else if (page == u"my home editor")
            startDetached(static_cast<SellerStorefrontHomeEditPage *>(widget)->loadHome(), u"test reload"_qs);
        else if (page == u"my home preview")
            startDetached(static_cast<SellerStorefrontHomePreviewPage *>(widget)->loadPreviewFallback(),
                          u"test reload"_qs);
        else
            startDetached(static_cast<UserStorePage *>(widget)->viewModel().loadStoreData(), u"test reload"_qs);
    }

    // "old", "new", or empty while nothing is shown.
    static QString shownAnswer(const QString &page, QWidget *widget)
    {
        // No answer yet and an answer without the field both end as an empty string, so
        // QTRY_COMPARE can keep asking while the page loads.
        std::optional<QString> text;
        if (page == u"storefront home") {
            const auto &home = static_cast<PublicStorefrontHomePage *>(widget)->home();
            if (home && home->html)
                text = home->html->mid(3, 3);
        } else if (page == u"store preview") {
            const auto &store = static_cast<PublicStorePreviewPage *>(widget)->store();
            if (store)
                text = store->name;
        } else if (page == u"store settings") {
            const auto &store = static_cast<SellerStoreSettingsPage *>(widget)->store();
            if (store)
                text = store->name;
        } else if (page == u"my home status" || page == u"my home editor") {
            // The seller's two pages are read through draftHtml, unlike the public home above,
            // which is read through html.
            const auto &home = page == u"my home status" ? static_cast<SellerStorefrontHomePage *>(widget)->home()
                                                         : static_cast<SellerStorefrontHomeEditPage *>(widget)->home();
            if (home && home->draftHtml)
                text = home->draftHtml->mid(3, 3);
        } else if (page == u"my home preview") {
            // The preview keeps the text itself instead of a whole home, so there is one optional
            // to look through.
            const auto &html = static_cast<SellerStorefrontHomePreviewPage *>(widget)->html();
            if (html)
                text = html->mid(3, 3);
        } else {
            const auto &store = static_cast<UserStorePage *>(widget)->viewModel().store();
            if (store)
                text = store->name;
        }
        return text.value_or(QString());
    }

    // An empty result means the page has no load state to ask for, and loads() then skips its
    // state checks. Seller posts end here too, before any cast is made.
    static std::optional<LoadState> stateOf(const QString &page, QWidget *widget)
    {
        if (page == u"storefront home")
            return static_cast<PublicStorefrontHomePage *>(widget)->load().state();
        if (page == u"store preview")
            return static_cast<PublicStorePreviewPage *>(widget)->load().state();
        if (page == u"store settings")
            return static_cast<SellerStoreSettingsPage *>(widget)->load().state();
        if (page == u"my home status")
            return static_cast<SellerStorefrontHomePage *>(widget)->load().state();
        if (page == u"my home editor")
            return static_cast<SellerStorefrontHomeEditPage *>(widget)->load().state();
        if (page == u"my home preview")
            return static_cast<SellerStorefrontHomePreviewPage *>(widget)->load().state();
        return std::nullopt; // the store page shows its view model's store
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, so it comes before the logger and the
        // pages can ask for one.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Gives answers to requests a page may make besides the held one, so that these do not decide
    // the outcome of a row.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", "/products/search", porlu::test::productPage({porlu::test::ProductWire(1)}));
        m_server.onJson("GET", kStorePageLoadsPostsPath, porlu::test::postPage({}, true));
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_reported = 0;
        // The handler captures this test object, so cleanup() takes it away again before the pages
        // are torn down.
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    // A row that failed half way can leave a reply held. Releasing it here, before the harness is
    // torn down, keeps it from reaching the next row.
    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        m_pages.tearDown();
    }

    // Seven pages with two rows each, plus the one for the posts list, make 15 rows. Qt Test pairs
    // this with loads() by its name.
    void loads_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("overtaken");
        for (const char *page : {"storefront home", "store preview", "user store", "store settings", "my home status",
                                 "my home editor", "my home preview"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(page) + u": overtaken"_qs))
                << QString::fromLatin1(page) << true;
            QTest::newRow(qPrintable(QString::fromLatin1(page) + u": closed while loading"_qs))
                << QString::fromLatin1(page) << false;
        }
        // The posts list never starts a load while one runs, so it can only be closed during one.
        QTest::newRow("seller posts: closed while loading") << u"seller posts"_qs << false;
    }
    // Both kinds of row begin with a first load whose reply is held. An overtaken row then loads
    // again, sees "new" and lets "old" arrive; a closing row destroys the widget before the reply
    // is let go.
    void loads()
    {
        QFETCH(QString, page);
        QFETCH(bool, overtaken);
        const Target target = targetOf(page);
        // The settings and the storefront home are the signed-in seller's own.
        // The preview asks the server only without a text handed over.
        SellerStorefrontHomePreviewPage::clearPending();
        const bool sellersOwn = page == u"store settings" || isMyHomePage(page);
        // The seller's own pages run signed in as user 1002, the others as a guest.
        QVERIFY(m_pages.setUp(m_server, sellersOwn ? std::optional<qint64>(1002) : std::nullopt));
        // The first GET takes the held "old" body and the queued one answers the second GET, so
        // the order of the two loads decides which text each receives.
        m_server.on("GET", target.heldPath, porlu::test::heldJson(target.oldBody));
        if (overtaken)
            m_server.enqueue("GET", target.heldPath, CannedReply{200, target.newBody, "application/json"});

        // Turns null by itself when the widget is destroyed, which is how the closing rows see
        // that the page is gone.
        QPointer<QWidget> widget;
        std::unique_ptr<SellerPostsList> section;
        if (target.path.isEmpty()) {
            // Making the list is enough to start its load. The API comes from the service locator,
            // so setUp() has to run first.
            section = std::make_unique<SellerPostsList>(1002, ServiceLocator::instance().get<porlu::api::DefaultApi>());
            widget = section.get();
        } else {
            m_pages.open(target.path);
            // The assignment inside the check is repeated until the route has built its page.
            QTRY_VERIFY(widget = currentPage(page));
        }
        // The first request must have reached the server before the test goes on; otherwise the
        // reload could be the one that gets the held body.
        QVERIFY(m_server.waitForHeldReplies(1));
        if (const auto state = stateOf(page, widget))
            QCOMPARE(*state, LoadState::loading);
        // Made before anything is released, so that it counts the held reply when that is
        // delivered.
        porlu::test::DeliveredReplies delivered(target.heldPath);

        if (overtaken) {
            reload(page, widget);
            // The newer answer must show while the older one is still held.
            QTRY_COMPARE(shownAnswer(page, widget), u"new"_qs);
            m_server.releaseHeldReplies();
            // Two deliveries are the new answer and the late old one. Without this wait the next
            // comparison could pass before the old one had arrived.
            QTRY_COMPARE(delivered.count(), 2);
            QCOMPARE(shownAnswer(page, widget), u"new"_qs);
            if (const auto state = stateOf(page, widget))
                QCOMPARE(*state, LoadState::content);
        } else {
            if (section) {
                section.reset();
            } else {
                // Replacing the whole stack with the home route closes the page the way navigation
                // does, instead of deleting it by hand.
                QList<PageRouteInfo> home;
                home.append(UserHomeRoute());
                QVERIFY(porlu::test::runTask(m_pages.router().replaceAll(home)).ok());
            }
            // The widget has to be gone before the release, or the reply would meet a living page
            // and the row would test nothing.
            QTRY_VERIFY(!widget);
            m_server.releaseHeldReplies();
            // Waits until the reply has been handed over with no page left, the moment at which a
            // stale pointer would be used.
            QTRY_COMPARE(delivered.count(), 1);
            QVERIFY(!currentPage(page));
        }
        // Applies to both kinds of row: neither a dropped answer nor a closed page may surface as
        // an uncaught error.
        QCOMPARE(m_reported, 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
QTEST_MAIN(StorePageLoadsTest)
#include "tst_store_page_loads.moc"
