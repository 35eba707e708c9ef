#pragma once

#include "porlu/api/log_text.h"

#include "porlu/api/model/delivery_detail.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace porlu::features::rider {

enum class DeliveryOrderListStatus {
    loading, // a load is under way
    empty,   // the last load returned no orders
    ready,   // the last load returned at least one order
    failure, // the last load failed
};

// What the available-orders list holds: its phase, the orders in the server's order (only when ready) and
// the failure of the last load (only on failure).
class DeliveryOrderListState
{
public:
    static DeliveryOrderListState loadingState() { return DeliveryOrderListState(DeliveryOrderListStatus::loading); }
    static DeliveryOrderListState emptyState() { return DeliveryOrderListState(DeliveryOrderListStatus::empty); }
    // No list or an empty one is the empty state; otherwise ready with a copy of the orders.
    static DeliveryOrderListState fromOrders(const std::optional<QList<api::DeliveryDetail>> &orders);
    static DeliveryOrderListState failed(std::exception_ptr error);

    DeliveryOrderListStatus status() const { return m_status; }
    const QList<api::DeliveryDetail> &orders() const { return m_orders; }
    const std::exception_ptr &error() const { return m_error; }

private:
    explicit DeliveryOrderListState(DeliveryOrderListStatus status)
        : m_status(status)
    {}

    DeliveryOrderListStatus m_status;
    QList<api::DeliveryDetail> m_orders;
    std::exception_ptr m_error;
};

// The server's refusal because the rider is not taking orders, told by a keyword in the failure's text
// (Chinese or English, any case; an error body of the server counts).
bool isDeliveryWorkingDisabledError(const std::exception_ptr &error);
bool isDeliveryWorkingDisabledText(const LogText &text);

// What the failure panel of the orders list shows.
struct DeliveryOrderLoadFailureCopy {
    QString icon;
    QString title;
    QString message;
    QString primaryActionLabel;
    std::optional<QString> secondaryActionLabel;
    bool isWorkingDisabled = false;
};
// In the current interface language.
DeliveryOrderLoadFailureCopy deliveryOrderLoadFailureCopy(const std::exception_ptr &error);

// Local time "yyyy-MM-dd HH:mm"; empty for none.
QString formatDeliveryDateTime(const std::optional<api::WireDateTime> &value);

// The straight-line kilometres from pick-up to delivery (haversine, radius 6371); 3.5 when a coordinate
// is missing.
double calculateDistance(const api::DeliveryDetail &order);
// The estimated fee in USDT: 5 per kilometre plus 30, and 2 for every whole hour the order has waited
// beyond two, by the formatter's clock.
double calculateDeliveryFee(const api::DeliveryDetail &order);

} // namespace porlu::features::rider
