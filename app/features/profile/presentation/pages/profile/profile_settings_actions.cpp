/*
 * Carries out what the rows of the profile page's settings ask for, and reports the result as a
 * toast or a dialog. callbacks() wraps each job for the page: short ones run at once, and most
 * long ones are coroutines launched on m_scope. A long job has two layers: the outer coroutine
 * sets a busy flag, awaits the inner steps through attempt() and reports, while the inner steps do
 * the work and signal failure by throwing. createProfilePage() joins a page to this object and
 * starts the first version check.
 */
#include "features/profile/presentation/pages/profile/profile_settings_actions.h"

#include "features/profile/presentation/pages/profile_widgets/version_dialogs.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/providers/language_provider.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/services/version_check_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/model/user_profile_update_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include <stdexcept>

namespace porlu::features::profile {

using namespace core;

using Home = api::UserInfoDefaultHomePageEnum;

namespace {

// The logger is looked up at the first call and the reference is kept, so nothing depends on the
// order of static initialisation.
Logger &settingsLog()
{
    static Logger &instance = LoggerConfig::getLogger(u"ProfileSettingsActions"_qs);
    return instance;
}

// True when `path` lies strictly inside `base`, after both are made absolute and cleaned.
bool liesInside(const QString &path, const QString &base)
{
    // QDir reads an empty path as the current directory, so without this test an empty setting
    // would be compared as a real folder.
    if (path.isEmpty() || base.isEmpty())
        return false;
    // Cleaning folds ".." before the comparison: "/data/app/../other" becomes "/data/other" and no
    // longer counts as inside "/data/app".
    const QString cleanBase = QDir::cleanPath(QDir(base).absolutePath());
    const QString cleanPath = QDir::cleanPath(QDir(path).absolutePath());
    // The added slash keeps siblings out: "/a/cache2/x" does not start with "/a/cache/". The base
    // itself fails too, since its cleaned path has no trailing slash.
    return cleanPath.startsWith(cleanBase + u'/') && cleanPath.size() > cleanBase.size() + 1;
}

// One matching base is enough. An empty list of bases gives false, so nothing may be deleted then.
bool insideABase(const QString &path, const QStringList &bases)
{
    return std::any_of(bases.begin(), bases.end(), [&path](const QString &base) { return liesInside(path, base); });
}

// Leaves an existing folder at `path`, emptied first when `removeFirst` is set. Failures are
// thrown, so that attempt() in runClearing() can turn them into the error toast.
void recreate(const QString &path, bool removeFirst)
{
    QDir dir(path);
    // A folder that does not exist yet is no error. removeRecursively() deletes what it can before
    // it returns false, so part of the content may be gone when this throws.
    if (removeFirst && dir.exists() && !dir.removeRecursively())
        throw std::runtime_error((u"Cannot delete "_qs + path).toStdString());
    // mkpath() also makes missing parents and returns true when the folder is already there.
    if (!QDir().mkpath(path))
        throw std::runtime_error((u"Cannot create "_qs + path).toStdString());
}

} // namespace

// With the cache location "/c/app" the temporary folder is "/c/app/tmp", which lies strictly
// inside its base as clearNativeCache() demands.
NativeCacheFolders NativeCacheFolders::platform()
{
    NativeCacheFolders folders;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    folders.bases = QStringList{cache, data};
    // Without this case an empty cache location would yield "/tmp", a folder shared with other
    // programs. The empty string is refused by liesInside() instead.
    folders.temporary = cache.isEmpty() ? QString() : cache + u"/tmp"_qs;
    folders.documents = data;
    return folders;
}

// The page becomes the QObject parent and so deletes this object. The service structs hold
// references, so the services must outlive the page.
ProfileSettingsActions::ProfileSettingsActions(ProfilePage &page, ProfilePageServices pageServices,
                                               ProfileSettingsServices services)
    : QObject(&page)
    , m_page(&page)
    , m_pageServices(pageServices)
    , m_services(std::move(services))
{}

// Each lambda holds a QPointer instead of a bare `this`, so a callback kept longer than this
// object does nothing, or returns an empty text for the log count.
ProfilePageActions ProfileSettingsActions::callbacks()
{
    QPointer<ProfileSettingsActions> self(this);
    ProfilePageActions actions;
    actions.onHomePageSelected = [self](Home home) {
        if (self)
            self->m_scope.launch(self->updateDefaultHomePage(home), u"profile.updateDefaultHomePage"_qs);
    };
    // Started detached and not on m_scope, so the end of this object's scope does not cut off the
    // saving of the flag.
    actions.onNotificationsChanged = [self](bool enabled) {
        if (self)
            startDetached(self->m_pageServices.displaySettings.setNotifications(enabled), u"profile.notifications"_qs);
    };
    actions.onClearCache = [self] {
        if (self)
            self->m_scope.launch(self->clearCache(), u"profile.clearCache"_qs);
    };
    actions.onClearAllSettings = [self] {
        if (self)
            self->m_scope.launch(self->clearAllSettings(), u"profile.clearAllSettings"_qs);
    };
    actions.logCountText = [self] { return self ? self->getLogCountText() : QString(); };
    actions.onCopyLogs = [self] {
        if (self)
            self->copyLogs();
    };
    actions.onClearLogs = [self] {
        if (self)
            self->clearLogs();
    };
    actions.onShowVersionDialog = [self] {
        if (self)
            self->openVersionDialog();
    };
    // `true` marks a check the user asked for: only then does checkVersion() look for updates and
    // report a failure.
    actions.onCheckForUpdates = [self] {
        if (self)
            self->m_scope.launch(self->checkVersion(true), u"profile.checkVersion"_qs);
    };
    actions.onShowLanguageDialog = [self] {
        if (self)
            self->showLanguageDialog();
    };
    return actions;
}

// The busy flag is set before the first await and taken back after either outcome; a return
// between the two would leave the page showing the saving state.
QCoro::Task<> ProfileSettingsActions::updateDefaultHomePage(Home choice)
{
    QPointer<ProfilePage> page = m_page;
    if (!page)
        co_return;
    page->setUpdatingHomePage(true);
    // attempt() turns an exception of the steps into a failed result, so the code below runs in
    // both cases. The guard stops here when the page is gone, which is why `page` is used below
    // without another test.
    const auto saved = co_await m_scope.guard(attempt(saveDefaultHomePage(choice)));
    const auto &l = l10n::catalogue();
    if (saved) {
        AppToast::success(page, l.defaultHomePageUpdated(ProfilePage::getHomePageDisplayName(choice)));
    } else {
        settingsLog().warning(u"Default home page not saved: "_qs + saved.describeForLog());
        AppToast::error(
            page, l.profileSettingFailed(ErrorDisplayHelper::getErrorMessage(saved.failure(), l.operationFailed())));
    }
    page->setUpdatingHomePage(false);
}

void ProfileSettingsActions::showLanguageDialog()
{
    if (!m_page)
        return;
    // open() returns at once, so the dialog has to live on the heap beyond this function;
    // WA_DeleteOnClose frees it when it closes.
    auto *dialog = new LanguageSwitchDialog(m_pageServices.language, m_page);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

QCoro::Task<> ProfileSettingsActions::clearCache()
{
    co_await runClearing(false);
}

QCoro::Task<> ProfileSettingsActions::clearAllSettings()
{
    co_await runClearing(true);
}

// Shared by both clearing actions. `everySetting` only selects the steps; the busy flag and the
// messages are the same.
QCoro::Task<> ProfileSettingsActions::runClearing(bool everySetting)
{
    QPointer<ProfilePage> page = m_page;
    if (!page)
        co_return;
    page->setClearingCache(true);
    const auto cleared = co_await m_scope.guard(attempt(clearCacheSteps(everySetting)));
    const auto &l = l10n::catalogue();
    if (cleared)
        AppToast::success(page, l.cacheCleared());
    else
        AppToast::error(page, l.operationFailedWithError(
                                  ErrorDisplayHelper::getErrorMessage(cleared.failure(), l.clearCacheFailed())));
    page->setClearingCache(false);
}

void ProfileSettingsActions::clearNativeCache() const
{
    const NativeCacheFolders &folders = m_services.folders;
    // The code below picks these by index: 1 is "cache" and 2 is "images". With an empty documents
    // folder they would be "/cache" and "/images", which the check refuses unless a base holds
    // them.
    const QStringList targets{folders.temporary, folders.documents + u"/cache"_qs, folders.documents + u"/images"_qs};
    // Every folder is checked before anything is deleted.
    for (const QString &target : targets) {
        if (!insideABase(target, folders.bases)) {
            settingsLog().severe(u"Refused to clear a folder outside the program's own: "_qs + target);
            throw std::runtime_error(
                (u"Refused to clear a folder outside the program's own: "_qs + target).toStdString());
        }
    }
    QDir temporary(folders.temporary);
    if (temporary.exists() && !temporary.removeRecursively())
        throw std::runtime_error((u"Cannot delete "_qs + folders.temporary).toStdString());
    recreate(targets[1], true);
    recreate(targets[2], true);
    // Already deleted above, so it is only made again here.
    recreate(folders.temporary, false);
}

// Exceptions of the log service become a text, so the row that shows the count never has to handle
// one.
QString ProfileSettingsActions::getLogCountText() const
{
    const auto &l = l10n::catalogue();
    try {
        const int count = m_services.logs.count();
        if (count <= 0)
            return l.noWarningErrorLogs();
        // A count of 1 to 100 takes the first wording, 101 and more the second.
        if (count <= 100)
            return l.collectedLogs(count);
        return l.collectedWarningErrorLogs(count);
    } catch (const std::exception &) {
        return l.logServiceUnavailable();
    }
}

void ProfileSettingsActions::copyLogs()
{
    const auto &l = l10n::catalogue();
    try {
        const QString text = m_services.logs.getLogsAsString();
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Thrown so that a missing clipboard ends in the same error toast as a failing log
        // service.
        if (!clipboard)
            throw std::runtime_error("No clipboard");
        clipboard->setText(text);
        // The number in the toast is the length of the copied text in UTF-16 units, not the number
        // of log entries.
        if (m_page)
            AppToast::success(m_page, l.logsCopied(text.size()));
    } catch (const std::exception &error) {
        if (m_page)
            AppToast::error(m_page, l.copyLogsFailed(ErrorDisplayHelper::getErrorMessage(error, l.operationFailed())));
    }
}

void ProfileSettingsActions::clearLogs()
{
    const auto &l = l10n::catalogue();
    try {
        m_services.logs.clearLogs();
        if (m_page) {
            // Comes after the clearing, so that what the page reads again is the emptied log.
            m_page->refreshSettings();
            AppToast::success(m_page, l.logsCleared());
        }
    } catch (const std::exception &error) {
        if (m_page)
            AppToast::error(m_page, l.clearLogsFailed(ErrorDisplayHelper::getErrorMessage(error, l.operationFailed())));
    }
}

void ProfileSettingsActions::openVersionDialog()
{
    if (!m_page)
        return;
    // The dialog keeps this callback, so it holds a QPointer as in callbacks().
    QPointer<ProfileSettingsActions> self(this);
    showVersionDialog(m_page, m_page->appVersion(), [self] {
        if (self)
            self->m_scope.launch(self->checkVersion(true), u"profile.checkVersion"_qs);
    });
}

QCoro::Task<> ProfileSettingsActions::checkVersion(bool isManualCheck)
{
    // Only one check runs at a time; a call during another ends at once, without a dialog or the
    // signal.
    if (m_isCheckingVersion)
        co_return;
    QPointer<ProfilePage> page = m_page;
    m_isCheckingVersion = true;
    m_isLoading = true;
    const auto checked = co_await m_scope.guard(attempt(checkVersionSteps(isManualCheck)));
    // A failed check at the opening of the page stays silent; only a manual one is logged and
    // shown.
    if (!checked && isManualCheck && page) {
        settingsLog().warning(u"Update check failed: "_qs + checked.describeForLog());
        AppToast::error(page, l10n::catalogue().checkUpdateFailed());
    }
    // Both flags are reset before the signal, so a slot connected to it can start the next check.
    m_isCheckingVersion = false;
    m_isLoading = false;
    Q_EMIT versionCheckFinished();
}

// The server is updated first, then the stored preference, then the profile in memory. When the
// server call throws, both local copies keep the old choice.
QCoro::Task<> ProfileSettingsActions::saveDefaultHomePage(Home choice)
{
    AuthService &auth = m_services.auth;
    const std::optional<api::UserInfo> account = co_await m_scope.guard(auth.getProfile(true));
    if (!account)
        throw std::runtime_error(l10n::catalogue().unableToLoadUserInfo().toStdString());
    // The name and the avatar are sent back as just read; the new home page is the change.
    api::UserProfileUpdateParam param;
    param.name = account->username.value_or(QString());
    // Unset means unchanged: the account record carries no phone, and an empty one would erase it.
    param.phone = std::nullopt;
    param.avatar = account->avatar;
    // The two enums are separate types, so the value passes from one to the other through its wire
    // text.
    param.defaultHomePage = api::UserProfileUpdateParamDefaultHomePageEnum::fromWireText(choice.wireText());
    co_await m_scope.guard(auth.updateProfile(std::move(param)));
    co_await m_scope.guard(m_pageServices.preferences.saveDefaultHomePage(choice.wireText()));
    m_pageServices.profile.updateDefaultHomePage(choice);
}

QCoro::Task<> ProfileSettingsActions::clearCacheSteps(bool everySetting)
{
    QPointer<ProfileSettingsActions> self(this);
    IKeyValueStore &store = m_pageServices.store;
    if (!everySetting) {
        // Comes first: when a folder is refused or cannot be cleared, the exception leaves the
        // "notifications" key in place.
        clearNativeCache();
        co_await store.remove(u"notifications"_qs);
        co_return;
    }
    // The awaits below are not guarded, so this object may be gone after any of them. The services
    // are therefore bound to local references now, and members are touched again only behind
    // `self`.
    ISecureStore &secrets = m_services.secureStore;
    UserPreferences &preferences = m_pageServices.preferences;
    DisplaySettingsNotifier &display = m_pageServices.displaySettings;
    co_await store.clear();
    // The tokens and the remembered password live in the protected store here.
    co_await secrets.remove(UserPreferences::kAuthTokenKey.toString());
    co_await secrets.remove(UserPreferences::kRefreshTokenKey.toString());
    co_await secrets.remove(UserPreferences::kPasswordKey.toString());
    // The theme flags are reloaded from the cleared store before the notifier follows them; in the
    // other order it would take over the old ones.
    preferences.reloadThemeFlags();
    display.followPreferences();
    // The stores are cleared even when the page closes meanwhile; the folders only while it is open.
    if (self)
        clearNativeCache();
}

QCoro::Task<> ProfileSettingsActions::checkVersionSteps(bool isManualCheck)
{
    QPointer<ProfilePage> page = m_page;
    AppVersionService &versions = m_services.appVersion;
    // The guard is awaited only for the first initialisation; later checks use the version already
    // loaded.
    if (!versions.isInitialized())
        co_await m_scope.guard(versions.initialize());
    if (!page)
        co_return;
    const QString current = versions.getVersionWithPrefix();
    page->setAppVersion(current);
    // The check at opening ends here: it fills in the version on the page and makes no lookup.
    if (!isManualCheck)
        co_return;
    // An unset factory and one that returns null end alike in the exception below. The pointer
    // lives in the coroutine, so the service survives the await.
    std::shared_ptr<VersionService> service =
        m_services.makeVersionService ? std::shared_ptr<VersionService>(m_services.makeVersionService()) : nullptr;
    if (!service)
        throw std::runtime_error("No version service");
    const VersionCheckResult result = co_await m_scope.guard(service->checkForUpdates());
    if (!page)
        co_return;
    // The error is tested first, so a failed lookup is not reported as "no update". A result with
    // hasUpdate but no versionInfo counts as no update, which keeps the dereference in the last
    // branch valid.
    if (result.errorMessage)
        showCurrentVersionDialog(page, current);
    else if (!result.hasUpdate || !result.versionInfo)
        showNoUpdateDialog(page, page->appVersion());
    else
        showUpdateAvailableDialog(page, page->appVersion(), *result.versionInfo);
}

ProfilePage *createProfilePage(Home shellRole, ProfilePageServices pageServices,
                               ProfileSettingsServices settingsServices, QWidget *parent)
{
    auto *page = new ProfilePage(shellRole, pageServices, {}, parent, ProfilePage::FirstSettings::inMakersBatch);
    // Lives until the return, so setting the services and the actions and the first part of the
    // version check all fall inside one batch.
    const ProfilePage::SettingsBatch batch(*page);
    page->setRoleServices(
        ProfileRoleServices{.auth = settingsServices.auth, .secureStore = settingsServices.secureStore});
    // Not deleted here: the page owns it as its parent.
    auto *actions = new ProfileSettingsActions(*page, pageServices, std::move(settingsServices));
    page->setActions(actions->callbacks());
    startDetached(actions->checkVersion(false), u"profile.versionAtOpening"_qs);
    return page;
}

} // namespace porlu::features::profile

#include "moc_profile_settings_actions.cpp"
