/*
 * Tests the preferences facade over its two stores, a plain key-value one and a protected one for
 * the tokens and the password. Most tests build a pair of in-memory stores, construct the facade
 * over them, run its coroutine tasks to the end and then compare the answers, the stores' write
 * logs and the number of changed signals. The facade works on the very store objects it was given,
 * so a test can make a store refuse or throw halfway and watch what the facade keeps in memory.
 * The later tests use real files in a temporary folder, and the last one a keychain without a
 * service behind it.
 */
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"

#include "coro_test.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <stdexcept>

using namespace porlu::core;
using Json = nlohmann::ordered_json;
using WriteOutcome = MemoryKeyValueStore::WriteOutcome;
using StringMap = QHash<QString, QString>;

// Stands at global scope because the macro specialises a Qt template, and ahead of the first
// addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(ThemeMode)
#include "test_metatypes.h"

namespace {

// Runs a task of the facade to its end; a failure or a timeout fails the test.
template<typename T>
T resultOf(QCoro::Task<T> task)
{
    // The task is moved in because a coroutine task has a single owner; the helper runs it until
    // it ends or times out.
    auto outcome = porlu::test::runTask(std::move(task));
    // The value is tested as well as the error, since reading an empty optional below would be
    // undefined.
    if (!outcome.ok() || !outcome.value) {
        // qFail records the failure but does not leave the test function, so the caller goes on
        // with a default value. T must therefore be default constructible, and a false or empty
        // result after this message is only a consequence of it.
        QTest::qFail(qPrintable(u"task failed: "_qs + outcome.errorText()), __FILE__, __LINE__);
        return T{};
    }
    // The outcome is a local that ends here, so its value is moved out instead of copied.
    return std::move(*outcome.value);
}

// The counterpart of resultOf for tasks that carry no value: only the error can be checked. It too
// records a failure without stopping the caller.
void finish(QCoro::Task<void> task)
{
    const auto outcome = porlu::test::runTask(std::move(task));
    if (!outcome.ok())
        QTest::qFail(qPrintable(u"task failed: "_qs + outcome.errorText()), __FILE__, __LINE__);
}

// Where a protected key may never appear.
bool mentionsProtectedKey(const QStringList &keys)
{
    // Whole names are compared, case included. Callers pass either a write log, to see what was
    // ever attempted, or the current keys, to see what stayed.
    for (const auto &key : keys) {
        if (key == u"auth_token"_qs || key == u"refresh_token"_qs || key == u"password"_qs)
            return true;
    }
    return false;
}

// JSON text in one canonical form (member order kept), for comparing records.
QString canonical(const QString &json)
{
    // With exceptions turned off, text that is no JSON becomes a discarded value, which dumps to a
    // fixed marker. It therefore differs from every real record, but two unparsable texts compare
    // as equal.
    return QString::fromStdString(Json::parse(json.toStdString(), nullptr, false).dump());
}

// Dumping both sides of a comparison removes differences in white space, while ordered_json still
// tells {"a":1,"b":2} from {"b":2,"a":1}.
QString canonical(const Json &json)
{
    return QString::fromStdString(json.dump());
}

// Reads the raw text from the store and not through the facade, so a test sees what was written.
// An absent record becomes empty text, which matches no expected object.
QString storedUserInfo(const IKeyValueStore &store)
{
    return canonical(store.getString(u"userinfo"_qs).value_or(QString()));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own stores and facade, so none depends on what
// another left behind.
class TestUserPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshInstallation();
    void themeFromStoredFlags_data();
    void themeFromStoredFlags();
    void darkModeChangesAtOnceEvenWhenTheWriteIsRefused();
    void systemThemeFollowsOnlyAKeptWrite_data();
    void systemThemeFollowsOnlyAKeptWrite();
    void currentUserRole_data();
    void currentUserRole();
    void roleFallback_data();
    void roleFallback();
    void emptyRoleFallbackDoesNothing();
    void userInfoSetsCountersAndNotifies();
    void userInfoFailureLeavesCounters_data();
    void userInfoFailureLeavesCounters();
    void userInfoReadsBackUnchanged();
    void sameUserInfoIsNotWrittenAgain();
    void clearUserInfoResetsCounters();
    void cartCount_data();
    void cartCount();
    void unreadCountHasNoLowerBound();
    void rememberedNameDecoding_data();
    void rememberedNameDecoding();
    void emptyEmailIsNotStored();
    void emailWithoutAtIsStored();
    void rememberedNameFailureIsRaised();
    void maskEmail_data();
    void maskEmail();
    void tokensLiveInTheProtectedStore();
    void tokenCopyChangesEvenWhenTheProtectedStoreRefuses();
    void credentialsKeepThePasswordProtected();
    void languageAndNotification();
    void webPushThroughTheInterface_data();
    void webPushThroughTheInterface();
    void profileSignOutKeepsOnlyTheRememberedAddress();
    void typedReadsOfOtherShapesGiveNoValue();
    void settingsStoreSurvivesAReopen();
    void settingsStoreRemovalAndClearSurviveAReopen();
    void settingsFileIsReadableByItsOwnerAlone();
    void aWiderFileAndFolderAreNarrowedWhenOpened();
    void keychainWithoutSecretServiceKeepsTokensInMemoryOnly();
};

// Pins down the default of each getter when both stores are empty. A changed default shows up here
// first.
void TestUserPreferences::freshInstallation()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    // The last two arguments seed the access token and the refresh token held in memory, in that
    // order; the facade starts signed out with neither.
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);

    QCOMPARE(prefs.themeModeCalculated(), ThemeMode::System);
    QCOMPARE(resultOf(prefs.getLanguage()), u"zh-TW"_qs);
    QCOMPARE(prefs.getLanguageSync(), u"zh-TW"_qs);
    QCOMPARE(prefs.getRememberMeStatus(), false);
    QCOMPARE(resultOf(prefs.isWebPushEnabled()), true);
    QCOMPARE(prefs.cartItemCount(), 0);
    QCOMPARE(prefs.totalUnreadCount(), 0);
    QCOMPARE(prefs.getTokenSync(), std::nullopt);
    QCOMPARE(resultOf(prefs.getUserId()), std::nullopt);
    QCOMPARE(resultOf(prefs.getDefaultHomePage()), std::nullopt);
    // With no user record there is still a role, so callers need not handle a missing one.
    QCOMPARE(resultOf(prefs.getCurrentUserRole()), u"USER"_qs);
    // Construction reads and writes nothing else.
    QVERIFY(store.writeLog().isEmpty());
    // The getters above have run by now, so this also shows that reading a default does not store
    // it.
    QVERIFY(secure.writeLog().isEmpty());
}

// The mode comes from two flags: system_theme decides first, and dark_mode counts only when that
// one is off.
void TestUserPreferences::themeFromStoredFlags_data()
{
    QTest::addColumn<StringMap>("stored");
    QTest::addColumn<ThemeMode>("mode");

    QTest::newRow("nothing stored") << QHash<QString, QString>{} << ThemeMode::System;
    // An absent dark flag counts as off, so the result is Light and not System.
    QTest::newRow("system off, dark absent") << QHash<QString, QString>{{"system_theme", "false"}} << ThemeMode::Light;
    QTest::newRow("system off, dark on") << QHash<QString, QString>{{"system_theme", "false"}, {"dark_mode", "true"}}
                                         << ThemeMode::Dark;
    QTest::newRow("system on wins over dark")
        << QHash<QString, QString>{{"system_theme", "true"}, {"dark_mode", "true"}} << ThemeMode::System;
    // Only the exact texts true and false are flags. Were "no" taken as false and "1" as true,
    // this row would give Dark; as neither is readable, it ends like an empty store.
    QTest::newRow("unreadable flags count as absent")
        << QHash<QString, QString>{{"system_theme", "no"}, {"dark_mode", "1"}} << ThemeMode::System;
}

void TestUserPreferences::themeFromStoredFlags()
{
    // The alias is needed here: the comma in QHash<QString, QString> would split the macro's
    // arguments. The type must also be the one given to addColumn.
    QFETCH(const StringMap, stored);
    QFETCH(const ThemeMode, mode);
    MemoryKeyValueStore store(stored);
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QCOMPARE(prefs.themeModeCalculated(), mode);
}

// The dark flag is set in memory whatever becomes of the write. The system theme is stored as off
// beforehand, since otherwise the mode would stay System and hide the change.
void TestUserPreferences::darkModeChangesAtOnceEvenWhenTheWriteIsRefused()
{
    MemoryKeyValueStore store({{"system_theme", "false"}});
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QSignalSpy spy(&prefs, &UserPreferences::changed);

    QVERIFY(resultOf(prefs.setDarkMode(true)));
    QCOMPARE(prefs.themeModeCalculated(), ThemeMode::Dark);
    QCOMPARE(store.getBool(u"dark_mode"_qs), true);
    QCOMPARE(spy.count(), 1);

    // The refused write makes the task answer false, not fail. Mode and getter already follow the
    // new value while the store still holds true, so a facade built again over this store would
    // come up Dark.
    store.setWriteOutcome(WriteOutcome::Refused);
    QCOMPARE(resultOf(prefs.setDarkMode(false)), false);
    QCOMPARE(prefs.themeModeCalculated(), ThemeMode::Light);
    QCOMPARE(resultOf(prefs.getDarkMode()), false);
    QCOMPARE(store.getBool(u"dark_mode"_qs), true);
    // The refused change was announced too, because the visible mode did change.
    QCOMPARE(spy.count(), 2);
}

// The opposite rule to dark mode: memory follows the store here, so a refused write leaves the
// mode as it was and sends no signal.
void TestUserPreferences::systemThemeFollowsOnlyAKeptWrite_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<ThemeMode>("mode");
    QTest::addColumn<int>("notifications");
    // Once the system flag is off and no dark flag is stored, the mode falls to Light.
    QTest::newRow("kept") << false << ThemeMode::Light << 1;
    QTest::newRow("refused") << true << ThemeMode::System << 0;
}

void TestUserPreferences::systemThemeFollowsOnlyAKeptWrite()
{
    QFETCH(const bool, refused);
    QFETCH(const ThemeMode, mode);
    QFETCH(const int, notifications);
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QSignalSpy spy(&prefs, &UserPreferences::changed);
    if (refused)
        store.setWriteOutcome(WriteOutcome::Refused, u"system_theme"_qs);

    QCOMPARE(resultOf(prefs.setSystemTheme(false)), !refused);
    QCOMPARE(prefs.themeModeCalculated(), mode);
    // The getter's answer equals the refused column: it gives true while nothing is stored, and
    // false only once the write was kept.
    QCOMPARE(resultOf(prefs.getSystemTheme()), refused);
    QCOMPARE(spy.count(), notifications);
}

void TestUserPreferences::currentUserRole_data()
{
    // An optional column keeps two cases apart: no userinfo key at all, and a key holding empty
    // text.
    QTest::addColumn<std::optional<QString>>("userinfo");
    QTest::addColumn<QString>("role");

    // The role is returned in upper case whatever the case in the record.
    QTest::newRow("role only, lower case") << std::optional<QString>(R"({"id":1,"role":"seller"})") << "SELLER";
    QTest::newRow("userRole wins over role")
        << std::optional<QString>(R"({"userRole":"ADMIN","role":"USER"})") << "ADMIN";
    // A null member counts as missing, so the search moves on to role instead of stopping at
    // userRole.
    QTest::newRow("null userRole falls to role")
        << std::optional<QString>(R"({"userRole":null,"role":"deliveryer"})") << "DELIVERYER";
    QTest::newRow("neither") << std::optional<QString>(R"({"id":1,"role":null})") << "USER";
    QTest::newRow("no record") << std::optional<QString>() << "USER";
    // Only an object is a user record. The ADMIN inside the list is not picked up, and the default
    // is given.
    QTest::newRow("record is a list") << std::optional<QString>(R"([{"role":"ADMIN"}])") << "USER";
    // Text that cannot be parsed gives the default role too; the getter does not raise.
    QTest::newRow("not JSON") << std::optional<QString>("{role: ADMIN") << "USER";
    QTest::newRow("empty text") << std::optional<QString>("") << "USER";
}

void TestUserPreferences::currentUserRole()
{
    QFETCH(const std::optional<QString>, userinfo);
    QFETCH(const QString, role);
    MemoryKeyValueStore store;
    // Without a record the store stays empty. Otherwise it is replaced before the facade is built
    // over it, so the record is there from the start.
    if (userinfo)
        store = MemoryKeyValueStore({{"userinfo", *userinfo}});
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QCOMPARE(resultOf(prefs.getCurrentUserRole()), role);
}

// A fallback role goes into both members, userRole and role. Anything stored that is not an object
// gives way to a new record with just these two.
void TestUserPreferences::roleFallback_data()
{
    QTest::addColumn<std::optional<QString>>("userinfo");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no record") << std::optional<QString>() << R"({"userRole":"SELLER","role":"SELLER"})";
    QTest::newRow("empty text") << std::optional<QString>("") << R"({"userRole":"SELLER","role":"SELLER"})";
    QTest::newRow("not JSON") << std::optional<QString>("{oops") << R"({"userRole":"SELLER","role":"SELLER"})";
    QTest::newRow("a list") << std::optional<QString>("[1,2]") << R"({"userRole":"SELLER","role":"SELLER"})";
    // role keeps its place and only changes its value, while userRole is appended at the end; the
    // comparison respects that order. The id is 2^53 + 1, which a double cannot hold, so a detour
    // through floating point would show as a changed last digit.
    QTest::newRow("existing record keeps its members")
        << std::optional<QString>(R"({"id":9007199254740993,"role":"USER","avatar":"a.png"})")
        << R"({"id":9007199254740993,"role":"SELLER","avatar":"a.png","userRole":"SELLER"})";
}

void TestUserPreferences::roleFallback()
{
    QFETCH(const std::optional<QString>, userinfo);
    QFETCH(const QString, expected);
    MemoryKeyValueStore store;
    if (userinfo)
        store = MemoryKeyValueStore({{"userinfo", *userinfo}});
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);

    // Given in lower case and expected in upper case, both in the stored text and in the role read
    // back.
    finish(prefs.setUserRoleFallback(u"seller"_qs));
    QCOMPARE(storedUserInfo(store), canonical(expected));
    QCOMPARE(resultOf(prefs.getCurrentUserRole()), u"SELLER"_qs);
}

void TestUserPreferences::emptyRoleFallbackDoesNothing()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // An empty role must not reach the store, where it would otherwise overwrite the role of an
    // existing record.
    finish(prefs.setUserRoleFallback(QString()));
    QVERIFY(store.writeLog().isEmpty());

    // A store that throws is logged, not raised.
    store.setWriteOutcome(WriteOutcome::Throws);
    // finish fails the test on any error, so this line passes only if the store's exception stays
    // inside the facade. Other setters, such as setUserInfo and saveEmail, let it through.
    finish(prefs.setUserRoleFallback(u"ADMIN"_qs));
    QVERIFY(!store.containsKey(u"userinfo"_qs));
}

void TestUserPreferences::userInfoSetsCountersAndNotifies()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QSignalSpy spy(&prefs, &UserPreferences::changed);

    // Both counters come out of the record's own members, and the pair of changes is announced by
    // one signal.
    QVERIFY(resultOf(prefs.setUserInfo(Json::parse(R"({"id":7,"cartItemCount":4,"unreadMessageCount":12})"))));
    QCOMPARE(prefs.cartItemCount(), 4);
    QCOMPARE(prefs.totalUnreadCount(), 12);
    QCOMPARE(spy.count(), 1);

    // Absent or null counts are 0.
    QVERIFY(resultOf(prefs.setUserInfo(Json::parse(R"({"id":7,"unreadMessageCount":null})"))));
    // The 4 and 12 of the first record do not linger: each record sets both counters anew.
    QCOMPARE(prefs.cartItemCount(), 0);
    QCOMPARE(prefs.totalUnreadCount(), 0);
    QCOMPARE(spy.count(), 2);
    // The null is counted as 0 but stored as it came; the record is not tidied up on its way to
    // the store.
    QCOMPARE(storedUserInfo(store), canonical(u"{\"id\":7,\"unreadMessageCount\":null}"_qs));
}

// The two ways a write can go wrong reach the caller differently, as a false result or as an
// exception, yet both must leave counters, observers and store untouched.
void TestUserPreferences::userInfoFailureLeavesCounters_data()
{
    QTest::addColumn<WriteOutcome>("outcome");
    QTest::addColumn<bool>("raises");
    QTest::newRow("refused") << WriteOutcome::Refused << false;
    QTest::newRow("throws") << WriteOutcome::Throws << true;
}

void TestUserPreferences::userInfoFailureLeavesCounters()
{
    QFETCH(const WriteOutcome, outcome);
    QFETCH(const bool, raises);
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // A start value other than 0 and 5 shows whether the counter was kept, reset or taken from the
    // failed record. It is set before the spy exists, so its own signal is not counted.
    prefs.updateCartItemCount(2);
    QSignalSpy spy(&prefs, &UserPreferences::changed);

    store.setWriteOutcome(outcome);
    // runTask is called directly because one row expects an exception, which resultOf would report
    // as a failed test.
    const auto result = porlu::test::runTask(prefs.setUserInfo(Json::parse(R"({"cartItemCount":5})")));
    // Checked first, so that a task that did not come to its end is not mistaken for one that
    // raised.
    QVERIFY(result.finished);
    QCOMPARE(result.failed(), raises);
    if (!raises)
        QCOMPARE(result.value, false);
    QCOMPARE(prefs.cartItemCount(), 2);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!store.containsKey(u"userinfo"_qs));
}

// The record is chosen to show any loss on the way: members out of alphabetical order at both
// levels, an integer beyond the exact range of a double, a whole number written as 12.0, and text
// outside ASCII.
void TestUserPreferences::userInfoReadsBackUnchanged()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    const Json record =
        Json::parse(R"({"zeta":1,"id":9007199254740993,"balance":12.0,"avatar":"貓.png","nested":{"b":1,"a":2}})");
    QVERIFY(resultOf(prefs.setUserInfo(record)));
    const auto read = prefs.getUserInfoSync();
    QVERIFY(read);
    QCOMPARE(canonical(*read), canonical(record)); // order, exact integers and 12.0 kept

    // A record that is no object is not stored.
    QCOMPARE(resultOf(prefs.setUserInfo(Json::array({1, 2}))), false);
    // The refused list has not displaced the earlier record. If there were no record, value_or
    // would give a JSON null, which fails the comparison instead of reading an empty optional.
    QCOMPARE(canonical(prefs.getUserInfoSync().value_or(Json())), canonical(record));
}

// Each profile answer stores the record, and a write syncs the file: an unchanged record is not written again,
// while the counters and the observers follow as for any record.
void TestUserPreferences::sameUserInfoIsNotWrittenAgain()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QSignalSpy spy(&prefs, &UserPreferences::changed);
    const Json record = Json::parse(R"({"id":7,"cartItemCount":4,"unreadMessageCount":2})");
    for (int answer = 0; answer < 5; ++answer)
        QVERIFY(resultOf(prefs.setUserInfo(record)));
    // Five equal records leave a single entry in the write log.
    QCOMPARE(store.writeLog(), QStringList{u"userinfo"_qs});
    // The signal is sent all five times, so skipping the write must not skip the notification.
    QCOMPARE(spy.count(), 5);
    // The counter can move away from the stored record through a local update. Setting the same
    // record again brings it from 0 back to 4, although nothing is written, so the counters must
    // be set before or apart from the comparison with the stored text.
    prefs.updateCartItemCount(0);
    QVERIFY(resultOf(prefs.setUserInfo(record)));
    QCOMPARE(prefs.cartItemCount(), 4);
    QVERIFY(resultOf(prefs.setUserInfo(Json::parse(R"({"id":7,"cartItemCount":5,"unreadMessageCount":2})"))));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(store.writeLog(), (QStringList{u"userinfo"_qs, u"userinfo"_qs}));
    QCOMPARE(prefs.cartItemCount(), 5);
}

void TestUserPreferences::clearUserInfoResetsCounters()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QVERIFY(resultOf(prefs.setUserInfo(Json::parse(R"({"cartItemCount":3,"unreadMessageCount":1})"))));
    // Created after the record was stored, so the count of 1 below belongs to the clearing alone.
    QSignalSpy spy(&prefs, &UserPreferences::changed);

    QVERIFY(resultOf(prefs.clearUserInfo()));
    QCOMPARE(prefs.cartItemCount(), 0);
    QCOMPARE(prefs.totalUnreadCount(), 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(prefs.getUserInfoSync(false), std::nullopt);
}

// The cart count is first raised to at least 0 and then compared with the current value; a signal
// goes out only if they differ.
void TestUserPreferences::cartCount_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("update");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("notified");
    // From 0, an update to -3 becomes 0, which is no change and stays silent. From 5, in the next
    // row, the same update also becomes 0 but is a change and is announced.
    QTest::newRow("negative from zero") << 0 << -3 << 0 << false;
    QTest::newRow("negative from five") << 5 << -3 << 0 << true;
    QTest::newRow("same value") << 5 << 5 << 5 << false;
    QTest::newRow("new value") << 5 << 6 << 6 << true;
}

void TestUserPreferences::cartCount()
{
    QFETCH(const int, initial);
    QFETCH(const int, update);
    QFETCH(const int, expected);
    QFETCH(const bool, notified);
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // Set before the spy is created, so only the second update is counted.
    prefs.updateCartItemCount(initial);
    QSignalSpy spy(&prefs, &UserPreferences::changed);

    prefs.updateCartItemCount(update);
    QCOMPARE(prefs.cartItemCount(), expected);
    QCOMPARE(spy.count(), notified ? 1 : 0);
    QVERIFY(store.writeLog().isEmpty()); // counters are never persisted
}

// Unlike the cart count, this one is taken as given: -2 stays -2. Repeating it changes nothing,
// hence one signal for two updates.
void TestUserPreferences::unreadCountHasNoLowerBound()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QSignalSpy spy(&prefs, &UserPreferences::changed);
    prefs.updateUnreadMessageCount(-2);
    prefs.updateUnreadMessageCount(-2);
    QCOMPARE(prefs.totalUnreadCount(), -2);
    QCOMPARE(spy.count(), 1);
}

// A stored name is decoded only if it begins and ends with a quote and is a valid JSON string; in
// all other cases the text comes back as it is.
void TestUserPreferences::rememberedNameDecoding_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<std::optional<QString>>("read");

    using Opt = std::optional<QString>;
    QTest::newRow("absent") << Opt() << Opt();
    QTest::newRow("empty") << Opt("") << Opt("");
    QTest::newRow("plain") << Opt("alice") << Opt("alice");
    QTest::newRow("wrapped in quotes") << Opt(R"("alice")") << Opt("alice");
    QTest::newRow("only begins with a quote") << Opt(R"("alice)") << Opt(R"("alice)");
    QTest::newRow("only ends with a quote") << Opt(R"(alice")") << Opt(R"(alice")");
    QTest::newRow("escapes decoded") << Opt(R"("a\u0042\"c")") << Opt(R"(aB"c)");
    // Quotes at both ends are not enough: the inner unescaped quote makes it invalid JSON, and the
    // text is kept with all its quotes.
    QTest::newRow("quoted but not JSON") << Opt(R"("a"b")") << Opt(R"("a"b")");
    // One character is both the first and the last here, so a check of both ends alone would take
    // it for a quoted string.
    QTest::newRow("a lone quote") << Opt(R"(")") << Opt(R"(")");
    // An empty name that is present, not an absent one.
    QTest::newRow("empty JSON text") << Opt(R"("")") << Opt("");
}

void TestUserPreferences::rememberedNameDecoding()
{
    QFETCH(const std::optional<QString>, stored);
    QFETCH(const std::optional<QString>, read);
    // The same text goes under both keys, because the user name and the address are expected to
    // decode alike. An absent row leaves the store without either.
    QHash<QString, QString> values;
    if (stored)
        values = {{"last_username", *stored}, {"saved_email", *stored}};
    MemoryKeyValueStore store(values);
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QCOMPARE(resultOf(prefs.getLastUsername()), read);
    QCOMPARE(resultOf(prefs.getSavedEmail()), read);
}

void TestUserPreferences::emptyEmailIsNotStored()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // The task must complete without an error; its value is deliberately left unchecked, as is
    // that of the name below.
    const auto email = porlu::test::runTask(prefs.saveEmail(QString()));
    QVERIFY(email.ok());
    const auto name = porlu::test::runTask(prefs.saveLastUsername(QString()));
    QVERIFY(name.ok());
    QVERIFY(store.writeLog().isEmpty());
    // Nothing was stored, so the getter gives no value, not an empty address.
    QCOMPARE(resultOf(prefs.getSavedEmail()), std::nullopt);
}

void TestUserPreferences::emailWithoutAtIsStored()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // The address is not checked for its form, and the next save simply replaces it.
    QVERIFY(resultOf(prefs.saveEmail(u"not-an-address"_qs)));
    QVERIFY(resultOf(prefs.saveEmail(u"bob@example.com"_qs)));
    QCOMPARE(resultOf(prefs.getSavedEmail()), u"bob@example.com"_qs);
    QVERIFY(resultOf(prefs.saveLastUsername(u"bob"_qs)));
    QCOMPARE(resultOf(prefs.getLastUsername()), u"bob"_qs);

    // A refused write completes normally and reports it.
    store.setWriteOutcome(WriteOutcome::Refused);
    const auto refused = porlu::test::runTask(prefs.saveEmail(u"carol@example.com"_qs));
    QVERIFY(refused.ok());
    QCOMPARE(refused.value, false);
    // The getter still gives the stored address: a refused one is not held in memory, unlike a
    // refused dark mode.
    QCOMPARE(resultOf(prefs.getSavedEmail()), u"bob@example.com"_qs);
}

// When the store throws, the caller of each of these three setters gets the exception itself, with
// its type kept, and must handle it.
void TestUserPreferences::rememberedNameFailureIsRaised()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    store.setWriteOutcome(WriteOutcome::Throws);
    QVERIFY(porlu::test::runTask(prefs.saveEmail(u"a@b.c"_qs)).failedWith<std::runtime_error>());
    QVERIFY(porlu::test::runTask(prefs.saveLastUsername(u"a"_qs)).failedWith<std::runtime_error>());
    QVERIFY(porlu::test::runTask(prefs.saveCredentials(u"a"_qs, u"pw"_qs)).failedWith<std::runtime_error>());
}

// What stands up to and including the first at sign is kept, and all after it becomes three stars.
void TestUserPreferences::maskEmail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("masked");
    QTest::newRow("plain") << "alice@example.com"
                           << "alice@***";
    // Cutting at the last at sign would give a@b@***, and so reveal part of what follows the first
    // one.
    QTest::newRow("two ats") << "a@b@c"
                             << "a@***";
    QTest::newRow("starts with at") << "@host"
                                    << "@***";
    // Without an at sign there is nothing to tell the name from the rest, so the whole text is
    // hidden.
    QTest::newRow("no at") << "alice"
                           << "***";
}

void TestUserPreferences::maskEmail()
{
    QFETCH(const QString, address);
    QFETCH(const QString, masked);
    QCOMPARE(UserPreferences::maskEmail(address), masked);
}

void TestUserPreferences::tokensLiveInTheProtectedStore()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure({{"auth_token", "old-access"}, {"refresh_token", "old-refresh"}});
    // The tokens are handed over as well as stored, because the synchronous getter answers from
    // memory and cannot wait for the protected store.
    UserPreferences prefs(store, secure, u"old-access"_qs, u"old-refresh"_qs);
    QCOMPARE(prefs.getTokenSync(), u"old-access"_qs);
    QCOMPARE(resultOf(prefs.getRefreshToken()), u"old-refresh"_qs);

    QVERIFY(resultOf(prefs.setToken(u"access"_qs)));
    QVERIFY(resultOf(prefs.setRefreshToken(u"refresh"_qs)));
    QCOMPARE(prefs.getTokenSync(), u"access"_qs);
    QCOMPARE(resultOf(prefs.getToken()), u"access"_qs);
    QCOMPARE(secure.value(u"auth_token"_qs), u"access"_qs);
    QCOMPARE(secure.value(u"refresh_token"_qs), u"refresh"_qs);

    // Clearing the refresh token leaves the access token alone; the reverse does not hold, as
    // clearToken below drops both.
    QVERIFY(resultOf(prefs.clearRefreshToken()));
    QCOMPARE(resultOf(prefs.getRefreshToken()), std::nullopt);
    QCOMPARE(prefs.getTokenSync(), u"access"_qs);
    // Set again so that clearToken has two tokens to remove.
    QVERIFY(resultOf(prefs.setRefreshToken(u"refresh2"_qs)));

    QVERIFY(resultOf(prefs.clearToken()));
    QCOMPARE(prefs.getTokenSync(), std::nullopt);
    QCOMPARE(resultOf(prefs.getRefreshToken()), std::nullopt);
    QVERIFY(!secure.contains(u"auth_token"_qs));
    QVERIFY(!secure.contains(u"refresh_token"_qs));
    // Removals are logged like writes. The last two entries show the order, the access token first
    // and the refresh token after it.
    QCOMPARE(secure.writeLog().mid(secure.writeLog().size() - 2), QStringList({u"auth_token"_qs, u"refresh_token"_qs}));

    // The log shows that no token passed through the plain store even for a moment, and the keys
    // show that none is left there.
    QVERIFY(store.writeLog().isEmpty());
    QVERIFY(store.keys().isEmpty());
}

void TestUserPreferences::tokenCopyChangesEvenWhenTheProtectedStoreRefuses()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    secure.setRefuseWrites(true);
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // A refusal is reported as false, yet the token can be used from memory for as long as this
    // facade lives.
    QCOMPARE(resultOf(prefs.setToken(u"access"_qs)), false);
    QCOMPARE(prefs.getTokenSync(), u"access"_qs);
    QVERIFY(!secure.contains(u"auth_token"_qs));
    QVERIFY(!mentionsProtectedKey(store.writeLog()));
}

void TestUserPreferences::credentialsKeepThePasswordProtected()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QVERIFY(resultOf(prefs.saveCredentials(u"alice"_qs, u"s3cret"_qs)));

    // The logs give the exact split and order: the name and the flag go to the plain store, and
    // the password alone to the protected one.
    QCOMPARE(store.writeLog(), QStringList({u"username"_qs, u"rememberMe"_qs}));
    QCOMPARE(secure.writeLog(), QStringList({u"password"_qs}));
    // Looks at the values as well, since the password could have been stored under a
    // harmless-looking key.
    for (const auto &key : store.keys())
        QVERIFY2(store.getString(key) != u"s3cret"_qs, qPrintable(key));
    QCOMPARE(prefs.getSavedUsername(), u"alice"_qs);
    QCOMPARE(resultOf(prefs.getSavedPassword()), u"s3cret"_qs);
    QCOMPARE(prefs.getRememberMeStatus(), true);

    // Without a protected store to keep it, the password is simply not remembered.
    MemoryKeyValueStore otherStore;
    MemorySecureStore refusing;
    refusing.setRefuseWrites(true);
    UserPreferences other(otherStore, refusing, std::nullopt, std::nullopt);
    // The result covers the whole set, so a refused password makes it false.
    QCOMPARE(resultOf(other.saveCredentials(u"alice"_qs, u"s3cret"_qs)), false);
    QCOMPARE(resultOf(other.getSavedPassword()), std::nullopt);
    QVERIFY(!mentionsProtectedKey(otherStore.keys()));
}

void TestUserPreferences::languageAndNotification()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QSignalSpy spy(&prefs, &UserPreferences::changed);
    QVERIFY(resultOf(prefs.setLanguage(u"th-TH"_qs)));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(prefs.getLanguageSync(), u"th-TH"_qs);
    QVERIFY(resultOf(prefs.setLanguage(u"xx"_qs))); // stored as given
    QCOMPARE(resultOf(prefs.getLanguage()), u"xx"_qs);
}

// Push counts as on unless the store clearly says false; an unreadable text such as maybe is
// treated like an absent one.
void TestUserPreferences::webPushThroughTheInterface_data()
{
    QTest::addColumn<StringMap>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("absent") << QHash<QString, QString>{} << true;
    QTest::newRow("off") << QHash<QString, QString>{{"webpush_enabled", "false"}} << false;
    QTest::newRow("unreadable") << QHash<QString, QString>{{"webpush_enabled", "maybe"}} << true;
}

void TestUserPreferences::webPushThroughTheInterface()
{
    QFETCH(const StringMap, stored);
    QFETCH(const bool, enabled);
    MemoryKeyValueStore store(stored);
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // The call goes through the base type, the way code that knows only the interface makes it.
    IUserPreferences &iface = prefs;
    QCOMPARE(resultOf(iface.isWebPushEnabled()), enabled);
}

void TestUserPreferences::profileSignOutKeepsOnlyTheRememberedAddress()
{
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    // Needed for the check of the mode further down: while the system theme is on, the dark flag
    // would not show.
    QVERIFY(resultOf(prefs.setSystemTheme(false)));
    QVERIFY(resultOf(prefs.setDarkMode(true)));
    QVERIFY(resultOf(prefs.setLanguage(u"en-US"_qs)));
    QVERIFY(resultOf(prefs.saveEmail(u"bob@example.com"_qs)));
    QVERIFY(resultOf(prefs.saveLastUsername(u"bob"_qs)));
    QVERIFY(resultOf(prefs.saveCredentials(u"bob"_qs, u"pw"_qs)));

    // What the profile page's sign-out does with the store.
    const auto email = store.getString(u"saved_email"_qs);
    const auto last = store.getString(u"last_username"_qs);
    // This empties the store directly, without the facade knowing, so the two values to keep must
    // have been read before it.
    QVERIFY(resultOf(store.clear()));
    QVERIFY(resultOf(store.setString(u"saved_email"_qs, *email)));
    QVERIFY(resultOf(store.setString(u"last_username"_qs, *last)));
    QVERIFY(resultOf(prefs.clearUserInfo()));

    QCOMPARE(prefs.themeModeCalculated(), ThemeMode::Dark); // in memory until the restart
    // The remembered flag and name follow the emptied store at once, whereas the theme above comes
    // from the facade's own copy.
    QCOMPARE(prefs.getRememberMeStatus(), false);
    QCOMPARE(prefs.getSavedUsername(), std::nullopt);
    QCOMPARE(resultOf(prefs.getSavedEmail()), u"bob@example.com"_qs);
    QCOMPARE(resultOf(prefs.getLastUsername()), u"bob"_qs);

    // A new facade over the same stores stands for a restart: it reads the flags afresh, finds
    // none and returns to the defaults.
    UserPreferences restarted(store, secure, std::nullopt, std::nullopt);
    QCOMPARE(restarted.themeModeCalculated(), ThemeMode::System);
    QCOMPARE(restarted.getLanguageSync(), u"zh-TW"_qs);
}

void TestUserPreferences::typedReadsOfOtherShapesGiveNoValue()
{
    // Each value is close to its type but not of it: digits followed by letters, a flag in
    // capitals, a list with a number in it, and plain text.
    MemoryKeyValueStore store({{"user_id", "12abc"}, {"flag", "TRUE"}, {"list", R"(["a",1])"}, {"text", "x"}});
    // The number must fill the whole text; 12abc does not read as 12.
    QCOMPARE(store.getInt(u"user_id"_qs), std::nullopt);
    QCOMPARE(store.getBool(u"flag"_qs), std::nullopt);
    // One member that is no string makes the whole list unreadable; the "a" is not returned by
    // itself.
    QCOMPARE(store.getStringList(u"list"_qs), std::nullopt);
    QCOMPARE(store.getStringList(u"text"_qs), std::nullopt);
    QCOMPARE(store.getDouble(u"text"_qs), std::nullopt);
    // An empty key is refused with false and raises nothing.
    QCOMPARE(resultOf(store.setString(QString(), u"v"_qs)), false);

    MemorySecureStore secure;
    UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
    QCOMPARE(resultOf(prefs.getUserId()), std::nullopt);
}

void TestUserPreferences::settingsStoreSurvivesAReopen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"preferences.ini"_qs);
    // The comma, semicolon, quotes, line break and equals sign can each have a meaning in an INI
    // file. The last two characters lie outside ASCII, and the final one takes two UTF-16 units.
    const QString awkward = u"@start, comma; \"quote\"\nline=2 貓 🐱"_qs;
    {
        // The inner scope destroys this store before the file is opened again, so what is read
        // later comes from the file and not from a live object.
        SettingsKeyValueStore store(path);
        MemorySecureStore secure;
        UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
        QVERIFY(resultOf(prefs.setSystemTheme(false)));
        QVERIFY(resultOf(prefs.setDarkMode(true)));
        QVERIFY(resultOf(prefs.setUserId(9007199254740993)));
        QVERIFY(resultOf(prefs.setLanguage(u"en-US"_qs)));
        QVERIFY(resultOf(prefs.saveLastUsername(awkward)));
        QVERIFY(resultOf(prefs.saveCredentials(u"alice"_qs, u"s3cret"_qs)));
        QVERIFY(resultOf(store.setDouble(u"latitude"_qs, 25.0339639)));
        // An element with a comma in it and an empty element: joining the list with commas would
        // give back four parts instead of three.
        QVERIFY(resultOf(store.setStringList(u"search_history"_qs, {u"a, b"_qs, QString(), u"c"_qs})));
        // An empty list must come back as a list without elements, which differs from no value.
        QVERIFY(resultOf(store.setStringList(u"empty_list"_qs, {})));
    }
    SettingsKeyValueStore reopened(path);
    // A fresh protected store, so that only the settings file carries anything over.
    MemorySecureStore secure;
    UserPreferences prefs(reopened, secure, std::nullopt, std::nullopt);
    // Dark needs both flags to have survived; had the system flag been lost, this would be System.
    QCOMPARE(prefs.themeModeCalculated(), ThemeMode::Dark);
    QCOMPARE(resultOf(prefs.getUserId()), 9007199254740993);
    QCOMPARE(prefs.getLanguageSync(), u"en-US"_qs);
    QCOMPARE(resultOf(prefs.getLastUsername()), awkward);
    QCOMPARE(prefs.getRememberMeStatus(), true);
    QCOMPARE(reopened.getDouble(u"latitude"_qs), 25.0339639);
    QCOMPARE(reopened.getStringList(u"search_history"_qs), QStringList({u"a, b"_qs, QString(), u"c"_qs}));
    QCOMPARE(reopened.getStringList(u"empty_list"_qs), QStringList());

    // The password never reaches the file.
    QFile file(path);
    // The raw bytes are searched, both for the password itself and for the name of its key.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    QVERIFY(!contents.contains("s3cret"));
    QVERIFY(!contents.contains("password"));
}

void TestUserPreferences::settingsStoreRemovalAndClearSurviveAReopen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder sub does not exist yet, so the first write succeeds only if the store creates it.
    const QString path = dir.filePath(u"sub/preferences.ini"_qs);
    {
        SettingsKeyValueStore store(path);
        QVERIFY(resultOf(store.setString(u"a"_qs, u"1"_qs)));
        QVERIFY(resultOf(store.setString(u"b"_qs, u"2"_qs)));
        QVERIFY(resultOf(store.remove(u"a"_qs)));
    }
    {
        // A second store on the same path shows that the removal of a reached the file, and a
        // third below shows the same for the clearing.
        SettingsKeyValueStore store(path);
        QCOMPARE(store.keys(), QStringList({u"b"_qs}));
        QVERIFY(resultOf(store.clear()));
        QVERIFY(store.keys().isEmpty());
    }
    SettingsKeyValueStore store(path);
    QVERIFY(store.keys().isEmpty());

    // A file that cannot be written (a folder stands in its place) reports the refusal, keeps the
    // old value and does not write the refused one later with another change.
    const QString blockedPath = dir.filePath(u"blocked.ini"_qs);
    {
        QFile seed(blockedPath);
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write("c=1\n");
    }
    // Opened while the file is still readable, so the store knows c=1 before a folder takes the
    // file's place and makes writing impossible.
    SettingsKeyValueStore blocked(blockedPath);
    QVERIFY(QFile::remove(blockedPath));
    QVERIFY(QDir(dir.path()).mkdir(u"blocked.ini"_qs));
    QCOMPARE(resultOf(blocked.setString(u"c"_qs, u"3"_qs)), false);
    // The refused 3 has been rolled back in memory too, so the getter does not show a value that
    // was not kept. The refused clear below must leave the key in the same way.
    QCOMPARE(blocked.getString(u"c"_qs), u"1"_qs);
    QCOMPARE(resultOf(blocked.clear()), false);
    QCOMPARE(blocked.keys(), QStringList({u"c"_qs}));
    // With the folder gone the path can be written again, and the same store object recovers
    // without being reopened.
    QVERIFY(QDir(blockedPath).removeRecursively());
    QVERIFY(resultOf(blocked.setString(u"d"_qs, u"4"_qs)));
    // The file was replaced meanwhile, so it holds the later change only, not the refused one.
    SettingsKeyValueStore reread(blockedPath);
    QCOMPARE(reread.keys(), QStringList({u"d"_qs}));
}

// Under the usual umask a new file would be 0644: the profile record in it is the owner's alone, in a folder
// only the owner opens; a file left wider by an older version is narrowed at the next write.
void TestUserPreferences::settingsFileIsReadableByItsOwnerAlone()
{
    // Covers the group and other bits only. Qt also reports bits for the current user, which would
    // get in the way of a comparison with all permissions.
    constexpr QFileDevice::Permissions othersBits = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"config/preferences.ini"_qs);
    {
        SettingsKeyValueStore store(path);
        // Opening the store creates no file; the first write does, and that is the moment when the
        // permissions must be right.
        QVERIFY(!QFileInfo::exists(path));
        MemorySecureStore secure;
        UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
        QVERIFY(resultOf(prefs.setUserInfo(nlohmann::ordered_json{{"email", "a@example.com"}, {"balance", 12.5}})));
    }
    const QFileInfo file(path);
    QVERIFY(file.isFile());
    QCOMPARE(file.permissions() & othersBits, QFileDevice::Permissions());
    QVERIFY(file.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QFileInfo folder(file.absolutePath());
    QCOMPARE(folder.permissions() & othersBits, QFileDevice::Permissions());
    // The owner needs the execute bit on the folder, without which the file inside could not be
    // reached.
    QVERIFY(folder.permissions().testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // Widens the file to 0644 while no store has it open.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ReadOther));
    SettingsKeyValueStore reopened(path);
    QVERIFY(resultOf(reopened.setString(u"language"_qs, u"th"_qs)));
    // Looked at after opening and writing together; the next test checks the opening by itself.
    QCOMPARE(QFileInfo(path).permissions() & othersBits, QFileDevice::Permissions());
    QCOMPARE(SettingsKeyValueStore(path).getString(u"language"_qs), u"th"_qs);
}

// A file and folder left readable by others (an older version, a copy by hand) are 0600 and 0700 as soon as the
// store is opened, before any write, and what the file held is read as before.
void TestUserPreferences::aWiderFileAndFolderAreNarrowedWhenOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"config"_qs);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/preferences.ini"_qs;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The General heading is the INI section for keys without a group, so the entry is read as
        // plain language.
        file.write("[General]\nlanguage=th\n");
    }
    const QFileDevice::Permissions wide =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(path, wide));
    // The added execute bits make the folder 0755, while the file stays at 0644.
    QVERIFY(
        QFile::setPermissions(folder, wide | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    const SettingsKeyValueStore store(path);
    // On Unix Qt reports the current user's rights beside the owner's. Those bits are masked out,
    // as they would otherwise make the comparison with the plain 0600 set fail.
    QCOMPARE(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(QFileInfo(folder).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Narrowing the permissions has not cost the file its contents.
    QCOMPARE(store.getString(u"language"_qs), u"th"_qs);
}

void TestUserPreferences::keychainWithoutSecretServiceKeepsTokensInMemoryOnly()
{
#ifndef Q_OS_LINUX
    QSKIP("checks a Linux machine without a secret service");
#endif
    // Without a session bus (and no display to start one on) no secret service can answer.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("a session bus may be present; this checks the machine without a secret service");
    // Must come before the path is asked for: test mode moves the standard locations to a separate
    // folder. Without it the removal below would delete the user's real configuration.
    QStandardPaths::setTestModeEnabled(true);
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir(configDir).removeRecursively();

    // The names in the list are those that must not be held in memory alone; the password below is
    // refused for that reason, while the token is accepted.
    KeychainSecureStore secure(u"PorluMarketTest"_qs, {u"password"_qs});
    QCOMPARE(resultOf(secure.read(u"auth_token"_qs)), std::nullopt);
    // Asked after the first read, by which time the store has had to turn to the service and go
    // without it.
    QVERIFY(secure.isMemoryOnly());
    // True although nothing outlives the process: for a token, being held in memory counts as
    // kept.
    QVERIFY(resultOf(secure.write(u"auth_token"_qs, u"access"_qs)));
    QCOMPARE(resultOf(secure.read(u"auth_token"_qs)), u"access"_qs);
    // The password would be gone at the next start, so the store says false instead of pretending
    // to remember it, and the read after it finds nothing.
    QCOMPARE(resultOf(secure.write(u"password"_qs, u"s3cret"_qs)), false);
    QCOMPARE(resultOf(secure.read(u"password"_qs)), std::nullopt);
    QVERIFY(resultOf(secure.remove(u"auth_token"_qs)));
    QCOMPARE(resultOf(secure.read(u"auth_token"_qs)), std::nullopt);

    // No plain fallback file appeared.
    const QStringList written = QDir(configDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The configuration folder was removed at the start, so any entry found here was written by
    // this test; the message names it.
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u", "_qs)));
}

// Needs no display, which fits the keychain test, as that one runs only where DISPLAY is empty.
QTEST_GUILESS_MAIN(TestUserPreferences)
#include "tst_user_preferences.moc"
