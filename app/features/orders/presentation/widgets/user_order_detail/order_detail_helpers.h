#pragma once

#include "porlu/api/model/order.h"

#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::orders {

// A carrier's name in the catalogue's language; "-" for none.
QString shippingCompanyDisplayNameLocalized(const l10n::AppLocalizations &l10n,
                                            std::optional<api::OrderShippingCompanyEnum> carrier);
// How the buyer receives the parcel, in the catalogue's language.
QString pickupServiceTypeText(const l10n::AppLocalizations &l10n, api::OrderPickupServiceTypeEnum type);

} // namespace porlu::features::orders
