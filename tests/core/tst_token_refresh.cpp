#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/token_refresh_service.h"
#include "core/services/user_preferences.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>

using namespace porlu::core;
using namespace std::chrono_literals;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using std::chrono::milliseconds;

namespace {

const QDateTime kStart = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);

// A timer the test fires by hand; it only records what the service armed.
class FakeTimer final : public IRefreshTimer
{
public:
    struct Shot {
        std::optional<milliseconds> interval;
        std::function<void()> onTimeout;
    };

    explicit FakeTimer(std::shared_ptr<Shot> shot)
        : m_shot(std::move(shot))
    {}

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

QString jwtExpiringAt(const QDateTime &expiry)
{
    const QByteArray payload = R"({"sub":"7","exp":)" + QByteArray::number(expiry.toSecsSinceEpoch()) + "}";
    return QString::fromLatin1("eyJhbGciOiJIUzI1NiJ9."
                               + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                               + ".c2ln");
}

QByteArray loginResult(const QString &token, const std::optional<QString> &refreshToken)
{
    QByteArray json = "{\"token\":\"" + token.toLatin1() + "\"";
    if (refreshToken)
        json += ",\"refreshToken\":\"" + refreshToken->toLatin1() + "\"";
    return json + "}";
}

// The service over the fake server, an in-memory preference store, a clock and a timer the test drives.
struct Fixture {
    FakeMarketplaceServer server;
    porlu::api::ApiClient client{server.baseUrl()};
    porlu::api::AuthApi authApi{client};
    MemoryKeyValueStore store;
    MemorySecureStore secureStore;
    UserPreferences preferences{store, secureStore, std::nullopt, std::nullopt};
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(kStart);
    std::shared_ptr<FakeTimer::Shot> shot = std::make_shared<FakeTimer::Shot>();
    TokenRefreshService service{preferences, authApi, [now = now] { return *now; }, std::make_unique<FakeTimer>(shot)};

    void advance(milliseconds by) { *now = now->addMSecs(by.count()); }

    // Advances the clock by the armed interval and fires the timer.
    void fire()
    {
        QVERIFY(shot->interval);
        advance(*shot->interval);
        auto onTimeout = std::move(shot->onTimeout);
        *shot = {};
        onTimeout();
    }

    void storePair(const QString &access, const QString &refresh) { VERIFY_TASK(service.setTokens(access, refresh)); }

    std::optional<QString> stored(bool refresh)
    {
        auto outcome = porlu::test::runTask(refresh ? preferences.getRefreshToken() : preferences.getToken());
        return outcome.ok() ? *outcome.value : std::nullopt;
    }
};

QString orNone(const std::optional<QString> &text)
{
    return text.value_or(u"<none>"_qs);
}

} // namespace

class TestTokenRefresh : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schedule_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<qint64>("expectedIntervalMs"); // -1: no timer
        QTest::addColumn<QString>("warning");
        QTest::newRow("one hour") << qint64(3600) << qint64(3300 * 1000) << QString();
        // A token just handed over by a sign-in waits half its life, or three quarters of a short one, before
        // it is renewed: not right away because it lives less than the five-minute lead.
        QTest::newRow("five minutes and a second")
            << qint64(301) << qint64(150500) << u"新 Token 僅剩 301 秒，150 秒後再刷新"_qs;
        QTest::newRow("three minutes") << qint64(180) << qint64(90000) << u"新 Token 僅剩 180 秒，90 秒後再刷新"_qs;
        QTest::newRow("twenty seconds") << qint64(20) << qint64(14000) << u"新 Token 僅剩 20 秒，14 秒後再刷新"_qs;
        QTest::newRow("expired") << qint64(-10) << qint64(-1) << u"無法安排自動刷新：Token 已過期或無法解析"_qs;
    }

    void schedule()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(qint64, expectedIntervalMs);
        QFETCH(QString, warning);
        Fixture f;
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
        f.storePair(jwtExpiringAt(kStart.addSecs(secondsLeft)), u"r1"_qs);
        QCOMPARE(orNone(f.stored(false)), jwtExpiringAt(kStart.addSecs(secondsLeft)));
        QCOMPARE(orNone(f.stored(true)), u"r1"_qs);
        QCOMPARE(f.shot->interval.value_or(-1ms).count(), expectedIntervalMs);
    }

    void unreadableTokenSchedulesNothing()
    {
        Fixture f;
        QTest::ignoreMessage(QtWarningMsg, "無法安排自動刷新：Token 已過期或無法解析");
        QTest::ignoreMessage(QtWarningMsg, "Invalid JWT token format");
        f.storePair(u"not-a-jwt"_qs, u"r1"_qs);
        QVERIFY(!f.shot->interval);
    }

    // A one-hour token is renewed 55 minutes and 1 second after it was stored, and the new one is scheduled.
    void automaticRefreshRunsOnSchedule()
    {
        Fixture f;
        f.storePair(jwtExpiringAt(kStart.addSecs(3600)), u"r1"_qs);
        const QString renewed = jwtExpiringAt(kStart.addSecs(3301 + 3600));
        f.server.onJson("POST", "/auth/refresh-token", loginResult(renewed, u"r2"_qs));

        f.fire();
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(1000ms));
        QVERIFY(f.server.requests().isEmpty());
        f.fire();
        QCOMPARE(*f.now, kStart.addSecs(3301));
        QVERIFY(f.server.waitForRequests(1));
        QTRY_COMPARE(orNone(f.stored(true)), u"r2"_qs);
        QCOMPARE(orNone(f.stored(false)), renewed);
        QCOMPARE(f.server.lastRequest().header("Authorization"), QByteArray("r1"));
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(3300s));
    }

    void failedAutomaticRefreshEndsSession()
    {
        Fixture f;
        QTest::ignoreMessage(QtWarningMsg, "新 Token 僅剩 120 秒，60 秒後再刷新");
        f.storePair(jwtExpiringAt(kStart.addSecs(120)), u"r1"_qs);
        f.server.onJson("POST", "/auth/refresh-token", R"({"message":"expired"})", 401);
        f.fire();
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(1000ms));
        QVERIFY(f.server.requests().isEmpty());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^Token 刷新失敗: "_qs));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^自動刷新失敗: "_qs));
        f.fire();
        QTRY_VERIFY(!f.stored(true));
        QVERIFY(!f.stored(false));
        QVERIFY(!f.shot->interval);
        QTRY_VERIFY(!f.service.isRefreshing());
    }

    // Without a timer of the test's own, a real QTimer and the system clock drive the schedule: an
    // eight-second token is renewed after the shortest gap and its one-second shot.
    void defaultTimerRefreshesOnSchedule()
    {
        Fixture f;
        TokenRefreshService service(f.preferences, f.authApi);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        f.server.onJson("POST", "/auth/refresh-token", loginResult(jwtExpiringAt(now.addSecs(3600)), u"r2"_qs));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^新 Token 僅剩 \\d+ 秒，5 秒後再刷新$"_qs));
        QElapsedTimer clock;
        clock.start();
        VERIFY_TASK(service.setTokens(jwtExpiringAt(now.addSecs(8)), u"r1"_qs));
        QCoreApplication::processEvents();
        QVERIFY(f.server.requests().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(orNone(f.stored(true)), u"r2"_qs, 15000);
        QCOMPARE(f.server.requests().size(), 1);
        // A timer never fires early, however loaded the machine: the refresh came no sooner than its six seconds.
        QVERIFY2(clock.elapsed() >= 5950, qPrintable(QString::number(clock.elapsed())));
    }

    // Right after a sign-in hands over a 20-second token, callers asking for a valid token get it as it is;
    // the first renewal comes at three quarters of its life.
    void shortTokenIsNotRenewedRightAfterSignIn()
    {
        Fixture f;
        QTest::ignoreMessage(QtWarningMsg, "新 Token 僅剩 20 秒，14 秒後再刷新");
        const QString signedIn = jwtExpiringAt(kStart.addSecs(20));
        f.storePair(signedIn, u"r1"_qs);
        f.server.onJson("POST", "/auth/refresh-token", loginResult(jwtExpiringAt(kStart.addSecs(40)), u"r2"_qs));
        for (int second = 0; second < 14; ++second) {
            auto asked = porlu::test::runTask(f.service.checkAndRefreshTokenIfNeeded(signedIn));
            QVERIFY2(asked.ok(), qPrintable(asked.errorText()));
            QCOMPARE(orNone(*asked.value), signedIn);
            f.advance(1s);
        }
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(14000ms));
    }

    // Beyond what a QTimer holds, the wait is cut into shots and re-armed from the clock.
    void longDelayIsClampedAndRearmed()
    {
        Fixture f;
        const milliseconds delay = std::chrono::hours(24 * 60) - 300s;
        f.storePair(
            jwtExpiringAt(kStart.addSecs(std::chrono::duration_cast<std::chrono::seconds>(delay).count() + 300)),
            u"r1"_qs);
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(IRefreshTimer::kMaxInterval));
        f.fire();
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(IRefreshTimer::kMaxInterval));
        f.fire();
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(delay - 2 * IRefreshTimer::kMaxInterval));
        f.fire();
        QCOMPARE(f.shot->interval, std::optional<milliseconds>(1000ms));
        QVERIFY(f.server.requests().isEmpty());
    }

    void successfulRefreshStoresPair_data()
    {
        QTest::addColumn<bool>("answerHasRefreshToken");
        QTest::addColumn<QString>("expectedRefreshToken");
        QTest::newRow("new refresh token") << true << u"r2"_qs;
        QTest::newRow("answer without refresh token keeps the old one") << false << u"r1"_qs;
    }

    void successfulRefreshStoresPair()
    {
        QFETCH(bool, answerHasRefreshToken);
        QFETCH(QString, expectedRefreshToken);
        Fixture f;
        f.storePair(jwtExpiringAt(kStart.addSecs(3600)), u"r1"_qs);
        const QString renewed = jwtExpiringAt(kStart.addSecs(7200));
        f.server.onJson("POST", "/auth/refresh-token",
                        loginResult(renewed, answerHasRefreshToken ? std::optional(u"r2"_qs) : std::nullopt));

        const auto outcome = porlu::test::runTask(f.service.refreshToken());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(orNone(*outcome.value), renewed);
        QCOMPARE(orNone(f.stored(false)), renewed);
        QCOMPARE(orNone(f.stored(true)), expectedRefreshToken);
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.lastRequest().method, QByteArray("POST"));
        QCOMPARE(f.server.lastRequest().header("Authorization"), QByteArray("r1"));
        QVERIFY(!f.service.isRefreshing());
    }

    void failedRefreshClearsBothTokens_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("401") << 401 << QByteArray(R"({"code":401,"message":"expired"})") << QString();
        QTest::newRow("answer without token")
            << 200 << QByteArray(R"({"refreshToken":"r2"})") << u"Token refresh failed: no new token was received"_qs;
        QTest::newRow("token of the wrong type") << 200 << QByteArray(R"({"token":5,"refreshToken":"r-secret"})")
                                                 << u"Token refresh failed: no new token was received"_qs;
        QTest::newRow("answer not JSON") << 200 << QByteArray(R"({"refreshToken":"r-secret")") << QString();
    }

    void failedRefreshClearsBothTokens()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        Fixture f;
        f.storePair(jwtExpiringAt(kStart.addSecs(3600)), u"r1"_qs);
        f.server.onJson("POST", "/auth/refresh-token", body, status);

        const auto outcome = porlu::test::runTask(f.service.refreshToken());
        QVERIFY(outcome.finished);
        QVERIFY(outcome.failed());
        if (status != 200) {
            const auto *apiError = outcome.errorAs<porlu::api::ApiException>();
            QVERIFY2(apiError, qPrintable(outcome.errorText()));
            QCOMPARE(apiError->code(), status);
        } else if (!error.isEmpty()) {
            QCOMPARE(outcome.errorText(), error);
        }
        QVERIFY(!f.stored(false));
        QVERIFY(!f.stored(true));
        QVERIFY(!f.shot->interval);
        QVERIFY(!f.service.isRefreshing());
        QVERIFY(!outcome.errorText().contains(u"r-secret"_qs));
    }

    void noRefreshTokenFailsWithoutCallingServer()
    {
        Fixture f;
        VERIFY_TASK(f.preferences.setToken(jwtExpiringAt(kStart.addSecs(60))));
        const auto outcome = porlu::test::runTask(f.service.refreshToken());
        QCOMPARE(outcome.errorText(), u"No refresh token is available"_qs);
        QVERIFY(!f.stored(false));
        QVERIFY(f.server.requests().isEmpty());
    }

    // A caller arriving during a refresh shares its outcome, however long the server takes.
    void concurrentCallersShareOneRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("success") << 200;
        QTest::newRow("refusal") << 401;
    }

    void concurrentCallersShareOneRequest()
    {
        QFETCH(int, status);
        Fixture f;
        f.storePair(jwtExpiringAt(kStart.addSecs(3600)), u"r1"_qs);
        const QString renewed = jwtExpiringAt(kStart.addSecs(7200));
        CannedReply reply;
        reply.status = status;
        reply.body = status == 200 ? loginResult(renewed, u"r2"_qs) : QByteArray(R"({"message":"no"})");
        reply.headDelayMs = 400; // well past the 100 ms a fixed wait would allow
        f.server.on("POST", "/auth/refresh-token", reply);

        auto first = f.service.refreshToken();
        QVERIFY(f.service.isRefreshing());
        auto second = f.service.refreshToken();
        const auto firstOutcome = porlu::test::runTask(std::move(first));
        const auto secondOutcome = porlu::test::runTask(std::move(second));

        QCOMPARE(f.server.requests().size(), 1);
        QVERIFY(firstOutcome.finished && secondOutcome.finished);
        if (status == 200) {
            QVERIFY2(firstOutcome.ok() && secondOutcome.ok(), qPrintable(secondOutcome.errorText()));
            QCOMPARE(orNone(*firstOutcome.value), renewed);
            QCOMPARE(orNone(*secondOutcome.value), renewed);
        } else {
            QVERIFY(firstOutcome.failedWith<porlu::api::ApiException>());
            QVERIFY(secondOutcome.failedWith<porlu::api::ApiException>());
            QVERIFY(!f.stored(true));
        }
        QVERIFY(!f.service.isRefreshing());
    }

    void checkAndRefresh_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("fresh") << qint64(301) << false;
        QTest::newRow("expiring soon") << qint64(300) << true;
        QTest::newRow("expired") << qint64(-5) << true;
    }

    void checkAndRefresh()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(bool, refreshes);
        Fixture f;
        const QString current = jwtExpiringAt(kStart.addSecs(secondsLeft));
        VERIFY_TASK(f.preferences.setToken(current));
        VERIFY_TASK(f.preferences.setRefreshToken(u"r1"_qs));
        const QString renewed = jwtExpiringAt(kStart.addSecs(7200));
        f.server.onJson("POST", "/auth/refresh-token", loginResult(renewed, u"r2"_qs));

        const auto outcome = porlu::test::runTask(f.service.checkAndRefreshTokenIfNeeded(current));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(orNone(*outcome.value), refreshes ? renewed : current);
        QCOMPARE(f.server.requests().size(), refreshes ? 1 : 0);
    }

    // Whatever the server's token lifetime, refreshes stay at least half a token's life and 30 s apart,
    // unless the token would expire first; for a lifetime well above the five-minute lead the lead alone
    // decides; the sign-in that hands over the first token counts as a renewal. Callers asking for a valid
    // token between the shots add no request.
    void shortLivedTokensAreNotRefreshedEverySecond_data()
    {
        QTest::addColumn<qint64>("lifetime"); // seconds each token the server hands out lives
        QTest::addColumn<qint64>("minGap");   // seconds from one refresh request to the next, at least
        QTest::addColumn<qint64>("maxGap");   // and at most
        QTest::newRow("100 s, below the lead") << qint64(100) << qint64(50) << qint64(51);
        QTest::newRow("40 s, half life under 30 s") << qint64(40) << qint64(30) << qint64(31);
        // Shorter than the gap: refreshed at three quarters of its life, so it never sits expired.
        QTest::newRow("20 s, shorter than the gap") << qint64(20) << qint64(15) << qint64(15);
        QTest::newRow("10 s, shorter than the gap") << qint64(10) << qint64(7) << qint64(8);
        QTest::newRow("4 s, never more than one refresh in 5 s") << qint64(4) << qint64(5) << qint64(6);
        QTest::newRow("8 minutes, half life beyond the lead") << qint64(480) << qint64(240) << qint64(241);
        QTest::newRow("one hour, the lead") << qint64(3600) << qint64(3300) << qint64(3301);
    }

    void shortLivedTokensAreNotRefreshedEverySecond()
    {
        QFETCH(qint64, lifetime);
        QFETCH(qint64, minGap);
        QFETCH(qint64, maxGap);
        Fixture f;
        // Seconds after the start, by the test's clock; the sign-in at the start counts as the first renewal.
        std::vector<qint64> refreshedAt{0};
        connect(&f.server, &FakeMarketplaceServer::requestReceived, this,
                [&] { refreshedAt.push_back(kStart.secsTo(*f.now)); });
        int generation = 0;
        const auto answerFromNow = [&] {
            f.server.onJson(
                "POST", "/auth/refresh-token",
                loginResult(jwtExpiringAt(f.now->addSecs(lifetime)), u"r"_qs + QString::number(++generation)));
        };
        f.storePair(jwtExpiringAt(kStart.addSecs(lifetime)), u"r0"_qs);
        for (int shots = 0; refreshedAt.size() < 5 && shots < 40; ++shots) {
            QVERIFY(f.shot->interval);
            f.advance(*f.shot->interval);
            answerFromNow();
            auto onTimeout = std::move(f.shot->onTimeout);
            *f.shot = {};
            onTimeout();
            QTRY_VERIFY(!f.service.isRefreshing());
            // Someone asks for a valid token right after each shot.
            answerFromNow();
            const auto asked = porlu::test::runTask(f.service.checkAndRefreshTokenIfNeeded(*f.stored(false)));
            QVERIFY2(asked.ok(), qPrintable(asked.errorText()));
            QCOMPARE(orNone(*asked.value), orNone(f.stored(false)));
        }
        QCOMPARE(refreshedAt.size(), std::size_t(5));
        for (std::size_t i = 1; i < refreshedAt.size(); ++i) {
            const qint64 gap = refreshedAt[i] - refreshedAt[i - 1];
            QVERIFY2(gap >= minGap && gap <= maxGap, qPrintable(QStringLiteral("gap %1: %2 s").arg(i).arg(gap)));
        }
    }

    // A refresh within 30 s of the last one is not made for a caller while the token still works.
    void onDemandRefreshKeepsTheGap()
    {
        Fixture f;
        const QString current = jwtExpiringAt(kStart.addSecs(100));
        VERIFY_TASK(f.preferences.setToken(current));
        VERIFY_TASK(f.preferences.setRefreshToken(u"r1"_qs));
        const QString renewed = jwtExpiringAt(kStart.addSecs(100));
        f.server.onJson("POST", "/auth/refresh-token", loginResult(renewed, u"r2"_qs));
        auto first = porlu::test::runTask(f.service.checkAndRefreshTokenIfNeeded(current));
        QVERIFY(first.ok());
        QCOMPARE(orNone(*first.value), renewed);
        for (int second = 1; second < 30; ++second) {
            f.advance(1s);
            auto again = porlu::test::runTask(f.service.checkAndRefreshTokenIfNeeded(renewed));
            QVERIFY(again.ok());
            QCOMPARE(orNone(*again.value), renewed);
        }
        QCOMPARE(f.server.requests().size(), 1);
        // Once expired it cannot be sent, so it is refreshed at once.
        f.advance(80s);
        const QString later = jwtExpiringAt(f.now->addSecs(100));
        f.server.onJson("POST", "/auth/refresh-token", loginResult(later, u"r3"_qs));
        auto expired = porlu::test::runTask(f.service.checkAndRefreshTokenIfNeeded(renewed));
        QVERIFY(expired.ok());
        QCOMPARE(orNone(*expired.value), later);
        QCOMPARE(f.server.requests().size(), 2);
    }

    void clearTokensCancelsTimer()
    {
        Fixture f;
        f.storePair(jwtExpiringAt(kStart.addSecs(3600)), u"r1"_qs);
        QVERIFY(f.shot->interval);
        VERIFY_TASK(f.service.clearTokens());
        QVERIFY(!f.shot->interval);
        QVERIFY(!f.stored(false));
        QVERIFY(!f.stored(true));
    }
};

QTEST_GUILESS_MAIN(TestTokenRefresh)
#include "tst_token_refresh.moc"
