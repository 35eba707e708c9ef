#pragma once

// The sandbox's one price list: USDT prices of listings and the USDT fee of each delivery service. The product
// page, the cart and the checkout all read these, so every page shows the same numbers.

#include "sandbox_support.h"

#include "porlu/api/json.h"

#include <QString>

#include <cmath>

namespace porlu::sandbox {

// Orders of at least this much USDT in goods travel free.
inline constexpr double kFreeShippingFromUsdt = 1500;

inline double roundCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

// Units of a listing currency that make one USDT.
inline double unitsPerUsdt(const QString &currency)
{
    if (currency == u"TWD")
        return 32;
    if (currency == u"THB")
        return 35;
    return 1;
}

// A listing's own USDT price when it names one, else its price converted at the fixed rate.
inline double unitPriceUsdt(const api::Json &product)
{
    const auto own = product.find("priceUsdt");
    if (own != product.end() && own->is_number())
        return roundCents(own->get<double>());
    return roundCents(numberOf(product, "price") / unitsPerUsdt(textOf(product, "currency").trimmed().toUpper()));
}

// The USDT fee of one order by its delivery service.
inline double shippingFeeUsdt(const QString &serviceType)
{
    if (serviceType == u"HOME_DELIVERY")
        return 3.2;
    if (serviceType == u"PLATFORM_DELIVERY")
        return 2.5;
    return 1.9;
}

// The fee of goods worth `subtotal` USDT.
inline double shippingFeeUsdt(const QString &serviceType, double subtotal)
{
    return subtotal >= kFreeShippingFromUsdt ? 0.0 : shippingFeeUsdt(serviceType);
}

} // namespace porlu::sandbox
