#pragma once

#include "porlu/api/model/order.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"

#include <QList>
#include <QString>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// What a new product of one category starts with: its tags, preparation hours, days to delivery, the order
// amount from which shipping is free, the delivery services offered (in the table's order) with the fee of
// each under the service's wire value, and a shipping note. The texts are in the current language.
struct SellerCategoryDefaults {
    QString tags;
    qint64 shippingPreparationHours = 0;
    qint64 estimatedDeliveryDays = 0;
    double freeShippingThreshold = 0;
    QList<api::ProductCreateParamPickupServiceTypesEnum> supportedServiceTypes;
    api::OrderedMap<api::Number> serviceTypeFees;
    QString shippingDescription;
};

// The row of the category: nine categories have their own, every other one (OTHER included) shares the last.
SellerCategoryDefaults getCategoryDefaults(api::ProductCategoryEnum category, const l10n::AppLocalizations &l10n);
// The category's name in the confirmation toast: the nine with their own row by name, every other one "Other".
QString getCategoryDisplayName(api::ProductCategoryEnum category, const l10n::AppLocalizations &l10n);

// The carriers of a category's row turned into delivery services. Unlike the form's conversion, which keeps each
// service once, these keep one entry per carrier.
namespace category_defaults {

// One service per carrier, in order: the four store chains are their own service, every other carrier is home
// delivery.
QList<api::ProductCreateParamPickupServiceTypesEnum> convertShippingCompaniesToServiceTypes(
    const QList<api::OrderShippingCompanyEnum> &companies);
// For each carrier in order, its service gets the fee stored under the carrier's wire value, when there is one;
// of two carriers of one service the later one's fee stands.
api::OrderedMap<api::Number> convertShippingFeesToServiceTypeFees(
    const api::OrderedMap<api::Number> &feesByCompany, const QList<api::OrderShippingCompanyEnum> &companies);

} // namespace category_defaults

// The record a new product's page starts with: empty texts, price 0 in USDT, stock 100, minimum stock and stock
// alert 10, the deadline "18:00", a physical product of ELECTRONICS with that category's defaults.
api::ProductCreateParam defaultSellerProductRecord(const l10n::AppLocalizations &l10n);

// A new product's record after the seller chose `category`: the category's defaults replace the shipping values
// and the tags; the seller's texts, price, stock, images and SKUs stay. Choosing CREATOR_SUBSCRIPTION makes a
// creator subscription: no pickup or shipping data, 30 days unless the record had some. Any other category makes
// a product of that category; a creator subscription given one becomes a physical product, as the form makes it.
api::ProductCreateParam applyCategoryDefaultsToRecord(const api::ProductCreateParam &held,
                                                      api::ProductCategoryEnum category,
                                                      const l10n::AppLocalizations &l10n);

// The seller's quick fill: an empty title, an empty description, a price or stock of 0 or less and absent or
// empty tags get a starting value; everything else stays.
api::ProductCreateParam quickFillSellerProductRecord(const api::ProductCreateParam &held,
                                                     const l10n::AppLocalizations &l10n);

// A loaded product as the record the page saves: each field of the same name, the vocabularies read by their
// wire text (USDT, OTHER and PHYSICAL where the text is outside them), absent coordinates 0, services outside
// the record's vocabulary dropped.
api::ProductCreateParam sellerProductRecordFromProduct(const api::Product &product);

} // namespace porlu::features::seller
