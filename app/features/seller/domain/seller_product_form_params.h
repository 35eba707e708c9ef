#pragma once

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::features::seller {

// The product form's values as it holds them: the texts as typed, and the choices, switches and lists.
struct SellerProductFormValues {
    QString title;
    QString description;
    QString price;
    QString stock;
    QString pickupAddress;
    QString pickupTimeStart;
    QString pickupTimeEnd;
    QString brand;
    QString minStock;
    QString tags;
    QString purchaseUrl;
    QString shippingPreparationHours;
    QString dailyShippingDeadline;
    QString shippingDescription;
    QString estimatedDeliveryDays;
    QString freeShippingThreshold;
    QString stockAlertThreshold;
    QString skus;
    QString sourceRegion;
    QString sourcePlatform;
    QString serviceLeadTimeHours;
    QString maxConcurrentOrders;
    QString dataResidencyNotice;
    QString subscriptionDurationDays;
    QString subscriptionAccessNote;
    std::optional<QString> buyerInfoRequiredJson;
    api::ProductCategoryEnum category = api::ProductCategoryEnum::ELECTRONICS;
    api::ProductCreateParamCurrencyEnum currency = api::ProductCreateParamCurrencyEnum::USDT;
    api::ProductCreateParamProductTypeEnum productType = api::ProductCreateParamProductTypeEnum::PHYSICAL;
    bool allowNegativeStock = false;
    bool enablePlatformDelivery = false;
    double pickupLatitude = 0;
    double pickupLongitude = 0;
    QList<api::ProductCreateParamPickupServiceTypesEnum> pickupServiceTypes;
    api::OrderedMap<api::Number> pickupServiceTypeFees;
    api::TextSet imageUrls;
};

// The record the form reports: every text read as its field needs it, and what the product type keeps. A
// creator subscription carries no shipping or pickup data and its own category; only a digital service
// carries the digital-service values; only a subscription carries its duration and access note.
api::ProductCreateParam buildSellerProductCreateParam(const SellerProductFormValues &values);

// Days of a subscription: a whole number between 1 and 366, 30 for a text that is none.
qint64 parseSubscriptionDurationDays(const QString &text);
// The pieces between the commas, trimmed, the empty ones left out, each once in the order first seen.
api::TextSet parseCommaSeparatedSet(const QString &text);
// A coordinate typed or written by the map, or the fallback when the text is no number.
double parsePickupCoordinate(const QString &text, double fallback);

// The images a product keeps: its stored addresses that the form shows and the seller did not remove, then
// the files picked in the form, each once.
api::TextSet buildProductFormImageUrls(const QSet<QString> &deletedImageUrls,
                                       const std::optional<QStringList> &storedImageUrls,
                                       const QStringList &newImagePaths);

// Stored addresses of images still being processed by an earlier upload: neither shown, counted nor sent.
bool isPendingProductImageAddress(const QString &url);

// Numbers read from typed texts, surrounding blanks ignored: none for a text that is not one. A decimal must
// be finite.
std::optional<double> parseFormDecimal(const QString &text);
std::optional<qint64> parseFormWholeNumber(const QString &text);

} // namespace porlu::features::seller
