#pragma once

#include "core/widgets/shipping_selector.h"

#include "porlu/api/json.h"
#include "porlu/api/model/shipping_address_option.h"
#include "porlu/api/model/shipping_options.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

// Turns the delivery offers the server attaches to a product or a cart line into the shipping options map of
// the selector and into the list of delivery options a page chooses from. Keeps nothing and never raises.
class ShippingOptionsConverter
{
public:
    // The selector's map: the services with a group that has an address or needs one, in their fixed
    // order; none for none. Logged under "ShippingService".
    static ShippingOptionsMap convertShippingOptionsToMap(const std::optional<api::ShippingOptions> &options);
    // One option per listed address and per group that still needs an address, not de-duplicated.
    static QList<api::ShippingAddressOption> getAllAvailableShippingOptionsFromShippingOptions(
        const std::optional<api::ShippingOptions> &options, const l10n::AppLocalizations &l);
    // Whether any delivery service lists a group.
    static bool hasAnyServiceGroup(const api::ShippingOptions &options);

private:
    static api::Json convertShippingServiceGroupToMap(const api::ShippingServiceGroup &group);
    static api::Json convertShippingAddressToMap(const api::ShippingAddress &address);
    static QList<api::ShippingAddressOption> convertServiceGroupsToOptions(
        const QList<api::ShippingServiceGroup> &groups, api::ShippingAddressOptionServiceTypeEnum serviceType,
        const QString &message);
};

} // namespace porlu::core
