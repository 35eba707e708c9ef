#pragma once

#include "features/seller/domain/seller_order_shipment_helper.h"
#include "features/seller/presentation/orders/seller_order_dialog_frame.h"

#include "porlu/api/model/order.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::seller {

// Asks how an order pending shipment leaves: by the platform's riders when its pickup service is platform
// delivery, else through one of the carriers that fit its pickup service, with a tracking number. Confirming
// closes it with the shipment to send; an empty tracking number is refused on the page that opened it and
// keeps it open.
class ShipOrderDialog : public SellerOrderDialogFrame
{
    Q_OBJECT

public:
    ShipOrderDialog(QWidget *context, const api::Order &order, const QString &orderId);

    bool isPlatformDelivery() const { return m_platform; }
    bool isStorePickup() const { return m_storePickup; }
    const QList<api::OrderShippingCompanyEnum> &carriers() const { return m_carriers; }
    api::OrderShippingCompanyEnum selectedCarrier() const { return m_selected; }
    // The shipment confirmed, taken as the fields stood when it closed; none until then.
    const std::optional<ShipOrderParams> &confirmed() const { return m_confirmed; }

    // Null where the dialog does not show them.
    QComboBox *carrierBox() const { return m_carrierBox; }
    core::AppTextField *carrierField() const { return m_carrierField; }
    core::AppTextField *trackingField() const { return m_tracking; }
    core::AppTextField *remarkField() const { return m_remark; }

protected:
    void confirm() override;

private:
    void addCarrierSection();

    QString m_orderId;
    bool m_platform = false;
    bool m_storePickup = false;
    QList<api::OrderShippingCompanyEnum> m_carriers;
    api::OrderShippingCompanyEnum m_selected;
    std::optional<ShipOrderParams> m_confirmed;
    QComboBox *m_carrierBox = nullptr;
    core::AppTextField *m_carrierField = nullptr;
    core::AppTextField *m_tracking = nullptr;
    core::AppTextField *m_remark = nullptr;
};

// Opens the ship dialog for the order over `context` (the page listing it) and completes once the dialog has
// closed. A confirmed shipment is then sent through SellerOrderShipmentHelper while the caller goes on: on
// success `onRefresh` is started and a success toast shown, on failure an error toast; nothing reaches a
// page that has closed meanwhile.
QCoro::Task<> showShipOrderDialog(QWidget *context, std::function<QCoro::Task<>()> onRefresh, api::Order order,
                                  QString orderId, api::MemberOrdersApi &orders);

} // namespace porlu::features::seller
