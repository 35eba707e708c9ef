// The program as main() brings it up with a session stored before it starts: the first page of each
// role, a window that shows while a guard still waits for the server, the guards on deep paths, and
// switching theme and language while a page is open.
#include "auth_test_support.h"
#include "porlu/config/app_settings.h"

#include "core/providers/language_provider.h"
#include "core/router/not_found_page.h"
#include "core/router/router_view.h"
#include "core/services/user_preferences.h"
#include "features/auth/presentation/login_page.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include "core/ui_kit/app_text_field.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using porlu::features::auth::LoginPage;
using porlu::test::runTask;

class RootWindowTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    std::unique_ptr<AppStartup> m_startup;

    // Starts the program with a session stored: the token, the user id, the account record with `role`
    // and the default home page.
    AppWidget *startSignedIn(const QString &role, const QString &homePage, qint64 secondsValid = 3600,
                             int waitMs = 5000)
    {
        ServiceLocator::instance().reset();
        porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().remove(u"Authorization"_qs);
        QHash<QString, QString> values;
        QHash<QString, QString> secrets;
        if (!role.isEmpty()) {
            values.insert(u"user_id"_qs, u"42"_qs);
            values.insert(u"userinfo"_qs, QString::fromUtf8(porlu::test::userInfoJson(42, role, homePage)));
            secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42, secondsValid, role));
            secrets.insert(u"refresh_token"_qs, u"refresh-42"_qs);
        }
        if (!homePage.isEmpty())
            values.insert(u"default_home_page"_qs, homePage);
        LocatorStores stores;
        stores.openPreferenceStore = [values] { return std::make_unique<MemoryKeyValueStore>(values); };
        stores.openSecureStore = [secrets] { return std::make_unique<MemorySecureStore>(secrets); };
        m_startup = std::make_unique<AppStartup>(ServiceLocator::instance(), programStartupHooks());
        m_startup->setQuitWithoutWindow(false);
        const auto outcome = runTask(m_startup->run([stores] { return stores; }), waitMs);
        if (outcome.failed())
            return nullptr;
        return m_startup->appWidget();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        // The buyer home's feed asks for its first page.
        m_server.onJson("POST", "/products/search", R"({"content":[],"last":true,"number":0,"size":24})");
        QCoreApplication::setApplicationVersion(u"1.0.0"_qs);
        porlu::test::MessageCapture::install();
    }

    void init() { porlu::test::MessageCapture::messages().clear(); }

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
        QSignalSpy backgroundFinished(m_startup.get(), &AppStartup::backgroundFinished);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_COMPARE(router.stackNames(), stack);
        QVERIFY(window->routerView()->currentPage());
        // The background start follows the first frame and moves nobody.
        QTRY_COMPARE_WITH_TIMEOUT(backgroundFinished.count(), 1, AppStartup::kBackgroundDelayMs + 5000);
        QVERIFY(m_startup->backgroundStarted());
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
        slow.headDelayMs = 8000;
        slow.body = "{\"token\":\"" + porlu::test::makeJwt(42, 3600, u"SELLER"_qs).toUtf8()
                    + "\",\"refreshToken\":\"refresh-43\"}";
        m_server.on("POST", "/auth/refresh-token", slow);
        bool firstFrame = false;
        AppWidget *window = startSignedIn(u"SELLER"_qs, QString(), 120, 5000);
        QVERIFY(window);
        connect(m_startup.get(), &AppStartup::firstFrame, this, [&firstFrame] { firstFrame = true; });
        // Shown and painted while the guard still waits: no route is in yet.
        QVERIFY(ServiceLocator::instance().get<AppRouter>().stack().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(firstFrame, 5000);
        QVERIFY(window->isVisible());
        QVERIFY(ServiceLocator::instance().get<AppRouter>().stack().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ServiceLocator::instance().get<AppRouter>().stackNames(),
                                  QStringList{u"SellerHomeRoute"_qs}, 20000);
        QVERIFY(window->routerView()->currentPage());
    }

    void expiredTokenAtStart()
    {
        AppWidget *window = startSignedIn(u"SELLER"_qs, QString(), -60);
        QVERIFY(window);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_COMPARE(router.stackNames(), QStringList{u"LoginRoute"_qs});
        QVERIFY(qobject_cast<LoginPage *>(window->routerView()->currentPage()));
        QVERIFY(!ServiceLocator::instance().get<UserPreferences>().getTokenSync());
    }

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
        QTRY_VERIFY(!router.stackNames().isEmpty() && router.currentRouteName() != u"LoginRoute"_qs);
        QTest::qWait(400);
        const auto outcome = runTask(router.replacePath(path));
        QVERIFY(outcome.ok());
        QTRY_COMPARE(router.stackNames(), stack);
        QVERIFY(window->routerView()->currentPage());
    }

    void notFoundPageRetranslates()
    {
        // The seller workspace has no page yet: its home is the not-found page.
        AppWidget *window = startSignedIn(u"SELLER"_qs, QString());
        QVERIFY(window);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_COMPARE(router.stackNames(), QStringList{u"SellerHomeRoute"_qs});
        auto *page = qobject_cast<NotFoundPage *>(window->routerView()->currentPage());
        QVERIFY(page);
        auto &language = ServiceLocator::instance().get<LanguageProvider>();
        QVERIFY(runTask(language.setLanguage(u"en-US"_qs)).ok());
        QVERIFY(runTask(language.setLanguage(u"th-TH"_qs)).ok());
        QVERIFY(runTask(language.setLanguage(u"en-US"_qs)).ok());
        QTRY_COMPARE(page->title(), u"Page not found"_qs);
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
        QVERIFY(found->accessibleName() != english);
        QVERIFY(runTask(ServiceLocator::instance().get<LanguageProvider>().setLanguage(u"en-US"_qs)).ok());
        QCOMPARE(window->appliedLocale().name(), u"en_US"_qs);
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
        QTest::keyClicks(user->lineEdit(), u"alice"_qs);

        auto *themeButton = porlu::test::child<QToolButton>(page, "loginThemeSwitchButton");
        QTest::mouseClick(themeButton, Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = page->findChild<QDialog *>(u"themeSwitchDialog"_qs)));
        QPointer<QDialog> themeDialog(dialog);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(u"themeOption_dark"_qs), Qt::LeftButton);
        QTRY_VERIFY(!themeDialog || !themeDialog->isVisible());
        QTRY_VERIFY(window->isDarkApplied());

        auto *languageButton = porlu::test::child<QToolButton>(page, "loginLanguageSwitchButton");
        QTest::mouseClick(languageButton, Qt::LeftButton);
        QTRY_VERIFY((dialog = page->findChild<QDialog *>(u"languageSwitchDialog"_qs)));
        QPointer<QDialog> languageDialog(dialog);
        QTest::mouseClick(dialog->findChild<QRadioButton *>(u"languageOption_en-US"_qs), Qt::LeftButton);
        QTRY_VERIFY(!languageDialog || !languageDialog->isVisible());
        QTRY_COMPARE(window->appliedLocale().name(), u"en_US"_qs);
        QTest::qWait(100);
        QCOMPARE(window->routerView()->currentPage(), page);
        QCOMPARE(user->lineEdit()->text(), u"alice"_qs);
        QCOMPARE(porlu::test::child<QPushButton>(page, "loginButton")->text(), porlu::test::catalog().login());
    }
};

QTEST_MAIN(RootWindowTest)
#include "tst_root_window.moc"
