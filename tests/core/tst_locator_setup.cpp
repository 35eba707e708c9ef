// The service locator as the start-up fills it: the expired-token purge (seen at the fake server as a
// first request without a bearer header), the bearer installation on first use, and a second setup that
// changes nothing.
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "porlu/config/app_settings.h"
#include "program/locator_setup.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/member_notifications_api.h"
#include "porlu/api/api_client.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QDateTime>
#include <QTest>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// Builds a token of three dot-separated parts in which only the expiry changes: -60 gives one that
// ran out a minute ago, 3600 one good for an hour. The signature part is fixed text and does not
// match the payload.
QString tokenExpiringIn(qint64 seconds)
{
    const QByteArray payload =
        "{\"sub\":\"7\",\"userId\":7,\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + seconds) + "}";
    // JWT parts use the URL alphabet of Base64 without "=" padding, so both options are needed.
    return QString::fromLatin1("eyJhbGciOiJIUzI1NiJ9."
                               + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                               + ".c2lnbmF0dXJl");
}

} // namespace

// The locator, the default API client and the log ring belong to the whole process. Each test
// therefore begins with setUp(), which empties the locator and fills it again.
class LocatorSetupTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Points into the store handed to the locator, which owns it; it is valid until the next reset
    // and is renewed by setUp().
    MemorySecureStore *m_secure = nullptr;

    // Sets the locator up over in-memory stores holding these tokens.
    void setUp(std::optional<QString> authToken, std::optional<QString> refreshToken = u"refresh"_qs)
    {
        // Needed first, because setting up a locator that is already filled changes nothing.
        ServiceLocator::instance().reset();
        // The default client outlives the reset, so a bearer header from an earlier test would
        // otherwise still be sent.
        porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().remove(u"Authorization"_qs);
        QHash<QString, QString> secrets;
        if (authToken)
            secrets.insert(u"auth_token"_qs, *authToken);
        if (refreshToken)
            secrets.insert(u"refresh_token"_qs, *refreshToken);
        LocatorStores stores;
        stores.openPreferenceStore = [] { return std::make_unique<MemoryKeyValueStore>(); };
        // The secrets are captured by value, so the function stays usable after the local table is
        // gone.
        stores.openSecureStore = [this, secrets] {
            auto store = std::make_unique<MemorySecureStore>(secrets);
            // Taken before ownership is passed on; moving the unique_ptr does not move the store
            // itself.
            m_secure = store.get();
            return store;
        };
        QVERIFY(runTask(setupLocator(ServiceLocator::instance(), stores)).ok());
        // Drops anything sent during setup, so the first request seen afterwards is the test's
        // own.
        m_server.clearRequests();
    }

    QByteArray authorizationOfFirstRequest()
    {
        // Fetching the endpoint class from the locator is the first use that installs the bearer
        // header, so it has to come before the request.
        auto &api = ServiceLocator::instance().get<porlu::api::MemberNotificationsApi>();
        const auto outcome = runTask(api.getNotificationsWithHttpInfo(10));
        // A marker text is returned here because an empty result already means that the request
        // arrived without the header.
        if (!outcome.ok() || m_server.requests().isEmpty())
            return "<no request>";
        return m_server.requests().first().header("Authorization");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
    }

    void cleanupTestCase()
    {
        ServiceLocator::instance().reset();
        LoggerConfig::setLogRing(nullptr);
    }

    void expiredTokenIsPurgedBeforeAnyRequest()
    {
        setUp(tokenExpiringIn(-60));
        QVERIFY(!m_secure->contains(u"auth_token"_qs));
        // The refresh token, which setUp() supplies by default, goes together with the expired
        // one.
        QVERIFY(!m_secure->contains(u"refresh_token"_qs));
        QVERIFY(!ServiceLocator::instance().get<UserPreferences>().getTokenSync().has_value());
        QCOMPARE(authorizationOfFirstRequest(), QByteArray());
    }

    // The in-app log ring is attached when the locator is set up: the start-up's warnings are in it before any
    // page asks for it, and so is every later warning.
    void theLogRingHoldsTheStartupWarnings()
    {
        LoggerConfig::configure();
        // The ring is detached and emptied so that whatever it holds afterwards was put there by
        // this setup.
        LoggerConfig::setLogRing(nullptr);
        PwaLogUploadService::instance().clearLogs();
        setUp(tokenExpiringIn(-60));
        const QString ring = PwaLogUploadService::instance().lines().join(u'\n');
        QVERIFY2(ring.contains(u"[WARNING][locator] 🔧 检测到过期token"_qs), qPrintable(ring));
        LoggerConfig::getLogger(u"ProfileTab"_qs).warning(u"avatar failed"_qs);
        // Only the end of the line is compared, leaving open what comes before the level.
        QVERIFY(PwaLogUploadService::instance().lines().last().endsWith(u"[WARNING][ProfileTab] avatar failed"_qs));
        // The locator hands out the one shared instance, so a page that gets it there sees these
        // same lines.
        QCOMPARE(&ServiceLocator::instance().get<PwaLogUploadService>(), &PwaLogUploadService::instance());
    }

    void validTokenIsInstalledOnFirstUse()
    {
        const QString token = tokenExpiringIn(3600);
        setUp(token);
        // Checked before the request below, which would itself cause endpoint classes to be built.
        QVERIFY(!ServiceLocator::instance().isCreated<porlu::api::AuthApi>()); // nothing built eagerly
        QCOMPARE(authorizationOfFirstRequest(), ("Bearer " + token).toLatin1());
    }

    void signedOutTokenIsNeverInstalledAgain()
    {
        setUp(tokenExpiringIn(3600));
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // The token is still valid when the locator is set up and is cleared before any endpoint
        // class is used. The installation must therefore read the current preferences, not a token
        // remembered from setup.
        QVERIFY(runTask(preferences.clearToken()).ok());
        QCOMPARE(authorizationOfFirstRequest(), QByteArray());
    }

    void secondSetupChangesNothing()
    {
        setUp(std::nullopt);
        ServiceLocator &locator = ServiceLocator::instance();
        // Addresses are kept so that the second setup can be shown to leave the same objects in
        // place, not equal new ones.
        UserPreferences *before = &locator.get<UserPreferences>();
        AppRouter *router = &locator.get<AppRouter>();
        LocatorStores stores;
        // Counts calls to either store function.
        int opened = 0;
        stores.openPreferenceStore = [&opened] {
            ++opened;
            return std::make_unique<MemoryKeyValueStore>();
        };
        stores.openSecureStore = [&opened] {
            ++opened;
            return std::make_unique<MemorySecureStore>();
        };
        // The repeated setup still has to complete without error.
        QVERIFY(runTask(setupLocator(locator, stores)).ok());
        QCOMPARE(opened, 0); // the stores already there are kept; the given ones are never opened
        QCOMPARE(&locator.get<UserPreferences>(), before);
        QCOMPARE(&locator.get<AppRouter>(), router);
        // The interface and the class lead to one object. The cast is made before comparing
        // because the interface part may lie at a different address within it.
        QCOMPARE(static_cast<UserPreferences *>(&locator.get<IUserPreferences>()), before);
        // Endpoint classes built over another's client share the one transport.
        QCOMPARE(&locator.get<porlu::api::DefaultApi>().apiClient, &porlu::api::ApiClient::defaultApiClient());
    }
};

QTEST_MAIN(LocatorSetupTest)
#include "tst_locator_setup.moc"
