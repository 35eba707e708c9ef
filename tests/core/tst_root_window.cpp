// The program as main() brings it up with a session stored before it starts: the first page of each
// role, a window that shows while a guard still waits for the server, the guards on deep paths, and
// switching theme and language while a page is open (the rail, the page and its cards follow at once), and
// skeletons that never grow the window.
#include "auth_test_support.h"
#include "porlu/config/app_settings.h"
#include "wire_fixtures.h"

#include "core/async/detached_task.h"
#include "core/providers/language_provider.h"
#include "core/router/not_found_page.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "features/auth/presentation/login_page.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include "core/ui_kit/app_text_field.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using porlu::features::auth::LoginPage;
using porlu::test::runTask;

// The fake server and its registered replies are shared by all tests of the class, while the
// program itself is started anew by each test through startSignedIn() and taken down in cleanup().
// A reply registered by one test therefore stays in place for later ones until the route is
// registered again.
class RootWindowTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Registers the router during start-up through registerFirst; the tests also use it to let the
    // route guard rest between the first navigation and their own.
    porlu::test::RouteGuardClock m_guardClock;
    // The running program. It is dropped in cleanup(), so a window pointer obtained from
    // startSignedIn() must be fetched again after that.
    std::unique_ptr<AppStartup> m_startup;

    // Starts the program with a session stored: the token, the user id, the account record with `role`
    // and the default home page.
    AppWidget *startSignedIn(const QString &role, const QString &homePage, qint64 secondsValid = 3600,
                             int waitMs = 5000, const QHash<QString, QString> &extraValues = {})
    {
        // The locator and the default client are process-wide. Without these two lines, the
        // services and the Authorization header of the previous start would still be there and a
        // visitor could look signed in.
        ServiceLocator::instance().reset();
        porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().remove(u"Authorization"_qs);
        QHash<QString, QString> values;
        QHash<QString, QString> secrets;
        // An empty role stores neither token nor account, which is how the tests start as a
        // visitor.
        if (!role.isEmpty()) {
            // The server's record of the account says the role its token carries.
            m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, role, homePage));
            values.insert(u"user_id"_qs, u"42"_qs);
            values.insert(u"userinfo"_qs, QString::fromUtf8(porlu::test::userInfoJson(42, role, homePage)));
            // secondsValid sets how long the token still lasts: 3600 is an ordinary session, 120
            // one about to expire, and -60 one that ended a minute ago.
            secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42, secondsValid, role));
            secrets.insert(u"refresh_token"_qs, u"refresh-42"_qs);
        }
        if (!homePage.isEmpty())
            values.insert(u"default_home_page"_qs, homePage);
        // Applied last, so a test can overrule any preference set above as well as add its own,
        // such as the language or the theme.
        for (auto it = extraValues.begin(); it != extraValues.end(); ++it)
            values.insert(it.key(), it.value());
        LocatorStores stores;
        // The maps are captured by value, so opening a store does not depend on the locals of this
        // function, and each opened store starts from the same contents.
        stores.openPreferenceStore = [values] { return std::make_unique<MemoryKeyValueStore>(values); };
        stores.openSecureStore = [secrets] { return std::make_unique<MemorySecureStore>(secrets); };
        stores.registerFirst = [this](ServiceLocator &locator) { m_guardClock.registerRouter(locator); };
        m_startup = std::make_unique<AppStartup>(ServiceLocator::instance(), programStartupHooks());
        m_startup->setQuitWithoutWindow(false);
        // With no delay the background start comes right after the first frame, where
        // firstPageOfEachRole() waits for it.
        m_startup->setBackgroundDelayMs(0);
        // waitMs bounds the start. A start that fails gives a null window, which is why the tests
        // check the pointer before they use it.
        const auto outcome = runTask(m_startup->run([stores] { return stores; }), waitMs);
        if (outcome.failed())
            return nullptr;
        return m_startup->appWidget();
    }

    // The buyer's home on one page: the profile tab through its rail entry, or a product's page.
    QWidget *openPage(AppWidget *window, const QString &which)
    {
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // The start may return while the guard is still deciding, so the home route is awaited
        // before anything is clicked or pushed.
        if (!porlu::test::waitFor([&] { return router.currentRouteName() == u"UserHomeRoute"_qs; }, 5000))
            return nullptr;
        if (which == u"profile"_qs) {
            QWidget *entry = nullptr;
            if (!porlu::test::waitFor(
                    [&] {
                        // The rail may not be built yet, so the entry is looked up again at each
                        // poll, and a hidden one does not count: a click on it would not reach the
                        // page.
                        entry = window->findChild<QWidget *>(u"baseScaffoldRailEntry_3"_qs);
                        return entry && entry->isVisible();
                    },
                    5000))
                return nullptr;
            QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        } else {
            // The push is left running on its own, and progress is read from the route name
            // instead of from the result of the task.
            startDetached(discard(router.push(UserProductDetailRoute(5001))), u"open the product"_qs);
            if (!porlu::test::waitFor([&] { return router.currentRouteName() == u"UserProductDetailRoute"_qs; }, 5000))
                return nullptr;
        }
        // The page is looked up once more after it has settled, because a change of look may have
        // replaced the widget found earlier.
        return openPageShown(window, which) ? window->findChild<QWidget *>(marker(which)) : nullptr;
    }

    // True once the page shows and its texts settled; after a new look it is a page built anew.
    bool openPageShown(AppWidget *window, const QString &which)
    {
        QWidget *found = nullptr;
        if (!porlu::test::waitFor(
                [&] {
                    found = window->findChild<QWidget *>(marker(which));
                    return found && found->isVisible();
                },
                5000))
            return false;
        QStringList last;
        // Reads the texts every 60 ms and stops when two readings in a row agree, but not before
        // the fifth one, so about 300 ms at the least. Without that minimum, a page still waiting
        // for its data would pass as settled. After 50 rounds, about 3 seconds, the loop ends even
        // if texts still change.
        for (int i = 0; i < 50; ++i) {
            QTest::qWait(60);
            const QStringList now = visibleTexts(window);
            if (now == last && i > 3)
                break;
            last = now;
        }
        return true;
    }

    // Drops the QVariant a push yields, since startDetached() is given a task without a value
    // here.
    static QCoro::Task<> discard(QCoro::Task<QVariant> task) { co_await std::move(task); }

    // Object name of the widget that proves a page is there. Anything other than "profile" means
    // the product page.
    static QString marker(const QString &which)
    {
        return which == u"profile"_qs ? u"testProfilePage"_qs : u"userProductDetailPage"_qs;
    }

    // Every text the user sees in the window, sorted.
    static QStringList visibleTexts(QWidget *window)
    {
        // Gathers labels and buttons alone; text typed into fields or painted by other widgets is
        // not seen. Duplicates stay in the list, so a card that appears twice changes the result.
        QStringList texts;
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->isVisibleTo(window) && !label->text().trimmed().isEmpty() && visibleInWindow(label, window))
                texts.append(label->text().trimmed());
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->isVisibleTo(window) && !button->text().trimmed().isEmpty() && visibleInWindow(button, window))
                texts.append(button->text().trimmed());
        }
        // Sorting takes the order of the child widgets out of the comparison, as a rebuilt page
        // may create them in another order.
        texts.sort();
        return texts;
    }

    // A widget can count as visible to Qt and still be scrolled away. The visible region is empty
    // when parents clip it completely, and the rectangle test drops what lies outside the window:
    // a label at y 850 in a window 800 high is not seen.
    static bool visibleInWindow(QWidget *widget, QWidget *window)
    {
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        return !widget->visibleRegion().isEmpty() && window->rect().intersects(area);
    }

    // Labels whose text colour stands out too little from what is painted behind them.
    static QStringList unreadableLabels(QWidget *window, const QImage &render)
    {
        QStringList found;
        for (QLabel *label : window->findChildren<QLabel *>()) {
            // Rich text is passed over because its markup can set colours the palette knows
            // nothing about.
            if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty() || !visibleInWindow(label, window)
                || label->textFormat() == Qt::RichText)
                continue;
            // One pixel in from the top left corner of the label is taken as its background, since
            // glyphs seldom reach that spot. Corners outside the picture are skipped, because
            // reading a pixel there is invalid.
            const QPoint corner = label->mapTo(window, QPoint(1, 1));
            if (!render.rect().contains(corner))
                continue;
            const int back = QColor(render.pixel(corner)).lightness();
            const int text = label->palette().color(label->foregroundRole()).lightness();
            // Lightness runs from 0 to 255. Text at 40 on a background of 70 differs by 30 and is
            // listed as "text (40 on 70)"; text at 220 on 40 differs by 180 and passes.
            if (std::abs(back - text) < 60)
                found.append(label->text().trimmed() + u" ("_qs + QString::number(text) + u" on "_qs
                             + QString::number(back) + u")"_qs);
        }
        return found;
    }

    // The first widget in the window whose object name starts with `prefix`.
    static QWidget *namedChild(QWidget *window, const QString &prefix)
    {
        // For names that end in a varying suffix. Visibility is not looked at, so callers that
        // need it test the result themselves; with no match the result is null.
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (widget->objectName().startsWith(prefix))
                return widget;
        }
        return nullptr;
    }

    // A missing widget and a hidden one both give false, so a test can wait for a placeholder to
    // go without caring whether it is deleted or just hidden.
    static bool visibleChild(QWidget *window, const QString &name)
    {
        QWidget *widget = window->findChild<QWidget *>(name);
        return widget && widget->isVisible();
    }

    // The mean lightness of what a tool button's icon draws.
    static int symbolLightness(QToolButton *button)
    {
        const QImage image = button->icon().pixmap(button->iconSize()).toImage();
        long sum = 0;
        long count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Counts only pixels that are more than half opaque. The transparent ground around
                // the symbol would otherwise pull the mean away from the colour of the drawing.
                if (colour.alpha() > 128) {
                    sum += colour.lightness();
                    ++count;
                }
            }
        }
        // -1 says that the icon drew nothing; it fails the check for a light symbol just as a dark
        // symbol does.
        return count ? int(sum / count) : -1;
    }

    // The median follows the colour that covers most of the window, so texts and pictures hardly
    // move it, while a mean would shift with them. Every fourth pixel in both directions is
    // enough: an image of 1280 by 800 gives 320 by 200, or 64000 samples.
    static int medianLightness(const QImage &image)
    {
        std::vector<int> values;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4)
                values.push_back(QColor(image.pixel(x, y)).lightness());
        }
        if (values.empty())
            return -1;
        // Puts just the middle element in its place, which is all the median needs and costs less
        // than a full sort.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    // Pictures for looking at by eye, written below the working directory and overwritten by the
    // next run. The result of saving is ignored, so a folder that cannot be written does not fail
    // a test.
    static void saveRender(const QImage &image, const QString &name)
    {
        QDir().mkpath(u"appearance_renders"_qs);
        image.save(u"appearance_renders/"_qs + name + u".png"_qs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come before the base URL is set, so that the address the program gets is that of a
        // server already listening.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        // A stand-by answer: startSignedIn() registers this route again with the role and home
        // page of each signed-in start.
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        // The buyer home's feed asks for its first page.
        m_server.onJson("POST", "/products/search", R"({"content":[],"last":true,"number":0,"size":24})");
        // The product page the appearance tests open.
        m_server.onJson(
            "GET", "/products/5001",
            porlu::test::ProductWire(5001).rated().title("Pour-over kettle").with("tags", "kettle,kitchen").wire());
        m_server.onJson("GET", "/products/recommendations", R"({"scene":"DETAIL","items":[]})");
        // The rider's workspace reads its status, figures and offers.
        m_server.onJson(
            "GET", "/delivery/status",
            R"({"userId":42,"displayName":"Kai","enabled":true,"createdAt":"2025-11-02T09:00:00Z","updatedAt":"2026-01-20T09:00:00Z","deliveringOrderId":null})");
        m_server.onJson("GET", "/delivery/stats",
                        R"({"todayEarnings":0,"completedOrders":0,"pendingOrders":0,"deliveringOrders":0})");
        m_server.onJson("GET", "/delivery/available-orders", "[]");
        QCoreApplication::setApplicationVersion(u"1.0.0"_qs);
        // Collects log messages for firstPageOfEachRole(); cleanupTestCase() takes the capture out
        // again.
        porlu::test::MessageCapture::install();
    }

    // Leaves each test and each row with its own messages, so an error logged earlier is not
    // blamed on a later row.
    void init() { porlu::test::MessageCapture::messages().clear(); }

    // Taken down from the outside in: the start-up was built on the locator, so it goes first and
    // the locator is emptied after it. The waits run the event loop so that work in flight and
    // deferred deletions can finish in between. Two tests also call this by hand before a second
    // start; Qt's own call at the end then follows as usual.
    void cleanup()
    {
        QTest::qWait(150);
        m_startup.reset();
        QTest::qWait(50);
        ServiceLocator::instance().reset();
    }

    void cleanupTestCase() { porlu::test::MessageCapture::uninstall(); }

    void firstPageOfEachRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("homePage");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("visitor") << QString() << QString() << QStringList{u"LoginRoute"_qs};
        QTest::newRow("buyer") << u"USER"_qs << QString() << QStringList{u"UserHomeRoute"_qs};
        // The stored home page wins over the role: an account with the role USER that chose SELLER
        // starts on the seller's home.
        QTest::newRow("buyer, seller home") << u"USER"_qs << u"SELLER"_qs << QStringList{u"SellerHomeRoute"_qs};
        QTest::newRow("seller") << u"SELLER"_qs << QString() << QStringList{u"SellerHomeRoute"_qs};
        QTest::newRow("rider") << u"DELIVERYER"_qs << QString() << QStringList{u"DeliveryRoute"_qs};
        QTest::newRow("admin") << u"ADMIN"_qs << QString() << QStringList{u"AdminShellRoute"_qs};
    }

    void firstPageOfEachRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, homePage);
        QFETCH(QStringList, stack);
        AppWidget *window = startSignedIn(role, homePage);
        QVERIFY(window);
        // The spy is attached after the start has returned, which is early enough because the
        // background start waits for the first frame.
        QSignalSpy backgroundFinished(m_startup.get(), &AppStartup::backgroundFinished);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_COMPARE(router.stackNames(), stack);
        QVERIFY(window->routerView()->currentPage());
        // The background start follows the first frame and moves nobody.
        QTRY_COMPARE_WITH_TIMEOUT(backgroundFinished.count(), 1, 5000);
        QVERIFY(m_startup->backgroundStarted());
        // Lets queued events run before the stack is read a second time, so that a late navigation
        // by the background start would show.
        QCoreApplication::processEvents();
        QCOMPARE(router.stackNames(), stack);
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs) && !message.contains(u"SEVERE"_qs), qPrintable(message));
    }

    // A session about to expire is renewed before the role home opens; the window does not wait for it.
    void windowShowsWhileTheGuardWaitsForTheServer()
    {
        // The renewal answers long after the start-up's own watchdog: a start-up that waited for it fails.
        porlu::test::CannedReply slow;
        // The 8000 ms here and the 5000 ms given to startSignedIn() below belong together: the
        // reply has to be slower than the start is allowed to be, or the test would prove nothing.
        slow.headDelayMs = 8000;
        slow.body = "{\"token\":\"" + porlu::test::makeJwt(42, 3600, u"SELLER"_qs).toUtf8()
                    + "\",\"refreshToken\":\"refresh-43\"}";
        m_server.on("POST", "/auth/refresh-token", slow);
        bool firstFrame = false;
        // 120 seconds left make the token valid but close to its end, which is what sends the
        // guard to the server.
        AppWidget *window = startSignedIn(u"SELLER"_qs, QString(), 120, 5000);
        QVERIFY(window);
        connect(m_startup.get(), &AppStartup::firstFrame, this, [&firstFrame] { firstFrame = true; });
        // Shown and painted while the guard still waits: no route is in yet.
        QVERIFY(ServiceLocator::instance().get<AppRouter>().stack().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(firstFrame, 5000);
        QVERIFY(window->isVisible());
        // Asked again after the first frame, because the earlier check does not show that the
        // window was painted without a route.
        QVERIFY(ServiceLocator::instance().get<AppRouter>().stack().isEmpty());
        // The limit of 20 seconds leaves room for the delayed reply, after which the guard lets
        // the seller's home in.
        QTRY_COMPARE_WITH_TIMEOUT(ServiceLocator::instance().get<AppRouter>().stackNames(),
                                  QStringList{u"SellerHomeRoute"_qs}, 20000);
        QVERIFY(window->routerView()->currentPage());
    }

    // Unlike a token about to expire, one that is already over leads to the sign-in page, and the
    // stored token must be gone as well, or the next start would find it again.
    void expiredTokenAtStart()
    {
        AppWidget *window = startSignedIn(u"SELLER"_qs, QString(), -60);
        QVERIFY(window);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_COMPARE(router.stackNames(), QStringList{u"LoginRoute"_qs});
        QVERIFY(qobject_cast<LoginPage *>(window->routerView()->currentPage()));
        QVERIFY(!ServiceLocator::instance().get<UserPreferences>().getTokenSync());
    }

    // Three outcomes are covered. A known page of another role leads back to the user's own home,
    // and so does the sign-in page when signed in. An unknown path below /admin gives the
    // not-found page even to a buyer, so it is not treated as a forbidden one. A path inside the
    // user's own area shows in the stack as that area's route.
    void deepPaths_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("buyer admin page") << u"USER"_qs << u"/admin/users"_qs << QStringList{u"UserHomeRoute"_qs};
        QTest::newRow("buyer admin") << u"USER"_qs << u"/admin"_qs << QStringList{u"UserHomeRoute"_qs};
        QTest::newRow("buyer admin statistics")
            << u"USER"_qs << u"/admin/statistics"_qs << QStringList{u"UserHomeRoute"_qs};
        QTest::newRow("buyer admin unknown") << u"USER"_qs << u"/admin/nothing"_qs << QStringList{u"NotFoundRoute"_qs};
        QTest::newRow("buyer login") << u"USER"_qs << u"/login"_qs << QStringList{u"UserHomeRoute"_qs};
        QTest::newRow("seller login") << u"SELLER"_qs << u"/login"_qs << QStringList{u"SellerHomeRoute"_qs};
        QTest::newRow("admin login") << u"ADMIN"_qs << u"/login"_qs << QStringList{u"AdminShellRoute"_qs};
        QTest::newRow("admin delivery") << u"ADMIN"_qs << u"/delivery"_qs << QStringList{u"AdminShellRoute"_qs};
        QTest::newRow("seller orders") << u"SELLER"_qs << u"/seller/orders"_qs << QStringList{u"SellerHomeRoute"_qs};
    }

    void deepPaths()
    {
        QFETCH(QString, role);
        QFETCH(QString, path);
        QFETCH(QStringList, stack);
        AppWidget *window = startSignedIn(role, QString());
        QVERIFY(window);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // The first navigation of the start has to be over before the path is replaced, otherwise
        // the stack could still change under the test.
        QTRY_VERIFY(!router.stackNames().isEmpty() && router.currentRouteName() != u"LoginRoute"_qs);
        QVERIFY(m_guardClock.letTheGuardRest());
        // A redirected navigation also counts as done: the task must succeed whether or not the
        // guard lets the path itself in, and the stack tells where it led.
        const auto outcome = runTask(router.replacePath(path));
        QVERIFY(outcome.ok());
        QTRY_COMPARE(router.stackNames(), stack);
        QVERIFY(window->routerView()->currentPage());
    }

    void notFoundPageRetranslates()
    {
        // A path no route matches shows the not-found page.
        AppWidget *window = startSignedIn(u"USER"_qs, QString());
        QVERIFY(window);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_VERIFY(!router.stackNames().isEmpty() && router.currentRouteName() != u"LoginRoute"_qs);
        QVERIFY(m_guardClock.letTheGuardRest());
        QVERIFY(runTask(router.replacePath(u"/no-such-page"_qs)).ok());
        QTRY_COMPARE(router.currentRouteName(), u"NotFoundRoute"_qs);
        auto *page = qobject_cast<NotFoundPage *>(window->routerView()->currentPage());
        QVERIFY(page);
        auto &language = ServiceLocator::instance().get<LanguageProvider>();
        // Three switches in a row without waiting for the look in between. The page must end in
        // the last language, and the counts of 1 below would catch a panel or button left over
        // from an earlier round.
        QVERIFY(runTask(language.setLanguage(u"en-US"_qs)).ok());
        QVERIFY(runTask(language.setLanguage(u"th-TH"_qs)).ok());
        QVERIFY(runTask(language.setLanguage(u"en-US"_qs)).ok());
        QTRY_VERIFY(!window->isAppearancePending());
        // Fetched again because applying the new look may have replaced the page, which would
        // leave the old pointer dangling.
        page = qobject_cast<NotFoundPage *>(window->routerView()->currentPage());
        QVERIFY(page);
        QCOMPARE(page->title(), u"Page not found"_qs);
        QCOMPARE(page->findChildren<QPushButton *>(u"notFoundHomeButton"_qs).size(), 1);
        QCOMPARE(page->findChildren<QWidget *>(u"notFoundStatePanel"_qs).size(), 1);
    }

    // The sign-in page's two switch buttons say what they do in the language just chosen.
    void switchButtonsRetranslate_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("english");
        QTest::newRow("theme") << u"loginThemeSwitchButton"_qs << u"Select Theme"_qs;
        QTest::newRow("language") << u"loginLanguageSwitchButton"_qs << u"Switch language"_qs;
    }

    void switchButtonsRetranslate()
    {
        QFETCH(QString, button);
        QFETCH(QString, english);
        AppWidget *window = startSignedIn(QString(), QString());
        QVERIFY(window);
        QTRY_VERIFY(qobject_cast<LoginPage *>(window->routerView()->currentPage()));
        auto *found = window->routerView()->currentPage()->findChild<QToolButton *>(button);
        QVERIFY(found);
        // Makes sure the starting language is not English already; otherwise the final comparison
        // would hold without any retranslation.
        QVERIFY(found->accessibleName() != english);
        QVERIFY(runTask(ServiceLocator::instance().get<LanguageProvider>().setLanguage(u"en-US"_qs)).ok());
        QTRY_COMPARE(window->appliedLocale().name(), u"en_US"_qs);
        // Read through the pointer found before the switch, so the sign-in page has to update its
        // existing button and not build another.
        QCOMPARE(found->accessibleName(), english);
        if (button == u"loginThemeSwitchButton"_qs)
            QCOMPARE(found->toolTip(), english);
    }

    void switchThemeAndLanguageWhileOpen()
    {
        AppWidget *window = startSignedIn(QString(), QString());
        QVERIFY(window);
        QTRY_VERIFY(qobject_cast<LoginPage *>(window->routerView()->currentPage()));
        QWidget *page = window->routerView()->currentPage();
        QTest::mouseClick(porlu::test::child<QPushButton>(page, "switchToUsernamePasswordLoginButton"), Qt::LeftButton);
        auto *user = porlu::test::child<AppTextField>(page, "usernameField");
        QTRY_VERIFY(user->isVisible());
        // The typed name is the witness for the end of the test: it survives only if the page is
        // kept and not built anew.
        QTest::keyClicks(user->lineEdit(), u"alice"_qs);

        auto *themeButton = porlu::test::child<QToolButton>(page, "loginThemeSwitchButton");
        QTest::mouseClick(themeButton, Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog may open a moment after the click, so the lookup is repeated inside the macro
        // and assigned there; the extra parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = page->findChild<QDialog *>(u"themeSwitchDialog"_qs)));
        // A QPointer turns null when the dialog is deleted, so the wait below accepts a dialog
        // that was hidden as well as one that is gone.
        QPointer<QDialog> themeDialog(dialog);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(u"themeOption_dark"_qs), Qt::LeftButton);
        QTRY_VERIFY(!themeDialog || !themeDialog->isVisible());
        QTRY_VERIFY(window->isDarkApplied());
        // The page's symbol buttons read on the dark theme.
        for (const char *name : {"loginThemeSwitchButton", "loginLanguageSwitchButton"})
            QTRY_VERIFY2(symbolLightness(porlu::test::child<QToolButton>(page, name)) > 150, name);

        auto *languageButton = porlu::test::child<QToolButton>(page, "loginLanguageSwitchButton");
        QTest::mouseClick(languageButton, Qt::LeftButton);
        QTRY_VERIFY((dialog = page->findChild<QDialog *>(u"languageSwitchDialog"_qs)));
        QPointer<QDialog> languageDialog(dialog);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(u"languageOption_en-US"_qs), Qt::LeftButton);
        QTRY_VERIFY(!languageDialog || !languageDialog->isVisible());
        QTRY_COMPARE(window->appliedLocale().name(), u"en_US"_qs);
        // Gives a late rebuild time to happen before the page is compared with the pointer taken
        // at the start.
        QTest::qWait(100);
        QCOMPARE(window->routerView()->currentPage(), page);
        QCOMPARE(user->lineEdit()->text(), u"alice"_qs);
        // The text must match the catalogue after the switch, which shows that the kept page was
        // translated and not merely preserved.
        QCOMPARE(porlu::test::child<QPushButton>(page, "loginButton")->text(), porlu::test::catalog().login());
    }

    // A new language reaches the rail, the open page and its cards at once: the window reads as the same
    // page opened fresh in that language.
    void languageSwitchRetranslatesTheOpenPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        // Two pages in two languages make four rows.
        for (const QString &page : {u"profile"_qs, u"product"_qs}) {
            for (const QString &language : {u"en-US"_qs, u"th-TH"_qs})
                QTest::newRow(qPrintable(page + u", "_qs + language)) << page << language;
        }
    }

    void languageSwitchRetranslatesTheOpenPage()
    {
        QFETCH(QString, page);
        QFETCH(QString, language);
        AppWidget *window = startSignedIn(u"USER"_qs, QString());
        QVERIFY(window);
        // A fixed size for both starts, since which texts lie inside the window depends on it.
        window->resize(1280, 800);
        QVERIFY(openPage(window, page));
        const QStringList before = visibleTexts(window);
        QVERIFY(runTask(ServiceLocator::instance().get<LanguageProvider>().setLanguage(language)).ok());
        QTRY_VERIFY(!window->isAppearancePending());
        QVERIFY(openPageShown(window, page));
        const QStringList switched = visibleTexts(window);

        // Ends the first program so that the second can start with the language already stored.
        // Pointers into the first window are invalid from here on; the text lists are copies and
        // stay usable.
        cleanup();
        window = startSignedIn(u"USER"_qs, QString(), 3600, 5000, {{u"language"_qs, language}});
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(openPage(window, page));
        const QStringList fresh = visibleTexts(window);
        QVERIFY(!fresh.isEmpty());
        // Without this check, a switch that did nothing could pass if the fresh start ignored the
        // stored language too.
        QVERIFY2(switched != before, qPrintable(switched.join(u" | "_qs)));
        QCOMPARE(switched, fresh);
    }

    // A new theme restyles the open page and its kit cards: the window looks as the page opened fresh in that
    // theme, and no label is left dark on dark or light on light.
    void themeSwitchRestylesTheOpenPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("toDark");
        for (const QString &page : {u"profile"_qs, u"product"_qs}) {
            QTest::newRow(qPrintable(page + u", to dark"_qs)) << page << true;
            QTest::newRow(qPrintable(page + u", to light"_qs)) << page << false;
        }
    }

    void themeSwitchRestylesTheOpenPage()
    {
        QFETCH(QString, page);
        QFETCH(bool, toDark);
        // "from" is stored before the first start and "to" before the second. For a switch to dark
        // these are "false" and "true"; system_theme is off in both starts so that dark_mode alone
        // decides.
        const QString from = toDark ? u"false"_qs : u"true"_qs;
        const QString to = toDark ? u"true"_qs : u"false"_qs;
        const QString name = page + (toDark ? u"_to_dark"_qs : u"_to_light"_qs);
        AppWidget *window = startSignedIn(u"USER"_qs, QString(), 3600, 5000,
                                          {{u"system_theme"_qs, u"false"_qs}, {u"dark_mode"_qs, from}});
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(openPage(window, page));
        QCOMPARE(window->isDarkApplied(), !toDark);
        // The pictures are copies in memory, so they outlive the window and can be compared after
        // the second start.
        const QImage before = window->grab().toImage();
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        QVERIFY(runTask(preferences.setDarkMode(toDark)).ok());
        QTRY_VERIFY(!window->isAppearancePending());
        QCOMPARE(window->isDarkApplied(), toDark);
        QVERIFY(openPageShown(window, page));
        const QImage switched = window->grab().toImage();
        saveRender(before, name + u"_before"_qs);
        saveRender(switched, name + u"_switched"_qs);
        // Gathered now because the labels vanish with cleanup(), but judged further down, so that
        // all three pictures are on disk even when the row fails.
        const QStringList unreadable = unreadableLabels(window, switched);

        cleanup();
        window = startSignedIn(u"USER"_qs, QString(), 3600, 5000,
                               {{u"system_theme"_qs, u"false"_qs}, {u"dark_mode"_qs, to}});
        QVERIFY(window);
        window->resize(1280, 800);
        QVERIFY(openPage(window, page));
        const QImage fresh = window->grab().toImage();
        saveRender(fresh, name + u"_fresh"_qs);

        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u"; "_qs)));
        const int switchedLightness = medianLightness(switched);
        // The first check is absolute and the next two are relative. With medians of 240 before,
        // 35 switched and 38 fresh, a switch to dark passes: 35 is below 80, 3 from the fresh page
        // and 205 from the old one.
        QVERIFY2(toDark ? switchedLightness < 80 : switchedLightness > 180,
                 qPrintable(QString::number(switchedLightness)));
        QVERIFY(std::abs(switchedLightness - medianLightness(fresh)) < 12);
        QVERIFY(std::abs(switchedLightness - medianLightness(before)) > 100);
    }

    // Loading skeletons taller than the window are cut, not passed up: the window keeps its size.
    void skeletonsNeverGrowTheWindow()
    {
        porlu::test::CannedReply held;
        // A held reply keeps the pages in their loading state until it is released, so the sizes
        // can be measured without racing the server.
        held.held = true;
        held.body = R"({"content":[],"totalElements":0,"last":true})";
        // The order search is registered under both methods, and the cart under both paths, so the
        // loading state holds whichever of them a page uses.
        const QList<std::pair<QByteArray, QByteArray>> loads{{"POST", "/orders/buyer/search"},
                                                             {"GET", "/orders/buyer/search"},
                                                             {"GET", "/cart/grouped-by-seller"},
                                                             {"GET", "/cart"}};
        for (const auto &[method, path] : loads)
            m_server.on(method, path, held);
        AppWidget *window = startSignedIn(u"USER"_qs, QString());
        QVERIFY(window);
        // A height of 600 is small enough for the skeletons to be taller than the window, which is
        // the case under test.
        window->resize(900, 600);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_COMPARE(router.currentRouteName(), u"UserHomeRoute"_qs);
        QWidget *entry = nullptr;
        QTRY_VERIFY((entry = window->findChild<QWidget *>(u"baseScaffoldRailEntry_1"_qs)) && entry->isVisible());
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        QWidget *ordersSkeleton = nullptr;
        QTRY_VERIFY((ordersSkeleton = namedChild(window, u"ordersSkeleton_"_qs)) && ordersSkeleton->isVisible());
        QCOMPARE(window->size(), QSize(900, 600));
        // The cart is pushed on top of the orders, so two pages are loading at once when the size
        // is read again.
        startDetached(discard(router.push(CartRoute())), u"open the cart"_qs);
        QTRY_COMPARE(router.currentRouteName(), u"CartRoute"_qs);
        QWidget *cartSkeleton = nullptr;
        QTRY_VERIFY((cartSkeleton = window->findChild<QWidget *>(u"cartLoadingPlaceholder"_qs))
                    && cartSkeleton->isVisible());
        QCOMPARE(window->size(), QSize(900, 600));
        // Looks past the current size: if the hint were higher than 600, the content would be
        // asking for more room than the window has. The explicit minimum must likewise stay at the
        // two constants.
        QVERIFY(window->minimumSizeHint().height() <= 600);
        QCOMPARE(window->minimumSize(), QSize(AppWidget::kMinimumWidth, AppWidget::kMinimumHeight));

        // Later loads answer at once, and the held ones go: both pages finish before the program goes down.
        for (const auto &[method, path] : loads)
            m_server.onJson(method, path, held.body);
        // Comes after the new registrations, so that a load set off by a released reply is
        // answered directly and does not hang as well.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!namedChild(window, u"ordersSkeleton_"_qs));
        // Either end state is accepted, here and for the cart: one body serves four routes, and
        // what counts is that loading ends.
        QTRY_VERIFY(namedChild(window, u"ordersEmptyState_"_qs) || namedChild(window, u"ordersErrorPanel_"_qs));
        QTRY_VERIFY(!visibleChild(window, u"cartLoadingPlaceholder"_qs));
        QTRY_VERIFY(visibleChild(window, u"cartEmptyStatePanel"_qs) || visibleChild(window, u"cartErrorStatePanel"_qs));
        // No reply may still be held when the test leaves, and the size is read a last time
        // because the finished pages replaced the skeletons.
        QCOMPARE(m_server.heldReplies(), 0);
        QCOMPARE(window->size(), QSize(900, 600));
    }
};

// Builds a main() around a QApplication, which widgets and the simulated mouse and keyboard input
// need.
QTEST_MAIN(RootWindowTest)
#include "tst_root_window.moc"
