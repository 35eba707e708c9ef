// The sign-in services below the pages: retries and monitors, the token manager's identity check, the
// failure texts, the Telegram token and mini-app parameters, the OAuth2 state, the profile cache and the
// shared state update, against the fake server where a request is involved.
#include "auth_test_support.h"

#include "core/async/coroutine_scope.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_monitoring.h"
#include "core/auth/auth_service.h"
#include "core/auth/auth_state.h"
#include "core/auth/current_user_provider.h"
#include "core/auth/external_register_service.h"
#include "core/auth/oauth2_callback_handler.h"
#include "core/auth/telegram_auth_service.h"
#include "core/auth/token_manager.h"
#include "core/auth/unified_auth_manager.h"
#include "core/services/user_preferences.h"
#include "porlu/api/api_exception.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/startup_links.h"

#include "localizations_scope.h"

#include <QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <stdexcept>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// Checks the sign-in services singly and together, with canned replies from a fake HTTP server.
// The server starts once for the run, while init() clears its replies and builds a new harness
// before each test or data row, and cleanup() tears that down. A typical test sets replies, takes
// a service from the locator and runs its coroutine to the end with runTask(). It then looks at
// the outcome, the secure store, the bearer header on the default client and the requests that
// arrived. The coroutines below serve as operations that fail a set number of times or take a set
// time.
QCoro::Task<int> failTimes(std::shared_ptr<int> calls, int failures, QString text)
{
    // Counts before deciding, so a failed call is counted too. With failures at 2, calls 1 and 2
    // throw and the third returns 3.
    ++*calls;
    if (*calls <= failures)
        throw AuthException(text);
    co_return *calls;
}

QCoro::Task<int> waitThenAnswer(int ms, int answer)
{
    // The timer lives in the coroutine's frame, so it survives the suspension and goes away with
    // the frame.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    co_return answer;
}

// Sets the flag however the task ends, since attempt() turns a thrown failure into a value. The
// task is owned by this frame, and the flag is shared so that the test can read it after the frame
// is gone.
QCoro::Task<> awaitThenMark(QCoro::Task<int> task, std::shared_ptr<bool> done)
{
    co_await porlu::core::attempt(std::move(task));
    *done = true;
}

} // namespace

// Qt Test uses one object for the run: the server is shared by all tests, while the harness is set
// up anew for each.
class AuthServicesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server it is set up with, so it is also destroyed before it.
    porlu::test::AuthHarness m_harness;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // Comes after listen(), so that the address handed out belongs to a server that is already
        // listening.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // The failure texts expected below are the English ones.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Runs before each data row as well, so replies set for one row never answer the next.
    void init()
    {
        m_server.clearReplies();
        QVERIFY(m_harness.setUp(m_server));
    }

    void cleanup() { m_harness.tearDown(0); }

    // The rule sees nothing but the error's text, so the rows are texts and not status codes.
    void retryRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("refused") << u"HTTP connection failed: Connection refused"_qs << true;
        QTest::newRow("server 503") << u"ApiException 503: busy"_qs << true;
        // A match anywhere is enough: "1500" contains "500" and is retried.
        QTest::newRow("500 inside a number") << u"user 1500 not allowed"_qs << true;
        QTest::newRow("timeout") << u"TimeoutException after 10s"_qs << true;
        QTest::newRow("wrong password") << u"ApiException 401: bad credentials"_qs << false;
    }

    void retryRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, retry);
        QCOMPARE(AuthRetryManager::shouldRetryByDefault(text), retry);
    }

    // "failures" is how many calls throw before one succeeds, and "calls" is how many must be
    // made. Five failures outlast the three attempts, while a 400 ends the operation after the
    // first.
    void retryWaitsGrowAndTheLastErrorComesBack_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("at once") << 0 << QString() << 1 << true;
        QTest::newRow("two connection errors") << 2 << u"Connection refused"_qs << 3 << true;
        QTest::newRow("always refused") << 5 << u"Connection refused"_qs << 3 << false;
        QTest::newRow("not retryable") << 5 << u"ApiException 400: bad"_qs << 1 << false;
    }

    void retryWaitsGrowAndTheLastErrorComesBack()
    {
        QFETCH(int, failures);
        QFETCH(QString, text);
        QFETCH(int, calls);
        QFETCH(bool, succeeds);
        // At most three attempts, with a first wait of 20 ms and a factor of 1.5, which keeps the
        // test short.
        AuthRetryManager retry(3, 20, 5000, 1.5);
        auto counter = std::make_shared<int>(0);
        // The retry manager gets a function rather than a task, because a task runs once and each
        // attempt needs a new one.
        std::function<QCoro::Task<int>()> op = [counter, failures, text] { return failTimes(counter, failures, text); };
        const auto outcome = runTask(retry.executeWithRetry<int>(op, u"test"_qs));
        QVERIFY(outcome.finished);
        QCOMPARE(*counter, calls);
        QCOMPARE(outcome.ok(), succeeds);
        std::vector<int> expectedWaits;
        // There is a wait between calls but none after the last, so three calls give 20 and 20 *
        // 1.5 = 30, and one call gives none.
        for (int i = 1; i < calls; ++i)
            expectedWaits.push_back(i == 1 ? 20 : 30);
        QCOMPARE(retry.waits(), expectedWaits);
        // The last error must come back with its own text, not replaced by a message about the
        // retries.
        if (!succeeds)
            QCOMPARE(outcome.errorText(), u"Exception: "_qs + text);
    }

    void performanceMonitorKeepsBoundedHistories()
    {
        DisabledAuthMonitoringSink sink;
        AuthPerformanceMonitor monitor(sink);
        // Records 0 to 100, one more than is kept: the oldest value, 0, drops out and 1 becomes
        // the first.
        for (int i = 0; i < 101; ++i)
            monitor.recordDuration(u"op"_qs, i);
        QCOMPARE(monitor.durations().value(u"op"_qs).size(), 100);
        QCOMPARE(monitor.durations().value(u"op"_qs).first(), qint64(1));
        for (int i = 0; i < 201; ++i)
            monitor.addDetailedRecord(u"op"_qs, nlohmann::ordered_json::object());
        // Of 201 records 151 are left, so 50 have been dropped by now, where the durations above
        // lost a single one.
        QCOMPARE(monitor.detailedRecords().value(u"op"_qs).size(), 151);
        // A first failure of a counted operation gives a success-rate point of 0.
        auto counter = std::make_shared<int>(0);
        std::function<QCoro::Task<int>()> op = [counter] { return failTimes(counter, 1, u"boom"_qs); };
        // The monitor hands the failure on to its caller as well as recording it.
        QVERIFY(runTask(monitor.monitorOperation<int>(op, u"fresh"_qs, nlohmann::ordered_json::object())).failed());
        const auto trend = monitor.trends().value(u"fresh"_qs)["success_rate_trend"];
        // No success in one run gives a rate of 0; the newest point is at the end of the list.
        QCOMPARE(trend.back()["value"].get<double>(), 0.0);
        // The count of running operations must go down after a failure too, or it would grow for
        // good.
        QCOMPARE(monitor.activeOperations(), 0);
        const auto record = monitor.detailedRecords().value(u"fresh"_qs).first();
        QCOMPARE(QString::fromStdString(record["metadata"]["error_message"].get<std::string>()), u"Exception: boom"_qs);
    }

    // A monitored operation that ends after its monitor is gone (the program torn down while it waited) ends
    // without writing into it.
    void anOperationEndingAfterItsMonitorLeavesIt()
    {
        DisabledAuthMonitoringSink sink;
        // Held by pointer so that it can be destroyed while its operation is still waiting.
        auto monitor = std::make_unique<AuthPerformanceMonitor>(sink);
        auto ended = std::make_shared<bool>(false);
        std::function<QCoro::Task<int>()> op = [] { return waitThenAnswer(30, 7); };
        // Started detached because nobody may wait for it here: the monitor has to go away in
        // between.
        porlu::core::startDetached(
            awaitThenMark(monitor->monitorOperation<int>(op, u"late"_qs, nlohmann::ordered_json::object()), ended),
            u"late monitored operation"_qs);
        // Already 1 without an event-loop turn, since the task runs at once up to its first wait.
        QCOMPARE(monitor->activeOperations(), 1);
        // The operation is suspended in its 30 ms timer now and resumes with no monitor left.
        monitor.reset();
        QTRY_VERIFY(*ended);
    }

    // The comparison is by number, so "0042" equals "42". A token that carries a name cannot be
    // compared and is let through, while a stored id that is no number counts as a mismatch.
    void tokenUserIdsCompare_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("fromToken");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal") << u"42"_qs << u"42"_qs << true;
        QTest::newRow("leading zeros") << u"42"_qs << u"0042"_qs << true;
        QTest::newRow("other user") << u"42"_qs << u"43"_qs << false;
        QTest::newRow("user name in token") << u"42"_qs << u"alice"_qs << true;
        QTest::newRow("stored id not a number") << u"x1"_qs << u"42"_qs << false;
    }

    void tokenUserIdsCompare()
    {
        QFETCH(QString, stored);
        QFETCH(QString, fromToken);
        QFETCH(bool, same);
        auto &tokens = ServiceLocator::instance().get<TokenManager>();
        QCOMPARE(*runTask(tokens.compareUserIds(stored, fromToken)).value, same);
    }

    // The stored user is 42 and the token belongs to 43. Such a token must vanish from the secure
    // store and from the client's headers, and the caller gets an empty result instead of an
    // error.
    void foreignTokenIsClearedAndGivesNothing()
    {
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        auto &tokens = ServiceLocator::instance().get<TokenManager>();
        QVERIFY(runTask(preferences.setUserId(42)).ok());
        QVERIFY(runTask(tokens.setTokens(porlu::test::makeJwt(43), u"r"_qs)).ok());
        // Makes sure the header was set to begin with, so that its absence further down means it
        // was removed.
        QVERIFY(porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().contains(u"Authorization"_qs));
        const auto valid = runTask(tokens.getValidToken());
        QVERIFY(valid.ok());
        QVERIFY(!valid.value->has_value());
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
        QVERIFY(!porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().contains(u"Authorization"_qs));
        // A matching one is given back unchanged; without a token nothing is asked.
        QVERIFY(runTask(preferences.setUserId(42)).ok());
        const QString own = porlu::test::makeJwt(42);
        // Storing a pair without a refresh token must not leave an earlier one behind, which the
        // check of the store below confirms.
        QVERIFY(runTask(tokens.setTokens(own, std::nullopt)).ok());
        QCOMPARE(*runTask(tokens.getValidToken()).value, std::optional<QString>(own));
        QVERIFY(!m_harness.secure->contains(u"refresh_token"_qs));
        QVERIFY(runTask(tokens.clearTokens()).ok());
        // The task itself succeeds; the value it returns is what says that there is no token.
        QCOMPARE(*runTask(tokens.hasToken()).value, false);
    }

    // The server's messages come in English or Chinese and in varying case, and are matched by
    // their text. One that is not recognised is shown as it came.
    void emailCodeErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("invalid, capitals")
            << u"VERIFICATION CODE INVALID"_qs << u"Invalid verification code. Please enter it again."_qs;
        QTest::newRow("expired") << u"Code expired"_qs << u"The verification code has expired. Please resend it."_qs;
        QTest::newRow("used") << u"驗證碼已使用"_qs
                              << u"The verification code has already been used. Please resend it."_qs;
        QTest::newRow("unknown") << u"something else"_qs << u"something else"_qs;
    }

    void emailCodeErrors()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(localizeEmailCodeError(message), expected);
    }

    // Covers the order of the rules. "IP 地址不匹配" also contains "不匹配", so the address rule has to be
    // tried before the general mismatch, or the first row would report a wrong code.
    void telegramCodeErrors_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ip") << u"IP 地址不匹配"_qs << u"IP address does not match. Use the same device and network."_qs;
        QTest::newRow("mismatch only") << u"不匹配"_qs << u"Verification code is incorrect. Please enter it again."_qs;
        QTest::newRow("expired") << u"登入連結已過期"_qs << u"Login link expired. Please start again."_qs;
        // Unlike the e-mail version, an unknown message is not passed on bare but gets a leading
        // sentence.
        QTest::newRow("other") << u"nope"_qs << u"Verification code check failed: nope"_qs;
    }

    void telegramCodeErrors()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(localizeTelegramCodeError(message), expected);
    }

    void telegramTokenPlaceholderWithoutBot()
    {
        m_server.onJson("POST", "/auth/telegram-bot/generate-login-token",
                        "{\"success\":false,\"data\":{\"loginToken\":\"lt\",\"deepLink\":\"tg://"
                        "resolve?domain=your_bot_username\"}}");
        // The list of sign-in methods offers Google alone, so it names no Telegram bot either.
        m_server.onJson("GET", "/auth/login-methods", R"({"data":[{"type":"GOOGLE_OAUTH2","available":true}]})");
        auto &service = ServiceLocator::instance().get<TelegramAuthService>();
        const auto outcome = runTask(service.generateTelegramBotLoginToken(u"https://w/cb"_qs));
        QVERIFY(outcome.failed());
        // The text nests: the configuration error is caught and wrapped by the general failure,
        // which gives two "Exception: " prefixes. The end of the message is left open.
        QVERIFY(outcome.errorText().startsWith(
            u"Exception: Failed to generate Telegram login token: Exception: Telegram Bot "
            "configuration error: deepLink contains the placeholder"_qs));
        // Without the placeholder the server's link is given unchanged, whatever "success" says.
        m_server.onJson(
            "POST", "/auth/telegram-bot/generate-login-token",
            "{\"success\":false,\"data\":{\"loginToken\":\"lt\",\"deepLink\":\"tg://resolve?domain=porlu_bot\"}}");
        // The second reply for the same path has taken the place of the first, so the same call
        // now succeeds.
        const auto ok = runTask(service.generateTelegramBotLoginToken(u"https://w/cb"_qs));
        QVERIFY(ok.ok());
        QCOMPARE(ok.value->value(u"deepLink"_qs), u"tg://resolve?domain=porlu_bot"_qs);
    }

    // The start parameter packs a route and an optional referrer into one string. A referrer may
    // be negative, written with a minus or, as in "m345", with the letter m.
    void miniAppStartParameter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("referrer"); // 0: none
        QTest::newRow("m referral") << u"startapp=product_12_ref_m345"_qs << u"product_12"_qs << qint64(-345);
        QTest::newRow("minus referral") << u"startapp=product_12_ref_-345"_qs << u"product_12"_qs << qint64(-345);
        QTest::newRow("plain referral") << u"startapp=product_12_ref_345"_qs << u"product_12"_qs << qint64(345);
        // Decodes to "seller_7&ref=9" inside the one parameter, so the service has to split it by
        // itself; the URL's own separators do not help.
        QTest::newRow("ampersand") << u"startapp=seller_7%26ref%3D9"_qs << u"seller_7"_qs << qint64(9);
        // With nothing in front of "_ref_" there is no route to split off, so the whole text stays
        // the route and no referrer is read.
        QTest::newRow("only referral") << u"startapp=_ref_5"_qs << u"_ref_5"_qs << qint64(0);
        QTest::newRow("leading slash") << u"start_param=/home"_qs << u"home"_qs << qint64(0);
        // Here the ampersand is a real separator. The route is still found, and the unreadable
        // number is dropped without an error.
        QTest::newRow("ref not a number") << u"startapp=home&ref=abc"_qs << u"home"_qs << qint64(0);
    }

    void miniAppStartParameter()
    {
        QFETCH(QString, query);
        QFETCH(QString, route);
        QFETCH(qint64, referrer);
        const TelegramMiniAppDeepLink link =
            TelegramMiniAppDeepLinkService(QUrl(u"https://porlu.example/app?"_qs + query), std::nullopt).parse();
        QCOMPARE(link.route, std::optional<QString>(route));
        // The table writes "none" as 0, which is turned back into an empty optional before
        // comparing.
        QCOMPARE(link.referrerId, referrer == 0 ? std::nullopt : std::optional<qint64>(referrer));
        QVERIFY(!TelegramMiniAppAuthService().isInTelegram());
    }

    // The state is 64 lowercase hex digits, which is 32 bytes. The anchors in the pattern rule out
    // longer text, and two states in a row must differ.
    void oauth2StateIsRandomHex()
    {
        const QString a = OAuth2Service::generateState();
        const QString b = OAuth2Service::generateState();
        QVERIFY(QRegularExpression(u"^[0-9a-f]{64}$"_qs).match(a).hasMatch());
        QVERIFY(a != b);
    }

    // The last two rows fail in different ways: one has status 200 and "success" but lacks a
    // field, the other is an error reply whose message is translated.
    void oauth2TokenExchange_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // empty: success
        // Leaves out token type, user name and lifetime, which are then filled with "Bearer", an
        // empty name and 0.
        QTest::newRow("defaults") << QByteArray(
            R"({"success":true,"data":{"accessToken":"a","refreshToken":"r","userId":5,"userRole":"USER"}})")
                                  << 200 << QString();
        QTest::newRow("no refresh token")
            << QByteArray(R"({"success":true,"data":{"accessToken":"a","userId":5,"userRole":"USER"}})") << 200
            << u"Token response is missing required fields"_qs;
        QTest::newRow("invalid id in an error body")
            << QByteArray(R"({"message":"invalid_token_id"})") << 400
            << u"Token ID is invalid or expired. Please restart the login flow."_qs;
    }

    void oauth2TokenExchange()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        m_server.onJson("POST", "/auth/oauth2/token/by-token-id", body, status);
        const auto outcome = runTask(ServiceLocator::instance().get<OAuth2Service>().getTokenByTokenId(u"t"_qs));
        if (error.isEmpty()) {
            QVERIFY(outcome.ok());
            QCOMPARE(outcome.value->tokenType, u"Bearer"_qs);
            QCOMPARE(outcome.value->username, QString());
            QCOMPARE(outcome.value->expiresIn, qint64(0));
        } else {
            // The text is compared whole: these failures carry no "Exception: " prefix, unlike
            // those of the retry test.
            QCOMPARE(outcome.errorText(), error);
        }
    }

    // Links that look much like a callback but must be ignored without an error.
    void callbackWithoutQueryOrWrongScheme_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("no query") << u"com.porlumarket.oauth://oauth2callback"_qs;
        // The scheme has one letter more than the right one, so a bare comparison of its beginning
        // would accept it.
        QTest::newRow("scheme without slashes") << u"com.porlumarket.oauthx:oauth2callback?tokenId=1"_qs;
    }

    void callbackWithoutQueryOrWrongScheme()
    {
        QFETCH(QString, url);
        // The links are a process-wide setting that the handler reads when it checks.
        porlu::config::StartupLinks::setLinks({url});
        OAuth2CallbackHandler handler(oauth2CallbackServices(ServiceLocator::instance()));
        const auto outcome = runTask(handler.checkCallbackOnStartup());
        // Cleared before the checks, because a failing QVERIFY leaves the function and would hand
        // the link to the next test.
        porlu::config::StartupLinks::setLinks({});
        QVERIFY(outcome.ok());
        QVERIFY(!outcome.value->has_value());
        // The link must be turned down before a token is asked for, so no request goes out.
        QVERIFY(m_server.requests().isEmpty());
    }

    // Counts a log line to prove that the token pair is written once during a sign-in, since a
    // second write would leave the same token in the store. If the logged wording changes, the
    // filter text has to follow.
    void passwordSignInStoresItsTokenPairOnce()
    {
        const QString token = porlu::test::makeJwt(3);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(3, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(3, u"USER"_qs));
        // Old messages are dropped and the capture spans the sign-in alone, so lines from other
        // tests cannot raise the count.
        porlu::test::MessageCapture::messages().clear();
        porlu::test::MessageCapture::install();
        const auto outcome = runTask(ServiceLocator::instance().get<UnifiedAuthManager>().login(u"u"_qs, u"p"_qs));
        porlu::test::MessageCapture::uninstall();
        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->isSuccess);
        QCOMPARE(porlu::test::MessageCapture::messages().filter(u"設定新的 Token 對"_qs).size(), 1);
        QCOMPARE(runTask(ServiceLocator::instance().get<UserPreferences>().getToken()).value->value_or(QString()),
                 token);
    }

    // The user id can come from the sign-in answer or from the profile, and here both are missing.
    // The token that had arrived must not stay behind as half a session.
    void emptyUserIdFailsTheSignInAndClearsTheTokens()
    {
        const QString token = porlu::test::makeJwt(3);
        // A sign-in answer without a user record, and a profile read that fails.
        m_server.onJson("POST", "/auth/login", "{\"token\":\"" + token.toUtf8() + "\"}");
        m_server.onJson("GET", "/auth/me", R"({"message":"down"})", 404);
        const auto outcome = runTask(ServiceLocator::instance().get<UnifiedAuthManager>().login(u"u"_qs, u"p"_qs));
        // The call itself ends normally: a refused sign-in is reported in the result, not thrown.
        QVERIFY(outcome.ok());
        QVERIFY(!outcome.value->isSuccess);
        QVERIFY(outcome.value->errorMessage->contains(u"FormatException"_qs));
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
        QVERIFY(!ServiceLocator::instance().get<AuthState>().isAuthenticated());
    }

    void profileCacheLivesUnder300Seconds()
    {
        QDateTime now = QDateTime::currentDateTime();
        // The clock is a function that reads the local variable, so the test moves time forward
        // without waiting. The service is built here and not taken from the locator, so that it
        // can be given that clock.
        AuthService service(authServiceDependencies(ServiceLocator::instance()), [&now] { return now; });
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(4, u"USER"_qs));
        QVERIFY(runTask(ServiceLocator::instance().get<UserPreferences>().setToken(porlu::test::makeJwt(4))).ok());
        QVERIFY(runTask(service.getProfile(false)).ok());
        // At 299 seconds the cached profile still answers, and the request count stays at 1.
        now = now.addSecs(299);
        QVERIFY(runTask(service.getProfile(false)).ok());
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/me").size(), 1);
        // At exactly 300 seconds the cache has ended, so the limit itself is already too old.
        now = now.addSecs(1);
        QVERIFY(runTask(service.getProfile(false)).ok());
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/me").size(), 2);
        // The cache is fresh again after the second request, so the third one comes from the
        // forced read.
        QVERIFY(runTask(service.getProfile(true)).ok());
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/me").size(), 3);
    }

    void aProfileAnsweredAfterTheServiceWentIsDropped()
    {
        porlu::test::CannedReply held;
        held.body = porlu::test::userInfoJson(4, u"USER"_qs);
        // The server takes the request but keeps its answer until releaseHeldReplies() is called.
        held.held = true;
        m_server.on("GET", "/auth/me", held);
        QVERIFY(runTask(ServiceLocator::instance().get<UserPreferences>().setToken(porlu::test::makeJwt(4))).ok());
        auto service = std::make_unique<AuthService>(authServiceDependencies(ServiceLocator::instance()));
        bool ended = false;
        bool cancelled = false;
        // The lambda captures nothing and takes references as parameters. Captures would live in
        // the temporary lambda object, which is gone once the coroutine resumes, while parameters
        // are kept in the coroutine's frame.
        porlu::core::startDetached(
            [](AuthService &auth, bool &done, bool &dropped) -> QCoro::Task<> {
                try {
                    co_await auth.getProfile(true);
                } catch (const porlu::core::Cancelled &) {
                    // Set for a cancellation alone. Another failure is swallowed below, leaves
                    // this false and so fails the last check.
                    dropped = true;
                } catch (...) {
                }
                done = true;
            }(*service, ended, cancelled),
            u"profile after the service"_qs);
        // Destroying the service before the request has arrived would test a different case, so
        // wait until the reply is really outstanding.
        QVERIFY(m_server.waitForHeldReplies(1));
        // The order matters: the service goes first and the answer is released after it.
        service.reset();
        m_server.releaseHeldReplies();
        // The answer resumes nothing of the gone service (the sanitizer would stop on it); the caller hears
        // a cancellation.
        QTRY_VERIFY(ended);
        QVERIFY(cancelled);
    }

    void profileAuthFailureClearsTokensButKeepsUserId()
    {
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        QVERIFY(runTask(preferences.setUserId(4)).ok());
        QVERIFY(
            runTask(ServiceLocator::instance().get<TokenManager>().setTokens(porlu::test::makeJwt(4), u"r"_qs)).ok());
        // The status is 500, not 401: it is the body's text, "請先登入", that marks the session as
        // refused.
        m_server.onJson("GET", "/auth/me", R"({"message":"請先登入"})", 500);
        const auto outcome = runTask(ServiceLocator::instance().get<AuthService>().getProfile(true));
        QVERIFY(outcome.failed());
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
        QVERIFY(!porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().contains(u"Authorization"_qs));
        // The id remains so that the next sign-in can still be compared with the last user.
        QCOMPARE(m_harness.store->getInt(u"user_id"_qs), std::optional<qint64>(4));
        // Without any token the text names the missing sign-in and nothing else is cleared.
        const auto none = runTask(ServiceLocator::instance().get<AuthService>().getProfile(true));
        QCOMPARE(none.errorText(), u"Exception: Not signed in or the session has expired"_qs);
    }

    // A failed profile read signs the user out only when its text says the session is refused, never for digits in
    // the stack trace a client failure carries (its addresses change from run to run).
    void aProfileFailureSignsOutOnlyWhenItSaysSo_data()
    {
        // "inner" is the text of a wrapped failure; an empty one means a plain exception without a
        // trace.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no answer, 401 in the trace") << 400 << u"Socket operation failed: GET /auth/me"_qs
                                                     << u"SocketException: no answer within 1500 ms"_qs << false;
        QTest::newRow("refused, 401") << 401 << u"{\"message\":\"expired\"}"_qs << QString() << true;
        QTest::newRow("not signed in, in the body") << 500 << u"{\"message\":\"請先登入\"}"_qs << QString() << true;
        // Neither the code nor the outer message says anything about the session, so the decision
        // rests on the wrapped failure.
        QTest::newRow("not signed in, in the inner failure")
            << 400 << u"Socket operation failed"_qs << u"User is not logged in"_qs << true;
    }
    void aProfileFailureSignsOutOnlyWhenItSaysSo()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, inner);
        QFETCH(bool, refused);
        // Both frames contain the digits 401 as part of an offset. In the first row they are the
        // sole trace of that number, and they must not sign the user out.
        const QString trace = u"#0 tests(+0x12ee401) [0x555663de7403]\n#1 tests(+0x401) [0x4030]"_qs;
        const auto failure =
            inner.isEmpty()
                ? std::make_exception_ptr(porlu::api::ApiException(code, message))
                : std::make_exception_ptr(porlu::api::ApiException::withInner(
                    code, message, std::make_exception_ptr(std::runtime_error(inner.toStdString())), trace));
        QCOMPARE(AuthService::isAuthenticationFailure(failure), refused);
    }

    void logoutWithoutTokenAsksNothing()
    {
        QVERIFY(runTask(ServiceLocator::instance().get<IAuthService>().logout()).ok());
        // Without a token there is no session to end on the server, so the sign-out stays local.
        QVERIFY(m_server.requests().isEmpty());
        // The flag has to be lowered on this short path as well.
        QVERIFY(!ServiceLocator::instance().get<AuthService>().isLoggingOut());
    }

    // A session whose stored token is already gone (a refresh that failed took it) still holds its bearer header
    // on the clients: the forced sign-out drops it, and the next sign-in's request carries no ended token.
    void forcedSignOutDropsTheEndedBearer()
    {
        const QString ended = porlu::test::makeJwt(4);
        QVERIFY(runTask(ServiceLocator::instance().get<TokenManager>().setTokens(ended, u"r"_qs)).ok());
        // Removes the entry behind the token manager's back, so the clients keep their header, as
        // the next check confirms.
        QVERIFY(runTask(m_harness.secure->remove(u"auth_token"_qs)).ok());
        QVERIFY(porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().contains(u"Authorization"_qs));
        QVERIFY(runTask(ServiceLocator::instance().get<IAuthService>().logout()).ok());
        QVERIFY(!porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().contains(u"Authorization"_qs));

        const QString token = porlu::test::makeJwt(3);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(3, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(3, u"USER"_qs));
        const auto outcome = runTask(ServiceLocator::instance().get<UnifiedAuthManager>().login(u"u"_qs, u"p"_qs));
        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->isSuccess);
        const auto logins = porlu::test::requestsTo(m_server, "/auth/login");
        QCOMPARE(logins.size(), 1);
        // Looks for the ended token and not for an empty header, so the check holds whether the
        // header is missing or merely different. A failure prints its value.
        QVERIFY2(!logins.first().header("Authorization").contains(ended.toUtf8()),
                 logins.first().header("Authorization").constData());
    }

    // The server was down when the wallet read the profile; once it is back and the user signed in again, a
    // page that watches the profile asks the server again instead of showing the outage.
    void currentUserAsksAgainAfterAFailedRead()
    {
        QVERIFY(
            runTask(ServiceLocator::instance().get<TokenManager>().setTokens(porlu::test::makeJwt(3), u"r"_qs)).ok());
        m_server.onJson("GET", "/auth/me", R"({"message":"down"})", 503);
        CurrentUserProvider &provider = ServiceLocator::instance().get<CurrentUserProvider>();
        provider.watch();
        // A failed read counts as settled too, so the check after it tells which of the two
        // happened.
        QTRY_VERIFY(provider.hasSettled());
        QVERIFY(provider.hasFailed());

        const QString token = porlu::test::makeJwt(3);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(3, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(3, u"USER"_qs));
        const auto signedIn = runTask(ServiceLocator::instance().get<UnifiedAuthManager>().login(u"u"_qs, u"p"_qs));
        QVERIFY(signedIn.ok() && signedIn.value->isSuccess);
        m_server.clearRequests();
        // The first call to watch() ended in a failure. That result must not be kept, so this call
        // starts a new read.
        provider.watch();
        QTRY_COMPARE(provider.status(), CurrentUserProvider::Status::Data);
        QVERIFY(provider.value());
        QVERIFY(!provider.hasFailed());
    }

    // Differs from the outage above: a 401 ends the session, so the provider goes back to its
    // starting state instead of recording a failure.
    void currentUserIsEmptyWhenTheTokenIsRefused()
    {
        QVERIFY(
            runTask(ServiceLocator::instance().get<TokenManager>().setTokens(porlu::test::makeJwt(4), u"r"_qs)).ok());
        m_server.onJson("GET", "/auth/me", R"({"message":"unauthorized"})", 401);
        CurrentUserProvider &provider = ServiceLocator::instance().get<CurrentUserProvider>();
        // The refusal is handled inside refresh(), so the task ends normally.
        QVERIFY(runTask(provider.refresh()).ok());
        // The refusal ended the session: nothing of it settles, so the next session's first page asks afresh
        // instead of showing this outcome.
        QCOMPARE(provider.status(), CurrentUserProvider::Status::Loading);
        QVERIFY(!provider.hasSettled());
        // Loading is the resting state here; no read is under way.
        QVERIFY(!provider.isComputing());
        QVERIFY(!provider.value());
    }

    // The first row sets both flags to show which one wins.
    void externalRegisterAddress_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("theme");
        QTest::newRow("system wins") << true << true << u"system"_qs;
        QTest::newRow("dark") << false << true << u"dark"_qs;
        QTest::newRow("light") << false << false << u"light"_qs;
    }

    void externalRegisterAddress()
    {
        QFETCH(bool, system);
        QFETCH(bool, dark);
        QFETCH(QString, theme);
        // A process-wide setting, put back to none at the end of the test.
        porlu::config::AppSettings::setWebSiteUrl(u"https://porlu.example"_qs);
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        QVERIFY(runTask(preferences.setSystemTheme(system)).ok());
        QVERIFY(runTask(preferences.setDarkMode(dark)).ok());
        QVERIFY(*runTask(ServiceLocator::instance().get<OAuthAuthService>().openExternalRegister()).value);
        // value(0) gives an empty URL when nothing was opened, so the comparison fails cleanly
        // instead of reading past the end of the list.
        const QUrl opened = m_harness.launcher->opened.value(0);
        QCOMPARE(opened.toString(QUrl::RemoveQuery), u"https://porlu.example/register.html"_qs);
        // The language comes from the preferences, whose default is zh-TW, and not from the
        // English locale set for the texts.
        QCOMPARE(opened.query(), u"lang=zh-TW&theme="_qs + theme + u"&source=mobile_app"_qs);
        // A launcher that refuses makes the call return false without throwing, and the list of
        // opened addresses stays at one.
        m_harness.launcher->refuse = true;
        QVERIFY(!*runTask(ServiceLocator::instance().get<OAuthAuthService>().openExternalRegister()).value);
        QCOMPARE(m_harness.launcher->opened.size(), 1);
        porlu::config::AppSettings::setWebSiteUrl(std::nullopt);
    }
};

// Creates the application object whose event loop the timers and the network replies in these
// tests depend on.
QTEST_MAIN(AuthServicesTest)
#include "tst_auth_services.moc"
