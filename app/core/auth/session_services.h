#pragma once

#include "core/services/url_launcher.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace porlu::core {

// What the sign-in services ask of the live event stream. The event-stream area provides the
// implementation and registers it in the service locator; without one, the stream steps are skipped.
class ISessionStreams
{
public:
    virtual ~ISessionStreams() = default;
    // Keep the token; connect when a user id is known and nothing is open or opening.
    virtual void updateToken(QString token) = 0;
    // Connect for this user when a token is held.
    virtual void updateUserId(QString userId) = 0;
    virtual QCoro::Task<> reconnect() = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    // An attempt is under way whose outcome is not known yet.
    virtual bool isConnecting() const { return false; }
    // The last connect found no token or was answered 401/403.
    virtual bool isAuthRejected() const = 0;
    // The one-time start after a sign-in (provider, unread counters and call subscriptions); a second
    // call while one runs waits for it. Throws when the stream could not be started.
    virtual QCoro::Task<> initializeForUser(QString userId) = 0;
};

// The app-wide services a sign-in and a sign-out restart or release (the global service manager and the
// chat unread state). Optional in the locator like the stream.
class ISessionServices
{
public:
    virtual ~ISessionServices() = default;
    virtual QCoro::Task<> reinitialize() = 0;
    virtual QCoro::Task<> dispose() = 0;
    virtual void clearChatUnreadStateOnUserSwitch() = 0;
};

// Finds the session's stream and app-wide services when a sign-in step needs them: either may be missing,
// and the stream is looked up again after a wait because the session may have ended meanwhile.
struct SessionLinks {
    std::function<ISessionStreams *()> streams;
    std::function<ISessionServices *()> services;

    ISessionStreams *streamsNow() const { return streams ? streams() : nullptr; }
    ISessionServices *servicesNow() const { return services ? services() : nullptr; }
};

// Opens addresses outside the program (the system browser, the Telegram application).

// Whether the address may be opened with one of these schemes (lower case), with a host for http(s).
bool isLaunchableUrl(const QUrl &url, const QStringList &schemes);

// The waits of the sign-in flows. Tests shorten them; the program uses the defaults.
struct AuthTimings {
    int backgroundStartDelayMs = 100;
    int profileRefreshDelayMs = 500;
    int sseRetryIntervalMs = 5000;
    int sseFirstCheckMs = 2000;
    int sseSecondCheckMs = 3000;
    int logoutSettleMs = 200;
    int telegramDialogDelayMs = 500;
    int countdownTickMs = 1000;
    int retryInitialDelayMs = 1000;

    static AuthTimings &current();
};

} // namespace porlu::core
