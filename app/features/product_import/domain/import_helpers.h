#pragma once

#include "porlu/api/model/order.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace porlu::features::product_import {

// A product's price as the source file gave it, before any conversion.
struct OriginalPriceInfo {
    double price = 0;
    QString currencyIso;

    friend bool operator==(const OriginalPriceInfo &, const OriginalPriceInfo &) = default;
};

// Source prices by position in the working list.
using OriginalPrices = QMap<int, OriginalPriceInfo>;

// The currencies an imported product may keep; every other one becomes USDT.
const QStringList &acceptedImportCurrencies();
// The categories a seller may give an imported product, in the order the edit dialog lists them.
const QList<api::ProductCreateParamCategoryEnum> &importCategories();
// The companies both import pages hand to the shipping defaults.
const QList<api::OrderShippingCompanyEnum> &importShippingCompanies();

inline constexpr int kImportShippingFee = 100;
inline constexpr int kImportFreeShippingThreshold = 1000;
inline constexpr double kPreviewFallbackRate = 31;

api::ProductCreateParamCategoryEnum normalizeProductImportCategory(
    std::optional<api::ProductCreateParamCategoryEnum> category);

// "1,234.50 USDT".
QString formatImportPrice(double amount);

// Home delivery for every company without a pickup counter of its own; each type once, first seen first.
QList<api::ProductCreateParamPickupServiceTypesEnum> convertShippingCompaniesToServiceTypes(
    const QList<api::OrderShippingCompanyEnum> &companies);

// Currencies outside the accepted list become USDT; prices stay.
void applyPriceConversionToProducts(QList<api::ProductCreateParam> &products);

// The read-only product the preview dialog shows, priced in USDT at the typed rate (31 for any text that is
// not a positive number), without the margin.
api::Product convertToProductForPreview(const QString &exchangeRateText, int position, const OriginalPrices &prices,
                                        const api::ProductCreateParam &product);

// The category a product's preview and rows name.
api::ProductCategoryEnum previewCategoryOf(api::ProductCreateParamCategoryEnum category);

// The localized name of a product's category: "OTHER"'s for a value without a name of its own.
QString importCategoryName(const QString &categoryWire);

// The price in its own currency as every sum shows, as the rows show it: "1,299.00 TWD", "850 JPY".
QString productPriceText(const api::ProductCreateParam &product);

} // namespace porlu::features::product_import
