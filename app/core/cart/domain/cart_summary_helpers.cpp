/*
 * Works out what cart lines and seller groups show: settlement figures come first, and the plain
 * ones stand in only through buyerVisibleFallbackAmount, which turns a foreign currency into 0. A
 * group without a subtotal of its own is summed line by line through cartItemSubtotal.
 * cartItemWithQuantity goes the other way and writes amounts into a copy of a line.
 */
#include "core/cart/domain/cart_summary_helpers.h"

#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"

#include <QStringList>

namespace porlu::core {

using api::CartGroupBySeller;
using api::CartItemResponse;
using core::DecimalAmount;

namespace {

// An amount in any currency but USDT is never shown as if it were USDT.
DecimalAmount buyerVisibleFallbackAmount(const std::optional<api::Number> &amount,
                                         const std::optional<QString> &currency)
{
    if (!amount || !core::PurchaseMoneyFormatter::isUsdt(currency))
        return DecimalAmount();
    return DecimalAmount::from(*amount);
}

} // namespace

DecimalAmount cartItemUnitPrice(const CartItemResponse &item)
{
    if (item.settlementUnitPrice)
        return DecimalAmount::from(*item.settlementUnitPrice);
    return buyerVisibleFallbackAmount(item.unitPrice, item.currency);
}

DecimalAmount cartItemSubtotal(const CartItemResponse &item)
{
    // A missing quantity makes both products below 0, but a subtotal the line already carries is
    // taken as it stands.
    const DecimalAmount quantity(item.quantity.value_or(0));
    if (item.settlementSubtotal)
        return DecimalAmount::from(*item.settlementSubtotal);
    // Comes before the plain subtotal: a settlement unit price of 3 with quantity 2 gives 6 even
    // if the line's subtotal says 5.
    if (item.settlementUnitPrice)
        return DecimalAmount::from(*item.settlementUnitPrice) * quantity;
    // A subtotal in another currency ends here as 0; trying the unit price would not help, since
    // it is judged by the same currency.
    if (item.subtotal)
        return buyerVisibleFallbackAmount(item.subtotal, item.currency);
    return buyerVisibleFallbackAmount(item.unitPrice, item.currency) * quantity;
}

QString cartItemCurrency(const CartItemResponse &item)
{
    return core::PurchaseMoneyFormatter::normalizedCurrency(item.settlementCurrency);
}

QString cartGroupCurrency(const CartGroupBySeller &group)
{
    return core::PurchaseMoneyFormatter::normalizedCurrency(group.settlementCurrency);
}

DecimalAmount cartGroupSubtotal(const CartGroupBySeller &group)
{
    if (group.settlementSellerSubtotal)
        return DecimalAmount::from(*group.settlementSellerSubtotal);
    if (group.sellerSubtotal)
        return buyerVisibleFallbackAmount(group.sellerSubtotal, group.currency);
    return cartItemsTotal(group.items);
}

QString cartItemVisibleSpecification(const CartItemResponse &item)
{
    const QString description = item.specificationDescription.value_or(QString()).trimmed();
    if (!description.isEmpty())
        return description;
    QStringList parts;
    for (const auto &[name, value] : item.selectedSpecifications) {
        const QString shownValue = value.trimmed();
        if (shownValue.isEmpty())
            continue;
        const QString shownName = name.trimmed();
        // An entry "Color" with "Red" reads "Color: Red", while "sku" with "A1" reads just "A1",
        // since the name is compared in upper case.
        if (!shownName.isEmpty() && shownName.toUpper() != u"SKU")
            parts.append(shownName + u": "_qs + shownValue);
        else
            parts.append(shownValue);
    }
    return parts.join(u" / "_qs);
}

QString cartCheckoutGuidance(const l10n::AppLocalizations &l, int selectedCount)
{
    return selectedCount == 0 ? l.cartCheckoutGuidanceSelectItems() : l.cartCheckoutGuidanceSelectedItems();
}

CartItemResponse cartItemWithQuantity(const CartItemResponse &item, qint64 quantity)
{
    const qint64 shown = quantity < 1 ? 1 : quantity;
    const api::Number unitPrice = item.unitPrice.value_or(api::Number(qint64(0)));
    CartItemResponse copy = item;
    copy.quantity = shown;
    copy.unitPrice = unitPrice;
    copy.subtotal = cartAmountTimes(unitPrice, shown);
    copy.totalPrice = copy.subtotal;
    if (item.settlementUnitPrice)
        copy.settlementSubtotal = cartAmountTimes(*item.settlementUnitPrice, shown);
    // Both were worked out for the old quantity and cannot be derived from a unit price, so they
    // are emptied rather than shown out of date.
    copy.settlementShippingFee.reset();
    copy.settlementTotalPrice.reset();
    return copy;
}

} // namespace porlu::core
