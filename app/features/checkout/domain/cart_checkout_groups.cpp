/*
 * Turns cart lines grouped by seller into the request for one group's preview and the request for
 * submitting several groups at once. Both go through toItemParams, which finds each line's digital
 * data by product id and hands the pair to toItemParam for checking and copying. An exception from
 * one line leaves the whole build, so the caller never receives a partial request.
 */
#include "features/checkout/domain/cart_checkout_groups.h"

namespace porlu::features::checkout {

using api::CartCheckoutItemParam;
using api::CartItemResponse;

namespace {

CartCheckoutItemParam toItemParam(const CartItemResponse &item, const CartCheckoutDigitalItemData *digital)
{
    if (!item.id)
        throw CheckoutItemParamException("a checkout line has no cart item id");
    if (!item.productId)
        throw CheckoutItemParamException("a checkout line has no product id");
    CartCheckoutItemParam param;
    param.cartItemId = *item.id;
    param.productId = *item.productId;
    param.quantity = item.quantity;
    // A line without a SKU sends its product id as text, so product 42 sends "42". A SKU that is
    // present but empty is sent as it is.
    param.selectedSku = item.sku ? *item.sku : QString::number(*item.productId);
    if (digital) {
        param.buyerProvidedInfoJson = digital->buyerProvidedInfoJson;
        param.acceptedDataResidency = digital->acceptedDataResidency;
        param.acceptedNoRefundAfterProof = digital->acceptedNoRefundAfterProof;
    }
    return param;
}

std::optional<qint64> firstGroupAddressId(const QList<CartCheckoutGroup> &groups)
{
    for (const CartCheckoutGroup &group : groups) {
        if (group.addressId())
            return group.addressId();
    }
    return std::nullopt;
}

} // namespace

CartCheckoutGroup::CartCheckoutGroup(qint64 sellerId, std::optional<qint64> addressId,
                                     QList<api::CartItemResponse> items)
    : m_sellerId(sellerId)
    , m_addressId(addressId)
    , m_items(std::move(items))
{}

const QList<qint64> &CartCheckoutGroup::productIds() const
{
    // Built on the first call and then kept. The cache cannot go stale because no method changes
    // m_items after construction.
    if (!m_productIds) {
        QList<qint64> ids;
        for (const CartItemResponse &item : m_items) {
            if (item.productId)
                ids.append(*item.productId);
        }
        m_productIds = std::move(ids);
    }
    return *m_productIds;
}

QList<CartCheckoutItemParam> CartCheckoutGroup::toItemParams(const CartCheckoutDigitalItems &digitalItems) const
{
    QList<CartCheckoutItemParam> params;
    params.reserve(m_items.size());
    for (const CartItemResponse &item : m_items) {
        // Starts at null for each line, so a line without a match cannot inherit the previous
        // line's data.
        const CartCheckoutDigitalItemData *digital = nullptr;
        if (item.productId) {
            const auto found = digitalItems.constFind(*item.productId);
            if (found != digitalItems.constEnd())
                digital = &found.value();
        }
        params.append(toItemParam(item, digital));
    }
    return params;
}

api::CartCheckoutParam CartCheckoutGroup::toParam(const CartCheckoutDigitalItems &digitalItems) const
{
    api::CartCheckoutParam param;
    param.sellerId = m_sellerId;
    param.addressId = m_addressId;
    param.items = toItemParams(digitalItems);
    return param;
}

api::CartCheckoutSubmitParam cartCheckoutSubmitParamForGroups(const QList<CartCheckoutGroup> &groups,
                                                              std::optional<qint64> addressId,
                                                              const CartCheckoutDigitalItems &digitalItems)
{
    api::CartCheckoutSubmitParam param;
    // With no address handed in and groups holding none, 7 and 9, the whole submission uses 7. It
    // stays unset when no group has one.
    param.addressId = addressId ? addressId : firstGroupAddressId(groups);
    for (const CartCheckoutGroup &group : groups)
        param.items.append(group.toItemParams(digitalItems));
    return param;
}

} // namespace porlu::features::checkout
