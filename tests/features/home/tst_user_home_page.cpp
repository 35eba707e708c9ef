// The buyer home on "/home" as the router opens it: the tab it opens on, its frame's rebuild rule, the
// "role" preference it records, and the shell at a narrow and a wide window rendered to PNG.
#include "api_barrier.h"
#include "auth_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/navigation/unified_navigation_config.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/lazy_page.h"
#include "features/features.h"
#include "features/home/presentation/user_home_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/profile/presentation/pages/profile_page.h"

#include "porlu/config/app_settings.h"
#include "test_paths.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

using namespace porlu::core;
using porlu::features::home::UserHomePage;
using porlu::features::profile::ProfilePage;
using porlu::test::runTask;

namespace {

QList<PageRouteInfo> homeWith(std::optional<UnifiedTabType> tab)
{
    QList<PageRouteInfo> stack;
    stack.append(UserHomeRoute(tab));
    return stack;
}

// The tab page the frame shows.
QWidget *shownTab(BaseScaffold *frame)
{
    auto *pages = qobject_cast<QStackedWidget *>(frame->currentPageView());
    QWidget *shown = pages ? pages->currentWidget() : nullptr;
    if (auto *lazy = qobject_cast<LazyPage *>(shown))
        return lazy->content();
    return shown;
}

QCoro::Task<> openOrderDetail(AppRouter *router)
{
    co_await router->push(UserOrderDetailRoute(QString::fromLatin1(QByteArrayView("O1"))));
}

} // namespace

class UserHomePageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    std::unique_ptr<RouterView> m_view;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }
    UserHomePage *home() const { return m_view ? qobject_cast<UserHomePage *>(m_view->currentPage()) : nullptr; }

    bool start(const QByteArray &record, int width = 1200)
    {
        m_server.onJson("GET", "/auth/me", record);
        m_server.onJson("POST", "/orders/buyer/search", R"({"content":[],"last":true})");
        m_server.onJson("POST", "/products/search", R"({"content":[],"last":true})");
        m_server.onJson("GET", "/products/hot-keywords", "[]");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42));
        if (!m_harness.setUp(m_server, secrets))
            return false;
        if (!runTask(locator().get<UserPreferences>().setUserId(42)).ok())
            return false;
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(width, 900);
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get());
    }

    bool open(std::optional<UnifiedTabType> tab)
    {
        return runTask(router().replaceAll(homeWith(tab))).ok() && porlu::test::waitFor([this] { return home(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void cleanup()
    {
        m_view.reset();
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        m_harness.tearDown(300);
    }

    void opensOnTheAskedTab_data()
    {
        QTest::addColumn<std::optional<UnifiedTabType>>("tab");
        QTest::addColumn<int>("index");
        QTest::newRow("no arguments") << std::optional<UnifiedTabType>() << 0;
        QTest::newRow("product") << std::optional<UnifiedTabType>(UnifiedTabType::product) << 0;
        QTest::newRow("orders") << std::optional<UnifiedTabType>(UnifiedTabType::orders) << 1;
        QTest::newRow("wallet") << std::optional<UnifiedTabType>(UnifiedTabType::wallet) << 2;
        QTest::newRow("profile") << std::optional<UnifiedTabType>(UnifiedTabType::profile) << 3;
        QTest::newRow("a seller tab") << std::optional<UnifiedTabType>(UnifiedTabType::sellerOrders) << 0;
        QTest::newRow("a rider tab") << std::optional<UnifiedTabType>(UnifiedTabType::earnings) << 0;
    }

    void opensOnTheAskedTab()
    {
        QFETCH(std::optional<UnifiedTabType>, tab);
        QFETCH(int, index);
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs)));
        QVERIFY(open(tab));
        QCOMPARE(home()->selectedIndex(), index);
        BaseScaffold *frame = home()->scaffold();
        QCOMPARE(frame->objectName(), u"userHomeScaffold_"_qs + QString::number(index));
        QCOMPARE(frame->selectedIndex(), index);
        QWidget *current = shownTab(frame);
        switch (index) {
        case 0: QVERIFY(qobject_cast<porlu::features::product::ProductListPage *>(current)); break;
        case 1: QVERIFY(qobject_cast<porlu::features::orders::OrdersTabPage *>(current)); break;
        case 2: QCOMPARE(current->objectName(), u"walletPage"_qs); break;
        default: {
            auto *profile = qobject_cast<ProfilePage *>(current);
            QVERIFY(profile);
            QCOMPARE(profile->getCurrentRole(), u"user"_qs);
        }
        }
        // Only the tab in view is built, once.
        QCOMPARE(frame->findChildren<porlu::features::product::ProductListPage *>().size(), qsizetype(index == 0));
        QCOMPARE(frame->findChildren<porlu::features::orders::OrdersTabPage *>().size(), qsizetype(index == 1));
        QCOMPARE(frame->findChildren<ProfilePage *>().size(), qsizetype(index == 3));
        // Another tab is built when it is chosen.
        frame->selectDestination(index == 1 ? 3 : 1);
        QTRY_COMPARE(frame->findChildren<porlu::features::orders::OrdersTabPage *>().size(), qsizetype(1));
        QCOMPARE(frame->findChildren<ProfilePage *>().size(), qsizetype(index == 1 || index == 3));
    }

    // Ready when the tab in view is: the feed once its products and recommendations are in, another tab at once.
    void readyWhenTheTabInViewIs_data()
    {
        QTest::addColumn<UnifiedTabType>("tab");
        QTest::addColumn<bool>("waits");
        QTest::newRow("the feed") << UnifiedTabType::product << true;
        QTest::newRow("the orders") << UnifiedTabType::orders << false;
    }
    void readyWhenTheTabInViewIs()
    {
        QFETCH(UnifiedTabType, tab);
        QFETCH(bool, waits);
        porlu::http::HttpReply held;
        held.body = R"({"products":[],"fallbackUsed":true})";
        held.held = true;
        m_server.on("GET", "/products/recommendations", held);
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs)));
        QVERIFY(open(tab));
        QTRY_VERIFY(home()->scaffold() && shownTab(home()->scaffold()));
        int announced = 0;
        home()->whenReady([&announced] { ++announced; });
        // The feed's question is at the server and held before it is let go: one asked after the release would
        // be held for good.
        if (waits)
            QTRY_VERIFY(m_server.heldReplies() > 0);
        QTest::qWait(50);
        QCOMPARE(home()->isReady(), !waits);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(home()->isReady());
        QTest::qWait(20);
        QCOMPARE(announced, waits ? 1 : 0);
    }

    void theOrdersTabSearchesAtTheServer()
    {
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs)));
        QVERIFY(open(UnifiedTabType::orders));
        QTRY_VERIFY(!porlu::test::requestsTo(m_server, "/orders/buyer/search").isEmpty());
        QVERIFY(porlu::test::requestsTo(m_server, "/orders/buyer/search")
                    .first()
                    .header("authorization")
                    .startsWith("Bearer "));
    }

    void aNewInitialTabRebuildsOnlyForAnotherIndex()
    {
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs)));
        QVERIFY(open(UnifiedTabType::orders));
        QPointer<BaseScaffold> first = home()->scaffold();
        // The user picks the wallet in the frame; the shell keeps its own index.
        first->selectDestination(2);
        QCOMPARE(first->selectedIndex(), 2);
        QCOMPARE(home()->selectedIndex(), 1);
        home()->setInitialTab(UnifiedTabType::orders);
        QCoreApplication::processEvents();
        QCOMPARE(home()->scaffold(), first.data());
        QCOMPARE(first->selectedIndex(), 2);

        home()->setInitialTab(UnifiedTabType::profile);
        QTRY_VERIFY(!first);
        QCOMPARE(home()->selectedIndex(), 3);
        QCOMPARE(home()->scaffold()->objectName(), u"userHomeScaffold_3"_qs);
        QCOMPARE(home()->scaffold()->selectedIndex(), 3);
        QVERIFY(qobject_cast<ProfilePage *>(shownTab(home()->scaffold())));
    }

    // A new theme alone keeps the shell and the profile tab, which show it in place; the orders tab, which does not,
    // is built again when next shown. A new language keeps them as well, in its texts.
    void aThemeSwitchKeepsTheShellAndTheTabsThatFollowIt()
    {
        const auto restore = qScopeGuard([] { applyAppTheme(AppTheme::lightTheme()); });
        applyAppTheme(AppTheme::lightTheme());
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs)));
        QVERIFY(open(UnifiedTabType::profile));
        BaseScaffold *frame = home()->scaffold();
        frame->selectDestination(1);
        QTRY_VERIFY(frame->findChild<porlu::features::orders::OrdersTabPage *>());
        frame->selectDestination(3);
        const QPointer<QWidget> shell = home();
        const QPointer<BaseScaffold> kept = frame;
        const QPointer<ProfilePage> profile = qobject_cast<ProfilePage *>(shownTab(frame));
        const QPointer<QWidget> orders = frame->findChild<porlu::features::orders::OrdersTabPage *>();
        QVERIFY(profile && orders);

        const AppThemeData dark = AppTheme::darkTheme();
        m_view->releasePages(true);
        applyAppTheme(dark);
        m_view->restorePages();
        QCoreApplication::processEvents();
        QVERIFY(shell && kept && profile);
        QCOMPARE(home()->scaffold(), kept.data());
        QCOMPARE(qobject_cast<ProfilePage *>(shownTab(kept)), profile.data());
        QVERIFY(profile->isVisible());
        QCOMPARE(profile->palette().color(QPalette::Window), ThemeHelper::getSurfaceColor(dark));
        QCOMPARE(kept->palette().color(QPalette::Window), dark.colorScheme.surface);
        // The hidden orders tab is built again when shown, not during the switch.
        QVERIFY(orders);
        kept->selectDestination(1);
        QTRY_VERIFY(!orders);
        QTRY_VERIFY(kept->findChild<porlu::features::orders::OrdersTabPage *>());

        // A new language keeps them too: the shell's entries and the profile tab's rows take the new texts in place.
        kept->selectDestination(3);
        QTRY_VERIFY(profile && profile->isVisible());
        const QString entryBefore = porlu::test::child<QAbstractButton>(kept, "baseScaffoldRailEntry_3")->text();
        const QString rowBefore = kept->findChild<QWidget *>(u"editProfileTile"_qs)->accessibleName();
        const auto english = qScopeGuard([locale = QLocale()] {
            QLocale::setDefault(locale);
            porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        });
        m_view->releasePages(false);
        QLocale::setDefault(QLocale(u"zh_TW"_qs));
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_view.get(), &changed);
        m_view->restorePages();
        QCoreApplication::processEvents();
        QVERIFY(shell && kept && profile);
        QCOMPARE(home()->scaffold(), kept.data());
        QCOMPARE(qobject_cast<ProfilePage *>(shownTab(kept)), profile.data());
        const QString entry = porlu::test::child<QAbstractButton>(kept, "baseScaffoldRailEntry_3")->text();
        QCOMPARE(entry, UnifiedNavigationConfig::createUserNavigation(3, {}).destinations().at(3).label);
        QVERIFY(entry != entryBefore);
        const QString row = profile->findChild<QWidget *>(u"editProfileTile"_qs)->accessibleName();
        QCOMPARE(row, porlu::l10n::catalogue().editProfile());
        QVERIFY(row != rowBefore);
    }

    // Back from an order's detail returns to the orders tab the buyer left, on the status they were looking at.
    void backFromAnOrderKeepsTheOrdersTab()
    {
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs)));
        m_server.onJson(
            "POST", "/orders/buyer/search",
            R"({"content":[{"id":"O1","status":"COMPLETED","totalAmount":5,"createdAt":"2026-01-01T00:00:00Z"}],"last":true})");
        QVERIFY(open(UnifiedTabType::orders));
        QPointer<UserHomePage> shell = home();
        porlu::features::orders::OrdersTabPage *orders = nullptr;
        QTRY_VERIFY((orders = shell->findChild<porlu::features::orders::OrdersTabPage *>()) && orders->isVisible());
        QTabBar *tabs = orders->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QCOMPARE(orders->currentTab(), 3);
        QVERIFY(m_harness.guardClock.letTheGuardRest());
        startDetached(openOrderDetail(&router()), u"test.openOrderDetail"_qs);
        QTRY_COMPARE(router().stackNames(), (QStringList{u"UserHomeRoute"_qs, u"UserOrderDetailRoute"_qs}));
        QAbstractButton *back = nullptr;
        QTRY_VERIFY((back = m_view->currentPage()->findChild<QAbstractButton *>(u"orderDetailBackButton"_qs))
                    && back->isVisible());
        QVERIFY(m_harness.guardClock.letTheGuardRest());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        QTRY_COMPARE(home(), shell.data());
        QCOMPARE(orders->currentTab(), 3);
        QVERIFY(orders->isVisible());
    }

    void recordsWhetherTheAccountIsAnAdministrator_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::newRow("admin in lower case")
            << porlu::test::userInfoJson(42, u"admin"_qs) << 200 << std::optional<QString>(u"admin"_qs);
        QTest::newRow("ADMIN") << porlu::test::userInfoJson(42, u"ADMIN"_qs) << 200
                               << std::optional<QString>(u"admin"_qs);
        QTest::newRow("seller") << porlu::test::userInfoJson(42, u"SELLER"_qs) << 200
                                << std::optional<QString>(u"user"_qs);
        QTest::newRow("no role") << QByteArray(R"({"id":42,"username":"alice"})") << 200
                                 << std::optional<QString>(u"user"_qs);
        QTest::newRow("failed read") << QByteArray(R"({"message":"boom"})") << 500
                                     << std::optional<QString>(u"delivery"_qs);
    }

    void recordsWhetherTheAccountIsAnAdministrator()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, status);
        QFETCH(std::optional<QString>, stored);
        QVERIFY(start(record));
        m_server.onJson("GET", "/auth/me", record, status);
        QVERIFY(runTask(m_harness.store->setString(u"role"_qs, u"delivery"_qs)).ok());
        const qsizetype before = porlu::test::requestsTo(m_server, "/auth/me").size();
        porlu::test::ApiReplies replies;
        QVERIFY(open(UnifiedTabType::product));
        QTRY_VERIFY(porlu::test::requestsTo(m_server, "/auth/me").size() > before);
        // Every account read of the home has had its answer.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(replies.waitFor("/auth/me", int(porlu::test::requestsTo(m_server, "/auth/me").size() - before)));
        QTRY_COMPARE(m_harness.store->getString(u"role"_qs), stored);
        QCOMPARE(m_harness.store->getString(u"role"_qs), stored);
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("700") << 700 << false;
        QTest::newRow("1200") << 1200 << true;
    }

    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(start(porlu::test::userInfoJson(42, u"USER"_qs), width));
        QVERIFY(open(UnifiedTabType::product));
        QTRY_COMPARE(home()->scaffold()->lastLayout(), std::optional<bool>(wide));
        QTest::qWait(100);
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = m_view->grab().toImage();
        QVERIFY(!image.isNull());
        QCOMPARE(image.width() / image.devicePixelRatio(), width);
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/user_home_%1.png")).arg(width)));
    }
};

QTEST_MAIN(UserHomePageTest)
#include "tst_user_home_page.moc"
