// The profile page in a role shell: the header, the settings list with its rows and dialogs, against the
// fake marketplace server over in-memory stores.
#include "animation_settle.h"
#include "auth_test_support.h"

#include "core/auth/auth_interfaces.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/logger_config.h"
#include "features/profile/presentation/pages/profile/profile_header_section.h"
#include "features/profile/presentation/pages/profile/profile_settings_section.h"
#include "features/profile/presentation/pages/profile_page.h"
#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"
#include "features/profile/presentation/pages/profile_widgets/profile_settings_dialogs.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"

#include "porlu/config/app_settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::api::UserInfoDefaultHomePageEnum;
using porlu::test::runTask;
using Home = UserInfoDefaultHomePageEnum;

namespace {

// Runs the profile page in a window of its own, finds rows and labels by object name, clicks them
// and compares text, routes, callbacks and pixels. start() prepares the server answer, the
// harness, the provider, the display settings and the window, and returns once the profile has
// left Loading; tests of the whole page begin with it. pageIn() builds the page, and a second call
// gives a fresh page over the same services to compare a changed one with. The dialog and switch
// tests need neither and use a bare host widget. Expected texts are asked from the catalogue in
// the language of the moment.
const porlu::l10n::AppLocalizations &profilePageL()
{
    return porlu::l10n::catalogue();
}

// findChild() searches the whole tree below the root, so the same helper serves the page and its
// header, however deep the label is nested.
QLabel *labelNamed(QWidget *root, const char *name)
{
    return root->findChild<QLabel *>(QString::fromLatin1(name));
}

// The click lands a third of the way in from the left and from the top, not in the middle: at
// (100, 20) in a row of 300 by 60. The size is read at the call, so the widget must already be
// laid out.
void clickCentre(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 3, widget->height() / 3));
}

// Counts the settings lists put into the place it watches.
class ListsBuilt : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildAdded can arrive while the child's base constructor is still running, when the cast
        // does not recognise the type yet. A list is therefore counted when it is put into the
        // place after it has been fully built.
        if (event->type() == QEvent::ChildAdded
            && qobject_cast<ProfileAccountSettingsList *>(static_cast<QChildEvent *>(event)->child()))
            ++count;
        // The event is passed on unchanged; the filter counts and takes nothing away from the
        // watched widget.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// One object of this class serves all rows, so per-page state lives in fields that start() fills
// anew and cleanup() empties. The page belongs to its window, while the provider and the display
// settings belong to this class and are handed to the page by reference.
class ProfilePageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    std::unique_ptr<ProfileDataProvider> m_profile;
    std::unique_ptr<DisplaySettingsNotifier> m_display;
    std::unique_ptr<QWidget> m_window;
    // Deleted along with m_window, not by this class. The QPointer then reads as null, so no stale
    // address is left between rows.
    QPointer<ProfilePage> m_page;
    QList<Home> m_selectedHomes;
    int m_clearCacheCalls = 0;
    int m_clearAllCalls = 0;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }

    // Answers false instead of checking with QVERIFY, which would return from here and let the
    // test run on; callers wrap the call in QVERIFY themselves. A body that begins with a
    // "message" key stands for a failing account and is sent with status 500, anything else with
    // 200.
    bool start(Home shellRole, QByteArray me = porlu::test::userInfoJson(42, u"USER"_qs, u"BUYER"_qs), int width = 400)
    {
        m_server.onJson("GET", "/auth/me", me, me.startsWith("{\"message") ? 500 : 200);
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42));
        if (!m_harness.setUp(m_server, secrets))
            return false;
        // For a failing account the user id is not stored either, so the header has nothing but
        // placeholders to show. Otherwise id 42 is stored, matching the token and the default
        // body.
        const bool accountAnswers = !me.startsWith("{\"message");
        if (accountAnswers && !runTask(locator().get<UserPreferences>().setUserId(42)).ok())
            return false;
        m_profile = std::make_unique<ProfileDataProvider>(
            locator().get<IAuthService>(), locator().get<UserPreferences>(), *m_harness.store, QString());
        m_display = std::make_unique<DisplaySettingsNotifier>(locator().get<UserPreferences>(), *m_harness.store);
        // The counters belong to the test object, so clicks of an earlier row would otherwise be
        // counted again.
        m_selectedHomes.clear();
        m_clearCacheCalls = 0;
        m_clearAllCalls = 0;
        ProfilePageActions actions;
        actions.onHomePageSelected = [this](Home home) { m_selectedHomes.append(home); };
        actions.onClearCache = [this] { ++m_clearCacheCalls; };
        actions.onClearAllSettings = [this] { ++m_clearAllCalls; };
        // A fixed text, so the log row reads "3 lines" however many lines the log holds at that
        // moment.
        actions.logCountText = [] { return u"3 lines"_qs; };
        m_window = std::make_unique<QWidget>();
        m_page = pageIn(m_window.get(), shellRole, width, std::move(actions));
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        // The test never calls watch(), and the provider loads for watchers only, so it is the
        // page that has to start the load. A load that ends without data ends the wait as well.
        // The header may follow a little later, which is why tests wait for its section
        // separately.
        return porlu::test::waitFor([this] { return m_profile->status() != ProfileDataProvider::Status::Loading; });
    }

    // A page of the started services, shown in `window`.
    ProfilePage *pageIn(QWidget *window, Home shellRole, int width, ProfilePageActions actions = {})
    {
        // The size is set before show(), and the layout has no margins, so the page gets the exact
        // width the test asks for.
        window->resize(width, 900);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // Takes *m_profile and *m_display, so start() must have run first. A second page built
        // here sees the same profile and settings as the first.
        auto *page = new ProfilePage(shellRole,
                                     ProfilePageServices{
                                         .preferences = locator().get<UserPreferences>(),
                                         .store = *m_harness.store,
                                         .auth = locator().get<IAuthService>(),
                                         .avatars = locator().get<AvatarProvider>(),
                                         .profile = *m_profile,
                                         .displaySettings = *m_display,
                                         .language = locator().get<LanguageProvider>(),
                                         .router = router(),
                                     },
                                     std::move(actions), window);
        layout->addWidget(page);
        window->show();
        return page;
    }

    // The row, scrolled into view.
    SecurityListTile *tile(const QString &key) const
    {
        auto *row = m_page->findChild<SecurityListTile *>(key);
        // A missing row gives null, which is left to the caller to check.
        if (row) {
            m_page->findChild<QScrollArea *>(u"profileScrollView"_qs)->ensureWidgetVisible(row, 0, 0);
            // Lets the scrolling and any layout it causes take effect, so a click that follows
            // meets the row where it now stands.
            QCoreApplication::processEvents();
        }
        return row;
    }

    // A closed dialog is still found until it has been deleted, so a null result means that none
    // is left or none was opened.
    QDialog *openDialog() const { return m_window->findChild<QDialog *>(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        LoggerConfig::configure();
        // Sends the log into the service whose text brokenAvatarIsLoggedWithoutItsQuery() reads
        // back.
        LoggerConfig::setLogRing(&PwaLogUploadService::instance());
    }

    void cleanup()
    {
        // The window goes first because its page was given references to the two objects below it;
        // the harness goes last because those were built on its services and its store.
        m_window.reset();
        m_display.reset();
        m_profile.reset();
        m_harness.tearDown(0);
    }

    void headerWithoutAccount()
    {
        // The "message" body makes start() answer 500 and store no user id, so the placeholders
        // checked below cannot come from an account.
        QVERIFY(start(Home::BUYER, "{\"message\":\"down\"}"));
        QTRY_VERIFY(m_page->header()->section());
        QWidget *header = m_page->header();
        QCOMPARE(labelNamed(header, "usernameText")->text(), u"Username"_qs);
        QCOMPARE(labelNamed(header, "userIdText")->text(), u"ID: 888888"_qs);
        QCOMPARE(labelNamed(header, "memberLevelText")->text(), profilePageL().generalMember());
        QCOMPARE(labelNamed(header, "creditScoreText")->text(), u"5.0"_qs);
        QCOMPARE(labelNamed(header, "activeRoleLabel")->text(), profilePageL().homePageBuyer());
        QVERIFY(m_page->findChild<QWidget *>(u"profileScrollView"_qs));
        QVERIFY(m_page->findChild<QWidget *>(u"avatarContainer"_qs));
        QVERIFY(m_page->findChild<QWidget *>(u"avatarEditIcon"_qs));
        QVERIFY(m_page->findChild<QWidget *>(u"userStatsRow"_qs));
    }

    // Rebuilding the settings (a new language, version or theme) keeps the page where it was scrolled: the new
    // list stands in its place before the old one goes, so the page never shrinks for a moment and snaps up.
    void aRebuildKeepsTheScrollPosition()
    {
        QVERIFY(start(Home::BUYER));
        QTRY_VERIFY(m_page->header()->section());
        auto *scroll = m_page->findChild<QScrollArea *>(u"profileScrollView"_qs);
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // The content has to be clearly longer than the window, or there would be no scroll
        // position to lose.
        QTRY_VERIFY(bar->maximum() > 200);
        // The bottom is the strictest place: if the content became shorter even briefly, the bar's
        // maximum would fall and the bar would pull its value down with it.
        bar->setValue(bar->maximum());
        const int before = bar->value();
        QVERIFY(before > 0);
        QList<int> seen;
        // Records each move on the way, because a jump to the top and back would leave the final
        // value right.
        connect(bar, &QScrollBar::valueChanged, m_page, [&seen](int value) { seen.append(value); });
        m_page->setAppVersion(u"9.9.9"_qs);
        QTRY_VERIFY(m_page->findChild<QWidget *>(u"settingsPlace"_qs)->isVisible());
        // Work posted by the rebuild, such as a late layout, gets two turns of the event loop
        // before the bar is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), before);
        QVERIFY2(seen.isEmpty(), qPrintable(u"moved through %1"_qs.arg(seen.size())));
    }

    // A new language reaches the settings list in place: every row and heading is the same widget as before and
    // reads as on a page built in that language.
    void aNewLanguageRetitlesTheSettingsInPlace()
    {
        QVERIFY(start(Home::BUYER));
        QTRY_VERIFY(m_page->header()->section());
        // Collects what a page says, keyed by object name, so two pages can be compared whatever
        // the order of their widgets. The accessible name is included, so a row retitled only for
        // the eye would differ.
        const auto texts = [](QWidget *page) {
            QMap<QString, QString> seen;
            for (auto *row : page->findChildren<SecurityListTile *>())
                seen.insert(row->objectName(), row->title() + u'|' + row->subtitle() + u'|' + row->accessibleName());
            for (auto *section : page->findChildren<MenuSection *>())
                seen.insert(section->objectName(), section->title());
            seen.insert(u"heading"_qs, labelNamed(page, "accountSecurityTitle")->text());
            seen.insert(u"clear"_qs, page->findChild<QPushButton *>(u"clearLogsButton"_qs)->text());
            return seen;
        };
        const QMap<QString, QString> english = texts(m_page);
        QList<QPointer<QWidget>> rows;
        // A QPointer becomes null when its widget is deleted. That is how the loop after the
        // switch tells a retitled row from a replaced one.
        for (QWidget *row : m_page->findChildren<SecurityListTile *>())
            rows.append(row);
        // Guards against an empty search, with which the loop over the rows would pass without
        // checking anything.
        QVERIFY(rows.size() > 15);

        // Runs on each way out, also when a check returns early. cleanup() does not touch the
        // language, so without this the later tests would read Traditional Chinese.
        const auto restore = qScopeGuard([locale = QLocale()] {
            QLocale::setDefault(locale);
            porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        });
        QLocale::setDefault(QLocale(u"zh_TW"_qs));
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
        QEvent changed(QEvent::LanguageChange);
        // sendEvent() delivers at once, and QWidget hands a language change down to its children.
        // The texts are read right afterwards without an event loop, so the rows must be retitled
        // by the time it returns.
        QCoreApplication::sendEvent(m_window.get(), &changed);
        const QMap<QString, QString> switched = texts(m_page);
        for (const QPointer<QWidget> &row : rows)
            QVERIFY(row);

        QWidget fresh;
        ProfilePageActions actions;
        // The same log text as start() gives, so the log row cannot differ for a reason other than
        // the language.
        actions.logCountText = [] { return u"3 lines"_qs; };
        ProfilePage *freshPage = pageIn(&fresh, Home::BUYER, 1000, std::move(actions));
        QTRY_VERIFY(freshPage->header()->section());
        const QMap<QString, QString> built = texts(freshPage);
        // The key sets are compared first; otherwise a row missing on one side would only show up
        // as an empty value.
        QCOMPARE(switched.keys(), built.keys());
        QCOMPARE(switched.keys(), english.keys());
        // The key is put in front of both sides so that a failed comparison names the row it
        // belongs to.
        for (const QString &key : built.keys())
            QCOMPARE(key + u": "_qs + switched.value(key), key + u": "_qs + built.value(key));
        // The switched and the fresh page would also agree if both had stayed English; these two
        // lines rule that out.
        QVERIFY(switched.value(u"editProfileTile"_qs) != english.value(u"editProfileTile"_qs));
        QVERIFY(switched.value(u"myAccountSection"_qs) != english.value(u"myAccountSection"_qs));
    }

    // A page left behind by a batch (a role switch went elsewhere) builds its list when it is shown again, however
    // long it stayed out of sight, so it never shows the old values and does no work while unseen.
    void aPageLeftBehindShowsItsNewSettings_data()
    {
        QTest::addColumn<int>("outOfSightMs");
        // Zero shows the page again straight away, while the second gives a delayed rebuild time
        // to run behind the hidden page, which must not happen.
        QTest::newRow("shown again at once") << 0;
        QTest::newRow("left out of sight a while") << 1000;
    }
    void aPageLeftBehindShowsItsNewSettings()
    {
        QFETCH(int, outOfSightMs);
        QVERIFY(start(Home::BUYER));
        QTRY_VERIFY(m_page->header()->section());
        QPointer<ProfileAccountSettingsList> first = m_page->findChild<ProfileAccountSettingsList *>();
        QVERIFY(first);
        m_page->hide();
        {
            // The batch lasts as long as this object. The inner scope ends it before the wait, so
            // the page is out of the batch and hidden when the time passes.
            const ProfilePage::SettingsBatch batch(*m_page);
            m_page->setAppVersion(u"v9.9.9"_qs);
        }
        // Looks the row up at each call, since a rebuilt list brings a new row.
        const auto versionShown = [this] {
            auto *row = m_page->findChild<SecurityListTile *>(u"versionInfoTile"_qs);
            return row ? row->subtitle() : QString();
        };
        QTest::qWait(outOfSightMs);
        // The old list is still alive and still has the old version, so nothing was rebuilt out of
        // sight.
        QVERIFY(first);
        QVERIFY(versionShown() != u"v9.9.9"_qs);
        m_page->show();
        // Compared directly after show(), without waiting: the first thing the page can paint must
        // already be the new version.
        QCOMPARE(versionShown(), u"v9.9.9"_qs);
        // The old list must be out of the page's tree by now; two lists would mean that it was
        // left beside the new one.
        QCOMPARE(m_page->findChildren<ProfileAccountSettingsList *>().size(), 1);
    }

    // Out of sight after it was seen, the page takes several changes in a row with no list built while it stays
    // out of sight, however long, and one list built when shown again; it never shows the old values.
    void aPageOutOfSightBuildsItsListOnceForSeveralChanges_data()
    {
        QTest::addColumn<int>("outOfSightMs");
        QTest::newRow("shown again at once") << 0;
        QTest::newRow("left out of sight a while") << 1000;
    }
    void aPageOutOfSightBuildsItsListOnceForSeveralChanges()
    {
        QFETCH(int, outOfSightMs);
        QVERIFY(start(Home::BUYER));
        QTRY_VERIFY(m_page->header()->section());
        QPointer<ProfileAccountSettingsList> first = m_page->findChild<ProfileAccountSettingsList *>();
        QVERIFY(first);
        QWidget *place = first->parentWidget();
        QVERIFY(place);
        ListsBuilt built;
        // Installed when the first list already stands in its place, so that one is not counted
        // and the count begins at zero.
        place->installEventFilter(&built);
        const auto versionShown = [this] {
            auto *row = m_page->findChild<SecurityListTile *>(u"versionInfoTile"_qs);
            return row ? row->subtitle() : QString();
        };
        m_page->hide();
        m_page->setAppVersion(u"v2.0.0"_qs);
        m_page->setAppVersion(u"v3.0.0"_qs);
        m_page->setClearingCache(true);
        QTest::qWait(outOfSightMs);
        // Three changes and the wait have passed, and still no list was put in; the first one is
        // alive until the page is shown.
        QCOMPARE(built.count, 0);
        QVERIFY(first);
        m_page->show();
        // Read straight after show(): the list is built during the call, one for all three
        // changes, and it shows the last version, v3.0.0, not v2.0.0.
        QCOMPARE(built.count, 1);
        QCOMPARE(versionShown(), u"v3.0.0"_qs);
        // The old list may be deleted a little after the new one is in place, so its end is waited
        // for.
        QTRY_VERIFY(!first);
        QCOMPARE(m_page->findChildren<ProfileAccountSettingsList *>().size(), 1);
        // Counted again because the wait above ran the event loop, where a second, delayed build
        // could have come in.
        QCOMPARE(built.count, 1);
    }

    void badgeFollowsTheShell_data()
    {
        QTest::addColumn<int>("shell");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        // The role travels as an int in the data and is turned back through Home::Value in the
        // test.
        QTest::newRow("seller") << int(Home::SELLER) << profilePageL().homePageSeller() << u"storefront"_qs;
        QTest::newRow("rider") << int(Home::DELIVERYER) << profilePageL().homePageDeliveryer()
                               << u"electric_scooter"_qs;
        QTest::newRow("buyer") << int(Home::BUYER) << profilePageL().homePageBuyer() << u"shopping_bag_outlined"_qs;
    }

    void badgeFollowsTheShell()
    {
        QFETCH(int, shell);
        QVERIFY(start(Home(static_cast<Home::Value>(shell))));
        QTRY_VERIFY(m_page->header()->section());
        // The account's own home page is the buyer's in each row, so a seller or rider badge can
        // only come from the shell the page was opened in.
        QCOMPARE(m_profile->value()->defaultHomePage, Home(Home::BUYER));
        QCOMPARE(m_profile->value()->username, u"alice"_qs);
        QTEST(labelNamed(m_page->header(), "activeRoleLabel")->text(), "label");
        QTEST(m_page->header()->findChild<IconLabel *>(u"activeRoleIcon"_qs)->iconName(), "icon");
        QCOMPARE(labelNamed(m_page->header(), "userIdText")->text(), u"42"_qs);
    }

    void everyRowHasItsTitleAndSubtitle_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // The key doubles as the row's name in the test output. The expected texts are looked up
        // while the data is built, in the English that initTestCase() sets.
        const auto row = [](const char *key, const QString &title, const QString &subtitle) {
            QTest::newRow(key) << QString::fromLatin1(key) << title << subtitle;
        };
        row("editProfileTile", profilePageL().editProfile(), profilePageL().editProfileDesc());
        row("defaultHomePageTile", profilePageL().defaultHomeType(), profilePageL().homePageBuyer());
        row("securitySettingsTile", profilePageL().accountSecurity(), profilePageL().accountSecurityDescription());
        row("myAddressesTile", profilePageL().manageAddress(), profilePageL().manageShippingAddress());
        row("myPromoCodeTile", profilePageL().myPromoCode(), profilePageL().myPromoCodeSettingsSubtitle());
        row("bettingMarketsTile", profilePageL().predictionMarket(), profilePageL().predictionMarketSubtitle());
        row("myBetsTile", profilePageL().myBets(), profilePageL().myBetsSubtitle());
        row("messageCenterTile", profilePageL().messageCenter(), profilePageL().messageCenterDesc());
        row("themeSettingTile", profilePageL().theme(), profilePageL().systemThemeDisplay());
        // The subtitle names the language held by the language provider, not the one the texts are
        // drawn in: on a fresh store that is Traditional Chinese, while the page itself reads
        // English.
        row("languageSettingTile", profilePageL().language(), profilePageL().traditionalChinese());
        row("pushNotificationTile", profilePageL().pushNotifications(),
            profilePageL().receiveImportantMessagesAndUpdates());
        row("notificationSettingsTile", profilePageL().notificationSettings2(),
            profilePageL().manageWebPushNotifications());
        row("privacyPolicyTile", profilePageL().privacyPolicy(), profilePageL().viewPrivacyPolicy());
        row("userAgreementTile", profilePageL().userAgreement(), profilePageL().viewUserAgreement2());
        row("clearCacheTile", profilePageL().clearCache(), profilePageL().clearAppCache());
        row("clearAllSettingsTile", profilePageL().clearAllSettings(), profilePageL().clearAllSettingsDescription());
        row("copyLogsTile", profilePageL().copyLogs(), u"3 lines"_qs);
        row("helpCenterTile", profilePageL().serviceSupport(), profilePageL().serviceSupportDesc());
        // The text before anyone has called setAppVersion().
        row("versionInfoTile", profilePageL().versionInfo(), u"v1.0.0"_qs);
        row("aboutUsTile", profilePageL().aboutUs(), profilePageL().aboutUsDesc());
        row("appDownloadTile", profilePageL().appDownload(), profilePageL().downloadMobileAndDesktopApps());
        row("checkUpdateTile", profilePageL().checkForUpdates(), profilePageL().checkAppUpdates());
    }

    void everyRowHasItsTitleAndSubtitle()
    {
        QFETCH(QString, key);
        QVERIFY(start(Home::BUYER));
        // The theme row's subtitle depends on the display settings, so they are loaded from the
        // store before the rows are read.
        QVERIFY(runTask(m_display->load()).ok());
        // The push row is looked up as a SecurityListTile like the others, so the switch tile has
        // to remain one for this test to find it.
        SecurityListTile *row = tile(key);
        QVERIFY(row);
        QTEST(row->title(), "title");
        QTEST(row->subtitle(), "subtitle");
        QVERIFY(row->isTappable());
    }

    void everySectionHasItsTitle_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("account") << u"myAccountSection"_qs << profilePageL().myAccount();
        QTest::newRow("games") << u"activityGamesSection"_qs << profilePageL().activityAndGames();
        QTest::newRow("messages") << u"messageNotificationSection"_qs << profilePageL().messageNotifications();
        QTest::newRow("display") << u"displayNotificationSection"_qs << profilePageL().displayAndNotifications();
        QTest::newRow("privacy") << u"privacySecuritySection"_qs << profilePageL().privacyAndSecurity();
        QTest::newRow("help") << u"helpSupportSection"_qs << profilePageL().helpAndSupport();
        QTest::newRow("about") << u"aboutSection"_qs << profilePageL().about();
    }

    void everySectionHasItsTitle()
    {
        QFETCH(QString, key);
        QVERIFY(start(Home::BUYER));
        auto *section = m_page->findChild<MenuSection *>(key);
        QVERIFY(section);
        QTEST(section->title(), "title");
        QCOMPARE(labelNamed(m_page, "accountSecurityTitle")->text(), profilePageL().accountSecurity());
    }

    void pageRowsPushTheirRoutes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("route");
        const auto row = [](const char *key, const char *route) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(route);
        };
        row("editProfileTile", "EditProfileRoute");
        row("securitySettingsTile", "SecuritySettingsRoute");
        row("myAddressesTile", "MyAddressesRoute");
        row("myPromoCodeTile", "MyPromoCodeRoute");
        row("bettingMarketsTile", "BettingMarketsRoute");
        row("myBetsTile", "MyBetsRoute");
        row("messageCenterTile", "MessageCenterRoute");
        row("notificationSettingsTile", "WebPushSettingsRoute");
        row("privacyPolicyTile", "PrivacyPolicyRoute");
        row("userAgreementTile", "UserAgreementRoute");
        row("helpCenterTile", "HelpCenterRoute");
        row("aboutUsTile", "AboutUsRoute");
        row("appDownloadTile", "AppDownloadRoute");
    }

    void pageRowsPushTheirRoutes()
    {
        QFETCH(QString, key);
        QFETCH(QString, route);
        QVERIFY(start(Home::BUYER));
        // The size is taken before the click and must grow by exactly one, so a route that
        // replaces the current one fails just as one pushed twice does.
        const qsizetype before = router().stack().size();
        clickCentre(tile(key));
        QTRY_COMPARE(router().stack().size(), before + 1);
        QCOMPARE(router().stackNames().last(), route);
    }

    void homePageRowWhileSaving()
    {
        QVERIFY(start(Home::BUYER));
        m_page->setUpdatingHomePage(true);
        SecurityListTile *row = tile(u"defaultHomePageTile"_qs);
        QCOMPARE(row->subtitle(), profilePageL().loadingProfile());
        QVERIFY(row->findChild<ProgressSpinner *>());
        QVERIFY(!row->isTappable());
        clickCentre(row);
        // One turn of the event loop gives a dialog opened late the chance to appear, so the check
        // that there is none means something.
        QTest::qWait(0);
        QVERIFY(!openDialog());

        m_page->setUpdatingHomePage(false);
        // Looked up again, since changing the saving state may have replaced the row and left the
        // earlier pointer stale.
        row = tile(u"defaultHomePageTile"_qs);
        QCOMPARE(row->subtitle(), profilePageL().homePageBuyer());
        clickCentre(row);
        QTRY_VERIFY(openDialog());
        QCOMPARE(openDialog()->objectName(), u"homePageDialog"_qs);
    }

    void languageRowNamesTheLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("zh-TW") << u"zh-TW"_qs << profilePageL().traditionalChinese();
        QTest::newRow("zh-CN") << u"zh-CN"_qs << profilePageL().simplifiedChinese();
        QTest::newRow("th-TH") << u"th-TH"_qs << profilePageL().thai();
        QTest::newRow("en-US") << u"en-US"_qs << profilePageL().english();
        // A code outside the four known ones is named as Traditional Chinese instead of being left
        // blank.
        QTest::newRow("unknown") << u"fr-FR"_qs << profilePageL().traditionalChinese();
    }

    void languageRowNamesTheLanguage()
    {
        QFETCH(QString, code);
        QVERIFY(start(Home::BUYER));
        LanguageProvider &language = locator().get<LanguageProvider>();
        // Starts each row from English, so the codes after it have to change what the row says,
        // whatever the provider began with.
        QVERIFY(runTask(language.setLanguage(u"en-US"_qs)).ok());
        QCOMPARE(tile(u"languageSettingTile"_qs)->subtitle(), profilePageL().english());
        QVERIFY(runTask(language.setLanguage(code)).ok());
        // The row names the code the provider holds; an unknown code is read as Traditional Chinese.
        QCOMPARE(tile(u"languageSettingTile"_qs)->subtitle(),
                 LanguageProvider::getLocalizedLanguageName(language.currentCode()));
        // Asked with the raw code, so the naming rule is checked apart from what the provider made
        // of that code.
        QTEST(LanguageProvider::getLocalizedLanguageName(code), "name");
    }

    void clearingRowsIgnoreTapsWhileClearing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("cache") << u"clearCacheTile"_qs;
        QTest::newRow("all settings") << u"clearAllSettingsTile"_qs;
    }

    void clearingRowsIgnoreTapsWhileClearing()
    {
        QFETCH(QString, key);
        QVERIFY(start(Home::BUYER));
        m_page->setClearingCache(true);
        QCOMPARE(tile(u"clearCacheTile"_qs)->subtitle(), profilePageL().clearing());
        SecurityListTile *row = tile(key);
        // Unlike the home page row while it saves, this row still counts as tappable and enabled
        // during the clearing. The tap itself must lead to nothing, so both are checked before the
        // click.
        QVERIFY(row->isTappable());
        QVERIFY(row->isEnabled());
        clickCentre(row);
        QTest::qWait(0);
        QVERIFY(!openDialog());

        m_page->setClearingCache(false);
        // The tile is fetched anew after the state change, and this time the same click has to
        // open the dialog.
        clickCentre(tile(key));
        QTRY_VERIFY(openDialog());
        QPushButton *confirm = openDialog()->findChild<QPushButton *>(u"confirmButton"_qs);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The sum shows that exactly one of the two actions ran, and the next line shows which:
        // for the cache row 1 + 0, for the other 0 + 1.
        QTRY_COMPARE(m_clearCacheCalls + m_clearAllCalls, 1);
        QCOMPARE(m_clearCacheCalls, key == u"clearCacheTile" ? 1 : 0);
    }

    void pushRowTapBesideTheSwitchFlipsIt()
    {
        QWidget host;
        QList<bool> changes;
        auto *row = new ProfileSwitchListTile(
            u"notifications"_qs, u"Push"_qs, u"sub"_qs, true, [&](bool value) { changes.append(value); }, &host);
        host.resize(400, 80);
        row->resize(400, 80);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // At x = 60 in a row 400 wide, the click falls well away from the switch, so the row
        // itself has to react.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, 20));
        QCOMPARE(changes, QList<bool>{false});
        QTest::mouseClick(row->switchControl(), Qt::LeftButton);
        // The second click reports false again, not true. The tile only announces the value asked
        // for and goes on showing true until its owner sets a new one: true asks for false, and
        // still true asks for false once more.
        QCOMPARE(changes, (QList<bool>{false, false}));
    }

    void themeDialogHandsOverTheChoice_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system") << u"systemOption"_qs << true << false;
        QTest::newRow("dark") << u"darkOption"_qs << false << true;
        // Light has no flag of its own; it is what remains when neither system nor dark is set.
        QTest::newRow("light") << u"lightOption"_qs << false << false;
    }

    void themeDialogHandsOverTheChoice()
    {
        QFETCH(QString, option);
        QWidget host;
        host.resize(400, 400);
        host.show();
        QList<QPair<bool, bool>> calls;
        bool closedFirst = false;
        // The pointer is captured by reference and filled when the call returns, before a click
        // can run the callback. The arguments are system first and dark second, the reverse of
        // DisplaySettingsNotifier::setTheme(), so (false, true) opens with the dark option chosen.
        QPointer<QDialog> dialog = showThemeDialog(&host, false, true, [&](bool system, bool dark) {
            // The dialog has to be hidden or already gone when the choice arrives, so whatever the
            // callback does is not done underneath an open dialog.
            closedFirst = !dialog || !dialog->isVisible();
            calls.append({system, dark});
        });
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->findChild<QWidget *>(u"darkOption"_qs)->findChild<QRadioButton *>()->isChecked());
        // Clicks the option's row at (100, 10) and not its radio button. In the dark row this is
        // the option already chosen, and it must be handed over all the same.
        QTest::mouseClick(dialog->findChild<QWidget *>(option), Qt::LeftButton, {}, QPoint(100, 10));
        QFETCH(bool, system);
        QFETCH(bool, dark);
        QCOMPARE(calls, (QList<QPair<bool, bool>>{{system, dark}}));
        QVERIFY(closedFirst);
    }

    void homePageDialogChoices()
    {
        QWidget host;
        host.resize(400, 400);
        host.show();
        QList<Home> chosen;
        // Without a current home page no option may be preselected, and the choices are three,
        // with none for ADMIN.
        QPointer<QDialog> dialog = showHomePageDialog(&host, std::nullopt, [&](Home home) { chosen.append(home); });
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QList<QRadioButton *> radios = dialog->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 3);
        for (QRadioButton *radio : radios)
            QVERIFY(!radio->isChecked());
        QVERIFY(!dialog->findChild<QWidget *>(u"ADMINOption"_qs));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelButton"_qs), Qt::LeftButton);
        // A closed dialog deletes itself, possibly one turn of the event loop later, hence the
        // wait for the pointer to become null.
        QTRY_VERIFY(!dialog);
        QVERIFY(chosen.isEmpty());

        dialog = showHomePageDialog(&host, Home(Home::SELLER), [&](Home home) { chosen.append(home); });
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->findChild<QWidget *>(u"SELLEROption"_qs)->findChild<QRadioButton *>()->isChecked());
        // Picks the option that is already selected: the dialog still closes and reports it, once,
        // and leaves it to the caller to see that nothing changed.
        QTest::mouseClick(dialog->findChild<QWidget *>(u"SELLEROption"_qs), Qt::LeftButton, {}, QPoint(100, 10));
        QTRY_VERIFY(!dialog);
        QCOMPARE(chosen, QList<Home>{Home(Home::SELLER)});
    }

    void dismissingADialogCallsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("theme") << 0;
        QTest::newRow("home page") << 1;
        QTest::newRow("clear cache") << 2;
        QTest::newRow("clear all settings") << 3;
    }

    void dismissingADialogCallsNothing()
    {
        QFETCH(int, kind);
        QWidget host;
        host.resize(400, 400);
        host.show();
        int calls = 0;
        QPointer<QDialog> dialog;
        // The number in the data picks the dialog; the callbacks differ in their arguments but
        // feed the same counter.
        switch (kind) {
        case 0: dialog = showThemeDialog(&host, true, false, [&](bool, bool) { ++calls; }); break;
        case 1: dialog = showHomePageDialog(&host, Home(Home::BUYER), [&](Home) { ++calls; }); break;
        case 2: dialog = showClearCacheDialog(&host, [&] { ++calls; }); break;
        default: dialog = showClearAllSettingsDialog(&host, [&] { ++calls; }); break;
        }
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // QDialog turns Escape into reject(), the way out that is not a choice.
        QTest::keyClick(dialog, Qt::Key_Escape);
        // The count is read after the dialog is gone, so a callback made while closing or deleting
        // it would be counted too.
        QTRY_VERIFY(!dialog);
        QCOMPARE(calls, 0);
    }

    void brokenAvatarIsLoggedWithoutItsQuery()
    {
        porlu::test::CannedReply missing;
        // The picture answers 404, so loading it fails and the failure has to reach the log.
        missing.status = 404;
        missing.body = "nope";
        m_server.on("GET", "/files/avatar.png", missing);
        const QString address = m_server.baseUrl() + u"/files/avatar.png?X-Signature=secret123"_qs;
        const QByteArray me = "{\"id\":42,\"username\":\"alice\",\"avatar\":\"" + address.toUtf8() + "\"}";
        // The log is shared by the whole process; without clearing it, a line from an earlier test
        // could satisfy the search.
        PwaLogUploadService::instance().clearLogs();
        QVERIFY(start(Home::BUYER, me));
        const QString expected = u"Avatar loading failed: "_qs + m_server.baseUrl() + u"/files/avatar.png"_qs;
        // The download fails some time after start() returns, so the line is waited for. Only then
        // does the missing secret below prove anything, since an empty log would not contain it
        // either.
        QTRY_VERIFY(PwaLogUploadService::instance().getLogsAsString().contains(expected));
        QVERIFY(!PwaLogUploadService::instance().getLogsAsString().contains(u"secret123"_qs));
        // Both the query and the fragment are cut: a.png?sig=1#x is logged as a.png.
        QCOMPARE(avatarAddressForLog(u"https://s.test/a.png?sig=1#x"_qs), u"https://s.test/a.png"_qs);
    }

    // A new theme or push setting shows in its row in place: the rows are not built again.
    void displayChangesShowInTheirRows()
    {
        QVERIFY(start(Home::BUYER));
        QTRY_VERIFY(m_page->header()->section());
        const QPointer<SecurityListTile> row = m_page->findChild<SecurityListTile *>(u"themeSettingTile"_qs);
        const QPointer<ProfileSwitchListTile> push =
            m_page->findChild<ProfileSwitchListTile *>(u"pushNotificationTile"_qs);
        QVERIFY(row && push);
        QVERIFY(runTask(m_display->setTheme(true, false)).ok());
        // Gives a rebuild that was only posted the time to happen, in which case the row's pointer
        // would be null on the next line.
        QCoreApplication::processEvents();
        QVERIFY(row);
        // The row found by name must be the very widget held from before, not a new one next to
        // it.
        QCOMPARE(m_page->findChild<SecurityListTile *>(u"themeSettingTile"_qs), row.data());
        QCOMPARE(row->subtitle(), profilePageL().darkThemeDisplay());
        QCOMPARE(row->findChild<IconDisc *>(u"tileIcon"_qs)->iconName(), kIconDarkMode.toString());
        // Now the second argument is set, so the row goes from dark to following the system, and
        // its icon changes along with its subtitle.
        QVERIFY(runTask(m_display->setTheme(false, true)).ok());
        QCOMPARE(row->subtitle(), profilePageL().systemThemeDisplay());
        QCOMPARE(row->findChild<IconDisc *>(u"tileIcon"_qs)->iconName(), kIconBrightnessAuto.toString());
        // The present state is read first and its opposite is set, so the check does not depend on
        // the default.
        const bool before = push->switchControl()->isChecked();
        QVERIFY(runTask(m_display->setNotifications(!before)).ok());
        QCoreApplication::processEvents();
        QVERIFY(push);
        QCOMPARE(push->switchControl()->isChecked(), !before);
    }

    // Kept across a theme switch, the page (the same widget, the same rows) looks exactly as a page built in the
    // new theme: every colour it took when built follows the theme in place.
    void aThemeSwitchShowsInPlace_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("shell");
        QTest::addColumn<int>("width");
        QTest::newRow("buyer to dark, narrow") << true << int(Home::BUYER) << 400;
        QTest::newRow("buyer to light, wide") << false << int(Home::BUYER) << 1200;
        QTest::newRow("seller to dark, wide") << true << int(Home::SELLER) << 1200;
        QTest::newRow("rider to light, narrow") << false << int(Home::DELIVERYER) << 400;
    }

    void aThemeSwitchShowsInPlace()
    {
        QFETCH(bool, dark);
        QFETCH(int, shell);
        QFETCH(int, width);
        // The theme belongs to the application, so it is put back on each way out, a failed check
        // included.
        const auto restore = qScopeGuard([] { applyAppTheme(AppTheme::lightTheme()); });
        const Home role(static_cast<Home::Value>(shell));
        // dark names the theme to arrive at, so the page is built in the opposite one.
        applyAppTheme(dark ? AppTheme::lightTheme() : AppTheme::darkTheme());
        QVERIFY(start(role, porlu::test::userInfoJson(42, u"USER"_qs, u"BUYER"_qs), width));
        QTRY_VERIFY(m_page->header()->section());
        // Pixels are compared further down, and a page caught halfway through its fade-in would
        // differ for that reason alone.
        QVERIFY(porlu::test::waitForAnimations(m_page));
        QVERIFY(followsTheme(m_page));
        const QPointer<QWidget> row = m_page->findChild<SecurityListTile *>(u"themeSettingTile"_qs);
        const QPointer<QWidget> header = m_page->header()->section();
        QVERIFY(row && header);

        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        applyAppTheme(theme);
        QCoreApplication::processEvents();
        // Both pointers still hold, so the page took on the new theme without building its rows or
        // its header again.
        QVERIFY(row && header);
        QCOMPARE(m_page->findChild<SecurityListTile *>(u"themeSettingTile"_qs), row.data());
        const QImage switched = m_window->grab().toImage();

        QWidget fresh;
        // Built after the switch with the same role, width, height and services, so the theme's
        // path is the one thing in which the two pages differ.
        ProfilePage *built = pageIn(&fresh, role, width);
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QTRY_VERIFY(built->header()->section());
        QVERIFY(porlu::test::waitForAnimations(built));
        const QImage expected = fresh.grab().toImage();
        // Equal sizes are needed before the loop, which reads both pictures at the coordinates of
        // one.
        QCOMPARE(switched.size(), expected.size());
        int differing = 0;
        QPoint first;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                // The counter goes up for each differing pixel, and the first one alone is kept,
                // because differing++ is 0 just once. It gives the message a place to look at.
                if (switched.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        }
        QVERIFY2(differing == 0,
                 qPrintable(u"%1 pixels differ, the first at (%2, %3): %4 instead of %5"_qs.arg(differing)
                                .arg(first.x())
                                .arg(first.y())
                                .arg(QColor(switched.pixel(first)).name(), QColor(expected.pixel(first)).name())));
        // The page's surface is the new theme's.
        QCOMPARE(m_page->palette().color(QPalette::Window), ThemeHelper::getSurfaceColor(theme));
    }

    void rendersToPng_data()
    {
        QTest::addColumn<int>("shell");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Three roles, two themes and two widths make twelve rows. Each name is put together from
        // all three values, and the test uses it as the file name, so no picture overwrites
        // another.
        for (int shell : {int(Home::BUYER), int(Home::SELLER), int(Home::DELIVERYER)}) {
            for (bool dark : {false, true}) {
                for (int width : {400, 1200}) {
                    const QByteArray name = Home(static_cast<Home::Value>(shell)).wireText().toLatin1()
                                            + (dark ? "-dark-" : "-light-") + QByteArray::number(width);
                    QTest::newRow(name.constData()) << shell << dark << width;
                }
            }
        }
    }

    void rendersToPng()
    {
        QFETCH(int, shell);
        QFETCH(bool, dark);
        QFETCH(int, width);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // The palette and the theme are set before start(), so the page is built in the theme it
        // is painted in and has nothing to switch.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QVERIFY(start(Home(static_cast<Home::Value>(shell)), porlu::test::userInfoJson(42, u"USER"_qs, u"BUYER"_qs),
                      width));
        QTRY_VERIFY(m_page->header()->section());
        QVERIFY(porlu::test::waitForAnimations(m_page)); // the fade-in
        const QString dir = QDir::currentPath() + u"/profile_renders"_qs;
        QDir().mkpath(dir);
        const QString file = dir + u"/profile-"_qs + QString::fromLatin1(QTest::currentDataTag()) + u".png"_qs;
        QVERIFY(m_window->grab().save(file));
        // Style sheet and palette belong to the application; they are cleared so that the next row
        // or test does not inherit this theme.
        qApp->setStyleSheet(QString());
        qApp->setPalette(QPalette());
    }

    void dialogsRenderToPng()
    {
        QWidget host;
        host.resize(400, 500);
        host.show();
        const QString dir = QDir::currentPath() + u"/profile_renders"_qs;
        QDir().mkpath(dir);
        // The four dialogs are open together on one host. Their callbacks are empty functions,
        // which is enough because the loop below dismisses the dialogs and never makes a choice.
        const QList<QPair<QString, QDialog *>> dialogs = {
            {u"theme"_qs, showThemeDialog(&host, false, true, {})},
            {u"home-page"_qs, showHomePageDialog(&host, Home(Home::BUYER), {})},
            {u"clear-cache"_qs, showClearCacheDialog(&host, {})},
            {u"clear-all-settings"_qs, showClearAllSettingsDialog(&host, {})},
        };
        for (const auto &[name, dialog] : dialogs) {
            QVERIFY(dialog->grab().save(dir + u"/dialog-"_qs + name + u".png"_qs));
            dialog->reject();
        }
    }
};

QTEST_MAIN(ProfilePageTest)
#include "tst_profile_page.moc"
