// A signed-in session over tokens that live 20 s, on a clock the test drives: every token the refresh
// timer fetches is the one the next requests carry, as the fake server receives them, and no request ever
// carries a token that had expired when it arrived.
#include "core/auth/unified_auth_manager.h"
#include "core/di/service_locator.h"
#include "core/services/jwt_token_service.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"
#include "porlu/config/app_settings.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/chat_api.h"
#include "porlu/api/api/member_notifications_api.h"

#include "auth_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QDateTime>
#include <QTest>

#include <chrono>
#include <memory>

using namespace porlu::core;
using porlu::test::FakeMarketplaceServer;
using porlu::test::RecordedRequest;
using porlu::test::runTask;
using std::chrono::milliseconds;

namespace {

// Sets the expiry of issued tokens and the length of the test: the loop runs while fewer than 3 *
// 20 + 5 = 65 s have passed and must cover at least 60 s.
constexpr qint64 kLifetimeSeconds = 20;

// A timer the test fires by hand.
class HandTimer final : public IRefreshTimer
{
public:
    // State shared by the timer and the test. The refresh service owns the HandTimer, so the test
    // keeps this part to read the interval and call the callback itself. An empty interval means
    // that nothing is armed.
    struct Shot {
        std::optional<milliseconds> interval;
        std::function<void()> onTimeout;
    };

    explicit HandTimer(std::shared_ptr<Shot> shot)
        : m_shot(std::move(shot))
    {}
    // Replaces whatever was armed before. Nothing fires by itself; the callback waits here until
    // the test takes it.
    void start(milliseconds interval, std::function<void()> onTimeout) override
    {
        m_shot->interval = interval;
        m_shot->onTimeout = std::move(onTimeout);
    }
    void stop() override { *m_shot = {}; }
    bool isActive() const override { return m_shot->interval.has_value(); }

private:
    std::shared_ptr<Shot> m_shot;
};

// Returns the whole header value, with the "Bearer " prefix still on it.
QByteArray bearerOf(const RecordedRequest &request)
{
    return request.header("Authorization");
}

} // namespace

// The test signs in, then repeatedly moves the clock by the armed interval, fires the timer and
// sends two API requests. Meanwhile checkArrival() judges requests as the server receives them,
// including those the program sends on its own.
class SessionTokenLifetimeTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    // Shared with the clock lambda given to the refresh service, so moving the time here is seen
    // by the service on its next look.
    std::shared_ptr<QDateTime> m_now = std::make_shared<QDateTime>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<HandTimer::Shot> m_shot = std::make_shared<HandTimer::Shot>();
    // Tokens in the order of issue. The last one is what the latest canned reply hands out, and
    // the size numbers the next token.
    QStringList m_issued;
    // Requests that reached the server with a token already expired by the test's clock: the real server
    // answers those 401 and the program signs the user out.
    QStringList m_refused;

    // The counter n keeps tokens apart that are issued at the same time: the login token has n = 0
    // and the first canned refresh n = 1. Without it both would have the same text, and the test
    // could not tell an old token from a renewed one. The expiry is in whole seconds, so a token
    // issued at 100.7 s ends at 120 s and lives 19.3 s.
    QString issueToken()
    {
        const QByteArray payload = "{\"sub\":\"7\",\"userId\":7,\"n\":" + QByteArray::number(m_issued.size())
                                   + ",\"exp\":" + QByteArray::number(m_now->toSecsSinceEpoch() + kLifetimeSeconds)
                                   + "}";
        // The parts of a JWT are base64url without padding, hence the two options.
        const QString token = QString::fromLatin1(
            "eyJhbGciOiJIUzI1NiJ9." + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            + ".c2ln");
        m_issued.append(token);
        return token;
    }

    // The next refresh hands out a token living 20 s from now.
    void cannedRefresh()
    {
        const QString token = issueToken();
        m_server.onJson("POST", "/auth/refresh-token",
                        "{\"token\":\"" + token.toLatin1() + "\",\"refreshToken\":\"r-"
                            + QByteArray::number(m_issued.size()) + "\"}");
    }

    // Login and refresh are left out, as they are the calls that obtain a token. For the others a
    // missing prefix, an unreadable lifetime and a remaining time of exactly zero all count as
    // refused.
    void checkArrival(const RecordedRequest &request)
    {
        if (request.path == "/auth/refresh-token" || request.path == "/auth/login")
            return;
        const QByteArray header = bearerOf(request);
        const QString token = QString::fromLatin1(header.mid(int(qstrlen("Bearer "))));
        // Measured on the test's clock; by the system clock the tokens would hardly age during the
        // run.
        const auto remaining = JwtTokenService::getTokenRemainingTime(token, *m_now);
        if (!header.startsWith("Bearer ") || !remaining || remaining->count() <= 0)
            m_refused.append(QString::fromLatin1(request.path));
    }

    // Counts in the server's record, which requestsOfTheSession() clears. Two counts can be
    // compared only if no clear lies between them.
    int refreshCount() const
    {
        return int(porlu::test::recordedRequests(m_server, "POST", "/auth/refresh-token").size());
    }

    // Two endpoint classes the program uses all the time; their requests as the server received them.
    QList<RecordedRequest> requestsOfTheSession()
    {
        m_server.clearRequests();
        ServiceLocator &locator = ServiceLocator::instance();
        const auto notifications =
            runTask(locator.get<porlu::api::MemberNotificationsApi>().getNotificationsWithHttpInfo(10));
        const auto sessions =
            runTask(locator.get<porlu::api::ChatApi>().listSessionsWithHttpInfo(porlu::api::ChatSessionQueryParam{}));
        // An empty list makes the caller's check for two requests fail.
        if (!notifications.ok() || !sessions.ok())
            return {};
        // What the sign-in started in the background may ask meanwhile; only these two are the test's.
        QList<RecordedRequest> ours;
        for (const RecordedRequest &request : m_server.requests())
            if (request.path == "/notifications/list" || request.path == "/chat/sessions")
                ours.append(request);
        return ours;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.isListening() || m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
    }

    void init()
    {
        m_issued.clear();
        m_refused.clear();
        *m_shot = {};
        m_server.clearReplies();
        porlu::test::CannedReply stream;
        stream.holdOpen = true;
        stream.contentType = "text/event-stream";
        m_server.on("GET", "/sse/connect", stream);
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(7, u"USER"_qs));
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        m_server.onJson("GET", "/chat/sessions", R"({"content":[],"totalElements":0})");
        m_server.onJson("POST", "/auth/logout", "{}");
        // init() runs before each test function, and the unique connection keeps a repeated
        // connect from reporting a request twice.
        connect(&m_server, &FakeMarketplaceServer::requestReceived, this, &SessionTokenLifetimeTest::checkArrival,
                Qt::UniqueConnection);
        // Set before setUp(), so that the refresh service is built with the test's clock and hand
        // timer.
        m_harness.prepare = [this](ServiceLocator &locator) {
            locator.registerLazySingleton<TokenRefreshService>([this, &locator] {
                return std::make_unique<TokenRefreshService>(
                    locator.get<UserPreferences>(), locator.get<porlu::api::AuthApi>(), [now = m_now] { return *now; },
                    std::make_unique<HandTimer>(m_shot));
            });
        };
        QVERIFY(m_harness.setUp(m_server));
    }

    void cleanup() { m_harness.tearDown(); }

    void everyRefreshedTokenReachesEveryRequest()
    {
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(7, issueToken(), u"USER"_qs));
        cannedRefresh(); // a sign-in's own check may already renew a token this short
        const auto signedIn =
            runTask(ServiceLocator::instance().get<UnifiedAuthManager>().login(u"alice"_qs, u"pw"_qs));
        QVERIFY2(signedIn.ok() && signedIn.value->isSuccess,
                 qPrintable(signedIn.ok() ? signedIn.value->errorMessage.value_or(porlu::LogText()).rawLogText()
                                          : signedIn.errorText()));

        UserPreferences &preferences = ServiceLocator::instance().get<UserPreferences>();
        const QDateTime start = *m_now;
        int checkedRefreshes = 0;
        // The limit of 40 shots ends the loop even if the service keeps arming the timer without
        // the clock getting far.
        for (int shot = 0; shot < 40 && start.secsTo(*m_now) < 3 * kLifetimeSeconds + 5; ++shot) {
            QVERIFY2(m_shot->interval, "no refresh scheduled");
            const QString before = preferences.getTokenSync().value_or(QString());
            *m_now = m_now->addMSecs(m_shot->interval->count());
            // The token in use must still be valid when its refresh starts.
            const auto left = JwtTokenService::getTokenRemainingTime(before, *m_now);
            QVERIFY2(left && left->count() > 0, qPrintable(u"expired at %1 s"_qs.arg(start.secsTo(*m_now))));
            // Taken before the shot, to tell afterwards whether it sent a refresh or merely armed
            // the timer again.
            const int refreshesBefore = refreshCount();
            cannedRefresh();
            // The callback is moved out and the shot cleared before the call, because the callback
            // may arm the timer again. Clearing afterwards would wipe that new interval, and the
            // next round would find nothing scheduled.
            auto onTimeout = std::move(m_shot->onTimeout);
            *m_shot = {};
            onTimeout();
            QTRY_VERIFY(!ServiceLocator::instance().get<TokenRefreshService>().isRefreshing());
            if (refreshCount() == refreshesBefore) {
                // The token prepared for this shot was not handed out. Dropping it keeps the last
                // entry equal to the token in use.
                m_issued.removeLast(); // the shot only armed the next one
                continue;
            }
            const QString renewed = m_issued.last();
            QCOMPARE(preferences.getTokenSync().value_or(QString()), renewed);
            const QList<RecordedRequest> requests = requestsOfTheSession();
            QCOMPARE(requests.size(), 2);
            for (const RecordedRequest &request : requests)
                QCOMPARE(bearerOf(request), ("Bearer " + renewed).toLatin1());
            ++checkedRefreshes;
        }
        // The loop can also end by its shot limit, so the time covered is checked on its own.
        QVERIFY2(start.secsTo(*m_now) >= 3 * kLifetimeSeconds,
                 qPrintable(u"the session ended after %1 s"_qs.arg(start.secsTo(*m_now))));
        // Each token is replaced before its 20 s are over, so the first token and two renewals
        // cover less than 60 s. A session of that length needs at least three.
        QVERIFY(checkedRefreshes >= 3);
        QVERIFY2(m_refused.isEmpty(), qPrintable(m_refused.join(u", "_qs)));
        QVERIFY(preferences.getTokenSync().has_value());
    }
};

QTEST_MAIN(SessionTokenLifetimeTest)
#include "tst_session_token_lifetime.moc"
