/*
 * Holds the list operations of the narrow import page: converting prices, applying shipping
 * companies, deleting a product and reading source prices. Source prices are keyed by a product's
 * position in the list, so the list and the price map must change together. The conversion changes
 * the caller's list in place, while the deletion returns a new pair that the caller has to store.
 */
#include "features/product_import/presentation/narrow/mobile_import_logic.h"

#include "features/product_import/domain/pc_helpers.h"
#include "features/product_import/domain/product_import_json.h"

#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;

namespace {

const core::Logger &mobileImportLog()
{
    return core::LoggerConfig::getLogger(QStringLiteral("MobileImportLogic"));
}

} // namespace

void MobileImportLogic::convertAllToUSDT(QWidget *context, const QString &exchangeRateText,
                                         const std::function<void()> &refresh, const OriginalPrices &prices,
                                         QList<ProductCreateParam> &products, const QString &profitMarginText)
{
    if (products.isEmpty())
        return;
    const auto &l = l10n::catalogue();
    // A refused rate leaves before `refresh`, so the page is redrawn only after a conversion that
    // went through.
    if (!convertImportPricesToUsdt(products, exchangeRateText, prices, profitMarginText)) {
        core::AppToast::error(context, l.productImportInvalidExchangeRate());
        return;
    }
    if (refresh)
        refresh();
    core::AppToast::success(context, l.productImportConvertedToUsdt(products.size()));
}

void MobileImportLogic::applyShippingSettingsToProducts(QList<ProductCreateParam> &products,
                                                        const QList<api::OrderShippingCompanyEnum> &companies)
{
    // The namespace prefix picks the free function. Without it the name would find this member
    // first, and the call would recurse without end.
    product_import::applyShippingSettingsToProducts(products, companies);
}

std::pair<OriginalPrices, std::optional<QList<ProductCreateParam>>> MobileImportLogic::deleteProductAt(
    int position, const OriginalPrices &prices, const QList<ProductCreateParam> &products)
{
    if (position < 0 || position >= products.size())
        return {prices, products};
    QList<ProductCreateParam> remaining = products;
    remaining.removeAt(position);
    OriginalPrices moved;
    // Keys follow the shift of the list: deleting position 1 from prices at 0, 1 and 2 keeps 0,
    // drops 1 and moves 2 to 1.
    for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
        if (it.key() < position)
            moved.insert(it.key(), it.value());
        else if (it.key() > position)
            moved.insert(it.key() - 1, it.value());
    }
    mobileImportLog().info(QStringLiteral("已刪除商品，剩餘 %1 個商品").arg(remaining.size()));
    if (remaining.isEmpty())
        return {OriginalPrices(), std::nullopt};
    return {moved, remaining};
}

OriginalPrices parseCostcoOriginalPrices(const QString &fileText, const QList<ProductCreateParam> &products,
                                         const std::function<void(const QString &)> &onCurrency,
                                         SourcePriceFaults *faults)
{
    OriginalPrices prices;
    // Cleared before decoding, so that a file that fails to decode does not leave the faults of an
    // earlier one behind.
    if (faults)
        faults->clear();
    QList<Json> items;
    try {
        items = decodeProductImportJson(fileText).products;
    } catch (const std::exception &) {
        // A file that does not decode has no source prices.
        return prices;
    }
    if (!items.isEmpty()) {
        // The currency is reported even when the first item has no usable price, since a fault is
        // not looked at here.
        if (const std::optional<QString> iso = readSourcePrice(items.first()).currencyIso; iso && onCurrency)
            onCurrency(*iso);
    }
    // Items and products are paired by index, so reading stops at the shorter list: 5 items with 3
    // products read positions 0 to 2.
    const qsizetype end = std::min<qsizetype>(products.size(), items.size());
    for (qsizetype i = 0; i < end; ++i) {
        const SourcePrice read = readSourcePrice(items.at(i));
        if (read.fault) {
            if (faults)
                faults->insert(int(i), *read.fault);
            continue;
        }
        // An item with neither a fault nor a value gets no entry at all, so a lookup at its
        // position finds nothing.
        if (read.value)
            prices.insert(int(i), OriginalPriceInfo{*read.value, read.currencyIso.value_or(u"TWD"_qs)});
    }
    return prices;
}

} // namespace porlu::features::product_import
