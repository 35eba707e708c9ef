// Start and release of the app-wide services.
#include "core/di/service_locator.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "program/register_live_events.h"

#include "coro_test.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace porlu::core;
using porlu::api::Json;
using porlu::test::runTask;

namespace {
// The steps below are plain functions without access to the test object, so they report through
// these namespace globals. init() sets them all back before each test, which lets a test compare
// absolute counts.
int g_sseStarts = 0;
int g_sseStops = 0;
int g_avatarStarts = 0;
bool g_unreadFails = false;
bool g_sseFails = false;

QCoro::Task<> sseStart()
{
    // Counted before the failure check, so a start that throws is counted too.
    ++g_sseStarts;
    if (g_sseFails)
        throw std::runtime_error("module broken");
    // The short wait suspends the coroutine, which keeps a start in progress long enough for a
    // second initialize() to overlap it. The timer lives in the coroutine frame and so survives
    // until the resume.
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(10);
    co_await wait;
}

QCoro::Task<> unreadStep()
{
    if (g_unreadFails)
        throw std::runtime_error("no manager");
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

QCoro::Task<> avatarStart()
{
    ++g_avatarStarts;
    co_return;
}

// QCoro tasks run eagerly, so the first call is already suspended in the wait of sseStart() when
// the second begins. The second is awaited first, so the manager's state can be checked while the
// first is still under way.
QCoro::Task<> startTwiceAtOnce(GlobalServiceManager *manager)
{
    auto first = manager->initialize();
    auto second = manager->initialize(); // returns at once with its warning
    co_await std::move(second);
    CO_VERIFY(manager->isInitializing());
    CO_VERIFY(!manager->isInitialized());
    co_await std::move(first);
}
} // namespace

class TestServiceRuntime : public QObject
{
    Q_OBJECT

    std::unique_ptr<GlobalServiceManager> make(GlobalAvatarHooks *avatar = nullptr)
    {
        GlobalServiceSteps steps;
        steps.startSseModule = sseStart;
        steps.stopSseModule = [] { ++g_sseStops; };
        // The pointer is captured as it is: hooks passed to make() have to outlive the manager.
        steps.avatar = [avatar] { return avatar; };
        steps.startUnreadSync = unreadStep;
        return std::make_unique<GlobalServiceManager>(GlobalEventBus::instance(), steps);
    }

private Q_SLOTS:
    void init()
    {
        g_sseStarts = g_sseStops = g_avatarStarts = 0;
        g_unreadFails = g_sseFails = false;
        ServiceLocator::instance().reset();
    }

    void cleanup() { ServiceLocator::instance().reset(); }

    void startsInOrderOnce()
    {
        auto m = make();
        QVERIFY(runTask(m->initialize()).ok());
        QVERIFY(m->isInitialized());
        // The order is compared as well as the names. AvatarProvider is listed even though make()
        // got no hooks here.
        QCOMPARE(m->initializedServices(), (QStringList{u"SseModule"_qs, u"AvatarProvider"_qs,
                                                        u"UnreadMessageSyncService"_qs, u"Unified403Handler"_qs}));
        QVERIFY(runTask(m->initialize()).ok());
        QCOMPARE(g_sseStarts, 1);
    }

    void overlappingStartsRunOnce()
    {
        auto m = make();
        VERIFY_TASK(startTwiceAtOnce(m.get()));
        QCOMPARE(g_sseStarts, 1);
        QVERIFY(m->isInitialized());
    }

    void unreadSyncIsOptional()
    {
        g_unreadFails = true;
        auto m = make();
        QVERIFY(runTask(m->initialize()).ok());
        QVERIFY(m->isInitialized());
        // The failed step is left out of the list, and the handler after it is still set up.
        QCOMPARE(m->initializedServices().join(u", "_qs), u"SseModule, AvatarProvider, Unified403Handler"_qs);
    }

    void failingModuleAbortsTheStart()
    {
        g_sseFails = true;
        auto m = make();
        const auto outcome = runTask(m->initialize());
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.errorText(), u"module broken"_qs);
        QVERIFY(!m->isInitialized());
        QVERIFY(!m->isInitializing());
        // The module throws again here, yet the task ends without an error, so the outcome alone
        // does not tell whether the services run. The next line asks the manager.
        QVERIFY(runTask(m->reinitialize()).ok()); // never fails
        QVERIFY(!m->isInitialized());
    }

    void disposeWithoutStart()
    {
        auto m = make();
        QVERIFY(runTask(m->dispose()).ok());
        QCOMPARE(g_sseStops, 0);
    }

    void signOutThenSignIn()
    {
        auto m = make();
        QVERIFY(runTask(m->initialize()).ok());
        QVERIFY(runTask(m->dispose()).ok());
        QCOMPARE(g_sseStops, 1);
        QVERIFY(!m->isInitialized());
        QVERIFY(m->initializedServices().isEmpty());
        QVERIFY(runTask(m->reinitialize()).ok());
        QVERIFY(m->isInitialized());
        QCOMPARE(m->initializedServices().size(), 4);
        // One start from initialize() and one from the first reinitialize().
        QCOMPARE(g_sseStarts, 2);
        QVERIFY(runTask(m->reinitialize()).ok()); // already running: nothing more
        QCOMPARE(g_sseStarts, 2);
    }

    void avatarProviderIsStartedAndHearsItsEvents()
    {
        std::vector<Json> avatarEvents;
        // The hooks and the vector they fill are declared before the manager, so they are
        // destroyed after it.
        GlobalAvatarHooks hooks{avatarStart, [&](const Json &e) { avatarEvents.push_back(e); }};
        auto m = make(&hooks);
        QVERIFY(runTask(m->initialize()).ok());
        QCOMPARE(g_avatarStarts, 1);
        Json payload = Json::object();
        payload["avatarUrl"] = "https://cdn.example/a.png";
        GlobalEventBus::instance().emitEvent(u"AVATAR_UPDATED"_qs, payload, u"SSE"_qs);
        // Polls the event loop, so the test does not depend on delivery happening inside
        // emitEvent().
        QTRY_COMPARE(avatarEvents.size(), std::size_t(1));
        QCOMPARE(avatarEvents[0].value("avatarUrl", std::string()), std::string("https://cdn.example/a.png"));
        // A sign-out does not cost the provider its subscription.
        QVERIFY(runTask(m->dispose()).ok());
        GlobalEventBus::instance().emitEvent(u"AVATAR_UPDATED"_qs, payload, u"SSE"_qs);
        QTRY_COMPARE(avatarEvents.size(), std::size_t(2));
    }

    void registrationIsIdempotent()
    {
        auto &locator = ServiceLocator::instance();
        registerLiveEventServices(locator);
        // The address is kept to show that a second registration leaves the existing instance in
        // place.
        GlobalServiceManager *first = &locator.get<GlobalServiceManager>();
        registerLiveEventServices(locator);
        QVERIFY(locator.isRegistered<GlobalServiceManager>());
        QVERIFY(locator.isRegistered<ServiceLifecycleManager>());
        QVERIFY(locator.isRegistered<ServiceInitializer>());
        QCOMPARE(&locator.get<GlobalServiceManager>(), first);
        SimpleApiConfig::addErrorHandlingToClient();
    }
};

QTEST_GUILESS_MAIN(TestServiceRuntime)
#include "tst_service_runtime.moc"
