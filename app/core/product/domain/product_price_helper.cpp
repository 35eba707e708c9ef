/*
 * Chooses the price figure to use as USDT for a product, logging a warning on every call that has
 * to fall back to the plain price.
 */
#include "core/product/domain/product_price_helper.h"

#include "core/utils/logger_config.h"

namespace porlu::core {

api::Number ProductPriceHelper::getUsdtPrice(const api::Product &product)
{
    if (product.priceUsdt)
        return *product.priceUsdt;
    core::LoggerConfig::getLogger(u"ProductPriceHelper"_qs)
        .warning(u"Product "_qs + QString::number(product.id) + u" ("_qs + product.title
                 + u") 缺少 priceUsdt 字段，使用 price 作為 fallback。幣種: "_qs
                 + (product.currency ? product.currency->wireText() : u"null"_qs) + u", 價格: "_qs
                 + product.price.toString());
    return product.price;
}

// Goes through getUsdtPrice, so the same fallback and warning apply.
double ProductPriceHelper::getUsdtPriceAsDouble(const api::Product &product)
{
    return getUsdtPrice(product).toDouble();
}

} // namespace porlu::core
