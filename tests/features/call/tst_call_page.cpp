// The call page over the call manager and the engine that records, on a router of its own with the clock the
// test moves: the running time, the set-up, every way it goes back (once), the answer layer, mute and the
// reset on closing; and the incoming-call card over a window. Both are rendered into renders/ in both themes.

#include "call_screen_support.h"
#include "coro_test.h"
#include "test_paths.h"

#include "features/call/presentation/call_page.h"
#include "features/call/presentation/incoming_call_overlay.h"
#include "features/call/presentation/widgets/call_avatar.h"
#include "features/call/presentation/widgets/call_page_parts.h"

#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/model/user_info.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace porlu;
using namespace porlu::features::call;
using porlu::api::Json;
using porlu::test::CallManagerRig;
using porlu::test::runTask;

namespace {

constexpr auto kPageOfferPath = "/api/webrtc/offer";
constexpr auto kPageAnswerPath = "/api/webrtc/answer";
constexpr auto kPageHangupPath = "/api/webrtc/hangup";

// A signed-in user with id 7, the one the call events in these tests are addressed to. The flag is
// read when getProfile runs, so a test may clear it after building the stage and before opening
// the page.
class SignedInAs7 final : public core::IAuthService
{
public:
    QCoro::Task<> logout() override { co_return; }
    QCoro::Task<std::optional<api::UserInfo>> getProfile(bool) override
    {
        if (!signedIn)
            co_return std::nullopt;
        api::UserInfo info;
        info.id = 7;
        co_return info;
    }
    bool signedIn = true;
};

// The name is also the object name, which lets a test tell which page the router view is showing.
QWidget *pageBase(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(name, parent);
    label->setObjectName(name);
    return label;
}

// Takes the push by value so that it lives in this coroutine's frame while it is awaited, and
// drops its QVariant so that the push can be kept in a list of Task<>.
QCoro::Task<> stagePush(QCoro::Task<QVariant> push)
{
    co_await std::move(push);
}

// A router showing two plain pages, with the call page pushed on top when asked.
struct CallPageStage {
    // The two base pages make a wrong number of returns visible. With the call page the stack
    // holds three names; one return leaves base0 and base1, and a second would leave base0 alone.
    // Both route guards are null.
    explicit CallPageStage(CallManagerRig &callRig)
        : rig(callRig)
        , router(std::unique_ptr<core::AutoRouteGuard>(), std::unique_ptr<core::AutoRouteGuard>())
        , view(router)
    {
        drivers.push_back(pushBase(u"base0"_qs));
        drivers.push_back(pushBase(u"base1"_qs));
        view.resize(420, 760);
        view.show();
    }

    // The name is taken by value because the coroutine can suspend; a reference could outlive the
    // caller's temporary string.
    QCoro::Task<> pushBase(QString name)
    {
        co_await router.pushPage([name](core::AppRouter &, quint64, QWidget *parent) { return pageBase(name, parent); },
                                 name);
    }

    QCoro::Task<> pushCall(core::CallPartner partner)
    {
        // The page is made inside the builder, when the router asks for it, and is remembered in
        // `page` for the test. The builder captures this, so the stage must stay where it is and
        // outlive the push.
        co_await router.pushPage(
            [this, partner](core::AppRouter &r, quint64 id, QWidget *parent) -> QWidget * {
                // The page shares the manager, the event bus and the clock of the rig. Its running
                // time and its time-outs therefore follow advance() and not real time.
                page = new CallPage(
                    r, id,
                    CallPageServices{
                        .manager = rig.manager.get(), .bus = rig.engineRig.bus, .auth = &auth, .clock = rig.clock},
                    partner, parent);
                return page;
            },
            u"CallPage"_qs);
    }

    // Starts the push and waits until the page exists and is the one in view. It returns null when
    // that takes longer than five seconds, so a test checks the pointer before using it.
    CallPage *open(const QString &name = u"Seller Sam"_qs, std::optional<QString> avatar = std::nullopt)
    {
        drivers.push_back(pushCall(core::CallPartner{.avatar = avatar, .userId = u"42"_qs, .name = name}));
        if (!porlu::test::waitFor([this] { return page && view.currentPage() == page; }, 5000))
            return nullptr;
        return page;
    }

    QStringList names() const { return router.stackNames(); }

    // Moves the clock in steps of 50 ms, letting the event loop run between them.
    void advance(int ms)
    {
        // The time is rounded up to whole steps: advance(120) runs for 0, 50 and 100 and moves the
        // clock by 150 ms. Limits are tested to the step, so pass multiples of 50. Small steps
        // also let work queued by one step run before the next.
        for (int done = 0; done < ms; done += 50) {
            rig.clock.advance(50);
            QCoreApplication::processEvents();
        }
    }

    // Only a reference, so the rig has to be declared before the stage in a test and so outlive
    // it.
    CallManagerRig &rig;
    SignedInAs7 auth;
    // Members are destroyed in reverse order: the drivers go first, then the view, then the router
    // and the auth service. The view and the page use those last two, so the order of declaration
    // matters.
    core::AppRouter router;
    core::RouterView view;
    // Becomes null when the page is deleted, which is how tests notice that closing really removed
    // it.
    QPointer<CallPage> page;
    // Holds the pushes, which are still pending while their pages are open.
    std::vector<QCoro::Task<>> drivers;
};

// Places the call through the manager before a page exists, so that a page opened afterwards meets
// a call already under way. The rig must be bound first, since an unbound manager answers false.
bool pagePlacesCall(CallManagerRig &rig)
{
    rig.engineRig.server.onJson("POST", kPageOfferPath, R"({"success":true,"callId":"c9"})");
    const auto placed = runTask(rig.manager->startAudioCall(u"42"_qs));
    return placed.ok() && placed.value.value_or(false);
}

// The far end of the placed call "c9" answers it.
void pageCallIsAnswered(CallManagerRig &rig)
{
    rig.engineRig.deliver(
        u"WEBRTC_ANSWER"_qs,
        porlu::test::callEvent(R"({"callId":"c9","fromUserId":42,"toUserId":7,"accepted":true,"sdp":"v=0 a"})"));
}

// A placed call that the far end has answered.
bool pageCallIsConnected(CallManagerRig &rig)
{
    if (!pagePlacesCall(rig))
        return false;
    pageCallIsAnswered(rig);
    // The answer is handled over the event loop, so "connected" is waited for and not read
    // straight after the delivery.
    return porlu::test::waitFor([&rig] { return rig.manager->isCallConnected(); }, 5000);
}

// The body of the last post the engine made to `path`.
Json pageLastBodyTo(const CallManagerRig &rig, const QByteArray &path)
{
    // Each match overwrites the one before, which leaves the latest. Requests are matched by path
    // alone, and the result stays a default Json when none matches.
    Json body;
    for (const auto &request : rig.engineRig.server.requests()) {
        if (request.path == path)
            body = Json::parse(request.body.toStdString());
    }
    return body;
}

int pagePostsTo(const CallManagerRig &rig, const QByteArray &path)
{
    return int(rig.engineRig.postedPaths().count(path));
}

// Sets both the palette and the app theme, which hold for the whole process: a test that turns
// dark on has to put light back.
void useTheme(bool dark)
{
    const core::AppThemeData theme = dark ? core::AppTheme::darkTheme() : core::AppTheme::lightTheme();
    qApp->setPalette(theme.palette());
    porlu::core::applyAppTheme(theme);
}

bool callPageSaveRender(QWidget *widget, const QString &name)
{
    // QImage::save does not create folders, so the target folder is made first. An empty grab or a
    // failed save gives false, which the caller verifies.
    QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
    const QImage image = widget->grab().toImage();
    return !image.isNull() && image.save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name)));
}

// The card's recorder: what was answered and which page opened.
struct OverlayRecord {
    QList<bool> answers;
    // What the answer action returns to the controller, whichever answer was given; false plays an
    // acceptance that did not go through.
    bool answerResult = true;
    QList<core::CallPartner> opened;
    // One entry for each lookup, as user id and requested count, for example "42/100".
    QStringList lookups;
    // What the directory finds. Empty means that the caller is not among the sessions.
    std::optional<core::ICallerDirectory::Caller> caller;
    bool lookupFails = false;
};

// Works on a pointer to the stage's record, so the record must outlive the task. The answer is
// noted before the result is returned.
QCoro::Task<bool> overlayAnswer(OverlayRecord *record, bool accepted)
{
    record->answers << accepted;
    co_return record->answerResult;
}

QCoro::Task<> overlayOpen(OverlayRecord *record, core::CallPartner partner)
{
    record->opened << partner;
    co_return;
}

// The id the rings are addressed to, "7" in their toUserId.
QCoro::Task<std::optional<qint64>> overlaySignedIn()
{
    co_return 7;
}

class RecordingDirectory final : public core::ICallerDirectory
{
public:
    explicit RecordingDirectory(OverlayRecord &record)
        : m_record(record)
    {}
    QCoro::Task<std::optional<Caller>> findCaller(QString userId, int count) override
    {
        m_record.lookups << userId + u'/' + QString::number(count);
        // The lookup is recorded before it fails, so a failing lookup is counted too. The
        // exception is kept in the task and comes out where the controller awaits it.
        if (m_record.lookupFails)
            throw std::runtime_error("sessions unavailable");
        // A copy: QCoro's co_return would move from the recorder's own value.
        std::optional<Caller> answer = m_record.caller;
        co_return answer;
    }

private:
    OverlayRecord &m_record;
};

struct OverlayStage {
    // Builds the card's controller on lambdas in place of the engine, the router and the chat
    // sessions. They capture this or pointers into the stage, so a stage must not be copied or
    // moved.
    OverlayStage()
        : directory(record)
        , controller(IncomingCallOverlayParts{
              .logger = core::LoggerConfig::getLogger(u"WebRTCService"_qs),
              .signedInUser = [] { return overlaySignedIn(); },
              .answerCallAction = [this](bool accepted) { return overlayAnswer(&record, accepted); },
              .callers = [this]() -> core::ICallerDirectory * { return &directory; },
              .rootWindow = [this]() -> QWidget * { return &window; },
              .openCallPage = [this](core::CallPartner partner) { return overlayOpen(&record, std::move(partner)); },
          })
    {
        window.resize(480, 760);
        window.show();
    }

    // Shows the call and waits for its card, since the caller's name is looked up asynchronously
    // first. Returns null after five seconds without a visible card.
    IncomingCallCard *ring(const char *json)
    {
        controller.show(Json::parse(json));
        if (!porlu::test::waitFor([this] { return controller.currentCard() && controller.currentCard()->isVisible(); },
                                  5000))
            return nullptr;
        return controller.currentCard();
    }

    // The controller comes last so that it is destroyed first, while the record, the directory and
    // the window it refers to still exist.
    OverlayRecord record;
    RecordingDirectory directory;
    QWidget window;
    IncomingCallOverlayController controller;
};

// Not a coroutine itself: it starts the push at once and hands back the wrapping task, which the
// caller keeps. The builder captures nothing, so it depends on no local of this function.
QCoro::Task<> pushLaterPage(core::AppRouter &router)
{
    return stagePush(router.pushPage(
        [](core::AppRouter &, quint64, QWidget *parent) { return pageBase(u"later"_qs, parent); }, u"later"_qs));
}

// The ids are strings here, as the card's controller is given them; the stream events delivered to
// the engine in the other tests carry numbers.
constexpr auto kRingFrom42 = R"({"callId":"c1","fromUserId":"42","toUserId":"7","callType":"audio","timestamp":1})";

} // namespace

// The page tests bring a call to some state on a CallManagerRig, open the page on a CallPageStage
// and move the rig's clock. The card tests use an OverlayStage with no engine behind it, except
// the last, which joins the two. Results that come over the event loop are awaited with the QTRY
// macros before the clock moves on, because a delay counted on that clock starts only once its
// cause has been handled.
class TestCallPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        core::LoggerConfig::configure();
        useTheme(false);
    }

    void theDurationTextCountsHoursPastADay_data()
    {
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<QString>("text");
        QTest::newRow("opening") << qint64(0) << u"00:00:00"_qs;
        QTest::newRow("65 s") << qint64(65) << u"00:01:05"_qs;
        QTest::newRow("an hour less a second") << qint64(3599) << u"00:59:59"_qs;
        QTest::newRow("an hour") << qint64(3600) << u"01:00:00"_qs;
        QTest::newRow("ten hours") << qint64(36000) << u"10:00:00"_qs;
        // 25 hours and 61 seconds are 90061 ticks: the hours run on past 24 and do not wrap, and
        // the 61 seconds carry into one minute and one second.
        QTest::newRow("past a day") << qint64(25 * 3600 + 61) << u"25:01:01"_qs;
        // Two digits is the least width of the hours, not the greatest: 360000 ticks give three.
        QTest::newRow("three hour digits") << qint64(100 * 3600) << u"100:00:00"_qs;
    }

    void theDurationTextCountsHoursPastADay()
    {
        QFETCH(qint64, ticks);
        QFETCH(QString, text);
        QCOMPARE(CallPage::durationText(ticks), text);
    }

    // The time runs from the moment the page finds the call connected. The 3000 ms are 60 steps of
    // the clock and give three ticks.
    void openingDuringAnAnsweredCallShowsTheTimeAtOnceAndCountsTicks()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pageCallIsConnected(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        QCOMPARE(page->header()->stateLine(), u"00:00:00"_qs);
        QVERIFY(page->isTimerRunning());
        QVERIFY(!page->isAwaitingAnswer());
        stage.advance(3000);
        QCOMPARE(page->header()->stateLine(), u"00:00:03"_qs);
        QCOMPARE(page->header()->nameLabel()->text(), u"Seller Sam"_qs);
    }

    // While the other end still rings the page says so and counts nothing; the answer starts the time.
    void aRingingCallShowsCallingUntilTheAnswerStartsTheTime()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pagePlacesCall(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_VERIFY(page->isAwaitingAnswer());
        QCOMPARE(page->header()->stateLine(), porlu::l10n::catalogue().callCalling());
        QVERIFY(!page->isTimerRunning());
        // Three seconds pass while the call rings. A timer that had started too early would show
        // 00:00:03 in place of the calling text.
        stage.advance(3000);
        QCOMPARE(page->header()->stateLine(), porlu::l10n::catalogue().callCalling());
        QVERIFY(!page->isTimerRunning());
        pageCallIsAnswered(rig);
        QTRY_VERIFY(page->isTimerRunning());
        QVERIFY(!page->isAwaitingAnswer());
        QCOMPARE(page->header()->stateLine(), u"00:00:00"_qs);
        // Only the two seconds after the answer are counted; the three spent ringing leave no
        // trace.
        stage.advance(2000);
        QCOMPARE(page->header()->stateLine(), u"00:00:02"_qs);
    }

    // Two engines, the test carrying their signalling between them as the server would: the caller rings,
    // the callee accepts, and both count from the connection.
    void bothEndsCountFromTheConnection()
    {
        // Each rig has its own server, engine and clock, so the two ends share nothing but what
        // the test carries across.
        CallManagerRig caller;
        QVERIFY(caller.initialize());
        CallManagerRig callee(u"42"_qs);
        QVERIFY(callee.initialize(u"42"_qs));
        caller.engineRig.server.onJson("POST", kPageOfferPath, R"({"success":true,"callId":"c31"})");
        CallPageStage callerStage(caller);
        CallPage *calling = callerStage.open();
        QVERIFY(calling);
        QTRY_COMPARE(pagePostsTo(caller, kPageOfferPath), 1);
        QTRY_VERIFY(calling->isAwaitingAnswer());
        // The offer is read back from what the caller posted, so the callee answers the caller's
        // own session description and not a made-up one.
        const Json offer = pageLastBodyTo(caller, kPageOfferPath);
        Json ring = Json{{"callId", "c31"}, {"fromUserId", 7}, {"toUserId", 42}, {"sdp", offer["sdp"]}};
        callee.engineRig.deliver(u"WEBRTC_OFFER"_qs, ring);
        QTRY_VERIFY(callee.manager->isIncomingCall());
        // Moves the caller's clock alone. Five seconds of ringing must not start its time.
        callerStage.advance(5000);
        QVERIFY(!calling->isTimerRunning());
        // Accepted on the card; the callee's page opens on the answered call.
        const auto accepted = runTask(callee.manager->answerCall(true));
        QVERIFY(accepted.ok() && accepted.value.value_or(false));
        const Json answer = pageLastBodyTo(callee, kPageAnswerPath);
        QVERIFY(answer["accepted"] == Json(true));
        CallPageStage calleeStage(callee);
        CallPage *answered = calleeStage.open(u"Buyer Bo"_qs);
        QVERIFY(answered);
        QTRY_VERIFY(answered->isTimerRunning());
        // The callee counts since its page opened and the caller only from here, yet both read
        // 00:00:00 below because neither clock has moved in between.
        caller.engineRig.deliver(
            u"WEBRTC_ANSWER"_qs,
            Json{{"callId", "c31"}, {"fromUserId", 42}, {"toUserId", 7}, {"accepted", true}, {"sdp", answer["sdp"]}});
        QTRY_VERIFY(calling->isTimerRunning());
        QCOMPARE(calling->header()->stateLine(), u"00:00:00"_qs);
        QCOMPARE(answered->header()->stateLine(), u"00:00:00"_qs);
        // The clocks are moved in turn, a second each, so both ends have lived through the same
        // four seconds when they are compared.
        for (int second = 0; second < 4; ++second) {
            callerStage.advance(1000);
            calleeStage.advance(1000);
        }
        QCOMPARE(calling->header()->stateLine(), u"00:00:04"_qs);
        QCOMPARE(answered->header()->stateLine(), calling->header()->stateLine());
    }

    // Nobody answers within a minute: the call ends, with a word to the caller.
    void aCallNobodyAnswersEndsAfterAMinute()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pagePlacesCall(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_VERIFY(page->isAwaitingAnswer());
        // Stops two clock steps before the limit: the page still waits, nothing was posted and all
        // three names are on the stack. The next 100 ms reach the limit.
        stage.advance(CallPage::kNoAnswerMs - 100);
        QVERIFY(page->isAwaitingAnswer());
        QCOMPARE(pagePostsTo(rig, kPageHangupPath), 0);
        QCOMPARE(stage.names().size(), 3);
        stage.advance(100);
        QTRY_COMPARE(page->notice().value_or(QString()), porlu::l10n::catalogue().callNoAnswer());
        QCOMPARE(page->header()->stateLine(), porlu::l10n::catalogue().callNoAnswer());
        QVERIFY(!page->isTimerRunning());
        QCOMPARE(core::AppToast::current(&stage.view)->message(), porlu::l10n::catalogue().callNoAnswer());
        QTRY_COMPARE(pagePostsTo(rig, kPageHangupPath), 1);
        // The delay before going back is counted on the test's clock, so the end of the call has
        // to arrive before the clock is moved past it.
        QTRY_COMPARE(page->callState(), u"ended"_qs);
        stage.advance(CallPage::kBackAfterStateMs);
        QTRY_COMPARE(stage.names(), (QStringList{u"base0"_qs, u"base1"_qs}));
    }

    // An answer before the minute is up leaves no time-out behind.
    void anAnswerWithinTheMinuteKeepsTheCall()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pagePlacesCall(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_VERIFY(page->isAwaitingAnswer());
        // The answer comes one second before the limit, and the five seconds after it run four
        // seconds past the limit. A time-out still armed would have left a notice and a hang-up.
        stage.advance(CallPage::kNoAnswerMs - 1000);
        pageCallIsAnswered(rig);
        QTRY_VERIFY(page->isTimerRunning());
        stage.advance(5000);
        QVERIFY(!page->notice());
        QCOMPARE(pagePostsTo(rig, kPageHangupPath), 0);
        QCOMPARE(page->header()->stateLine(), u"00:00:05"_qs);
        QCOMPARE(stage.names().size(), 3);
    }

    // The other end declines: the caller reads that it did, then the page goes back.
    void aDeclinedCallIsTold()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pagePlacesCall(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_VERIFY(page->isAwaitingAnswer());
        // A refusal is an answer with accepted set to false; it carries no session description.
        rig.engineRig.deliver(
            u"WEBRTC_ANSWER"_qs,
            porlu::test::callEvent(R"({"callId":"c9","fromUserId":42,"toUserId":7,"accepted":false})"));
        QTRY_COMPARE(page->notice().value_or(QString()), porlu::l10n::catalogue().callDeclined());
        QCOMPARE(page->header()->stateLine(), porlu::l10n::catalogue().callDeclined());
        QCOMPARE(core::AppToast::current(&stage.view)->message(), porlu::l10n::catalogue().callDeclined());
        QVERIFY(!page->isTimerRunning());
        stage.advance(CallPage::kBackAfterBusMs);
        QTRY_COMPARE(stage.names(), (QStringList{u"base0"_qs, u"base1"_qs}));
        // The toast stays over the page below.
        QCOMPARE(core::AppToast::current(&stage.view)->message(), porlu::l10n::catalogue().callDeclined());
        // Nothing more ends: no time-out fires later.
        stage.advance(CallPage::kNoAnswerMs);
        // The far end ended this call, so this side posts no hang-up, neither when it closes nor
        // after another full waiting time.
        QCOMPARE(pagePostsTo(rig, kPageHangupPath), 0);
    }

    void openingWithoutACallPlacesOne_data()
    {
        QTest::addColumn<QByteArray>("offerReply");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("offers");
        QTest::newRow("placed") << QByteArray(R"({"success":true,"callId":"c5"})") << true << u"initiated"_qs << 1;
        QTest::newRow("refused by the server")
            << QByteArray(R"({"success":false,"message":"busy"})") << true << u"failed"_qs << 1;
        // Without a user the page fails before it asks the server: the reply would have been a
        // success, but no offer is posted.
        QTest::newRow("nobody signed in")
            << QByteArray(R"({"success":true,"callId":"c5"})") << false << u"failed"_qs << 0;
    }

    void openingWithoutACallPlacesOne()
    {
        QFETCH(QByteArray, offerReply);
        QFETCH(bool, signedIn);
        QFETCH(QString, state);
        QFETCH(int, offers);
        CallManagerRig rig;
        // The reply has to be in place before the page opens, because opening it is what places
        // the call. The rig is not bound here; the page does that itself with the signed-in user.
        rig.engineRig.server.onJson("POST", kPageOfferPath, offerReply);
        CallPageStage stage(rig);
        stage.auth.signedIn = signedIn;
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), state);
        QCOMPARE(pagePostsTo(rig, kPageOfferPath), offers);
        // "failed" set by the page itself leaves it open until the user hangs up.
        stage.advance(1000);
        QCOMPARE(stage.view.currentPage(), page);
        // A placed call rings at the other end: "Calling…", not the engine's word for it.
        QCOMPARE(page->header()->stateLine(), state == u"initiated" ? porlu::l10n::catalogue().callCalling() : state);
    }

    void hangingUpPostsTheHangUpAndGoesBackOnePage()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pageCallIsConnected(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        // Goes through the real button, so the control bar's link to the page is covered as well.
        QTest::mouseClick(page->controlBar()->hangUpButton(), Qt::LeftButton);
        QTRY_COMPARE(pagePostsTo(rig, kPageHangupPath), 1);
        // The server has the hang-up; the page counts its wait from the answer, so the clock moves after that.
        QTRY_COMPARE(page->callState(), u"ended"_qs);
        stage.advance(CallPage::kBackAfterHangUpMs);
        QTRY_COMPARE(stage.names(), (QStringList{u"base0"_qs, u"base1"_qs}));
        // The later "ended" paths find the page gone and leave the page below.
        stage.advance(1000);
        QCOMPARE(stage.names(), (QStringList{u"base0"_qs, u"base1"_qs}));
        // The page is deleted some time after it leaves the stack, so its deletion is waited for
        // on its own.
        QTRY_VERIFY(stage.page.isNull());
        // Closing the page resets the manager, but the call has already ended by then and no
        // second hang-up is posted.
        QCOMPARE(pagePostsTo(rig, kPageHangupPath), 1);
    }

    // `within` is the delay each kind of end allows before the page goes back; the test checks it
    // from both sides.
    void everyEndOfTheCallGoesBackExactlyOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("within");
        QTest::newRow("the other party hangs up") << u"remote"_qs << CallPage::kBackAfterStateMs;
        QTest::newRow("the engine reports failed") << u"failed"_qs << CallPage::kBackAfterStateMs;
        // The event names "c77" while the page is on "c9", and the page goes back all the same.
        QTest::newRow("a bus call_ended of another call") << u"bus"_qs << CallPage::kBackAfterBusMs;
    }

    void everyEndOfTheCallGoesBackExactlyOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, within);
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pageCallIsConnected(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        if (how == u"remote") {
            // The page's state is compared without waiting: it has already changed when deliver()
            // returns.
            rig.engineRig.deliver(u"WEBRTC_CALL_ENDED"_qs,
                                  porlu::test::callEvent(R"({"callId":"c9","fromUserId":42,"toUserId":7})"));
            QCOMPARE(page->callState(), u"ended"_qs);
        } else if (how == u"failed") {
            // Emitted straight from the service, so the page hears of a failure while the engine's
            // own connection stays untouched.
            Q_EMIT rig.engineRig.service->callStateStream(Json{{"state", "failed"}, {"callId", "c9"}});
            QCOMPARE(page->callState(), u"failed"_qs);
        } else {
            rig.engineRig.bus.emitEvent(u"WEBRTC_STATE_CHANGE"_qs, Json{{"state", "call_ended"}, {"callId", "c77"}},
                                        u"WebRTCService"_qs);
        }
        // The first two ends have stopped the time by now. The bus event may be handled a little
        // later, so that row is let through here and waited for on the next line.
        QVERIFY(!page->isTimerRunning() || how == u"bus");
        QTRY_VERIFY(!page->isTimerRunning());
        // One clock step before the delay is over the page must still be there; the step after it
        // takes the page off.
        stage.advance(within - 50);
        QCOMPARE(stage.names().size(), 3);
        stage.advance(50);
        QTRY_COMPARE(stage.names(), (QStringList{u"base0"_qs, u"base1"_qs}));
        // Long enough for a second return to show: it would take base1 off and leave base0 alone.
        stage.advance(1500);
        QCOMPARE(stage.names(), (QStringList{u"base0"_qs, u"base1"_qs}));
    }

    void theAnswerLayerTakesOneAcceptAtATime()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        rig.engineRig.deliver(u"WEBRTC_OFFER"_qs,
                              porlu::test::callEvent(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0 o"})"));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        // Placing is refused while the call rings; the engine's next report shows the layer.
        QTRY_COMPARE(page->callState(), u"failed"_qs);
        Q_EMIT rig.engineRig.service->callStateStream(Json{{"state", "incoming"}, {"callId", "c1"}});
        QVERIFY(page->incomingOverlay());
        QVERIFY(page->incomingOverlay()->isVisible());

        // The reply is held back so that the first accept stays under way while the second click
        // is made.
        rig.engineRig.server.on("POST", kPageAnswerPath,
                                porlu::test::CannedReply{.body = R"({"success":true})", .held = true});
        QTest::mouseClick(page->incomingOverlay()->acceptButton(), Qt::LeftButton);
        QVERIFY(page->isAnswering());
        // Waits until the request has reached the server, so the second click surely falls within
        // the first answer.
        QVERIFY(rig.engineRig.server.waitForHeldReplies(1));
        QTest::mouseClick(page->incomingOverlay()->acceptButton(), Qt::LeftButton);
        rig.engineRig.server.releaseHeldReplies();
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        QVERIFY(!page->isAnswering());
        // Two clicks, one post: a click while an answer is under way is dropped.
        QCOMPARE(pagePostsTo(rig, kPageAnswerPath), 1);
        QTRY_VERIFY(!page->incomingOverlay());

        // Connected is final: a late accept is refused without a request.
        page->answerCall(true);
        QVERIFY(!page->isAnswering());
        QCOMPARE(page->callState(), u"connected"_qs);
        QCOMPARE(pagePostsTo(rig, kPageAnswerPath), 1);
    }

    void muteTurnsRedAndBackWhite()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pageCallIsConnected(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        // The disc's colour is read from a property of the button, which spares the test from
        // comparing pixels.
        QPushButton *mute = page->controlBar()->muteButton();
        QCOMPARE(mute->property("discColor").value<QColor>(), QColor(Qt::white));
        QTest::mouseClick(mute, Qt::LeftButton);
        QVERIFY(!page->isAudioEnabled());
        // fromRgba reads the number as alpha, red, green, blue, so this is an opaque red.
        QCOMPARE(mute->property("discColor").value<QColor>(), QColor::fromRgba(0xFFF44336));
        QTest::mouseClick(mute, Qt::LeftButton);
        QVERIFY(page->isAudioEnabled());
        QCOMPARE(mute->property("discColor").value<QColor>(), QColor(Qt::white));
        QVERIFY(page->controlBar()->hangUpButton()->isEnabled());
    }

    void withoutAMicrophoneMuteStaysRed()
    {
        CallManagerRig rig;
        rig.engineRig.server.onJson("POST", kPageOfferPath, R"({"success":false})");
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"failed"_qs);
        // After the refused offer the manager is reset as well, so there is no call whose audio
        // could be switched on.
        QVERIFY(runTask(rig.manager->reset()).ok());
        // Pressed twice because a page that merely flipped its flag would look right after the
        // first press and show the sound as on after the second.
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(page->controlBar()->muteButton(), Qt::LeftButton);
            QVERIFY(!page->isAudioEnabled());
        }
    }

    void closingDuringACallHangsUpThroughReset()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pageCallIsConnected(rig));
        CallPageStage stage(rig);
        CallPage *page = stage.open();
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        // The page is taken off by the router and not by its own button, so the hang-up can only
        // come from the page's closing.
        QVERIFY(stage.router.pop());
        QTRY_VERIFY(stage.page.isNull());
        // The page is gone before this check: the hang-up has to go on without it, on the manager.
        QTRY_COMPARE(pagePostsTo(rig, kPageHangupPath), 1);
        QTRY_VERIFY(!rig.manager->isCallActive());
        QVERIFY(!rig.manager->currentCallId());
    }

    void theRemoteStreamShowsTheBorderedCircle()
    {
        CallManagerRig rig;
        QVERIFY(rig.initialize());
        QVERIFY(pageCallIsConnected(rig));
        CallPageStage stage(rig);
        // An empty name makes the circle fall back to the letter U, both before and after the
        // stream arrives.
        CallPage *page = stage.open(QString());
        QVERIFY(page);
        QTRY_COMPARE(page->callState(), u"connected"_qs);
        QVERIFY(!page->remoteView()->showsRemoteMedia());
        QCOMPARE(page->remoteView()->avatar()->letter(), u"U"_qs);
        // The stream enters at the engine's latest connection and reaches the page through the
        // manager.
        rig.engineRig.engine.last()->receiveRemoteStream(u"far"_qs);
        QTRY_VERIFY(page->remoteView()->showsRemoteMedia());
        QCOMPARE(page->remoteView()->avatar()->width(), 196);
        QCOMPARE(page->remoteView()->avatar()->letter(), u"U"_qs);
    }

    void thePageRendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void thePageRendersInBothThemes()
    {
        QFETCH(bool, dark);
        useTheme(dark);
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        {
            // The inner blocks end the rig and its page before the card's stage is built, so the
            // pictures do not share windows or calls.
            CallManagerRig rig;
            // With the reply held the page stays at "connecting" for as long as the first picture
            // needs.
            rig.engineRig.server.on(
                "POST", kPageOfferPath,
                porlu::test::CannedReply{.body = R"({"success":true,"callId":"c5"})", .held = true});
            CallPageStage stage(rig);
            CallPage *page = stage.open();
            QVERIFY(page);
            QVERIFY(rig.engineRig.server.waitForHeldReplies(1));
            QCOMPARE(page->header()->stateLine(), u"connecting"_qs);
            QVERIFY(callPageSaveRender(page, u"call_page_connecting_"_qs + theme));
            rig.engineRig.server.releaseHeldReplies();
            QTRY_COMPARE(page->callState(), u"initiated"_qs);
            // The connection is reported by hand. The 65 seconds that follow are 1300 clock steps
            // and read 00:01:05 in the second picture.
            Q_EMIT rig.engineRig.service->callStateStream(Json{{"state", "connected"}, {"callId", "c5"}});
            stage.advance(65000);
            QCOMPARE(page->header()->stateLine(), u"00:01:05"_qs);
            QVERIFY(callPageSaveRender(page, u"call_page_connected_"_qs + theme));
            // A second call, "c6", is reported over the connected one just to bring up the answer
            // layer for the picture.
            Q_EMIT rig.engineRig.service->callStateStream(Json{{"state", "incoming"}, {"callId", "c6"}});
            QVERIFY(page->incomingOverlay());
            QVERIFY(callPageSaveRender(page, u"call_page_incoming_"_qs + theme));
        }
        {
            OverlayStage stage;
            stage.record.caller = core::ICallerDirectory::Caller{.name = u"Seller Sam"_qs, .avatar = std::nullopt};
            IncomingCallCard *card = stage.ring(kRingFrom42);
            QVERIFY(card);
            QVERIFY(callPageSaveRender(&stage.window, u"incoming_call_card_"_qs + theme));
        }
        // The theme holds for the whole process, so the light one chosen in initTestCase is put
        // back for the tests that follow.
        useTheme(false);
    }

    // ---- the incoming-call card ----

    void theCardNamesTheCallerFromTheChatSessions_data()
    {
        // An empty sessionName or sessionAvatar stands for a value the session does not have.
        // `letter` is the upper-case first letter of the name shown, so "seller shop" gives S and
        // the fallback "User 42" gives U.
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("sessionName");
        QTest::addColumn<QString>("sessionAvatar");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("image");
        QTest::newRow("not among the sessions")
            << false << QString() << QString() << false << u"User 42"_qs << u"U"_qs << false;
        QTest::newRow("a name without avatar")
            << true << u"seller shop"_qs << QString() << false << u"seller shop"_qs << u"S"_qs << false;
        QTest::newRow("a session without name")
            << true << QString() << QString() << false << u"User 42"_qs << u"U"_qs << false;
        QTest::newRow("name and avatar") << true << u"Sam"_qs << u"http://127.0.0.1:9/a.png"_qs << false << u"Sam"_qs
                                         << u"S"_qs << true;
        // The directory would know "Sam", but it throws before it answers, so the card falls back
        // to the user id and is still shown.
        QTest::newRow("the lookup fails")
            << true << u"Sam"_qs << QString() << true << u"User 42"_qs << u"U"_qs << false;
    }

    void theCardNamesTheCallerFromTheChatSessions()
    {
        QFETCH(bool, found);
        QFETCH(QString, sessionName);
        QFETCH(QString, sessionAvatar);
        QFETCH(bool, fails);
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QFETCH(bool, image);
        OverlayStage stage;
        if (found)
            stage.record.caller = core::ICallerDirectory::Caller{
                .name = sessionName.isEmpty() ? std::nullopt : std::optional<QString>(sessionName),
                .avatar = sessionAvatar.isEmpty() ? std::nullopt : std::optional<QString>(sessionAvatar)};
        stage.record.lookupFails = fails;
        IncomingCallCard *card = stage.ring(kRingFrom42);
        QVERIFY(card);
        QCOMPARE(stage.record.lookups, QStringList{u"42/100"_qs});
        QCOMPARE(card->callerName(), name);
        QCOMPARE(card->avatar()->letter(), letter);
        // Checks only that the card has an avatar address, not that a picture was loaded from it.
        QCOMPARE(card->avatar()->avatarUrl().has_value(), image);
        QCOMPARE(card->callKind(), porlu::l10n::catalogue().voiceCall());
        QCOMPARE(card->acceptButton()->toolTip(), porlu::l10n::catalogue().answerCall());
        QCOMPARE(card->rejectButton()->toolTip(), porlu::l10n::catalogue().hangUp());
    }

    void aVideoOfferSaysVideoCall()
    {
        OverlayStage stage;
        IncomingCallCard *card =
            stage.ring(R"({"callId":"c1","fromUserId":"42","toUserId":"7","callType":"video","timestamp":1})");
        QVERIFY(card);
        QCOMPARE(card->callKind(), porlu::l10n::catalogue().videoCall());
    }

    void aNewerCallReplacesTheCard()
    {
        OverlayStage stage;
        // A guarded pointer, because the first card is deleted when the second takes its place and
        // the test waits for just that.
        QPointer<IncomingCallCard> first = stage.ring(kRingFrom42);
        QVERIFY(first);
        stage.record.caller = core::ICallerDirectory::Caller{.name = u"Rider Rui"_qs, .avatar = std::nullopt};
        IncomingCallCard *second =
            stage.ring(R"({"callId":"c2","fromUserId":"55","toUserId":"7","callType":"audio","timestamp":2})");
        QVERIFY(second);
        QVERIFY(second != first);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(second->callerName(), u"Rider Rui"_qs);
        // Counts the cards among the window's children, so an old card that was hidden and never
        // deleted would be found too.
        QCOMPARE(stage.window.findChildren<IncomingCallCard *>().size(), 1);
    }

    void anAcceptanceAnsweredFalseRemovesTheCardAndOpensNothing()
    {
        OverlayStage stage;
        stage.record.answerResult = false;
        QPointer<IncomingCallCard> card = stage.ring(kRingFrom42);
        QVERIFY(card);
        QTest::mouseClick(card->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY(card.isNull());
        QCOMPARE(stage.record.answers, QList<bool>{true});
        // The card goes first and a page would open after it, so the loop runs once more before
        // the test concludes that none did.
        QCoreApplication::processEvents();
        QVERIFY(stage.record.opened.isEmpty());
    }

    void rejectingAnswersFalseAndRemovesTheCard()
    {
        OverlayStage stage;
        QPointer<IncomingCallCard> card = stage.ring(kRingFrom42);
        QVERIFY(card);
        QTest::mouseClick(card->rejectButton(), Qt::LeftButton);
        QTRY_VERIFY(card.isNull());
        QCOMPARE(stage.record.answers, QList<bool>{false});
        QVERIFY(stage.record.opened.isEmpty());
    }

    void anAcceptedCallOpensThePageWithTheCardsNameAndAvatar()
    {
        OverlayStage stage;
        stage.record.caller =
            core::ICallerDirectory::Caller{.name = u"Sam"_qs, .avatar = u"http://127.0.0.1:9/sam.png"_qs};
        QPointer<IncomingCallCard> card = stage.ring(kRingFrom42);
        QVERIFY(card);
        // Copied before the click, because the card may be deleted while the acceptance is
        // handled.
        const QString shownName = card->callerName();
        const auto shownAvatar = card->avatar()->avatarUrl();
        QTest::mouseClick(card->acceptButton(), Qt::LeftButton);
        QTRY_COMPARE(stage.record.opened.size(), 1);
        // The caller is looked up twice, once to show the card and once more when the call is
        // accepted. Both lookups give the same caller here, so the page gets what the card showed.
        QCOMPARE(stage.record.lookups, (QStringList{u"42/100"_qs, u"42/100"_qs}));
        // The page may open before the card's deletion is carried out, so a hidden card is
        // accepted as well as a deleted one.
        QVERIFY(card.isNull() || !card->isVisible());
        QCOMPARE(stage.record.opened.first().name, shownName);
        QCOMPARE(stage.record.opened.first().avatar, shownAvatar);
        QCOMPARE(stage.record.opened.first().userId, u"42"_qs);
    }

    void theCardStaysAboveAPageThatOpenedAfterIt()
    {
        OverlayStage stage;
        core::AppRouter router{std::unique_ptr<core::AutoRouteGuard>(), std::unique_ptr<core::AutoRouteGuard>()};
        // The view belongs to the window and goes with it. Put there before the card, it shares a
        // parent with it, so the two compete for the same place in the stacking order.
        auto *view = new core::RouterView(router, &stage.window);
        view->setGeometry(stage.window.rect());
        view->show();
        std::vector<QCoro::Task<>> drivers;
        IncomingCallCard *card = stage.ring(kRingFrom42);
        QVERIFY(card);
        drivers.push_back(pushLaterPage(router));
        QTRY_VERIFY(view->currentPage() && view->currentPage()->objectName() == u"later"_qs);
        // childAt returns the topmost visible child at a point. In the 480 by 760 window the
        // centre is at 239, 379, so the point is 239, 679: low in the window but inside it.
        // Finding the card or one of its children there shows that the newer page did not cover
        // it.
        QWidget *hit = stage.window.childAt(stage.window.rect().center() + QPoint(0, 300));
        QVERIFY(hit);
        QVERIFY(hit == card || card->isAncestorOf(hit));
        QVERIFY(card->geometry() == stage.window.rect());
    }

    void theEngineRemovesTheCardWhenTheCallerHangsUp()
    {
        CallManagerRig rig;
        OverlayStage stage;
        // Here the engine itself drives the card: the offer brings it up and the end of the call
        // takes it away, with no call to the controller from the test.
        rig.engineRig.service->setCallOverlay(&stage.controller);
        rig.engineRig.deliver(u"WEBRTC_OFFER"_qs,
                              porlu::test::callEvent(R"({"callId":"c1","fromUserId":42,"toUserId":7,"sdp":"v=0 o"})"));
        QTRY_VERIFY(stage.controller.currentCard() && stage.controller.currentCard()->isVisible());
        QPointer<IncomingCallCard> card = stage.controller.currentCard();
        rig.engineRig.deliver(u"WEBRTC_CALL_ENDED"_qs,
                              porlu::test::callEvent(R"({"callId":"c1","fromUserId":42,"toUserId":7})"));
        QTRY_VERIFY(card.isNull());
        QVERIFY(!stage.controller.currentCard());
        // The stage is declared after the rig and so destroyed first. Taking the overlay back
        // keeps the engine from holding a pointer to a controller that no longer exists.
        rig.engineRig.service->setCallOverlay(nullptr);
    }
};

QTEST_MAIN(TestCallPage)
#include "tst_call_page.moc"
