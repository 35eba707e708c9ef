#pragma once

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_stats_dto.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace porlu::api {
class DeliveryApi;
}

namespace porlu::core {
class Logger;
}

namespace porlu::features::rider {

// The rider's delivery operations over the rider endpoints. It keeps nothing between calls: each tab makes
// its own. Every call runs through the API wrapper, so an authorization failure signs the user out and
// still reaches the caller as the raised error.
class DeliveryOrderService
{
public:
    explicit DeliveryOrderService(api::DeliveryApi &api);

    // Today's statistics; none for an empty answer.
    QCoro::Task<std::optional<api::DeliveryerStatsDTO>> getDeliveryStats();
    // The rider record after the change; none for an empty answer.
    QCoro::Task<std::optional<api::Deliveryer>> updateWorkingStatus(bool enabled);
    // The offered orders; an empty list for an empty answer.
    QCoro::Task<QList<api::DeliveryDetail>> getAvailableOrders();
    QCoro::Task<std::optional<api::Deliveryer>> getCurrentStatus();
    // True when the server answered with the rider record, false for an empty answer. An empty id is
    // refused before any request is sent.
    QCoro::Task<bool> acceptOrder(QString orderId);

private:
    api::DeliveryApi &m_api;
    core::Logger &m_log;
};

} // namespace porlu::features::rider
