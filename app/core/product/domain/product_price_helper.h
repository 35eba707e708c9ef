#pragma once

#include "porlu/api/model/product.h"

namespace porlu::core {

// The USDT price of a product: its `priceUsdt`, else its `price` unchanged (no conversion), with a warning
// under the logger "ProductPriceHelper" that the server left the USDT price out.
class ProductPriceHelper
{
public:
    static api::Number getUsdtPrice(const api::Product &product);
    static double getUsdtPriceAsDouble(const api::Product &product);
};

} // namespace porlu::core
