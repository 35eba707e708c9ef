#pragma once

#include <functional>

namespace porlu::api {
class AdminStakingApi;
class ColdWalletApi;
class StakingApi;
} // namespace porlu::api

namespace porlu::core {
class AdminExchangeRateRangeRepository;
class KitClock;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

struct StakingTabServices {
    const api::StakingApi &stakings;
    const api::AdminStakingApi &staking;
    core::KitClock &clock;
};

// The console's staking tabs: the orders and the configuration.
void registerStakingTabs(std::function<StakingTabServices()> services, AdminTabRegistry &tabs);

struct WalletsTabServices {
    const api::ColdWalletApi &coldWallets;
    core::AdminExchangeRateRangeRepository &rateRanges;
    const api::AdminStakingApi &staking;
};

// The console's wallet tabs: the cold wallets and the exchange-rate ranges.
void registerWalletsTabs(std::function<WalletsTabServices()> services, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
