/*
 * Picks the currency a listed price is labelled with and lets PurchaseMoneyFormatter write the
 * amount for it.
 */
#include "core/utils/listing_price.h"

#include "core/utils/purchase_money_formatter.h"

namespace porlu::core {

QString listingPriceCurrency(const api::Product &product)
{
    // A product that names no currency counts as USDT too; one present but unknown gets the empty
    // label below.
    if (product.priceUsdt || !product.currency)
        return QStringLiteral("USDT");
    if (product.currency->value() == api::ProductCurrencyEnum::unknown_default_open_api)
        return QString();
    return PurchaseMoneyFormatter::ownCurrency(product.currency->wireText());
}

QString listingPriceText(const api::Number &price, const api::Product &product)
{
    const QString currency = listingPriceCurrency(product);
    const QString value = PurchaseMoneyFormatter::value(price, currency);
    return currency.isEmpty() ? value : value + u' ' + currency;
}

} // namespace porlu::core
