// Every product page that loads, against held replies of the fake server: a load overtaken by a newer one never
// shows its late answer, and a page closed while its reply is held takes the answer without touching anything
// (AddressSanitizer watches) and without a reported failure.
#include "../store/store_test_support.h"
#include "product_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/route_guard.h"
#include "core/ui_kit/page_load.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/creator_subscriptions_page.h"
#include "features/product/presentation/pages/public_product_preview_page.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/widgets/product_board_section.h"

#include "localizations_scope.h"

#include <QPointer>
#include <QStandardPaths>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::test::CannedReply;

namespace {

// The id 5001 in this path and in the board path is the one productTitled and boardPageWith put
// into their bodies and the routes below open, so the three have to change together.
const QByteArray kProductPageLoadsProductPath = "/products/5001";
const QByteArray kSubscriptionsPath = "/creator-subscriptions/me";
const QByteArray kBoardPostsPath = "/products/5001/board/posts";

// The title is what tells an old product answer from a new one; shownAnswer reads it back from the
// page.
QByteArray productTitled(const char *title)
{
    return porlu::test::ProductWire(5001).title(title).wire();
}

// One active subscription; its order number tells the answers apart.
QByteArray subscriptionTitled(const char *order)
{
    return porlu::test::wire(porlu::api::Json::array({porlu::test::subscriptionWire(71, {{"latestOrderId", order}})}));
}

// One board post; its text tells the answers apart.
QByteArray boardPageWith(const char *body)
{
    const porlu::api::Json post = porlu::test::boardPostWire(1, 5001, {{"body", body}});
    return porlu::test::wire({{"content", porlu::api::Json::array({post})}, {"size", 5}, {"number", 0}});
}

// One page's scenario: the route to open, the GET whose first answer is held, and the bodies for
// the overtaken and the newer load. signedIn decides whether the session gets user 1001 or none.
struct ProductPageLoadsTarget {
    QString path;
    QByteArray heldPath;
    QByteArray oldBody;
    QByteArray newBody;
    bool signedIn = false;
    // What the page loads first, answered at once (the board's product).
    QByteArray readyPath = {};
    QByteArray readyBody = {};
};

// A name without a branch of its own is taken for the product detail page, here and in the helpers
// of the test class. A new page therefore needs a branch in each of them, or the casts there would
// treat it as a UserProductDetailPage.
ProductPageLoadsTarget productPageLoadsTargetOf(const QString &page)
{
    if (page == u"creator subscriptions")
        return {u"/creator-subscriptions"_qs, kSubscriptionsPath, subscriptionTitled("old"), subscriptionTitled("new"),
                true};
    if (page == u"product preview")
        return {u"/preview/products/5001"_qs, kProductPageLoadsProductPath, productTitled("old"), productTitled("new")};
    // The board lives inside the detail page, so the product is answered at once to bring that
    // page up, and the posts are what is held.
    if (page == u"product board")
        return {u"/products/5001"_qs,         kBoardPostsPath,       boardPageWith("old"), boardPageWith("new"), true,
                kProductPageLoadsProductPath, productTitled("board")};
    return {u"/products/5001"_qs, kProductPageLoadsProductPath, productTitled("old"), productTitled("new"), true};
}

} // namespace

class ProductPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server it is set up with, so it is destroyed before it.
    porlu::test::StorePagesHarness m_pages;
    int m_reported = 0;

    // The router's page, or the page inside the route's wrapper.
    template<class Page>
    Page *shownPage() const
    {
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        if (auto *page = qobject_cast<Page *>(top))
            return page;
        // The search covers the whole widget tree below the top page. A null result lets callers
        // poll until the page has appeared.
        return top ? top->findChild<Page *>() : nullptr;
    }

    // The other helpers cast this widget back by the same page name without a check, so the name
    // and the widget passed to them must belong together.
    QWidget *currentPage(const QString &page) const
    {
        if (page == u"creator subscriptions")
            return shownPage<CreatorSubscriptionsPage>();
        if (page == u"product preview")
            return shownPage<PublicProductPreviewPage>();
        if (page == u"product board") {
            auto *detail = shownPage<UserProductDetailPage>();
            return detail ? detail->boardSection() : nullptr;
        }
        return shownPage<UserProductDetailPage>();
    }

    // A section that waits to be asked is asked now (a page loads on its own).
    static void start(const QString &page, QWidget *widget)
    {
        if (page == u"product board")
            static_cast<ProductBoardSection *>(widget)->requestInitialLoad();
    }

    // Begins a second load while the first is still held. The page tasks run detached, and the
    // test follows them through what the page shows.
    static void reload(const QString &page, QWidget *widget)
    {
        if (page == u"creator subscriptions")
            startDetached(static_cast<CreatorSubscriptionsPage *>(widget)->loadSubscriptions(), u"test reload"_qs);
        else if (page == u"product preview")
            startDetached(static_cast<PublicProductPreviewPage *>(widget)->loadProduct(), u"test reload"_qs);
        else if (page == u"product board")
            static_cast<ProductBoardSection *>(widget)->refreshPosts();
        else
            startDetached(static_cast<UserProductDetailPage *>(widget)->loadProduct(), u"test reload"_qs);
    }

    // "old", "new", or empty while nothing is shown.
    static QString shownAnswer(const QString &page, QWidget *widget)
    {
        if (page == u"creator subscriptions") {
            // An empty list and a missing order id both come out as an empty string, which counts
            // as nothing shown.
            const auto &list = static_cast<CreatorSubscriptionsPage *>(widget)->subscriptions();
            return list.isEmpty() ? QString() : list.first().latestOrderId.value_or(QString());
        }
        if (page == u"product preview") {
            const auto &product = static_cast<PublicProductPreviewPage *>(widget)->product();
            return product ? product->title : QString();
        }
        if (page == u"product board") {
            const auto &posts = static_cast<ProductBoardSection *>(widget)->posts();
            return posts.isEmpty() ? QString() : posts.first().body.value_or(QString());
        }
        const auto &product = static_cast<UserProductDetailPage *>(widget)->state().product;
        return product ? product->title : QString();
    }

    // The reference points into the widget, so loads() reads it only while the widget is alive.
    static const PageLoad &loadOf(const QString &page, QWidget *widget)
    {
        if (page == u"creator subscriptions")
            return static_cast<CreatorSubscriptionsPage *>(widget)->load();
        if (page == u"product preview")
            return static_cast<PublicProductPreviewPage *>(widget)->load();
        if (page == u"product board")
            return static_cast<ProductBoardSection *>(widget)->load();
        return static_cast<UserProductDetailPage *>(widget)->load();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        // Read after listen() has succeeded, so the address belongs to a server that is up.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Replies and requests left by the previous row go first, then the answers common to the
        // rows are put in place.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_reported = 0;
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
    }

    void cleanup()
    {
        // The handler captures this test object and counts failures, so it is taken away before
        // the teardown, whose errors are no part of the row.
        setUncaughtErrorHandler({});
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        m_pages.tearDown();
    }

    void loads_data()
    {
        QTest::addColumn<QString>("page");
        // True starts a second load over the held one; false closes the page while its load is
        // held. Four pages times two cases make eight rows.
        QTest::addColumn<bool>("overtaken");
        for (const char *page : {"creator subscriptions", "product preview", "product detail", "product board"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(page) + u": overtaken"_qs))
                << QString::fromLatin1(page) << true;
            QTest::newRow(qPrintable(QString::fromLatin1(page) + u": closed while loading"_qs))
                << QString::fromLatin1(page) << false;
        }
    }
    void loads()
    {
        QFETCH(QString, page);
        QFETCH(bool, overtaken);
        const ProductPageLoadsTarget target = productPageLoadsTargetOf(page);
        QVERIFY(m_pages.setUp(m_server, target.signedIn ? std::optional<qint64>(1001) : std::nullopt));
        if (!target.readyPath.isEmpty())
            m_server.onJson("GET", target.readyPath, target.readyBody);
        // The first request meets the held old answer; in an overtaken row the reload then gets
        // the new one queued below. Both are set before the page opens, because the page may ask
        // at once.
        m_server.on("GET", target.heldPath, porlu::test::heldJson(target.oldBody));
        if (overtaken)
            m_server.enqueue("GET", target.heldPath, CannedReply{200, target.newBody, "application/json"});
        // The sign-in guard lets one navigation through per interval.
        QVERIFY(m_pages.auth.guardClock.letTheGuardRest());
        m_pages.open(target.path);
        // The pointer turns null when the widget is destroyed, which is how the closing branch
        // knows that the page is gone.
        QPointer<QWidget> widget;
        QTRY_VERIFY(widget = currentPage(page));
        start(page, widget);
        QVERIFY(m_server.waitForHeldReplies(1));
        // Without this state the row would prove nothing: the first load has to be running when it
        // is overtaken or closed.
        QCOMPARE(loadOf(page, widget).state(), LoadState::loading);
        // Counting starts before the reload, so an overtaken row expects two deliveries, the new
        // answer and the late old one, and a closed row expects one.
        porlu::test::DeliveredReplies delivered(target.heldPath);

        if (overtaken) {
            reload(page, widget);
            QTRY_COMPARE(shownAnswer(page, widget), u"new"_qs);
            // Released only after "new" is on screen, so the old answer is certain to come last.
            // The wait for the second delivery makes the next comparison look at the page after
            // that answer has landed.
            m_server.releaseHeldReplies();
            QTRY_COMPARE(delivered.count(), 2);
            QCOMPARE(shownAnswer(page, widget), u"new"_qs);
            QCOMPARE(loadOf(page, widget).state(), LoadState::content);
        } else {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            QVERIFY(porlu::test::runTask(m_pages.router().replaceAll(home)).ok());
            // The widget must be destroyed before the reply is released; otherwise the answer
            // could still reach a living page and the case would go untested.
            QTRY_VERIFY(!widget);
            m_server.releaseHeldReplies();
            QTRY_COMPARE(delivered.count(), 1);
            QVERIFY(!currentPage(page));
        }
        QCOMPARE(m_reported, 0);
    }
};

QTEST_MAIN(ProductPageLoadsTest)
#include "tst_product_page_loads.moc"
