#pragma once

#include "porlu/api/model/product.h"

#include <QString>

namespace porlu::core {

// The currency of the price the buyer's lists and the product page show for a product, its `priceUsdt` or else
// its `price` unchanged: USDT for the former, else the product's own currency as it stands (a TWD price is
// never labelled USDT); empty for a currency this client does not know.
QString listingPriceCurrency(const api::Product &product);

// The price with that currency's decimals and its code: "120.00 TWD", "1500 JPY"; the amount alone (two
// decimals) when the currency is unknown.
QString listingPriceText(const api::Number &price, const api::Product &product);

} // namespace porlu::core
