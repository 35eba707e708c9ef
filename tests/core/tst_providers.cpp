/*
 * Checks the language and avatar providers against preferences held in memory, so a case can seed
 * stored values, read them back or make a write throw. Cases that need a provider build their own
 * stores around it and run its coroutines to the end through one shared helper. The language cases
 * go from the option list and the provider to the dialog and button that drive it. The avatar
 * cases go from parsing an update event to the provider's value, its signals and the user record.
 * That record, stored under "userinfo", seeds the provider and is rewritten from the profile that
 * a fake sign-in service returns.
 */
#include "core/auth/auth_interfaces.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/errors.h"

#include "coro_test.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

using namespace porlu::core;
using porlu::api::Json;

using StringMap = QHash<QString, QString>;
using WriteOutcome = MemoryKeyValueStore::WriteOutcome;

#include "test_metatypes.h"

namespace {

struct ProvidersPreferences {
    // With no values the store starts empty, which the language cases use as a fresh installation.
    explicit ProvidersPreferences(const StringMap &values = {})
        : store(values)
        , prefs(store, secure, std::nullopt, std::nullopt)
    {}
    // The declaration order matters: members are built from top to bottom, so both stores exist
    // before prefs is constructed on them, and prefs is destroyed before they are.
    MemoryKeyValueStore store;
    MemorySecureStore secure;
    UserPreferences prefs;
};

// The sign-in service as the avatar provider sees it: a canned profile, or a failure.
class FakeAuthService : public IAuthService
{
public:
    // Left empty, this stands for a signed-out user: the call succeeds but brings no record.
    std::optional<porlu::api::UserInfo> profile;
    bool fails = false;
    int profileCalls = 0;
    // Holds one entry per call, in order. Comparing it with {false} therefore proves two things at
    // once: a single request was made, and it did not ask for a forced refresh.
    QList<bool> forceRefreshArguments;

    QCoro::Task<> logout() override { co_return; }

    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool forceRefresh) override
    {
        // Counted before the throw, so a request that fails still shows up.
        // updateAvatarSwallowsProfileFailure() depends on that to see one call.
        ++profileCalls;
        forceRefreshArguments.append(forceRefresh);
        if (fails)
            throw std::runtime_error("profile service unavailable");
        // A copy: g++ 12 moves from a member named in co_return.
        std::optional<porlu::api::UserInfo> answer = profile;
        co_return answer;
    }
};

// Runs a task that has no result and fails the case if it hangs or throws. The check macros return
// from this helper only, so after a failure the calling case still goes on with its next lines.
void providersFinish(QCoro::Task<> task)
{
    const auto outcome = porlu::test::runTask(std::move(task));
    QVERIFY2(outcome.finished, "task did not finish");
    QVERIFY2(!outcome.failed(), qPrintable(outcome.errorText()));
}

// The text goes into the store unparsed, so a case can seed records that a real profile would not
// give, such as one without an id or with a number as its avatar.
StringMap withUserInfo(const char *json)
{
    return {{u"userinfo"_qs, QString::fromUtf8(json)}};
}

// Fills id and username as well as the avatar. The seeded records of the refresh cases hold an
// avatar alone, so comparing whole dumps shows that the record was replaced, not just patched in
// one member.
porlu::api::UserInfo userWithAvatar(const QString &avatar)
{
    porlu::api::UserInfo info;
    info.id = 42;
    info.username = u"alice"_qs;
    info.avatar = avatar;
    return info;
}

} // namespace

// QtTest runs the private slots as cases in the order declared here, after initTestCase(). A slot
// ending in _data supplies the rows for the slot of the same name without the ending, so the two
// must be renamed together.
class TestProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    // Language
    void supportedLanguagesInOrder();
    void languageOptionEqualityAndText();
    void freshInstallationIsTraditionalChinese();
    void storedLanguageIsLoadedAtConstruction();
    void setLanguage_data();
    void setLanguage();
    void failedLanguageWriteRestoresStoredCode();
    void localizedLanguageName_data();
    void localizedLanguageName();
    void languageDialogMarksCurrentAndShowsCodes();
    void languageDialogChoosingSetsAndCloses();
    void languageDialogCancelLeavesLanguage();
    void languageButtonOpensDialog();

    // Avatar
    void avatarEventFromJson();
    void avatarEventTimestampFallsBackToNow_data();
    void avatarEventTimestampFallsBackToNow();
    void avatarEventRejectsWrongTypes_data();
    void avatarEventRejectsWrongTypes();
    void initializeReadsCachedAvatar_data();
    void initializeReadsCachedAvatar();
    void initializeTwiceLoadsOnce();
    void busEventUpdatesAvatarAndRefreshesRecord();
    void busEventWithoutNewAvatarChangesNothing_data();
    void busEventWithoutNewAvatarChangesNothing();
    void updateAvatarStoresFreshRecord();
    void updateAvatarSwallowsProfileFailure();
    void updateAvatarWithoutAuthServiceSkipsRefresh();
    void clearAvatar();
    void userSwitch_data();
    void userSwitch();
    void disposeClosesTheUpdateStream();
};

void TestProviders::initTestCase()
{
    // The spies keep each emitted event as a QVariant, and the avatar cases read it back by type,
    // so the type is registered before the first spy exists.
    qRegisterMetaType<AvatarUpdateEvent>();
    // Expected names such as "Thai" and "Traditional Chinese" are the English texts, so the locale
    // is fixed instead of being taken from the machine.
    porlu::l10n::LocalizationsScope::instance().setLocale(u"en");
}

// ---- language ------------------------------------------------------------------------------------

void TestProviders::supportedLanguagesInOrder()
{
    // The order is part of the contract, as the dialog has to list its options the same way. The
    // display names are each written in their own language, unlike the translated names from
    // getLocalizedLanguageName().
    const QList<LanguageOption> options = LanguageProvider::supportedLanguages();
    QCOMPARE(options.size(), 4);
    QCOMPARE(options[0].code, u"zh-TW"_qs);
    QCOMPARE(options[0].displayName, u"繁體中文"_qs);
    QCOMPARE(options[0].locale, QLocale(QLocale::Chinese, QLocale::Taiwan));
    QCOMPARE(options[1].code, u"zh-CN"_qs);
    QCOMPARE(options[1].displayName, u"简体中文"_qs);
    QCOMPARE(options[1].locale, QLocale(QLocale::Chinese, QLocale::China));
    QCOMPARE(options[2].code, u"th-TH"_qs);
    QCOMPARE(options[2].displayName, u"ไทย"_qs);
    QCOMPARE(options[2].locale, QLocale(QLocale::Thai, QLocale::Thailand));
    QCOMPARE(options[3].code, u"en-US"_qs);
    QCOMPARE(options[3].displayName, u"English"_qs);
    QCOMPARE(options[3].locale, QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestProviders::languageOptionEqualityAndText()
{
    // Only the code decides equality. The second option differs from the first in name and locale
    // yet is equal; the third shares both with the first and differs by code alone. The hashes of
    // equal options must match, or hashed containers would treat them as two.
    const LanguageOption a{u"en-US"_qs, u"English"_qs, QLocale(QLocale::English, QLocale::UnitedStates)};
    const LanguageOption sameCode{u"en-US"_qs, u"Anglais"_qs, QLocale(QLocale::French)};
    const LanguageOption other{u"th-TH"_qs, u"English"_qs, QLocale(QLocale::English, QLocale::UnitedStates)};
    QVERIFY(a == sameCode);
    QVERIFY(!(a == other));
    QCOMPARE(qHash(a), qHash(sameCode));
    QCOMPARE(a.toString(), u"LanguageOption(code: en-US, displayName: English)"_qs);
}

void TestProviders::freshInstallationIsTraditionalChinese()
{
    ProvidersPreferences p;
    LanguageProvider provider(p.prefs);
    // Read before any event is processed: the default has to be there as soon as the provider is
    // built, not only once the stored value has been looked up.
    QCOMPARE(provider.currentLocale(), QLocale(QLocale::Chinese, QLocale::Taiwan));
    QCoreApplication::processEvents();
    QCOMPARE(provider.currentCode(), u"zh-TW"_qs);
    QCOMPARE(provider.currentLocale(), QLocale(QLocale::Chinese, QLocale::Taiwan));
    QVERIFY(provider.isLanguage(u"zh-TW"_qs));
    // Falling back to the default must not store it; an empty log shows that the installation
    // still has no language chosen.
    QVERIFY(p.store.writeLog().isEmpty());
}

void TestProviders::storedLanguageIsLoadedAtConstruction()
{
    ProvidersPreferences p({{u"language"_qs, u"th-TH"_qs}});
    LanguageProvider provider(p.prefs);
    // The stored code may arrive only after the event loop has run, so this waits for it instead
    // of reading it straight after construction.
    QTRY_COMPARE(provider.currentCode(), u"th-TH"_qs);
    QCOMPARE(provider.currentLocale(), QLocale(QLocale::Thai, QLocale::Thailand));
    QVERIFY(!provider.isLanguage(u"zh-TW"_qs));
}

void TestProviders::setLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("name");

    QTest::newRow("English") << u"en-US"_qs << QLocale(QLocale::English, QLocale::UnitedStates) << u"English"_qs;
    QTest::newRow("Simplified Chinese") << u"zh-CN"_qs << QLocale(QLocale::Chinese, QLocale::China)
                                        << u"Simplified Chinese"_qs;
    QTest::newRow("Thai") << u"th-TH"_qs << QLocale(QLocale::Thai, QLocale::Thailand) << u"Thai"_qs;
    // An unknown code is stored and reported as given, while locale and name fall back: fr-FR
    // stays the current code, but the locale is Chinese/Taiwan and the name is "Traditional
    // Chinese".
    QTest::newRow("unknown code is kept")
        << u"fr-FR"_qs << QLocale(QLocale::Chinese, QLocale::Taiwan) << u"Traditional Chinese"_qs;
}

void TestProviders::setLanguage()
{
    QFETCH(QString, code);
    QFETCH(QLocale, locale);
    QFETCH(QString, name);

    ProvidersPreferences p;
    LanguageProvider provider(p.prefs);
    QSignalSpy changed(&provider, &LanguageProvider::changed);
    QSignalSpy prefsChanged(&p.prefs, &UserPreferences::changed);

    providersFinish(provider.setLanguage(code));

    QCOMPARE(p.store.getString(u"language"_qs), std::optional<QString>(code));
    QCOMPARE(provider.currentCode(), code);
    QVERIFY(provider.isLanguage(code));
    QCOMPARE(provider.currentLocale(), locale);
    QCOMPARE(LanguageProvider::getLocalizedLanguageName(code), name);
    // One signal is due in the fr-FR row too, although its locale equals the one before the call:
    // the signal follows the code, not the locale.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(prefsChanged.count(), 1);
}

void TestProviders::failedLanguageWriteRestoresStoredCode()
{
    ProvidersPreferences p({{u"language"_qs, u"th-TH"_qs}});
    LanguageProvider provider(p.prefs);
    // The load has to be over before the spy is created, or its own change could be counted with
    // the one caused by the failed write.
    QTRY_COMPARE(provider.currentCode(), u"th-TH"_qs);
    p.store.setWriteOutcome(WriteOutcome::Throws, u"language"_qs);
    QSignalSpy changed(&provider, &LanguageProvider::changed);

    // The helper also checks that no exception leaves setLanguage(), so the failed write has to be
    // handled inside it. The provider then goes back to the stored th-TH, not to the default
    // zh-TW, and reports one change.
    providersFinish(provider.setLanguage(u"en-US"_qs));

    QCOMPARE(provider.currentCode(), u"th-TH"_qs);
    QCOMPARE(changed.count(), 1);
}

void TestProviders::localizedLanguageName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("zh-TW") << u"zh-TW"_qs << u"Traditional Chinese"_qs;
    QTest::newRow("zh-CN") << u"zh-CN"_qs << u"Simplified Chinese"_qs;
    QTest::newRow("th-TH") << u"th-TH"_qs << u"Thai"_qs;
    QTest::newRow("en-US") << u"en-US"_qs << u"English"_qs;
    QTest::newRow("empty") << QString() << u"Traditional Chinese"_qs;
    // Codes are matched exactly: en_US is not read as en-US and gets the default name, just as the
    // empty code does.
    QTest::newRow("underscore form is another code") << u"en_US"_qs << u"Traditional Chinese"_qs;
}

void TestProviders::localizedLanguageName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(LanguageProvider::getLocalizedLanguageName(code), name);
}

void TestProviders::languageDialogMarksCurrentAndShowsCodes()
{
    ProvidersPreferences p({{u"language"_qs, u"en-US"_qs}});
    LanguageProvider provider(p.prefs);
    QTRY_COMPARE(provider.currentCode(), u"en-US"_qs);
    LanguageSwitchDialog dialog(provider);

    QCOMPARE(dialog.findChild<QLabel *>(u"languageDialogTitle"_qs)->text(), porlu::l10n::catalogue().selectLanguage());
    QStringList order;
    // Collects the options in object tree order, so the comparison below fails if one is missing,
    // added twice or out of place.
    for (QRadioButton *radio : dialog.findChildren<QRadioButton *>())
        order.append(radio->objectName());
    QCOMPARE(order, (QStringList{u"languageOption_zh-TW"_qs, u"languageOption_zh-CN"_qs, u"languageOption_th-TH"_qs,
                                 u"languageOption_en-US"_qs}));
    for (const LanguageOption &option : LanguageProvider::supportedLanguages()) {
        auto *radio = dialog.findChild<QRadioButton *>(u"languageOption_"_qs + option.code);
        // The current language is marked twice, by the checked button and by the heavier font, and
        // both must move together. Each option shows the translated name with the raw code
        // beneath, for example "Thai" and "th-TH".
        const bool current = option.code == u"en-US";
        QCOMPARE(radio->text(), LanguageProvider::getLocalizedLanguageName(option.code));
        QCOMPARE(radio->isChecked(), current);
        QCOMPARE(radio->font().weight(), current ? QFont::DemiBold : QFont::Normal);
        QCOMPARE(dialog.findChild<QLabel *>(u"languageOptionSubtitle_"_qs + option.code)->text(), option.code);
    }
}

void TestProviders::languageDialogChoosingSetsAndCloses()
{
    ProvidersPreferences p;
    LanguageProvider provider(p.prefs);
    LanguageSwitchDialog dialog(provider);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Choosing an option is the whole action; there is no separate button to confirm it.
    QTest::mouseClick(dialog.findChild<QRadioButton *>(u"languageOption_th-TH"_qs), Qt::LeftButton);

    // Closing is waited for, but the provider and the store are then read at once. The dialog must
    // therefore finish only after the new language has been set and stored.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QCOMPARE(provider.currentCode(), u"th-TH"_qs);
    QCOMPARE(p.store.getString(u"language"_qs), std::optional<QString>(u"th-TH"_qs));
}

void TestProviders::languageDialogCancelLeavesLanguage()
{
    ProvidersPreferences p({{u"language"_qs, u"zh-CN"_qs}});
    LanguageProvider provider(p.prefs);
    LanguageSwitchDialog dialog(provider);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    // This wait also runs the event loop, which gives the provider time to load zh-CN before the
    // dialog is cancelled.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *cancel = dialog.findChild<QPushButton *>(u"languageDialogCancelButton"_qs);
    QCOMPARE(cancel->text(), porlu::l10n::catalogue().cancel());
    QTest::mouseClick(cancel, Qt::LeftButton);

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QCOMPARE(provider.currentCode(), u"zh-CN"_qs);
    QVERIFY(p.store.writeLog().isEmpty());
}

void TestProviders::languageButtonOpensDialog()
{
    ProvidersPreferences p;
    LanguageProvider provider(p.prefs);
    // Declared after the provider, so the page and the button it owns are destroyed while the
    // provider still exists.
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *button = new LanguageSwitchButton(provider, &page);
    button->setObjectName(u"loginLanguageSwitchButton"_qs);
    layout->addWidget(button);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(button->accessibleName(), porlu::l10n::catalogue().loginSwitchLanguage());
    QCOMPARE(button->iconSize(), QSize(20, 20));

    QTest::mouseClick(button, Qt::LeftButton);

    LanguageSwitchDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = page.findChild<LanguageSwitchDialog *>()) != nullptr);
    QTRY_VERIFY(dialog->isVisible());
    // The raw pointer dangles once the dialog has deleted itself. The guarded pointer turns null
    // at that moment, which makes the deletion something the case can wait for.
    QPointer<LanguageSwitchDialog> guard(dialog);
    QTest::mouseClick(dialog->findChild<QRadioButton *>(u"languageOption_en-US"_qs), Qt::LeftButton);
    QTRY_VERIFY(!guard); // deletes itself once closed
    QCOMPARE(provider.currentCode(), u"en-US"_qs);
    QCOMPARE(button->toolTip(), u"English"_qs);
}

// ---- avatar event --------------------------------------------------------------------------------

void TestProviders::avatarEventFromJson()
{
    const auto event = AvatarUpdateEvent::fromJson(Json::parse(
        R"({"newAvatarUrl":"https://cdn.example/a.png","oldAvatarUrl":"https://cdn.example/old.png","timestamp":"2026-03-01T08:30:00.250Z"})"));
    QCOMPARE(event.newAvatarUrl, u"https://cdn.example/a.png"_qs);
    QCOMPARE(event.oldAvatarUrl, std::optional<QString>(u"https://cdn.example/old.png"_qs));
    QCOMPARE(event.timestamp, QDateTime(QDate(2026, 3, 1), QTime(8, 30, 0, 250), Qt::UTC));

    // An empty new address is accepted as a value, and a null old address counts as absent. A
    // missing or null new address is an error, as avatarEventRejectsWrongTypes() shows.
    const auto bare = AvatarUpdateEvent::fromJson(Json::parse(R"({"newAvatarUrl":"","oldAvatarUrl":null})"));
    QCOMPARE(bare.newAvatarUrl, QString());
    QCOMPARE(bare.oldAvatarUrl, std::optional<QString>());
}

void TestProviders::avatarEventTimestampFallsBackToNow_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("absent") << uR"({"newAvatarUrl":"u"})"_qs;
    QTest::newRow("null") << uR"({"newAvatarUrl":"u","timestamp":null})"_qs;
    // Text that is no date falls back to the current time, whereas a number in the same place is
    // rejected as a wrong type.
    QTest::newRow("unparsable") << uR"({"newAvatarUrl":"u","timestamp":"yesterday"})"_qs;
}

void TestProviders::avatarEventTimestampFallsBackToNow()
{
    QFETCH(QString, json);
    // The fallback time cannot be known exactly, so it is bracketed by two clock readings;
    // equality with either one counts, as all three may fall in the same millisecond.
    const QDateTime before = QDateTime::currentDateTime();
    const auto event = AvatarUpdateEvent::fromJson(Json::parse(json.toStdString()));
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(event.timestamp.isValid());
    QVERIFY(event.timestamp >= before && event.timestamp <= after);
}

void TestProviders::avatarEventRejectsWrongTypes_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("member");
    // The second column is a word that the error message must contain, so the failure has to name
    // the member at fault. Input that is no map has no such member and is reported by the word
    // "object".
    QTest::newRow("newAvatarUrl missing") << uR"({"oldAvatarUrl":"x"})"_qs << u"newAvatarUrl"_qs;
    QTest::newRow("newAvatarUrl null") << uR"({"newAvatarUrl":null})"_qs << u"newAvatarUrl"_qs;
    QTest::newRow("newAvatarUrl number") << uR"({"newAvatarUrl":12})"_qs << u"newAvatarUrl"_qs;
    QTest::newRow("oldAvatarUrl object") << uR"({"newAvatarUrl":"u","oldAvatarUrl":{}})"_qs << u"oldAvatarUrl"_qs;
    QTest::newRow("timestamp number") << uR"({"newAvatarUrl":"u","timestamp":1700000000})"_qs << u"timestamp"_qs;
    QTest::newRow("not a map") << uR"(["u"])"_qs << u"object"_qs;
}

void TestProviders::avatarEventRejectsWrongTypes()
{
    QFETCH(QString, json);
    QFETCH(QString, member);
    try {
        AvatarUpdateEvent::fromJson(Json::parse(json.toStdString()));
        // Reached only if parsing succeeds. An exception of another type is not caught here and
        // fails the case as well.
        QFAIL("no failure");
    } catch (const porlu::api::TypeError &e) {
        QVERIFY2(e.message().contains(member), qPrintable(e.message().rawLogText()));
    }
}

// ---- avatar provider -----------------------------------------------------------------------------

void TestProviders::initializeReadsCachedAvatar_data()
{
    QTest::addColumn<StringMap>("stored");
    QTest::addColumn<std::optional<QString>>("avatar");
    QTest::newRow("record with avatar") << withUserInfo(R"({"id":1,"avatar":"https://cdn.example/me.png"})")
                                        << std::optional<QString>(u"https://cdn.example/me.png"_qs);
    QTest::newRow("record without avatar") << withUserInfo(R"({"id":1})") << std::optional<QString>();
    QTest::newRow("null avatar") << withUserInfo(R"({"id":1,"avatar":null})") << std::optional<QString>();
    // The cached record is read leniently: the number 7 becomes the text "7". An update event with
    // a number as its new address is refused instead.
    QTest::newRow("numeric avatar as text") << withUserInfo(R"({"avatar":7})") << std::optional<QString>(u"7"_qs);
    QTest::newRow("no record") << StringMap() << std::optional<QString>();
}

void TestProviders::initializeReadsCachedAvatar()
{
    QFETCH(StringMap, stored);
    QFETCH(std::optional<QString>, avatar);

    ProvidersPreferences p(stored);
    AvatarProvider provider(p.prefs, nullptr);
    providersFinish(provider.initialize());
    QVERIFY(provider.isInitialized());
    QCOMPARE(provider.avatarUrl(), avatar);
}

void TestProviders::initializeTwiceLoadsOnce()
{
    ProvidersPreferences p(withUserInfo(R"({"avatar":"first.png"})"));
    AvatarProvider provider(p.prefs, nullptr);
    QSignalSpy changed(&provider, &AvatarProvider::changed);
    providersFinish(provider.initialize());
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"first.png"_qs));
    QCOMPARE(changed.count(), 1);

    // Removing the record between the two calls exposes a second load: it would find no avatar,
    // drop first.png and emit another change.
    QVERIFY(porlu::test::runTask(p.prefs.clearUserInfo()).value.value_or(false));
    providersFinish(provider.initialize());

    QVERIFY(provider.isInitialized());
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"first.png"_qs));
    QCOMPARE(changed.count(), 1);
}

void TestProviders::busEventUpdatesAvatarAndRefreshesRecord()
{
    ProvidersPreferences p(withUserInfo(R"({"avatar":"old.png"})"));
    FakeAuthService auth;
    auth.profile = userWithAvatar(u"new.png"_qs);
    AvatarProvider provider(p.prefs, &auth);
    providersFinish(provider.initialize());
    // Created after initialize(), whose own change would otherwise be counted.
    QSignalSpy changed(&provider, &AvatarProvider::changed);
    QSignalSpy updated(&provider, &AvatarProvider::avatarUpdated);

    provider.handleBusEvent(Json::parse(R"({"newAvatarUrl":"new.png","oldAvatarUrl":"old.png"})"));

    // The value and both signals are checked without waiting, so they must be done when
    // handleBusEvent() returns. The profile request and the rewritten record come later, hence the
    // waiting checks below.
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"new.png"_qs));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).value<AvatarUpdateEvent>().newAvatarUrl, u"new.png"_qs);
    QTRY_COMPARE(auth.profileCalls, 1);
    QCOMPARE(auth.forceRefreshArguments, QList<bool>{false});
    QTRY_COMPARE(p.prefs.getUserInfoSync()->value("avatar", ""), std::string("new.png"));
    QCOMPARE(QString::fromStdString(p.prefs.getUserInfoSync()->dump()),
             QString::fromStdString(auth.profile->toJson().dump()));
}

void TestProviders::busEventWithoutNewAvatarChangesNothing_data()
{
    QTest::addColumn<QString>("json");
    // The same kinds of input make AvatarUpdateEvent::fromJson() throw. On the bus path they have
    // to be dropped quietly, since the case calls the handler with no try block.
    QTest::newRow("no newAvatarUrl") << uR"({"oldAvatarUrl":"old.png","timestamp":"2026-01-01T00:00:00Z"})"_qs;
    QTest::newRow("newAvatarUrl not text") << uR"({"newAvatarUrl":false})"_qs;
    QTest::newRow("not a map") << u"\"new.png\""_qs;
}

void TestProviders::busEventWithoutNewAvatarChangesNothing()
{
    QFETCH(QString, json);
    ProvidersPreferences p(withUserInfo(R"({"avatar":"old.png"})"));
    FakeAuthService auth;
    // Differs from the cached old.png, so a refresh started by mistake would leave a trace in the
    // record.
    auth.profile = userWithAvatar(u"other.png"_qs);
    AvatarProvider provider(p.prefs, &auth);
    providersFinish(provider.initialize());
    QSignalSpy changed(&provider, &AvatarProvider::changed);
    QSignalSpy updated(&provider, &AvatarProvider::avatarUpdated);

    provider.handleBusEvent(Json::parse(json.toStdString()));
    // Gives a wrongly started refresh the chance to run before the checks for nothing having
    // happened.
    QCoreApplication::processEvents();

    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"old.png"_qs));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(updated.count(), 0);
    QCOMPARE(auth.profileCalls, 0);
    QVERIFY(p.store.writeLog().isEmpty());
}

void TestProviders::updateAvatarStoresFreshRecord()
{
    ProvidersPreferences p(withUserInfo(R"({"avatar":"old.png"})"));
    FakeAuthService auth;
    auth.profile = userWithAvatar(u"picked.png"_qs);
    AvatarProvider provider(p.prefs, &auth);
    QSignalSpy changed(&provider, &AvatarProvider::changed);
    QSignalSpy updated(&provider, &AvatarProvider::avatarUpdated);

    providersFinish(provider.updateAvatar(u"picked.png"_qs));

    // Here the refresh is part of the awaited task, so the record is compared at once, unlike
    // after a bus event. The call also works without initialize() before it.
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"picked.png"_qs));
    QCOMPARE(auth.forceRefreshArguments, QList<bool>{false});
    QCOMPARE(QString::fromStdString(p.prefs.getUserInfoSync()->dump()),
             QString::fromStdString(auth.profile->toJson().dump()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.at(0).at(0).value<AvatarUpdateEvent>().newAvatarUrl, u"picked.png"_qs);
}

void TestProviders::updateAvatarSwallowsProfileFailure()
{
    ProvidersPreferences p(withUserInfo(R"({"avatar":"old.png"})"));
    FakeAuthService auth;
    auth.fails = true;
    AvatarProvider provider(p.prefs, &auth);
    QSignalSpy updated(&provider, &AvatarProvider::avatarUpdated);

    providersFinish(provider.updateAvatar(u"picked.png"_qs));

    // The picked avatar stays and is announced even though the profile could not be fetched.
    // Nothing is written, so the stored record still holds old.png.
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"picked.png"_qs));
    QCOMPARE(auth.profileCalls, 1);
    QCOMPARE(updated.count(), 1);
    QVERIFY(p.store.writeLog().isEmpty());
}

void TestProviders::updateAvatarWithoutAuthServiceSkipsRefresh()
{
    ProvidersPreferences p(withUserInfo(R"({"avatar":"old.png"})"));
    AvatarProvider provider(p.prefs, nullptr);
    QSignalSpy changed(&provider, &AvatarProvider::changed);

    providersFinish(provider.updateAvatar(u"picked.png"_qs));

    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"picked.png"_qs));
    QCOMPARE(changed.count(), 1);
    QVERIFY(p.store.writeLog().isEmpty());
}

void TestProviders::clearAvatar()
{
    ProvidersPreferences p(withUserInfo(R"({"avatar":"old.png"})"));
    FakeAuthService auth; // signed out: no record
    AvatarProvider provider(p.prefs, &auth);
    providersFinish(provider.initialize());
    QSignalSpy changed(&provider, &AvatarProvider::changed);
    QSignalSpy updated(&provider, &AvatarProvider::avatarUpdated);

    providersFinish(provider.clearAvatar());

    QCOMPARE(provider.avatarUrl(), std::optional<QString>());
    // Clearing asks for the profile too, but an empty answer writes nothing, so the cached record
    // keeps its old avatar. Listeners get the general change only, not an avatar update.
    QCOMPARE(auth.profileCalls, 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(updated.count(), 0);
    QVERIFY(p.store.writeLog().isEmpty());
}

void TestProviders::userSwitch_data()
{
    QTest::addColumn<QString>("newRecord");
    QTest::addColumn<std::optional<QString>>("avatar");
    QTest::newRow("new user with avatar")
        << uR"({"id":2,"avatar":"bob.png"})"_qs << std::optional<QString>(u"bob.png"_qs);
    // The previous user's alice.png must not survive when the new record has no avatar; the value
    // becomes empty.
    QTest::newRow("new user without avatar") << uR"({"id":2})"_qs << std::optional<QString>();
}

void TestProviders::userSwitch()
{
    QFETCH(QString, newRecord);
    QFETCH(std::optional<QString>, avatar);

    ProvidersPreferences p(withUserInfo(R"({"id":1,"avatar":"alice.png"})"));
    AvatarProvider provider(p.prefs, nullptr);
    providersFinish(provider.initialize());
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"alice.png"_qs));
    // The new record goes straight into the store, as if another user had signed in. A second
    // initialize() would not pick it up, because it loads once only, so the switch needs its own
    // call.
    QVERIFY(porlu::test::runTask(p.store.setString(u"userinfo"_qs, newRecord)).value.value_or(false));
    QSignalSpy changed(&provider, &AvatarProvider::changed);

    providersFinish(provider.refreshAvatarOnUserSwitch());

    QCOMPARE(provider.avatarUrl(), avatar);
    QCOMPARE(changed.count(), 1);
}

void TestProviders::disposeClosesTheUpdateStream()
{
    ProvidersPreferences p;
    AvatarProvider provider(p.prefs, nullptr);
    QSignalSpy updated(&provider, &AvatarProvider::avatarUpdated);
    provider.dispose();
    QVERIFY(provider.isDisposed());

    provider.handleBusEvent(Json::parse(R"({"newAvatarUrl":"late.png"})"));
    providersFinish(provider.updateAvatar(u"picked.png"_qs));

    QCOMPARE(updated.count(), 0);
    // Disposal silences the update signal but does not freeze the provider: updateAvatar() still
    // completes and sets the value.
    QCOMPARE(provider.avatarUrl(), std::optional<QString>(u"picked.png"_qs));
}

QTEST_MAIN(TestProviders)
#include "tst_providers.moc"
