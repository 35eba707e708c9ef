#pragma once

#include "features/profile/presentation/pages/profile_page.h"

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace porlu::core {
class AppVersionService;
class AuthService;
class ISecureStore;
class PwaLogUploadService;
class VersionService;
} // namespace porlu::core

namespace porlu::features::profile {

// The folders the cache clearing empties. Nothing is deleted that does not lie strictly inside one of the
// program's own base folders, so a location gone wrong (a setting, an environment) deletes nothing.
struct NativeCacheFolders {
    QStringList bases;
    QString temporary; // deleted and made again
    QString documents; // its "cache" and "images" folders are deleted and made again, empty

    // The platform's folders of this program: "tmp" in its cache location, its local data location.
    static NativeCacheFolders platform();
};

struct ProfileSettingsServices {
    core::AuthService &auth;
    core::ISecureStore &secureStore;
    core::PwaLogUploadService &logs;
    core::AppVersionService &appVersion;
    // A version service for one check; its throttle keeps the time of the last lookup in the preferences.
    std::function<std::unique_ptr<core::VersionService>()> makeVersionService;
    NativeCacheFolders folders = NativeCacheFolders::platform();
};

// What the profile page does with its settings rows and dialogs: the default home page saved to the server,
// the theme, the notification flag, the language, clearing, the in-app log and the update check. It lives
// as a child of its page; after every awaited step it stops when the page is gone.
class ProfileSettingsActions : public QObject
{
    Q_OBJECT

public:
    ProfileSettingsActions(ProfilePage &page, ProfilePageServices pageServices, ProfileSettingsServices services);

    // The callbacks the page hands to its settings list.
    ProfilePageActions callbacks();

    QCoro::Task<> updateDefaultHomePage(api::UserInfoDefaultHomePageEnum page);
    void showLanguageDialog();
    QCoro::Task<> clearCache();
    QCoro::Task<> clearAllSettings();
    // Throws when a folder lies outside the program's base folders (then nothing is deleted) or cannot be made.
    void clearNativeCache() const;
    QString getLogCountText() const;
    void copyLogs();
    void clearLogs();
    void openVersionDialog();
    QCoro::Task<> checkVersion(bool isManualCheck = false);

    bool isCheckingVersion() const { return m_isCheckingVersion; }
    bool isLoading() const { return m_isLoading; }

Q_SIGNALS:
    void versionCheckFinished();

private:
    QCoro::Task<> saveDefaultHomePage(api::UserInfoDefaultHomePageEnum choice);
    QCoro::Task<> runClearing(bool everySetting);
    QCoro::Task<> clearCacheSteps(bool everySetting);
    QCoro::Task<> checkVersionSteps(bool isManualCheck);

    QPointer<ProfilePage> m_page;
    ProfilePageServices m_pageServices;
    ProfileSettingsServices m_services;
    bool m_isCheckingVersion = false;
    bool m_isLoading = false;
    core::CoroutineScope m_scope; // the settings' actions end with the page that owns this
};

// The profile page with its settings actions, as the role shells show it.
ProfilePage *createProfilePage(api::UserInfoDefaultHomePageEnum shellRole, ProfilePageServices pageServices,
                               ProfileSettingsServices settingsServices, QWidget *parent = nullptr);

} // namespace porlu::features::profile
