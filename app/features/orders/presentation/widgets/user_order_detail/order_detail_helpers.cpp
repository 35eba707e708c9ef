/*
 * Turns a carrier or a pickup service type into the catalogue text that the shipping and receiver
 * cards show. Both functions are a plain switch over the enum and keep no state, and a value
 * without a case of its own gets a general text instead of failing.
 */
#include "features/orders/presentation/widgets/user_order_detail/order_detail_helpers.h"

#include "app_localizations.h"

namespace porlu::features::orders {

using api::OrderPickupServiceTypeEnum;
using api::OrderShippingCompanyEnum;

QString shippingCompanyDisplayNameLocalized(const l10n::AppLocalizations &l10n,
                                            std::optional<OrderShippingCompanyEnum> carrier)
{
    // No carrier at all gives a dash. That is kept apart from a carrier without a case below,
    // which gives the pending text.
    if (!carrier)
        return u"-"_qs;
    switch (carrier->value()) {
    case OrderShippingCompanyEnum::SEVEN_ELEVEN: return l10n.sevenEleven();
    case OrderShippingCompanyEnum::FAMILY_MART: return l10n.familyMart();
    case OrderShippingCompanyEnum::HILIFE: return l10n.hilife();
    case OrderShippingCompanyEnum::OK_MART: return l10n.okMart();
    case OrderShippingCompanyEnum::BLACK_CAT: return l10n.shippingCompanyBlackCat();
    case OrderShippingCompanyEnum::HCT: return l10n.shippingCompanyHCT();
    case OrderShippingCompanyEnum::KERRY: return l10n.shippingCompanyKerry();
    case OrderShippingCompanyEnum::SF_EXPRESS: return l10n.shippingCompanySFExpress();
    case OrderShippingCompanyEnum::HOME_DELIVERY_EXPRESS: return l10n.shippingCompanyHomeDeliveryExpress();
    case OrderShippingCompanyEnum::TAIWAN_HOME_DELIVERY: return l10n.shippingCompanyTaiwanHomeDelivery();
    case OrderShippingCompanyEnum::PLATFORM_DELIVERY: return l10n.serviceProviderPlatformDelivery();
    case OrderShippingCompanyEnum::CHUNGHWA_POST: return l10n.shippingCompanyChunghwaPost();
    default: break;
    }
    return l10n.shippingCompanyPending();
}

// Takes a type and not an optional, so a caller has to test for a missing one first, as
// ReceiverInfoCard does.
QString pickupServiceTypeText(const l10n::AppLocalizations &l10n, OrderPickupServiceTypeEnum type)
{
    switch (type.value()) {
    case OrderPickupServiceTypeEnum::SEVEN_ELEVEN: return l10n.pickupServiceSevenEleven();
    case OrderPickupServiceTypeEnum::FAMILY_MART: return l10n.pickupServiceFamilyMart();
    case OrderPickupServiceTypeEnum::HILIFE: return l10n.pickupServiceHiLife();
    case OrderPickupServiceTypeEnum::OK_MART: return l10n.pickupServiceOkMart();
    case OrderPickupServiceTypeEnum::HOME_DELIVERY: return l10n.pickupServiceHomeDelivery();
    case OrderPickupServiceTypeEnum::PLATFORM_DELIVERY: return l10n.productCardPlatformDelivery();
    // A type added to the enum lands here until it has a case, and shows as the general other
    // text.
    default: break;
    }
    return l10n.pickupServiceOther();
}

} // namespace porlu::features::orders
