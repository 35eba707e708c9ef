#pragma once

#include "porlu/api/model/order.h"
#include "porlu/api/model/product_create_param.h"

#include <QList>
#include <QString>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// The delivery services a product can offer as switches, in the order they are shown and sent.
const QStringList &sellerProductShippingServiceKeys();

// The carriers of the switched-on services, and each carrier's fee under its wire value.
struct SellerProductShippingServices {
    QList<api::OrderShippingCompanyEnum> companies;
    api::OrderedMap<double> feesByCompany;
};

// Walks the switched-on services in the map's order: home delivery stands for all home-delivery carriers (each
// but platform delivery with the home-delivery fee, 100 when none is set), a store service for its own carrier
// (its fee, 60 when none is set); any other key is left out.
SellerProductShippingServices processSellerProductShippingServices(
    const QList<api::OrderShippingCompanyEnum> &homeDeliveryCompanies, const api::OrderedMap<bool> &enabledServices,
    const api::OrderedMap<double> &serviceFees);

// The four store carriers are their own service; every other carrier is home delivery.
api::ProductCreateParamPickupServiceTypesEnum convertCompanyToServiceType(api::OrderShippingCompanyEnum company);
// Each service once, at its first carrier.
QList<api::ProductCreateParamPickupServiceTypesEnum> convertShippingCompaniesToServiceTypes(
    const QList<api::OrderShippingCompanyEnum> &companies);
// Each service's fee is that of its first carrier with a fee.
api::OrderedMap<api::Number> convertShippingFeesToServiceTypeFees(
    const api::OrderedMap<double> &feesByCompany, const QList<api::OrderShippingCompanyEnum> &companies);

// The name shown for a service key; a key of no known service is shown as it stands.
QString getShippingServiceName(const l10n::AppLocalizations &l10n, const QString &serviceKey);
// The icon of a service key: a house for home delivery, a shop for the stores, a truck for anything else.
QString getShippingServiceIcon(const QString &serviceKey);

} // namespace porlu::features::seller
