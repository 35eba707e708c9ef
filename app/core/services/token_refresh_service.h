#pragma once

#include <QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace porlu::api {
class AuthApi;
}

namespace porlu::core {

class UserPreferences;

namespace detail {
// Signals the end of one refresh call to the callers that arrived while it ran. Shared with them,
// so it outlives whichever side finishes last.
class RefreshNotifier : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void done();
};
} // namespace detail

// The one pending automatic refresh. Behind an interface so tests fire it themselves.
class IRefreshTimer
{
public:
    virtual ~IRefreshTimer() = default;
    // Replaces any pending shot. `interval` never exceeds kMaxInterval.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // The longest interval a QTimer holds (its interval is an int of milliseconds).
    static constexpr std::chrono::milliseconds kMaxInterval{std::numeric_limits<int>::max()};
};

// Keeps the session's token pair fresh: stores a new pair, renews the access token five minutes
// before it expires and on demand, and forgets both tokens when a renewal fails. The tokens live
// only in UserPreferences; this service keeps no copy.
class TokenRefreshService : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>; // the current time in UTC

    static constexpr std::chrono::seconds kRefreshLead{300};
    static constexpr std::chrono::seconds kImmediateDelay{1};
    // A refreshed token is not refreshed again within this time, nor before half its life has passed,
    // so a server that hands out short-lived tokens is not asked every second, unless it would expire first.
    static constexpr std::chrono::seconds kMinRefreshGap{30};
    // A token living less than the gap is refreshed before it expires, but never this soon after the last
    // refresh, whatever the server hands out.
    static constexpr std::chrono::seconds kShortestRefreshGap{5};

    // Both dependencies outlive the service. Without a clock the system clock is used, without a
    // timer a QTimer.
    TokenRefreshService(UserPreferences &preferences, api::AuthApi &authApi, Clock clock = {},
                        std::unique_ptr<IRefreshTimer> timer = {}, QObject *parent = nullptr);
    ~TokenRefreshService() override;

    QCoro::Task<void> setTokens(QString accessToken, QString refreshToken);
    QCoro::Task<void> clearTokens();
    // The same token while more than five minutes remain, otherwise the refreshed one.
    QCoro::Task<std::optional<QString>> checkAndRefreshTokenIfNeeded(QString accessToken);
    // The new access token; throws when the refresh fails (both tokens are then gone). A caller
    // arriving while a refresh runs gets that refresh's outcome.
    QCoro::Task<std::optional<QString>> refreshToken();

    bool isRefreshing() const { return static_cast<bool>(m_pending); }

private:
    struct PendingRefresh;

    QCoro::Task<std::optional<QString>> performRefresh();
    // Trades the stored refresh token for a new pair and keeps it; raises when there is none to trade
    // or the server gives no new token.
    QCoro::Task<QString> exchangeTokens();
    static QCoro::Task<std::optional<QString>> awaitPending(std::shared_ptr<PendingRefresh> pending);
    static QCoro::Task<> runAutoRefresh(TokenRefreshService *self);

    // `refreshed`: the token was just issued (a refresh or a sign-in), so the gap rules hold for the next one.
    void scheduleAutoRefresh(const QString &accessToken, bool refreshed = false);
    // Whether a refresh of this token would come sooner than the gap rules allow.
    bool tooSoonToRefresh(const QString &accessToken, const QDateTime &now) const;
    void armUntil(QDateTime deadline);
    void onDeadlineTimer(QDateTime deadline);
    void scheduleImmediateRefresh();
    void cancelTimer();

    UserPreferences &m_preferences;
    api::AuthApi &m_authApi;
    Clock m_clock;
    std::unique_ptr<IRefreshTimer> m_timer;
    std::shared_ptr<PendingRefresh> m_pending;  // set while a refresh call is under way
    std::optional<QDateTime> m_lastRefreshAt;   // when a refresh or a sign-in last gave a new token
    QString m_scheduledToken;                   // the token the schedule was made for
    std::optional<QDateTime> m_earliestRefresh; // no refresh of m_scheduledToken before this
};

} // namespace porlu::core
