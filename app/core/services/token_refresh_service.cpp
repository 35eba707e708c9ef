#include "core/services/token_refresh_service.h"

#include "core/async/attempt.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/auth_api.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace porlu::core {

namespace {

Q_LOGGING_CATEGORY(lcTokenRefresh, "TokenRefreshService")

using std::chrono::milliseconds;

class QtRefreshTimer final : public IRefreshTimer
{
public:
    QtRefreshTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Copy first: the callback may start the timer again and replace m_onTimeout.
            const auto onTimeout = m_onTimeout;
            if (onTimeout)
                onTimeout();
        });
    }

    void start(milliseconds interval, std::function<void()> onTimeout) override
    {
        m_onTimeout = std::move(onTimeout);
        m_timer.start(std::min(interval, kMaxInterval));
    }

    void stop() override
    {
        m_timer.stop();
        m_onTimeout = nullptr;
    }

    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

} // namespace

struct TokenRefreshService::PendingRefresh {
    detail::RefreshNotifier notifier;
    bool finished = false;
    std::optional<QString> token;
    std::exception_ptr error;
};

TokenRefreshService::TokenRefreshService(UserPreferences &preferences, api::AuthApi &authApi, Clock clock,
                                         std::unique_ptr<IRefreshTimer> timer, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_authApi(authApi)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
    , m_timer(timer ? std::move(timer) : std::make_unique<QtRefreshTimer>())
{}

TokenRefreshService::~TokenRefreshService() = default;

QCoro::Task<void> TokenRefreshService::setTokens(QString accessToken, QString refreshToken)
{
    qCInfo(lcTokenRefresh) << "設定新的 Token 對";
    co_await m_preferences.setToken(accessToken);
    co_await m_preferences.setRefreshToken(refreshToken);
    // A pair handed over by a sign-in is as new as a refreshed one: a short-lived token waits its share of
    // its life rather than being renewed at once.
    m_lastRefreshAt = m_clock();
    scheduleAutoRefresh(accessToken, true);
}

QCoro::Task<void> TokenRefreshService::clearTokens()
{
    qCInfo(lcTokenRefresh) << "清除所有 Token";
    cancelTimer();
    co_await m_preferences.clearToken();
    co_await m_preferences.clearRefreshToken();
}

QCoro::Task<std::optional<QString>> TokenRefreshService::checkAndRefreshTokenIfNeeded(QString accessToken)
{
    const QDateTime now = m_clock();
    if (!JwtTokenService::isTokenExpiringSoon(accessToken, now))
        co_return accessToken;
    if (tooSoonToRefresh(accessToken, now))
        co_return accessToken;
    qCInfo(lcTokenRefresh) << "Token 即將過期，嘗試刷新";
    co_return co_await refreshToken();
}

QCoro::Task<std::optional<QString>> TokenRefreshService::refreshToken()
{
    if (m_pending) {
        // Wait for the running call's outcome rather than a fixed time, so a slow server never
        // hands this caller the old token.
        qCInfo(lcTokenRefresh) << "Token 刷新已進行中，等待完成";
        return awaitPending(m_pending);
    }
    // Set synchronously, before anything waits, so only one call reaches the server.
    m_pending = std::make_shared<PendingRefresh>();
    return performRefresh();
}

QCoro::Task<std::optional<QString>> TokenRefreshService::awaitPending(std::shared_ptr<PendingRefresh> pending)
{
    if (!pending->finished)
        co_await qCoro(&pending->notifier, &detail::RefreshNotifier::done);
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return std::optional<QString>(pending->token);
}

QCoro::Task<QString> TokenRefreshService::exchangeTokens()
{
    const std::optional<QString> usedRefreshToken = co_await m_preferences.getRefreshToken();
    if (!usedRefreshToken || usedRefreshToken->isEmpty())
        throw std::runtime_error("No refresh token is available");

    const std::optional<api::LoginResult> answer = co_await m_authApi.refreshToken(*usedRefreshToken);
    if (!answer || !answer->token || answer->token->isEmpty())
        throw std::runtime_error("Token refresh failed: no new token was received");

    const QString newToken = *answer->token;
    co_await m_preferences.setToken(newToken);
    co_await m_preferences.setRefreshToken(answer->refreshToken.value_or(*usedRefreshToken));
    qCInfo(lcTokenRefresh) << "Token 刷新成功";
    m_lastRefreshAt = m_clock();
    scheduleAutoRefresh(newToken, true);
    co_return newToken;
}

QCoro::Task<std::optional<QString>> TokenRefreshService::performRefresh()
{
    const std::shared_ptr<PendingRefresh> pending = m_pending;
    qCInfo(lcTokenRefresh) << "開始刷新 Token";
    const Outcome<QString> refreshed = co_await attempt(exchangeTokens());
    if (refreshed)
        pending->token = *refreshed;
    else
        pending->error = refreshed.failure();

    if (pending->error) {
        qCCritical(lcTokenRefresh).noquote() << u"Token 刷新失敗: "_qs + logPreview(refreshed.describeForLog());
        try {
            co_await clearTokens();
        } catch (const std::exception &e) {
            qCCritical(lcTokenRefresh).noquote() << u"清除 Token 失敗: "_qs + logTextOf(e);
        }
    }

    if (m_pending == pending)
        m_pending.reset();
    pending->finished = true;
    Q_EMIT pending->notifier.done();

    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return std::optional<QString>(pending->token);
}

bool TokenRefreshService::tooSoonToRefresh(const QString &accessToken, const QDateTime &now) const
{
    // An expired token cannot be sent at all: it is refreshed whatever the gap.
    const auto remaining = JwtTokenService::getTokenRemainingTime(accessToken, now);
    if (!remaining || remaining->count() <= 0)
        return false;
    // The schedule of a refreshed token already weighs the gap against the token's life.
    if (accessToken == m_scheduledToken && m_earliestRefresh)
        return now < *m_earliestRefresh;
    return m_lastRefreshAt && now < m_lastRefreshAt->addSecs(kMinRefreshGap.count());
}

void TokenRefreshService::scheduleAutoRefresh(const QString &accessToken, bool refreshed)
{
    cancelTimer();
    m_scheduledToken = accessToken;
    m_earliestRefresh.reset();
    const QDateTime now = m_clock();
    const auto remaining = JwtTokenService::getTokenRemainingTime(accessToken, now);
    if (!remaining || remaining->count() < 0) {
        qCWarning(lcTokenRefresh) << "無法安排自動刷新：Token 已過期或無法解析";
        return;
    }
    milliseconds delay = *remaining - kRefreshLead;
    if (refreshed) {
        // A token that lives less than the lead would be refreshed at once, again and again.
        const milliseconds halfLife = *remaining / 2;
        milliseconds sinceLast(m_lastRefreshAt ? m_lastRefreshAt->msecsTo(now) : 0);
        const milliseconds gapLeft = std::chrono::duration_cast<milliseconds>(kMinRefreshGap) - sinceLast;
        // But a token must never sit expired: one that lives less than the gap is refreshed at three
        // quarters of its life, the one-second shot included, so the call has the last quarter to finish.
        const milliseconds beforeExpiry =
            std::max(*remaining * 3 / 4 - std::chrono::duration_cast<milliseconds>(kImmediateDelay),
                     std::chrono::duration_cast<milliseconds>(kShortestRefreshGap));
        delay = std::max(delay, std::min(std::max(halfLife, gapLeft), beforeExpiry));
        // When the scheduled refresh runs: after the delay, its one-second shot.
        m_earliestRefresh = now.addMSecs((delay + std::chrono::duration_cast<milliseconds>(kImmediateDelay)).count());
        if (delay > *remaining - kRefreshLead)
            qCWarning(lcTokenRefresh).noquote()
                << QStringLiteral("新 Token 僅剩 %1 秒，%2 秒後再刷新")
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(*remaining).count())
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count());
    }
    if (delay.count() < 0) {
        qCWarning(lcTokenRefresh) << "Token 即將過期，立即刷新";
        scheduleImmediateRefresh();
        return;
    }
    qCInfo(lcTokenRefresh).noquote() << QStringLiteral("安排 %1 分鐘後自動刷新 Token")
                                            .arg(std::chrono::duration_cast<std::chrono::minutes>(delay).count());
    armUntil(now.addMSecs(delay.count()));
}

// A delay longer than the timer holds is split: each shot re-arms for what is left on the clock.
void TokenRefreshService::armUntil(QDateTime deadline)
{
    const milliseconds left(deadline.toMSecsSinceEpoch() - m_clock().toMSecsSinceEpoch());
    m_timer->start(std::clamp(left, milliseconds(0), IRefreshTimer::kMaxInterval),
                   [this, deadline] { onDeadlineTimer(deadline); });
}

void TokenRefreshService::onDeadlineTimer(QDateTime deadline)
{
    if (m_clock() < deadline)
        armUntil(deadline);
    else
        scheduleImmediateRefresh();
}

void TokenRefreshService::scheduleImmediateRefresh()
{
    cancelTimer();
    m_timer->start(kImmediateDelay, [this] { runAutoRefresh(this); });
}

QCoro::Task<> TokenRefreshService::runAutoRefresh(TokenRefreshService *self)
{
    try {
        co_await self->refreshToken();
    } catch (const std::exception &e) {
        // The failed refresh has already cleared the tokens; nothing to do but note it.
        qCCritical(lcTokenRefresh).noquote() << u"自動刷新失敗: "_qs + logPreview(logTextOf(e));
    } catch (...) {
        qCCritical(lcTokenRefresh) << "自動刷新失敗: unknown error";
    }
}

void TokenRefreshService::cancelTimer()
{
    m_timer->stop();
}

} // namespace porlu::core
