#pragma once

// The amounts, quantities, currencies and texts of cart lines that every cart and checkout screen shows,
// so each shows the same. Nothing here fails on a line that lacks fields, and nothing rounds: amounts are
// exact decimals, rounded to two places only when PurchaseMoneyFormatter shows them.

#include "core/cart/domain/cart_amounts.h"
#include "core/utils/decimal_amount.h"

#include "porlu/api/model/cart_group_by_seller.h"
#include "porlu/api/model/cart_item_response.h"

#include <QString>

#include <optional>
#include <ranges>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

template<class Items>
concept CartItemRange =
    std::ranges::input_range<Items> && std::convertible_to < std::ranges::range_reference_t<const Items &>,
const api::CartItemResponse & > ;

// The settlement unit price, else the unit price when it is in USDT (or names no currency), else 0.
core::DecimalAmount cartItemUnitPrice(const api::CartItemResponse &item);
// The settlement subtotal; else the settlement unit price × quantity; else the subtotal, else the unit
// price × quantity, each counted only in USDT (or without a currency).
core::DecimalAmount cartItemSubtotal(const api::CartItemResponse &item);

template<CartItemRange Items>
core::DecimalAmount cartItemsTotal(const Items &items)
{
    core::DecimalAmount total;
    for (const api::CartItemResponse &item : items)
        total += cartItemSubtotal(item);
    return total;
}

// A line without a quantity counts 0.
template<CartItemRange Items>
qint64 cartItemsQuantity(const Items &items)
{
    qint64 quantity = 0;
    for (const api::CartItemResponse &item : items)
        quantity = cartQuantitySum(quantity, item.quantity.value_or(0));
    return quantity;
}

// The settlement currency as the money formatter names it: none, TWD and THB are USDT.
QString cartItemCurrency(const api::CartItemResponse &item);
QString cartGroupCurrency(const api::CartGroupBySeller &group);
// The settlement subtotal; else the seller subtotal when in USDT; else the total of the group's lines.
core::DecimalAmount cartGroupSubtotal(const api::CartGroupBySeller &group);

// The line's SKU description, else the chosen values as "Name: value" (a value alone for an entry
// named SKU or without a name) joined by " / "; empty when there is nothing to show.
QString cartItemVisibleSpecification(const api::CartItemResponse &item);

// What to do next, by whether any line is selected.
QString cartCheckoutGuidance(const l10n::AppLocalizations &l, int selectedCount);

// The line with another quantity (at least 1) and the amounts that follow from its unit price, shown
// while the change is sent; shipping and the settlement total are left out.
api::CartItemResponse cartItemWithQuantity(const api::CartItemResponse &item, qint64 quantity);

} // namespace porlu::core
