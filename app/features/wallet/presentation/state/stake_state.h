#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/staking.h"

#include <QCoroTask>

#include <QObject>

#include <optional>
#include <stdexcept>

namespace porlu::api {
class StakingApi;
}

namespace porlu::core {
class IAuthService;
class IProfileRefresher;
} // namespace porlu::core

namespace porlu::features::wallet {

// What the staking page shows: whether something is under way, the available balance and the running
// stake (the first the server lists).
struct StakeState {
    bool isLoading = true;
    std::optional<double> balance;
    std::optional<api::Staking> pendingStaking;

    // An argument not given (or given as none) keeps the field, so the balance is never cleared once set.
    StakeState copyWith(std::optional<bool> loading = std::nullopt, std::optional<double> newBalance = std::nullopt,
                        std::optional<api::Staking> staking = std::nullopt, bool clearPendingStaking = false) const;
};

// An application or release of a stake that may have been carried out although its answer was lost; raised
// once the state was reloaded from the server.
class StakeOutcomeUnclear final : public std::runtime_error
{
public:
    StakeOutcomeUnclear()
        : std::runtime_error("stake outcome unclear")
    {}
};

struct StakeServices {
    api::StakingApi &stakingApi;
    core::IAuthService &auth;
    core::IProfileRefresher *profile = nullptr; // clears the cached record after the money moved
};

// The staking flow's state and its server calls. Once its owner is gone, an operation under way ends
// without changing anything.
class StakeNotifier : public QObject
{
    Q_OBJECT

public:
    StakeNotifier(StakeServices services, QObject *parent);

    const StakeState &state() const { return m_state; }
    // Reloads the balance and the running stake together; never fails.
    QCoro::Task<> load();
    // Checks again that none runs, applies, then reloads; fails with the failing step's error (a stake found
    // at the check fails with "alreadyHasPendingStaking"), or, after reloading, with StakeOutcomeUnclear when the
    // application's answer was lost.
    QCoro::Task<> stake(double amount);
    // Releases the running stake and reloads; nothing without one. A release whose answer was lost fails, after
    // reloading, with StakeOutcomeUnclear.
    QCoro::Task<> cancelStaking();

Q_SIGNALS:
    void stateChanged(const porlu::features::wallet::StakeState &previous,
                      const porlu::features::wallet::StakeState &current);

private:
    QCoro::Task<> loadBalance();
    QCoro::Task<> loadPendingStaking();
    QCoro::Task<> reloadBoth(bool fromServer);
    void setState(StakeState next);

    StakeServices m_services;
    StakeState m_state;
    core::CoroutineScope m_scope;
};

// One notifier for one opening of the staking page, owned by it, so it goes when the page closes.
StakeNotifier *stakeProvider(StakeServices services, QObject *owner);

} // namespace porlu::features::wallet
