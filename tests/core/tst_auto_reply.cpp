/*
 * Drives the auto-reply service against a fake HTTP server and checks both what it sends and how
 * it reports failures. Most tests build a fixture, queue a canned reply for one method and path,
 * run the service's coroutine to its end with runTask, then inspect the outcome, the last request
 * and the count of sign-outs. The fixture registers its objects in the process-wide service
 * locator, so its set-up and tear-down must bracket each such test. The last test instead fills a
 * locator of its own and checks which registrations survive and what the added services are built
 * on.
 */
#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/services/auto_reply_service.h"
#include "core/services/file_upload_service.h"
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/services/logistics_tracking.h"
#include "core/services/secure_store.h"
#include "core/services/url_launcher.h"

#include "app_localizations.h"
#include "core/services/user_preferences.h"
#include "localizations_scope.h"
#include "porlu/config/service_settings.h"
#include "program/register_auth.h"
#include "program/register_core_services.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api/auto_reply_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/file_upload_api.h"

#include <nlohmann/json.hpp>

#include <QTest>

using namespace porlu::core;
using porlu::api::AutoReplyConfig;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

namespace {

// Stands in for the real sign-in service: logout finishes at once and leaves only a count, so a
// test can tell whether a failed request led to a sign-out and how often. There is never a profile
// to return.
class AutoReplyRecordingAuthService final : public IAuthService
{
public:
    int logouts = 0;
    QCoro::Task<> logout() override
    {
        ++logouts;
        co_return;
    }
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override { co_return std::nullopt; }
};

// Serves both as the whole reply to an update and, spliced between two literals, as the single
// element of a search page. Being a QByteArray is what lets those literals be joined to it with +.
const QByteArray kConfig =
    R"({"id":5,"name":"Greeting","keyword":"hi","replyContent":"Hello","priority":1,"enabled":true,"hitCount":0,)"
    R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-02T00:00:00Z"})";

// Member order matters: the client takes its address from the running server, the endpoint class
// takes the client, and the service takes the endpoint class. Destruction runs in reverse, so each
// object goes before the one it was built from.
struct AutoReplyFixture {
    FakeMarketplaceServer server;
    porlu::api::ApiClient client{server.baseUrl()};
    porlu::api::AutoReplyApi api{client};
    AutoReplyRecordingAuthService auth;
    std::unique_ptr<AutoReplyService> service;

    AutoReplyFixture()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        // Clears whatever an earlier test registered, so that the objects registered next are this
        // fixture's own.
        locator.reset();
        locator.registerInstance<IAuthService>(auth);
        locator.registerInstance<porlu::api::AutoReplyApi>(api);
        // Runs once the recording auth service is registered; the sign-out counts checked below
        // rely on this wiring.
        wireAuthFailureFunnels(locator);
        service = std::make_unique<AutoReplyService>(api);
    }
    // The destructor body runs before the members are destroyed, so the global locator lets go of
    // its entries while the objects behind them still exist.
    ~AutoReplyFixture() { ServiceLocator::instance().reset(); }
};

AutoReplyConfig autoReplyConfig()
{
    AutoReplyConfig c;
    c.name = u"Greeting"_qs;
    c.keyword = u"hi"_qs;
    c.replyContent = u"Hello"_qs;
    c.enabled = true;
    return c;
}

// Drops a task's result so that operations with different return types can all be stored in one
// TaskOutcome<void>. An exception from the inner task passes through co_await, so failures still
// reach the outcome. The task is taken by value, which keeps it alive in the coroutine for as long
// as it is awaited.
template<class T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await task;
}

} // namespace

class TestAutoReply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pages count from zero, so the third page is sent as 2.
    void searchAsksForPagesOfTwenty_data()
    {
        QTest::addColumn<QString>("keyword"); // "" for none
        QTest::addColumn<qint64>("page");
        QTest::newRow("first page, no keyword") << QString() << qint64(0);
        QTest::newRow("keyword, third page") << u"退貨"_qs << qint64(2);
    }
    void searchAsksForPagesOfTwenty()
    {
        QFETCH(QString, keyword);
        QFETCH(qint64, page);
        AutoReplyFixture f;
        f.server.onJson("POST", "/admin/auto-reply/configs/search",
                        R"({"content":[)" + kConfig + R"(],"totalElements":1})");
        // An empty column value becomes nullopt, so the first row calls the service with no
        // keyword at all rather than with an empty one.
        const std::optional<QString> word = keyword.isEmpty() ? std::nullopt : std::optional<QString>(keyword);
        auto outcome = porlu::test::runTask(f.service->searchConfigs(word, page));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QVERIFY(*outcome.value);
        QCOMPARE((*outcome.value)->content.size(), 1);
        QCOMPARE((*outcome.value)->content.constFirst().name, u"Greeting"_qs);

        const auto body = nlohmann::ordered_json::parse(f.server.lastRequest().body.toStdString());
        QCOMPARE(body["page"].get<qint64>(), page);
        QCOMPARE(body["size"].get<qint64>(), qint64(20));
        if (word)
            QCOMPARE(QString::fromStdString(body["keyword"].get<std::string>()), keyword);
        // Any further field may be present only as null. In the row without a keyword this covers
        // "keyword" too: it may be missing or null, but an empty string would fail.
        for (const auto &item : body.items())
            if (item.key() != "page" && item.key() != "size" && !(word && item.key() == "keyword"))
                QVERIFY2(item.value().is_null(), item.key().c_str());
    }

    // A failed read keeps its exception type and code, unlike the changes below, whose error text
    // gains a prefix. A 500 must not sign the user out.
    void readFailurePassesUnchanged()
    {
        AutoReplyFixture f;
        f.server.onJson("GET", "/admin/auto-reply/stats", R"({"message":"down"})", 500);
        auto outcome = porlu::test::runTask(f.service->getStats());
        QVERIFY(outcome.failedWith<porlu::api::ApiException>());
        QCOMPARE(outcome.errorAs<porlu::api::ApiException>()->code(), 500);
        QCOMPARE(f.auth.logouts, 0);
    }

    // A 200 with no body counts as success without a value, not as a parse error.
    void emptyAnswerIsNone()
    {
        AutoReplyFixture f;
        f.server.on("GET", "/admin/auto-reply/stats", CannedReply{200, QByteArray()});
        auto outcome = porlu::test::runTask(f.service->getStats());
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(*outcome.value, std::nullopt);
    }

    // A 401 has two effects that must both hold: exactly one sign-out, and an error that still
    // reaches the caller with the operation's prefix in front.
    void expiredSignInSignsOutAndStillRaises()
    {
        AutoReplyFixture f;
        f.server.onJson("PUT", "/admin/auto-reply/configs/5/toggle", R"({"message":"token expired"})", 401);
        auto outcome = porlu::test::runTask(f.service->toggleConfig(5, false));
        QVERIFY(outcome.failed());
        QVERIFY2(outcome.errorText().startsWith(u"Failed to toggle auto reply config: ApiException 401"_qs),
                 qPrintable(outcome.errorText()));
        QCOMPARE(f.auth.logouts, 1);
        QCOMPARE(f.server.lastRequest().method, QByteArray("PUT"));
    }

    // The operation number selects the call in the switch of the test below, so the two must be
    // kept in step.
    void changesCarryTheirPrefix_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("create") << 0 << QByteArray("POST") << QByteArray("/admin/auto-reply/configs")
                                << u"Failed to create auto reply config: "_qs;
        QTest::newRow("update") << 1 << QByteArray("PUT") << QByteArray("/admin/auto-reply/configs/5")
                                << u"Failed to update auto reply config: "_qs;
        QTest::newRow("delete") << 2 << QByteArray("DELETE") << QByteArray("/admin/auto-reply/configs/5")
                                << u"Failed to delete auto reply config: "_qs;
        QTest::newRow("reset stats") << 3 << QByteArray("POST") << QByteArray("/admin/auto-reply/stats/reset")
                                     << u"Failed to reset auto reply stats: "_qs;
    }
    void changesCarryTheirPrefix()
    {
        QFETCH(int, operation);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, prefix);
        AutoReplyFixture f;
        f.server.onJson(method, path, R"({"message":"conflict"})", 409);
        porlu::test::TaskOutcome<void> outcome;
        switch (operation) {
        case 0: outcome = porlu::test::runTask(discard(f.service->createConfig(autoReplyConfig()))); break;
        case 1: outcome = porlu::test::runTask(discard(f.service->updateConfig(5, autoReplyConfig()))); break;
        case 2: outcome = porlu::test::runTask(discard(f.service->deleteConfig(5))); break;
        // Row 3 lands here. A new row numbered 4 would also reset the stats unless it gets its own
        // case.
        default: outcome = porlu::test::runTask(discard(f.service->resetStats())); break;
        }
        QVERIFY(outcome.failed());
        // Only the start of the text is fixed. For the delete row it must begin "Failed to delete
        // auto reply config: ApiException 409"; whatever follows is free.
        QVERIFY2(outcome.errorText().startsWith(prefix + u"ApiException 409"_qs), qPrintable(outcome.errorText()));
        QCOMPARE(f.server.lastRequest().method, method);
        QCOMPARE(f.server.lastRequest().path, path);
        // A 409 is an ordinary failure: unlike the 401 above, it leaves the user signed in.
        QCOMPARE(f.auth.logouts, 0);
    }

    void updateSendsTheRecord()
    {
        AutoReplyFixture f;
        f.server.onJson("PUT", "/admin/auto-reply/configs/5", kConfig);
        auto outcome = porlu::test::runTask(f.service->updateConfig(5, autoReplyConfig()));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE((*outcome.value)->replyContent, u"Hello"_qs);
        const auto body = nlohmann::ordered_json::parse(f.server.lastRequest().body.toStdString());
        QCOMPARE(body["keyword"].get<std::string>(), std::string("hi"));
    }

    // Registers some services by hand, then checks that registerCoreServices keeps those and adds
    // the rest.
    void registrationFillsOnlyWhatIsMissing()
    {
        ServiceLocator locator;
        FakeMarketplaceServer server;
        porlu::api::ApiClient client{server.baseUrl()};
        porlu::api::AutoReplyApi autoReplyApi{client};
        DesktopUrlLauncher launcher;
        MemoryKeyValueStore store;
        MemorySecureStore secureStore;
        UserPreferences preferences(store, secureStore, std::nullopt, std::nullopt);
        locator.registerInstance<porlu::api::AutoReplyApi>(autoReplyApi);
        locator.registerInstance<IUrlLauncher>(launcher);
        locator.registerInstance<IKeyValueStore>(store);
        locator.registerInstance<UserPreferences>(preferences);
        // The factory holds the client by reference and runs only when DefaultApi is first asked
        // for, so the client must still exist then.
        locator.registerLazySingleton<porlu::api::DefaultApi>(
            [&client] { return std::make_unique<porlu::api::DefaultApi>(client); });

        registerCoreServices(locator);
        registerCoreServices(locator); // a second call changes nothing

        // The upload endpoint shares DefaultApi's client.
        QCOMPARE(&locator.get<porlu::api::FileUploadApi>().apiClient, &client);
        // The upload service reads the token from the registered preferences: without one nothing is sent.
        QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
        jpeg += QByteArray(16, 'x');
        auto upload = porlu::test::runTask(locator.get<FileUploadService>().uploadFile(
            std::nullopt, u"chat"_qs, std::nullopt, UploadSource::fromBytes(u"a.jpg"_qs, jpeg), true, std::nullopt));
        // The missing session is reported inside the result: the task itself succeeds, while
        // isSuccess is false and the message is the localized one.
        QVERIFY(upload.ok());
        QVERIFY(!upload.value->isSuccess);
        QCOMPARE(upload.value->errorMessage, porlu::l10n::catalogue().authSessionExpiredMessage());
        QCOMPARE(server.requests().size(), 0);
        // Built over the given locator's endpoint class.
        server.onJson("GET", "/admin/auto-reply/stats", R"({"totalConfigs":3})");
        auto stats = porlu::test::runTask(locator.get<AutoReplyService>().getStats());
        QVERIFY2(stats.ok(), qPrintable(stats.errorText()));
        // The count was still zero after the refused upload, so this one request is the stats
        // call, made through the endpoint class registered by hand.
        QCOMPARE(server.requests().size(), 1);
        // Comparing addresses shows that the launcher registered beforehand was kept, not replaced
        // by another of the same type.
        QCOMPARE(&locator.get<IUrlLauncher>(), static_cast<IUrlLauncher *>(&launcher));
        QVERIFY(locator.isRegistered<IPositionSource>());
        QVERIFY(locator.isRegistered<LocationService>());
        QVERIFY(locator.isRegistered<LogisticsTrackingService>());
        // The navigation service opens its map search through the registered launcher.
        QVERIFY(locator.isRegistered<NavigationService>());
        // Without a geocoder address the geocoder gives no place; with one it asks that server.
        IReverseGeocoder &geocoder = locator.get<IReverseGeocoder>();
        // The expected class follows the configured address, so the test holds with or without
        // one. A dynamic_cast to the wrong class gives null and fails the check.
        if (porlu::config::ServiceSettings::geocoderUrl().isEmpty())
            QVERIFY(dynamic_cast<NoReverseGeocoder *>(&geocoder));
        else
            QVERIFY(dynamic_cast<HttpReverseGeocoder *>(&geocoder));
        IForwardGeocoder &search = locator.get<IForwardGeocoder>();
        if (porlu::config::ServiceSettings::geocoderUrl().isEmpty())
            QVERIFY(dynamic_cast<NoForwardGeocoder *>(&search));
        else
            QVERIFY(dynamic_cast<HttpForwardGeocoder *>(&search));
    }
};

// Supplies a main without a GUI application, so the tests can run with no display.
QTEST_GUILESS_MAIN(TestAutoReply)
#include "tst_auto_reply.moc"
