#include "features/rider/services/delivery_order_service.h"

#include "core/error/unified_403_handler.h"
#include "core/utils/logger_config.h"
#include "porlu/api/api/delivery_api.h"

#include <functional>
#include <stdexcept>

namespace porlu::features::rider {

using core::ApiWrapper;

namespace {

QString riderStatCount(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : u"null"_qs;
}

// The wrapped calls: free coroutines taking their arguments by value.
QCoro::Task<std::optional<api::DeliveryerStatsDTO>> fetchRiderStats(api::DeliveryApi *api)
{
    co_return co_await api->getDeliveryerStats();
}

QCoro::Task<std::optional<api::Deliveryer>> sendWorkingStatus(api::DeliveryApi *api, bool enabled)
{
    co_return co_await api->updateWorkingStatus(enabled);
}

QCoro::Task<std::optional<QList<api::DeliveryDetail>>> fetchOfferedOrders(api::DeliveryApi *api)
{
    co_return co_await api->getAvailableOrders();
}

QCoro::Task<std::optional<api::Deliveryer>> fetchRiderStatus(api::DeliveryApi *api)
{
    co_return co_await api->currentStatus();
}

// No coroutine: the request's task is handed back as it is, and a refused id throws before any is made.
QCoro::Task<std::optional<api::Deliveryer>> sendAcceptance(api::DeliveryApi *api, core::Logger *log,
                                                           const QString &orderId)
{
    if (orderId.isEmpty()) {
        log->severe(u"OrderId is empty"_qs);
        throw std::invalid_argument("Order ID cannot be empty");
    }
    api::AcceptOrderParam param;
    param.orderId = orderId;
    log->info(u"AcceptOrderParam created with orderId: "_qs + orderId);
    return api->acceptOrder(std::move(param));
}

} // namespace

DeliveryOrderService::DeliveryOrderService(api::DeliveryApi &api)
    : m_api(api)
    , m_log(core::LoggerConfig::getLogger(u"DeliveryOrderService"_qs))
{}

QCoro::Task<std::optional<api::DeliveryerStatsDTO>> DeliveryOrderService::getDeliveryStats()
{
    // The service may be gone when an answer arrives: nothing of it is touched after the request.
    core::Logger &log = m_log;
    log.info(u"Fetching delivery statistics..."_qs);
    api::DeliveryApi *api = &m_api;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<std::optional<api::DeliveryerStatsDTO>>()> call = [api] { return fetchRiderStats(api); };
    std::optional<api::DeliveryerStatsDTO> stats =
        co_await ApiWrapper::wrap<std::optional<api::DeliveryerStatsDTO>>(std::move(call));
    if (!stats) {
        log.info(u"No delivery statistics found"_qs);
        co_return std::nullopt;
    }
    log.info(u"Successfully fetched delivery statistics: todayEarnings=%1, completedOrders=%2, pendingOrders=%3, "
             "deliveringOrders=%4"_qs.arg(stats->todayEarnings ? QString::number(*stats->todayEarnings) : u"null"_qs,
                                          riderStatCount(stats->completedOrders), riderStatCount(stats->pendingOrders),
                                          riderStatCount(stats->deliveringOrders)));
    co_return stats;
}

QCoro::Task<std::optional<api::Deliveryer>> DeliveryOrderService::updateWorkingStatus(bool enabled)
{
    // The service may be gone when an answer arrives: nothing of it is touched after the request.
    core::Logger &log = m_log;
    log.info(u"Updating working status to: "_qs + (enabled ? u"true"_qs : u"false"_qs));
    api::DeliveryApi *api = &m_api;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<std::optional<api::Deliveryer>>()> call = [api, enabled] {
        return sendWorkingStatus(api, enabled);
    };
    std::optional<api::Deliveryer> rider = co_await ApiWrapper::wrap<std::optional<api::Deliveryer>>(std::move(call));
    if (!rider) {
        log.warning(u"Failed to update working status"_qs);
        co_return std::nullopt;
    }
    log.info(u"Successfully updated working status"_qs);
    co_return rider;
}

QCoro::Task<QList<api::DeliveryDetail>> DeliveryOrderService::getAvailableOrders()
{
    // The service may be gone when an answer arrives: nothing of it is touched after the request.
    core::Logger &log = m_log;
    log.info(u"Fetching available orders..."_qs);
    api::DeliveryApi *api = &m_api;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<std::optional<QList<api::DeliveryDetail>>>()> call = [api] {
        return fetchOfferedOrders(api);
    };
    std::optional<QList<api::DeliveryDetail>> orders =
        co_await ApiWrapper::wrap<std::optional<QList<api::DeliveryDetail>>>(std::move(call));
    if (!orders) {
        log.info(u"No available orders found"_qs);
        co_return QList<api::DeliveryDetail>();
    }
    log.info(u"Successfully fetched %1 available orders"_qs.arg(orders->size()));
    co_return std::move(*orders);
}

QCoro::Task<std::optional<api::Deliveryer>> DeliveryOrderService::getCurrentStatus()
{
    // The service may be gone when an answer arrives: nothing of it is touched after the request.
    core::Logger &log = m_log;
    log.info(u"Fetching current delivery status..."_qs);
    api::DeliveryApi *api = &m_api;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<std::optional<api::Deliveryer>>()> call = [api] { return fetchRiderStatus(api); };
    std::optional<api::Deliveryer> rider = co_await ApiWrapper::wrap<std::optional<api::Deliveryer>>(std::move(call));
    if (!rider) {
        log.info(u"No current status found"_qs);
        co_return std::nullopt;
    }
    log.info(u"Current status: enabled=%1, deliveringOrderId=%2"_qs.arg(rider->enabled ? u"true"_qs : u"false"_qs,
                                                                        rider->deliveringOrderId.value_or(u"null"_qs)));
    co_return rider;
}

QCoro::Task<bool> DeliveryOrderService::acceptOrder(QString orderId)
{
    // The service may be gone when an answer arrives: nothing of it is touched after the request.
    core::Logger &log = m_log;
    log.info(u"Accepting order: "_qs + orderId);
    api::DeliveryApi *api = &m_api;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<std::optional<api::Deliveryer>>()> call = [api, &log, orderId] {
        return sendAcceptance(api, &log, orderId);
    };
    std::optional<api::Deliveryer> rider = co_await ApiWrapper::wrap<std::optional<api::Deliveryer>>(std::move(call));
    if (!rider) {
        log.warning(u"Failed to accept order: "_qs + orderId);
        co_return false;
    }
    log.info(u"Successfully accepted order: "_qs + orderId);
    co_return true;
}

} // namespace porlu::features::rider
