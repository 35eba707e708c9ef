#pragma once

#include "porlu/api/model/order.h"

#include <QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class Logger;
}

namespace porlu::features::seller {

// One shipment as the seller asked for it. The tracking number and the remark travel as typed: the server
// decides what it accepts.
struct ShipOrderParams {
    QString orderId;
    QString trackingNumber; // not used for platform delivery
    QString remark;         // empty: the default remark of the kind of shipment
    bool isPlatformDelivery = false;
    std::optional<api::OrderShippingCompanyEnum> shippingCompany; // none: Black Cat; not used for platform delivery

    friend bool operator==(const ShipOrderParams &, const ShipOrderParams &) = default;
};

struct ShipOrderResult {
    bool success = false;
    std::optional<QString> errorMessage;   // set on a failure
    std::optional<QString> successMessage; // set on a success

    friend bool operator==(const ShipOrderResult &, const ShipOrderResult &) = default;
};

// Ships one order by platform delivery or through a carrier and words the outcome for the seller. Made for
// one shipment by whoever starts it; its toasts go to the page that started it while that page is open.
class SellerOrderShipmentHelper
{
public:
    SellerOrderShipmentHelper(api::MemberOrdersApi &orders, QPointer<QWidget> context);

    // Never throws: a refused check, a refusal of the server and a lost connection all come back as a failed
    // result ("Shipment failed: " and the failure's text). `onSuccess` is started once the server has
    // accepted the shipment, before this returns, and is not waited for.
    QCoro::Task<ShipOrderResult> shipOrder(ShipOrderParams params, std::function<void()> onSuccess);

    void showSuccessMessage(const QString &text) const;
    void showErrorMessage(const QString &text) const;

private:
    QCoro::Task<ShipOrderResult> send(ShipOrderParams params);

    api::MemberOrdersApi &m_orders;
    QPointer<QWidget> m_context;
    core::Logger &m_log;
};

} // namespace porlu::features::seller
