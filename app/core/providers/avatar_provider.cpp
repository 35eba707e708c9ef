/*
 * Holds the current avatar URL and keeps it in step with the stored user record, bus events and
 * direct updates. Loading reads the URL from the preferences; a change sets the URL in memory
 * first and then has the profile fetched again and stored. Listeners learn of a new state through
 * changed(), and avatarUpdated() additionally carries the details of an update until dispose() is
 * called. The coroutines guard against the provider being destroyed while they are suspended.
 */
#include "core/providers/avatar_provider.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"

#include <QPointer>

namespace porlu::core {

namespace {

Logger &avatarLog()
{
    static Logger &instance = LoggerConfig::getLogger(u"AvatarProvider"_qs);
    return instance;
}

// A string is taken as it is, and other JSON is serialized, so a number 42 becomes "42". The
// replace handler substitutes invalid UTF-8 where dump would otherwise throw.
QString jsonText(const api::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, api::Json::error_handler_t::replace));
}

QString typeName(const api::Json &value)
{
    return QString::fromUtf8(value.type_name());
}

} // namespace

// ---- AvatarUpdateEvent ---------------------------------------------------------------------------

AvatarUpdateEvent AvatarUpdateEvent::fromJson(const api::Json &json)
{
    // find() below is meant for objects, so any other JSON type is rejected here with a TypeError.
    if (!json.is_object())
        throw api::TypeError(u"AvatarUpdateEvent: expected a JSON object, got "_qs + typeName(json));

    AvatarUpdateEvent event;
    const auto newUrl = json.find("newAvatarUrl");
    if (newUrl == json.end() || !newUrl->is_string()) {
        const QString got = newUrl == json.end() ? u"nothing"_qs : typeName(*newUrl);
        throw api::TypeError(u"AvatarUpdateEvent: \"newAvatarUrl\" must be a string, got "_qs + got);
    }
    event.newAvatarUrl = QString::fromStdString(newUrl->get<std::string>());

    // Optional field: missing or null leaves oldAvatarUrl unset, but any other non-string type
    // raises.
    const auto oldUrl = json.find("oldAvatarUrl");
    if (oldUrl != json.end() && !oldUrl->is_null()) {
        if (!oldUrl->is_string())
            throw api::TypeError(u"AvatarUpdateEvent: \"oldAvatarUrl\" must be a string or null, got "_qs
                                 + typeName(*oldUrl));
        event.oldAvatarUrl = QString::fromStdString(oldUrl->get<std::string>());
    }

    const auto timestamp = json.find("timestamp");
    if (timestamp != json.end() && !timestamp->is_null()) {
        if (!timestamp->is_string())
            throw api::TypeError(u"AvatarUpdateEvent: \"timestamp\" must be a string or null, got "_qs
                                 + typeName(*timestamp));
        event.timestamp =
            QDateTime::fromString(QString::fromStdString(timestamp->get<std::string>()), Qt::ISODateWithMs);
    }
    // Reached with an invalid time when the field is missing, null or a string that is not an ISO
    // date; all three fall back to the current local time. A wrong JSON type has already raised
    // above.
    if (!event.timestamp.isValid())
        event.timestamp = QDateTime::currentDateTime();
    return event;
}

// ---- AvatarProvider ------------------------------------------------------------------------------

AvatarProvider::AvatarProvider(UserPreferences &preferences, IAuthService *authService, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_authService(authService)
{}

void AvatarProvider::announce(const AvatarUpdateEvent &event)
{
    if (!m_disposed)
        Q_EMIT avatarUpdated(event);
}

QCoro::Task<> AvatarProvider::loadCurrentAvatar()
{
    // The provider may be destroyed during the co_await; the QPointer then becomes null, and
    // members must not be touched after it.
    QPointer<AvatarProvider> self(this);
    const Outcome<std::optional<api::Json>> record = co_await attempt(m_preferences.getUserInfo());
    if (!record) {
        avatarLog().warning(u"Failed to load current avatar: "_qs + record.describeForLog());
        co_return;
    }
    if (!self)
        co_return;
    // Stays empty when there is no record, the record is not an object, or "avatar" is missing or
    // null, so a successful read can clear the URL. A failed read has returned earlier and leaves
    // the URL alone.
    std::optional<QString> url;
    if (*record && (*record)->is_object()) {
        const auto avatar = (*record)->find("avatar");
        if (avatar != (*record)->end() && !avatar->is_null())
            url = jsonText(*avatar);
    }
    m_avatarUrl = url;
}

// Fetches the profile and writes it to the preferences. It does not change m_avatarUrl or emit
// anything; that is left to the callers.
QCoro::Task<> AvatarProvider::refreshCachedRecord()
{
    QPointer<AvatarProvider> self(this);
    IAuthService *authService = m_authService;
    UserPreferences &preferences = m_preferences;
    if (!authService)
        co_return;
    const Outcome<std::optional<api::UserInfo>> record = co_await attempt(authService->getProfile(false));
    if (!record) {
        avatarLog().warning(u"Failed to refresh user info: "_qs + record.describeForLog());
        co_return;
    }
    if (!self || !*record)
        co_return;
    const Outcome<bool> stored = co_await attempt(preferences.setUserInfo((*record)->toJson()));
    if (!stored)
        avatarLog().warning(u"Failed to refresh user info: "_qs + stored.describeForLog());
}

QCoro::Task<> AvatarProvider::initialize()
{
    // Calls made during or after a successful initialization do nothing. After a failed one
    // m_initialized stays false, so a later call may try again.
    if (m_initialized || m_initializing)
        co_return;
    QPointer<AvatarProvider> self(this);
    m_initializing = true;
    const std::optional<QString> before = m_avatarUrl;
    const Outcome<void> loaded = co_await attempt(loadCurrentAvatar());
    if (!loaded)
        avatarLog().severe(u"Failed to initialize AvatarProvider: "_qs + loaded.describeForLog());
    if (!self)
        co_return;
    // The bus subscription connects handleBusEvent once the event bus exists.
    if (loaded)
        m_initialized = true;
    m_initializing = false;
    // Signals only a real difference: loading the URL that was already held stays silent.
    if (m_avatarUrl != before)
        Q_EMIT changed();
}

void AvatarProvider::handleBusEvent(const api::Json &event)
{
    if (m_disposed)
        return;
    // Turns an exception, such as the TypeError of a malformed event, into a logged failure.
    // Parsing comes first, so a bad event leaves the URL unchanged and emits nothing.
    const Outcome<void> handled = attemptNow([this, &event] {
        const AvatarUpdateEvent update = AvatarUpdateEvent::fromJson(event);
        m_avatarUrl = update.newAvatarUrl;
        // Not awaited, so the signals below do not wait for the stored record to be refreshed.
        startDetached(refreshCachedRecord(), u"AvatarProvider.refreshCachedRecord"_qs);
        Q_EMIT changed();
        announce(update);
    });
    if (!handled)
        avatarLog().severe(u"Failed to handle avatar update event: "_qs + handled.describeForLog());
}

// The URL is taken by value because the coroutine still uses it after suspending, when a caller's
// reference could be gone.
QCoro::Task<> AvatarProvider::updateAvatar(QString url)
{
    QPointer<AvatarProvider> self(this);
    // Must be read before the assignment below, since it becomes the event's oldAvatarUrl.
    const std::optional<QString> previous = m_avatarUrl;
    m_avatarUrl = url;
    const Outcome<void> refreshed = co_await attempt(refreshCachedRecord());
    if (!refreshed)
        avatarLog().severe(u"Failed to update avatar: "_qs + refreshed.describeForLog());
    if (!self)
        co_return;
    Q_EMIT changed();
    AvatarUpdateEvent event;
    event.newAvatarUrl = url;
    event.oldAvatarUrl = previous;
    event.timestamp = QDateTime::currentDateTime();
    announce(event);
}

// Emits only changed(); no AvatarUpdateEvent is announced, as that event requires a new URL.
QCoro::Task<> AvatarProvider::clearAvatar()
{
    QPointer<AvatarProvider> self(this);
    m_avatarUrl.reset();
    const Outcome<void> refreshed = co_await attempt(refreshCachedRecord());
    if (!refreshed)
        avatarLog().severe(u"Failed to clear avatar: "_qs + refreshed.describeForLog());
    if (!self)
        co_return;
    Q_EMIT changed();
}

QCoro::Task<> AvatarProvider::refreshAvatarOnUserSwitch()
{
    QPointer<AvatarProvider> self(this);
    // Dropped before loading so that the previous user's avatar is not kept if the read fails.
    m_avatarUrl.reset();
    const Outcome<void> loaded = co_await attempt(loadCurrentAvatar());
    if (!loaded)
        avatarLog().severe(u"Failed to refresh avatar on user switch: "_qs + loaded.describeForLog());
    if (!self)
        co_return;
    Q_EMIT changed();
}

// Afterwards handleBusEvent and announce do nothing, and the receivers of avatarUpdated are
// disconnected. Connections to changed() remain, and the coroutines can still emit it.
void AvatarProvider::dispose()
{
    m_disposed = true;
    disconnect(this, &AvatarProvider::avatarUpdated, nullptr, nullptr);
}

} // namespace porlu::core
