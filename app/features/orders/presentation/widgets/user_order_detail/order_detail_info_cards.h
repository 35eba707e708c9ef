#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order.h"
#include "porlu/api/model/order_return_record.h"

#include <QString>

#include <functional>
#include <optional>

namespace porlu::features::orders {

// Who receives the parcel and how; the verification code only for a platform delivery.
class ReceiverInfoCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    ReceiverInfoCard(std::optional<api::DeliveryDetail> deliveryDetail,
                     std::optional<api::OrderPickupServiceTypeEnum> pickupServiceType, QWidget *parent = nullptr);
};

// The pickup point of a delivery, and for a platform delivery the hint to follow its progress above.
class DeliveryInfoCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    DeliveryInfoCard(std::optional<api::DeliveryDetail> deliveryDetail,
                     std::optional<api::OrderShippingCompanyEnum> shippingCompany, QWidget *parent = nullptr);
};

// The carrier and the tracking number; copying and opening the carrier's page are the placing page's.
class ShippingInfoCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    using OpenTracking =
        std::function<void(std::optional<api::OrderShippingCompanyEnum> carrier, const QString &trackingNumber)>;

    ShippingInfoCard(std::optional<api::OrderShippingCompanyEnum> shippingCompany,
                     std::optional<QString> trackingNumber, std::function<void()> onCopyTrackingNumber,
                     OpenTracking onOpenTracking, QWidget *parent = nullptr);
};

// The order number, its times and the buyer's remark. The completion time shown is the last update.
class OrderSummaryCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    OrderSummaryCard(const api::Order &order, bool showCompletedAt, std::function<void()> onCopyOrderNumber,
                     QWidget *parent = nullptr);
};

// Where a return goes: the seller's recipient, phone and address, and the seller's reply.
class SellerReturnAddressCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    SellerReturnAddressCard(std::optional<api::OrderReturnRecord> returnRecord, QWidget *parent = nullptr);
};

} // namespace porlu::features::orders
