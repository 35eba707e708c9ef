// The start-up sequence: a failing locator is reported twice and shows no window; the background start
// runs after the first frame, in order, and one failing step does not stop the others.
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/ui_kit/wheel_focus_guard.h"
#include "program/locator_setup.h"
#include "program/startup.h"

#include "coro_test.h"
#include "program_test_support.h"

#include <QTest>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// Global because a Qt message handler is a plain function with no place for a context pointer.
// init() empties it for each test.
QStringList g_messages;

// Keeps only the text: severity and category are lost, and nothing is printed while this handler
// is installed.
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// A case-sensitive substring search that keeps the order of logging, so callers can count reports
// and read the first.
QStringList matching(const QString &part)
{
    QStringList found;
    for (const QString &m : g_messages) {
        if (m.contains(part))
            found << m;
    }
    return found;
}

using porlu::test::memoryStores;

// An exception from run() passes through the co_await into this task. Started detached, it has no
// one awaiting it and ends up as an uncaught error. The startup object is held by pointer and must
// outlive the task.
QCoro::Task<> startAndReport(AppStartup *startup, std::function<LocatorStores()> stores)
{
    co_await startup->run(std::move(stores));
}

// Stands in for a start-up hook. The step is noted before the failure, so a failing hook still
// appears in the list. The co_return makes this a coroutine, so the exception is kept in the task
// and surfaces where it is awaited, not at the call. The text is taken by value because a
// coroutine must not rely on a caller's temporary.
QCoro::Task<> record(QStringList *steps, QString step, bool fail)
{
    steps->append(step);
    if (fail)
        throw std::runtime_error(step.toStdString() + " failed");
    co_return;
}

} // namespace

// The tests run AppStartup with in-memory stores and judge it mostly by the messages it logs,
// caught by a process-wide handler between init() and cleanup().
class StartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ServiceLocator::instance().reset();
        g_messages.clear();
        qInstallMessageHandler(capture);
    }

    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        // The handler set through installUncaughtErrorHandler() is process-wide, while the
        // AppStartup that set it was a local of the finished test.
        setUncaughtErrorHandler({});
        ServiceLocator::instance().reset();
    }

    void failingLocatorShowsNoWindow()
    {
        AppStartup startup(ServiceLocator::instance(), {});
        startup.setQuitWithoutWindow(false);
        startup.installUncaughtErrorHandler();
        auto stores = [] {
            LocatorStores broken = memoryStores();
            // The failure comes when the preference store is opened, not when the set of stores is
            // made, so it strikes inside the locator setup.
            broken.openPreferenceStore = []() -> std::unique_ptr<IKeyValueStore> {
                throw std::runtime_error("preference store unreadable");
            };
            return broken;
        };
        startDetached(startAndReport(&startup, stores), u"start-up"_qs);
        // The same failure shows up twice: once logged by the start-up itself and once more as the
        // uncaught error of the detached task.
        QTRY_COMPARE(matching(u"Uncaught error: "_qs).size(), 1);
        QCOMPARE(matching(u"Application startup failed: "_qs).size(), 1);
        QVERIFY(matching(u"Application startup failed: "_qs).first().contains(u"preference store unreadable"_qs));
        QVERIFY(!startup.appWidget());
    }

    void backgroundStartRunsInOrderAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("opaquePage");
        QTest::newRow("placeholder page") << false;
        // The sign-in page covers the whole window, so the root view never paints itself.
        QTest::newRow("page covering the window") << true;
    }

    void backgroundStartRunsInOrderAfterTheFirstFrame()
    {
        QFETCH(bool, opaquePage);
        // The registry is a singleton and these pages are not taken out again, so the placeholder
        // row has to run before this one.
        if (opaquePage) {
            const auto opaque = [](AppRouter &, QWidget *parent) -> QWidget * {
                auto *page = new QWidget(parent);
                page->setAutoFillBackground(true);
                // Tells Qt that the page paints all of its area, so nothing behind it needs
                // painting. A first frame detected through the root view's own painting would
                // never come.
                page->setAttribute(Qt::WA_OpaquePaintEvent);
                return page;
            };
            PageRegistry::instance().registerPage<LoginRoute>(opaque);
            PageRegistry::instance().registerPage<UserHomeRoute>(
                [opaque](const UserHomeRouteArgs &, AppRouter &router, QWidget *parent) {
                    return opaque(router, parent);
                });
            PageRegistry::instance().registerPage<NotFoundRoute>(opaque);
        }
        QStringList steps;
        StartupHooks hooks;
        hooks.initializeErrorInterceptor = [&steps] { return record(&steps, u"interceptor"_qs, false); };
        // The middle step fails on purpose: the services step after it must still run.
        hooks.checkOAuth2CallbackOnStartup = [&steps] { return record(&steps, u"oauth2"_qs, true); };
        hooks.initializeGlobalServices = [&steps] { return record(&steps, u"services"_qs, false); };
        AppStartup startup(ServiceLocator::instance(), hooks);
        QCOMPARE(startup.backgroundDelayMs(), AppStartup::kDefaultBackgroundDelayMs);
        startup.setBackgroundDelayMs(0);
        // Connected before run(), so that the frame cannot be missed.
        connect(&startup, &AppStartup::firstFrame, this, [&steps] { steps.append(u"first frame"_qs); });
        QVERIFY(runTask(startup.run(memoryStores)).ok());
        QVERIFY(startup.appWidget());
        // The wheel rule of the choices holds from the first page on.
        QVERIFY(qApp->findChild<WheelFocusGuard *>(u"wheelFocusGuard"_qs, Qt::FindDirectChildrenOnly));
        // Nothing holds up the first frame: every background step comes after it.
        QTRY_COMPARE_WITH_TIMEOUT(steps.size(), 4, 5000);
        QCOMPARE(steps, (QStringList{u"first frame"_qs, u"interceptor"_qs, u"oauth2"_qs, u"services"_qs}));
        QCOMPARE(matching(u"Failed to check OAuth2 callback: "_qs).size(), 1);
        QVERIFY(matching(u"Failed to initialize background services"_qs).isEmpty());
    }

    void failingServicesEndTheBackgroundStart()
    {
        QStringList steps;
        StartupHooks hooks;
        // The other two hooks stay empty, which the start-up accepts.
        hooks.initializeGlobalServices = [&steps] { return record(&steps, u"services"_qs, true); };
        AppStartup startup(ServiceLocator::instance(), hooks);
        startup.setBackgroundDelayMs(0);
        bool finished = false;
        connect(&startup, &AppStartup::backgroundFinished, this, [&finished] { finished = true; });
        // The run itself succeeds; the failure happens later, in the background part, and
        // backgroundFinished is still sent.
        QVERIFY(runTask(startup.run(memoryStores)).ok());
        QTRY_VERIFY_WITH_TIMEOUT(finished, 3000);
        QCOMPARE(matching(u"Failed to initialize background services: "_qs).size(), 1);
        QVERIFY(matching(u"Uncaught error"_qs).isEmpty()); // logged, not re-raised
    }

    void uncaughtAuthorizationFailureIsRouted()
    {
        AppStartup startup(ServiceLocator::instance(), {});
        startup.installUncaughtErrorHandler();
        reportUncaughtError(std::make_exception_ptr(std::runtime_error("request failed: 401")), u"test"_qs);
        QTRY_COMPARE(matching(u"Uncaught error: "_qs).size(), 1);
        // No session service is registered here, so the funnel logs its own failure and ends.
        QTRY_VERIFY(!matching(u"Exception occurred while handling auth error"_qs).isEmpty());
        // Starts the counts again, so the first authorization failure does not add to the numbers
        // checked below.
        g_messages.clear();
        reportUncaughtError(std::make_exception_ptr(std::runtime_error("disk full")), u"test"_qs);
        QTRY_COMPARE(matching(u"Uncaught error: "_qs).size(), 1);
        // An authorization failure reported after it is routed; by then the first would have been too.
        reportUncaughtError(std::make_exception_ptr(std::runtime_error("request failed: 401")), u"test"_qs);
        QTRY_VERIFY(!matching(u"Exception occurred while handling auth error"_qs).isEmpty());
        // Both new errors are logged as uncaught, but only the one with 401 is treated as an
        // authentication error; "disk full" goes no further than the log.
        QCOMPARE(matching(u"Uncaught error: "_qs).size(), 2);
        QCOMPARE(matching(u"authentication error"_qs).size(), 1);
        QCOMPARE(matching(u"Exception occurred while handling auth error"_qs).size(), 1);
    }
};

// Unlike the stream tests, these create widgets and so need a full QApplication.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
