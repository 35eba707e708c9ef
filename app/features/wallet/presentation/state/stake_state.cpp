/*
 * Keeps the staking page's state and runs the server calls that change it. A new state goes
 * through setState, which stores it and then announces it with the one before. The two loaders
 * deal with their own failures, while stake and cancelStaking report theirs by throwing after
 * isLoading is back to false. Both money operations send their request, sort the outcome into
 * done, refused or unclear, and read the balance and the stake again unless it was refused.
 */
#include "features/wallet/presentation/state/stake_state.h"

#include "features/wallet/presentation/utils/wallet_auth_error_handler.h"

#include "core/async/attempt.h"
#include "core/auth/auth_interfaces.h"
#include "core/money/domain/money_request_outcome.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/staking_api.h"
#include "porlu/api/endpoint_support.h"

#include <cmath>
#include <stdexcept>

namespace porlu::features::wallet {

using namespace core;

namespace {

Logger &stakeLogger()
{
    static Logger &instance = LoggerConfig::getLogger(u"StakeNotifier"_qs);
    return instance;
}

// 50.0 goes out as the integer 50, 12.5 as a double. The limit 9e15 lies just under 2^53, up to
// which a double holds each integer exactly; NaN fails the first test and infinity the second, so
// neither reaches the cast.
api::Number stakeWireAmount(double amount)
{
    // Cast only where an integer holds the amount exactly: out of range the cast has no defined result.
    if (std::trunc(amount) == amount && std::fabs(amount) < 9e15)
        return api::Number(static_cast<qint64>(amount));
    return api::Number(amount);
}

} // namespace

StakeState StakeState::copyWith(std::optional<bool> loading, std::optional<double> newBalance,
                                std::optional<api::Staking> staking, bool clearPendingStaking) const
{
    StakeState next = *this;
    if (loading)
        next.isLoading = *loading;
    if (newBalance)
        next.balance = newBalance;
    // Clearing wins over a stake passed along with it. It needs its own flag because an empty
    // optional already means "keep".
    if (clearPendingStaking)
        next.pendingStaking.reset();
    else if (staking)
        next.pendingStaking = std::move(staking);
    return next;
}

// The copied services still hold references and a plain pointer, so what they refer to must
// outlive the notifier.
StakeNotifier::StakeNotifier(StakeServices services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{}

void StakeNotifier::setState(StakeState next)
{
    // Copied before the assignment, since the signal hands listeners both states.
    const StakeState previous = m_state;
    m_state = std::move(next);
    Q_EMIT stateChanged(previous, m_state);
}

QCoro::Task<> StakeNotifier::reloadBoth(bool fromServer)
{
    // Must come before loadBalance starts, or getProfile could answer with the record from before
    // the money moved.
    if (fromServer && m_services.profile)
        m_services.profile->clearProfileCache();
    // QCoro tasks start when they are called, so both requests are under way before the first wait
    // and the reload takes about as long as the slower one.
    QCoro::Task<> balance = loadBalance();
    QCoro::Task<> pending = loadPendingStaking();
    co_await m_scope.guard(std::move(balance));
    co_await m_scope.guard(std::move(pending));
}

QCoro::Task<> StakeNotifier::load()
{
    setState(m_state.copyWith(true));
    co_await reloadBoth(false);
    setState(m_state.copyWith(false));
}

QCoro::Task<> StakeNotifier::loadBalance()
{
    auto profile = co_await m_scope.guard(attempt(m_services.auth.getProfile()));
    if (profile) {
        const std::optional<api::UserInfo> &user = *profile;
        // A profile without a balance leaves the last known figure in place.
        if (user && user->balance)
            setState(m_state.copyWith(std::nullopt, user->balance->toDouble()));
        co_return;
    }
    // An authorization failure is answered by the sign-out and not logged; other failures are only
    // logged, so the old balance stays and the caller goes on.
    if (!co_await m_scope.guard(handleWalletAuthError(profile.failure())))
        stakeLogger().warning(u"_loadBalance: getProfile failed"_qs, profile.describeForLog());
}

QCoro::Task<> StakeNotifier::loadPendingStaking()
{
    auto active = co_await m_scope.guard(attempt(m_services.stakingApi.getActiveStakings()));
    if (active) {
        const std::optional<QList<api::Staking>> &list = *active;
        // An empty or absent list is an answer too and clears the stake, whereas a failed request
        // below keeps the one last known.
        if (list && !list->isEmpty())
            setState(m_state.copyWith(std::nullopt, std::nullopt, list->first()));
        else
            setState(m_state.copyWith(std::nullopt, std::nullopt, std::nullopt, true));
        co_return;
    }
    if (!co_await m_scope.guard(handleWalletAuthError(active.failure())))
        stakeLogger().warning(u"_loadPendingStaking: getActiveStakings failed"_qs, active.describeForLog());
}

QCoro::Task<> StakeNotifier::stake(double amount)
{
    setState(m_state.copyWith(true));
    // The api pointer is a parameter and not a capture because a coroutine copies its parameters
    // into its own frame, while captures stay in the lambda object.
    const auto checked = co_await m_scope.guard(attempt([](api::StakingApi *api) -> QCoro::Task<> {
        const std::optional<QList<api::Staking>> running = co_await api->getActiveStakings();
        if (running && !running->isEmpty())
            throw std::runtime_error("alreadyHasPendingStaking");
    }(&m_services.stakingApi)));
    if (!checked) {
        // Reset first, because the rethrow leaves the method and the page would otherwise stay
        // loading. No application has been sent at this point.
        setState(m_state.copyWith(false));
        checked.rethrowIfFailed();
    }
    const auto applied = co_await m_scope.guard(attempt([](api::StakingApi *api, double value) -> QCoro::Task<> {
        api::ApplyStakingParam param;
        param.amount = stakeWireAmount(value);
        // Only the status counts: an applied stake whose answer this client cannot read is still applied.
        api::endpoint::throwOnError(co_await api->applyStakingWithHttpInfo(std::move(param)));
    }(&m_services.stakingApi, amount)));
    // Tested before the plain failure below, which would otherwise report a stake that may be
    // running as refused.
    if (!applied && moneyRequestUnclear(applied.failure())) {
        // The stake may be running: the balance and the stake as the server now has them.
        co_await reloadBoth(true);
        setState(m_state.copyWith(false));
        throw StakeOutcomeUnclear();
    }
    if (!applied) {
        setState(m_state.copyWith(false));
        applied.rethrowIfFailed();
    }
    co_await reloadBoth(true);
    setState(m_state.copyWith(false));
}

QCoro::Task<> StakeNotifier::cancelStaking()
{
    // Without a known stake there is no id to release, so neither a request nor a state change
    // follows.
    if (!m_state.pendingStaking)
        co_return;
    setState(m_state.copyWith(true));
    // The id is copied into the coroutine, so it stays valid when a reload replaces
    // pendingStaking.
    const auto released = co_await m_scope.guard(attempt([](api::StakingApi *api, QString id) -> QCoro::Task<> {
        api::endpoint::throwOnError(co_await api->unfreezeStakingWithHttpInfo(std::move(id)));
    }(&m_services.stakingApi, m_state.pendingStaking->id)));
    if (!released && moneyRequestUnclear(released.failure())) {
        // The stake may be released: the balance and the stake as the server now has them.
        co_await reloadBoth(true);
        setState(m_state.copyWith(false));
        throw StakeOutcomeUnclear();
    }
    if (!released) {
        setState(m_state.copyWith(false));
        released.rethrowIfFailed();
    }
    co_await reloadBoth(true);
    setState(m_state.copyWith(false));
}

StakeNotifier *stakeProvider(StakeServices services, QObject *owner)
{
    // The QObject parent deletes the notifier, so callers must not delete it or keep the pointer
    // longer than the owner.
    auto *notifier = new StakeNotifier(services, owner);
    return notifier;
}

} // namespace porlu::features::wallet

#include "moc_stake_state.cpp"
