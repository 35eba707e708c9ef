/*
 * Fetches the exchange-rate ranges through the API client that create() binds to the repository;
 * getAllRanges() awaits the client's optional answer and reduces it to a plain list.
 */
#include "core/data/repositories/admin_exchange_rate_range_repository.h"

#include "porlu/api/api/admin_exchange_rate_range_api.h"

namespace porlu::core {

std::unique_ptr<AdminExchangeRateRangeRepository> AdminExchangeRateRangeRepository::create(
    api::AdminExchangeRateRangeApi &api)
{
    return std::make_unique<DefaultAdminExchangeRateRangeRepository>(api);
}

QCoro::Task<QList<api::ExchangeRateRange>> DefaultAdminExchangeRateRangeRepository::getAllRanges()
{
    const std::optional<QList<api::ExchangeRateRange>> ranges = co_await m_api.getAllRanges();
    // From here on, a missing body and an empty list look the same to the caller.
    QList<api::ExchangeRateRange> list = ranges.value_or(QList<api::ExchangeRateRange>());
    co_return list;
}

} // namespace porlu::core
