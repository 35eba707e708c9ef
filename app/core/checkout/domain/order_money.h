#pragma once

// One order's money as every screen that shows it reads it: the cart bar, the Buy Now sheet, the checkout
// page's order summary and bottom bar, and the buy-now page's summary and confirm button. The server's figures
// (a checkout plan, a preview) win over the client's own wherever the server gives them; shipping is counted
// once per shipping group, never per line.

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/cart_checkout_plan_response.h"
#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/checkout_preflight_response.h"
#include "porlu/api/model/group.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/shipping_address_option.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

// One shipping group: the lines it holds, its shipping fee once, and what the server takes off.
struct OrderMoneyGroup {
    QString id;
    DecimalAmount lines;
    DecimalAmount shippingFee;
    DecimalAmount discount;
    DecimalAmount amount() const { return lines + shippingFee - discount; }

    friend bool operator==(const OrderMoneyGroup &, const OrderMoneyGroup &) = default;
};

struct OrderMoney {
    QList<OrderMoneyGroup> groups;
    // The server's total of the whole checkout, which stands over the sum of the groups.
    std::optional<DecimalAmount> serverTotal;

    DecimalAmount lines() const;
    DecimalAmount shippingFee() const;
    DecimalAmount discount() const;
    DecimalAmount total() const;

    friend bool operator==(const OrderMoney &, const OrderMoney &) = default;
};

// A plan group's money: the server's product subtotal, shipping fee and order amount where it gives them, the
// page's own figure of that group (`local`) where it does not. An order amount below subtotal and shipping is a
// discount.
OrderMoneyGroup orderMoneyGroup(const api::Group &planGroup, const OrderMoneyGroup &local);

// The selected cart lines before a checkout: their subtotal, no shipping yet.
OrderMoney cartSelectionMoney(const QList<api::CartItemResponse> &lines);

// The delivery option the buy-now page starts with, worked out from the product's own offers: of the options
// that can take an order, the one at the product's own shipping fee (the default one when several), else the
// default one, else the first; none when no option can take an order.
std::optional<api::ShippingAddressOption> buyNowDeliveryOption(const api::Product &product,
                                                               const l10n::AppLocalizations &l);

// A buy-now order of `quantity`: the product's USDT price × quantity and the shipping fee, or the preview's
// pricing where it gives it.
OrderMoney buyNowMoney(const api::Product &product, qint64 quantity, const DecimalAmount &shippingFee,
                       const std::optional<api::CheckoutPreflightResponse> &preview = std::nullopt);

} // namespace porlu::core
