// Uncaught errors: de-duplication, the log ring, the queue and the batch upload to the fake server.
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/error/error_log_upload_service.h"
#include "core/error/global_error_interceptor.h"
#include "core/error/zone_error_handler.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "program/register_live_events.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api_client.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace porlu::core;
using porlu::api::Json;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {
QString validToken()
{
    const QByteArray header =
        QByteArray("{\"alg\":\"none\"}").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray payload =
        ("{\"user_id\":42,\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + "}")
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(header + '.' + payload + ".sig");
}

QString globalErrorInterceptorDumpText(const Json &v)
{
    return QString::fromStdString(porlu::api::dumpJson(v));
}

ErrorDescription err(const QString &text)
{
    return {text, u"StateError"_qs};
}
} // namespace

class TestGlobalErrorInterceptor : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<MemorySecureStore> m_secure;
    std::unique_ptr<UserPreferences> m_prefs;
    std::unique_ptr<ErrorLogUploadService> m_upload;
    std::unique_ptr<PwaLogUploadService> m_ring;
    std::unique_ptr<GlobalErrorInterceptor> m_interceptor;
    QDateTime m_now;

    void build(std::optional<QString> token, const char *userInfo = "{\"id\":42,\"username\":\"amy\"}")
    {
        m_interceptor.reset();
        m_upload.reset();
        m_prefs.reset();
        m_store = std::make_unique<MemoryKeyValueStore>(
            QHash<QString, QString>{{u"userinfo"_qs, QString::fromUtf8(userInfo)}});
        m_secure = std::make_unique<MemorySecureStore>();
        m_prefs = std::make_unique<UserPreferences>(*m_store, *m_secure, token, std::nullopt);
        m_upload = std::make_unique<ErrorLogUploadService>(*m_client, *m_prefs);
        m_upload->setConnectivityCheck([] { return true; });
        m_ring = std::make_unique<PwaLogUploadService>();
        m_interceptor = std::make_unique<GlobalErrorInterceptor>(*m_upload, *m_ring);
        m_now = QDateTime::currentDateTime();
        m_interceptor->setClock([this] { return m_now; });
    }

    int uploads() const
    {
        int n = 0;
        for (const auto &r : m_server->requests())
            n += r.path == "/client-logs" ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeMarketplaceServer>();
        m_server->onJson("POST", "/client-logs", "{\"success\":true,\"message\":\"ok\",\"data\":\"stored\"}");
        m_client = std::make_unique<porlu::api::ApiClient>(m_server->baseUrl());
        build(validToken());
    }

    void cleanup()
    {
        m_interceptor.reset();
        m_upload.reset();
        ServiceLocator::instance().reset();
    }

    void batchGoesOutAtTheTwentiethError()
    {
        QVERIFY(runTask(m_upload->initialize()).ok());
        // The trace is built at run time: a literal's static data has no reference count to lose.
        for (int i = 0; i < 19; ++i)
            QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"boom "_qs + QString::number(i)),
                                                              QString::fromLatin1(QByteArrayView("#0 main"))))
                        .ok());
        QCOMPARE(uploads(), 0);
        QCOMPARE(m_upload->queue().size(), std::size_t(19));
        QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"boom 19"_qs), QString())).ok());
        QCOMPARE(uploads(), 1);
        QVERIFY(m_upload->queue().empty());
        QCOMPARE(m_ring->count(), 20);

        const auto request = m_server->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("Content-Type").startsWith("application/json"));
        const Json body = Json::parse(request.body.toStdString());
        QVERIFY(body.is_array());
        QCOMPARE(body.size(), std::size_t(20));
        Json first = body[0];
        const qint64 ms = first["timestamp"].get<qint64>();
        QVERIFY(std::abs(ms - QDateTime::currentMSecsSinceEpoch()) < 60000);
        const QString errorId = QString::fromStdString(first["details"]["errorId"].get<std::string>());
        QCOMPARE(errorId, ErrorLogModel::makeErrorId(ms));
        const QString localTime = QDateTime::fromMSecsSinceEpoch(ms).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_qs);
        QCOMPARE(
            globalErrorInterceptorDumpText(first),
            u"{\"level\":\"ERROR\",\"message\":\"一般錯誤: boom 0\",\"url\":null,\"userAgent\":\"Unknown\",\"device\":\"windows\",\"userId\":42,\"userIp\":null,\"details\":{\"errorId\":\""_qs
                + errorId
                + u"\",\"errorType\":\"StateError\",\"stackTrace\":\"#0 main\",\"sessionId\":null,\"appVersion\":null,\"source\":\"Zone\",\"statusCode\":null,\"context\":null,\"timestamp\":\""_qs
                + localTime + u"\"},\"timestamp\":"_qs + QString::number(ms) + u"}"_qs);
        // The last one had no stack trace.
        QCOMPARE(globalErrorInterceptorDumpText(body[19]["details"]["stackTrace"]), u"null"_qs);
    }

    void keptWhileSignedOut()
    {
        build(std::nullopt);
        int tries = 0; // each run of the timer with something queued asks for the network first
        m_upload->setConnectivityCheck([&tries] {
            ++tries;
            return true;
        });
        m_upload->setUploadInterval(50);
        QVERIFY(runTask(m_upload->initialize()).ok());
        for (int i = 0; i < 3; ++i)
            QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"e"_qs + QString::number(i)), QString())).ok());
        QTRY_VERIFY_WITH_TIMEOUT(tries >= 3 && !m_upload->isUploading(), 10000); // the timer fired a few times
        QCOMPARE(uploads(), 0);
        QCOMPARE(m_upload->queue().size(), std::size_t(3));
        QVERIFY(!m_upload->isUploading());
    }

    void expiredTokenKeepsTheQueueToo()
    {
        build(u"a.b.c"_qs);
        for (int i = 0; i < 20; ++i)
            QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"x"_qs + QString::number(i)), QString())).ok());
        QCOMPARE(uploads(), 0);
        QCOMPARE(m_upload->queue().size(), std::size_t(20));
    }

    void noNetworkQueueIsBoundedAtAHundred()
    {
        m_upload->setConnectivityCheck([] { return false; });
        for (int i = 0; i < 105; ++i)
            QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"n"_qs + QString::number(i)), QString())).ok());
        QCOMPARE(uploads(), 0);
        QCOMPARE(m_upload->queue().size(), std::size_t(100));
        QCOMPARE(m_upload->queue().front().message, u"一般錯誤: n5"_qs);
    }

    void burstsAreCappedPerWindow()
    {
        for (int i = 0; i < 4; ++i) {
            QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"same"_qs), QString())).ok());
            m_now = m_now.addSecs(10);
        }
        QCOMPARE(m_upload->queue().size(), std::size_t(3));
        QCOMPARE(m_ring->count(), 3);
        QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"other"_qs), QString())).ok());
        QCOMPARE(m_upload->queue().size(), std::size_t(4));
        m_now = m_now.addSecs(600);
        QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"same"_qs), QString())).ok());
        QCOMPARE(m_upload->queue().size(), std::size_t(5));
        QVERIFY(m_ring->lines().last().contains(u"GeneralError: same"_qs));
    }

    void userIdThatIsNoIntegerIsAbsent()
    {
        build(validToken(), "{\"id\":\"42\"}");
        QVERIFY(runTask(m_interceptor->handleGeneralError(err(u"odd id"_qs), QString())).ok());
        QCOMPARE(m_upload->queue().size(), std::size_t(1));
        QVERIFY(!m_upload->queue().front().userId);
        QCOMPARE(globalErrorInterceptorDumpText(m_upload->queue().front().toClientLogDto()["userId"]), u"null"_qs);
    }

    void toolkitErrorsCarryTheirContext()
    {
        QVERIFY(runTask(m_interceptor->initialize()).ok());
        QVERIFY(m_interceptor->isHookInstalled());
        int presented = 0;
        m_interceptor->setDefaultPresenter([&](const ToolkitErrorReport &) { ++presented; });
        m_interceptor->onToolkitError({u"paint failed"_qs, u"widgets"_qs, std::nullopt, u"size 0x0"_qs, std::nullopt});
        QCOMPARE(presented, 1);
        QTRY_COMPARE(m_upload->queue().size(), std::size_t(1));
        const Json dto = m_upload->queue().front().toClientLogDto();
        QCOMPARE(globalErrorInterceptorDumpText(dto["details"]["context"]),
                 u"{\"library\":\"widgets\",\"context\":\"null\",\"informationCollector\":\"size 0x0\"}"_qs);
        QCOMPARE(globalErrorInterceptorDumpText(dto["message"]), u"\"Tovin錯誤: paint failed\""_qs);
        QCOMPARE(globalErrorInterceptorDumpText(dto["details"]["errorType"]), u"\"TovinError\""_qs);
        QCOMPARE(globalErrorInterceptorDumpText(dto["details"]["source"]), u"\"Tovin\""_qs);
    }

    void errorIdEndsInFourDigits_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("id");
        QTest::newRow("leading zeros") << qint64(1700000000007) << u"ERR_1700000000007_0007"_qs;
        QTest::newRow("four digits") << qint64(1700000001234) << u"ERR_1700000001234_1234"_qs;
    }

    void errorIdEndsInFourDigits()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, id);
        QCOMPARE(ErrorLogModel::makeErrorId(ms), id);
    }

    void uncaughtErrorsReachTheInterceptor()
    {
        ServiceLocator::instance().registerInstance<GlobalErrorInterceptor>(*m_interceptor);
        ZoneErrorHandler::install([] { return registeredErrorInterceptor(ServiceLocator::instance()); });
        reportUncaughtError(std::make_exception_ptr(std::runtime_error("detached failure")), u"test task"_qs);
        QTRY_COMPARE(m_upload->queue().size(), std::size_t(1));
        QCOMPARE(m_upload->queue().front().message, u"一般錯誤: detached failure"_qs);
        QCOMPARE(m_upload->queue().front().errorType, u"std::runtime_error"_qs);
        setUncaughtErrorHandler({});
    }
};

QTEST_GUILESS_MAIN(TestGlobalErrorInterceptor)
#include "tst_global_error_interceptor.moc"
