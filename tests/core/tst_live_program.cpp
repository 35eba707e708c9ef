// The live events as the program runs them: its own start-up hooks and every real service against the
// fake server, sign-in through the sign-in page, events pushed by the server on the held-open stream,
// a dropped stream, and a sign-out followed by another user's sign-in.
#include "program_test_support.h"

#include "core/auth/auth_interfaces.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/device_id_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_notification.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_text_field.h"
#include "features/auth/presentation/login_page.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include "localizations_scope.h"
#include "porlu/config/app_settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace porlu::core;
using porlu::api::Json;
using porlu::features::auth::LoginPage;
using porlu::test::child;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Every message carries messageId 5 and senderId 99; only the receiver and the session differ. The
// counts expected below therefore hold only while a repeated message id is still counted.
QByteArray newMessage(qint64 receiverId, const char *sessionId)
{
    // The session id is pasted in without JSON escaping, so it must be plain text such as "s1".
    return R"({"messageId":5,"senderId":99,"receiverId":)" + QByteArray::number(receiverId) + R"(,"sessionId":")"
           + sessionId + R"(","content":"hi"})";
}

} // namespace

// The tests share one server and one running program and depend on their order: the first signs in
// user 42, the next two use that session and its stream, and the last replaces it with user 43.
// Unread counts carry over between them as well.
class LiveProgramTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server, so it is destroyed first and the server outlives it.
    porlu::test::RunningProgram m_program;
    // Read from the running program in initTestCase; streamPath() gives a usable path only after
    // that.
    QString m_device;

    // User 42 on device "abc" connects to "/sse/connect/user_42_abc". The user id in the path lets
    // requests be counted for one user alone.
    QByteArray streamPath(qint64 userId) const
    {
        return "/sse/connect/user_" + QByteArray::number(userId) + "_" + m_device.toUtf8();
    }

    // Signs in through the sign-in page and waits for the user's event stream.
    bool signInAs(qint64 userId)
    {
        // The replies are registered before the form is submitted, because the program asks for
        // them as soon as the sign-in goes through.
        const QString token = porlu::test::makeJwt(userId);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(userId, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(userId, u"USER"_qs));
        porlu::test::CannedReply stream;
        stream.holdOpen = true;
        stream.contentType = "text/event-stream";
        m_server.on("GET", streamPath(userId), stream);

        // Failures are returned as false for the caller's QVERIFY to report; the macro itself ends
        // in a plain return, which does not fit a function returning bool.
        if (!porlu::test::signInThroughLoginPage(m_program.currentPage(), u"alice"_qs, u"s3cret"_qs))
            return false;
        if (!porlu::test::waitFor([] { return currentPath() == u"/home"_qs; }, 5000))
            return false;
        // The background start after sign-in runs to its end: stream, unread subscriptions, services.
        return porlu::test::waitFor(
            [this, userId] {
                // An open stream alone is not enough. The coordinator must also have finished and
                // the unread manager be ready, or an event pushed straight after sign-in could
                // arrive before its handlers.
                return !requestsTo(m_server, streamPath(userId)).isEmpty() && !m_server.openStreams().isEmpty()
                       && ServiceLocator::instance().get<SseInitializationCoordinator>().isInitialized()
                       && !ServiceLocator::instance().get<SseInitializationCoordinator>().isInitializing()
                       && ServiceLocator::instance().get<ChatUnreadStateManager>().isInitialized();
            },
            5000);
    }

    // The first open stream, or 0 when none is open. It is asked for at each push, not stored,
    // because a reconnect gives the stream another id.
    int stream() const { return m_server.openStreams().value(0); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // The address is known only once the server listens, and it must be set before the program
        // starts and sends its first requests.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        m_server.onJson("POST", "/auth/logout", "{}");
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        QVERIFY(m_program.start());
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_program.currentPage()));
        // The id comes from the program's own service, so it is the same one that the program puts
        // in its stream path.
        m_device = *runTask(ServiceLocator::instance().get<DeviceIdService>().getDeviceId()).value;
        // Shortened before the first sign-in, which is what starts the coordinator.
        ServiceLocator::instance().get<SseInitializationCoordinator>().setWaits(30, 30);
        auto &sse = ServiceLocator::instance().get<SseService>();
        SseTiming timing;
        // Delays of 20 ms let a reconnect finish well within the five seconds that the QTRY macros
        // wait by default.
        timing.reconnectBaseMs = 20;
        timing.retryDelayUnitMs = 20;
        sse.setTiming(timing);
    }

    void cleanupTestCase() { m_program.stop(); }

    void serverEventsReachHandlersBusAndCounters()
    {
        QVERIFY(signInAs(42));
        auto &locator = ServiceLocator::instance();
        QVERIFY(locator.get<SseService>().isConnected());

        // Declared before the subscription, whose callback writes to it by reference, so the list
        // outlives the subscription.
        QList<Json> shipped;
        EventSubscription onShipped =
            locator.get<SseService>().getEventStream(u"ORDER_SHIPPED"_qs).listen([&shipped](const Json &e) {
                shipped << e;
            });
        // The notification state is shared by the whole process, so the test compares with the
        // count before the push, not with a fixed number.
        const std::size_t notices = SseNotificationState::instance().notifications().size();
        m_server.pushEvent(stream(), "ORDER_SHIPPED", R"({"orderId":"o-1"})");
        QTRY_COMPARE(shipped.size(), 1);
        QCOMPARE(shipped.first().value("orderId", std::string()), std::string("o-1"));
        // "source" is not in the pushed JSON; the service adds it on the way to the listeners.
        QCOMPARE(shipped.first().value("source", std::string()), std::string("SSE"));
        // Compared without waiting: the notification has to exist by the time the listener's event
        // has been seen.
        QCOMPARE(SseNotificationState::instance().notifications().size(), notices + 1);
        QVERIFY(SseNotificationState::instance().notifications().back().message.contains(u"o-1"_qs));

        auto &unread = locator.get<ChatUnreadStateManager>();
        auto &preferences = locator.get<UserPreferences>();
        m_server.pushEvent(stream(), "NEW_MESSAGE", newMessage(42, "s1"));
        QTRY_COMPARE(unread.getSessionUnreadCount(u"s1"_qs), 1);
        QTRY_COMPARE(preferences.totalUnreadCount(), 1);
        m_server.pushEvent(stream(), "NEW_MESSAGE", newMessage(7, "s1")); // someone else's
        m_server.pushEvent(stream(), "SESSION_READ", R"({"sessionId":"s1"})");
        // The read event takes the total from 1 back to 0. The reconnect test starts from that
        // zero when it expects 1.
        QTRY_COMPARE(preferences.totalUnreadCount(), 0);
        QCOMPARE(unread.getSessionUnreadCount(u"s1"_qs), 0);
    }

    // A wallet event drops the cached user record, so the next read of it goes to the server.
    void walletEventDropsTheCachedUserRecord()
    {
        auto &auth = ServiceLocator::instance().get<IAuthService>();
        QVERIFY(runTask(auth.getProfile(false)).ok()); // cached now
        // Counted after the first read has filled the cache; the second read must leave the number
        // as it is.
        const int before = requestsTo(m_server, "/auth/me").size();
        QVERIFY(runTask(auth.getProfile(false)).ok());
        QCOMPARE(requestsTo(m_server, "/auth/me").size(), before);

        const std::size_t notices = SseNotificationState::instance().notifications().size();
        m_server.pushEvent(stream(), "BALANCE_INCREASED", R"({"amount":"12.50","currency":"USD"})");
        // The new notice is the sign that the event was handled. Reading the profile before it
        // could still find the cached record.
        QTRY_COMPARE(SseNotificationState::instance().notifications().size(), notices + 1);
        QVERIFY(runTask(auth.getProfile(false)).ok());
        QCOMPARE(requestsTo(m_server, "/auth/me").size(), before + 1);
    }

    void reconnectsAfterTheServerDropsTheStream()
    {
        auto &locator = ServiceLocator::instance();
        auto &sse = locator.get<SseService>();
        // Kept so that the new stream can be told from the dropped one.
        const int first = stream();
        const int requests = requestsTo(m_server, streamPath(42)).size();
        m_server.closeStream(first);
        QTRY_COMPARE(requestsTo(m_server, streamPath(42)).size(), requests + 1);
        QTRY_VERIFY(sse.isConnected());
        // Waits for a stream with another id, since a push to the dropped one would reach nobody.
        QTRY_VERIFY(!m_server.openStreams().isEmpty() && stream() != first);
        m_server.pushEvent(stream(), "NEW_MESSAGE", newMessage(42, "s2"));
        QTRY_COMPARE(locator.get<UserPreferences>().totalUnreadCount(), 1);
    }

    void signOutThenSignInAsAnotherUser()
    {
        auto &locator = ServiceLocator::instance();
        // Taken before the sign-out, after which the stream is no longer listed as open.
        const int open = stream();
        QVERIFY(runTask(locator.get<IAuthService>().logout()).ok());
        // The old stream must be gone before the next sign-in, or signInAs() could take it for the
        // new user's open stream.
        QVERIFY(m_server.waitForStreamClosed(open, 5000));
        QVERIFY(runTask(locator.get<AppRouter>().replaceAll(QList<PageRouteInfo>() << LoginRoute())).ok());
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_program.currentPage()));

        QVERIFY(signInAs(43));
        auto &unread = locator.get<ChatUnreadStateManager>();
        QCOMPARE(unread.currentUserId(), std::optional<qint64>(43));
        m_server.pushEvent(stream(), "NEW_MESSAGE", newMessage(43, "s3"));
        QTRY_COMPARE(unread.getSessionUnreadCount(u"s3"_qs), 1);
        // User 42 left a total of 1 from session s2. A total of 1 here, not 2, shows that the
        // count did not pass to user 43.
        QTRY_COMPARE(locator.get<UserPreferences>().totalUnreadCount(), 1);
        m_server.pushEvent(stream(), "NEW_MESSAGE", newMessage(42, "s4")); // the earlier user's
        m_server.pushEvent(stream(), "NEW_MESSAGE", newMessage(43, "s5")); // handled after it
        // Events on one stream are handled in order, so once s5 is counted, s4 has been dealt with
        // too and its zero is a result, not a check made too early.
        QTRY_COMPARE(unread.getSessionUnreadCount(u"s5"_qs), 1);
        QCOMPARE(unread.getSessionUnreadCount(u"s4"_qs), 0);
    }
};

QTEST_MAIN(LiveProgramTest)
#include "tst_live_program.moc"
