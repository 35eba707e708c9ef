#pragma once

#include "porlu/api/model/order.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace porlu::core {

class IUrlLauncher;

using api::OrderShippingCompanyEnum;

// A carrier as the callers hold it: the order's vocabulary value, its wire text, or nothing.
using CarrierValue = std::variant<std::monostate, OrderShippingCompanyEnum, QString>;

// Follows a shipment on the carrier's own web site: whether a carrier can be tracked online, its tracking
// page (https on the carrier's configured host), opening it in the browser, and a hint for when it
// cannot. Nothing here raises.
class LogisticsTrackingService
{
public:
    // The launcher outlives the service.
    explicit LogisticsTrackingService(IUrlLauncher &launcher);

    static bool isTrackingSupported(const CarrierValue &carrier);
    static std::optional<QUrl> buildTrackingUrl(const CarrierValue &carrier, const QString &trackingNumber);
    // Opens the page through the launcher; true when it opened.
    QCoro::Task<bool> queryTracking(CarrierValue carrier, QString trackingNumber);
    static QString getTrackingHint(const CarrierValue &carrier);

    static std::optional<OrderShippingCompanyEnum> convertToOrderShippingCompanyEnum(const CarrierValue &carrier);

private:
    IUrlLauncher &m_launcher;
};

} // namespace porlu::core
