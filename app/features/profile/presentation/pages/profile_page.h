#pragma once

#include "features/profile/presentation/pages/profile/profile_header_section.h"
#include "features/profile/presentation/state/profile_data.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/model/user_info.h"

#include <QCoroTask>

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class AuthService;
class AvatarProvider;
class IAuthService;
class IKeyValueStore;
class ISecureStore;
class LanguageProvider;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::profile {

struct DisplaySettingsState;

class DisplaySettingsNotifier;
class ProfileDataProvider;

struct ProfilePageServices {
    core::UserPreferences &preferences;
    core::IKeyValueStore &store;
    core::IAuthService &auth;
    core::AvatarProvider &avatars;
    ProfileDataProvider &profile;
    DisplaySettingsNotifier &displaySettings;
    core::LanguageProvider &language;
    core::AppRouter &router;
};

// What the page does with a choice of its settings dialogs and rows; unset entries do nothing.
struct ProfilePageActions {
    std::function<void(api::UserInfoDefaultHomePageEnum)> onHomePageSelected;
    std::function<void(bool)> onNotificationsChanged;
    std::function<void()> onClearCache;
    std::function<void()> onClearAllSettings;
    std::function<QString()> logCountText;
    std::function<void()> onCopyLogs;
    std::function<void()> onClearLogs;
    std::function<void()> onShowVersionDialog;
    std::function<void()> onCheckForUpdates;
    std::function<void()> onShowLanguageDialog;
};

// What the role switching and the sign-out use beyond the page's own services.
struct ProfileRoleServices {
    core::AuthService &auth;
    core::ISecureStore &secureStore;
};

// How the page stands in one role ("user", "seller", "delivery").
struct RoleState {
    bool isAvailable = false;
    bool isInMaintenance = false;
    bool isCurrent = false;
    friend bool operator==(const RoleState &, const RoleState &) = default;
};

// The profile tab of the buyer, seller and rider shells. Every decision about the current role uses the
// shell's role, never the account's stored default home page.
class ProfilePage : public QWidget
{
    Q_OBJECT

public:
    // When the settings list is first built: at once, or when the batch its maker opens right after ends (the
    // maker sets more of the list's inputs first, so the costly list is built once).
    enum class FirstSettings {
        now,
        inMakersBatch,
    };

    ProfilePage(api::UserInfoDefaultHomePageEnum shellRole, ProfilePageServices services,
                ProfilePageActions actions = {}, QWidget *parent = nullptr,
                FirstSettings firstSettings = FirstSettings::now);
    ~ProfilePage() override;

    api::UserInfoDefaultHomePageEnum effectiveRole() const { return m_shellRole; }
    static QString getHomePageDisplayName(std::optional<api::UserInfoDefaultHomePageEnum> page);
    static QString getRoleIcon(std::optional<api::UserInfoDefaultHomePageEnum> page);
    QCoro::Task<> updateAvatarUrl(QString url);

    // The settings state the list shows; the settings actions change it.
    bool isUpdatingHomePage() const { return m_isUpdatingHomePage; }
    void setUpdatingHomePage(bool value);
    bool isClearingCache() const { return m_isClearingCache; }
    void setClearingCache(bool value);
    void setAppVersion(const QString &version);
    const QString &appVersion() const { return m_appVersion; }
    // The settings actions; the list is built again with them.
    void setActions(ProfilePageActions actions);
    // Builds the settings list again, so its computed texts (the log count) read afresh.
    void refreshSettings() { rebuildSettings(); }

    // While a batch lives, changes to the settings build the list once, when the last batch ends (when the page is
    // shown again if it is out of sight by then, unless the list was never built): the list is the page's costliest
    // part and opening the page sets several of its inputs in a row.
    class SettingsBatch
    {
    public:
        explicit SettingsBatch(ProfilePage &page);
        ~SettingsBatch();
        SettingsBatch(const SettingsBatch &) = delete;
        SettingsBatch &operator=(const SettingsBatch &) = delete;

    private:
        QPointer<ProfilePage> m_page;
    };

    // While a batch lives, the role cards keep the state they show and are built again once, when the last batch
    // ends, if the page is still in sight then (else when it is shown again): a role switch that leaves the page
    // does not build its cards anew on the way out.
    class RolePartsBatch
    {
    public:
        explicit RolePartsBatch(ProfilePage &page);
        ~RolePartsBatch();
        RolePartsBatch(const RolePartsBatch &) = delete;
        RolePartsBatch &operator=(const RolePartsBatch &) = delete;

    private:
        QPointer<ProfilePage> m_page;
    };

    // Where the role switching, the role context panel and the sign-out place their parts.
    QVBoxLayout *roleSwitchPlace() const { return m_roleSwitchPlace; }
    QVBoxLayout *roleContextPlace() const { return m_roleContextPlace; }
    QVBoxLayout *logoutPlace() const { return m_logoutPlace; }

    ProfileAccountHeader *header() const { return m_header; }

    // The role vocabulary of the page, judged from the loaded profile (the empty one while none is loaded).
    RoleState getRoleState(const QString &role) const;
    QString getCurrentRole() const;
    static QString getRoleDisplayName(const QString &role);
    bool isRoleInMaintenance(const QString &role) const;
    static QString getMaintenanceMessage(const QString &role);
    QString getRoleSubtitle(const QString &role) const;
    void showProfileActionToast(const QString &message, core::ToastKind kind, int durationMs = 2000);
    void showMaintenanceToast(const QString &message);
    QCoro::Task<> switchRole(QString role);
    QCoro::Task<> logout();

    // Shows the role cards, the shortcuts of the shell's role and the sign-out button.
    void setRoleServices(ProfileRoleServices services);
    bool isLoading() const { return m_isLoading; }
    bool isSwitchingRole() const { return m_isSwitchingRole; }
    bool isBusy() const { return m_isLoading || m_isSwitchingRole; }
    void setLoading(bool value);
    void setSwitchingRole(bool value);

    void showThemeDialog();
    void showHomePageDialog();
    void showClearCacheDialog();
    void showClearAllSettingsDialog();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A new language: the page takes its texts again in place, keeping its scroll position and what it shows.
    void changeEvent(QEvent *event) override;

private:
    void rebuildSettings();
    // New display settings: shown in their rows in place, the list built again only when there is none yet.
    void showDisplaySettings();
    static std::pair<QString, QString> themeRow(const DisplaySettingsState &display);
    void rebuildRoleParts();
    // Out of sight after it was seen: its lists wait and are built once, when it is shown again.
    bool isLeftBehind() const;
    void retranslate();
    ProfileData loadedOrEmpty() const;
    std::optional<api::UserInfoDefaultHomePageEnum> defaultHomePage() const;
    QCoro::Task<> setTheme(bool isSystemTheme, bool isDarkMode);

    api::UserInfoDefaultHomePageEnum m_shellRole;
    ProfilePageServices m_services;
    ProfilePageActions m_actions;
    std::unique_ptr<AvatarProviderState> m_avatarState;
    bool m_isUpdatingHomePage = false;
    int m_settingsBatches = 0;
    int m_rolePartsBatches = 0;
    bool m_settingsStale = false;
    bool m_rolePartsStale = false;
    bool m_leftBehind = false;
    bool m_isClearingCache = false;
    bool m_isLoading = false;
    bool m_isSwitchingRole = false;
    std::optional<ProfileRoleServices> m_roleServices;
    QPointer<QWidget> m_roleSwitch;
    QPointer<QWidget> m_roleContext;
    QPointer<QWidget> m_logout;
    QString m_appVersion = QStringLiteral("v1.0.0");
    // The locale the page's texts are in.
    QString m_textsLocale;
    QScrollArea *m_scroll = nullptr;
    ProfileAccountHeader *m_header = nullptr;
    QVBoxLayout *m_roleSwitchPlace = nullptr;
    QVBoxLayout *m_roleContextPlace = nullptr;
    QVBoxLayout *m_settingsPlace = nullptr;
    QVBoxLayout *m_logoutPlace = nullptr;
    QPointer<QWidget> m_settings;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QPropertyAnimation *m_animationController = nullptr;
    core::CoroutineScope m_tasks; // the theme and avatar writes begun here
};

} // namespace porlu::features::profile
