#pragma once

#include "core/async/coroutine_scope.h"
#include "porlu/api/json.h"
#include "porlu/api/model/user_info.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::api {
class StoresApi;
}

namespace porlu::core {
class IAuthService;
class IKeyValueStore;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::profile {

// What the profile page shows of the signed-in account.
struct ProfileData {
    QString role = QStringLiteral("user");
    QString username = QStringLiteral("Username");
    QString userId;
    QString memberLevel = QStringLiteral("General Member");
    double creditScore = 5.0;
    QString avatarUrl;
    std::optional<api::UserInfoDefaultHomePageEnum> defaultHomePage;
    bool hasStore = false;
    bool isDeliveryer = false;
    bool sellerMaintenance = false;
    bool deliveryMaintenance = false;
    std::optional<api::Json> userInfoJson;

    // Stands in while no profile is loaded.
    static ProfileData empty(const QString &placeholderAvatarUrl);

    // Replaces the avatar and the default home page, keeps every other field.
    ProfileData copyWith(std::optional<QString> avatar,
                         std::optional<std::optional<api::UserInfoDefaultHomePageEnum>> homePage = {}) const;
};

// Loads the profile from the account service, the cached account map and the preferences.
class ProfileDataNotifier
{
public:
    // `stores`, when given, answers a seller's rating (the star of the header) with the store's own figure.
    ProfileDataNotifier(core::IAuthService &auth, core::UserPreferences &preferences, core::IKeyValueStore &store,
                        QString placeholderAvatarUrl, const api::StoresApi *stores = nullptr);

    // Never fails because of the account service: the cached map and the defaults take its place.
    QCoro::Task<ProfileData> fetchProfileData();

private:
    core::IAuthService &m_auth;
    core::UserPreferences &m_preferences;
    core::IKeyValueStore &m_store;
    QString m_placeholderAvatarUrl;
    const api::StoresApi *m_stores;
};

// The profile as an observable asynchronous value. It loads when its first watcher arrives, is discarded
// when the last one goes, and loads again after an invalidation.
class ProfileDataProvider : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Loading,
        Data,
        Error
    };

    ProfileDataProvider(core::IAuthService &auth, core::UserPreferences &preferences, core::IKeyValueStore &store,
                        QString placeholderAvatarUrl, const api::StoresApi *stores = nullptr,
                        QObject *parent = nullptr);

    Status status() const { return m_status; }
    const std::optional<ProfileData> &value() const { return m_value; }
    const QString &error() const { return m_error; }
    const QString &placeholderAvatarUrl() const { return m_placeholderAvatarUrl; }
    int watcherCount() const { return m_watchers; }

    // The watcher keeps the value alive until it is destroyed.
    void watch(QObject *watcher);
    void unwatch(QObject *watcher);
    // Drops the value and loads it again when it is watched.
    void invalidate();

    // Without a loaded profile these do nothing; neither calls the server.
    void updateDefaultHomePage(api::UserInfoDefaultHomePageEnum page);
    QCoro::Task<> updateAvatar(QString url);

Q_SIGNALS:
    void changed();

private:
    void startLoad();
    QCoro::Task<> runLoad();
    QCoro::Task<> nextChange();
    void discard();

    ProfileDataNotifier m_notifier;
    QString m_placeholderAvatarUrl;
    Status m_status = Status::Loading;
    std::optional<ProfileData> m_value;
    QString m_error;
    int m_watchers = 0;
    QList<QPointer<QObject>> m_watcherObjects;
    core::CoroutineScope m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::profile
