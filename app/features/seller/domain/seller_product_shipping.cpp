/*
 * Translates between the delivery switches of the product form, the carriers behind them and the
 * service types of the create record. Switched-on keys are first expanded into carriers with a fee
 * for each, and the carriers are then folded back into service types and one fee per type. Wire
 * texts serve as the map keys throughout, so a switch key must be spelled like the carrier it
 * stands for. The display names and icons are chosen from the same keys.
 */
#include "features/seller/domain/seller_product_shipping.h"

#include "app_localizations.h"

namespace porlu::features::seller {

namespace {

using ServiceType = api::ProductCreateParamPickupServiceTypesEnum;
using Company = api::OrderShippingCompanyEnum;

// Used when the fee map has no entry for the service; a fee of 0 that is present is kept.
constexpr double kHomeDeliveryDefaultFee = 100.0;
constexpr double kStoreDefaultFee = 60.0;

// These texts are also parsed as carriers, so each must equal a carrier's wire text or the service
// is passed over.
bool isStoreServiceKey(const QString &key)
{
    return key == u"SEVEN_ELEVEN" || key == u"FAMILY_MART" || key == u"HILIFE" || key == u"OK_MART";
}

} // namespace

const QStringList &sellerProductShippingServiceKeys()
{
    static const QStringList keys = {u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs,
                                     u"OK_MART"_qs};
    return keys;
}

SellerProductShippingServices processSellerProductShippingServices(const QList<Company> &homeDeliveryCompanies,
                                                                   const api::OrderedMap<bool> &enabledServices,
                                                                   const api::OrderedMap<double> &serviceFees)
{
    SellerProductShippingServices out;
    for (const auto &[key, enabled] : enabledServices) {
        if (!enabled)
            continue;
        if (key == u"HOME_DELIVERY") {
            // One fee is read for the whole service and given to each of its carriers. With two
            // ordinary carriers, platform delivery and no fee set, the result is three carriers
            // and two fees of 100.
            const double fee = serviceFees.value(key, kHomeDeliveryDefaultFee);
            for (const Company company : homeDeliveryCompanies) {
                out.companies.append(company);
                // Platform delivery is listed without a fee, so the fee conversion below passes
                // over it and takes the fee of a later home-delivery carrier.
                if (company != Company::PLATFORM_DELIVERY)
                    out.feesByCompany.insert(company.wireText(), fee);
            }
        } else if (isStoreServiceKey(key)) {
            const std::optional<Company> company = Company::fromWireText(key);
            if (!company)
                continue;
            out.companies.append(*company);
            out.feesByCompany.insert(company->wireText(), serviceFees.value(key, kStoreDefaultFee));
        }
    }
    return out;
}

ServiceType convertCompanyToServiceType(Company company)
{
    switch (company.value()) {
    case Company::SEVEN_ELEVEN: return ServiceType::SEVEN_ELEVEN;
    case Company::FAMILY_MART: return ServiceType::FAMILY_MART;
    case Company::HILIFE: return ServiceType::HILIFE;
    case Company::OK_MART: return ServiceType::OK_MART;
    // Platform delivery and any carrier not named above fall together here, which is why several
    // carriers can give the same service.
    default: return ServiceType::HOME_DELIVERY;
    }
}

QList<ServiceType> convertShippingCompaniesToServiceTypes(const QList<Company> &companies)
{
    QList<ServiceType> types;
    for (const Company company : companies) {
        const ServiceType type = convertCompanyToServiceType(company);
        // The list can hold at most five different services, so a linear search is enough.
        if (!types.contains(type))
            types.append(type);
    }
    return types;
}

api::OrderedMap<api::Number> convertShippingFeesToServiceTypeFees(const api::OrderedMap<double> &feesByCompany,
                                                                  const QList<Company> &companies)
{
    api::OrderedMap<api::Number> fees;
    for (const Company company : companies) {
        const QString type = convertCompanyToServiceType(company).wireText();
        // Tests for a fee already recorded, not for a carrier already seen. If platform delivery
        // comes first without a fee and the next home carrier has 100, HOME_DELIVERY gets 100. A
        // service whose carriers all lack a fee gets no entry.
        if (fees.contains(type))
            continue;
        if (const double *fee = feesByCompany.find(company.wireText()))
            fees.insert(type, api::Number(*fee));
    }
    return fees;
}

QString getShippingServiceName(const l10n::AppLocalizations &l10n, const QString &serviceKey)
{
    if (serviceKey == u"HOME_DELIVERY")
        return l10n.shippingHomeDelivery();
    if (serviceKey == u"SEVEN_ELEVEN")
        return l10n.shippingSevenElevenPickup();
    if (serviceKey == u"FAMILY_MART")
        return l10n.familyMart();
    if (serviceKey == u"HILIFE")
        return l10n.hilife();
    if (serviceKey == u"OK_MART")
        return l10n.okMart();
    return serviceKey;
}

QString getShippingServiceIcon(const QString &serviceKey)
{
    if (serviceKey == u"HOME_DELIVERY")
        return u"home"_qs;
    // The same test that picks the store fee also picks this icon, so a store added there gets
    // both.
    if (isStoreServiceKey(serviceKey))
        return u"storefront"_qs;
    return u"local_shipping"_qs;
}

} // namespace porlu::features::seller
