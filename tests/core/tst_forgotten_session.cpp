// A server that forgot the session (a restart), met by the whole program against the fake server: whichever
// path meets it first (the event stream's recovery, a profile read, a REST call through the wrapper), the
// user is signed out once, sent to the sign-in page once and told why once; the other paths that meet it
// right after add nothing. Signed in again, the new session reads its own record instead of
// showing the old session's outcome.
#include "program_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/current_user_provider.h"
#include "core/error/unified_403_handler.h"
#include "core/router/routes.h"
#include "core/services/device_id_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/utils/error_display_helper.h"
#include "features/auth/presentation/login_page.h"

#include "localizations_scope.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/config/app_settings.h"

#include <QTest>

using namespace porlu::core;
using porlu::features::auth::LoginPage;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Every toast the error display would show, by kind.
class ForgottenSessionRecordingPresenter final : public IErrorPresenter
{
public:
    QStringList infos;
    QStringList errors;
    void showError(QString text, int) override { errors << text; }
    void showSuccess(QString, int) override {}
    void showInfo(QString text, int) override { infos << text; }
};

porlu::test::CannedReply forgotten()
{
    porlu::test::CannedReply reply;
    reply.status = 401;
    reply.body = R"({"code":"UNAUTHORIZED","message":"Unauthorized"})";
    return reply;
}

QCoro::Task<std::optional<porlu::api::UserInfo>> readProfileThroughTheWrapper(porlu::api::AuthApi *api)
{
    co_return co_await api->getCurrentUser();
}

QCoro::Task<> callThroughTheWrapper(porlu::api::AuthApi *api)
{
    co_await ApiWrapper::wrap<std::optional<porlu::api::UserInfo>>([api] { return readProfileThroughTheWrapper(api); });
}

} // namespace

class ForgottenSessionTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::RunningProgram m_program;
    QString m_device;
    ForgottenSessionRecordingPresenter m_presenter;

    QByteArray streamPath(qint64 userId) const
    {
        return "/sse/connect/user_" + QByteArray::number(userId) + "_" + m_device.toUtf8();
    }

    void answerAsASessionOf(qint64 userId)
    {
        // Each sign-in a token of its own, as a server issues them, even within the same second.
        static qint64 signIns = 0;
        const QString token = porlu::test::makeJwt(userId, 3600 + ++signIns);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(userId, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(userId, u"USER"_qs));
        porlu::test::CannedReply stream;
        stream.holdOpen = true;
        stream.contentType = "text/event-stream";
        m_server.on("GET", streamPath(userId), stream);
    }

    // `withStream`: also waits for the background start after the sign-in (the event stream and its services).
    bool signInAs(qint64 userId, bool withStream = true)
    {
        answerAsASessionOf(userId);
        if (!porlu::test::waitFor([this] { return qobject_cast<LoginPage *>(m_program.currentPage()) != nullptr; },
                                  5000)) {
            qWarning("the sign-in page is not shown");
            return false;
        }
        if (!m_program.letTheGuardRest())
            return false;
        if (!porlu::test::signInThroughLoginPage(m_program.currentPage(), u"alice"_qs, u"s3cret"_qs)) {
            qWarning("the sign-in form did not sign in");
            return false;
        }
        if (!porlu::test::waitFor([] { return currentPath() == u"/home"_qs; }, 5000)) {
            qWarning("no home page after the sign-in: %s", qPrintable(currentPath()));
            return false;
        }
        if (!withStream)
            return true;
        return porlu::test::waitFor(
            [this, userId] {
                return !requestsTo(m_server, streamPath(userId)).isEmpty() && !m_server.openStreams().isEmpty()
                       && ServiceLocator::instance().get<SseInitializationCoordinator>().isInitialized()
                       && !ServiceLocator::instance().get<SseInitializationCoordinator>().isInitializing()
                       && ServiceLocator::instance().get<ChatUnreadStateManager>().isInitialized();
            },
            5000);
    }

    // The server forgets every session: each call that needs one is refused, the refresh too.
    void forgetTheSession(qint64 userId)
    {
        m_server.on("GET", "/auth/me", forgotten());
        m_server.on("POST", "/auth/refresh-token", forgotten());
        m_server.on("GET", streamPath(userId), forgotten());
    }

    void meetTheEndedSession(const QString &path)
    {
        auto &locator = ServiceLocator::instance();
        if (path == u"stream") {
            // The stream drops and its reconnection is refused.
            m_server.closeStream(m_server.openStreams().value(0));
        } else if (path == u"profile") {
            locator.get<IProfileRefresher>().clearProfileCache();
            locator.get<CurrentUserProvider>().invalidate();
        } else {
            auto *api = &locator.get<porlu::api::AuthApi>();
            // Its failure is the one the wrapper raises again, reported by the detached task.
            startDetached(callThroughTheWrapper(api), u"test wrapper call"_qs);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        m_server.onJson("POST", "/auth/logout", "{}");
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        QVERIFY(m_program.start());
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_program.currentPage()));
        m_device = *runTask(ServiceLocator::instance().get<DeviceIdService>().getDeviceId()).value;
        ServiceLocator::instance().get<SseInitializationCoordinator>().setWaits(30, 30);
        SseTiming timing;
        timing.reconnectBaseMs = 20;
        timing.retryDelayUnitMs = 20;
        ServiceLocator::instance().get<SseService>().setTiming(timing);
    }

    void cleanupTestCase()
    {
        ErrorDisplayHelper::setPresenter(nullptr);
        m_program.stop();
    }

    void oneHandlingWhicheverPathMeetsItFirst_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("the event stream first") << u"stream"_qs;
        QTest::newRow("a profile read first") << u"profile"_qs;
        QTest::newRow("a REST call through the wrapper first") << u"wrapper"_qs;
    }

    void oneHandlingWhicheverPathMeetsItFirst()
    {
        QFETCH(QString, first);
        static qint64 nextUser = 60;
        const qint64 userId = nextUser++;
        QVERIFY(signInAs(userId));
        ErrorDisplayHelper::setPresenter(&m_presenter);
        ErrorDisplayHelper::clearRecentMessages();
        m_presenter.infos.clear();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        int toSignIn = 0;
        const QMetaObject::Connection counting = connect(&router, &AppRouter::stackChanged, this, [&] {
            toSignIn += router.currentRouteName() == LoginRoute::name.toString() ? 1 : 0;
        });
        const int logouts = requestsTo(m_server, "/auth/logout").size();

        forgetTheSession(userId);
        meetTheEndedSession(first);
        QTRY_COMPARE_WITH_TIMEOUT(toSignIn, 1, 10000);
        // The other paths meet the same ended session right after.
        for (const QString &other : {u"stream"_qs, u"profile"_qs, u"wrapper"_qs}) {
            if (other == first || (other == u"stream" && m_server.openStreams().isEmpty()))
                continue;
            meetTheEndedSession(other);
        }
        // Long enough for the stream's retries and the reads to have met the refusal.
        QTest::qWait(500);
        QCOMPARE(toSignIn, 1);
        QCOMPARE(currentPath(), u"/login"_qs);
        QCOMPARE(m_presenter.infos, QStringList{porlu::l10n::catalogue().authSessionExpiredMessage()});
        QVERIFY(m_presenter.errors.isEmpty());
        // The sign-in page may still be on its way in a loaded machine's next turns.
        QTRY_VERIFY(m_program.currentPage());
        QVERIFY(!m_program.currentPage()->window()->findChild<QWidget *>(u"tokenExpiredDialog"_qs));
        QVERIFY(requestsTo(m_server, "/auth/logout").size() <= logouts + 1);
        QVERIFY(!ServiceLocator::instance().get<UserPreferences>().getTokenSync());
        disconnect(counting);

        // Signed in again: the new session's record is read (the sign-in's answer carries it), and nothing of the
        // old session's refusal stands.
        QVERIFY(signInAs(userId, false));
        QVERIFY(!Unified403Handler::hasEndedSession());
        auto &user = ServiceLocator::instance().get<CurrentUserProvider>();
        user.watch();
        QTRY_VERIFY(user.hasSettled() && !user.isComputing());
        QVERIFY(!user.hasFailed());
        QVERIFY(user.value());
        QCOMPARE(user.value()->id, std::optional<qint64>(userId));
    }

    // The run's first session ends as a forgotten one, met by the event stream. In the next session the stream
    // refuses the token once: that session's refresh is asked first, and only a refused refresh signs the user
    // out, with the words why.
    void aLaterSessionsRefusedStreamIsRefreshedFirst_data()
    {
        QTest::addColumn<bool>("refreshWorks");
        QTest::newRow("the refresh mends it") << true;
        QTest::newRow("the refresh is refused too") << false;
    }

    void aLaterSessionsRefusedStreamIsRefreshedFirst()
    {
        QFETCH(bool, refreshWorks);
        static qint64 nextUser = 80;
        const qint64 userId = nextUser++;
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        QVERIFY(signInAs(userId));
        forgetTheSession(userId);
        meetTheEndedSession(u"stream"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QTRY_VERIFY(!Unified403Handler::isHandling());
        QVERIFY(!preferences.getTokenSync());

        QVERIFY(signInAs(userId));
        const std::optional<QString> second = preferences.getTokenSync();
        QVERIFY(second);
        ErrorDisplayHelper::setPresenter(&m_presenter);
        ErrorDisplayHelper::clearRecentMessages();
        m_presenter.infos.clear();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        int toSignIn = 0;
        const QMetaObject::Connection counting = connect(&router, &AppRouter::stackChanged, this, [&] {
            toSignIn += router.currentRouteName() == LoginRoute::name.toString() ? 1 : 0;
        });
        const int refreshesBefore = int(requestsTo(m_server, "/auth/refresh-token").size());
        // A token of its own: another lifetime than the sign-in's.
        const QString renewed = porlu::test::makeJwt(userId, 7200);
        QVERIFY(renewed != *second);
        porlu::test::CannedReply open;
        open.holdOpen = true;
        open.contentType = "text/event-stream";
        m_server.on("GET", streamPath(userId), forgotten());
        if (refreshWorks) {
            m_server.enqueue("GET", streamPath(userId), open);
            m_server.onJson("POST", "/auth/refresh-token",
                            "{\"token\":\"" + renewed.toUtf8() + "\",\"refreshToken\":\"refresh-again\"}");
        } else {
            forgetTheSession(userId);
        }
        // The stream drops and its reconnection is refused.
        m_server.closeStream(m_server.openStreams().value(0));

        const auto refreshes = [this] { return requestsTo(m_server, "/auth/refresh-token"); };
        QTRY_COMPARE_WITH_TIMEOUT(refreshes().size(), refreshesBefore + 1, 10000);
        QCOMPARE(refreshes().last().header("Authorization"), "refresh-" + QByteArray::number(userId));
        if (refreshWorks) {
            QTRY_VERIFY_WITH_TIMEOUT(!m_server.openStreams().isEmpty(), 10000);
            const auto streams = requestsTo(m_server, streamPath(userId));
            QCOMPARE(streams.last().header("Authorization"), "Bearer " + renewed.toUtf8());
            QTRY_VERIFY(ServiceLocator::instance().get<SseService>().isConnected());
            // Long enough for a sign-out the refusal might still start.
            QTest::qWait(300);
            QCOMPARE(toSignIn, 0);
            QCOMPARE(currentPath(), u"/home"_qs);
            QCOMPARE(preferences.getTokenSync(), std::optional<QString>(renewed));
            QVERIFY(m_presenter.infos.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(toSignIn, 1, 10000);
            QTRY_VERIFY(!Unified403Handler::isHandling());
            QTest::qWait(300);
            QCOMPARE(toSignIn, 1);
            QCOMPARE(currentPath(), u"/login"_qs);
            QCOMPARE(m_presenter.infos, QStringList{porlu::l10n::catalogue().authSessionExpiredMessage()});
            QCOMPARE(refreshes().size(), refreshesBefore + 1);
            QVERIFY(!preferences.getTokenSync());
        }
        QVERIFY(m_presenter.errors.isEmpty());
        disconnect(counting);
    }

    // Each row starts signed out on the sign-in page.
    void cleanup()
    {
        ErrorDisplayHelper::setPresenter(nullptr);
        QVERIFY(runTask(ServiceLocator::instance().get<IAuthService>().logout()).ok());
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(runTask(ServiceLocator::instance().get<AppRouter>().replaceAll(QList<PageRouteInfo>() << LoginRoute()))
                    .ok());
        QTRY_VERIFY(qobject_cast<LoginPage *>(m_program.currentPage()));
    }
};

QTEST_MAIN(ForgottenSessionTest)
#include "tst_forgotten_session.moc"
