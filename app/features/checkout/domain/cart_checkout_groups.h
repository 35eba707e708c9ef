#pragma once

#include "porlu/api/model/cart_checkout_item_param.h"
#include "porlu/api/model/cart_checkout_param.h"
#include "porlu/api/model/cart_checkout_submit_param.h"
#include "porlu/api/model/cart_item_response.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace porlu::features::checkout {

// What a digital product adds to each of its lines in a cart-checkout request.
struct CartCheckoutDigitalItemData {
    std::optional<QString> buyerProvidedInfoJson;
    std::optional<bool> acceptedDataResidency;
    std::optional<bool> acceptedNoRefundAfterProof;

    friend bool operator==(const CartCheckoutDigitalItemData &, const CartCheckoutDigitalItemData &) = default;
};

// The pages keep one entry per product id.
using CartCheckoutDigitalItems = QHash<qint64, CartCheckoutDigitalItemData>;

// A line that cannot be sent: it lacks its cart item id or its product id. The pages catch it and show
// their own text for the failed step.
class CheckoutItemParamException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The lines of one seller that are checked out as one order, in the order the page holds them.
class CartCheckoutGroup
{
public:
    CartCheckoutGroup(qint64 sellerId, std::optional<qint64> addressId, QList<api::CartItemResponse> items);

    qint64 sellerId() const { return m_sellerId; }
    // The delivery address that the server's plan chose for the group.
    std::optional<qint64> addressId() const { return m_addressId; }
    const QList<api::CartItemResponse> &items() const { return m_items; }
    // The product of each line that names one, in line order; a product of two lines is there twice.
    const QList<qint64> &productIds() const;

    // The group's preview request. Throws CheckoutItemParamException for a line without ids.
    api::CartCheckoutParam toParam(const CartCheckoutDigitalItems &digitalItems) const;
    // One request line per line, with the digital data of its product. Throws as toParam does.
    QList<api::CartCheckoutItemParam> toItemParams(const CartCheckoutDigitalItems &digitalItems) const;

private:
    qint64 m_sellerId;
    std::optional<qint64> m_addressId;
    QList<api::CartItemResponse> m_items;
    mutable std::optional<QList<qint64>> m_productIds;
};

// One submission for several groups: the address handed in, else the first group's that has one; the lines
// of every group, one group after the other. Throws as CartCheckoutGroup::toParam does.
api::CartCheckoutSubmitParam cartCheckoutSubmitParamForGroups(const QList<CartCheckoutGroup> &groups,
                                                              std::optional<qint64> addressId,
                                                              const CartCheckoutDigitalItems &digitalItems);

} // namespace porlu::features::checkout
