/*
 * Reads the balance from the current user's record and handles recharges through a second endpoint
 * class. Reading and creating recharges return the endpoint's task as it is. The balance and the
 * cancel await their call first, because each has to look into the answer before finishing.
 */
#include "core/data/repositories/wallet_repository.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/endpoint_support.h"

namespace porlu::core {

std::unique_ptr<WalletRepository> WalletRepository::create(api::AuthApi &authApi, api::DefaultApi &defaultApi)
{
    return std::make_unique<DefaultWalletRepository>(authApi, defaultApi);
}

QCoro::Task<std::optional<double>> DefaultWalletRepository::getBalance()
{
    const std::optional<api::UserInfo> user = co_await m_authApi.getCurrentUser();
    // A missing user or balance stays distinct from a balance of zero, so a caller can avoid
    // showing 0 for an unknown sum.
    if (!user || !user->balance)
        co_return std::nullopt;
    co_return user->balance->toDouble();
}

QCoro::Task<std::optional<api::Recharge>> DefaultWalletRepository::getPendingRecharge()
{
    return m_defaultApi.getPendingRecharge();
}

QCoro::Task<std::optional<api::RechargeResponse>> DefaultWalletRepository::createRecharge(
    api::CreateRechargeParam param)
{
    return m_defaultApi.createRecharge(std::move(param));
}

QCoro::Task<void> DefaultWalletRepository::cancelRecharge(QString rechargeId)
{
    // The plain form would decode the record and fail on a state it does not know, reading a done cancel
    // as failed.
    const api::HttpResponse response = co_await m_defaultApi.cancelRechargeWithHttpInfo(std::move(rechargeId));
    // The raw response call leaves the status for this line to judge; without it a refused cancel
    // would end like a successful one.
    api::endpoint::throwOnError(response);
}

} // namespace porlu::core
