#pragma once

#include "porlu/api/model/exchange_rate_range.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace porlu::api {
class AdminExchangeRateRangeApi;
}

namespace porlu::core {

// The exchange-rate ranges of the administration. Failures of the endpoint pass through unchanged.
class AdminExchangeRateRangeRepository
{
public:
    virtual ~AdminExchangeRateRangeRepository() = default;
    // The default implementation over the given AdminExchangeRateRangeApi; it outlives the repository.
    static std::unique_ptr<AdminExchangeRateRangeRepository> create(api::AdminExchangeRateRangeApi &api);

    // An empty list when the server sends no body.
    virtual QCoro::Task<QList<api::ExchangeRateRange>> getAllRanges() = 0;
};

class DefaultAdminExchangeRateRangeRepository final : public AdminExchangeRateRangeRepository
{
public:
    explicit DefaultAdminExchangeRateRangeRepository(api::AdminExchangeRateRangeApi &api)
        : m_api(api)
    {}

    QCoro::Task<QList<api::ExchangeRateRange>> getAllRanges() override;

private:
    api::AdminExchangeRateRangeApi &m_api;
};

} // namespace porlu::core
