#pragma once

#include <QCoroTask>

#include <QPointer>
#include <QString>

class QWidget;

namespace porlu::core {
class AppRouter;
class AuthService;
class IKeyValueStore;
class ISecureStore;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::profile {

class ProfileDataProvider;
class ProfilePage;

struct ProfileActionsServices {
    core::AuthService &auth;
    core::UserPreferences &preferences;
    core::IKeyValueStore &store;
    core::ISecureStore &secureStore;
    ProfileDataProvider &profile;
    core::AppRouter &router;
};

// The role switch and the sign-out of a profile page. Made afresh for every action; after each awaited
// step it stops when its page is gone, without a toast or a navigation.
class ProfileActions
{
public:
    // The preference keys that outlive a sign-out beside the saved e-mail and the last user name.
    static constexpr QStringView kPasskeyHintKey = u"passkey_quick_login_hint_v1";
    static constexpr QStringView kPasskeyPromptDismissedKey = u"passkey_setup_prompt_dismissed_v1";
    static constexpr QStringView kPasskeyAccountKey = u"passkey_quick_login_account_v1";

    ProfileActions(ProfileActionsServices services, ProfilePage *page);

    QCoro::Task<> switchRole(QString role);
    QCoro::Task<> logout();

private:
    QCoro::Task<> switchSteps(QString role);
    QCoro::Task<> logoutSteps();

    ProfileActionsServices m_services;
    QPointer<ProfilePage> m_page;
};

// The confirmation of a role switch: the role's benefits below the question; true when confirmed. Confirmed, the
// window stays dimmed while `dimmedWhile` lives.
QCoro::Task<bool> confirmRoleSwitch(QWidget *context, QString role, QString label, QObject *dimmedWhile = nullptr);
// The confirmation of the sign-out; true when confirmed. Confirmed, the window stays dimmed while `dimmedWhile`
// lives.
QCoro::Task<bool> confirmLogout(QWidget *context, QObject *dimmedWhile = nullptr);

} // namespace porlu::features::profile
