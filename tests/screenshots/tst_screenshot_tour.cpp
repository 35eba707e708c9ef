// The pictures of the README: the real program against the sandbox marketplace running as its own process,
// walked by clicks to each page a newcomer should see (the sign-in page, the buyer's feed, a product, the
// seller's workspace, the rider's home, the administrator's console), each shot once it shows its data, in
// the theme PORLU_SCREENSHOT_THEME names ("light" or "dark"), into the folder PORLU_SCREENSHOT_DIR names.
// A page that is not reached fails its step, and so does a control in view that Qt's fallback look drew instead of
// the kit (kit_look_check.h); the pictures themselves are compared with nothing.
#include "kit_look_check.h"
#include "program_test_support.h"
#include "sandbox_process.h"

#include "core/di/service_locator.h"
#include "core/providers/language_provider.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/product_card.h"
#include "features/admin/dashboard/statistics_page.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/auth/presentation/login_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/seller/presentation/seller_home_tab_page.h"
#include "program/app_widget.h"

#include "localizations_scope.h"
#include "porlu/config/app_settings.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace porlu::core;
using porlu::test::currentPath;
using porlu::test::runTask;
using porlu::test::SandboxProcess;

class ScreenshotTour : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QString m_password;
    QString m_folder;
    bool m_dark = false;
    std::unique_ptr<porlu::test::RunningProgram> m_program;

    QWidget *page() const { return m_program ? m_program->currentPage() : nullptr; }

    template<class Page>
    Page *shown() const
    {
        QWidget *current = page();
        if (!current)
            return nullptr;
        if (auto *direct = qobject_cast<Page *>(current))
            return direct;
        return current->findChild<Page *>();
    }

    // A fresh start is a fresh device: signed out, on the sign-in page, in the tour's theme.
    void startSignedOut()
    {
        m_program = std::make_unique<porlu::test::RunningProgram>();
        QVERIFY(m_program->start());
        // The stream's set-up after a sign-in waits seconds for a connection signal it has no other way to
        // learn of; the tour's pages do not need it, and the next start must find it done.
        ServiceLocator::instance().get<SseInitializationCoordinator>().setWaits(30, 30);
        SseTiming timing;
        timing.reconnectBaseMs = 50;
        timing.retryDelayUnitMs = 50;
        ServiceLocator::instance().get<SseService>().setTiming(timing);
        m_program->window->resize(1280, 800);
        m_program->window->show();
        applyTheme();
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<porlu::features::auth::LoginPage *>(page()), 10000);
    }

    // As the user chose them earlier in the settings (English, for the README's readers); the switches by
    // clicks are the journeys' to test.
    void applyTheme()
    {
        auto &language = ServiceLocator::instance().get<LanguageProvider>();
        if (!language.isLanguage(u"en-US"_qs))
            QVERIFY(runTask(language.setLanguage(u"en-US"_qs)).ok());
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        QVERIFY(runTask(preferences.setSystemTheme(false)).ok());
        QVERIFY(runTask(preferences.setDarkMode(m_dark)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(m_program->window->isDarkApplied(), m_dark, 10000);
    }

    void signIn(const QString &account, const QString &home)
    {
        QVERIFY(porlu::test::signInThroughLoginPage(page(), account, m_password));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), home, 15000);
        // The sign-in may bring the account's own theme flags; the tour's theme stays.
        applyTheme();
    }

    // Once the page has painted its data and its pictures have had a moment to arrive.
    void shoot(const QString &name)
    {
        QTest::qWait(600);
        const QString file = QDir(m_folder).filePath(name + (m_dark ? u"-dark.png"_qs : u"-light.png"_qs));
        QVERIFY2(m_program->window->grab().save(file), qPrintable(file));
        // Every control in view is the kit's: none in Qt's fallback look.
        const QStringList fallen = porlu::test::fallbackControls(m_program->window, m_dark);
        QVERIFY2(fallen.isEmpty(), qPrintable(name + u": "_qs + fallen.join(u"; "_qs)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PORLU_SANDBOX_SERVER"), "PORLU_SANDBOX_SERVER names the sandbox server");
        m_folder = qEnvironmentVariable("PORLU_SCREENSHOT_DIR");
        QVERIFY2(!m_folder.isEmpty() && QDir().mkpath(m_folder), "PORLU_SCREENSHOT_DIR names the pictures' folder");
        m_dark = qEnvironmentVariable("PORLU_SCREENSHOT_THEME") == u"dark";
        m_password = u"tour-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
        QVERIFY2(m_sandbox.start(m_password, 0), qPrintable(m_sandbox.tail()));
        porlu::config::AppSettings::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(m_sandbox.port()));
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
    }

    void cleanup()
    {
        // The stream's set-up of the sign-in ends before the program does.
        if (ServiceLocator::instance().isCreated<SseInitializationCoordinator>())
            QTRY_VERIFY_WITH_TIMEOUT(!ServiceLocator::instance().get<SseInitializationCoordinator>().isInitializing(),
                                     10000);
        m_program.reset();
    }

    void cleanupTestCase() { m_sandbox.stop(); }

    void signInPage()
    {
        startSignedOut();
        shoot(u"sign-in"_qs);
    }

    void buyerFeedAndAProduct()
    {
        using porlu::features::product::ProductListPage;
        using porlu::features::product::UserProductDetailPage;
        startSignedOut();
        signIn(u"buyer"_qs, u"/home"_qs);
        ProductListPage *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<ProductListPage>()) && !feed->products().isEmpty(), 15000);
        UIProductCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (auto *candidate : feed->findChildren<UIProductCard *>()) {
                    if (candidate->objectName().startsWith(u"productItem_"_qs) && candidate->isVisible()) {
                        card = candidate;
                        return true;
                    }
                }
                return false;
            }(),
            15000);
        shoot(u"buyer-feed"_qs);
        QVERIFY(m_program->letTheGuardRest());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 20));
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 15000);
        shoot(u"product"_qs);
    }

    void sellerWorkspace()
    {
        using porlu::features::seller::SellerHomeTabPage;
        startSignedOut();
        signIn(u"seller"_qs, u"/seller"_qs);
        SellerHomeTabPage *dashboard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dashboard = shown<SellerHomeTabPage>()) && dashboard->isVisible()
                                     && !dashboard->isLoading() && !dashboard->values().storeName().isEmpty(),
                                 15000);
        shoot(u"seller-workspace"_qs);
    }

    void riderHome()
    {
        using porlu::features::rider::DeliveryPageHomeTab;
        startSignedOut();
        signIn(u"rider"_qs, u"/delivery"_qs);
        DeliveryPageHomeTab *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (home = shown<DeliveryPageHomeTab>()) && home->isVisible() && !home->isLoading() && home->stats(), 15000);
        shoot(u"rider-home"_qs);
    }

    void adminConsole()
    {
        using porlu::features::admin::AdminShellPage;
        using porlu::features::admin::StatisticsPage;
        startSignedOut();
        QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        AdminShellPage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = qobject_cast<AdminShellPage *>(page())), 15000);
        applyTheme();
        StatisticsPage *statistics = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((statistics = qobject_cast<StatisticsPage *>(shell->tabPage()))
                                     && statistics->bodyState() == StatisticsPage::BodyState::shown,
                                 15000);
        shoot(u"admin-console"_qs);
    }
};

QTEST_MAIN(ScreenshotTour)
#include "tst_screenshot_tour.moc"
