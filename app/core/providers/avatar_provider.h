#pragma once

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace porlu::core {

class IAuthService;
class UserPreferences;

struct AvatarUpdateEvent {
    QString newAvatarUrl;
    std::optional<QString> oldAvatarUrl;
    QDateTime timestamp;

    // "newAvatarUrl" (text, required), "oldAvatarUrl" (text or null), "timestamp" (ISO-8601 text; the
    // current time when absent or unparsable). Throws api::TypeError on a member of another type.
    static AvatarUpdateEvent fromJson(const api::Json &json);
};

// The signed-in user's avatar address, shared by every avatar on screen.
class AvatarProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView kBusEventType = u"AVATAR_UPDATED";

    // Without an auth service the cached record is not refreshed.
    AvatarProvider(UserPreferences &preferences, IAuthService *authService, QObject *parent = nullptr);

    const std::optional<QString> &avatarUrl() const { return m_avatarUrl; }
    bool isInitialized() const { return m_initialized; }
    bool isDisposed() const { return m_disposed; }

    // None of these raise: failures are logged and the last usable address stays.
    QCoro::Task<> initialize();
    QCoro::Task<> updateAvatar(QString url);
    QCoro::Task<> clearAvatar();
    QCoro::Task<> refreshAvatarOnUserSwitch();

    // Stops the update stream; later bus events are ignored.
    void dispose();

    // The payload of an "AVATAR_UPDATED" bus event.
    void handleBusEvent(const api::Json &event);

Q_SIGNALS:
    void changed();
    void avatarUpdated(const porlu::core::AvatarUpdateEvent &event);

private:
    // The cached record's "avatar" as text; no value when there is no record or no such member.
    QCoro::Task<> loadCurrentAvatar();
    QCoro::Task<> refreshCachedRecord();
    void announce(const AvatarUpdateEvent &event);

    UserPreferences &m_preferences;
    IAuthService *m_authService;
    std::optional<QString> m_avatarUrl;
    bool m_initialized = false;
    bool m_initializing = false;
    bool m_disposed = false;
};

} // namespace porlu::core

Q_DECLARE_METATYPE(porlu::core::AvatarUpdateEvent)
