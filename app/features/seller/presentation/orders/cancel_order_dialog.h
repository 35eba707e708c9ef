#pragma once

#include "features/seller/presentation/orders/seller_order_dialog_frame.h"

#include "porlu/api/model/order.h"

#include <QCoroTask>

#include <QString>

#include <functional>
#include <optional>

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::features::seller {

// The seller's confirmation before cancelling an order pending shipment: the order, what cancelling means,
// and a box to tick. Confirming closes it with the cancellation reason in the language shown then.
class SellerCancelOrderDialog : public SellerOrderDialogFrame
{
    Q_OBJECT

public:
    SellerCancelOrderDialog(QWidget *context, const api::Order &order, const QString &orderId);

    // The reason confirmed; none until then.
    const std::optional<QString> &confirmedReason() const { return m_reason; }

protected:
    void confirm() override;

private:
    std::optional<QString> m_reason;
};

// Opens the seller's cancel dialog over `context` (the page listing the order) and returns it at once. A
// confirmation cancels the order: on success a toast, then `onRefresh` is awaited; on failure an error toast
// with the server's message, or the default text without one. Nothing reaches a page that closed meanwhile.
SellerCancelOrderDialog *showCancelOrderDialog(QWidget *context, std::function<QCoro::Task<>()> onRefresh,
                                               const api::Order &order, const QString &orderId,
                                               api::MemberOrdersApi &orders);

} // namespace porlu::features::seller
