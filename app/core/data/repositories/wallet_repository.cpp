#include "core/data/repositories/wallet_repository.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/default_api.h"

namespace porlu::core {

std::unique_ptr<WalletRepository> WalletRepository::create(api::AuthApi &authApi, api::DefaultApi &defaultApi)
{
    return std::make_unique<DefaultWalletRepository>(authApi, defaultApi);
}

QCoro::Task<std::optional<double>> DefaultWalletRepository::getBalance()
{
    const std::optional<api::UserInfo> user = co_await m_authApi.getCurrentUser();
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

QCoro::Task<std::optional<api::Recharge>> DefaultWalletRepository::cancelRecharge(QString rechargeId)
{
    return m_defaultApi.cancelRecharge(std::move(rechargeId));
}

} // namespace porlu::core
