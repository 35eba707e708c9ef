// The event stream refused at the fake server (a server that forgot the session): one refresh, whose token
// the stream then tries by itself; where no refresh mends it, the user is sent to the sign-in once.
#include "core/async/completer.h"
#include "core/auth/stream_authorization_recovery.h"
#include "core/services/sse/sse_service.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api_client.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "sse_test_support.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::kStreamPath;
using porlu::test::openStreamReply;
using porlu::test::runTask;

namespace {

QCoro::Task<> nothingMore()
{
    co_return;
}

QCoro::Task<> untilLetGo(std::shared_ptr<Completer<bool>> pending)
{
    co_await pending->value();
}

CannedReply refused()
{
    CannedReply reply;
    reply.status = 401;
    reply.body = R"({"code":"UNAUTHORIZED","message":"session unknown"})";
    return reply;
}

} // namespace

class TestStreamAuthorizationRecovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;
    porlu::test::TestStream m_stream;
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::AuthApi> m_authApi;
    std::unique_ptr<TokenRefreshService> m_refresh;
    std::unique_ptr<StreamAuthorizationRecovery> m_recovery;
    std::shared_ptr<int> m_signIns = std::make_shared<int>(0);
    // While set, the sign-in goes on until the test lets it end (the sign-out waiting for a slow server).
    std::shared_ptr<bool> m_signInHeld = std::make_shared<bool>(false);
    std::shared_ptr<Completer<bool>> m_pendingSignIn = std::make_shared<Completer<bool>>();

    QList<QByteArray> streamTokens() const
    {
        QList<QByteArray> tokens;
        for (const auto &request : m_server->requests())
            if (request.path == kStreamPath)
                tokens.append(request.header("Authorization"));
        return tokens;
    }

    int refreshes() const { return int(refreshTokens().size()); }

    // The refresh token each refresh request sent, in order.
    QList<QByteArray> refreshTokens() const
    {
        QList<QByteArray> tokens;
        for (const auto &request : m_server->requests())
            if (request.path == "/auth/refresh-token")
                tokens.append(request.header("Authorization"));
        return tokens;
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_stream.build(*m_server, porlu::test::streamTiming(2000, 400, 3000), u"tok-1"_qs);
        m_stream.sse->setRandomSource([] { return 0.5; });
        QVERIFY(runTask(m_stream.prefs->setRefreshToken(u"refresh-1"_qs)).ok());
        m_client = std::make_unique<porlu::api::ApiClient>(m_server->baseUrl());
        m_authApi = std::make_unique<porlu::api::AuthApi>(*m_client);
        m_refresh = std::make_unique<TokenRefreshService>(*m_stream.prefs, *m_authApi);
        *m_signIns = 0;
        *m_signInHeld = false;
        *m_pendingSignIn = Completer<bool>();
        m_recovery = std::make_unique<StreamAuthorizationRecovery>(
            *m_refresh, *m_stream.prefs, [count = m_signIns, held = m_signInHeld, pending = m_pendingSignIn] {
                ++*count;
                return *held ? untilLetGo(pending) : nothingMore();
            });
        connect(m_stream.sse.get(), &SseService::authorizationRejected, this,
                [this](const QString &token) { m_recovery->onRejected(token); });
    }

    void cleanup()
    {
        m_pendingSignIn->complete(true);
        m_recovery.reset();
        m_stream.release();
        m_refresh.reset();
        m_authApi.reset();
        m_client.reset();
        m_server.reset();
    }

    void aRefreshedTokenReopensTheStream()
    {
        m_server->enqueue("GET", kStreamPath, refused());
        m_server->enqueue("GET", kStreamPath, openStreamReply());
        m_server->onJson("POST", "/auth/refresh-token", R"({"token":"tok-2","refreshToken":"refresh-2"})");
        QVERIFY(runTask(m_stream.sse->connect(u"7"_qs)).ok());
        QTRY_VERIFY(m_stream.sse->isConnected());
        QCOMPARE(streamTokens(), (QList<QByteArray>{"Bearer tok-1", "Bearer tok-2"}));
        QCOMPARE(refreshes(), 1);
        QCOMPARE(*m_signIns, 0);
    }

    // The server forgot the session: the refresh is refused too, so the user goes to the sign-in, once.
    void anUnmendableRefusalSendsToTheSignInOnce_data()
    {
        QTest::addColumn<bool>("refreshWorks"); // the refresh gives a token the stream refuses as well
        QTest::newRow("refresh refused") << false;
        QTest::newRow("refreshed token refused") << true;
    }

    void anUnmendableRefusalSendsToTheSignInOnce()
    {
        QFETCH(bool, refreshWorks);
        m_server->on("GET", kStreamPath, refused());
        if (refreshWorks)
            m_server->onJson("POST", "/auth/refresh-token", R"({"token":"tok-2","refreshToken":"refresh-2"})");
        else
            m_server->on("POST", "/auth/refresh-token", refused());
        QVERIFY(runTask(m_stream.sse->connect(u"7"_qs)).ok());
        QTRY_COMPARE(*m_signIns, 1);
        // Nothing more comes of it: no attempt planned or running, no further refresh, no second sign-in.
        QCoreApplication::processEvents();
        QVERIFY(m_stream.sse->isAuthRejected());
        QVERIFY(!m_stream.sse->isReconnectScheduled());
        QVERIFY(!m_stream.sse->isConnecting());
        QVERIFY(!m_refresh->isRefreshing());
        QCOMPARE(*m_signIns, 1);
        QCOMPARE(refreshes(), 1);
        QCOMPARE(streamTokens().size(), refreshWorks ? 2 : 1);
        QVERIFY(!m_stream.sse->isConnected());
    }

    // The first session ends in a sign-in that is still under way (its sign-out waits for a slow server) when
    // the next session's token is stored and the stream refuses it too: that session is refreshed, and only a
    // refused refresh asks for the sign-in again.
    void theNextSessionIsRecoveredWhileAnEarlierSignInGoesOn_data()
    {
        QTest::addColumn<bool>("refreshWorks");
        QTest::newRow("the next session's refresh mends it") << true;
        QTest::newRow("the next session's refresh is refused") << false;
    }

    void theNextSessionIsRecoveredWhileAnEarlierSignInGoesOn()
    {
        QFETCH(bool, refreshWorks);
        *m_signInHeld = true;
        m_server->on("GET", kStreamPath, refused());
        m_server->on("POST", "/auth/refresh-token", refused());
        QVERIFY(runTask(m_stream.sse->connect(u"7"_qs)).ok());
        QTRY_COMPARE(*m_signIns, 1);
        QTRY_VERIFY(!m_refresh->isRefreshing());
        QVERIFY(!m_pendingSignIn->isCompleted());

        // The next session, signed in while the first one's sign-in still runs.
        if (refreshWorks) {
            m_server->enqueue("GET", kStreamPath, openStreamReply());
            m_server->onJson("POST", "/auth/refresh-token", R"({"token":"tok-4","refreshToken":"refresh-4"})");
        }
        QVERIFY(runTask(m_stream.prefs->setRefreshToken(u"refresh-3"_qs)).ok());
        QVERIFY(runTask(m_stream.prefs->setToken(u"tok-3"_qs)).ok());
        QTRY_COMPARE(refreshes(), 2);
        // The stream may already be trying the refreshed token: the refresh is found among the requests.
        QCOMPARE(refreshTokens().value(1), QByteArray("refresh-3"));
        if (refreshWorks) {
            QTRY_VERIFY(m_stream.sse->isConnected());
            QCOMPARE(streamTokens(), (QList<QByteArray>{"Bearer tok-1", "Bearer tok-3", "Bearer tok-4"}));
            QCOMPARE(*m_signIns, 1);
        } else {
            QTRY_COMPARE(*m_signIns, 2);
            QCOMPARE(streamTokens(), (QList<QByteArray>{"Bearer tok-1", "Bearer tok-3"}));
            QVERIFY(!m_stream.sse->isConnected());
        }
        QVERIFY(!m_recovery->isRecovering());
    }
};

QTEST_GUILESS_MAIN(TestStreamAuthorizationRecovery)
#include "tst_stream_authorization_recovery.moc"
