// The profile page's settings actions carried out: the default home page saved at the fake marketplace
// server, theme and notification flags, clearing inside a temporary base folder, the in-app log and the
// update check against a fake code host.
#include "auth_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_service.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "core/services/version_check_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"
#include "features/profile/presentation/pages/profile/profile_settings_actions.h"
#include "features/profile/presentation/pages/profile/profile_settings_section.h"
#include "features/profile/presentation/pages/profile_page.h"
#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"
#include "features/profile/presentation/pages/profile_widgets/version_dialogs.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"

#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::test::runTask;
using ProfileSettingsActionsHome = porlu::api::UserInfoDefaultHomePageEnum;

namespace {

// Looked up at each call, not cached, so it follows the locale that initTestCase() sets. Qt Test
// runs initTestCase() before the _data functions, so the texts placed in data rows are already the
// English ones.
const porlu::l10n::AppLocalizations &profileSettingsActionsL()
{
    return porlu::l10n::catalogue();
}

const QByteArray kTagsPath = "/repos/porlu/market/tags";

// Builds the code host's tag list with a single entry: tags("v1.2.0") gives an array holding one
// object named v1.2.0 with a dummy commit. The name is inserted as it is, so it must not contain
// quotes or backslashes.
QByteArray tags(const QByteArray &name)
{
    // Bracket characters in string literals confuse moc, hence the escapes.
    return "\x5b{\"name\":\"" + name + "\",\"commit\":{\"sha\":\"abc\",\"url\":\"x\"}}\x5d";
}

// Makes a one-byte file and the folders above it. The result of mkpath is not looked at, because
// open() fails when the folder could not be made, and the caller sees false.
bool writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Counts the settings lists placed on a page: each build places a new one.
class ProfileSettingsListBuilds : public QObject
{
public:
    // A filter on the application object sees the events of all objects in its thread, so no page
    // has to exist yet. Create the counter before the page, or the first build is missed.
    ProfileSettingsListBuilds() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProfileSettingsListBuilds() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends ChildAdded as soon as a parent is set. Inside a base class constructor the
        // child is not yet its final type and the cast gives null, so a list counts when it is
        // placed after it was fully constructed. Placing the same list under another parent would
        // count again.
        if (event->type() == QEvent::ChildAdded
            && qobject_cast<ProfileAccountSettingsList *>(static_cast<QChildEvent *>(event)->child()))
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Each test calls start(), which signs in a user against m_server and shows a real ProfilePage in
// a window. The test then drives the page through actions() and its callbacks, and checks the
// toast, the rows, the stores and the requests recorded by the servers. init() and cleanup()
// surround each test and each data row, while the two servers and the log service live as long as
// the class.
class ProfileSettingsActionsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Separate from m_server, so that the requests of an update check can be counted without the
    // account traffic mixed in.
    porlu::test::FakeMarketplaceServer m_codeHost;
    porlu::test::AuthHarness m_harness;
    PwaLogUploadService m_logs;
    std::unique_ptr<ProfileDataProvider> m_profile;
    std::unique_ptr<DisplaySettingsNotifier> m_display;
    std::unique_ptr<QTemporaryDir> m_base;
    // Parent and owner of the page. It is declared after the providers the page works with, so
    // that members destroyed in reverse order also take the window down first, as cleanup() does
    // explicitly.
    std::unique_ptr<QWidget> m_window;
    // Does not own the page: it turns null when m_window is destroyed. It is also null while
    // createProfilePage() is still running, which the list build test relies on.
    QPointer<ProfilePage> m_page;
    // Called by start() between making the profile provider and making the page, so a test can
    // connect to the provider before the page does anything with it.
    std::function<void(ProfileDataProvider &)> m_onProfileMade;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    QString base(const QString &path) const { return m_base->filePath(path); }

    // Two bases inside the temporary folder, with everything else beneath them. The temporary
    // folder lies strictly inside cache-root, since a base itself is refused there, while the
    // documents folder is data-root itself, of which only the cache and images subfolders are
    // emptied.
    NativeCacheFolders folders() const
    {
        NativeCacheFolders folders;
        folders.bases = QStringList{base(u"cache-root"_qs), base(u"data-root"_qs)};
        folders.temporary = base(u"cache-root/tmp"_qs);
        folders.documents = base(u"data-root"_qs);
        return folders;
    }

    // Reports failure as a bool because QVERIFY only leaves the function it stands in; tests
    // therefore write QVERIFY(start()). Without an argument the page gets folders(). The harness
    // has to be set up before anything is taken from the locator or from m_harness.store.
    bool start(std::optional<NativeCacheFolders> cacheFolders = std::nullopt)
    {
        // The account reply has to be in place before the harness and the page can ask for it. The
        // same user id, 42, appears in this reply, in the token and in the preferences, so that
        // all three describe one signed-in user.
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs, u"BUYER"_qs));
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42));
        secrets.insert(u"refresh_token"_qs, u"r"_qs);
        secrets.insert(u"password"_qs, u"p"_qs);
        if (!m_harness.setUp(m_server, secrets))
            return false;
        if (!runTask(locator().get<UserPreferences>().setUserId(42)).ok())
            return false;
        m_profile = std::make_unique<ProfileDataProvider>(
            locator().get<IAuthService>(), locator().get<UserPreferences>(), *m_harness.store, QString());
        if (m_onProfileMade)
            m_onProfileMade(*m_profile);
        // Loaded to the end before the page is made, so the page starts from the stored display
        // settings.
        m_display = std::make_unique<DisplaySettingsNotifier>(locator().get<UserPreferences>(), *m_harness.store);
        if (!runTask(m_display->load()).ok())
            return false;
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        // Held as a plain pointer so that the makeVersionService lambda can capture it by value.
        // Each call of that lambda makes a new VersionService on this same store.
        IKeyValueStore *store = m_harness.store;
        m_page =
            createProfilePage(ProfileSettingsActionsHome::BUYER,
                              ProfilePageServices{
                                  .preferences = locator().get<UserPreferences>(),
                                  .store = *store,
                                  .auth = locator().get<IAuthService>(),
                                  .avatars = locator().get<AvatarProvider>(),
                                  .profile = *m_profile,
                                  .displaySettings = *m_display,
                                  .language = locator().get<LanguageProvider>(),
                                  .router = locator().get<AppRouter>(),
                              },
                              ProfileSettingsServices{
                                  .auth = locator().get<AuthService>(),
                                  .secureStore = *m_harness.secure,
                                  .logs = m_logs,
                                  .appVersion = AppVersionService::instance(),
                                  .makeVersionService = [store] { return std::make_unique<VersionService>(store); },
                                  .folders = cacheFolders.value_or(folders()),
                              },
                              m_window.get());
        layout->addWidget(m_page);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        // Lets the loading that comes with opening the page finish, so tests start from an idle
        // page. A load that fails also ends the first wait, because only the Loading status is
        // excluded.
        return porlu::test::waitFor([this] { return m_profile->status() != ProfileDataProvider::Status::Loading; })
               && porlu::test::waitFor([this] { return !actions()->isCheckingVersion(); });
    }

    // Looks the object up among the page's children, so it may only be called after start() has
    // made the page.
    ProfileSettingsActions *actions() const { return m_page->findChild<ProfileSettingsActions *>(); }
    // Gives an empty string when no toast is showing, which lets a test compare with QString() to
    // check that nothing was toasted.
    QString toastText() const
    {
        AppToastWidget *toast = AppToast::current(m_window.get());
        return toast ? toast->message() : QString();
    }
    QDialog *dialog(const char *name) const { return m_window->findChild<QDialog *>(QString::fromLatin1(name)); }
    // A missing dialog or label gives an empty text, so the comparison in the test fails with a
    // readable message instead of a crash on a null pointer.
    QString line(QDialog *dialog, const char *name) const
    {
        auto *label = dialog ? dialog->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QString();
    }
    // Rejects the dialogs still in the window and then processes events, so that whatever the
    // closing has queued runs before the test goes on.
    void closeDialogs()
    {
        for (QDialog *open : m_window->findChildren<QDialog *>())
            open->reject();
        QCoreApplication::processEvents();
    }
    // Starts a check as a manual one and does not wait for its result, so the caller has to poll
    // for the dialog with QTRY macros.
    void checkNow() { startDetached(actions()->checkVersion(true), u"test check"_qs); }

private Q_SLOTS:
    void initTestCase()
    {
        // Both servers must be listening before their base URLs are handed out, here and in
        // init().
        QVERIFY(m_server.listen());
        QVERIFY(m_codeHost.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Set again for each test because cleanup() drops these overrides.
        porlu::config::ServiceSettings::setCodeHostApiUrl(m_codeHost.baseUrl());
        porlu::config::ServiceSettings::setReleaseRepository(u"porlu/market"_qs);
        // The version service is a singleton that outlives a test. It is reset and given a fixed
        // package, so that 1.0.0 is what the page shows as v1.0.0 and what the update checks
        // compare with.
        AppVersionService::instance().reset();
        AppVersionService::instance().setPackageInfoReader([] { return PackageInfo{u"1.0.0"_qs, u"1"_qs}; });
        m_logs.clearLogs();
        // Takes away the fixed clock that logsAreCopiedAndCleared() sets, since m_logs is shared
        // by all tests.
        m_logs.setClock({});
        // Replacing the pointer destroys the previous QTemporaryDir, which deletes the files of
        // the test before.
        m_base = std::make_unique<QTemporaryDir>();
        QVERIFY(m_base->isValid());
    }

    void cleanup()
    {
        // The order matters: the page uses the display settings and the profile, and those were
        // built on the harness's preferences and store. So the window goes first, then the two
        // providers, and the harness last.
        m_window.reset();
        m_display.reset();
        m_profile.reset();
        // A test that stopped early may have left a reply held, so these are let go before the
        // replies are cleared. Only the code host's recorded requests are dropped here; tests that
        // count requests at m_server clear them themselves.
        m_server.releaseHeldReplies();
        m_codeHost.releaseHeldReplies();
        m_server.clearReplies();
        m_codeHost.clearReplies();
        m_codeHost.clearRequests();
        m_harness.tearDown(0);
        porlu::config::ServiceSettings::resetOverrides();
        AppVersionService::instance().reset();
        AppVersionService::instance().setPackageInfoReader({});
    }

    // Opening the page sets the list's inputs (actions, version) in one batch: the list is built once, with all
    // of them, and again only when the account changes.
    void theSettingsListIsBuiltOnceWhenThePageIsMade()
    {
        // Made before start(), so that the very first build is counted.
        ProfileSettingsListBuilds builds;
        int accountChanges = 0;
        // The count lives on this function's stack: the connection ends with it, not with the provider.
        QObject counting;
        // Changes while the page is being made fall in its batch; those after it each build the list again.
        m_onProfileMade = [this, &accountChanges, &counting](ProfileDataProvider &profile) {
            QObject::connect(&profile, &ProfileDataProvider::changed, &counting, [this, &accountChanges] {
                // m_page is assigned only when createProfilePage() has returned, so changes
                // reported while the page is being made are not counted.
                if (m_page)
                    ++accountChanges;
            });
        };
        QVERIFY(start());
        m_onProfileMade = {};
        QCoreApplication::processEvents();
        // One build for opening the page plus one for each later account change. If the account
        // arrives after the page was made and is reported once, two builds are expected; a third
        // would mean an input was set outside the batch.
        QCOMPARE(builds.count, 1 + accountChanges);
        const auto lists = m_page->findChildren<ProfileAccountSettingsList *>();
        // However often the list was built, a rebuild must replace the old list and not add a
        // second one beside it.
        QCOMPARE(lists.size(), 1);
        // Built with every input: the actions' texts and the current version.
        auto *logs = m_page->findChild<SecurityListTile *>(u"copyLogsTile"_qs);
        QVERIFY(logs);
        QVERIFY(!logs->subtitle().isEmpty());
        QCOMPARE(logs->subtitle(), actions()->callbacks().logCountText());
        auto *version = m_page->findChild<SecurityListTile *>(u"versionInfoTile"_qs);
        QVERIFY(version);
        QCOMPARE(version->subtitle(), m_page->appVersion());
    }

    void homePageChoiceIsSavedAtTheServer()
    {
        QVERIFY(start());
        porlu::http::HttpReply held;
        held.body = porlu::test::userInfoJson(42, u"USER"_qs, u"SELLER"_qs);
        // Holding the reply back stops the update halfway, which gives the test time to see the
        // busy flag and the loading text on the row.
        held.held = true;
        m_server.on("POST", "/auth/update-profile", held);
        // Drops the requests made while opening the page, so that the last two recorded below
        // belong to this action.
        m_server.clearRequests();
        ProfilePageActions callbacks = actions()->callbacks();
        callbacks.onHomePageSelected(ProfileSettingsActionsHome::SELLER);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(m_page->isUpdatingHomePage());
        auto *homeRow = m_page->findChild<SecurityListTile *>(u"defaultHomePageTile"_qs);
        QVERIFY(homeRow);
        QCOMPARE(homeRow->subtitle(), profileSettingsActionsL().loadingProfile());
        // The account is read afresh before the update.
        const auto sent = m_server.requests();
        QVERIFY(sent.size() >= 2);
        QCOMPARE(sent[sent.size() - 2].path, QByteArray("/auth/me"));
        QCOMPARE(sent.last().path, QByteArray("/auth/update-profile"));
        const porlu::api::Json body = porlu::api::parseJson(sent.last().body);
        // The default given to value() turns a missing field into an empty string, so the
        // comparison fails instead of throwing.
        QCOMPARE(QString::fromStdString(body.value("name", std::string())), u"alice"_qs);
        QCOMPARE(QString::fromStdString(body.value("defaultHomePage", std::string())), u"SELLER"_qs);
        // Left out and null both count as not set. contains() is asked first, so the index is used
        // only with a key that is there.
        QVERIFY(!body.contains("phone") || body["phone"].is_null());
        QVERIFY(!body.contains("avatar") || body["avatar"].is_null());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_page->isUpdatingHomePage());
        // After a successful update the choice has to agree in the local store, in the loaded
        // account and on the row, and the toast has to name it.
        QCOMPARE(m_harness.store->getString(u"default_home_page"_qs), std::optional<QString>(u"SELLER"_qs));
        QCOMPARE(m_profile->value()->defaultHomePage,
                 std::optional<ProfileSettingsActionsHome>(ProfileSettingsActionsHome::SELLER));
        QCOMPARE(m_page->findChild<SecurityListTile *>(u"defaultHomePageTile"_qs)->subtitle(),
                 profileSettingsActionsL().homePageSeller());
        QCOMPARE(toastText(),
                 profileSettingsActionsL().defaultHomePageUpdated(profileSettingsActionsL().homePageSeller()));
    }

    void homePageFailuresAreToasted_data()
    {
        QTest::addColumn<QByteArray>("me");
        QTest::addColumn<int>("updateStatus");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("updateSent");
        // The account reads as JSON null, so the action stops before the update is sent. The
        // status of 200 in this row therefore plays no part.
        QTest::newRow("no account") << QByteArray("null") << 200
                                    << profileSettingsActionsL().profileSettingFailed(
                                           profileSettingsActionsL().operationFailed())
                                    << false;
        // The reply carries both a message, "Bad", and details, "Name is taken"; the expected
        // toast shows that the details are preferred.
        QTest::newRow("refused with details")
            << porlu::test::userInfoJson(42, u"USER"_qs, u"BUYER"_qs) << 400
            << profileSettingsActionsL().profileSettingFailed(u"Name is taken"_qs) << true;
    }

    void homePageFailuresAreToasted()
    {
        QFETCH(QByteArray, me);
        QFETCH(int, updateStatus);
        QFETCH(QString, toast);
        QFETCH(bool, updateSent);
        QVERIFY(start());
        // Must come after start(), which registers a good account for the same path. The page thus
        // opens normally, and it is the fresh read before the update that meets this reply.
        m_server.onJson("GET", "/auth/me", me);
        m_server.onJson("POST", "/auth/update-profile",
                        "{\"code\":\"BAD_REQUEST\",\"message\":\"Bad\",\"details\":\"Name is taken\"}", updateStatus);
        m_server.clearRequests();
        actions()->callbacks().onHomePageSelected(ProfileSettingsActionsHome::SELLER);
        QTRY_COMPARE(toastText(), toast);
        QVERIFY(!m_page->isUpdatingHomePage());
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/update-profile").size(), updateSent ? 1 : 0);
        // The choice reaches the local store only after the server has accepted it, so a failure
        // leaves the key absent.
        QCOMPARE(m_harness.store->getString(u"default_home_page"_qs), std::nullopt);
    }

    // The profile's theme dialog lists its options in the order of the sign-in page's theme switch.
    void themeOptionsInOneOrder()
    {
        QVERIFY(start());
        m_page->showThemeDialog();
        QDialog *open = m_window->findChild<QDialog *>(u"themeDialog"_qs);
        QVERIFY(open);
        // The rows get their final positions when the dialog is shown and laid out; comparing them
        // earlier would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(open));
        QList<QWidget *> rows;
        for (const ThemeOption &option : ThemeSwitchDialog::themeOptions()) {
            // Rows are found by object name, the option's key followed by "Option", as in
            // darkOption.
            QWidget *row = open->findChild<QWidget *>(option.key + u"Option"_qs);
            QVERIFY2(row, qPrintable(option.key));
            rows << row;
        }
        // Compares each row with the one above it, so three rows take two comparisons. Positions
        // are mapped to the dialog because a row's own y is relative to its direct parent.
        for (qsizetype i = 1; i < rows.size(); ++i)
            QVERIFY(rows[i - 1]->mapTo(open, QPoint(0, 0)).y() < rows[i]->mapTo(open, QPoint(0, 0)).y());
        open->reject();
    }

    void themeChoicesToastAndShow_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("system") << u"systemOption"_qs << profileSettingsActionsL().switchedToSystemTheme()
                                << profileSettingsActionsL().systemThemeDisplay();
        QTest::newRow("dark") << u"darkOption"_qs << profileSettingsActionsL().switchedToDarkTheme()
                              << profileSettingsActionsL().darkThemeDisplay();
        QTest::newRow("light") << u"lightOption"_qs << profileSettingsActionsL().switchedToLightTheme()
                               << profileSettingsActionsL().lightThemeDisplay();
    }

    void themeChoicesToastAndShow()
    {
        QFETCH(QString, option);
        QFETCH(QString, toast);
        QFETCH(QString, subtitle);
        QVERIFY(start());
        // Dark first, so that following the system shows the system label whatever the dark flag.
        QVERIFY(runTask(m_display->setTheme(true, false)).ok());
        m_page->showThemeDialog();
        QDialog *open = m_window->findChild<QDialog *>(u"themeDialog"_qs);
        QVERIFY(open);
        auto *radio = open->findChild<QWidget *>(option)->findChild<QRadioButton *>();
        QVERIFY(radio);
        // Closing may delete the dialog during the click, so it is watched through a QPointer. The
        // radio buttons collected next are its children and are only touched while it still
        // exists.
        QPointer<QDialog> dialog(open);
        const QList<QRadioButton *> radios = open->findChildren<QRadioButton *>();
        QTest::mouseClick(radio, Qt::LeftButton);
        // One choice shows as chosen, and the dialog is gone before the theme applies.
        QVERIFY(!dialog || !dialog->isVisible());
        if (dialog) {
            for (QRadioButton *other : radios)
                QCOMPARE(other->isChecked(), other == radio);
        }
        QTRY_COMPARE(toastText(), toast);
        // Whichever option is picked, both flags are written, so the stored pair describes the
        // choice completely.
        QVERIFY(m_harness.store->containsKey(UserPreferences::kDarkModeKey.toString()));
        QVERIFY(m_harness.store->containsKey(UserPreferences::kSystemThemeKey.toString()));
        // The row is looked up anew at each retry, because a rebuilt list would leave an earlier
        // pointer dangling.
        QTRY_COMPARE(m_page->findChild<SecurityListTile *>(u"themeSettingTile"_qs)->subtitle(), subtitle);
    }

    void notificationFlagOutlivesClearingUntilTheNextStart()
    {
        QVERIFY(start());
        ProfilePageActions callbacks = actions()->callbacks();
        callbacks.onNotificationsChanged(false);
        // Waits until the flag is stored before clearing; otherwise it would not be certain that
        // the clearing is what removed the key.
        QTRY_COMPARE(m_harness.store->getBool(u"notifications"_qs), std::optional<bool>(false));
        callbacks.onClearCache();
        QTRY_COMPARE(toastText(), profileSettingsActionsL().cacheCleared());
        QVERIFY(!m_harness.store->containsKey(u"notifications"_qs));
        // The stored key is gone, but the notifier keeps the value it holds in memory. The default
        // comes back only when the settings are loaded again.
        QCOMPARE(m_display->state().enableNotifications, false);
        // Still signed in: clearing the cache keeps the session.
        QVERIFY(m_harness.secure->contains(u"auth_token"_qs));
    }

    void clearingEmptiesTheProgramsFoldersOnly()
    {
        QVERIFY(start());
        // Covers a file directly in the temporary folder, one in the cache folder and one nested a
        // level deeper in images, then two that must survive: one directly in the documents folder
        // and one outside both bases.
        for (const char *file : {"cache-root/tmp/a.bin", "data-root/cache/b.bin", "data-root/images/c/d.png",
                                 "data-root/keep.txt", "beside/e.txt"})
            QVERIFY(writeFile(base(QString::fromLatin1(file))));
        actions()->callbacks().onClearCache();
        QTRY_COMPARE(toastText(), profileSettingsActionsL().cacheCleared());
        // The folders themselves must remain and only their contents go. Hidden entries are asked
        // for as well, since isEmpty() would otherwise overlook them.
        for (const char *folder : {"cache-root/tmp", "data-root/cache", "data-root/images"}) {
            const QDir dir(base(QString::fromLatin1(folder)));
            QVERIFY2(dir.exists(), folder);
            QVERIFY2(dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), folder);
        }
        QVERIFY(QFile::exists(base(u"data-root/keep.txt"_qs)));
        QVERIFY(QFile::exists(base(u"beside/e.txt"_qs)));
    }

    void aFolderOutsideTheBaseIsRefused_data()
    {
        QTest::addColumn<QString>("temporary");
        QTest::newRow("beside the base") << u"beside/tmp"_qs;
        // Begins with the base's path but resolves to beside/tmp, so comparing the raw text of the
        // paths would let it through.
        QTest::newRow("climbing out") << u"cache-root/../beside/tmp"_qs;
        // Emptying this would delete everything in the base, so a folder has to lie below a base
        // and not be equal to it.
        QTest::newRow("the base itself") << u"cache-root"_qs;
    }

    void aFolderOutsideTheBaseIsRefused()
    {
        QFETCH(QString, temporary);
        NativeCacheFolders gone = folders();
        gone.temporary = base(temporary);
        QVERIFY(start(gone));
        for (const char *file : {"beside/tmp/a.bin", "cache-root/x.bin", "data-root/cache/b.bin"})
            QVERIFY(writeFile(base(QString::fromLatin1(file))));
        actions()->callbacks().onClearCache();
        // Only the fixed beginning of the message is compared, because the reason after it varies.
        // The text is made with an empty reason and trimmed, so a space left at its end does not
        // spoil the comparison.
        QTRY_VERIFY(toastText().startsWith(profileSettingsActionsL().operationFailedWithError(QString()).trimmed()));
        QVERIFY(!m_page->isClearingCache());
        // Nothing at all was deleted, also not inside the base.
        for (const char *file : {"beside/tmp/a.bin", "cache-root/x.bin", "data-root/cache/b.bin"})
            QVERIFY2(QFile::exists(base(QString::fromLatin1(file))), file);
    }

    void clearAllEmptiesBothStoresAndStays()
    {
        QVERIFY(start());
        // Puts a dark theme into the store first, so that the return to the system theme further
        // down is a visible change and the store is certain not to be empty.
        QVERIFY(runTask(m_display->setTheme(true, false)).ok());
        // An unchanged depth at the end shows that clearing everything, the tokens included, does
        // not open another page.
        const qsizetype stackDepth = locator().get<AppRouter>().stack().size();
        QVERIFY(!m_harness.store->keys().isEmpty());
        actions()->callbacks().onClearAllSettings();
        QTRY_COMPARE(toastText(), profileSettingsActionsL().cacheCleared());
        QVERIFY(m_harness.store->keys().isEmpty());
        // The cleared store gives the default theme, and the window is told.
        QCOMPARE(locator().get<UserPreferences>().themeModeCalculated(), ThemeMode::System);
        // The profile's own copy follows, so its theme row says what the window shows.
        QVERIFY(m_display->state().isSystemTheme);
        QVERIFY(!m_display->state().isDarkMode);
        // Unlike clearing the cache, this also removes the session and the saved password from the
        // secure store.
        for (const char *key : {"auth_token", "refresh_token", "password"})
            QVERIFY2(!m_harness.secure->contains(QString::fromLatin1(key)), key);
        QVERIFY(m_page);
        QVERIFY(m_page->isVisible());
        QCOMPARE(locator().get<AppRouter>().stack().size(), stackDepth);
    }

    void logCountTexts_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << profileSettingsActionsL().noWarningErrorLogs();
        QTest::newRow("one") << 1 << profileSettingsActionsL().collectedLogs(1);
        // The wording changes above one hundred: 100 lines still use collectedLogs, and 101 is the
        // first count to use collectedWarningErrorLogs.
        QTest::newRow("a hundred") << 100 << profileSettingsActionsL().collectedLogs(100);
        QTest::newRow("a hundred and one") << 101 << profileSettingsActionsL().collectedWarningErrorLogs(101);
    }

    void logCountTexts()
    {
        QFETCH(int, lines);
        QFETCH(QString, text);
        QVERIFY(start());
        for (int i = 0; i < lines; ++i)
            m_logs.addLog(u"line"_qs, u"WARNING"_qs, u"test"_qs);
        QCOMPARE(actions()->callbacks().logCountText(), text);
    }

    void logsAreCopiedAndCleared()
    {
        QVERIFY(start());
        // A fixed time gives both log lines the same timestamp, which the length calculation below
        // depends on.
        m_logs.setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
        m_logs.addLog(u"x"_qs, u"ERROR"_qs, u"t"_qs);
        // Measures what the log adds around a message: the whole text less the one character "x".
        // The next line then fills up to exactly 250; with a frame of 40, for instance, the
        // message gets 210 characters. The level and tag have to be the same in both lines.
        const qsizetype frame = m_logs.getLogsAsString().size() - 1;
        m_logs.clearLogs();
        m_logs.addLog(QString(250 - frame, u'x'), u"ERROR"_qs, u"t"_qs);
        QCOMPARE(m_logs.getLogsAsString().size(), 250);
        ProfilePageActions callbacks = actions()->callbacks();
        callbacks.onCopyLogs();
        // Compared at once, without a QTRY macro: copying has to be finished when the callback
        // returns.
        QCOMPARE(QGuiApplication::clipboard()->text(), m_logs.getLogsAsString());
        QCOMPARE(toastText(), profileSettingsActionsL().logsCopied(250));
        QCOMPARE(callbacks.logCountText(), profileSettingsActionsL().collectedLogs(1));
        callbacks.onClearLogs();
        QCOMPARE(toastText(), profileSettingsActionsL().logsCleared());
        QCOMPARE(callbacks.logCountText(), profileSettingsActionsL().noWarningErrorLogs());
    }

    void aManualCheckOpensTheDialogOfItsOutcome_data()
    {
        QTest::addColumn<QByteArray>("tagList");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("newer") << tags("v1.2.0") << 200 << u"updateAvailableDialog"_qs;
        QTest::newRow("equal") << tags("v1.0.0") << 200 << u"noUpdateDialog"_qs;
        // A failed request is not toasted as an error; it opens the dialog that merely states the
        // current version.
        QTest::newRow("unreachable") << QByteArray("{}") << 500 << u"currentVersionDialog"_qs;
    }

    void aManualCheckOpensTheDialogOfItsOutcome()
    {
        QFETCH(QByteArray, tagList);
        QFETCH(int, status);
        QFETCH(QString, dialog);
        QVERIFY(start());
        // Opening the page only reads the version.
        QCOMPARE(m_codeHost.requests().size(), 0);
        QCOMPARE(m_page->appVersion(), u"v1.0.0"_qs);
        // Registered after the check that opening the page sent nothing to the code host.
        m_codeHost.onJson("GET", kTagsPath, tagList, status);
        checkNow();
        QTRY_VERIFY(m_window->findChild<QDialog *>(dialog));
        QDialog *open = m_window->findChild<QDialog *>(dialog);
        QCOMPARE(line(open, "currentVersionText"), profileSettingsActionsL().currentVersion(u"v1.0.0"_qs));
        // The tag v1.2.0 appears here without its leading v, while the current version keeps its
        // own.
        if (dialog == u"updateAvailableDialog")
            QCOMPARE(line(open, "latestVersionText"), profileSettingsActionsL().latestVersion(u"1.2.0"_qs));
        QCOMPARE(toastText(), QString());
        QCOMPARE(m_codeHost.requests().size(), 1);
        // The signed-in user's token belongs to the marketplace server and must not travel to the
        // code host.
        QVERIFY(!m_codeHost.requests().first().hasHeader("Authorization"));
        // The first check has to be over, because a check asked for while another runs is ignored.
        QTRY_VERIFY(!actions()->isCheckingVersion());
        closeDialogs();

        // Within five minutes the service does not look again and reports no update.
        checkNow();
        // This holds for all three rows, also after the failed request: the 500 row shows
        // currentVersionDialog first and noUpdateDialog now, with still just one request made.
        QTRY_VERIFY(m_window->findChild<QDialog *>(u"noUpdateDialog"_qs));
        QCOMPARE(m_codeHost.requests().size(), 1);
    }

    void aCheckRunsOnceAtATimeAndCancelStartsNone()
    {
        QVERIFY(start());
        m_page->findChild<QWidget *>(); // the page is shown
        actions()->openVersionDialog();
        QDialog *version = m_window->findChild<QDialog *>(u"versionDialog"_qs);
        QVERIFY(version);
        QCOMPARE(line(version, "currentVersionText"), profileSettingsActionsL().currentVersion(u"v1.0.0"_qs));
        // Cancelling the dialog must leave the check unstarted: no busy flag and no request.
        QTest::mouseClick(version->findChild<QPushButton *>(u"cancelButton"_qs), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!actions()->isCheckingVersion());
        QCOMPARE(m_codeHost.requests().size(), 0);

        porlu::http::HttpReply held;
        held.body = tags("v1.0.0");
        // With the reply held, the first check is certain to be still running when the second one
        // is asked for.
        held.held = true;
        m_codeHost.on("GET", kTagsPath, held);
        actions()->callbacks().onCheckForUpdates();
        QVERIFY(m_codeHost.waitForHeldReplies(1));
        QVERIFY(actions()->isCheckingVersion());
        QVERIFY(actions()->isLoading());
        actions()->callbacks().onCheckForUpdates();
        m_codeHost.releaseHeldReplies();
        QTRY_VERIFY(m_window->findChild<QDialog *>(u"noUpdateDialog"_qs));
        QTRY_VERIFY(!actions()->isCheckingVersion());
        // A second check that had slipped through would have opened a second dialog of the same
        // name.
        QCOMPARE(m_window->findChildren<QDialog *>(u"noUpdateDialog"_qs).size(), 1);
        // Counted after the first check's whole round trip, which a second request sent by the click would
        // have had all that time to overtake.
        QCOMPARE(m_codeHost.requests().size(), 1);
    }

    void versionDialogsRenderToPng()
    {
        QVERIFY(start());
        // Saving an image does not create missing folders, so the folder is made first. It lies in
        // the working directory and not in m_base, so the images stay after the run.
        QDir().mkpath(QDir::currentPath() + u"/profile_renders"_qs);
        VersionInfo latest;
        latest.version = u"1.2.0"_qs;
        // The show functions return without waiting for an answer, so all four dialogs are open
        // together. The order counts: the update dialog is picked by its index, 2, further down.
        const QList<std::pair<QString, QDialog *>> dialogs{
            {u"version"_qs, showVersionDialog(m_page, u"v1.0.0"_qs, {})},
            {u"no-update"_qs, showNoUpdateDialog(m_page, u"v1.0.0"_qs)},
            {u"update-available"_qs, showUpdateAvailableDialog(m_page, u"v1.0.0"_qs, latest)},
            {u"current-version"_qs, showCurrentVersionDialog(m_page, u"v1.0.0"_qs)},
        };
        for (const auto &[name, open] : dialogs) {
            QVERIFY(open->isVisible());
            // The update dialog has updateNowButton as its main button; either name is accepted so
            // that one loop covers all the dialogs.
            QVERIFY(open->findChild<QPushButton *>(u"confirmButton"_qs)
                    || open->findChild<QPushButton *>(u"updateNowButton"_qs));
            QVERIFY(open->grab().save(QDir::currentPath() + u"/profile_renders/"_qs + name + u"-dialog.png"_qs));
        }
        // "Update Now" closes its dialog and changes nothing else.
        QPointer<QDialog> update = dialogs[2].second;
        // Compares the names of the stored keys, so it would notice a setting added or removed by
        // the click, but not a changed value.
        const QStringList before = m_harness.store->keys();
        QTest::mouseClick(update->findChild<QPushButton *>(u"updateNowButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(!update || !update->isVisible());
        QCOMPARE(m_harness.store->keys(), before);
        QVERIFY(m_page->isVisible());
    }
};

// Supplies main() with the application object that the widgets and the event filter need. The test
// class has Q_OBJECT in a .cpp file, so moc's output has to be included after it.
QTEST_MAIN(ProfileSettingsActionsTest)
#include "tst_profile_settings_actions.moc"
