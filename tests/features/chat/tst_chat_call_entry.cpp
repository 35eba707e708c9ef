// The conversation's call entry with a call manager that records, a clock the test moves and the fake server:
// the manager prepared half a second after opening through one shared lookup, the starting window with its
// "please wait" notice, a failed start's two seconds, the partner's name on the call page, no calls at all,
// and the caller lookup over the chat sessions.

#include "chat_test_support.h"

#include "core/async/completer.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/call/call_manager.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/logger_config.h"
#include "features/call/services/call_media_startup.h"
#include "features/chat/domain/chat_caller_directory.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/widgets/chat/chat_call_entry.h"

#include <QTemporaryDir>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::chat;

namespace {

const QByteArray kEntryMessagesPath = "/chat/sessions/messages";
const QByteArray kEntryCurrentUser =
    R"(,"currentUser":{"id":42,"username":"ming","role":"USER","status":"ACTIVE","createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})";

// Answers from its public fields and notes what it was asked. init() assigns a fresh one over it,
// which restores the defaults while its address, held by the lookup, stays the same.
class RecordingCallManager final : public IWebRTCManager
{
public:
    bool isInitialized() const override { return initialized; }
    QCoro::Task<bool> initialize(QString userId) override
    {
        initializes << userId;
        // The flag follows the result, so a refused initialise leaves isInitialized() false.
        initialized = initializeResult;
        co_return initializeResult;
    }
    QCoro::Task<bool> startAudioCall(QString otherUserId) override
    {
        starts << otherUserId;
        if (heldStart) {
            // The coroutine keeps its own copy across the wait. Copies share one state: the test
            // completes the one in heldStart and this one finishes.
            const Completer<bool> held = *heldStart;
            co_return co_await held.value();
        }
        co_return startResult;
    }
    // The handler is counted and dropped, so no incoming call can be raised through this manager.
    void setOnIncomingCall(std::function<void(const porlu::api::Json &)>) override { ++handlersSet; }
    QCoro::Task<> openCallPage(AppRouter &, CallPartner partner) override
    {
        opened << partner;
        co_return;
    }

    bool initialized = false;
    bool initializeResult = true;
    bool startResult = true;
    // Empty means a start answers at once with startResult; set, the start hangs until the test
    // completes it.
    std::optional<Completer<bool>> heldStart;
    QStringList initializes;
    QStringList starts;
    int handlersSet = 0;
    QList<CallPartner> opened;
};

// A media engine start that finishes when the test says so.
class HeldEntryStartup final : public ICallMediaStartup
{
public:
    bool isReady() const override { return started.isCompleted(); }
    QCoro::Task<> ready() override
    {
        // Counted before the wait, so a test can see that somebody is waiting while the start is
        // still held.
        ++waits;
        co_await started.value();
    }
    Completer<bool> started;
    int waits = 0;
};

// What the page's lookup yields and how often it was asked; a null manager plays the program
// without calls.
struct ManagerLookups {
    IWebRTCManager *manager = nullptr;
    int count = 0;
};

// A free coroutine with a pointer parameter, because parameters are copied into the coroutine's
// frame while a lambda's captures live only as long as the lambda itself.
QCoro::Task<IWebRTCManager *> entryLookUp(ManagerLookups *lookups)
{
    ++lookups->count;
    co_return lookups->manager;
}

} // namespace

// One harness serves all the tests and is started and stopped around each. Tests that need the
// areas' own wiring stop it and start it again with a hook.
class ChatCallEntryTest : public QObject
{
    Q_OBJECT

    porlu::test::ChatHarness m_h;
    // Declared before the clock and the manager, it would be destroyed after them, so cleanup()
    // resets it while they are still there for the page to use.
    std::unique_ptr<QWidget> m_page;
    // Moves only by advance() and is not set back between tests, so tests rely on steps and not on
    // absolute times.
    ManualKitClock m_clock;
    RecordingCallManager m_manager;
    ManagerLookups m_lookups;

    // Opens session 42_100, so `session` has to describe partner 100. The replies are set before
    // the page exists because it loads as soon as it opens. The page belongs to m_page; null means
    // it was not exposed or did not finish loading.
    ChatPageWrapper *openWith(const QByteArray &session)
    {
        m_h.server.onJson("POST", kEntryMessagesPath, session);
        m_h.server.onJson("PUT", "/chat/sessions/42_100/read", "");
        auto &l = m_h.locator();
        ChatViewServices services{
            .api = l.get<porlu::api::ChatApi>(),
            .sessions = l.get<ChatSessionService>(),
            .auth = l.get<ChatAuthService>(),
            .clock = &m_clock,
            .callManager = [this] { return entryLookUp(&m_lookups); },
            .router = &l.get<AppRouter>(),
        };
        auto *page = new ChatPage(l.get<AppRouter>(), services, u"42_100"_qs);
        m_page.reset(page);
        page->resize(700, 700);
        page->show();
        if (!QTest::qWaitForWindowExposed(page) || !porlu::test::waitFor([page] { return !page->view()->isLoading(); }))
            return nullptr;
        return page;
    }

    ChatPageWrapper *open() { return openWith(porlu::test::chatSessionJson(100, kEntryCurrentUser)); }

    static QToolButton *callButton(ChatPageWrapper *page) { return page->view()->inputBar()->callButton(); }

    static QString noticeOn(ChatPageWrapper *page) { return porlu::test::toastShown(page->view()); }
    // Without a toast the colour is invalid, so a comparison fails instead of reading through
    // null.
    static QColor noticeColour(ChatPageWrapper *page)
    {
        AppToastWidget *toast = AppToast::current(page->view());
        return toast ? toast->background() : QColor();
    }

private Q_SLOTS:
    void initTestCase()
    {
        LoggerConfig::configure();
        QVERIFY(m_h.initialise());
    }
    void init()
    {
        QVERIFY(m_h.start());
        m_manager = RecordingCallManager();
        m_lookups = ManagerLookups{.manager = &m_manager, .count = 0};
    }
    void cleanup()
    {
        // The page goes first, since it works with services and a server that stop() takes down.
        m_page.reset();
        m_h.stop();
    }

    void theManagerIsPreparedHalfASecondAfterOpeningThroughOneLookup()
    {
        ChatPageWrapper *page = open();
        QVERIFY(page);
        // One millisecond short of the delay must start nothing, and the one after it must. Events
        // are processed in between, so work started too early would show up.
        m_clock.advance(ChatCallEntry::kPrepareDelayMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(m_manager.initializes.isEmpty());
        m_clock.advance(1);
        QTRY_COMPARE(m_manager.initializes, QStringList{u"42"_qs});
        QCOMPARE(m_manager.handlersSet, 1);
        // The call itself finds the manager ready and asks nobody again.
        QTest::mouseClick(callButton(page), Qt::LeftButton);
        QTRY_COMPARE(m_manager.starts, QStringList{u"100"_qs});
        // Preparing and calling together made one lookup, so the call reused the manager found by
        // the first.
        QCOMPARE(m_lookups.count, 1);
        QCOMPARE(m_manager.initializes.size(), 1);
        QTRY_COMPARE(m_manager.opened.size(), 1);
        QCOMPARE(m_manager.opened.first().userId, u"100"_qs);
        QCOMPARE(m_manager.opened.first().name, u"user100"_qs);
    }

    void aSecondStartWithinTheWindowSaysPleaseWaitAndStartsNothing()
    {
        ChatPageWrapper *page = open();
        QVERIFY(page);
        m_manager.initialized = true;
        // Set before the click, so the first attempt hangs and the starting window stays open for
        // the second.
        m_manager.heldStart = Completer<bool>();
        QTest::mouseClick(callButton(page), Qt::LeftButton);
        QTRY_COMPARE(m_manager.starts.size(), 1);
        QVERIFY(page->view()->isCallStarting());
        QVERIFY(!callButton(page)->isEnabled());
        // Called directly, because a disabled button swallows clicks.
        page->view()->callEntry()->startAudioCall();
        QCOMPARE(noticeOn(page), porlu::l10n::catalogue().callInProgressWait());
        QCOMPARE(noticeColour(page), toastLook(ToastKind::warning).background);
        m_manager.heldStart->complete(true);
        QTRY_COMPARE(m_manager.opened.size(), 1);
        // Still within the two seconds after the attempt.
        page->view()->callEntry()->startAudioCall();
        // The clock has not moved since the click, so the hold after the finished attempt is still
        // whole and this third attempt is turned away as well.
        QCOMPARE(m_manager.starts.size(), 1);
        m_clock.advance(ChatCallEntry::kStartingHoldMs);
        QTRY_VERIFY(!page->view()->isCallStarting());
        QVERIFY(callButton(page)->isEnabled());
    }

    // QtTest builds the rows after initTestCase(), so the texts already come in the locale set
    // there.
    void aFailedStartKeepsTheButtonDisabledForTwoSeconds_data()
    {
        QTest::addColumn<bool>("withManager");
        QTest::addColumn<bool>("initializes");
        QTest::addColumn<QString>("notice");
        QTest::newRow("the call is refused") << true << true << porlu::l10n::catalogue().voiceCallFailed();
        QTest::newRow("the manager does not initialise")
            << true << false << porlu::l10n::catalogue().webrtcInitializeFailed();
        QTest::newRow("no call manager") << false << true << porlu::l10n::catalogue().voiceCallStartFailed();
    }

    void aFailedStartKeepsTheButtonDisabledForTwoSeconds()
    {
        QFETCH(bool, withManager);
        QFETCH(bool, initializes);
        QFETCH(QString, notice);
        // Has to happen before the page opens, as the lookup reads this field when it is asked.
        if (!withManager)
            m_lookups.manager = nullptr;
        // Refused in every row; the notice tells how far the attempt came: no manager, no
        // initialise, or a start that was turned down.
        m_manager.startResult = false;
        m_manager.initializeResult = initializes;
        ChatPageWrapper *page = open();
        QVERIFY(page);
        // The clock has stood still since opening, so the delayed preparation has not run and the
        // click itself has to find and initialise the manager.
        QTest::mouseClick(callButton(page), Qt::LeftButton);
        QTRY_COMPARE(noticeOn(page), notice);
        QCOMPARE(noticeColour(page), toastLook(ToastKind::error).background);
        QVERIFY(m_manager.opened.isEmpty());
        QVERIFY(!callButton(page)->isEnabled());
        // The button must still be disabled one millisecond before the hold ends and enabled on
        // the next.
        m_clock.advance(ChatCallEntry::kStartingHoldMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!callButton(page)->isEnabled());
        m_clock.advance(1);
        QTRY_VERIFY(callButton(page)->isEnabled());
        QVERIFY(!page->view()->isCallStarting());
    }

    void aPartnerWithoutANameIsUserAndTheId()
    {
        QByteArray session = porlu::test::chatSessionJson(100, kEntryCurrentUser);
        // The text has to match chatSessionJson() byte for byte, or nothing is replaced and the
        // name stays "user100". The trailing comma goes with it to keep the JSON valid.
        session.replace("\"partnerName\":\"user100\",", "");
        ChatPageWrapper *page = openWith(session);
        QVERIFY(page);
        m_manager.initialized = true;
        QTest::mouseClick(callButton(page), Qt::LeftButton);
        QTRY_COMPARE(m_manager.opened.size(), 1);
        QCOMPARE(m_manager.opened.first().name, u"User 100"_qs);
        QVERIFY(!m_manager.opened.first().avatar);
    }

    void theRegisteredLookupWaitsForTheMediaEngineToStart()
    {
        // The areas' own wiring, with a start held by the test and the recording manager.
        m_h.stop();
        HeldEntryStartup startup;
        // init() has already registered the areas' own wiring, so the harness was stopped above
        // and starts again with these two instances put in first.
        m_h.beforeFeatures = [this, &startup] {
            m_h.locator().registerInstance<ICallMediaStartup>(startup);
            m_h.locator().registerInstance<IWebRTCManager>(m_manager);
        };
        const bool started = m_h.start();
        // The hook refers to a local, so it is cleared before the first check: a failing QVERIFY
        // returns at once, and the next init() would otherwise call it with the local gone.
        m_h.beforeFeatures = {};
        QVERIFY(started);
        m_h.server.onJson("POST", kEntryMessagesPath, porlu::test::chatSessionJson(100, kEntryCurrentUser));
        m_h.server.onJson("PUT", "/chat/sessions/42_100/read", "");
        RouteData data;
        data.route = ChatRoute(u"42_100"_qs);
        data.path = u"/chat/42_100"_qs;
        // Built through the registry and not by openWith(), so the page gets the manager lookup
        // that the areas registered.
        m_page.reset(PageRegistry::instance().build(ChatRoute::page(), data, m_h.locator().get<AppRouter>(), nullptr));
        auto *page = qobject_cast<ChatPageWrapper *>(m_page.get());
        QVERIFY(page);
        page->resize(700, 700);
        page->show();
        QTRY_VERIFY(!page->view()->isLoading());
        // Half a second after opening the view asks for the manager, which waits for the start.
        QTRY_COMPARE(startup.waits, 1);
        QCoreApplication::processEvents();
        QVERIFY(m_manager.initializes.isEmpty());
        // Only now may the manager be initialised; the check before it proves that the wait really
        // held it back.
        startup.started.complete(true);
        QTRY_COMPARE(m_manager.initializes, QStringList{u"42"_qs});
    }

    void aCallWithoutTheMediaModuleSaysItCouldNotStart()
    {
        // The areas' own wiring, with a media module folder holding none.
        m_h.stop();
        QTemporaryDir emptyFolder;
        QVERIFY(emptyFolder.isValid());
        m_h.beforeFeatures = [this, &emptyFolder] {
            // Registered ahead of the areas, this loader searches the empty folder alone, so no
            // media module is found whatever is installed on the machine.
            m_h.locator().registerLazySingleton<porlu::features::call::RtcMediaModuleLoader>([&emptyFolder] {
                return std::make_unique<porlu::features::call::RtcMediaModuleLoader>(QStringList{emptyFolder.path()});
            });
        };
        const bool started = m_h.start();
        // Cleared before any check can return, as the hook refers to the local folder.
        m_h.beforeFeatures = {};
        QVERIFY(started);
        m_h.server.onJson("POST", kEntryMessagesPath, porlu::test::chatSessionJson(100, kEntryCurrentUser));
        m_h.server.onJson("PUT", "/chat/sessions/42_100/read", "");
        RouteData data;
        data.route = ChatRoute(u"42_100"_qs);
        data.path = u"/chat/42_100"_qs;
        m_page.reset(PageRegistry::instance().build(ChatRoute::page(), data, m_h.locator().get<AppRouter>(), nullptr));
        auto *page = qobject_cast<ChatPageWrapper *>(m_page.get());
        QVERIFY(page);
        page->resize(700, 700);
        page->show();
        QTRY_VERIFY(!page->view()->isLoading());
        QTest::mouseClick(callButton(page), Qt::LeftButton);
        QTRY_COMPARE(noticeOn(page), porlu::l10n::catalogue().voiceCallStartFailed());
        QCOMPARE(noticeColour(page), toastLook(ToastKind::error).background);
        QVERIFY(!m_h.locator().get<porlu::features::call::RtcMediaModuleLoader>().isLoaded());
        // Besides the notice, the failed call must leave no manager behind in the locator.
        QVERIFY(!m_h.locator().isCreated<IWebRTCManager>());
    }

    void theCallerIsLookedUpInTheFirstHundredSessions()
    {
        // Offers partners 100, 101 and 102, so 101 is found in the middle and 999 not at all.
        m_h.server.onJson("GET", "/chat/sessions", porlu::test::chatPageJson(3, 100));
        ChatCallerDirectory directory(m_h.locator().get<ChatSessionService>());
        const auto found = porlu::test::runTask(directory.findCaller(u"101"_qs, 100));
        QVERIFY(found.ok());
        // Two layers: the outer value is the task's result, the inner one the caller, which may be
        // absent.
        QVERIFY(found.value && *found.value);
        QCOMPARE((*found.value)->name.value_or(QString()), u"user101"_qs);
        const auto requests = m_h.requests("/chat/sessions");
        QCOMPARE(requests.size(), 1);
        // The limit given to findCaller() has to reach the server as the page size, so that one
        // request covers it.
        QVERIFY2(porlu::test::queryParamOf(requests.first()).contains(u"size=100"_qs),
                 qPrintable(porlu::test::queryParamOf(requests.first())));
        QCOMPARE(m_h.requestedPages(), QList<int>{0});
        const auto missing = porlu::test::runTask(directory.findCaller(u"999"_qs, 100));
        QVERIFY(missing.ok());
        // An unknown caller is a successful lookup with an empty answer, not an error.
        QVERIFY(missing.value && !*missing.value);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the code moc generates for it has to be included
// here, after the class.
QTEST_MAIN(ChatCallEntryTest)
#include "tst_chat_call_entry.moc"
