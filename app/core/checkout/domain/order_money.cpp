/*
 * Builds the money of an order as a list of shipping groups and sums it on request. A cart
 * selection and a buy-now order each make one group, while orderMoneyGroup lays a checkout plan's
 * figures over the page's own. Nothing is cached: the sums are worked out from the groups at each
 * call, and only total() lets a server total stand over them.
 */
#include "core/checkout/domain/order_money.h"

#include "core/cart/domain/cart_summary_helpers.h"
#include "core/product/domain/product_price_helper.h"
#include "core/product/domain/shipping_options_converter.h"

namespace porlu::core {

DecimalAmount OrderMoney::lines() const
{
    DecimalAmount sum;
    for (const OrderMoneyGroup &group : groups)
        sum += group.lines;
    return sum;
}

DecimalAmount OrderMoney::shippingFee() const
{
    DecimalAmount sum;
    for (const OrderMoneyGroup &group : groups)
        sum += group.shippingFee;
    return sum;
}

DecimalAmount OrderMoney::discount() const
{
    DecimalAmount sum;
    for (const OrderMoneyGroup &group : groups)
        sum += group.discount;
    return sum;
}

DecimalAmount OrderMoney::total() const
{
    // With a server total, total() need not equal lines() plus shippingFee() less discount(),
    // since those three still come from the groups.
    if (serverTotal)
        return *serverTotal;
    DecimalAmount sum;
    for (const OrderMoneyGroup &group : groups)
        sum += group.amount();
    return sum;
}

OrderMoneyGroup orderMoneyGroup(const api::Group &planGroup, const OrderMoneyGroup &local)
{
    OrderMoneyGroup money = local;
    if (planGroup.productSubtotalUsdt)
        money.lines = DecimalAmount::from(*planGroup.productSubtotalUsdt);
    if (planGroup.shippingFeeUsdt)
        money.shippingFee = DecimalAmount::from(*planGroup.shippingFeeUsdt);
    // The discount in `local` is dropped even when the plan names no order amount, so a discount
    // here comes only from the plan's order amount.
    money.discount = DecimalAmount();
    if (planGroup.orderAmountUsdt) {
        const DecimalAmount off = money.lines + money.shippingFee - DecimalAmount::from(*planGroup.orderAmountUsdt);
        if (off.isPositive())
            money.discount = off;
    }
    return money;
}

OrderMoney cartSelectionMoney(const QList<api::CartItemResponse> &lines)
{
    OrderMoney money;
    OrderMoneyGroup selected;
    selected.lines = cartItemsTotal(lines);
    money.groups.append(selected);
    return money;
}

namespace {

bool takesAnOrder(const api::ShippingAddressOption &option)
{
    // An option that does not say whether it is available counts as available, but one without an
    // id, a fee or a non-blank address is refused.
    return option.addressId && option.shippingFee && option.fullAddress && !option.fullAddress->trimmed().isEmpty()
           && option.isAvailable.value_or(true);
}

} // namespace

std::optional<api::ShippingAddressOption> buyNowDeliveryOption(const api::Product &product,
                                                               const l10n::AppLocalizations &l)
{
    const QList<api::ShippingAddressOption> options =
        ShippingOptionsConverter::getAllAvailableShippingOptionsFromShippingOptions(product.shippingOptions, l);
    std::optional<api::ShippingAddressOption> atOwnFee;
    std::optional<api::ShippingAddressOption> byDefault;
    std::optional<api::ShippingAddressOption> first;
    for (const api::ShippingAddressOption &option : options) {
        if (!takesAnOrder(option))
            continue;
        // The first option at the product's fee is held until a default one at the same fee
        // replaces it; once a default is held, later ones leave it alone.
        if (product.shippingFee && DecimalAmount::from(option.shippingFee) == DecimalAmount::from(product.shippingFee)
            && (!atOwnFee || (option.isDefault.value_or(false) && !atOwnFee->isDefault.value_or(false))))
            atOwnFee = option;
        if (!byDefault && option.isDefault.value_or(false))
            byDefault = option;
        if (!first)
            first = option;
    }
    if (atOwnFee)
        return atOwnFee;
    // For fees 5, 3 (default) and 8, a product fee of 8 has already picked the third; without a
    // product fee the default at 3 wins here.
    return byDefault ? byDefault : first;
}

OrderMoney buyNowMoney(const api::Product &product, qint64 quantity, const DecimalAmount &shippingFee,
                       const std::optional<api::CheckoutPreflightResponse> &preview)
{
    OrderMoneyGroup order;
    order.id = QString::number(product.id);
    order.lines = DecimalAmount::from(ProductPriceHelper::getUsdtPrice(product)) * DecimalAmount(quantity);
    order.shippingFee = shippingFee;
    OrderMoney money;
    if (preview && preview->pricing) {
        const api::PricingState &pricing = *preview->pricing;
        // Replaces the whole price × quantity figure; the quantity is not applied to it again.
        if (pricing.priceUsdt)
            order.lines = DecimalAmount::from(*pricing.priceUsdt);
        if (pricing.shippingFeeUsdt)
            order.shippingFee = DecimalAmount::from(*pricing.shippingFeeUsdt);
        if (pricing.orderAmountUsdt)
            money.serverTotal = DecimalAmount::from(*pricing.orderAmountUsdt);
    }
    money.groups.append(order);
    return money;
}

} // namespace porlu::core
