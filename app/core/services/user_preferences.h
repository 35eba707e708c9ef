#pragma once

#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"

#include <QCoroTask>

#include <QObject>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace porlu::core {

// The theme mode of the whole application.
enum class ThemeMode {
    System,
    Light,
    Dark
};

// What code that only depends on the interface (the chat view) asks of the preferences.
class IUserPreferences
{
public:
    virtual ~IUserPreferences() = default;
    virtual QCoro::Task<bool> isWebPushEnabled() = 0;
};

// The one facade over the device's preference store and the protected store. A change notifier:
// `changed` fires synchronously from the operation that changed what observers show.
//
// Writes return whether the store kept the value. The session tokens are kept in memory too, so
// `getTokenSync` answers without waiting; every write changes that copy first.
class UserPreferences
    : public QObject
    , public IUserPreferences
{
    Q_OBJECT

public:
    // Plain store.
    static constexpr QStringView kUserIdKey = u"user_id";
    static constexpr QStringView kUserInfoKey = u"userinfo";
    static constexpr QStringView kDefaultHomePageKey = u"default_home_page";
    static constexpr QStringView kDarkModeKey = u"dark_mode";
    static constexpr QStringView kSystemThemeKey = u"system_theme";
    static constexpr QStringView kLanguageKey = u"language";
    static constexpr QStringView kLastUsernameKey = u"last_username";
    static constexpr QStringView kSavedEmailKey = u"saved_email";
    static constexpr QStringView kUsernameKey = u"username";
    static constexpr QStringView kRememberMeKey = u"rememberMe";
    static constexpr QStringView kWebPushEnabledKey = u"webpush_enabled";
    // Protected store.
    static constexpr QStringView kAuthTokenKey = u"auth_token";
    static constexpr QStringView kRefreshTokenKey = u"refresh_token";
    static constexpr QStringView kPasswordKey = u"password";

    static constexpr QStringView kDefaultLanguage = u"zh-TW";

    // The stores outlive the facade. The tokens are those the service locator read from the
    // protected store when it opened the preference store.
    UserPreferences(IKeyValueStore &store, ISecureStore &secureStore, std::optional<QString> authToken,
                    std::optional<QString> refreshToken, QObject *parent = nullptr);

    // Tokens and user id.
    QCoro::Task<bool> setToken(QString token);
    QCoro::Task<std::optional<QString>> getToken();
    std::optional<QString> getTokenSync() const;
    QCoro::Task<bool> setRefreshToken(QString token);
    QCoro::Task<std::optional<QString>> getRefreshToken();
    QCoro::Task<bool> clearToken();
    QCoro::Task<bool> clearRefreshToken();
    QCoro::Task<bool> setUserId(qint64 id);
    QCoro::Task<std::optional<qint64>> getUserId();
    QCoro::Task<bool> clearUserId();

    // Cached account record: the JSON object form of the `UserInfo` record.
    QCoro::Task<bool> setUserInfo(nlohmann::ordered_json info);
    std::optional<nlohmann::ordered_json> getUserInfoSync(bool logMissing = true) const;
    QCoro::Task<std::optional<nlohmann::ordered_json>> getUserInfo();
    QCoro::Task<bool> clearUserInfo();
    QCoro::Task<QString> getCurrentUserRole();
    QCoro::Task<void> setUserRoleFallback(QString role);

    // Home page: the wire value of the home-page vocabulary, stored as given.
    QCoro::Task<bool> saveDefaultHomePage(QString page);
    QCoro::Task<std::optional<QString>> getDefaultHomePage();
    QCoro::Task<bool> clearDefaultHomePage();

    // Theme.
    QCoro::Task<bool> setDarkMode(bool value);
    QCoro::Task<bool> getDarkMode();
    QCoro::Task<bool> setSystemTheme(bool value);
    QCoro::Task<bool> getSystemTheme();
    ThemeMode themeModeCalculated() const;
    // Reads both theme flags again from the store (after the store was cleared behind the facade) and
    // tells observers when the theme they give changed.
    void reloadThemeFlags();

    // Language.
    QCoro::Task<QString> getLanguage();
    QString getLanguageSync() const;
    QCoro::Task<bool> setLanguage(QString code);

    // Remembered sign-in.
    QCoro::Task<bool> saveLastUsername(QString name);
    QCoro::Task<std::optional<QString>> getLastUsername();
    QCoro::Task<bool> saveEmail(QString address);
    QCoro::Task<std::optional<QString>> getSavedEmail();
    QCoro::Task<bool> saveCredentials(QString username, QString password);
    std::optional<QString> getSavedUsername() const;
    QCoro::Task<std::optional<QString>> getSavedPassword();
    bool getRememberMeStatus() const;

    // Other.
    QCoro::Task<bool> isWebPushEnabled() override;
    void updateCartItemCount(int count);
    // The chat total the badges show has one owner, the per-session counts (ChatUnreadStateManager): their sum
    // once the sessions are known (`settled`); before that the account record's "unreadMessageCount" plus the
    // live messages since (`total`). A new account record changes the total only then, and a rise of its
    // figure holds that many of the live messages already, so they are not counted twice.
    void updateUnreadMessageCount(int count) { setSessionUnreadTotal(count, true); }
    void setSessionUnreadTotal(int total, bool settled);
    int cartItemCount() const { return m_cartItemCount; }
    int totalUnreadCount() const
    {
        return m_sessionsSettled ? m_sessionUnreadTotal
                                 : m_accountUnreadCount + std::max(0, m_sessionUnreadTotal - m_liveInAccount);
    }

    // "alice@***"; the part before the first "@" only, "***" without one.
    static QString maskEmail(const QString &address);

Q_SIGNALS:
    void changed();
    // A different access token was stored (a sign-in or a refresh).
    void tokenStored(const QString &token);

private:
    QCoro::Task<bool> saveRemembered(QString key, QString value, bool isEmail);
    void takeAccountUnreadCount(int count);
    std::optional<QString> readRemembered(const QString &key) const;

    IKeyValueStore &m_store;
    ISecureStore &m_secureStore;
    std::optional<QString> m_authToken;
    std::optional<QString> m_refreshToken;
    bool m_isDarkMode = false;
    bool m_isSystemTheme = true;
    int m_cartItemCount = 0;
    int m_accountUnreadCount = 0; // the account record's figure
    int m_sessionUnreadTotal = 0; // the sessions' sum, or the live messages while they are not known
    int m_liveInAccount = 0;      // how many of those live messages the account's figure holds
    bool m_sessionsSettled = false;
};

} // namespace porlu::core
