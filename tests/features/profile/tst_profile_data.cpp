// The profile the profile page loads (account service, cached account map, preferences) and the display
// settings, against the fake marketplace server over in-memory stores.
#include "auth_test_support.h"

#include "core/auth/auth_interfaces.h"
#include "core/router/page_registry.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"
#include "features/profile/profile_feature.h"

#include "porlu/api/api/stores_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include <QSignalSpy>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::api::UserInfoDefaultHomePageEnum;
using porlu::test::runTask;

// Checks how the account answer, the cached account map and the stored preferences are merged into
// one profile, and how the provider and the display settings pass changes on. A test gives the
// fake server its answers and the harness a token, then builds the notifier or provider itself
// over the located services; the last test takes the provider from registerProfile() instead.
// runTask() brings a task to its result, while a provider loads once something watches it. The
// declaration here lets an optional home page be a column of QTest data and be fetched again by
// QTEST.
Q_DECLARE_METATYPE(std::optional<UserInfoDefaultHomePageEnum>)

class ProfileDataTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;

    ServiceLocator &locator() { return ServiceLocator::instance(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }
    // There is no init(): the tests call m_harness.setUp() themselves, because their tokens
    // differ. Taking down the harness and the setting overrides is common to them, and it also
    // happens after a failed row.
    void cleanup()
    {
        m_harness.tearDown(0);
        porlu::config::ServiceSettings::resetOverrides();
    }

    void loadsTheProfile_data()
    {
        QTest::addColumn<int>("meStatus");
        QTest::addColumn<QByteArray>("meBody");
        // An empty array means that no account map is cached; in the next column -1 means that no
        // user id is stored. loadsTheProfile() skips the matching write in both cases.
        QTest::addColumn<QByteArray>("cached");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("storedHomePage");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("userIdText");
        QTest::addColumn<std::optional<UserInfoDefaultHomePageEnum>>("homePage");
        QTest::addColumn<bool>("hasStore");
        QTest::addColumn<bool>("sellerMaintenance");
        const QByteArray failed = "{\"message\":\"down\"}";
        const auto buyer = std::optional<UserInfoDefaultHomePageEnum>(UserInfoDefaultHomePageEnum::BUYER);
        const auto seller = std::optional<UserInfoDefaultHomePageEnum>(UserInfoDefaultHomePageEnum::SELLER);
        // With a failing account and nothing stored, the profile still loads: placeholder name,
        // placeholder id and the buyer home.
        QTest::newRow("nothing known") << 500 << failed << QByteArray() << qint64(-1) << QString() << u"Username"_qs
                                       << u"ID: 888888"_qs << buyer << false << false;
        // A stored id alone replaces the placeholder, and it is shown as the bare number, without
        // the "ID: " in front.
        QTest::newRow("stored user id") << 500 << failed << QByteArray() << qint64(42) << QString() << u"Username"_qs
                                        << u"42"_qs << buyer << false << false;
        QTest::newRow("stored seller home") << 500 << failed << QByteArray() << qint64(-1) << u"SELLER"_qs
                                            << u"Username"_qs << u"ID: 888888"_qs << seller << false << false;
        // A stored text that names no home page does not fail the load; it gives the buyer home,
        // as an empty preference does.
        QTest::newRow("stored unknown home") << 500 << failed << QByteArray() << qint64(-1) << u"FOO"_qs
                                             << u"Username"_qs << u"ID: 888888"_qs << buyer << false << false;
        // An empty store name still counts as having a store, so what matters is that the name is
        // there, not its text. The maintenance flag is the string "true" and reads as false; the
        // next row sends a JSON boolean, which reads as true.
        QTest::newRow("empty store name")
            << 200 << QByteArray("{\"id\":7,\"username\":\"carol\",\"storeName\":\"\",\"sellerMaintenance\":\"true\"}")
            << QByteArray() << qint64(7) << QString() << u"carol"_qs << u"7"_qs << buyer << true << false;
        // The account's own home page wins over the stored one: DELIVERYER is expected although
        // SELLER is saved. There is no storeName here, so hasStore is false.
        QTest::newRow("maintenance flag")
            << 200
            << QByteArray("{\"id\":7,\"username\":\"carol\",\"sellerMaintenance\":true,"
                          "\"defaultHomePage\":\"DELIVERYER\"}")
            << QByteArray() << qint64(7) << u"SELLER"_qs << u"carol"_qs << u"7"_qs
            << std::optional<UserInfoDefaultHomePageEnum>(UserInfoDefaultHomePageEnum::DELIVERYER) << false << true;
        // The cached map is read like an account answer: name, id and store come from it, and a
        // maintenance flag written as a string is false here too.
        QTest::newRow("failing account falls back to the cache")
            << 500 << failed
            << QByteArray("{\"id\":9,\"username\":\"bob\",\"storeName\":\"Shop\",\"sellerMaintenance\":\"true\"}")
            << qint64(9) << QString() << u"bob"_qs << u"9"_qs << buyer << true << false;
    }

    void loadsTheProfile()
    {
        QFETCH(int, meStatus);
        QFETCH(QByteArray, meBody);
        QFETCH(QByteArray, cached);
        QFETCH(qint64, userId);
        QFETCH(QString, storedHomePage);
        m_server.onJson("GET", "/auth/me", meBody, meStatus);
        QHash<QString, QString> secrets;
        // There is a token in each row. Rows without a stored id get one made for 5, and since
        // they expect "ID: 888888", that number must not turn up as the user id.
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(userId > 0 ? userId : 5));
        QVERIFY(m_harness.setUp(m_server, secrets));
        UserPreferences &preferences = locator().get<UserPreferences>();
        // The preferences are written before the notifier is built and asked, so the load finds
        // the state the row describes.
        if (!cached.isEmpty())
            QVERIFY(runTask(preferences.setUserInfo(porlu::api::parseJson(cached))).ok());
        if (userId > 0)
            QVERIFY(runTask(preferences.setUserId(userId)).ok());
        if (!storedHomePage.isEmpty())
            QVERIFY(runTask(preferences.saveDefaultHomePage(storedHomePage)).ok());

        ProfileDataNotifier notifier(locator().get<IAuthService>(), preferences, *m_harness.store,
                                     u"https://placeholder.test/a.png"_qs);
        auto loaded = runTask(notifier.fetchProfileData());
        QVERIFY(loaded.ok());
        // A reference into the result, which therefore has to stay alive until the last
        // comparison.
        const ProfileData &data = *loaded.value;
        QTEST(data.username, "username");
        QTEST(data.userId, "userIdText");
        QTEST(data.defaultHomePage, "homePage");
        QTEST(data.hasStore, "hasStore");
        QTEST(data.sellerMaintenance, "sellerMaintenance");
        QCOMPARE(data.memberLevel, u"General Member"_qs);
        // No stores client was handed to this notifier, so the score stays at 5.0 even in the rows
        // that have a store.
        QCOMPARE(data.creditScore, 5.0);
        QCOMPARE(data.role, u"user"_qs);
        // The account map is present when either source gave one: a 200 answer or a cached map.
        // With status 500 and no cache it must be absent, and then the avatar falls back to the
        // placeholder checked below.
        QCOMPARE(data.userInfoJson.has_value(), meStatus == 200 || !cached.isEmpty());
        if (meStatus != 200 && cached.isEmpty())
            QCOMPARE(data.avatarUrl, u"https://placeholder.test/a.png"_qs);
    }

    void aSellersStarIsTheStoresRating_data()
    {
        QTest::addColumn<QByteArray>("me");
        QTest::addColumn<int>("storeStatus");
        QTest::addColumn<double>("shown");
        // The number of calls to the store address is part of the expectation, since 5.0 alone
        // cannot tell a failed request from one never sent.
        QTest::addColumn<int>("storeRequests");
        const QByteArray seller = "{\"id\":7,\"username\":\"carol\",\"storeName\":\"Mumu\"}";
        QTest::newRow("a seller") << seller << 200 << 3.8 << 1;
        // A store that fails to load does not fail the profile: one request goes out and the score
        // remains 5.0.
        QTest::newRow("a seller whose store does not load") << seller << 500 << 5.0 << 1;
        // The store would answer 3.8 here, so 5.0 and zero requests show that it was not asked.
        QTest::newRow("a member without a store") << QByteArray("{\"id\":7,\"username\":\"carol\"}") << 200 << 5.0 << 0;
    }

    // A seller's star on the profile is the store's rating as the server gives it (the figure of the store and
    // review pages), not the device's own 5.0; a member without a store asks for none.
    void aSellersStarIsTheStoresRating()
    {
        QFETCH(QByteArray, me);
        QFETCH(int, storeStatus);
        QFETCH(double, shown);
        QFETCH(int, storeRequests);
        // The server is shared by the rows and keeps its requests. Without this, the second row
        // would also count the request of the first.
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", me);
        m_server.onJson("GET", "/stores/my-store", "{\"id\":7,\"name\":\"Mumu\",\"rating\":3.8,\"ratingCount\":5}",
                        storeStatus);
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(7));
        QVERIFY(m_harness.setUp(m_server, secrets));
        // The client and the API object are declared before the notifier, which takes the API by
        // pointer. Locals are destroyed in reverse order, so the pointer stays valid for the
        // notifier's whole life.
        porlu::api::ApiClient client(m_server.baseUrl());
        const porlu::api::StoresApi stores(client);
        ProfileDataNotifier notifier(locator().get<IAuthService>(), locator().get<UserPreferences>(), *m_harness.store,
                                     QString(), &stores);
        auto loaded = runTask(notifier.fetchProfileData());
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.value->creditScore, shown);
        QCOMPARE(porlu::test::requestsTo(m_server, "/stores/my-store").size(), storeRequests);
    }

    void providerLoadsForWatchersAndDiscardsWithoutThem()
    {
        m_server.onJson("GET", "/auth/me", "{\"id\":3,\"username\":\"dora\",\"avatar\":\"https://img.test/d.png\"}");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(3));
        QVERIFY(m_harness.setUp(m_server, secrets));
        ProfileDataProvider provider(locator().get<IAuthService>(), locator().get<UserPreferences>(), *m_harness.store,
                                     QString());
        // The status is Loading even before anyone watches, so Loading alone does not mean that a
        // request is under way.
        QCOMPARE(provider.status(), ProfileDataProvider::Status::Loading);
        // Without a loaded value there is nothing to change: the call must not make up a profile
        // holding only a home page.
        provider.updateDefaultHomePage(UserInfoDefaultHomePageEnum::SELLER);
        QVERIFY(!provider.value());
        // Held by pointer so that it can be destroyed in the middle of the test.
        auto watcher = std::make_unique<QObject>();
        provider.watch(watcher.get());
        QTRY_COMPARE(provider.status(), ProfileDataProvider::Status::Data);
        QCOMPARE(provider.value()->username, u"dora"_qs);
        QCOMPARE(provider.value()->avatarUrl, u"https://img.test/d.png"_qs);

        // Both updates change one field of the loaded value and leave the others alone; the user
        // name is compared afterwards for that reason.
        provider.updateDefaultHomePage(UserInfoDefaultHomePageEnum::SELLER);
        QVERIFY(runTask(provider.updateAvatar(u"https://img.test/new.png"_qs)).ok());
        QCOMPARE(provider.value()->avatarUrl, u"https://img.test/new.png"_qs);
        QCOMPARE(provider.value()->defaultHomePage, UserInfoDefaultHomePageEnum(UserInfoDefaultHomePageEnum::SELLER));
        QCOMPARE(provider.value()->username, u"dora"_qs);

        QList<ProfileDataProvider::Status> seen;
        connect(&provider, &ProfileDataProvider::changed, this, [&] { seen.append(provider.status()); });
        provider.invalidate();
        // Checked before any event runs, so invalidate() itself has to announce Loading.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), ProfileDataProvider::Status::Loading);
        QTRY_COMPARE(provider.status(), ProfileDataProvider::Status::Data);
        // The server still answers with d.png, so the reload replaces the address that
        // updateAvatar() had put into the value.
        QCOMPARE(provider.value()->avatarUrl, u"https://img.test/d.png"_qs);

        // The watcher goes without a call to unwatch(). The provider must notice its destruction,
        // count down to zero and drop its value at once.
        watcher.reset();
        QCOMPARE(provider.watcherCount(), 0);
        QVERIFY(!provider.value());
    }

    void themeWritesBothPreferencesBeforeTheStateChanges()
    {
        QVERIFY(m_harness.setUp(m_server));
        MemoryKeyValueStore &store = *m_harness.store;
        DisplaySettingsNotifier settings(locator().get<UserPreferences>(), store);
        QVERIFY(runTask(settings.load()).ok());
        QCOMPARE(settings.state().enableNotifications, true);
        QStringList writtenAtChange;
        // Taken after load(), so whatever the log holds so far is cut off and just the writes of
        // setTheme() are looked at.
        const qsizetype before = store.writeLog().size();
        // Copies the log at the moment the change is announced. If the state changed first and a
        // preference were written later, its key would be missing from the copy.
        connect(&settings, &DisplaySettingsNotifier::changed, this,
                [&] { writtenAtChange = store.writeLog().mid(before); });
        // The first argument is dark, the second follows the system: (true, false) gives a dark
        // theme that is not the system's, as the state and both stored keys confirm below.
        QVERIFY(runTask(settings.setTheme(true, false)).ok());
        QVERIFY(writtenAtChange.contains(UserPreferences::kDarkModeKey.toString()));
        QVERIFY(writtenAtChange.contains(UserPreferences::kSystemThemeKey.toString()));
        QCOMPARE(settings.state().isDarkMode, true);
        QCOMPARE(settings.state().isSystemTheme, false);
        QCOMPARE(store.getBool(UserPreferences::kDarkModeKey.toString()), std::optional<bool>(true));
        QCOMPARE(store.getBool(UserPreferences::kSystemThemeKey.toString()), std::optional<bool>(false));

        QVERIFY(runTask(settings.setNotifications(false)).ok());
        QCOMPARE(settings.state().enableNotifications, false);
        QCOMPARE(store.getBool(u"notifications"_qs), std::optional<bool>(false));
    }

    // The profile area hands the placeholder setting to the provider: shipped empty (the person icon, no
    // outside request), an address when one is configured.
    void theRegisteredProviderTakesThePlaceholderSetting_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::newRow("shipped") << QString();
        QTest::newRow("configured") << u"https://placeholder.test/p.png"_qs;
    }

    void theRegisteredProviderTakesThePlaceholderSetting()
    {
        QFETCH(QString, configured);
        // The shipped row expects an empty address, so the test stands aside where the environment
        // supplies one.
        if (qEnvironmentVariableIsSet("PORLU_PLACEHOLDER_AVATAR_URL"))
            QSKIP("PORLU_PLACEHOLDER_AVATAR_URL is set in this environment");
        // Set ahead of the registration and of the provider's first use, so the row's value is in
        // place whichever of the two reads it.
        porlu::config::ServiceSettings::setPlaceholderAvatarUrl(configured);
        QVERIFY(m_harness.setUp(m_server));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        porlu::features::profile::registerProfile(locator(), PageRegistry::instance());
        ProfileDataProvider &provider = locator().get<ProfileDataProvider>();
        QCOMPARE(provider.placeholderAvatarUrl(), configured);
        QObject watcher;
        provider.watch(&watcher);
        QTRY_COMPARE(provider.status(), ProfileDataProvider::Status::Data);
        // The account has no picture of its own here, so the avatar is the setting itself: empty
        // in the shipped row, the configured address in the other.
        QCOMPARE(provider.value()->avatarUrl, configured);
        // The provider belongs to the locator and outlives this local watcher, so the watch is
        // ended before the watcher goes out of scope.
        provider.unwatch(&watcher);
    }
};

QTEST_MAIN(ProfileDataTest)
#include "tst_profile_data.moc"
