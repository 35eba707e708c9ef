#pragma once

#include "porlu/api/model/create_recharge_param.h"
#include "porlu/api/model/recharge.h"
#include "porlu/api/model/recharge_response.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace porlu::api {
class AuthApi;
class DefaultApi;
} // namespace porlu::api

namespace porlu::core {

// The deposit page's balance and deposits. Failures of the endpoints pass through unchanged.
class WalletRepository
{
public:
    virtual ~WalletRepository() = default;
    // The default implementation over the given AuthApi and DefaultApi; they outlive the repository.
    static std::unique_ptr<WalletRepository> create(api::AuthApi &authApi, api::DefaultApi &defaultApi);

    // The signed-in user's balance; none without a user record or a balance.
    virtual QCoro::Task<std::optional<double>> getBalance() = 0;
    virtual QCoro::Task<std::optional<api::Recharge>> getPendingRecharge() = 0;
    virtual QCoro::Task<std::optional<api::RechargeResponse>> createRecharge(api::CreateRechargeParam param) = 0;
    // Only the status is read: below 400 is done (whatever the body holds), 400 or more raises ApiException.
    virtual QCoro::Task<void> cancelRecharge(QString rechargeId) = 0;
};

class DefaultWalletRepository final : public WalletRepository
{
public:
    DefaultWalletRepository(api::AuthApi &authApi, api::DefaultApi &defaultApi)
        : m_authApi(authApi)
        , m_defaultApi(defaultApi)
    {}

    QCoro::Task<std::optional<double>> getBalance() override;
    QCoro::Task<std::optional<api::Recharge>> getPendingRecharge() override;
    QCoro::Task<std::optional<api::RechargeResponse>> createRecharge(api::CreateRechargeParam param) override;
    QCoro::Task<void> cancelRecharge(QString rechargeId) override;

private:
    api::AuthApi &m_authApi;
    api::DefaultApi &m_defaultApi;
};

} // namespace porlu::core
