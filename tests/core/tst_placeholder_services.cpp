/*
 * Checks how browser-bound services behave outside a browser: passkey and wallet calls end in
 * exceptions with fixed texts, web push answers false with a warning, and the PWA install service
 * initializes with just a log line. Asynchronous calls go through runTask, whose outcome holds
 * either the value or the error. The static readers of WalletLoginHandshake are tested on parsed
 * JSON alone and give no value for unfit input. Expected log messages must be announced before the
 * call that writes them. The PWA service is a single instance, so its state outlasts the test that
 * touches it.
 */
#include "core/services/placeholder_platform_services.h"
#include "core/services/web_push_placeholder.h"

#include "coro_test.h"

#include <QRegularExpression>
#include <QTest>

using namespace porlu::core;
using porlu::test::runTask;
using Json = nlohmann::ordered_json;

namespace {
// The complete toString() output, made of exception name, kind and message. It is compared as a
// whole, so any change of wording in the service has to be repeated here.
const QString kPasskeyText = QStringLiteral(
    "PasskeyAuthException(PasskeyAuthErrorKind.unsupported): Passkey is only supported in a compatible browser.");
const QString kWalletText = QStringLiteral("WalletConnectException(WalletConnectErrorKind.unsupportedPlatform): "
                                           "Web3 wallet login is only available in a web browser.");
} // namespace

class TestPlaceholderServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passkeyCeremoniesAreUnsupported_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::newRow("register a passkey") << true;
        QTest::newRow("sign in with a passkey") << false;
    }
    void passkeyCeremoniesAreUnsupported()
    {
        QFETCH(bool, registering);
        const auto service = createPasskeyAuthService();
        const Json options = Json::parse(R"({"challenge":"abc","rpId":"porlu.example"})");
        // Only the chosen call is started. The conditional works because both calls lead to the
        // same outcome type, so one set of checks serves both rows.
        auto outcome =
            registering ? runTask(service->registerPasskey(options)) : runTask(service->authenticate(options));
        QVERIFY(outcome.finished);
        const auto *error = outcome.errorAs<PasskeyAuthException>();
        QVERIFY(error);
        QCOMPARE(error->kind(), PasskeyAuthErrorKind::unsupported);
        QCOMPARE(error->toString(), kPasskeyText);
        // The generic error text must equal toString(), so code that doesn't know the exception
        // type still gets the full message.
        QCOMPARE(outcome.errorText(), kPasskeyText);
    }

    void walletIsUnavailableAndHandshakeFails()
    {
        const auto wallet = createWalletConnectService();
        QVERIFY(!wallet->isAvailable());
        // No endpoint client at all: the handshake must fail before it could send anything.
        WalletLoginHandshake handshake(*wallet, nullptr);
        auto outcome = runTask(handshake.run());
        QVERIFY(outcome.finished);
        // The service's own exception has to come out of run() unwrapped, so that a caller can
        // tell the kind of failure.
        const auto *error = outcome.errorAs<WalletConnectException>();
        QVERIFY(error);
        QCOMPARE(error->kind(), WalletConnectErrorKind::unsupportedPlatform);
        QCOMPARE(error->toString(), kWalletText);
    }

    void readInt_data()
    {
        // Where hasValue is false, expected is a filler and is not compared.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QByteArray(R"({"userId": 1234})") << true << qint64(1234);
        QTest::newRow("integer plus a fraction") << QByteArray(R"({"userId": 1234.9})") << true << qint64(1234);
        // Truncation gives -7; rounding down would give -8.
        QTest::newRow("negative fraction toward zero") << QByteArray(R"({"userId": -7.8})") << true << qint64(-7);
        QTest::newRow("digits as text") << QByteArray(R"({"userId": "1234"})") << true << qint64(1234);
        // This is 2^53 + 1, which a double cannot hold: a detour through floating point would end
        // in ...992.
        QTest::newRow("64-bit id exact") << QByteArray(R"({"userId": 9007199254740993})") << true
                                         << qint64(9007199254740993LL);
        // Text must consist of digits throughout; a parser that stops at the first letter would
        // return 12.
        QTest::newRow("letter among digits") << QByteArray(R"({"userId": "12a4"})") << false << qint64(0);
        QTest::newRow("empty text") << QByteArray(R"({"userId": ""})") << false << qint64(0);
        // This is 2^64 - 1, which the JSON library stores as an unsigned number. A plain cast to a
        // signed 64-bit integer would turn it into -1, so the range has to be checked first.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"userId": 18446744073709551615})") << false << qint64(0);
        QTest::newRow("huge decimal") << QByteArray(R"({"userId": 1e300})") << false << qint64(0);
        QTest::newRow("boolean") << QByteArray(R"({"userId": true})") << false << qint64(0);
        QTest::newRow("missing") << QByteArray(R"({"token": "t"})") << false << qint64(0);
        QTest::newRow("not a map") << QByteArray(R"([1234])") << false << qint64(0);
    }
    void readInt()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, hasValue);
        QFETCH(qint64, expected);
        const auto value = WalletLoginHandshake::readInt(Json::parse(answer.toStdString()));
        QCOMPARE(value.has_value(), hasValue);
        if (hasValue)
            QCOMPARE(qint64(*value), expected);
    }

    void readString()
    {
        // Only real JSON text counts: the number 7 is not converted, and null is treated like a
        // missing key.
        const Json answer = Json::parse(R"({"token":"eyJ.a.b","refreshToken":7,"userRole":null})");
        QCOMPARE(WalletLoginHandshake::readString(answer, "token"), QStringLiteral("eyJ.a.b"));
        QVERIFY(!WalletLoginHandshake::readString(answer, "refreshToken"));
        QVERIFY(!WalletLoginHandshake::readString(answer, "userRole"));
        QVERIFY(!WalletLoginHandshake::readString(answer, "missing"));
        // The answer itself is a JSON string here, so the reader has to check for an object before
        // looking up a key.
        QVERIFY(!WalletLoginHandshake::readString(Json("token"), "token"));
    }

    void readMap()
    {
        const Json answer = Json::parse(R"({"userInfo":{"id":5,"name":"Amy","tags":["a"]},"other":[1]})");
        const auto info = WalletLoginHandshake::readMap(answer);
        QVERIFY(info);
        // The compact dump compares the whole map at once, nested array included. The neighbouring
        // "other" member must not appear in it.
        QCOMPARE(QString::fromStdString(info->dump()), QStringLiteral(R"({"id":5,"name":"Amy","tags":["a"]})"));
        QVERIFY(!WalletLoginHandshake::readMap(Json::parse(R"({"userInfo":"Amy"})")));
        QVERIFY(!WalletLoginHandshake::readMap(Json::parse(R"({"userInfo":[1]})")));
        QVERIFY(!WalletLoginHandshake::readMap(Json::parse(R"({})")));
    }

    void pwaInstallInitializesTwiceHarmlessly()
    {
        PwaInstallService &service = PwaInstallService::instance();
        QCOMPARE(&service, &PwaInstallService::instance());
        for (int i = 0; i < 2; ++i) {
            // Each call swallows one message, and QtTest fails the test if that message never
            // arrives. The second round therefore proves that a repeated initialize() logs again
            // and leaves the service initialized.
            QTest::ignoreMessage(QtInfoMsg, "[PWA] Non-web platform: PWA install service skipped");
            QVERIFY(runTask(service.initialize()).ok());
            QVERIFY(service.isInitialized());
        }
    }

    void webPushNeverSubscribes()
    {
        // Turns any warning with this tag that was not announced into a failure. The two
        // isSubscribed() calls announce none, so they have to stay silent.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("WEB_PUSH")));
        WebPushService service;
        auto before = runTask(service.isSubscribed());
        QVERIFY(before.ok());
        QCOMPARE(*before.value, false);
        // The second round and the final isSubscribed() show that a refused subscription leaves no
        // state behind.
        for (int i = 0; i < 2; ++i) {
            // Exactly one warning per call: a second one would be reported as an unexpected message.
            QTest::ignoreMessage(QtWarningMsg, "❌ [WEB_PUSH] 非 Web 環境，不支援推送通知");
            auto subscribed = runTask(service.subscribe());
            QVERIFY(subscribed.ok());
            QCOMPARE(*subscribed.value, false);
        }
        auto after = runTask(service.isSubscribed());
        QVERIFY(after.ok());
        QCOMPARE(*after.value, false);
    }

    void webPushRefusesUnsubscribeAndPermissionResult()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("WEB_PUSH")));
        WebPushService service;
        for (int i = 0; i < 2; ++i) {
            QTest::ignoreMessage(QtWarningMsg, "❌ [WEB_PUSH] 非 Web 環境，不支援推送通知");
            auto removed = runTask(service.unsubscribe());
            QVERIFY(removed.ok());
            QCOMPARE(*removed.value, false);
            // The earlier announcement was used up by unsubscribe(), so this call needs its own.
            // Both answer false instead of throwing, unlike the passkey and wallet calls.
            QTest::ignoreMessage(QtWarningMsg, "❌ [WEB_PUSH] 非 Web 環境，不支援推送通知");
            auto granted = runTask(service.checkPermissionResult());
            QVERIFY(granted.ok());
            QCOMPARE(*granted.value, false);
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaceholderServices)
#include "tst_placeholder_services.moc"
